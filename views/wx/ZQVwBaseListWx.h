// The window of a list view: the report list (child 1008) filling the view
// 2 pixels in, whose decisions (columns, settings name, edit table, copy
// format, editability, drop-downs, storing a cell) are the view model's.
#pragma once

#include "platform/ui/wx/ZQCtlEditableList.h"
#include "views/ZQVwBaseList.h"
#include "views/wx/ZQVwBaseWx.h"

class CZQCtlBaseListVw : public CZQCtlEditableList {
public:
  CZQCtlBaseListVw(wxWindow* parent, CZQVwBaseList& owner);

  const ListColumnInfo* GetColumns() const override { return m_owner.GetColumns(); }
  int GetColumnTableSize() const override { return m_owner.GetColumnCount(); }
  std::string GetSettingsKey() const override { return m_owner.GetClassName(); }
  // The view adjusts the columns of this list's model, not of its own.
  void AdjustColumns() override {
    m_owner.UseList(&Model());
    m_owner.AdjustColumns();
  }
  const CellEditInfo* GetEditInfo() const override { return m_owner.GetEditInfo(); }
  int GetCopyFormat() const override { return m_owner.GetCopyFormat(); }
  // The selected rows' data as their copy carries them (CZQVwBaseList::PutSelection).
  bool DataToDrag(uint32_t& format, std::vector<uint8_t>& block) override;
  bool IsItemEditable(int item, int column) const override { return m_owner.MayEditCell(item, column); }
  int FillCombo(int item, int column, CZQCtlLstCombo& combo) override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override {
    return m_owner.StoreCell(item, column, value, text);
  }
  bool IsJobLocked() const override { return CZQVwBaseList::IsJobLocked(); }
  // The control's selection into the rows of the model.
  void SyncSelection() { SyncSelectionFromCtrl(); }

private:
  CZQVwBaseList& m_owner;
};

class CZQVwBaseListWx : public CZQVwBaseWx, public IZQListWindow {
public:
  CZQVwBaseListWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBaseList> model, CZQNodeBase* node);
  ~CZQVwBaseListWx() override;

  CZQVwBaseList& ListView() const { return static_cast<CZQVwBaseList&>(Model()); }
  CZQCtlBaseListVw* GetList() const { return m_pList; }

  void OnInitialUpdate() override;
  bool ShowContextMenu(const wxPoint& screenPoint) override;

  // ---- IZQViewWindow ----
  bool EditItem(int item) override { return m_pList->EditItem(item); }

  // ---- IZQListWindow ----
  void InitColumns() override;
  void RefreshRows() override { m_pList->Refill(); }
  int GetCellWidth(int item, int column) const override;
  void SetCompareLayout() override;
  void EditGoesOnAt(int row) override { m_pList->EditGoesOnAt(row); }

protected:
  void OnModelTimer(int id) override {
    m_pList->SyncSelection();
    ListView().OnTimer(id);
  }

private:
  void OnSizeEvent(wxSizeEvent& event);
  void OnItemEvent(wxListEvent& event);
  void SyncSelectionLater();
  void OnListKey(wxListEvent& event);

  CZQCtlBaseListVw* m_pList = nullptr;
};
