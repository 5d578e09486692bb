#include "structs/ZQDCURingDet.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDialerConfig.h"

ZQ_IMPLEMENT_SERIAL(CZQDCURingDet, CZQStruct, CZQStruct::SCHEMA)

uint16_t CZQDCURingDet::CountToMask(int count) {
  // A 16-bit mask: counts of 16 and above (and below 0) set no bit.
  if (count < 0 || count > 15) return 0;
  return static_cast<uint16_t>(1u << count);
}

int16_t CZQDCURingDet::MaskToCount(uint16_t mask) {
  for (int16_t bit = 0; bit < 16; ++bit)
    if (mask == (1u << bit)) return bit;
  return 16;
}

void CZQDCURingDet::BuildData() {
  BeginBuild();
  std::memset(m_image, 0, sizeof m_image);

  CSetDialerConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  PutWord(m_image, CountToMask(set.m_RingDetCount));
  EndBuild(1);
}

void CZQDCURingDet::ExtractData() {
  BeginExtract();
  CSetDialerConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  set.Edit();
  // One bit names the count; a word of no bit is the count past the word
  // (16), which a build sends again as none. A word of more bits names no
  // count the row can hold.
  const uint16_t mask = GetWord(m_image);
  if (mask != 0 && MaskToCount(mask) == 16) {
    set.CancelUpdate();
    throw CZQError(ZQERR_INVALID_VALUE, this, "DCURingDet.RingDetNum");
  }
  set.m_RingDetCount = MaskToCount(mask);
  set.Update();
  set.Close();
}

void CZQDCURingDet::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t word;  // as it stands in the image
  std::memcpy(&word, m_image, sizeof word);
  dc << "CFGDFLT UInt16 gDCURingDetNum = " << ZQFormat("0x%08X;", word) << "\n";
}
