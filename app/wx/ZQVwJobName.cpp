/*
 * Fills the pane with a tree control whose root item holds the job name; the view has no other
 * copy, so reading the name back converts the item's text to UTF-8 again.
 */
#include "app/wx/ZQVwJobName.h"

#include "platform/ui/wx/ZQWxPch.h"

CZQVwJobName::CZQVwJobName(wxWindow* parent, IZQCmdTarget* node, const std::string& jobName)
    : CZQView(parent, node) {
  m_pTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_NONE);
  const wxTreeItemId root = m_pTree->AddRoot(wxString::FromUTF8(jobName));
  m_pTree->SelectItem(root);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pTree, 1, wxEXPAND);
  SetSizer(sizer);
}

std::string CZQVwJobName::GetShownName() const {
  return std::string(m_pTree->GetItemText(m_pTree->GetRootItem()).utf8_str());
}

// The lambda captures the name by value, so it does not depend on the caller's string.
ZQViewFactory ZQJobNameViewFactory(const std::string& jobName) {
  return [jobName](wxWindow* parent, IZQCmdTarget* node) { return new CZQVwJobName(parent, node, jobName); };
}
