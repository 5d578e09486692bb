/*
 * Converts the adder rows of one loop into a table of type-code words and back. The build clears
 * the table, walks the rows in AdderNo order, checks each one and stores its code by position;
 * extraction walks the positions and adds one row per nonzero code. Both directions apply the same
 * shift on loop 0, so a change to one needs the matching change in the other. The product limit
 * bounds the build and the dump, while extraction follows the stored entry count.
 */
#include "structs/ZQIOUConfigAdders.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAdders.h"
#include "database/recordsets/SetSYSIOAdderTypes.h"
#include "products/ZQProductLimits.h"

ZQ_IMPLEMENT_SERIAL(CZQIOUConfigAdders, CZQLoopStruct, CZQStruct::SCHEMA)

namespace {

// The type codes of adder types 0 to 3.
constexpr uint16_t kTypeCodes[] = {0, 1, 4, 8};
// The large system of product type 0 keeps loops 0 and 1 free of I/O adders.
constexpr uint8_t SYSTEM_LARGE = 1;

}  // namespace

uint16_t CZQIOUConfigAdders::TypeCode(int adderType) {
  if (adderType < 0 || adderType >= static_cast<int>(std::size(kTypeCodes))) return 0;
  return kTypeCodes[adderType];
}

// Only codes 1, 4 and 8 map back, to types 1, 2 and 3, so a caller must skip empty positions
// before it takes -1 as an error.
int CZQIOUConfigAdders::AdderType(uint16_t code) {
  // Code 0 marks an empty position: it names no adder type here.
  for (int t = 1; t < static_cast<int>(std::size(kTypeCodes)); ++t)
    if (kTypeCodes[t] == code) return t;
  return -1;
}

int CZQIOUConfigAdders::GetMaxEntries() const {
  ZQASSERT(m_nProductType != NO_PRODUCT);
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  theApp.Trace("Called From CZQIOUConfigAdders::GetMaxEntries\n");
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::IOU_MAX_ADDERS, m_nProductType, m_nSystemType,
                                                      m_nFirmwareVersion);
  // Without a limit the whole array is used; otherwise the clamp keeps the result between 0 and 8,
  // so a limit of 12 gives 8 and the build can index m_Adders by it.
  if (CZQProductLimits::IsNoLimit(limit)) return STORAGE;
  return std::clamp(limit, 0, STORAGE);
}

void CZQIOUConfigAdders::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d, LoopIndex = %d, LoopNo = %d\n", GetName().c_str(), m_nCPUNo,
               m_nLoopIndex, m_nLoopNo);
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  const int max = GetMaxEntries();
  for (int i = 0; i < max; ++i) PutWord(m_Adders[i].Type, 0);
  // The table stays invalid and without entries until EndBuild, so a throw from the checks below
  // leaves it so.
  SetValid(false);
  SetEntryCount(0);

  CSetCktAdders adders;
  CSetSYSIOAdderTypes types;
  types.Open();
  if (adders.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "AdderNo")) {
    // Only the first row is tested here, which the AdderNo order makes the lowest adder of the
    // loop.
    if (m_nLoopNo == 0 && adders.m_AdderType != 0)
      throw CZQError(ZQERR_INVALID_VALUE, this, "Loop 0 & AdderNo 0 must be Base Signal Ckt Type");
    const int maxLoops = CZQProductLimits::GetProductLimit(ZQLimit::MAX_LOOPS, m_nProductType, m_nSystemType,
                                                           m_nFirmwareVersion);
    for (; !adders.IsEOF(); adders.MoveNext()) {
      if (!CZQProductLimits::IsNoLimit(maxLoops) && adders.m_LoopNo >= maxLoops)
        throw CZQError(ZQERR_INVALID_VALUE, this, "LoopNo");
      if (m_nProductType == 0 && m_nSystemType == SYSTEM_LARGE &&
          ((m_nLoopNo == 0 && adders.m_AdderNo != 0) || m_nLoopNo == 1))
        throw CZQError(ZQERR_LARGE_SYSTEM_LOOP_IO, std::string_view(), std::string_view());
      // The base adder uses up a number but no entry, so loop 0 allows one number more: with max
      // 8, adder 8 goes to entry 7, while another loop ends at adder 7.
      const int limit = m_nLoopNo == 0 ? max + 1 : max;
      if (adders.m_AdderNo >= limit) throw CZQError(ZQERR_INVALID_VALUE, this, "AdderNo");
      if (m_nLoopNo == 0 && adders.m_AdderNo == 0) continue;
      const int entry = m_nLoopNo == 0 ? adders.m_AdderNo - 1 : adders.m_AdderNo;
      // A type without a row in the adder types has no code either.
      const uint16_t code = types.FindFirstInt("AdderType", adders.m_AdderType) ? TypeCode(types.m_AdderType) : 0;
      PutWord(m_Adders[entry].Type, code);
    }
  }
  EndBuild(max);
}

void CZQIOUConfigAdders::ExtractData() {
  BeginExtract();
  CSetCktAdders adders;
  adders.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "AdderNo");
  auto add = [&](int adderNo, int adderType) {
    adders.AddNew();
    adders.m_JobID = m_nJobID;
    adders.m_VersionNo = m_nVersionNo;
    adders.m_LoopNo = m_nLoopNo;
    adders.m_AdderNo = static_cast<uint8_t>(adderNo);
    adders.m_AdderType = static_cast<uint8_t>(adderType);
    adders.Update();
  };
  // The image does not hold the base adder, so its row is made here with type 0, the type a later
  // build demands.
  if (m_nLoopNo == 0) add(0, 0);
  const int count = std::min(m_nEntries, STORAGE);
  for (int i = 0; i < count; ++i) {
    const uint16_t code = GetWord(m_Adders[i].Type);
    if (code == 0) continue;
    // A code of no adder type would leave the row without a type.
    const int type = AdderType(code);
    if (type < 0) throw CZQError(ZQERR_INVALID_VALUE, this, "AdderType");
    add(m_nLoopNo == 0 ? i + 1 : i, type);
  }
}

void CZQIOUConfigAdders::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << ZQFormat("// CPUNo = %d, LoopIdx = %d, LoopNo = %d", m_nCPUNo, m_nLoopIndex, m_nLoopNo) << "\n";
  dc << "CFGDFLT IO_ADDER gIOUConfigAddersDflt" << ZQFormat("%d", m_nLoopIndex) << "[IOU_MAX_ADDERS] =\n" << "{\n";
  const int max = std::min(GetMaxEntries(), STORAGE);
  for (int i = 0; i < max; ++i) {
    uint16_t value;  // as it stands in the image
    std::memcpy(&value, m_Adders[i].Type, sizeof value);
    dc << ZQFormat("  %d", value) << (i + 1 < max ? "," : " ") << "\n";
  }
  dc << "  };\n";
}

