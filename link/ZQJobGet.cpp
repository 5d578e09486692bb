#include "link/ZQJobGet.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQJobTransfer.h"
#include "link/ZQLink.h"
#include "structs/ZQSCUConfigInfo.h"

namespace {

// The version to make: of an existing job or of a new one.
struct CZQGetTarget {
  bool newJob = false;
  int16_t jobID = ZQ_NO_JOB;
  std::string jobDescription;
  CZQGUID jobGUID = CZQGUID::Null();
  CZQGUID versionGUID = CZQGUID::Null();
  std::string versionDescription;
  std::string changedBy;
  int16_t heldVersionNo = ZQ_NO_VERSION;  // the panel's version, when the job holds it
};

// Asks the case's dialog when the caller gives one; Cancel makes nothing.
void AskTexts(const ZQGetJobOptions& options, bool createJob, const std::string& name, CZQGetTarget& t) {
  if (!options.askTexts) return;
  ZQGetJobTexts texts;
  if (!options.askTexts(createJob, name, texts)) throw CZQError(ZQERR_ABORTED, "", "");
  t.versionDescription = texts.versionDescription;
  t.changedBy = texts.changedBy;
  if (createJob) t.jobDescription = texts.jobDescription;
}

CZQGetTarget ChooseTarget(const CZQSCUConfigInfo& info, int product, const ZQGetJobOptions& options) {
  CZQGetTarget t;
  t.versionDescription = options.versionDescription;
  t.changedBy = options.changedBy;
  const std::string name = info.GetJobName();
  const CZQGUID jobGUID = info.GetJobGUID();
  const CZQGUID versionGUID = info.GetVersionGUID();
  CZQJobInfo_Simple found;
  if (!jobGUID.IsNull() && found.SelectByGUIDs(jobGUID, CZQGUID::Null())) {
    t.jobID = found.m_setJob.GetJobID();
    // The panel's tables are read as tables of the job's product: a job of
    // another product (its model, its display adders) cannot hold them.
    if (found.m_setJob.GetProduct() != product)
      throw CZQError(ZQERR_INVALID_VALUE, ZQFormat("[Jobs] of Job %d", t.jobID),
                     ZQFormat("ProductType %d (the panel's is %d)", found.m_setJob.GetProduct(), product));
    t.versionGUID = versionGUID;
    CZQJobInfo_Simple existing;
    if (!versionGUID.IsNull() && existing.SelectByGUIDs(jobGUID, versionGUID)) {
      const bool yes = !options.askDuplicate ||
                       options.askDuplicate(existing.m_setJob.GetDescription(), existing.m_setVersion.m_JobID,
                                            existing.m_setVersion.m_VersionNo);
      if (!yes) throw CZQError(ZQERR_ABORTED, "", "");
      t.heldVersionNo = existing.m_setVersion.m_VersionNo;
      // A further copy of a version the database holds is writeable.
      t.versionGUID = CZQGUID::Null();
      AskTexts(options, false, existing.m_setJob.GetDescription(), t);
    } else {
      AskTexts(options, false, name, t);
    }
    return t;
  }
  t.newJob = true;
  t.jobGUID = jobGUID;
  bool taken = false;
  if (!name.empty()) {
    CZQJobInfo_Simple byName;
    taken = byName.SelectByDescription(name, ZQ_NO_VERSION);
  }
  // A job named after the panel in place of one of another name keeps no
  // version GUID; one named by the user (the Create Job dialog) keeps both.
  t.versionGUID = (!name.empty() && !taken) ? CZQGUID::Null() : versionGUID;
  if (options.newJobDescription)
    t.jobDescription = options.newJobDescription(name, taken);
  else
    t.jobDescription = name.empty() ? std::string("N/A") : name;
  // A job named after the panel takes only the version's texts.
  AskTexts(options, name.empty() || taken, name, t);
  return t;
}

}  // namespace

ZQGetJobResult ZQGetJob(CZQJobData& data, CZQLink& link, const ZQGetJobOptions& options) {
  link.CheckLinkState(1);
  const int product = link.GetProductType();
  if (!theApp.IsProductTypeEnabled(product, theApp.GetBrand()))
    throw CZQJobData::ProductNotSupported(product, theApp.GetBrand());
  // The panel's configuration information is read in the firmware's layout.
  CZQJobTransfer::CheckPanelFirmware(link);

  const CZQSCUConfigInfo& info = link.GetConfigInfo();
  const CZQGetTarget target = ChooseTarget(info, product, options);
  CZQDatabase* db = theApp.GetDatabase();
  ZQGetJobResult result;
  result.newJob = target.newJob;
  result.heldVersionNo = target.heldVersionNo;
  if (target.newJob) {
    result.jobID = db->CreateJob(target.jobDescription, 1, target.versionDescription, target.changedBy,
                                 target.jobGUID, target.versionGUID, product, theApp.GetBrand());
    result.versionNo = 1;
  } else {
    result.jobID = target.jobID;
    result.versionNo = db->CreateJobVersion(target.jobID, 1, target.versionGUID, target.versionDescription,
                                            target.changedBy);
  }

  try {
    CZQJobDataTransfer source(data);
    CZQJobTransfer::GetData(result.jobID, result.versionNo, link, source);
    // A version that a build for the panel refuses is not kept: it could
    // not be sent again.
    data.CheckWrittenVersion(result.jobID, result.versionNo, static_cast<uint32_t>(link.GetVersNo()));
  } catch (const CZQError& e) {
    theApp.Trace("Error %i with Job No %d, Version %d, Name %s\n", e.GetCode(), result.jobID, result.versionNo,
                 info.GetJobName().c_str());
    data.DeleteStructs();
    db->DeleteJobVersion(result.jobID, result.versionNo);
    theApp.Trace("Job No %d, Version %d deleted\n", result.jobID, result.versionNo);
    throw;
  }
  return result;
}
