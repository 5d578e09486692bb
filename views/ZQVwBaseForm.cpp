/*
 * Checks and stores a control's value when the user leaves it. Both notification paths lead to
 * RunEditCheck, which calls EditDone through the gate, with m_bInEditCheck keeping them from
 * starting a second check inside the first. m_texts keeps what the form set, which serves reading
 * without a window and the comparison in StillAsShown.
 */
#include "views/ZQVwBaseForm.h"

#include <memory>
#include <typeinfo>

#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeDocument.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQViewWindow.h"

bool CZQVwBaseForm::RunEditCheck(unsigned controlId) {
  m_bInEditCheck = true;
  bool ok = false;
  try {
    ok = RunOnShown([&] { return EditDone(controlId); });
  } catch (...) {
    m_bInEditCheck = false;
    throw;
  }
  // The focus goes back while m_bInEditCheck is still set, so a focus loss this move causes starts
  // no further check.
  if (!ok && GetWindow()) GetWindow()->FocusControl(static_cast<int>(controlId));
  m_bInEditCheck = false;
  return ok;
}

bool CZQVwBaseForm::OnControlCommand(unsigned controlId, unsigned code) {
  IZQViewWindow* window = GetWindow();
  if (!window || !window->IsChildControl(static_cast<int>(controlId)) || m_bInEditCheck) return false;
  if (code != ZQCtlNotify::Clicked && code != ZQCtlNotify::ComboKillFocus && code != ZQCtlNotify::ListKillFocus &&
      code != ZQCtlNotify::EditKillFocus)
    return false;
  // A refusal clears the flag, so the next EnableForEdit asks the document again instead of
  // returning early.
  if (!RunEditCheck(controlId)) m_bEditAsked = false;
  return true;
}

bool CZQVwBaseForm::OnControlNotify(unsigned controlId, int code) {
  IZQViewWindow* window = GetWindow();
  if (!window || !window->IsChildControl(static_cast<int>(controlId)) || code != ZQCtlNotify::KillFocus)
    return false;
  // During a running check the focus loss still counts as handled, whereas OnControlCommand
  // returns false then.
  if (!m_bInEditCheck) RunEditCheck(controlId);
  return true;
}

void CZQVwBaseForm::EnableForEdit() {
  if (m_bEditAsked) return;
  IZQNodeDocument* doc = GetDocument();
  const bool editable = doc && doc->CheckEditable();
  if (GetWindow()) GetWindow()->EnableWindow(editable);
  m_bEditAsked = true;
}

FormPrintLine CZQVwBaseForm::PrintLineOf(const FormPrintRow* rows, int count, int index) const {
  if (index < 0 || index >= count) {
    ZQVERIFY_FAILED();
    return {-1, -1, std::string()};
  }
  const FormPrintRow& row = rows[index];
  return {row.section, row.name, GetControlText(row.control)};
}

void CZQVwBaseForm::SetControlText(int controlId, const std::string& text) {
  m_texts[controlId] = text;
  if (IZQViewWindow* window = GetWindow()) window->SetControlText(controlId, text);
}

// Looks up with find, so a control never set yields an empty text and gains no entry in m_texts,
// which ShowsAsLoaded compares whole.
std::string CZQVwBaseForm::GetSetText(int controlId) const {
  const auto it = m_texts.find(controlId);
  return it == m_texts.end() ? std::string() : it->second;
}

std::string CZQVwBaseForm::GetControlText(int controlId) const {
  if (IZQViewWindow* window = GetWindow(); window && window->IsChildControl(controlId))
    return window->GetControlText(controlId);
  return GetSetText(controlId);
}

bool CZQVwBaseForm::StillAsShown() {
  if (!CZQVwBase::StillAsShown()) return false;
  CZQNodeBase* node = GetNode();
  const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
  if (!row) return false;
  // A second form of exactly this class is loaded off screen from the same node and compared by
  // its set texts, so typing not yet stored does not count as a change. It is destroyed on return.
  std::unique_ptr<CZQVwBase> made = row->make(*node);
  auto* twin = dynamic_cast<CZQVwBaseForm*>(made.get());
  if (!twin || typeid(*twin) != typeid(*this) || !twin->CreateOffScreen(node)) return false;
  return ShowsAsLoaded(*twin);
}
