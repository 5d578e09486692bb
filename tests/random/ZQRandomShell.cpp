// The dialogs of the job document's shell, as their presenters with the
// values of the running step.
#include "app/jobdoc/ZQBuildDlgPresenters.h"
#include "app/jobdoc/ZQJobChooserPresenter.h"
#include "app/jobdoc/ZQJobDlgPresenters.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQJobInfo.h"
#include "tests/random/ZQRandomStep.h"
#include "tests/random/ZQRandomUser.h"

namespace {

// Chooses a job and a version in a chooser as the step says ("job",
// "version"), then OK.
ZQJobChoice Choose(CZQJobChooserPresenter& p, SZQStep& s, const std::string& jobKey, const std::string& versionKey) {
  // The entry text joins number and description, so a step list that names a job finds it only
  // while both are unchanged.
  std::vector<std::string> jobs;
  for (const auto& j : p.Jobs()) jobs.push_back(j.number + " " + j.description);
  const int job = ZQPickEntry(s, jobKey, jobs);
  if (job < 0) return {};
  // The job goes first: the versions to pick from are read from the presenter only after it is
  // selected.
  p.SelectJob(job);
  // A version by its number: its entry's text holds the day it was made,
  // which a step list replayed another day would not find.
  std::vector<std::string> versions;
  for (const auto& v : p.Versions()) versions.push_back(std::to_string(v.versionNo));
  const int version = ZQPickEntry(s, versionKey, versions);
  if (version < 0) return {};
  p.SelectVersion(version);
  // Stands between the selection and ChoiceStands, so that whatever this call does comes before
  // the check that the choice still stands.
  ZQRandomDialogShown();
  // The dialog's OK takes only a job and version that stand as they were
  // listed: otherwise it says so and lists them anew, and the user closes it.
  if (!p.ChoiceStands()) return {};
  return p.OnOK(p.GetSortColumn());
}

}  // namespace

std::optional<ZQNewJobResult> CZQRandomShell::RunNewJob(bool copyAllowed, bool chooseTemplate) {
  if (!step) return Cancel<ZQNewJobResult>();
  SZQStep& s = *step;
  // The tests guard each other from left to right: the options are read only from a document with
  // an open job that has them. In the other cases 255 goes in as the model.
  const uint8_t model = doc && doc->IsJobOpen() && doc->GetJobInfo().HasOptions()
                            ? doc->GetJobInfo().m_setOptions.m_Model
                            : static_cast<uint8_t>(255);
  CZQNewJobPresenter p(copyAllowed, chooseTemplate, model, theApp.GetProfile());
  p.description = s.Get("description");
  p.author = s.Get("author");
  p.comments = s.Get("comments");
  // A step may ask for a copy where copying is not allowed; the flag then stays off and the dialog
  // goes on.
  p.copyCurrent = copyAllowed && s.Get("copy") == "1";
  std::vector<std::string> models;
  for (const auto& m : p.Models()) models.push_back(m.text);
  // With three models, model=#7 picks index 1 (7 modulo 3). An index of -1 leaves the presenter's
  // own selection. The model comes before the templates because their list is read only after it.
  const int m = ZQPickEntry(s, "model", models);
  if (m >= 0) p.SelectModel(m);
  if (p.IsTemplateListEnabled()) {
    std::vector<std::string> templates;
    for (const auto& t : p.Templates()) templates.push_back(t.description);
    const int t = ZQPickEntry(s, "template", templates);
    if (t >= 0) p.SelectTemplate(t);
  }
  if (!p.IsOKEnabled() || !p.OnOK()) return Cancel<ZQNewJobResult>();
  return p.Result();
}

std::optional<ZQNewJobResult> CZQRandomShell::RunNewJobNamed(const std::string& name) {
  if (!step) return Cancel<ZQNewJobResult>();
  CZQNewJobPresenter p(false, false, 255, theApp.GetProfile());
  // A description the step gives replaces the name even when it is empty; the name stands in only
  // when the step has no such argument.
  p.description = step->Has("description") ? step->Get("description") : name;
  p.author = step->Get("author");
  p.comments = step->Get("comments");
  if (!p.IsOKEnabled() || !p.OnOK()) return Cancel<ZQNewJobResult>();
  return p.Result();
}

std::optional<ZQNewVersionResult> CZQRandomShell::RunNewVersion(const std::string& jobName) {
  if (!step) return Cancel<ZQNewVersionResult>();
  CZQNewVersionPresenter p(jobName, theApp.GetProfile());
  p.changedBy = step->Get("by");
  p.comments = step->Get("comments");
  ZQRandomDialogShown();
  if (!p.OnOK()) return Cancel<ZQNewVersionResult>();
  return p.Result();
}

std::optional<ZQJobChoice> CZQRandomShell::RunJobChooser(CZQDatabase* db) {
  if (!step) return Cancel<ZQJobChoice>();
  CZQJobChooserPresenter p(theApp.GetProfile(), db);
  // The list is filled before Choose reads it; with no jobs ZQPickEntry returns -1 and Choose
  // gives back an empty choice.
  p.FillJobList();
  const ZQJobChoice choice = Choose(p, *step, "job", "version");
  if (choice.jobID == ZQ_NO_JOB) return Cancel<ZQJobChoice>();
  return choice;
}

void CZQRandomShell::RunVersionHistory(int16_t jobID, int16_t versionNo) {
  CZQTestDocShell::RunVersionHistory(jobID, versionNo);
  // The dialog lists the job's versions, newest first.
  ZQVersionHistoryRows(jobID);
  ZQRandomDialogShown();
}

std::optional<ZQCompareChoice> CZQRandomShell::RunCompare(const ZQCompareOptions& options) {
  if (!step || !doc) return Cancel<ZQCompareChoice>();
  // The job info is read only when a job is open; otherwise 255 goes in as the product.
  CZQJobChooserPresenter p = CZQJobChooserPresenter::ForCompare(
      theApp.GetProfile(), doc->GetOpenJobID(), doc->GetOpenVersionNo(),
      doc->IsJobOpen() ? doc->GetJobInfo().GetProduct() : 255, options);
  p.FillJobList();
  // Set before the options are read back from the presenter below, so that the caller gets the
  // step's value and not the one passed in.
  p.options.same = step->Get("same") == "1";
  const ZQJobChoice choice = Choose(p, *step, "job", "version");
  if (choice.jobID == ZQ_NO_JOB) return Cancel<ZQCompareChoice>();
  return ZQCompareChoice{choice, p.GetCompareOptions()};
}

std::optional<ZQConvertResult> CZQRandomShell::RunConvert() {
  if (!step || !doc) return Cancel<ZQConvertResult>();
  const bool open = doc->IsJobOpen();
  CZQConvertPresenter p(open ? doc->GetJobInfo().m_setJob.GetDescription() : "",
                        open ? static_cast<uint8_t>(doc->GetJobInfo().GetSystemType()) : static_cast<uint8_t>(255),
                        theApp.GetProfile());
  std::vector<std::string> targets;
  for (const auto& t : p.Targets()) targets.push_back(t.text);
  const int t = ZQPickEntry(*step, "to", targets);
  // A target that is missing or unknown leaves the presenter's selection, and the dialog still
  // goes on to OnOK.
  if (t >= 0) p.selection = t;
  p.convertedBy = step->Get("by");
  p.comments = step->Get("comments");
  if (!p.OnOK()) return Cancel<ZQConvertResult>();
  return ZQConvertResult{p.GetTargetSystemType(), p.comments, p.convertedBy};
}

std::optional<ZQBuildChoice> CZQRandomShell::RunBuildType() {
  if (!step || !doc) return Cancel<ZQBuildChoice>();
  CZQBuildPresenter p(doc->IsJobOpen() ? doc->GetJobInfo().GetProduct() : 0);
  // Has tells a field left alone from one cleared: without the argument the presenter's own value
  // stays, while major="" empties it.
  if (step->Has("major")) p.major = step->Get("major");
  if (step->Has("minor")) p.minor = step->Get("minor");
  // A missing or non-numeric argument gives 0; the choice below is French only for exactly 1.
  p.language = step->GetInt("french");
  if (!p.OnOK()) return Cancel<ZQBuildChoice>();
  return ZQBuildChoice{p.GetFirmwareVersion(), p.language == 1, p.GetMasterRevision(), p.GetLcdRevision(),
                       p.GetAdderRevision()};
}
