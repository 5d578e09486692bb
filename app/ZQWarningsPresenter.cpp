/*
 * Turns a validation list into what a warnings prompt shows: its rows, a message line chosen by
 * the mix of kinds, and a suggested file name. The list is held by reference, so it must outlive
 * this object, and rows and texts are read from it anew on each call. Importing and saving are
 * left to the callbacks m_onYes and m_saveList; while one is unset, its call does nothing.
 */
#include "app/ZQWarningsPresenter.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"

CZQWarningsList::CZQWarningsList(const CZQWarnErrList& list, int action, std::string jobDescription, int jobID,
                                 int versionNo)
    : m_list(list), m_nAction(action), m_strDescription(std::move(jobDescription)), m_nJobID(jobID),
      m_nVersionNo(versionNo) {}

int CZQWarningsList::GetRowCount() const { return static_cast<int>(m_list.GetCount()); }

// The row must lie in 0 to GetRowCount() - 1; it is used as an index without a check.
std::string CZQWarningsList::GetKindText(int row) const {
  return m_list.GetEntries()[static_cast<size_t>(row)].kind == CZQWarnErrList::Warning ? "Warning" : "Error";
}

std::string CZQWarningsList::GetMessage(int row) const { return m_list.GetEntries()[static_cast<size_t>(row)].text; }

std::string CZQWarningsList::ActionName(int action) {
  switch (action) {
    case SendJob: return "Send Job";
    case ImportTags: return "This";
    case ExportJob: return "Export Job";
    default:
      theApp.Trace("CZQDlgWarningsList: called with invalid Build Type %d\n", action);
      ZQVERIFY_FAILED();
      return "Unknown";
  }
}

// An empty list gives true as well, since no entry contradicts it.
bool CZQWarningsList::IsWarningsOnly() const {
  // Entries of an unknown kind are stored as errors.
  for (const auto& e : m_list.GetEntries())
    if (e.kind != CZQWarnErrList::Warning) return false;
  return true;
}

std::string CZQWarningsList::GetMessageLine() const {
  if (IsWarningsOnly()) return ZQLoadString(1572);
  bool warning = false;
  // Reached only with at least one error in the list: errors mixed with warnings take 1568, errors
  // alone 1569.
  for (const auto& e : m_list.GetEntries()) warning = warning || e.kind == CZQWarnErrList::Warning;
  return ZQFormat(ZQLoadString(warning ? 1568 : 1569).c_str(), ActionName(m_nAction).c_str());
}

void CZQWarningsList::OnYes() {
  if (m_nAction == ImportTags && m_onYes) m_onYes();
}

std::string CZQWarningsList::GetDefaultFileName() const {
  // Job 12, version 3 described as "A/B" gives "A_B_12-03_WarnErrList" after the replacements
  // below.
  std::string name = ZQFormat("%s_%d-%02d_WarnErrList", m_strDescription.c_str(), m_nJobID, m_nVersionNo);
  // The description is the user's text: no folder separators or hidden names.
  for (char& c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  while (!name.empty() && name.front() == '.') name.front() = '_';
  return name;
}

std::string CZQWarningsList::GetInitialFolder() const {
  return theApp.GetProfile().GetString("Folders", "BuildFilePath");
}

void CZQWarningsList::SaveList(const std::string& path) {
  if (m_saveList) m_saveList(path);
}
