#include <gtest/gtest.h>

#include "core/ZQCodeText.h"
#include "platform/ui/ZQCellEdit.h"

namespace {

const std::string kPattern = "##-##-##-##(##)";

TEST(CellEditTest, NumberRoundingAndRange) {
  const ZQNumRange range = ZQNumRange::FromArgument((100 << 16) | (5 << 8));
  EXPECT_EQ(range.maximum, 100);
  EXPECT_EQ(range.step, 5);
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"7", 10}, {"98", 100}, {"103", 100}, {"", 0}, {"0", 0}, {"5", 5}, {"1", 5},
      // Digits beyond the range of an int saturate instead of wrapping round.
      {"99999999999999999999", 100}, {"4294967301", 100},
      // A pasted number keeps its value whatever blanks surround it.
      {" 25", 25}, {"25 ", 25}, {"\t 25", 25}, {"   ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ZQNumEditValue(c.text, range), c.expected) << c.text;
  // A step of 0 counts as 1.
  EXPECT_EQ(ZQNumRange::FromArgument(50 << 16).step, 1);
  EXPECT_EQ(ZQNumEditValue("49", ZQNumRange::FromArgument(50 << 16)), 49);
  EXPECT_TRUE(ZQNumEditAccepts('7'));
  EXPECT_FALSE(ZQNumEditAccepts('-'));
  EXPECT_FALSE(ZQNumEditAccepts('a'));
}

TEST(CellEditTest, CodeNormalisation) {
  struct Case {
    const char* text;
    const char* expected;  // null: refused
  };
  const Case cases[] = {
      {"1-2-3-4(5)", "01-02-03-04(05)"},
      {"1-2-", "00-00-00-01(02)"},
      {"", "00-00-00-00(04)"},
      {"1-2-3-4(0)", "01-02-03-04(04)"},
      {"01-00-03-04(04)", "01-00-03-04(04)"},
      {"1-3-4(4)", "00-01-03-04(04)"},
      {"12-34", nullptr},
      {"1-2-3-4(5", nullptr},
      {"1x-2-", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = ZQNormalizeCode(c.text, kPattern);
    if (!c.expected) {
      EXPECT_FALSE(got.has_value()) << c.text;
    } else {
      ASSERT_TRUE(got.has_value()) << c.text;
      EXPECT_EQ(*got, c.expected) << c.text;
    }
  }
}

// The cell shows the code the store keeps: storing the editor's text and
// storing the cell's short form give the same code.
TEST(CellEditTest, ShortFormIsTheCodeTheStoreKeeps) {
  struct Case {
    const char* code;
    const char* shortForm;
  };
  const Case cases[] = {
      {"01-02-03-04(04)", "1-2-3-4(4)"},
      {"01-00-03-04(04)", "1-3-4(4)"},  // the store moves a zero digit to the front
      {"01-02-00-00(04)", "1-2(4)"},
      {"00-00-03-04(04)", "3-4(4)"},
      {"00-00-00-00(04)", ""},
      {"01-02-03-17(04)", "1-2-3-17(4)"},  // refused by the store: shown as typed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZQCodeShortForm(c.code), c.shortForm) << c.code;
    if (const auto stored = ZQReadCodeText(c.code); stored && stored->code != 0) {
      EXPECT_EQ(ZQCodeText(stored->code, stored->cycles), c.shortForm) << c.code;
      EXPECT_EQ(ZQReadCodeText(c.shortForm), stored) << c.code;
    }
  }
}

TEST(CellEditTest, SameCodeComparesTheCodesInThePattern) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"1-0-2(3)", "00-01-00-02(03)", true},  {"", "00-00-00-00(04)", true},
      {"1-2(4)", "00-00-01-02(04)", true},    {"1-2(4)", "01-02-00-00(04)", false},
      {"1-2(4)", "00-00-01-02(05)", false},   {"12-34", "00-00-00-12(34)", false},  // refused text
  };
  for (const Case& c : cases) EXPECT_EQ(ZQSameCode(c.a, c.b, kPattern), c.same) << c.a << " / " << c.b;
}

TEST(CellEditTest, TypingIntoTheCodePattern) {
  const std::string current = "01-02-03-04(04)";
  // A digit typed at a "-" place leaves the "-"; the caret moves on.
  int caret = 3;
  std::string shown = "017-02-03-04(04)";
  EXPECT_EQ(ZQCodeEditApply(kPattern, current, shown, caret, ZQCodeKey::Typed), current);
  EXPECT_EQ(caret, 3);
  // A digit at a digit place replaces it; the caret skips the next "-".
  caret = 2;
  shown = "071-02-03-04(04)";
  EXPECT_EQ(ZQCodeEditApply(kPattern, current, shown, caret, ZQCodeKey::Typed), "07-02-03-04(04)");
  EXPECT_EQ(caret, 3);
  // A letter at a digit place is dropped.
  caret = 1;
  shown = "x01-02-03-04(04)";
  EXPECT_EQ(ZQCodeEditApply(kPattern, current, shown, caret, ZQCodeKey::Typed), current);
  // Backspace gives the place its fill blank; Delete too, the caret one on.
  caret = 1;
  shown = "0-02-03-04(04)";
  EXPECT_EQ(ZQCodeEditApply(kPattern, current, shown, caret, ZQCodeKey::Backspace), "0 -02-03-04(04)");
  EXPECT_EQ(caret, 1);
  caret = 3;
  shown = "01-2-03-04(04)";
  EXPECT_EQ(ZQCodeEditApply(kPattern, current, shown, caret, ZQCodeKey::Delete), "01- 2-03-04(04)");
  EXPECT_EQ(caret, 4);
}

TEST(CellEditTest, NextEditableColumnInDisplayOrder) {
  const std::vector<int> order{2, 0, 3, 1};
  auto editable = [](int c) { return c != 3; };
  EXPECT_EQ(ZQNextEditableColumn(order, -1, false, editable), 2);
  EXPECT_EQ(ZQNextEditableColumn(order, 2, false, editable), 0);
  EXPECT_EQ(ZQNextEditableColumn(order, 0, false, editable), 1);  // 3 is skipped
  EXPECT_EQ(ZQNextEditableColumn(order, 1, false, editable), -1);  // Tab at the last ends editing
  EXPECT_EQ(ZQNextEditableColumn(order, 1, true, editable), 0);
  EXPECT_EQ(ZQNextEditableColumn(order, 2, true, editable), -1);  // Shift+Tab at the first
  EXPECT_EQ(ZQNextEditableColumn(order, -1, true, editable), -1);
}

TEST(CellEditTest, StoringIntoRowsStopsAtTheFirstRefusal) {
  std::vector<int> stored;
  EXPECT_EQ(ZQStoreRows({4, 5, 6}, [&](int r) {
              if (r == 5) return false;
              stored.push_back(r);
              return true;
            }),
            1);
  EXPECT_EQ(stored, (std::vector<int>{4}));
  EXPECT_EQ(ZQStoreRows({4, 6}, [](int) { return true; }), -1);
}

}  // namespace
