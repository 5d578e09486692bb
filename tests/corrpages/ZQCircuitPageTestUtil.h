// What the tests of the circuit pages share: selection keys, a page host that
// records its notices and answers the Add dialog's questions, and reads of a
// page's rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQPgBase.h"
#include "views/ZQTabPage.h"

inline uint32_t SelOut(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, ckt); }
inline uint32_t SelIn(uint32_t ckt) { return ZQSelCircuitKey(false, ckt, 1, ckt); }

// A pane or an Add dialog as the pages see it.
class CZQTestPageHost : public CZQPgParent, public IZQCorrPageHost {
public:
  explicit CZQTestPageHost(bool dialog = false) : dialog(dialog) {}
  ZQRect GetPageRect() const override { return {0, 0, 300, 120}; }
  bool IsAddDialog() const override { return dialog; }
  void OnPageActivated(CZQPgBase&) override {}
  void DeleteItems() override {}
  std::string GetExclusionList(uint8_t kind) const override {
    lastExclusionKind = kind;
    return exclusion;
  }
  uint8_t GetCommonProcessType() const override { return commonType; }

  bool dialog;
  std::string exclusion;
  uint8_t commonType = 0;
  mutable int lastExclusionKind = -1;
};

// The row numbers (bits 16-31 of the keys) of a key list.
inline std::vector<uint32_t> RowNumbers(const std::vector<uint32_t>& keys) {
  std::vector<uint32_t> n;
  for (uint32_t k : keys) n.push_back(ZQRowNumber(k));
  return n;
}

// The texts of one column of a page's rows, top to bottom.
inline std::vector<std::string> ColumnTexts(CZQPgBase& page, int column) {
  std::vector<std::string> texts;
  CZQListModel& rows = page.List().Model();
  for (int r = 0; r < rows.GetRowCount(); ++r) texts.push_back(rows.GetText(r, column));
  return texts;
}

// Selects the rows whose CktNo (bits 16-31) are given.
inline void SelectRowsOf(CZQPgBase& page, const std::vector<uint32_t>& numbers) {
  CZQListModel& rows = page.List().Model();
  rows.SelectItem(-1, true);
  for (int r = 0; r < rows.GetRowCount(); ++r)
    for (uint32_t n : numbers)
      if (ZQRowNumber(rows.GetRow(r).data) == n) rows.GetRow(r).selected = true;
}
