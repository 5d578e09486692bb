// A report list whose cells are edited in place. A derived list gives the
// edit table (one CellEditInfo per column), says which cells may be edited,
// fills drop-down lists and stores or refuses each edited value; the list
// opens the column's editor over the cell, walks the editable columns with
// Tab, and edits one column of several selected rows at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "platform/ui/ZQCellEdit.h"
#include "platform/ui/wx/ZQCtlBaseList.h"
#include "platform/ui/wx/ZQDroppedListKeys.h"

class CZQCtlLstCombo;

class CZQCtlEditableList : public CZQCtlBaseList {
public:
  static constexpr int kEditorId = 0x1234;

  CZQCtlEditableList(wxWindow* parent, wxWindowID id, long style = wxLC_REPORT);
  ~CZQCtlEditableList() override;

  // ---- what a derived list supplies ----
  virtual const CellEditInfo* GetEditInfo() const { return nullptr; }
  virtual int GetCopyFormat() const { return 0; }
  virtual bool IsItemEditable(int item, int column) const;
  virtual int FillCombo(int item, int column, CZQCtlLstCombo& combo) { return 0; }
  virtual bool UpdateItemData(int item, int column, int value, const std::string& text) { return false; }
  // Whether the open job is locked (a multi-row edit then does nothing).
  virtual bool IsJobLocked() const { return false; }

  bool EditCell(int item, int column, bool multi);
  void EditDone(int action);
  // A store that fills the list anew (and so leaves the cell to the owner)
  // names the row its item went to; the edit of a single row goes on from
  // there as EditDone goes on from the edited cell.
  void EditGoesOnAt(int row) { m_nRowAfterRefill = row; }
  int TakeRowAfterRefill() { return std::exchange(m_nRowAfterRefill, -1); }
  void EditNextOf(int item, int column, int action);
  bool EditItem(int item);
  int GetNextEditableColumn(int item, int column, bool backwards) const;
  bool CommitEdit();

  wxWindow* GetEditor() const { return m_pCtrlEdit; }
  int GetEditItem() const { return m_iItem; }
  int GetEditColumn() const { return m_iCol; }
  // Called by an editor whose window goes away.
  void EditorGone(wxWindow* editor);
  // The rows an editor stores into: the selected rows (multi-row), else the one.
  std::vector<int> RowsOfEdit(bool multi) const;

protected:
  void OnDoubleClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);

private:
  wxWindow* m_pCtrlEdit = nullptr;
  int m_iItem = -1;
  int m_iCol = -1;
  int m_nViewXBeforeEdit = -1;  // sideways scroll units before an edit
  int m_nRowAfterRefill = -1;
};

// The common part of the text, number and code editors.
class CZQCtlLstEdit : public wxTextCtrl {
public:
  CZQCtlLstEdit(CZQCtlEditableList* list, int item, int column, bool multi, const wxRect& rect,
                const std::string& text, int limit);
  ~CZQCtlLstEdit() override;
  int GetEndAction() const { return m_nEndAction; }
  // Ends editing as the focus loss does (tests call it directly).
  void Finish();
  // Cut and paste of the editor's keys (Ctrl+X, Shift+Delete; Ctrl+V, Shift+Insert).
  virtual void CutText() { Cut(); }
  virtual void PasteText() { Paste(); }

protected:
  // The text stored and shown in the cell; the code editor stores its full
  // text but shows the short form.
  virtual std::string TextToStore() const { return std::string(GetValue().utf8_str()); }
  virtual std::string TextToShow() const { return TextToStore(); }
  virtual void BeforeFinish() {}
  void OnCharHook(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void Close();

  CZQCtlEditableList* m_pList;
  int m_iItem, m_iCol;
  bool m_bMulti;
  std::string m_strStart;
  int m_nEndAction = 0;
  bool m_bPending = false;
};

class CZQCtlLstNumEdit : public CZQCtlLstEdit {
public:
  CZQCtlLstNumEdit(CZQCtlEditableList* list, int item, int column, bool multi, const wxRect& rect,
                   const std::string& text, ZQNumRange range);

protected:
  void BeforeFinish() override;

private:
  ZQNumRange m_range;
};

class CZQCtlLstCode : public CZQCtlLstEdit {
public:
  // `normalized`: the cell's code normalised to the pattern.
  CZQCtlLstCode(CZQCtlEditableList* list, int item, int column, bool multi, const wxRect& rect,
                const std::string& normalized);
  const std::string& GetPattern() const { return m_strPattern; }
  // Cut does nothing; paste puts the clipboard's code, normalised, in place
  // of the whole text (nothing when the clipboard holds no code).
  void CutText() override {}
  void PasteText() override;

protected:
  std::string TextToShow() const override { return ZQCodeShortForm(TextToStore()); }

private:
  void OnText(wxCommandEvent& event);
  void OnKey(wxKeyEvent& event);
  std::string m_strPattern;
  std::string m_strCurrent;
  ZQCodeKey m_lastKey = ZQCodeKey::Typed;
  bool m_bBusy = false;
};

class CZQCtlLstCombo : public wxComboBox {
public:
  CZQCtlLstCombo(CZQCtlEditableList* list, int item, int column, bool multi, const wxRect& rect);
  ~CZQCtlLstCombo() override;

  int AddEntry(const std::string& text, int data);
  int GetEntryData(int index) const;
  // Two-state lists: with `add` the value (data 1) and " " (data 0) are
  // added and one is selected by the cell's text; without, every entry other
  // than " " and the value is removed.
  void LimitToValue(const std::string& value, bool add);
  // The fill of the derived list and the selection of the cell's text.
  bool Fill();
  void Finish();
  int GetEndAction() const { return m_nEndAction; }

private:
  void OnCharHook(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  // Ends the edit by the end action a key set.
  void EndByKey();
  void Close();

  CZQCtlEditableList* m_pList;
  int m_iItem, m_iCol;
  int m_nEndAction = 0;
  bool m_bMulti;
  bool m_bBusy = false;
  bool m_bChosen = false;  // an entry was chosen in the dropped list
  std::string m_strCell;
  CZQDroppedListKeys m_droppedKeys;
};
