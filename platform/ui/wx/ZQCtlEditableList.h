// A report list whose cells are edited in place. A derived list gives the
// edit table (one CellEditInfo per column), says which cells may be edited,
// fills drop-down lists and stores or refuses each edited value; the list
// opens the column's editor over the cell, walks the editable columns with
// Tab, and edits one column of several selected rows at once. An edit names
// its rows by their items' keys (the item data): a store may fill the list
// anew and sort it again, and the edit goes on with the same items wherever
// their rows went. Left-button drags carry the keys of the selected rows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  // Whether the open job is locked (a multi-row edit then ends without a
  // word). The lists of the job views answer from the open document; a list
  // that edits no job (the firmware upgrade plan) is never locked.
  virtual bool IsJobLocked() const { return false; }

  // One item of an edit: its key and the row it showed on when the edit
  // began (which decides between rows of equal keys).
  struct SEditTarget {
    uint32_t key = 0;
    int row = -1;
  };
  SEditTarget TargetOfRow(int row) const;
  // The row that shows the item now; -1 when it is gone. A store that gave
  // the item another key on its own row leaves it there.
  int RowOfTarget(const SEditTarget& target) const;

  bool EditCell(int item, int column, bool multi);
  void EditDone(int action);
  // A store that fills the list anew (and so leaves the cell to the owner)
  // names the row its item went to; the edit of a single row goes on from
  // there as EditDone goes on from the edited cell.
  void EditGoesOnAt(int row) { m_nRowAfterRefill = row; }
  int TakeRowAfterRefill() { return std::exchange(m_nRowAfterRefill, -1); }
  bool EditItem(int item);
  int GetNextEditableColumn(int item, int column, bool backwards) const;
  bool CommitEdit();

  wxWindow* GetEditor() const { return m_pCtrlEdit; }
  // The row of the item being edited, wherever a store moved it.
  int GetEditItem() const { return RowOfTarget({m_nEditKey, m_iItem}); }
  int GetEditColumn() const { return m_iCol; }
  // Called by an editor whose window goes away.
  void EditorGone(wxWindow* editor);
  // The rows an editor stores into: the selected rows (multi-row), else the
  // one being edited. An editor takes them when it opens.
  std::vector<SEditTarget> TargetsOfEdit(bool multi);
  // Stores a value into each target in order, each found again by its key
  // just before its store; a stored cell shows `shown`. A store that fills
  // the list anew names the row its item went to (EditGoesOnAt), which
  // becomes the target's row. The items of a multi-row edit stay selected.
  // A row keeps its stored value, unstored and as its cell shows it, where
  // the cell shows the code the editor holds (a code column), or, with
  // `untouched` (the text the editor opened with, which the user did not
  // change), where the cell shows that text: the editor may have cut or
  // rounded a stored value it cannot show. Returns the index of the first
  // refusal, or -1.
  int StoreInto(std::vector<SEditTarget>& targets, int column, int value, const std::string& text,
                const std::string& shown, bool multi, const std::string* untouched = nullptr);
  // The editor of the target has finished with the end action.
  void EditDoneAt(const SEditTarget& target, int action);

  // Starts the drag of the data of the selected rows (the block of the
  // list's copy format, as DataToDrag gives it) (set once by the program:
  // the list knows no clipboard formats).
  using DragStarter = std::function<void(wxWindow* source, uint32_t format, const std::vector<uint8_t>& block)>;
  static void SetDragStarter(DragStarter starter);
  // The keys a drag of the list carries now (the selected rows' keys, in
  // their shown order); empty when the list offers no copy format.
  std::vector<uint32_t> KeysToDrag();
  // What a drag of the selected rows carries: the copy format and its block
  // (keys with their header, as a copy of the rows puts them on the
  // clipboard); false: nothing is dragged. A list with a copy format gives
  // them; it may refuse (a CZQError, shown as every command's).
  virtual bool DataToDrag(uint32_t& format, std::vector<uint8_t>& block) { return false; }

protected:
  void OnDoubleClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnBeginDrag(wxListEvent& event);

private:
  wxWindow* m_pCtrlEdit = nullptr;
  int m_iItem = -1;
  int m_iCol = -1;
  uint32_t m_nEditKey = 0;  // the key of the item at m_iItem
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
  std::vector<CZQCtlEditableList::SEditTarget> m_targets;  // the rows it stores into
  int m_iCol;
  bool m_bMulti;
  std::string m_strStart;
  std::string m_strOpened;  // the editor's text before the user typed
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
  std::string m_strTaken;  // the text as it last held a number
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
  std::vector<CZQCtlEditableList::SEditTarget> m_targets;  // the rows it stores into
  int m_iCol;
  int m_nEndAction = 0;
  bool m_bMulti;
  bool m_bBusy = false;
  bool m_bChosen = false;  // an entry was chosen in the dropped list
  bool m_bPicked = false;  // the user changed the selection
  int m_nFilledSelection = -1;  // the entry the editor opened on
  int m_nKeptEntry = -1;        // the entry showing a stored value no entry stands for
  std::string m_strCell;
  CZQDroppedListKeys m_droppedKeys;
};
