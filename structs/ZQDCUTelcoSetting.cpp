/*
 * Carries the dialer's line settings between the version's [DialerConfig] row and a five-word
 * image. BuildData turns four switches into coded words and adds the retry count, and ExtractData
 * decodes them back into the same row. Both walk kCoded, so one table ties each word to its column
 * and to the name an error reports.
 */
#include "structs/ZQDCUTelcoSetting.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDialerConfig.h"

ZQ_IMPLEMENT_SERIAL(CZQDCUTelcoSetting, CZQStruct, CZQStruct::SCHEMA)

namespace {
// Both states have a nonzero code, so a word of 0, as in an image still zeroed, is refused by
// ExtractData instead of being read as "no".
constexpr uint16_t kYes = 1;
constexpr uint16_t kNo = 2;

// The coded words and their [DialerConfig] switches.
struct CodedWord {
  const char* field;
  bool CSetDialerConfig::*column;
};
// Rows stand in the order of the Word enum, because index i picks both the row here and the word
// at byte 2 * i. MAX_RETRY has no row, being a plain number.
constexpr CodedWord kCoded[] = {
    {"DCUTelcoSetting.Line1Dial", &CSetDialerConfig::m_Tone1},
    {"DCUTelcoSetting.Line2Dial", &CSetDialerConfig::m_Tone2},
    {"DCUTelcoSetting.Line1Dialtone", &CSetDialerConfig::m_Wait1},
    {"DCUTelcoSetting.Line2DialTone", &CSetDialerConfig::m_Wait2},
};
}  // namespace

void CZQDCUTelcoSetting::BuildData() {
  BeginBuild();
  std::memset(m_image, 0, sizeof m_image);

  CSetDialerConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  for (int i = 0; i < LINE2_DIALTONE + 1; ++i) PutWord(m_image + 2 * i, set.*kCoded[i].column ? kYes : kNo);
  PutWord(m_image + 2 * MAX_RETRY, static_cast<uint16_t>(set.m_Retries));
  EndBuild(1);
}

// All four coded words are checked before the row is opened, so a bad code throws with the row
// unchanged.
void CZQDCUTelcoSetting::ExtractData() {
  BeginExtract();
  bool switches[LINE2_DIALTONE + 1];
  for (int i = 0; i < LINE2_DIALTONE + 1; ++i) {
    const uint16_t word = GetWord(m_image + 2 * i);
    if (word != kYes && word != kNo) throw CZQError(ZQERR_INVALID_VALUE, this, kCoded[i].field);
    switches[i] = word == kYes;
  }

  CSetDialerConfig set;
  if (!set.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  set.Edit();
  for (int i = 0; i < LINE2_DIALTONE + 1; ++i) set.*kCoded[i].column = switches[i];
  // Undoes the cast of BuildData: a count of -1 goes out as 65535 and comes back as -1.
  set.m_Retries = static_cast<int16_t>(GetWord(m_image + 2 * MAX_RETRY));
  set.Update();
  set.Close();
}

void CZQDCUTelcoSetting::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t w[WORDS];  // as they stand in the image
  std::memcpy(w, m_image, sizeof w);
  dc << "CFGDFLT DCU_TELCO_SETTING_PARAM gDCUTelcoSetting =\n";
  dc << "{\n";
  dc << ZQFormat(
      "  0x%08X,   // Line1Dial\n  0x%08X,   // Line2Dial\n  0x%08X,   // Line1Dialtone\n"
      "  0x%08X,   // Line2Dialtone\n  %d        // MaxRetry\n",
      w[0], w[1], w[2], w[3], w[4]);
  dc << "};";
}
