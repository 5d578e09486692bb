#include "database/recordsets/ZQJobInfo.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQPanelText.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCktAdders.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "products/ZQProductLimits.h"
#include "resources/ZQErrorCodes.h"

namespace {

constexpr int16_t kNoKey = ZQ_NO_JOB;

// Whether the application offers a product type for a brand: the brand and
// product types read at start-up (Jobs/Brand and Jobs/PAC or their
// switches).
bool IsProductTypeEnabled(int productType, int brand) {
  return theApp.IsProductTypeEnabled(productType, static_cast<int16_t>(brand));
}

// A record set on one job table with no columns of its own: it only tells
// whether a version holds matching rows.
class CTableRows : public CZQRecordset {
public:
  CTableRows(CZQDatabase* pDatabase, const char* table) : CZQRecordset(pDatabase), m_pTable(table) {}
  std::string GetDefaultSQL() const override { return m_pTable; }
  ZQ_DECLARE_RECORDSET(CZQJobInfo)

  // Whether the version has a row matching `filter`.
  static bool Any(CZQDatabase* pDatabase, const char* table, int16_t jobID, int16_t versionNo, const char* filter) {
    CTableRows rows(pDatabase, table);
    return rows.OpenVersion(jobID, versionNo, "", filter);
  }

private:
  const char* m_pTable;
};

// Opens the version set on job `jobID`: its latest version (versionNo
// 0x8000) or the given one. False when there is no such version.
bool OpenVersionRow(CSetJobVersion& set, int16_t jobID, int16_t versionNo) {
  if (versionNo == kNoKey) {
    if (!set.OpenVersion(jobID, ZQ_NO_VERSION, "VersionNo")) return false;
    set.MoveLast();
    return true;
  }
  return set.OpenVersion(jobID, versionNo);
}

// Does the job set's current filter hold a row? Leaves it on the last row by
// JobID.
bool OpenLastJob(CSetJob& set) {
  set.m_strSort = "JobId";
  if (!set.OpenFiltered()) return false;
  set.MoveLast();
  return true;
}

}  // namespace

// ---- CZQJobInfo ----

CZQJobInfo::CZQJobInfo(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase)
    : m_setJob(pDatabase), m_setVersion(pDatabase), m_setOptions(pDatabase), m_setProduct(pDatabase) {
  SelectVersion(jobID, versionNo);
}

CZQJobInfo::CZQJobInfo(CZQDatabase* pDatabase) : CZQJobInfo(kNoKey, kNoKey, pDatabase) {}

CZQJobInfo::~CZQJobInfo() = default;

bool CZQJobInfo::SelectJobRow(int16_t jobID) {
  if (jobID == kNoKey) {
    if (!OpenLastJob(m_setJob)) return false;
    while (!m_setJob.IsBOF() && m_setJob.GetJobID() > 0) {
      if (IsProductTypeEnabled(m_setJob.GetProduct(), m_setJob.GetBrand())) return true;
      m_setJob.MovePrev();
    }
    return false;
  }
  if (!m_setJob.OpenVersion(jobID, ZQ_NO_VERSION)) return false;
  return IsProductTypeEnabled(m_setJob.GetProduct(), m_setJob.GetBrand());
}

bool CZQJobInfo::SelectVersion(int16_t jobID, int16_t versionNo) {
  // A database that cannot be read (locked by another program) leaves the
  // selection as it was, its rows open and read: the file is read once
  // before any of them is closed to be opened anew, and a read refused
  // then changes nothing. Should the lock come between that read and the
  // rows' own, the keys stay, read again by the next Reselect.
  {
    CSetJob readable(m_setJob.GetZQDatabase());
    readable.m_strFilter = ZQFormat("JobID = %i", jobID == kNoKey ? m_nSelectedJobID : jobID);
    readable.OpenFiltered();
  }
  const bool wasValid = m_bValid, hadOptions = m_bOptions;
  try {
    m_bOptions = false;
    m_bValid = SelectJobRow(jobID) && OpenVersionRow(m_setVersion, m_setJob.GetJobID(), versionNo);
    if (!m_bValid) return false;
    // A version without options row is still selected (it exists, and may be
    // copied or deleted); only its options are not there to be read.
    m_bOptions = m_setOptions.OpenVersion(m_setJob.GetJobID(), m_setVersion.m_VersionNo);
    m_setProduct.m_strFilter = ZQFormat("ProductType = %i", m_setJob.GetProduct());
    m_bValid = m_setProduct.OpenFiltered();
  } catch (...) {
    m_bValid = wasValid;
    m_bOptions = hadOptions;
    throw;
  }
  if (m_bValid) {
    m_nSelectedJobID = m_setJob.GetJobID();
    m_nSelectedVersionNo = m_setVersion.m_VersionNo;
  }
  return m_bValid;
}

void CZQJobInfo::Reselect() {
  // The selected version is selected again by its keys: the job set's
  // current row after a plain re-open is its first row, which is another
  // job (the template job) when the selection was made without keys.
  if (m_bValid)
    SelectVersion(m_nSelectedJobID, m_nSelectedVersionNo);
  else
    SelectVersion(kNoKey, kNoKey);
}

// The keys of the selection, also while its rows cannot be read.
int16_t CZQJobInfo::GetJobID() { return m_bValid ? m_nSelectedJobID : kNoKey; }

int16_t CZQJobInfo::GetVersionNo() const { return m_bValid ? m_nSelectedVersionNo : kNoKey; }

int CZQJobInfo::GetProduct() { return m_bValid ? m_setJob.GetProduct() : 0xFF; }

bool CZQJobInfo::SupportsStatusCorrs() const { return m_bValid && m_setProduct.m_SupportsStatusCorrs; }

int CZQJobInfo::GetSystemType() const { return HasOptions() ? m_setOptions.m_SystemType : 0xFF; }

void CZQJobInfo::SetStatus(uint8_t status) {
  if (!m_bValid) return;
  // The version's row is found again by its keys: another program may have
  // written the rows anew since they were read (a restore, a compaction),
  // and the row read then stands no more where it stood.
  if (!OpenVersionRow(m_setVersion, m_nSelectedJobID, m_nSelectedVersionNo))
    throw CZQError(ZQERR_VERSION_NOT_FOUND, std::to_string(m_nSelectedJobID), std::to_string(m_nSelectedVersionNo));
  // A mark that cannot be written is not shown either.
  const uint8_t wasStatus = m_setVersion.m_Status;
  const std::string wasGUID = m_setVersion.m_VersionGUID;
  try {
    m_setVersion.Edit();
    m_setVersion.m_Status = status;
    if (status == 1 && m_setVersion.GetVersionGUID().IsNull())
      m_setVersion.SetVersGUID(CZQGUID());
    else if (status == 0)
      m_setVersion.SetVersGUID(CZQGUID::Null());
    m_setVersion.Update();
  } catch (...) {
    try {
      m_setVersion.CancelUpdate();
    } catch (...) {
    }
    m_setVersion.m_Status = wasStatus;
    m_setVersion.m_VersionGUID = wasGUID;
    throw;
  }
}

int CZQJobInfo::GetLimit(int limitId) { return ZQVersionLimit(m_bValid, GetProduct(), GetSystemType(), limitId); }

int CZQJobInfo::GetProductLimit(int limitId, int productType, int systemType, int32_t firmwareVersion) {
  return CZQProductLimits::GetProductLimit(limitId, productType, systemType, firmwareVersion);
}

std::string CZQJobInfo::FormatJobName(int16_t jobID, int16_t versionNo) {
  if (jobID == kNoKey || versionNo == kNoKey) return "Job**.**";
  return ZQFormat("Job%d-%02d", jobID, versionNo);
}

bool CZQJobInfo::HasAuxResetSwitch() {
  CZQDatabase* db = m_setJob.GetZQDatabase();
  const int16_t job = GetJobID(), version = GetVersionNo();
  if (CTableRows::Any(db, "[SwComCtrl]", job, version, "[SwComCtrl].SwType = 64 AND [SwComCtrl].Switch = 12"))
    return true;
  if (CTableRows::Any(db, "[InputCircuits]", job, version, "RemoteSw = 12")) return true;
  CSetOptions options(db);
  return options.OpenVersion(job, version) && options.m_ARBuzzSilence;
}

bool CZQJobInfo::HasAuxResetRelay() {
  CZQDatabase* db = m_setJob.GetZQDatabase();
  const int16_t job = GetJobID(), version = GetVersionNo();
  return CTableRows::Any(db, "[OutputCircuits]", job, version, "AuxReset = TRUE") ||
         CTableRows::Any(db, "[ManCtrlGroups]", job, version, "AuxReset = TRUE");
}

bool CZQJobInfo::CheckLimits(uint8_t systemType) {
  if (systemType == 0xFF) systemType = static_cast<uint8_t>(GetSystemType());
  CZQDatabase* db = m_setJob.GetZQDatabase();
  const int16_t job = GetJobID(), version = GetVersionNo();
  const uint8_t product = static_cast<uint8_t>(GetProduct());
  CSetLoopConfig::CheckMaxLoops(job, version, product, systemType, db);
  CSetCPUConfig::CheckCPULimits(job, version, product, systemType, db);
  CSetOutputCircuits::CheckMaxCircuits(job, version, product, systemType, db);
  CSetInputCircuits::CheckMaxCircuits(job, version, product, systemType, db);
  CSetProvingCtrl::CheckMaxGroups(job, version, product, systemType, db);
  CSetCktAdders::ConfirmLargeSystem(job, version, product, systemType, db);
  return true;
}

// ---- CZQJobInfo_Simple ----

CZQJobInfo_Simple::CZQJobInfo_Simple(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase)
    : m_setJob(pDatabase), m_setVersion(pDatabase) {
  SelectVersion(jobID, versionNo);
}

CZQJobInfo_Simple::CZQJobInfo_Simple(CZQDatabase* pDatabase) : CZQJobInfo_Simple(kNoKey, kNoKey, pDatabase) {}

CZQJobInfo_Simple::~CZQJobInfo_Simple() = default;

bool CZQJobInfo_Simple::SelectVersion(int16_t jobID, int16_t versionNo) {
  const bool job = jobID == kNoKey ? OpenLastJob(m_setJob) : m_setJob.OpenVersion(jobID, ZQ_NO_VERSION);
  m_bValid = job && OpenVersionRow(m_setVersion, m_setJob.GetJobID(), versionNo);
  return m_bValid;
}

bool CZQJobInfo_Simple::SelectVersionByGUID(int16_t jobID, const CZQGUID& versionGUID) {
  if (versionGUID.IsNull()) return SelectVersion(jobID, kNoKey);
  const bool job = jobID == kNoKey ? OpenLastJob(m_setJob) : m_setJob.OpenVersion(jobID, ZQ_NO_VERSION);
  if (!job) return m_bValid = false;
  // The GUID is sought together with the job (index "VersionGUID"), so a
  // copy of the GUID in another job never selects a version of that job.
  m_bValid = m_setVersion.OpenVersion(m_setJob.GetJobID(), ZQ_NO_VERSION, "VersionNo", "VersionGUID = ?",
                                      {CDaoVariant(versionGUID.Format())});
  return m_bValid;
}

bool CZQJobInfo_Simple::SelectByGUIDs(const CZQGUID& jobGUID, const CZQGUID& versionGUID) {
  // The job is sought in a set of its own, so the job set keeps its filter.
  // The null GUID names no job: jobs made without a GUID hold it.
  if (jobGUID.IsNull()) return m_bValid = false;
  CSetJob byGUID(m_setJob.GetZQDatabase());
  byGUID.m_strFilter = "JobGUID = ?";
  byGUID.m_filterParams = {CDaoVariant(jobGUID.Format())};
  byGUID.m_strSort = "JobID";
  if (!byGUID.OpenFiltered()) return m_bValid = false;
  return SelectVersionByGUID(byGUID.GetJobID(), versionGUID);
}

bool CZQJobInfo_Simple::SelectByDescription(const std::string& description, int16_t versionNo) {
  // Letter case counts as the panel's character set pairs its letters, not
  // only A-Z as the database's own compare does: the jobs are read and
  // compared here, in a set of their own. The template jobs (JobID below 0)
  // and the scratch job of modify mode (JobID 0, which the next modify mode
  // deletes whole) are no jobs of the user's.
  CSetJob jobs(m_setJob.GetZQDatabase());
  jobs.m_strFilter = "JobID > 0";
  jobs.m_strSort = "JobID";
  if (jobs.OpenFiltered())
    for (; !jobs.IsEOF(); jobs.MoveNext())
      if (ZQSameTextIgnoringCase(jobs.GetDescription(), description)) return SelectVersion(jobs.GetJobID(), versionNo);
  // None: the job set is left on the jobs of that description, none, so a
  // later selection without keys finds nothing, as within any filter of the
  // set.
  m_setJob.m_strFilter = "JobID IS NULL";
  m_setJob.m_filterParams.clear();
  m_setJob.m_strSort = "JobID";
  m_setJob.OpenFiltered();
  return m_bValid = false;
}

// ---- CZQJobInfoContext ----

int CZQJobInfoContext::GetDevParamType() const {
  return m_pInfo->HasOptions() ? m_pInfo->m_setOptions.m_DevParamType : 0;
}

bool CZQJobInfoContext::GetDriftComp() const { return m_pInfo->HasOptions() && m_pInfo->m_setOptions.m_DriftComp; }
