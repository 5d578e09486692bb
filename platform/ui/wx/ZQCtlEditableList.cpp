#include "platform/ui/wx/ZQCtlEditableList.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <wx/clipbrd.h>

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "platform/ui/ZQCmdGuard.h"

// ---------------------------------------------------------------- the list

namespace {

CZQCtlEditableList::DragStarter& Starter() {
  static CZQCtlEditableList::DragStarter starter;
  return starter;
}

}  // namespace

CZQCtlEditableList::CZQCtlEditableList(wxWindow* parent, wxWindowID id, long style)
    : CZQCtlBaseList(parent, id, style) {
  // The list's own windows (header and rows) get the mouse; a double click
  // on the rows opens the clicked cell.
  for (wxWindow* child : GetChildren())
    child->Bind(wxEVT_LEFT_DCLICK, [this, child](wxMouseEvent& e) {
      wxMouseEvent copy(e);
      copy.SetPosition(ScreenToClient(child->ClientToScreen(e.GetPosition())));
      OnDoubleClick(copy);
    });
  Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EditItem(-1); });
  Bind(wxEVT_LIST_BEGIN_DRAG, &CZQCtlEditableList::OnBeginDrag, this);
  // The editors' id is no command: the frame's command routing must not
  // enable or disable them by a command of that number (a disabled editor
  // loses the focus and closes).
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, kEditorId);
}

CZQCtlEditableList::~CZQCtlEditableList() {
  // An editor still open goes first, while the list it reports to exists.
  m_pCtrlEdit = nullptr;
  std::vector<wxWindow*> editors;
  for (wxWindow* child : GetChildren())
    if (child->GetId() == kEditorId) editors.push_back(child);
  for (wxWindow* editor : editors) delete editor;
}

bool CZQCtlEditableList::IsItemEditable(int item, int column) const {
  const CellEditInfo* info = GetEditInfo();
  return info && column >= 0 && column < GetColumnTableSize() && info[column].kind != ZQCellNone;
}

CZQCtlEditableList::SEditTarget CZQCtlEditableList::TargetOfRow(int row) const {
  if (row < 0 || row >= Model().GetRowCount()) return {};
  return {Model().GetRow(row).data, row};
}

int CZQCtlEditableList::RowOfTarget(const SEditTarget& target) const {
  if (target.row < 0) return -1;
  if (target.row < Model().GetRowCount() && Model().GetRow(target.row).data == target.key) return target.row;
  return Model().FindItemData(target.key);
}

std::vector<CZQCtlEditableList::SEditTarget> CZQCtlEditableList::TargetsOfEdit(bool multi) {
  if (!multi) return {{m_nEditKey, m_iItem}};
  // The control's selection, in the rows the model shows in the same order.
  SyncSelectionFromCtrl();
  std::vector<SEditTarget> targets;
  for (int row : Model().GetSelectedRows()) targets.push_back(TargetOfRow(row));
  return targets;
}

int CZQCtlEditableList::StoreInto(std::vector<SEditTarget>& targets, int column, int value, const std::string& text,
                                  const std::string& shown, bool multi, const std::string* untouched) {
  std::vector<int> order(targets.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  bool refilled = false;
  const CellEditInfo* edits = GetEditInfo();
  const bool code = edits && edits[column].kind == ZQCellCode;
  const std::string pattern = code ? ZQLoadString(3067) : std::string();
  const int refused = ZQStoreRows(order, [&](int i) {
    SEditTarget& target = targets[static_cast<size_t>(i)];
    // An item that an earlier store of the same edit took away is not
    // replaced by whatever row now stands where it was.
    const int row = RowOfTarget(target);
    if (row < 0) return true;
    target.row = row;
    // A cell that shows the code the editor holds keeps its stored code; a
    // cell that shows what an untouched editor opened with keeps its value.
    if (code && ZQSameCode(Model().GetText(row, column), text, pattern)) return true;
    if (untouched) {
      std::string cell = Model().GetText(row, column);
      cell.erase(cell.find_last_not_of(' ') + 1);
      if (cell == *untouched) return true;
    }
    EditGoesOnAt(-1);
    const bool stored = UpdateItemData(row, column, value, text);
    if (const int moved = TakeRowAfterRefill(); moved >= 0) {
      // The store filled the list anew (and so shows the stored value) and
      // named the row its item went to.
      target = TargetOfRow(moved);
      refilled = true;
      return true;
    }
    if (!stored) return false;
    if (const int now = RowOfTarget(target); now >= 0) {
      target.row = now;
      SetCellText(now, column, shown);
    }
    return true;
  });
  // A store that filled the list anew took the selection with the old rows:
  // the edited items are selected again.
  if (multi && (refilled || Model().GetSelectedRows().empty())) {
    std::vector<uint32_t> keys;
    for (const SEditTarget& t : targets) keys.push_back(t.key);
    SelectKeys(keys);
  }
  return refused;
}

void CZQCtlEditableList::EditDoneAt(const SEditTarget& target, int action) {
  m_nEditKey = target.key;
  m_iItem = target.row;
  EditDone(action);
}

void CZQCtlEditableList::SetDragStarter(DragStarter starter) { Starter() = std::move(starter); }

std::vector<uint32_t> CZQCtlEditableList::KeysToDrag() {
  std::vector<uint32_t> keys;
  if (GetCopyFormat() == 0) return keys;
  GetSelectedItemData(keys);
  return keys;
}

void CZQCtlEditableList::OnBeginDrag(wxListEvent& event) {
  const std::vector<uint32_t> keys = KeysToDrag();
  if (keys.empty() || !Starter() || m_pCtrlEdit) {
    event.Skip();
    return;
  }
  // The rows' data are taken as every command of the user runs: a refusal
  // (rows another program changed since they were shown) is told, and
  // nothing is dragged.
  uint32_t format = 0;
  std::vector<uint8_t> block;
  bool taken = false;
  ZQRunCommand([&] { taken = DataToDrag(format, block); });
  if (!taken || format == 0) return;
  // The drop target does the work (also removing the sources of a move).
  Starter()(this, format, block);
}

bool CZQCtlEditableList::EditCell(int item, int column, bool multi) {
  theApp.Trace("CZQCtlEditableList::EditCell for iItem %i, iCol %i\n", item, column);
  std::vector<SEditTarget> rows = multi ? TargetsOfEdit(true) : std::vector<SEditTarget>{TargetOfRow(item)};
  for (const SEditTarget& row : rows) {
    if (!IsItemEditable(row.row, column)) {
      wxBell();
      return false;
    }
  }
  if (item < 0 || item >= GetItemCount() || !EnsureVisible(item)) return false;
  const CellEditInfo* info = GetEditInfo();
  if (!info) return false;
  const CellEditInfo edit = info[column];
  // The cell's rectangle, scrolled into view sideways: first so that its
  // right edge shows, then its left edge; what still sticks out on the right
  // is cut off.
  const int extra = edit.kind == ZQCellCombo ? 16 : 0;
  auto cellRect = [&] {
    wxRect r = GetCellRect(item, column);
    r.width += extra;
    return r;
  };
  // The sideways position before the first cell of an edit: the list goes
  // back there when the edit ends.
  if (!m_pCtrlEdit) m_nViewXBeforeEdit = GetSidewaysStart();
  wxRect rect = cellRect();
  const int clientWidth = GetClientSize().GetWidth();
  if (rect.x + rect.width > clientWidth) {
    ScrollSideways(rect.x + rect.width - clientWidth);
    rect = cellRect();
  }
  if (rect.x < 0) {
    ScrollSideways(rect.x);
    rect = cellRect();
  }
  if (rect.x < 0) {
    rect.width += rect.x;
    rect.x = 0;
  }
  if (rect.x + rect.width > clientWidth) rect.width = std::max(20, clientWidth - rect.x);

  const std::string cell = Model().GetText(item, column);
  m_iItem = item;
  m_nEditKey = Model().GetRow(item).data;
  m_iCol = column;
  wxWindow* editor = nullptr;
  switch (edit.kind) {
    case ZQCellNone:
      UpdateItemData(item, column, 0, "");
      m_iItem = m_iCol = -1;
      return true;
    case ZQCellText: {
      std::string trimmed = cell;
      trimmed.erase(trimmed.find_last_not_of(' ') + 1);
      editor = new CZQCtlLstEdit(this, item, column, multi, rect, trimmed, edit.argument);
      break;
    }
    case ZQCellNumber:
      editor = new CZQCtlLstNumEdit(this, item, column, multi, rect, cell, ZQNumRange::FromArgument(edit.argument));
      break;
    case ZQCellCode: {
      const auto normalized = ZQNormalizeCode(cell, ZQLoadString(3067));
      if (!normalized) {
        m_iItem = m_iCol = -1;
        return false;
      }
      editor = new CZQCtlLstCode(this, item, column, multi, rect, *normalized);
      break;
    }
    case ZQCellCombo: {
      auto* combo = new CZQCtlLstCombo(this, item, column, multi, rect);
      if (!combo->Fill()) {
        combo->Destroy();
        if (multi) theApp.MessageBoxId(344, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
        m_iItem = m_iCol = -1;
        return false;
      }
      // As wide as its widest entry needs, within the list.
      const int best = combo->GetBestSize().GetWidth();
      if (best > rect.width) {
        rect.width = std::min(best, clientWidth);
        rect.x = std::max(0, std::min(rect.x, clientWidth - rect.width));
        combo->SetSize(rect);
      }
      editor = combo;
      break;
    }
    default:
      ZQVERIFY_FAILED();
      m_iItem = m_iCol = -1;
      return false;
  }
  m_pCtrlEdit = editor;
  editor->SetFocus();
  // The drop-down list drops down now, while the click or key that opened it
  // is being handled: the toolkit opens a list only for an input event.
  if (auto* combo = dynamic_cast<CZQCtlLstCombo*>(editor)) combo->Popup();
  return true;
}

void CZQCtlEditableList::EditDone(int action) {
  theApp.Trace("EditDone: iAction = %i, m_pCtrlEdit = %p, m_iItem = %i, m_iCol = %i\n", action,
               static_cast<void*>(m_pCtrlEdit), m_iItem, m_iCol);
  ZQASSERT(m_pCtrlEdit && m_iItem >= 0 && m_iCol >= 0);
  // The edited item's row now: a store may have filled the list anew and
  // sorted it again. An item that is gone ends the edit.
  m_iItem = RowOfTarget({m_nEditKey, m_iItem});
  if (m_iItem < 0) return;
  if (action == ZQEndDone || action == ZQEndCancel) {
    const uint32_t data = Model().GetRow(m_iItem).data;
    SortByColumn(-1, false);
    const int row = FindItemData(data, -1);
    if (row >= 0) {
      m_iItem = row;
      m_nEditKey = data;
      EnsureVisible(row);
    }
    if (m_nViewXBeforeEdit >= 0) ScrollSidewaysTo(m_nViewXBeforeEdit);
    m_nViewXBeforeEdit = -1;
  } else if (action == ZQEndNext || action == ZQEndPrev) {
    const int next = GetNextEditableColumn(m_iItem, m_iCol, action == ZQEndPrev);
    if (next >= 0) EditCell(m_iItem, next, false);
  }
}

void CZQCtlEditableList::EditorGone(wxWindow* editor) {
  if (m_pCtrlEdit != editor) return;
  m_pCtrlEdit = nullptr;
  m_iItem = m_iCol = -1;
}

bool CZQCtlEditableList::EditItem(int item) {
  if (item < 0) item = static_cast<int>(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
  if (item < 0) item = static_cast<int>(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
  if (item < 0) return false;
  SelectItem(item, true);
  const int column = GetNextEditableColumn(item, -1, false);
  return column >= 0 && EditCell(item, column, false);
}

int CZQCtlEditableList::GetNextEditableColumn(int item, int column, bool backwards) const {
  return ZQNextEditableColumn(const_cast<CZQCtlEditableList*>(this)->Model().GetOrder(), column, backwards,
                              [&](int c) { return IsItemEditable(item, c); });
}

bool CZQCtlEditableList::CommitEdit() {
  auto* edit = dynamic_cast<CZQCtlLstEdit*>(m_pCtrlEdit);
  if (!edit) return true;
  const std::string text(edit->GetValue().utf8_str());
  const int row = RowOfTarget({m_nEditKey, m_iItem});
  return row >= 0 && UpdateItemData(row, m_iCol, static_cast<int>(text.size()), text);
}

void CZQCtlEditableList::OnDoubleClick(wxMouseEvent& event) {
  SetFocus();
  int row = -1, column = -1;
  if (!HitTestCell(event.GetPosition(), row, column)) return;
  if (event.ControlDown() || event.ShiftDown()) {
    SelectItem(row, false);
    if (IsJobLocked()) return;
    for (const SEditTarget& r : TargetsOfEdit(true)) {
      if (!IsItemEditable(r.row, column)) {
        theApp.MessageBoxId(343, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
        return;
      }
    }
    EditCell(row, column, true);
  } else if (IsItemEditable(row, column)) {
    SelectItem(row, true);
    EditCell(row, column, false);
  } else {
    wxBell();
  }
}

// ------------------------------------------------------- the text editors

namespace {

// Keys the editors keep from the frame's accelerators: Ctrl with a letter,
// Delete and the Insert combinations act on the editor's text.
bool EditKey(CZQCtlLstEdit& edit, const wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (event.ControlDown() && !event.AltDown()) {
    switch (key) {
      case 'C': case WXK_INSERT: edit.Copy(); return true;
      case 'X': edit.CutText(); return true;
      case 'V': edit.PasteText(); return true;
      case 'A': edit.SelectAll(); return true;
      case 'Z': edit.Undo(); return true;
      default: return key >= 'A' && key <= 'Z';  // no other Ctrl command reaches the frame
    }
  }
  if (event.ShiftDown() && key == WXK_DELETE) {
    edit.CutText();
    return true;
  }
  if (event.ShiftDown() && key == WXK_INSERT) {
    edit.PasteText();
    return true;
  }
  return false;
}

}  // namespace

CZQCtlLstEdit::CZQCtlLstEdit(CZQCtlEditableList* list, int item, int column, bool multi, const wxRect& rect,
                             const std::string& text, int limit)
    : wxTextCtrl(list, CZQCtlEditableList::kEditorId, wxString::FromUTF8(text), rect.GetPosition(), rect.GetSize(),
                 wxBORDER_SIMPLE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB),
      m_pList(list), m_targets(list->TargetsOfEdit(multi)), m_iCol(column), m_bMulti(multi), m_strStart(text) {
  SetFont(list->GetFont());
  if (limit > 0) SetMaxLength(static_cast<unsigned long>(limit));
  // What the editor holds before the user types: the cell's text, or as
  // much of it as the limit lets in.
  m_strOpened = std::string(GetValue().utf8_str());
  SelectAll();
  Bind(wxEVT_CHAR_HOOK, &CZQCtlLstEdit::OnCharHook, this);
  Bind(wxEVT_KILL_FOCUS, &CZQCtlLstEdit::OnKillFocus, this);
}

CZQCtlLstEdit::~CZQCtlLstEdit() {
  theApp.Trace("CZQCtlLstEdit::PostNcDestroy\n");
  m_pList->EditorGone(this);
}

void CZQCtlLstEdit::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_TAB) {
    m_nEndAction = event.ShiftDown() ? ZQEndPrev : ZQEndNext;
  } else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    m_nEndAction = ZQEndNext;
  } else if (key == WXK_ESCAPE) {
    m_nEndAction = ZQEndCancel;
  } else if (EditKey(*this, event)) {
    return;
  } else {
    event.Skip();
    return;
  }
  // The edit ends now, not when the focus has moved: the toolkit may move
  // it later or not at all. The list has the focus after the last editor.
  Finish();
  if (!m_pList->GetEditor()) m_pList->SetFocus();
}

void CZQCtlLstEdit::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  theApp.Trace("CZQCtlLstEdit::OnKillFocus\n");
  if (m_nEndAction == ZQEndClosing || m_bPending) return;
  // The toolkit refuses focus changes while the focus moves: finish after it.
  m_bPending = true;
  CallAfter([this] {
    m_bPending = false;
    Finish();
  });
}

void CZQCtlLstEdit::Close() {
  m_nEndAction = ZQEndClosing;
  Hide();
  m_pList->EditorGone(this);
  CallAfter([this] { Destroy(); });
}

void CZQCtlLstEdit::Finish() {
  if (m_nEndAction == ZQEndClosing) return;
  if (m_nEndAction == ZQEndCancel) {
    m_pList->EditDone(ZQEndCancel);
    Close();
    return;
  }
  const bool untouched = std::string(GetValue().utf8_str()) == m_strOpened;
  BeforeFinish();
  const std::string text = TextToStore();
  if (m_pList->StoreInto(m_targets, m_iCol, static_cast<int>(text.size()), text, TextToShow(), m_bMulti,
                         untouched ? &m_strStart : nullptr) >= 0) {
    // The editor stays open for another value.
    m_nEndAction = ZQEndDone;
    CallAfter([this] { SetFocus(); });
    return;
  }
  if (m_bMulti)
    m_pList->EditDone(ZQEndDone);
  else
    m_pList->EditDoneAt(m_targets.front(), m_nEndAction);
  Close();
}

CZQCtlLstNumEdit::CZQCtlLstNumEdit(CZQCtlEditableList* list, int item, int column, bool multi, const wxRect& rect,
                                   const std::string& text, ZQNumRange range)
    : CZQCtlLstEdit(list, item, column, multi, rect, text, 0), m_range(range), m_strTaken(text) {
  Bind(wxEVT_CHAR, [](wxKeyEvent& e) {
    if (ZQNumEditAccepts(e.GetKeyCode()) || e.GetKeyCode() == WXK_BACK) e.Skip();
  });
  // What comes in other than by a key (a paste, a drop, the middle button)
  // holds a number too, or is not taken.
  Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    const std::string now(GetValue().utf8_str());
    if (ZQNumEditTakes(now)) {
      m_strTaken = now;
      e.Skip();
      return;
    }
    const long at = std::min<long>(GetInsertionPoint(), static_cast<long>(m_strTaken.size()));
    ChangeValue(wxString::FromUTF8(m_strTaken));
    SetInsertionPoint(at);
    wxBell();
  });
}

void CZQCtlLstNumEdit::BeforeFinish() {
  theApp.Trace("CZQCtlLstNumEdit::OnKillFocus\n");
  ChangeValue(wxString::Format("%d", ZQNumEditValue(std::string(GetValue().utf8_str()), m_range)));
}

CZQCtlLstCode::CZQCtlLstCode(CZQCtlEditableList* list, int item, int column, bool multi, const wxRect& rect,
                             const std::string& normalized)
    : CZQCtlLstEdit(list, item, column, multi, rect, normalized, 0),
      m_strPattern(ZQLoadString(3067)),
      m_strCurrent(normalized) {
  theApp.Trace("CZQCtlLstCode::OnCreate\n");
  SetInsertionPoint(0);
  Bind(wxEVT_TEXT, &CZQCtlLstCode::OnText, this);
  Bind(wxEVT_KEY_DOWN, &CZQCtlLstCode::OnKey, this);
}

void CZQCtlLstCode::OnKey(wxKeyEvent& event) {
  m_lastKey = event.GetKeyCode() == WXK_BACK     ? ZQCodeKey::Backspace
              : event.GetKeyCode() == WXK_DELETE ? ZQCodeKey::Delete
                                                 : ZQCodeKey::Typed;
  event.Skip();
}

void CZQCtlLstCode::PasteText() {
  if (!wxTheClipboard->Open()) return;
  wxTextDataObject data;
  if (wxTheClipboard->GetData(data)) {
    theApp.Trace("CZQCtlLstCode::OnPaste - From Clipboard %s\n", data.GetText().utf8_str().data());
    if (auto code = ZQNormalizeCode(std::string(data.GetText().utf8_str()), m_strPattern)) {
      m_strCurrent = *code;
      m_bBusy = true;
      ChangeValue(wxString::FromUTF8(m_strCurrent));
      SetInsertionPoint(0);
      m_bBusy = false;
    }
  }
  wxTheClipboard->Close();
}

void CZQCtlLstCode::OnText(wxCommandEvent&) {
  if (m_bBusy) return;
  const std::string shown(GetValue().utf8_str());
  int caret = static_cast<int>(GetInsertionPoint());
  m_strCurrent = ZQCodeEditApply(m_strPattern, m_strCurrent, shown, caret, m_lastKey);
  m_bBusy = true;
  ChangeValue(wxString::FromUTF8(m_strCurrent));
  SetInsertionPoint(caret);
  m_bBusy = false;
  m_lastKey = ZQCodeKey::Typed;
}

// ---------------------------------------------------------- drop-down list

CZQCtlLstCombo::CZQCtlLstCombo(CZQCtlEditableList* list, int item, int column, bool multi, const wxRect& rect)
    : wxComboBox(list, CZQCtlEditableList::kEditorId, wxString(), rect.GetPosition(), rect.GetSize(), 0, nullptr,
                 wxCB_READONLY | wxCB_DROPDOWN),
      m_pList(list), m_targets(list->TargetsOfEdit(multi)), m_iCol(column), m_bMulti(multi),
      m_strCell(list->Model().GetText(item, column)),
      m_droppedKeys(*this, [this](bool backwards) {
        // Tab in the dropped list: the highlighted entry is chosen and the
        // edit ends as Tab ends it in the closed list, while the key is
        // being handled, so that the next column's list drops down.
        m_bChosen = true;
        m_nEndAction = backwards ? ZQEndPrev : ZQEndNext;
        EndByKey();
      }) {
  SetFont(list->GetFont());
  Bind(wxEVT_CHAR_HOOK, &CZQCtlLstCombo::OnCharHook, this);
  Bind(wxEVT_KILL_FOCUS, &CZQCtlLstCombo::OnKillFocus, this);
  Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) {
    m_bBusy = true;
    m_bChosen = false;
    m_droppedKeys.Watch();
  });
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
    m_bChosen = true;
    m_bPicked = true;
    e.Skip();
  });
  Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) {
    theApp.Trace("CZQCtlLstCombo::OnCloseup\n");
    m_bBusy = false;
    // The toolkit's list takes the click that closes it: a click beside the
    // editor closes the list without a choice and ends the edit, as the
    // click would have done had it reached the window below it.
    CallAfter([this] {
      if (m_bChosen || m_nEndAction == ZQEndClosing) return;
      if (GetScreenRect().Contains(wxGetMouseState().GetPosition())) return;
      m_nEndAction = ZQEndCancel;
      Finish();
    });
  });
}

CZQCtlLstCombo::~CZQCtlLstCombo() { m_pList->EditorGone(this); }

int CZQCtlLstCombo::AddEntry(const std::string& text, int data) {
  return Append(wxString::FromUTF8(text), reinterpret_cast<void*>(static_cast<intptr_t>(data)));
}

int CZQCtlLstCombo::GetEntryData(int index) const {
  if (index < 0 || index >= static_cast<int>(GetCount())) return -1;
  return static_cast<int>(reinterpret_cast<intptr_t>(GetClientData(static_cast<unsigned>(index))));
}

void CZQCtlLstCombo::LimitToValue(const std::string& value, bool add) {
  if (add) {
    const int v = AddEntry(value, 1);
    const int blank = AddEntry(" ", 0);
    std::string trimmed = m_strCell;
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    SetSelection(trimmed.empty() ? blank : v);
    return;
  }
  for (int i = static_cast<int>(GetCount()) - 1; i >= 0; --i) {
    const std::string text(GetString(static_cast<unsigned>(i)).utf8_str());
    if (text != " " && text != value) Delete(static_cast<unsigned>(i));
  }
  if (GetCount() == 1) SetSelection(0);
}

bool CZQCtlLstCombo::Fill() {
  if (m_pList->FillCombo(m_pList->GetEditItem(), m_iCol, *this) <= 0) return false;
  if (GetSelection() == wxNOT_FOUND) {
    const int found = FindString(wxString::FromUTF8(m_strCell), true);
    if (found != wxNOT_FOUND) {
      SetSelection(found);
    } else if (m_strCell.find_first_not_of(' ') != std::string::npos) {
      // A stored value no entry stands for is shown as the cell shows it,
      // at the end of the list; choosing it stores nothing.
      m_nKeptEntry = AddEntry(m_strCell, -1);
      SetSelection(m_nKeptEntry);
    }
  }
  m_nFilledSelection = GetSelection();
  return true;
}

void CZQCtlLstCombo::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  theApp.Trace("CZQCtlLstCombo::OnChar %d\n", key);
  if (key == WXK_TAB) m_nEndAction = event.ShiftDown() ? ZQEndPrev : ZQEndNext;
  else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) m_nEndAction = ZQEndNext;
  else if (key == WXK_ESCAPE) m_nEndAction = ZQEndCancel;
  else {
    event.Skip();
    return;
  }
  EndByKey();
}

void CZQCtlLstCombo::EndByKey() {
  if (m_nEndAction == ZQEndClosing) return;
  m_bBusy = false;
  Finish();
  if (!m_pList->GetEditor()) m_pList->SetFocus();
}

void CZQCtlLstCombo::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  theApp.Trace("CZQCtlLstCombo::OnKillFocus\n");
  if (m_bBusy || m_nEndAction == ZQEndClosing) return;
  CallAfter([this] { Finish(); });
}

void CZQCtlLstCombo::Finish() {
  if (m_nEndAction == ZQEndClosing) return;
  // The focus went to another top-level window: the edit is cancelled.
  wxWindow* focus = wxWindow::FindFocus();
  if (focus && wxGetTopLevelParent(focus) != wxGetTopLevelParent(this)) m_nEndAction = ZQEndCancel;
  if (m_nEndAction == ZQEndCancel) {
    m_pList->EditDone(ZQEndCancel);
    Close();
    return;
  }
  const int sel = GetSelection();
  // The cell's own value, or the entry the editor opened on when the user
  // chose none: an entry may stand for a range of stored values (or for
  // none of them), and a cell the user did not change keeps what it stores.
  const bool untouched = sel == m_nKeptEntry || (!m_bMulti && !m_bPicked && sel == m_nFilledSelection);
  if (sel == wxNOT_FOUND || untouched) {
    // No entry chosen (the cell's text is none of them and the user picked
    // none): nothing is stored; the edit ends, or goes on as its key asks.
    if (m_bMulti)
      m_pList->EditDone(ZQEndDone);
    else
      m_pList->EditDoneAt(m_targets.front(), m_nEndAction);
    Close();
    return;
  }
  const int data = GetEntryData(sel);
  const std::string text = sel >= 0 ? std::string(GetString(static_cast<unsigned>(sel)).utf8_str()) : std::string();
  const bool refused = m_pList->StoreInto(m_targets, m_iCol, data, text, text, m_bMulti) >= 0;
  if (m_bMulti) {
    if (refused) {
      // The list stays open for another choice.
      m_nEndAction = ZQEndDone;
      CallAfter([this] { SetFocus(); });
      return;
    }
    m_pList->EditDone(ZQEndDone);
  } else if (!refused) {
    // The edit goes on from the row its item is on now, also after a store
    // that filled the list anew (a device moved to another address).
    m_pList->EditDoneAt(m_targets.front(), m_nEndAction);
  }
  Close();
}

void CZQCtlLstCombo::Close() {
  m_nEndAction = ZQEndClosing;
  Hide();
  m_pList->EditorGone(this);
  CallAfter([this] { Destroy(); });
}
