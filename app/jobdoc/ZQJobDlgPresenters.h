// The dialogs of job management without their windows: New Job Version
// (143), Create Job (226) and Version History (160). Each holds its fields,
// lists and the tests of OK in their order; the wx dialogs only show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDocShell.h"

class CZQDatabase;
class CZQProfile;

// Control ids of the three dialogs.
namespace ZQJobDlgId {
enum : int {
  NewVersionDialog = 143,
  VersionHistoryDialog = 160,
  NewJobDialog = 226,
  Description = 1017,  // Create Job: the description; New Version: the job name
  ChangedBy = 1018,
  Comments = 1020,
  HistoryList = 1137,
  Author = 1237,
  CopyCurrent = 1240,
  TemplateList = 1406,
  ModelList = 1444,
  OKDisabledReason = 1445,  // Create Job: why OK is disabled
};
}

// The first failing test of OK: its message (already formatted) and the
// field to focus.
struct ZQFieldFailure {
  int messageId;
  std::string text;
  int focusId;
};

// A text of a job dialog that goes into a text column of the job database
// (a description, comments, a user name): refused (1223 naming the field
// `whereId` and the limit in characters, or the character the panel cannot
// show) when it does not fit the column.
std::optional<ZQFieldFailure> ZQStoredTextFailure(const std::string& text, int whereId, int focusId);
// A user name of a job dialog, by the one rule of user names
// (core/ZQUserName.h) that User Preferences goes by too.
std::optional<ZQFieldFailure> ZQUserNameFailure(const std::string& name, int focusId);

class CZQNewVersionPresenter {
public:
  static constexpr int kChangedByLimit = 15;
  CZQNewVersionPresenter(std::string jobName, const CZQProfile& profile);
  std::string jobName, changedBy, comments;

  std::optional<ZQFieldFailure> Check() const;
  // Shows the first failure (and gives its focus id), else true.
  bool OnOK(int* focusId = nullptr) const;
  ZQNewVersionResult Result() const { return {changedBy, comments}; }
};

class CZQNewJobPresenter {
public:
  static constexpr int kDescriptionLimit = 50;
  static constexpr int kAuthorLimit = 15;

  struct ModelEntry {
    std::string text;
    int model;  // -1: the empty first entry
  };
  struct TemplateRow {
    std::string agency, description, language;
    int16_t jobID;
  };

  // copyAllowed: a job is open; chooseTemplate: New Job (not Get Job).
  // openModel: the open job's Model option (255 with none).
  CZQNewJobPresenter(bool copyAllowed, bool chooseTemplate, uint8_t openModel, CZQProfile& profile,
                     CZQDatabase* db = nullptr);

  std::string description, author, comments;
  bool copyCurrent = false;
  const bool copyAllowed, chooseTemplate;

  // The model list, sorted by text (the empty entry first), and its selection.
  const std::vector<ModelEntry>& Models() const { return m_models; }
  int GetModelSelection() const { return m_nModel; }
  void SelectModel(int index);  // refills the templates
  // The template list of the selected model and its selection (-1: none).
  const std::vector<TemplateRow>& Templates() const { return m_templates; }
  int GetTemplateSelection() const { return m_nTemplate; }
  void SelectTemplate(int index) { m_nTemplate = index; }
  bool IsTemplateListEnabled() const { return chooseTemplate && !copyCurrent; }
  bool IsOKEnabled() const;
  // Why OK is disabled, in the user's words; empty while it is enabled.
  std::string GetOKDisabledReason() const;

  std::optional<ZQFieldFailure> Check() const;
  // The duplicate test (186), the field tests, then the profile and result.
  bool OnOK(int* focusId = nullptr);
  const ZQNewJobResult& Result() const { return m_result; }

private:
  void FillModels();
  void FillTemplates();
  CZQProfile& m_profile;
  CZQDatabase* m_pDb;
  uint8_t m_openModel;
  std::vector<ModelEntry> m_models;
  int m_nModel = -1;
  bool m_bEmptyFirst = false;
  std::vector<TemplateRow> m_templates;
  int m_nTemplate = -1;
  ZQNewJobResult m_result;
};

// The rows of the Version History list: newest first, six columns.
std::vector<std::vector<std::string>> ZQVersionHistoryRows(int16_t jobID, CZQDatabase* db = nullptr);
// The header string ids of its columns.
const std::vector<int>& ZQVersionHistoryHeaders();
