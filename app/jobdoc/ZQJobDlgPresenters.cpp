/*
 * Runs the tests behind OK for a new job version and a new job, fills the model and template
 * lists, and builds the version history rows. Each Check returns its first failure or nothing;
 * OnOK passes that to ShowFailure, which shows the message and hands back the field to focus. For
 * a new job the template list depends on the selected model, so models are filled first and each
 * SelectModel fills the templates again. A successful OnOK there also remembers the chosen
 * template and model in the profile, which preselect the lists next time.
 */
#include "app/jobdoc/ZQJobDlgPresenters.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQPanelText.h"
#include "core/ZQFields.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "core/ZQUserName.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetSYSDevParams.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "database/recordsets/SetSYSTemplates.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoFieldExchange.h"

namespace {

// Each required field left empty gives the same message; only the focus tells which one is meant.
std::optional<ZQFieldFailure> Incomplete(int focus) { return ZQFieldFailure{143, ZQLoadString(143), focus}; }

// True means nothing failed, and `focusId` is then left untouched. It may be null when the caller
// does not need the field.
bool ShowFailure(const std::optional<ZQFieldFailure>& failure, int* focusId) {
  if (!failure) return true;
  theApp.MessageBox(failure->text, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, failure->messageId);
  if (focusId) *focusId = failure->focusId;
  return false;
}

}  // namespace

// `whereId` is the string id of the field's name, put into the message before the reason;
// `focusId` is a control id.
std::optional<ZQFieldFailure> ZQStoredTextFailure(const std::string& text, int whereId, int focusId) {
  const std::string refusal = ZQFieldTextRefusal(text, kDaoTextColumnChars);
  if (refusal.empty()) return std::nullopt;
  return ZQFieldFailure{1223, ZQFormatMessage(ZQLoadString(1223), ZQLoadString(whereId), refusal), focusId};
}

// Unlike a stored text, the refusal is the whole message here and is not put into string 1223.
std::optional<ZQFieldFailure> ZQUserNameFailure(const std::string& name, int focusId) {
  std::string refusal = ZQUserNameRefusal(name);
  if (refusal.empty()) return std::nullopt;
  return ZQFieldFailure{1223, std::move(refusal), focusId};
}

// ------------------------------------------------------------- New Version

CZQNewVersionPresenter::CZQNewVersionPresenter(std::string name, const CZQProfile& profile)
    : jobName(std::move(name)), changedBy(profile.GetString("User", "UserName")) {}

// The empty fields are tested first, so a missing name is reported as incomplete and not as a bad
// user name.
std::optional<ZQFieldFailure> CZQNewVersionPresenter::Check() const {
  if (comments.empty()) return Incomplete(ZQJobDlgId::Comments);
  if (changedBy.empty()) return Incomplete(ZQJobDlgId::ChangedBy);
  if (auto f = ZQUserNameFailure(changedBy, ZQJobDlgId::ChangedBy)) return f;
  if (auto f = ZQStoredTextFailure(comments, 3087, ZQJobDlgId::Comments)) return f;
  return std::nullopt;
}

bool CZQNewVersionPresenter::OnOK(int* focusId) const { return ShowFailure(Check(), focusId); }

// ------------------------------------------------------------- Create Job

CZQNewJobPresenter::CZQNewJobPresenter(bool allowCopy, bool template_, uint8_t openModel, CZQProfile& profile,
                                       CZQDatabase* db)
    : author(profile.GetString("User", "UserName")),
      copyAllowed(allowCopy),
      chooseTemplate(template_),
      m_profile(profile),
      m_pDb(db),
      m_openModel(openModel) {
  // Without a template choice both lists stay empty and no model is selected, which OnOK turns
  // into target model 255.
  if (chooseTemplate) {
    FillModels();
    FillTemplates();
  }
}

void CZQNewJobPresenter::FillModels() {
  m_models.clear();
  const int lastModel = m_profile.GetInt("Jobs", "LastModel", -1);
  // Without a remembered model the list starts with an empty entry, so that the user has to choose
  // one.
  m_bEmptyFirst = lastModel == -1;
  CSetSYSModels set(m_pDb);
  set.Open();
  for (; !set.IsEOF(); set.MoveNext())
    if (theApp.IsProductTypeEnabled(set.m_ProductType, set.m_Brand)) m_models.push_back({set.m_Tag, set.m_Model});
  set.Close();
  // A drop-down list sorted by its text; the empty entry sorts first.
  std::stable_sort(m_models.begin(), m_models.end(),
                   [](const ModelEntry& a, const ModelEntry& b) { return a.text < b.text; });
  // Inserted after the sort to be certain of index 0, which FillTemplates, IsOKEnabled and
  // GetOKDisabledReason take for the empty entry.
  if (m_bEmptyFirst) m_models.insert(m_models.begin(), ModelEntry{"", -1});
  m_nModel = -1;
  for (size_t i = 0; i < m_models.size(); ++i)
    if (m_models[i].model == lastModel && lastModel != -1) m_nModel = static_cast<int>(i);
  // Reached when no model is remembered or the remembered one is no longer listed: the first entry
  // is selected, which is the empty one if there is one.
  if (m_nModel < 0 && !m_models.empty()) m_nModel = 0;
}

void CZQNewJobPresenter::SelectModel(int index) {
  m_nModel = index >= 0 && index < static_cast<int>(m_models.size()) ? index : -1;
  FillTemplates();
}

void CZQNewJobPresenter::FillTemplates() {
  m_templates.clear();
  m_nTemplate = -1;
  std::vector<std::string> agencies;
  {
    CSetSYSDevParams params(m_pDb);
    params.Open();
    // The position in this vector serves as the agency number: agency 2 shows the tag of the third
    // row. Skipping or sorting rows here would shift the names.
    for (; !params.IsEOF(); params.MoveNext()) agencies.push_back(params.m_Tag);
  }
  const int model = m_nModel >= 0 ? m_models[static_cast<size_t>(m_nModel)].model : -1;
  // The empty entry has no templates, so the list stays empty and OK disabled.
  if (m_bEmptyFirst && m_nModel == 0) return;
  CSetSYSTemplates set(m_pDb);
  set.m_strFilter = ZQFormat("Model=%i", model);
  set.m_strSort = "Language, Agency";
  set.Open();
  for (; !set.IsEOF(); set.MoveNext()) {
    // An agency without its [SYSDevParams] row shows its number.
    const std::string agency =
        set.m_Agency < agencies.size() ? agencies[set.m_Agency] : ZQFormat("%d", static_cast<int>(set.m_Agency));
    m_templates.push_back({agency, set.m_Description, ZQLoadField(500, set.m_Language), set.m_JobID});
  }
  if (m_templates.empty()) return;
  // The first row by language and agency is selected unless the template used last is in the list.
  m_nTemplate = 0;
  const int preferred = m_profile.GetInt("Jobs", "Template", 1);
  for (size_t i = 0; i < m_templates.size(); ++i)
    if (m_templates[i].jobID == preferred) m_nTemplate = static_cast<int>(i);
}

bool CZQNewJobPresenter::IsOKEnabled() const {
  if (!chooseTemplate) return true;
  if (m_bEmptyFirst && m_nModel == 0) return false;
  return m_nTemplate >= 0;
}

// The reasons follow the tests of IsOKEnabled. The last one is reached only when templates are
// listed but none is selected.
std::string CZQNewJobPresenter::GetOKDisabledReason() const {
  if (IsOKEnabled()) return std::string();
  if (m_bEmptyFirst && m_nModel == 0) return "Choose the model of the panel.";
  if (m_templates.empty())
    return "No template job is installed for this model, so a job of this model cannot be created. "
           "Choose another model.";
  return "Choose the template job to start from.";
}

// The duplicate test comes before the tests for empty fields and goes through the jobs of all
// product types, also those the lists leave out.
std::optional<ZQFieldFailure> CZQNewJobPresenter::Check() const {
  // A job of the same name, letter case aside (as the job is found by its
  // name on import).
  CSetJob jobs(m_pDb);
  // In this order the match with the lowest job number supplies the product named in the message.
  jobs.m_strSort = "JobID";
  jobs.Open();
  while (!jobs.IsEOF() && !ZQSameTextIgnoringCase(jobs.GetDescription(), description)) jobs.MoveNext();
  if (!jobs.IsEOF()) {
    std::string product;
    CSetSYSProdBrand brand(m_pDb);
    brand.m_strFilter = ZQFormat("ProductType = %d AND Brand = %d", jobs.GetProduct(), jobs.GetBrand());
    brand.Open();
    // Without a matching row the product stays empty in the message; the job is refused all the
    // same.
    if (!brand.IsEOF()) product = brand.m_Tag;
    return ZQFieldFailure{186, ZQFormatMessage(ZQLoadString(186), description, product), ZQJobDlgId::Description};
  }
  if (comments.empty()) return Incomplete(ZQJobDlgId::Comments);
  if (author.empty()) return Incomplete(ZQJobDlgId::Author);
  if (description.empty()) return Incomplete(ZQJobDlgId::Description);
  if (auto f = ZQStoredTextFailure(description, 3083, ZQJobDlgId::Description)) return f;
  if (auto f = ZQUserNameFailure(author, ZQJobDlgId::Author)) return f;
  if (auto f = ZQStoredTextFailure(comments, 3087, ZQJobDlgId::Comments)) return f;
  return std::nullopt;
}

bool CZQNewJobPresenter::OnOK(int* focusId) {
  if (!ShowFailure(Check(), focusId)) return false;
  // Starts from a fresh result, so that nothing of an earlier OK remains, such as a template job
  // when the current job is now copied.
  m_result = ZQNewJobResult{};
  m_result.description = description;
  m_result.author = author;
  m_result.comments = comments;
  m_result.copyCurrent = copyCurrent;
  const ModelEntry* model = m_nModel >= 0 ? &m_models[static_cast<size_t>(m_nModel)] : nullptr;
  if (!copyCurrent && chooseTemplate) {
    // Without a selected template no job can be made: OK stays without effect.
    if (m_nTemplate < 0) return false;
    // The empty entry has model -1 and is not written, as -1 in the profile means that no model is
    // remembered.
    if (model && model->model >= 0) m_profile.WriteInt("Jobs", "LastModel", model->model);
    m_result.templateJobID = m_templates[static_cast<size_t>(m_nTemplate)].jobID;
    m_profile.WriteInt("Jobs", "Template", m_result.templateJobID);
  } else {
    // The model chosen is the entry's own model.
    m_result.targetModel = model && model->model >= 0 ? static_cast<uint8_t>(model->model) : 255;
    m_result.sourceModel = m_openModel;
  }
  return true;
}

// ------------------------------------------------------------- Version History

const std::vector<int>& ZQVersionHistoryHeaders() {
  // The order must match the six values of a row in ZQVersionHistoryRows, as the two are paired by
  // position alone.
  static const std::vector<int> ids{600, 601, 602, 603, 604, 605};
  return ids;
}

std::vector<std::vector<std::string>> ZQVersionHistoryRows(int16_t jobID, CZQDatabase* db) {
  std::vector<std::vector<std::string>> rows;
  CSetJobVersion set(db);
  set.m_strFilter = ZQFormat("JobId = %d ", jobID);
  set.m_strSort = "VersionNo DESC";
  set.Open();
  for (; !set.IsEOF(); set.MoveNext()) {
    const CDaoDateTime& d = set.m_CreationDate;
    const bool valid = d.IsValid();
    // An invalid date still gives a row, with -1 in each part: "-001--1--1    -1:-1 (HH:MM)".
    const std::string date = ZQFormat("%04d-%02d-%02d    %02d:%02d (HH:MM)", valid ? d.GetYear() : -1,
                                      valid ? d.GetMonth() : -1, valid ? d.GetDay() : -1, valid ? d.GetHour() : -1,
                                      valid ? d.GetMinute() : -1);
    const int status = set.m_Status;
    const std::string type = status == 0 ? ZQLoadString(192) : status == 1 ? ZQLoadString(193) : "???";
    const std::string state = status == 0 ? ZQLoadString(190) : status == 1 ? ZQLoadString(191) : "???";
    rows.push_back({ZQFormat("%d", set.m_VersionNo), date, set.m_ChangedBy, set.m_Description, type, state});
  }
  return rows;
}
