/*
 * Passes the dialog's questions on to the warnings list model, adding the job's numbers and
 * description where a file is named or written. The row getters index the model's rows directly,
 * so a row must lie between 0 and GetRowCount() - 1.
 */
#include "app/model/ZQWarningsPresenter.h"

#include "core/ZQConfigApp.h"
#include "jobmodel/ZQWarningsList.h"

CZQWarningsList::CZQWarningsList(const CZQWarningsListModel& model, int16_t jobID, int16_t versionNo,
                                 std::string jobDescription)
    : m_model(model), m_nJobID(jobID), m_nVersionNo(versionNo), m_strDescription(std::move(jobDescription)) {}

int CZQWarningsList::GetRowCount() const { return static_cast<int>(m_model.GetRows().size()); }

std::string CZQWarningsList::GetKindText(int row) const { return m_model.GetRows()[static_cast<size_t>(row)].type; }

std::string CZQWarningsList::GetMessage(int row) const { return m_model.GetRows()[static_cast<size_t>(row)].text; }

std::string CZQWarningsList::GetMessageLine() const { return m_model.GetMessage(); }

bool CZQWarningsList::IsWarningsOnly() const { return m_model.CanContinue(); }

void CZQWarningsList::OnYes() {
  // For other actions, or while no callback is set, Yes does nothing here; the tag import
  // therefore has to set m_onYes before the dialog can call this.
  if (m_model.GetAction() == ZQ_WARN_TAGS && m_onYes) m_onYes();
}

std::string CZQWarningsList::GetDefaultFileName() const {
  return CZQWarningsListModel::DefaultFileName(m_strDescription, m_nJobID, m_nVersionNo);
}

std::string CZQWarningsList::GetInitialFolder() const {
  return theApp.GetProfile().GetString("Folders", "BuildFilePath");
}

void CZQWarningsList::SaveList(const std::string& path) { m_model.SaveList(path, m_nJobID, m_nVersionNo); }
