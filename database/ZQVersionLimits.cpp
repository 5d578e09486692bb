/*
 * Turns a job version into a product type and a system type through two record sets, then looks up
 * the limit for that pair.
 */
#include "database/ZQVersionLimits.h"

#include "core/ZQConfigApp.h"
#include "database/SetJob.h"
#include "database/SetOptions.h"
#include "database/ZQDatabase.h"
#include "jobmodel/ZQProductLimits.h"

int ZQGetVersionLimit(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int limitId) {
  int productType = 0xFF;
  int systemType = 0xFF;
  CSetJob job(pDatabase);
  CSetOptions options(pDatabase);
  bool found = false;
  if (jobID != ZQ_NO_JOB && job.OpenVersion(jobID, ZQ_NO_VERSION)) {
    // With no version number given, descending order puts the highest VersionNo first.
    found = options.OpenVersion(jobID, versionNo, versionNo == ZQ_NO_VERSION ? "VersionNo DESC" : "");
    if (found) {
      productType = job.GetProduct();
      systemType = options.m_SystemType;
    }
  }
  ZQASSERT(found);
  ZQASSERT(systemType != 0xFF);
  return CZQProductLimits::GetProductLimit(limitId, productType, systemType, -1);
}
