/*
 * Fills a table of 16 levels for each of four sensor types from reference parameters, and prints
 * it as a commented C initializer. The version's options give the parameter type, which filters
 * the reference rows; each row's sensor type then picks the entry it fills. The order of the 16
 * levels is shared by the build and the dump labels, so a change to one must be made in the other.
 */
#include "structs/ZQHLUMaintFaultLevel.h"

#include <algorithm>
#include <iterator>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSHochParams.h"

ZQ_IMPLEMENT_SERIAL(CZQHLUMaintFaultLevel, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// Indexed by position in m_Level: entry 6, for example, labels the value that BuildData takes from
// m_ZpFaultMin.
constexpr const char* kComments[16] = {
    "//  Zero Point Normal Min",
    "//  Zero Point Normal Max",
    "//  Zero Point Maintenance Alarm Low - Min",
    "//  Zero Point Maintenance Alarm Low - Max",
    "//  Zero Point Maintenance Alarm High - Min",
    "//  Zero Point Maintenance Alarm High - Max",
    "//  Zero Point Fault Alarm Low",
    "//  Zero Point Fault Alarm High",
    "//  Fire Point Normal Min",
    "//  Fire Point Normal Max",
    "//  Fire Point Maintenance Alarm Low - Min",
    "//  Fire Point Maintenance Alarm Low - Max",
    "//  Fire Point Maintenance Alarm High - Min",
    "//  Fire Point Maintenance Alarm High - Max",
    "//  Fire Point Fault Alarm Low",
    "//  Fire Point Fault Alarm High"};

}  // namespace

void CZQHLUMaintFaultLevel::BuildData() {
  BeginBuild();
  CSetOptions options;
  options.OpenVersion(m_nJobID, m_nVersionNo);
  CSetSYSHochParams params;
  params.m_strFilter = ZQFormat("DevParamType = %d", options.m_DevParamType);
  // Only the rows of the version's parameter type, and only the sensor types
  // the table has room for.
  if (params.OpenFiltered()) {
    for (; !params.IsEOF(); params.MoveNext()) {
      // The sensor type is used directly as the array index below, so types 4 and up must be
      // skipped here.
      if (params.m_SensorType >= MAX_SENSOR_TYPE) continue;
      // Zero point levels fill positions 0 to 7 and fire point levels 8 to 15.
      const uint8_t levels[16] = {params.m_ZpNormalMin,    params.m_ZpNormalMax,    params.m_ZpMaintLowMin,
                                  params.m_ZpMaintLowMax,  params.m_ZpMaintHighMin, params.m_ZpMaintHighMax,
                                  params.m_ZpFaultMin,     params.m_ZpFaultMax,     params.m_FpNormalMin,
                                  params.m_FpNormalMax,    params.m_FpMaintLowMin,  params.m_FpMaintLowMax,
                                  params.m_FpMaintHighMin, params.m_FpMaintHighMax, params.m_FpFaultMin,
                                  params.m_FpFaultMax};
      // A second row for the same sensor type replaces all 16 levels of the first.
      std::copy(std::begin(levels), std::end(levels), m_Entries[params.m_SensorType].m_Level);
    }
  }
  EndBuild(MAX_SENSOR_TYPE);
}

void CZQHLUMaintFaultLevel::ExtractData() {
  // The levels come from the reference data: nothing goes back.
  BeginExtract();
}

void CZQHLUMaintFaultLevel::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT HLU_MAINT_FAULT_LEVEL gHLUMaintFaultLevelDflt[MAX_SENSOR_TYPE] =\n" << "{\n";
  for (int type = 0; type < MAX_SENSOR_TYPE; ++type) {
    dc << ZQFormat("  {        //  === Device %d ===\n", type);
    const uint8_t* v = m_Entries[type].m_Level;
    // The last level is left out of the loop because it takes no comma. A blank line follows each
    // odd position, which keeps pairs such as 0 and 1 together.
    for (int n = 0; n < 15; ++n)
      dc << ZQFormat("  %5d,   ", v[n]) << kComments[n] << (n % 2 == 0 ? "\n" : "\n\n");
    dc << ZQFormat("  %5d   ", v[15]) << " " << kComments[15] << "\n";
    dc << "  }" << (type + 1 < MAX_SENSOR_TYPE ? ",\n\n" : " \n");
  }
  dc << "};\n";
}
