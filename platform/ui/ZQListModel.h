// The rows and columns of a report list, without a window: column table,
// saved widths and order, sorting by up to four columns, lookup by item
// data, and the compare marks and merge of two job versions' rows.
// CZQCtlBaseList shows one of these in a list control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CZQProfile;

// One column of a list.
struct ListColumnInfo {
  int32_t headerId;      // string-table id of the header, -1: none
  int32_t numeric;       // non-zero: sorts as a number
  int32_t defaultWidth;  // pixels, 0: starts hidden
  int32_t printWidth;    // characters when printed
};

class CZQListModel;

// The pairing of rows of two job versions in compare mode.
class IZQCompareKeys {
public:
  virtual ~IZQCompareKeys() = default;
  // 0 when the two item data name the same item of the two versions.
  virtual int CompareKeys(uint32_t a, uint32_t b) const = 0;
  // Non-zero when the two items differ in details the columns do not show.
  virtual int CompareDetails(uint32_t a, uint32_t b) const = 0;
  // 0 when row A (the open job's) and row B (the compared job's) of the list
  // stand for the same item. By default their item data (CompareKeys); a
  // list whose item data hold numbers that differ between two versions of
  // one item (a circuit number after a renumbering delete), while another
  // row of the list may carry the same data, compares what the two rows show.
  virtual int CompareRows(const CZQListModel& list, int rowA, int rowB) const;
};

// Row images of compare mode (bitmap strip 224).
enum ZQCompareImage : int {
  ZQImgNone = 0,
  ZQImgAdded = 1,      // a row of the compared job without partner
  ZQImgDeleted = 2,    // a row of the open job without partner
  ZQImgDetails = 3,    // open job's row of a pair differing in details only
  ZQImgCheck = 4,
  ZQImgChanged = 5,    // open job's row of a pair differing in the columns
  ZQImgChangedTo = 6,  // the compared job's row of such a pair
};

struct ZQListRow {
  uint32_t data = 0;
  int image = 0;
  bool selected = false;
  bool focused = false;
  std::vector<std::string> texts;
};

class CZQListModel {
public:
  CZQListModel(const ListColumnInfo* columns, int count, std::string settingsKey = std::string());

  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  const ListColumnInfo& GetColumn(int column) const { return m_columns[static_cast<size_t>(column)]; }
  std::string GetHeaderText(int column) const;
  const std::string& GetSettingsKey() const { return m_strKey; }

  // ---- rows ----
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  // Inserts at `at` (past the end: appended); returns the row index.
  int InsertRow(int at, uint32_t data, std::vector<std::string> texts, int image = 0);
  void DeleteRow(int row);
  void DeleteAllRows() { m_rows.clear(); }
  const ZQListRow& GetRow(int row) const { return m_rows[static_cast<size_t>(row)]; }
  ZQListRow& GetRow(int row) { return m_rows[static_cast<size_t>(row)]; }
  const std::string& GetText(int row, int column) const;
  void SetText(int row, int column, const std::string& text);
  void SetImage(int row, int image) { GetRow(row).image = image; }
  void ClearItemTexts(int row);

  // ---- selection ----
  // A negative row is the focused row, else `topRow`; with deselectOthers
  // every row is deselected first. The row is selected and focused.
  bool SelectItem(int row, bool deselectOthers, int topRow = 0);
  std::vector<uint32_t> GetSelectedItemData() const;
  std::vector<int> GetSelectedRows() const;
  int GetFocusedRow() const;

  // ---- lookup ----
  // The first row after `start` (-1: from the top) with the item data.
  int FindItemData(uint32_t data, int start = -1) const;
  // The first row with the item data; side 1 wants image 2, side 0 image 1.
  // When that row carries the other image the next row with the same item
  // data is returned without testing its image.
  int FindCompareItem(uint32_t data, int side) const;

  // ---- sorting ----
  // keys: up to four column indices, the first negative one ends them; a
  // negative keys[0] keeps the remembered keys. Returns `descending`.
  bool Sort(const int keys[4], bool descending);
  void SortByColumn(int column, bool descending);
  // A header click: descending when the column is the first sort key and the
  // list is sorted ascending, else ascending. Ignored in differences mode.
  void OnColumnClick(int column, bool differencesMode = false);
  int GetSortKey(int i) const { return m_keys[i]; }
  bool IsDescending() const { return m_bDescending; }
  // The comparison of two rows under the remembered keys and direction.
  int CompareRows(const ZQListRow& a, const ZQListRow& b) const;
  // Two texts of a column as the sort orders them: a numeric column by the
  // numbers they read as ("9" before "10"), the others by their bytes.
  int CompareCells(int column, const std::string& a, const std::string& b) const;

  // ---- compare mode ----
  // Column by column over the columns with a default width (also one hidden
  // now): the first difference; with markSame every cell of B equal to A's
  // non-empty text becomes "---".
  int CompareRowTexts(int rowA, int rowB, bool markSame);
  bool MergeCompareItems(const IZQCompareKeys& keys, bool keepSame, bool keepChanged, bool keepAdded,
                         bool keepDeleted);

  // ---- column widths and order ----
  int GetWidth(int column) const { return m_widths[static_cast<size_t>(column)]; }
  void SetWidth(int column, int width) { m_widths[static_cast<size_t>(column)] = width; }
  // Display position -> column index.
  const std::vector<int>& GetOrder() const { return m_order; }
  bool SetOrder(const std::vector<int>& order);
  // Width 0 when hiding; else the default width, or `fitWidth` when that is 0.
  void HideColumn(int column, bool hide, int fitWidth = 80);
  // The table's widths are pixels of another font: a column at its table
  // width is shown at least as wide as its header and texts need
  // (`fitWidth`, measured in the list's font). A width the user chose (any
  // other width) and a hidden column are shown as they are. Only the chosen
  // widths reach the profile, so a list shows its own texts in full.
  bool FollowsItsTexts(int column) const;
  int GetShownWidth(int column, int fitWidth) const;
  // Saved widths (-1 and 0 ignored) and the saved order (only with exactly
  // one number per column) from section "Columns".
  void LoadColumns(const CZQProfile& profile);
  void SaveColumns(CZQProfile& profile) const;

private:
  std::vector<ListColumnInfo> m_columns;
  std::string m_strKey;
  std::vector<ZQListRow> m_rows;
  std::vector<int> m_widths;
  std::vector<int> m_order;
  int m_keys[4] = {-1, -1, -1, -1};
  bool m_bDescending = false;
};
