// A row of a list found as the user finds it: by the text of one of its
// cells.
#pragma once

#include <string>

#include "platform/ui/ZQListModel.h"

// The first row whose cell in `column` reads `text`; -1 when none does.
inline int ZQRowOf(const CZQListModel& list, int column, const std::string& text) {
  for (int r = 0; r < list.GetRowCount(); ++r)
    if (list.GetText(r, column) == text) return r;
  return -1;
}
