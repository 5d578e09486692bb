/*
 * Holds the rows of a list as text cells and sorts, searches and compares them. Cells, widths and
 * sort keys go by the column's index in the table, so moving columns changes m_order alone. Row
 * numbers are positions in m_rows that inserting, deleting and sorting shift, while item data
 * stays with its row. For a compare, the rows of both versions stand in one list, marked
 * ZQImgDeleted or ZQImgAdded; a sort has to bring partners together before MergeCompareItems pairs
 * neighbours.
 */
#include "platform/ui/ZQListModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "core/ZQProfileLists.h"

CZQListModel::CZQListModel(const ListColumnInfo* columns, int count, std::string settingsKey)
    : m_columns(columns, columns + count), m_strKey(std::move(settingsKey)) {
  for (const ListColumnInfo& c : m_columns) m_widths.push_back(c.defaultWidth);
  m_order.resize(m_columns.size());
  std::iota(m_order.begin(), m_order.end(), 0);
}

std::string CZQListModel::GetHeaderText(int column) const {
  const int id = GetColumn(column).headerId;
  return id < 0 ? std::string() : ZQLoadString(id);
}

int CZQListModel::InsertRow(int at, uint32_t data, std::vector<std::string> texts, int image) {
  // Every row gets exactly one cell per column, missing ones empty and surplus ones cut, because
  // sorting indexes the cells without a check of the row.
  texts.resize(m_columns.size());
  ZQListRow row{data, image, false, false, std::move(texts)};
  if (at < 0 || at > GetRowCount()) at = GetRowCount();
  m_rows.insert(m_rows.begin() + at, std::move(row));
  return at;
}

void CZQListModel::DeleteRow(int row) {
  if (row >= 0 && row < GetRowCount()) m_rows.erase(m_rows.begin() + row);
}

// The reference points into the row itself, so it must not be kept across a change of the rows. A
// place outside the list reads as a shared empty string.
const std::string& CZQListModel::GetText(int row, int column) const {
  static const std::string empty;
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return empty;
  return GetRow(row).texts[static_cast<size_t>(column)];
}

void CZQListModel::SetText(int row, int column, const std::string& text) {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return;
  GetRow(row).texts[static_cast<size_t>(column)] = text;
}

void CZQListModel::ClearItemTexts(int row) {
  if (row < 0 || row >= GetRowCount()) return;
  for (std::string& t : GetRow(row).texts) t.clear();
}

// A row that cannot be found, as in an empty list, returns false before any flag is touched.
// Without deselectOthers the other rows stay selected, but the focus still moves to this row
// alone.
bool CZQListModel::SelectItem(int row, bool deselectOthers, int topRow) {
  if (row < 0) row = GetFocusedRow();
  if (row < 0) row = topRow;
  if (row < 0 || row >= GetRowCount()) return false;
  for (ZQListRow& r : m_rows) {
    if (deselectOthers) r.selected = false;
    r.focused = false;
  }
  GetRow(row).selected = true;
  GetRow(row).focused = true;
  return true;
}

std::vector<uint32_t> CZQListModel::GetSelectedItemData() const {
  std::vector<uint32_t> out;
  for (const ZQListRow& r : m_rows)
    if (r.selected) out.push_back(r.data);
  return out;
}

std::vector<int> CZQListModel::GetSelectedRows() const {
  std::vector<int> out;
  for (int i = 0; i < GetRowCount(); ++i)
    if (GetRow(i).selected) out.push_back(i);
  return out;
}

int CZQListModel::GetFocusedRow() const {
  for (int i = 0; i < GetRowCount(); ++i)
    if (GetRow(i).focused) return i;
  return -1;
}

int CZQListModel::FindItemData(uint32_t data, int start) const {
  for (int i = start + 1; i < GetRowCount(); ++i)
    if (GetRow(i).data == data) return i;
  return -1;
}

// Gives -1 when the first match carries the other side's image and no later row has the same data.
int CZQListModel::FindCompareItem(uint32_t data, int side) const {
  const int first = FindItemData(data, -1);
  if (first < 0 || (side != 0 && side != 1)) return first;
  const int other = side == 1 ? ZQImgAdded : ZQImgDeleted;
  if (GetRow(first).image == other) return FindItemData(data, first);
  return first;
}

bool CZQListModel::Sort(const int keys[4], bool descending) {
  if (keys[0] >= 0) std::copy(keys, keys + 4, m_keys);
  m_bDescending = descending;
  // The sort is stable and descending negates the comparison instead of reversing the rows, so
  // equal rows keep their former order in both directions.
  if (m_keys[0] >= 0)
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](const ZQListRow& a, const ZQListRow& b) { return CompareRows(a, b) < 0; });
  return descending;
}

void CZQListModel::SortByColumn(int column, bool descending) {
  const int keys[4] = {column, -1, -1, -1};
  Sort(keys, descending);
}

void CZQListModel::OnColumnClick(int column, bool differencesMode) {
  if (differencesMode) return;
  SortByColumn(column, m_keys[0] == column && !m_bDescending);
}

int CZQListModel::CompareRows(const ZQListRow& a, const ZQListRow& b) const {
  int result = 0;
  for (int k = 0; k < 4 && m_keys[k] >= 0 && result == 0; ++k) {
    const int column = m_keys[k];
    if (column >= GetColumnCount()) {
      ZQVERIFY_FAILED();
      break;
    }
    result = CompareCells(column, a.texts[static_cast<size_t>(column)], b.texts[static_cast<size_t>(column)]);
  }
  // Equal rows of compare mode: the open job's row comes before its partner
  // (both directions, so that the order is a consistent one).
  if (result == 0 && a.image == ZQImgAdded && b.image == ZQImgDeleted) result = 1;
  if (result == 0 && a.image == ZQImgDeleted && b.image == ZQImgAdded) result = -1;
  return m_bDescending ? -result : result;
}

// A numeric cell counts by its leading number and as 0 without one, so an empty cell ties with "0"
// and "12 A" with "12".
int CZQListModel::CompareCells(int column, const std::string& a, const std::string& b) const {
  if (GetColumn(column).numeric) {
    const float fa = std::strtof(a.c_str(), nullptr);
    const float fb = std::strtof(b.c_str(), nullptr);
    return fb > fa ? -1 : (fb != fa ? 1 : 0);
  }
  const int c = std::strcmp(a.c_str(), b.c_str());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares bytes even in numeric columns, so "1" and "1.0" differ. With markSame the walk goes on
// past the first difference to mark the remaining equal cells: A "P1", "Lobby" against B "P1",
// "Hall" leaves B as "---", "Hall" and returns 1.
int CZQListModel::CompareRowTexts(int rowA, int rowB, bool markSame) {
  int first = 0;
  for (int c = 0; c < GetColumnCount(); ++c) {
    // Every column of the table that is shown by default counts, also one
    // the open version hides (Code on a job that is not coded): the two
    // versions may differ there.
    if (GetColumn(c).defaultWidth == 0) continue;
    const std::string& ta = GetText(rowA, c);
    const std::string tb = GetText(rowB, c);
    const int cmp = std::strcmp(ta.c_str(), tb.c_str());
    if (cmp != 0 && first == 0) {
      first = cmp < 0 ? -1 : 1;
      if (!markSame) return first;
    }
    if (markSame && cmp == 0 && !ta.empty()) SetText(rowB, c, "---");
  }
  return first;
}

int IZQCompareKeys::CompareRows(const CZQListModel& list, int rowA, int rowB) const {
  return CompareKeys(list.GetRow(rowA).data, list.GetRow(rowB).data);
}

// Needs the rows in ascending order of keys that bring partners together: only a ZQImgDeleted row
// directly followed by its ZQImgAdded partner makes a pair, and a descending sort turns that
// tie-break round. Returns whether a difference is left to show.
bool CZQListModel::MergeCompareItems(const IZQCompareKeys& keys, bool keepSame, bool keepChanged, bool keepAdded,
                                     bool keepDeleted) {
  // Removals are only noted during the walk, so that row numbers stay valid until it ends.
  std::vector<bool> remove(m_rows.size(), false);
  for (int i = 0; i + 1 < GetRowCount(); ++i) {
    ZQListRow& a = GetRow(i);
    ZQListRow& b = GetRow(i + 1);
    if (a.image != ZQImgDeleted || b.image != ZQImgAdded || keys.CompareRows(*this, i, i + 1) != 0) continue;
    if (CompareRowTexts(i, i + 1, true) != 0) {
      if (!keepChanged) remove[i] = remove[i + 1] = true;
      a.image = ZQImgChanged;
      b.image = ZQImgChangedTo;
    } else if (keys.CompareDetails(a.data, b.data) != 0) {
      a.image = ZQImgDetails;
      if (!keepChanged) remove[i] = true;
      b.image = ZQImgNone;
      remove[i + 1] = true;
    } else {
      a.image = b.image = ZQImgNone;
      if (!keepSame) remove[i] = true;
      remove[i + 1] = true;
    }
    ++i;  // the walk goes on after B
  }
  // Deleting from the bottom up keeps the lower rows in step with their entries in the list of
  // removals.
  for (int i = GetRowCount() - 1; i >= 0; --i)
    if (remove[static_cast<size_t>(i)]) DeleteRow(i);
  // Rows that still carry these two images found no partner.
  for (int i = GetRowCount() - 1; i >= 0; --i) {
    const int image = GetRow(i).image;
    if ((image == ZQImgDeleted && !keepDeleted) || (image == ZQImgAdded && !keepAdded)) DeleteRow(i);
  }
  for (const ZQListRow& r : m_rows) {
    if (r.image == ZQImgDetails || r.image == ZQImgChanged || (r.image == ZQImgAdded && keepAdded) ||
        (r.image == ZQImgDeleted && keepDeleted) || (r.image == ZQImgChangedTo && keepChanged))
      return true;
  }
  return false;
}

// A refused order leaves the current one in place. {2, 0, 1} sorts to 0, 1, 2 and is taken; {0, 0,
// 2} fails at the second place.
bool CZQListModel::SetOrder(const std::vector<int>& order) {
  if (order.size() != m_columns.size()) return false;
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i] != static_cast<int>(i)) return false;  // not a permutation of the columns
  m_order = order;
  return true;
}

// Showing a column again does not bring back a width the user chose before hiding it.
void CZQListModel::HideColumn(int column, bool hide, int fitWidth) {
  if (column < 0 || column >= GetColumnCount()) return;
  const int def = GetColumn(column).defaultWidth;
  SetWidth(column, hide ? 0 : (def != 0 ? def : fitWidth));
}

bool CZQListModel::FollowsItsTexts(int column) const {
  const int width = GetWidth(column);
  return width > 0 && width == GetColumn(column).defaultWidth;
}

int CZQListModel::GetShownWidth(int column, int fitWidth) const {
  return FollowsItsTexts(column) ? std::max(GetWidth(column), fitWidth) : GetWidth(column);
}

void CZQListModel::LoadColumns(const CZQProfile& profile) {
  for (int c = 0; c < GetColumnCount(); ++c) {
    // Hiding does not outlast a save and load: the saved 0 is passed over, and the column returns
    // at its table width.
    const int saved = profile.GetInt("Columns", ZQFormat("%s_Col_%02i_Width", m_strKey.c_str(), c), -1);
    SetWidth(c, saved != -1 && saved != 0 ? saved : GetColumn(c).defaultWidth);
  }
  const std::vector<int> order =
      ZQGetProfileIntList(profile, "Columns", ZQFormat("%s_Col_Order", m_strKey.c_str()), GetColumnCount());
  if (static_cast<int>(order.size()) == GetColumnCount()) SetOrder(order);
}

void CZQListModel::SaveColumns(CZQProfile& profile) const {
  for (int c = 0; c < GetColumnCount(); ++c)
    profile.WriteInt("Columns", ZQFormat("%s_Col_%02i_Width", m_strKey.c_str(), c), GetWidth(c));
  ZQWriteProfileIntList(profile, "Columns", ZQFormat("%s_Col_Order", m_strKey.c_str()), m_order);
}
