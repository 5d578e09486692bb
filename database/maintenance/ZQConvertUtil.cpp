/*
 * Checks and small queries shared by the converters of older job databases. A converter can have
 * its call checked against its table row and then ask for the CPUs it must write rows for. Both
 * queries read a snapshot of whichever database is passed, in CPUNo order. A question answered
 * with No leaves by exception, so the converter's remaining steps do not run.
 */
#include "database/maintenance/ZQConvertUtil.h"

#include <strings.h>

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQJobTables.h"
#include "platform/dao/DaoRecordset.h"

void ZQCheckConverterCall(const SZQJobTable& row, const char* table, CZQDatabase& target, CZQDatabase& source) {
  ZQASSERT(strcasecmp(row.m_pszName, table) == 0);
  // Compared by address: a second CZQDatabase object open on the same file does not pass.
  ZQASSERT(&target == theApp.GetDatabase());
  ZQASSERT(source.GetDbVersion() < row.m_nVersion);
}

std::vector<uint8_t> ZQCPUsOfTypes(CZQDatabase& db, int16_t jobID, int16_t versionNo, std::vector<int> types) {
  std::vector<uint8_t> cpus;
  CDaoRecordset rows(&db);
  rows.Open(dbOpenSnapshot, ZQFormat("SELECT CPUNo, CPUType FROM [CPUConfig] WHERE JobID = %d AND VersionNo = %d "
                                     "ORDER BY CPUNo",
                                     jobID, versionNo));
  // Field numbers follow the SELECT list, 0 for CPUNo and 1 for CPUType.
  for (; !rows.IsEOF(); rows.MoveNext())
    if (std::find(types.begin(), types.end(), rows.GetFieldValue(1).AsInt()) != types.end())
      cpus.push_back(static_cast<uint8_t>(rows.GetFieldValue(0).AsInt()));
  return cpus;
}

std::vector<uint8_t> ZQDisplayCPUs(CZQDatabase& db, int16_t jobID, int16_t versionNo) {
  std::vector<uint8_t> cpus;
  CDaoRecordset rows(&db);
  rows.Open(dbOpenSnapshot, ZQFormat("SELECT CPUNo FROM [DisplayConfig] WHERE JobID = %d AND VersionNo = %d "
                                     "ORDER BY CPUNo",
                                     jobID, versionNo));
  for (; !rows.IsEOF(); rows.MoveNext()) cpus.push_back(static_cast<uint8_t>(rows.GetFieldValue(0).AsInt()));
  return cpus;
}

void ZQAskContinue(int stringId) {
  if (theApp.MessageBoxId(stringId, ZQ_MB_YESNO) == ZQ_IDNO) throw CZQError(ZQERR_ABORTED, "", "");
}
