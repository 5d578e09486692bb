// Jobs and versions: a new job from a template, a new version from another
// version of the job, and the deletion of a version (with its job when it
// was the last one).
#include <ctime>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQMaintUtil.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoTransaction.h"

namespace {

// The local date and time now; an invalid value when the clock cannot be read.
CDaoDateTime Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  // Both failures, std::time returning -1 and localtime_r returning null, end in a date whose
  // status is invalid, so a caller gets no exception and no made-up date.
  if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &local)) {
    CDaoDateTime invalid;
    invalid.SetStatus(CDaoDateTime::invalid);
    return invalid;
  }
  // std::tm counts years from 1900 and months from 0: a tm_year of 124 and a tm_mon of 0 become
  // 2024 and 1.
  return CDaoDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec);
}

// The keys of a new version row are written also when they are 0 (a key
// column has no default that a 0 could stand for).
void MarkKeysSet(CSetJobVersion& versions) {
  ZQMarkFieldsSet(versions, versions.m_JobID, versions.m_VersionNo, versions.m_Type, versions.m_Status);
}

}  // namespace

// Adds the job row, then its first version, then the template's data, since each step needs the
// job number chosen in the first one. Returns that number. Engine errors leave as
// CZQError::Database; a CZQError thrown inside passes through unchanged.
int16_t CZQDatabase::CreateJob(const std::string& jobDescription, int versionType,
                               const std::string& versionDescription, const std::string& userName,
                               const CZQGUID& jobGUID, const CZQGUID& versionGUID, int productType, int brand,
                               int16_t templateJobID, int16_t templateVersionNo, CZQDatabase* templateDb) {
  const bool scratch = versionType == kZQVersionScratch;
  // A scratch job takes no template, even when the caller names one.
  const bool withTemplate = templateJobID != ZQ_NO_JOB && !scratch;
  int16_t jobID = 0;
  // Names the record set reported with an engine error. It moves on with the work and still says
  // CSetJobVersion while the template is copied.
  const char* where = "CSetJob";
  try {
    // The job, its first version and the template's rows come as a whole.
    CDaoTransaction trans(*this);
    {
      CSetJob jobs(this);
      jobs.m_strSort = "JobID";
      int16_t highest = -1;
      bool any = false;
      if (jobs.OpenFiltered()) {
        for (; !jobs.IsEOF(); jobs.MoveNext()) {
          const int16_t id = jobs.GetJobID();
          if (withTemplate && id == templateJobID) {
            productType = jobs.GetProduct();
            brand = jobs.GetBrand();
          }
          highest = any ? std::max(highest, id) : id;
          any = true;
        }
      }
      // Job 0 is the scratch job of modify mode, which goes when the
      // document closes: a job of the user never gets that number.
      jobID = scratch ? 0 : static_cast<int16_t>(std::max<int>(highest + 1, 1));

      jobs.AddNew();
      jobs.SetJobID(jobID);
      jobs.SetDescription(jobDescription);
      if (!jobGUID.IsNull()) jobs.SetJobGUID(jobGUID);
      jobs.SetProduct(static_cast<uint8_t>(productType));
      jobs.SetBrand(static_cast<int16_t>(brand));
      jobs.Update();
    }
    where = "CSetJobVersion";
    {
      CSetJobVersion versions(this);
      // The result is not tested, unlike in CreateJobVersion: a job added just above is not
      // expected to have versions, and the set is opened here only to add one.
      versions.OpenVersion(jobID, ZQ_NO_VERSION);
      versions.AddNew();
      versions.m_JobID = jobID;
      versions.m_VersionNo = scratch ? 0 : 1;
      versions.m_CreationDate = Now();
      versions.m_Description = versionDescription;
      versions.m_ChangedBy = userName;
      versions.m_Status = 0;
      versions.m_Type = static_cast<uint8_t>(versionType);
      versions.SetVersGUID(versionGUID);
      // Needed before Update because zeros are ordinary here: the status is 0 for every new job,
      // and a scratch job has job and version number 0 too.
      MarkKeysSet(versions);
      versions.Update();
    }
    if (withTemplate) {
      CZQJobInfo info(templateJobID, templateVersionNo, templateDb);
      if (!info.IsValid()) throw CZQError(ZQERR_VERSION_NOT_FOUND, templateJobID, templateVersionNo);
      const int16_t sourceJob = info.GetJobID();
      const int16_t sourceVersion = info.GetVersionNo();
      // The target version can be a plain 1 because withTemplate rules out scratch jobs, whose
      // version is 0. Source numbers are those CZQJobInfo reports, not the arguments.
      CopyJobData(jobID, 1, sourceJob, sourceVersion, templateDb, true);
      // A template of an older database may hold no Auto Resound.
      CSetOptions::MendResound(this, jobID, 1, productType);
    }
    trans.Commit();
  } catch (const CDaoException& e) {
    throw CZQError::Database(e.GetError(), where, e.GetDescription());
  }
  theApp.Trace("CZQDatabase::CreateJob Created job %i\n", jobID);
  return jobID;
}

// The job must already have a version, as the new number is derived from the existing ones.
// Returns the number given to the new version.
int16_t CZQDatabase::CreateJobVersion(int16_t jobID, int versionType, const CZQGUID& versionGUID,
                                      const std::string& description, const std::string& userName,
                                      int16_t templateVersionNo) {
  const bool scratch = versionType == kZQVersionScratch;
  int16_t versionNo = 0;
  try {
    CDaoTransaction trans(*this);
    {
      CSetJobVersion versions(this);
      versions.m_strSort = "VersionNo";
      if (!versions.OpenVersion(jobID, ZQ_NO_VERSION, "VersionNo"))
        throw CZQError(ZQERR_VERSION_NOT_FOUND, jobID, ZQ_NO_VERSION);
      int16_t highest = versions.m_VersionNo;
      // The loop starts on the row already read into highest. Versions 1, 2 and 5 give 6; once the
      // highest version is deleted, its number is given out again.
      for (; !versions.IsEOF(); versions.MoveNext()) highest = std::max(highest, versions.m_VersionNo);
      versionNo = scratch ? 0 : static_cast<int16_t>(highest + 1);

      // A GUID may occur once within the job. Null GUIDs are exempt, so several versions can go
      // without one, and scratch versions are not checked.
      if (!versionGUID.IsNull() && !scratch) {
        CZQJobInfo_Simple known(this);
        if (known.SelectVersionByGUID(jobID, versionGUID))
          throw CZQError(ZQERR_DUPLICATE_VERSION_GUID, versionGUID.Format(), "");
      }
      versions.AddNew();
      versions.m_JobID = jobID;
      versions.m_VersionNo = versionNo;
      versions.m_CreationDate = Now();
      versions.m_Description = description;
      versions.m_ChangedBy = userName;
      versions.m_Type = static_cast<uint8_t>(versionType);
      versions.SetVersGUID(versionGUID);
      // The status depends on the GUID alone: 1 with one, 0 without. CreateJob stores 0 in either
      // case.
      versions.m_Status = versionGUID.IsNull() ? 0 : 1;
      MarkKeysSet(versions);
      versions.Update();
    }
    // Unlike in CreateJob, a scratch version is filled from its template too. ZQ_NO_VERSION leaves
    // the new version with just its row.
    if (templateVersionNo != ZQ_NO_VERSION) {
      CZQJobInfo info(jobID, templateVersionNo, this);
      if (!info.IsValid()) throw CZQError(ZQERR_VERSION_NOT_FOUND, jobID, templateVersionNo);
      CopyJobData(jobID, versionNo, jobID, info.GetVersionNo(), this, true);
    }
    trans.Commit();
  } catch (const CDaoException& e) {
    throw CZQError::Database(e.GetError(), "CSetJobVersion", e.GetDescription());
  }
  theApp.Trace("CZQDatabase::CreateJobVersion Added version %i to job %i\n", versionNo, jobID);
  return versionNo;
}

void CZQDatabase::DeleteJobVersion(int16_t jobID, int16_t versionNo) {
  try {
    CDaoTransaction trans(*this);
    // Declared after the transaction, so that on an exception the record set is destroyed first.
    CSetJobVersion versions(this);
    // A version that does not exist is no error; the check for a job left without versions still
    // follows.
    if (versions.OpenVersion(jobID, versionNo)) versions.DeleteJobVersion();
    // The filter is widened from the one version to the whole job to see what remains. With
    // versions 1 and 2, deleting 2 keeps the job, and deleting 1 afterwards removes it as well.
    versions.m_strFilter = ZQFormat("JobID=%i", jobID);
    versions.Requery();
    if (versions.IsEOF()) {
      CSetJob jobs(this);
      jobs.m_strFilter = ZQFormat("JobID=%i", jobID);
      if (jobs.OpenFiltered()) jobs.DeleteJob();
    }
    // This set lives until the end of the try block, so it is closed by hand before the commit;
    // the create methods do the same by ending a scope.
    versions.Close();
    trans.Commit();
  } catch (const CDaoException& e) {
    throw CZQError::Database(e.GetError(), kDaoSrcDatabase, e.GetDescription());
  }
}
