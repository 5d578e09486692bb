/*
 * Finds a job version's product limit by reading the job, its version and its options in turn,
 * then passing what was found to one shared rule, which either throws or looks the limit up.
 */
#include "database/recordsets/ZQVersionLimits.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/ZQDatabase.h"
#include "products/ZQProductLimits.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQError.h"

int ZQVersionLimit(bool selected, int productType, int systemType, int limitId) {
  // The version another program deleted, or its options, has no limits:
  // the command that asks goes no further.
  if (!selected) throw CZQShownGate::Refusal({});
  if (systemType == 0xFF) throw CZQError(ZQERR_NO_JOB_RECORDS, "[Options]", "");
  return CZQProductLimits::GetProductLimit(limitId, productType, systemType, -1);
}

int ZQGetVersionLimit(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int limitId) {
  CSetJob job(pDatabase);
  CSetJobVersion version(pDatabase);
  bool selected = false;
  if (jobID != ZQ_NO_JOB && job.OpenVersion(jobID, ZQ_NO_VERSION)) {
    if (versionNo == ZQ_NO_VERSION) {
      // With no version given, the set holds the job's versions by VersionNo, so of 1, 2 and 3 the
      // last row, 3, is used.
      selected = version.OpenVersion(jobID, ZQ_NO_VERSION, "VersionNo");
      if (selected) version.MoveLast();
    } else {
      selected = version.OpenVersion(jobID, versionNo);
    }
  }
  if (!selected) return ZQVersionLimit(false, 0xFF, 0xFF, limitId);
  CSetOptions options(pDatabase);
  // The number comes from the row found, since versionNo may be ZQ_NO_VERSION; without an options
  // row, 0xFF makes ZQVersionLimit throw.
  const int systemType = options.OpenVersion(jobID, version.m_VersionNo) ? options.m_SystemType : 0xFF;
  return ZQVersionLimit(true, job.GetProduct(), systemType, limitId);
}
