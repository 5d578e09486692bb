/*
 * Shows event rows in a sortable report list by filling the base class's model and then refilling
 * the control. ShowRows replaces the whole content; GetShownRows reads the model back in its
 * present order, so sorted rows come out sorted.
 */
#include "app/panel/wx/ZQCtlEventList.h"

#include "platform/ui/wx/ZQWxPch.h"

namespace {
const ListColumnInfo kEventColumns[] = {
    {611, 1, 30, 5},    // "No."
    {606, 0, 130, 20},  // "Date and Time"
    {610, 0, 278, 40},  // "Event Description"
    {398, 0, 308, 40},  // "Event Information"
};
}  // namespace

CZQCtlEventList::CZQCtlEventList(wxWindow* parent, wxWindowID id, int listNo)
    : CZQCtlBaseList(parent, id, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES), m_nListNo(listNo) {}

const ListColumnInfo* CZQCtlEventList::GetColumns() const { return kEventColumns; }

void CZQCtlEventList::ShowRows(const std::vector<std::array<std::string, 4>>& rows) {
  Model().DeleteAllRows();
  for (const auto& row : rows) Model().InsertRow(-1, 0, {row[0], row[1], row[2], row[3]});
  // New rows go in as the caller ordered them, so a sort already in force is applied again, in its
  // direction, before Refill. A negative key means none is set.
  if (Model().GetSortKey(0) >= 0) {
    const int remembered[4] = {-1, -1, -1, -1};
    Model().Sort(remembered, Model().IsDescending());
  }
  Refill();
}

std::vector<std::array<std::string, 4>> CZQCtlEventList::GetShownRows() const {
  std::vector<std::array<std::string, 4>> rows;
  for (int r = 0; r < Model().GetRowCount(); ++r)
    rows.push_back({Model().GetText(r, 0), Model().GetText(r, 1), Model().GetText(r, 2), Model().GetText(r, 3)});
  return rows;
}
