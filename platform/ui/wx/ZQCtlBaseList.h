// The report list of the program: a list control showing a CZQListModel,
// with saved column widths and order, sorting on a header click, selection
// and lookup by item data, and the compare marks of two job versions.
// The toolkit's list on GTK cannot reorder its columns itself: the list keeps
// the column order and shows the columns in that order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "platform/ui/ZQListModel.h"

class wxImageList;

class CZQCtlBaseList : public wxListCtrl {
public:
  CZQCtlBaseList(wxWindow* parent, wxWindowID id, long style = wxLC_REPORT);
  ~CZQCtlBaseList() override;

  // ---- what a derived list supplies ----
  virtual const ListColumnInfo* GetColumns() const = 0;
  // The number of rows of GetColumns() (not the toolkit's count of the
  // columns shown, which this must not replace).
  virtual int GetColumnTableSize() const = 0;
  virtual std::string GetSettingsKey() const { return std::string(); }
  virtual void AdjustColumns() {}

  // Sets up the columns (inserting them unless they exist) and restores the
  // saved widths and order.
  void InitColumns(bool columnsExist = false);
  // Stores the widths and the order.
  void SaveColumns();
  void HideColumn(int column, bool hide);

  // ---- rows (the model's, shown) ----
  CZQListModel& Model() { return *m_pModel; }
  const CZQListModel& Model() const { return *m_pModel; }
  int AddRow(uint32_t data, const std::vector<std::string>& texts, int image = 0);
  void SetCellText(int row, int column, const std::string& text);
  void DeleteRow(int row);
  void DeleteAllRows();
  // Shows the model again (after a change made on the model).
  void Refill();

  bool Sort(const int keys[4], bool descending);
  void SortByColumn(int column, bool descending);
  bool SelectItem(int item, bool deselectOthers);
  int GetSelectedItemData(std::vector<uint32_t>& out);
  // Selects the rows of the keys alone (the first found is focused).
  void SelectKeys(const std::vector<uint32_t>& keys);
  int FindItemData(uint32_t data, int start = -1) const { return m_pModel->FindItemData(data, start); }
  int FindCompareItem(uint32_t data, int side) const { return m_pModel->FindCompareItem(data, side); }
  void ClearItemTexts(int item);
  // Rows of at least `height` pixels (the small images set the height).
  void SetRowHeight(int height);
  void LoadCompareImages();
  bool MergeCompareItems(const IZQCompareKeys& keys, bool keepSame, bool keepChanged, bool keepAdded,
                         bool keepDeleted);

  // Whether the open job shows differences (header clicks are then ignored).
  void SetDifferencesModeQuery(std::function<bool()> query) { m_isDiffMode = std::move(query); }

  // Display position of a model column and back.
  int DisplayOfColumn(int column) const;
  int ColumnOfDisplay(int display) const;
  // The row and model column under a point of the client area; -1 outside.
  bool HitTestCell(const wxPoint& point, int& row, int& column) const;
  // Scrolls the list `dx` pixels to the right (left when negative), rounded
  // up to whole scroll units.
  void ScrollSideways(int dx);
  // The sideways scroll position in scroll units, and a scroll to one.
  int GetSidewaysStart() const;
  void ScrollSidewaysTo(int units);
  // Repaints the header at the rows' sideways offset.
  void FollowWithHeader();
  // The rectangle of a cell in client coordinates.
  wxRect GetCellRect(int row, int column) const;

  // The seven compare images (bitmap 224) drawn into a 112 x 16 strip.
  static wxBitmap MakeCompareStrip();

  // Shows each column at its width (CZQListModel::GetShownWidth): a column
  // at its table width is as wide as its header and texts need in the
  // list's font, a width the user chose stays.
  void FitColumns();
  // In a dialog: the list (and its window) grows as wide as its columns
  // are, so that no column is cut at the right edge.
  void SetGrowsItsWindow(bool grows) { m_bGrowsItsWindow = grows; }

protected:
  // Takes the widths the user dragged in the header into the model (the
  // columns whose width is no longer the one the list gave them).
  void NoteUserWidths();
  // Fits the columns once the pending events are handled (after rows were
  // added or cells changed one by one).
  void FitColumnsLater();
  void GrowWindowToColumns();

  // Reads the selection and focus of the control into the model.
  void SyncSelectionFromCtrl();
  void SyncSelectionToCtrl();
  void OnColumnClick(wxListEvent& event);
  // A click on the header of a model column: the rows sort by it (nothing
  // in differences mode). A list that shows rows kept elsewhere sorts them
  // there, so that the selection it hands back names the rows it shows.
  virtual void SortOnHeaderClick(int column);
  bool IsDifferencesMode() const { return m_isDiffMode && m_isDiffMode(); }

  std::unique_ptr<CZQListModel> m_pModel;
  std::unique_ptr<wxImageList> m_pImages;
  bool m_compareImages = false;
  int m_rowHeight = 0;
  // The width the list gave each display column.
  std::vector<int> m_shownWidths;
  bool m_bFitPending = false;
  bool m_bGrowsItsWindow = false;
  std::function<bool()> m_isDiffMode;
};
