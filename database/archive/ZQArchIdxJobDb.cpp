// The parts of the job index record that read the job database: the record
// of a job version, and the model of records that hold none.
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/archive/ZQArchIdxJob.h"

void CZQArchIdxJob::SetJob(int16_t jobID, int16_t versionNo) {
  CSetJob job;
  CSetJobVersion version;
  const bool hasJob = job.OpenVersion(jobID, ZQ_NO_VERSION);
  const bool hasVersion = version.OpenVersion(jobID, versionNo);
  if (!hasJob || !hasVersion) throw CZQError(ZQERR_NO_JOB_RECORDS, "[Job], [JobVersion]", "");

  CSetOptions options;
  // A version without its options (a damaged file) has no archive.
  if (!options.OpenVersion(jobID, versionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, "[Options]", "");

  ZQArchJobInfo info;
  info.m_nJobID = jobID;
  info.m_nVersionNo = versionNo;
  info.m_nProductType = job.GetProduct();
  info.m_nBrand = job.GetBrand();
  info.m_nModel = options.m_Model;
  info.m_nSystemType = options.m_SystemType;
  info.m_creationDate.m_dt = version.m_CreationDate.GetDays();
  info.m_creationDate.m_status = version.m_CreationDate.GetStatus();
  info.m_strDescription = job.GetDescription();
  info.m_strChangedBy = version.m_ChangedBy;
  info.m_jobGUID = job.GetJobGUID();
  info.m_versionGUID = version.GetVersionGUID();
  SetJobInfo(info);
}

uint8_t CZQArchIdxJob::LookUpModel(uint8_t systemType) {
  CSetSYSModels models;
  return models.GetModel(0, systemType, 0, nullptr);
}
