// The list of one panel event log in the Event Log dialog: number, date and
// time, description and information. Each log keeps its column widths and
// order in the profile under its own name ("CZQCtlEventList0" for the alarm
// log, "CZQCtlEventList1" for the general log).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/wx/ZQCtlBaseList.h"

class CZQCtlEventList : public CZQCtlBaseList {
public:
  CZQCtlEventList(wxWindow* parent, wxWindowID id, int listNo);
  const ListColumnInfo* GetColumns() const override;
  int GetColumnTableSize() const override { return 4; }
  std::string GetSettingsKey() const override { return "CZQCtlEventList" + std::to_string(m_nListNo); }

  // Shows the rows (the number column counts from the top of the reading
  // order); a sort the user chose by a header click holds for them.
  void ShowRows(const std::vector<std::array<std::string, 4>>& rows);
  // The rows as the list shows them, top to bottom.
  std::vector<std::array<std::string, 4>> GetShownRows() const;

private:
  int m_nListNo;
};
