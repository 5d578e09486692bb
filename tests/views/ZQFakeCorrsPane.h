// A correlations pane for list-view tests: each item key has a number of
// correlation rows per page (tab); the pane records what it was asked.
#pragma once

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "views/ZQCorrsPane.h"

// Answers the pane's questions from plain data and logs what it is told. DisplayCorrs makes the
// first item shown the current key, and the tab count, the page counts and the total are then read
// from `tabs` under that key. A test therefore fills `tabs` first, and the counts follow the
// view's last display; SetSelection does not move the current key.
class CZQFakeCorrsPane : public IZQCorrsPane {
public:
  struct Print {
    int page, firstRow, line, endRow;
  };
  struct Shown {
    int format;
    std::vector<uint32_t> items;
    bool keep;
    int mode;
  };

  void DisplayCorrs(int format, const std::vector<uint32_t>& items, bool keep, int mode) override {
    shown.push_back({format, items, keep, mode});
    // An empty selection falls back to key 0, which has no pages unless the test gives `tabs` an
    // entry for 0.
    m_current = items.empty() ? 0 : items.front();
  }
  bool SetSelection(int format, const std::vector<uint32_t>& items) override { return valid; }
  bool IsSelectionValid() const override { return valid; }
  bool CompareCorrs(int format, uint32_t keyOpen, uint32_t keyCompared) override { return true; }
  void PasteCorrs(const std::vector<uint32_t>& keys) override { pasted.insert(pasted.end(), keys.begin(), keys.end()); }
  void ShowCorrDlg() override {}
  void RemoveAllPages() override {}
  int GetTabCount() override { return static_cast<int>(Tabs().size()); }
  int GetPageCorrCount(int page) override { return Tabs().at(static_cast<size_t>(page)); }
  int GetTotalCorrCount() override {
    int sum = 0;
    for (int n : Tabs()) sum += n;
    return sum;
  }
  int PrintCorrsForDevice(IZQDrawSurface& dc, const ZQRect& area, int page, int firstRow, int line,
                          int endRow) override {
    prints.push_back({page, firstRow, line, endRow});
    // INT_MAX stands for the end of the page: with 5 rows and firstRow 2 the result is 3. Any
    // other endRow is taken as given, and a firstRow past the end gives 0.
    const int end = endRow == INT_MAX ? GetPageCorrCount(page) : endRow;
    return std::max(0, end - firstRow);
  }

  std::map<uint32_t, std::vector<int>> tabs;  // key -> rows per page
  bool valid = true;
  std::vector<Shown> shown;
  std::vector<Print> prints;
  std::vector<uint32_t> pasted;

private:
  const std::vector<int>& Tabs() const {
    // Static, so that a reference to it stays good after the return.
    static const std::vector<int> none;
    auto it = tabs.find(m_current);
    return it == tabs.end() ? none : it->second;
  }
  uint32_t m_current = 0;
};
