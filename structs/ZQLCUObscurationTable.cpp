/*
 * Fills a 40-word table, indexed by obscuration step, from the reference rows of the version's
 * device parameter type. BuildData passes each row through ConvertRow, which gets the column and
 * the kind of value from the derived class. Extraction only traces, and Dump writes the image as C
 * source.
 */
#include "structs/ZQLCUObscurationTable.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSDevThresholds.h"

ZQ_IMPLEMENT_RUNTIME(CZQLCUObscurationTable, CZQCPUStruct)

uint16_t CZQLCUObscurationTable::ConvertRow(const CSetSYSDevThresholds& row) const {
  const int32_t v = GetColumn(row);
  // A negative increment keeps its bit pattern in the unsigned word.
  if (!IsFixedThreshold()) return static_cast<uint16_t>(v);
  // The product wraps as the panel's 32-bit arithmetic does; the quotient is
  // truncated toward zero.
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(v) * 524288u);
  // 1000 gives 524288000 / 1000000 = 524. The largest value whose product does not wrap is 4095,
  // which gives 2146.
  return static_cast<uint16_t>(product / 1000000);
}

void CZQLCUObscurationTable::BuildData() {
  BeginBuild();
  CSetOptions options;
  options.OpenVersion(m_nJobID, m_nVersionNo);
  CSetSYSDevThresholds rows;
  rows.m_strFilter = ZQFormat("DevParamType = %d", options.m_DevParamType);
  rows.m_strSort = "Obscuration";
  if (!rows.OpenFiltered()) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  for (; !rows.IsEOF(); rows.MoveNext()) {
    // The step is the array index, so 39 is the last one accepted.
    if (rows.m_Obscuration >= LCU_MAX_OBSCURATION) {
      ZQVERIFY_FAILED();
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("[SYSDevThresholdsSet]: 'Obscuration' must be\n\nless than LCU_MAX_OBSCURATION (%d)",
                              LCU_MAX_OBSCURATION));
    }
    // The step, not the row's position, picks the entry; a second row for a step replaces the
    // first.
    PutWord(m_Entries[rows.m_Obscuration], ConvertRow(rows));
  }
  EndBuild(LCU_MAX_OBSCURATION);
}

void CZQLCUObscurationTable::ExtractData() {
  // The thresholds come from the reference data: nothing goes back.
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
}

void CZQLCUObscurationTable::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT LCU_PW " << GetName() << "Dflt[LCU_MAX_OBSCURATION] =\n" << "  {\n";
  for (int n = 0; n < LCU_MAX_OBSCURATION; ++n) {
    uint16_t value;  // as it stands in the image
    std::memcpy(&value, m_Entries[n], sizeof value);
    dc << ZQFormat("  %4d", value) << (n + 1 < LCU_MAX_OBSCURATION ? "," : " ");
    // Five values a line make eight full lines, so the closing brace starts a line of its own.
    if ((n + 1) % 5 == 0) dc << "\n";
  }
  dc << "  };\n";
}
