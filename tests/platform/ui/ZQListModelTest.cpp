#include <gtest/gtest.h>

#include <map>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "platform/ui/ZQListModel.h"
#include "core/ZQProfileLists.h"
#include "tests/support/ZQTestEnv.h"

namespace {

const ListColumnInfo kColumns[] = {
    {-1, 1, 60, 5},   // 0 number
    {-1, 0, 120, 20}, // 1 text
    {-1, 0, 80, 10},  // 2 text
    {-1, 0, 0, 0},    // 3 hidden detail
};

std::vector<std::string> Column(const CZQListModel& m, int c) {
  std::vector<std::string> out;
  for (int r = 0; r < m.GetRowCount(); ++r) out.push_back(m.GetText(r, c));
  return out;
}

TEST(ListModelTest, NumericColumnsSortAsNumbersTextColumnsAsText) {
  CZQListModel m(kColumns, 4);
  m.InsertRow(-1, 1, {"10", "10"});
  m.InsertRow(-1, 2, {"9", "9"});
  m.InsertRow(-1, 3, {"9.5", "a"});
  m.SortByColumn(0, false);
  EXPECT_EQ(Column(m, 0), (std::vector<std::string>{"9", "9.5", "10"}));
  m.SortByColumn(1, false);
  EXPECT_EQ(Column(m, 1), (std::vector<std::string>{"10", "9", "a"}));
  m.SortByColumn(1, true);
  EXPECT_EQ(Column(m, 1), (std::vector<std::string>{"a", "9", "10"}));
  // Rows keep their item data through the sort.
  EXPECT_EQ(m.GetRow(0).data, 3u);
  EXPECT_EQ(m.GetRow(2).data, 1u);
}

TEST(ListModelTest, UpToFourKeysAndUppercaseBeforeLowercase) {
  CZQListModel m(kColumns, 4);
  m.InsertRow(-1, 1, {"2", "b", "x"});
  m.InsertRow(-1, 2, {"1", "b", "y"});
  m.InsertRow(-1, 3, {"1", "B", "z"});
  const int keys[4] = {1, 0, -1, 2};  // the negative key ends the list
  m.Sort(keys, false);
  EXPECT_EQ(Column(m, 2), (std::vector<std::string>{"z", "y", "x"}));
  // A negative first key keeps the remembered keys.
  const int none[4] = {-1, -1, -1, -1};
  m.Sort(none, true);
  EXPECT_EQ(Column(m, 2), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(ListModelTest, HeaderClicksToggleOnTheSortedColumnOnly) {
  CZQListModel m(kColumns, 4);
  m.InsertRow(-1, 1, {"1", "a"});
  m.InsertRow(-1, 2, {"2", "b"});
  m.OnColumnClick(1);
  EXPECT_FALSE(m.IsDescending());
  m.OnColumnClick(1);
  EXPECT_TRUE(m.IsDescending());
  EXPECT_EQ(m.GetText(0, 1), "b");
  m.OnColumnClick(0);
  EXPECT_FALSE(m.IsDescending());
  EXPECT_EQ(m.GetSortKey(0), 0);
  // In differences mode clicks are ignored.
  m.OnColumnClick(1, true);
  EXPECT_EQ(m.GetSortKey(0), 0);
}

TEST(ListModelTest, ComparePartnersFollowTheOpenJobsRow) {
  CZQListModel m(kColumns, 4);
  m.InsertRow(-1, 7, {"1", "a"}, ZQImgAdded);
  m.InsertRow(-1, 7, {"1", "a"}, ZQImgDeleted);
  m.SortByColumn(0, false);
  EXPECT_EQ(m.GetRow(0).image, ZQImgDeleted);
  EXPECT_EQ(m.FindCompareItem(7, 1), 0);
  EXPECT_EQ(m.FindCompareItem(7, 0), 1);
  EXPECT_EQ(m.FindCompareItem(7, 5), 0);
  EXPECT_EQ(m.FindCompareItem(8, 0), -1);
  EXPECT_EQ(m.FindItemData(7, 0), 1);
}

// Pairs rows whose item data agree in the low byte; details differ when the
// high bytes differ.
class Keys : public IZQCompareKeys {
public:
  int CompareKeys(uint32_t a, uint32_t b) const override { return (a & 0xFF) == (b & 0xFF) ? 0 : 1; }
  int CompareDetails(uint32_t a, uint32_t b) const override { return (a >> 8) != (b >> 8); }
};

struct MergeCase {
  const char* name;
  // The pair: the open job's row and the compared job's row.
  std::vector<std::string> a, b;
  uint32_t dataA, dataB;
  bool keepSame, keepChanged, keepAdded, keepDeleted;
  std::vector<int> images;  // of the rows left, in order
  bool result;
};

TEST(ListModelTest, MergeCompareItemsCaseTable) {
  const MergeCase cases[] = {
      {"same kept", {"1", "a", "x"}, {"1", "a", "x"}, 1, 1, true, false, false, false, {0}, false},
      {"same dropped", {"1", "a", "x"}, {"1", "a", "x"}, 1, 1, false, true, true, true, {}, false},
      {"changed kept", {"1", "a", "x"}, {"1", "b", "x"}, 1, 1, false, true, false, false, {5, 6}, true},
      {"changed dropped", {"1", "a", "x"}, {"1", "b", "x"}, 1, 1, true, false, true, true, {}, false},
      {"details kept", {"1", "a"}, {"1", "a"}, 0x101, 0x201, false, true, false, false, {3}, true},
      {"details dropped", {"1", "a"}, {"1", "a"}, 0x101, 0x201, true, false, false, false, {}, false},
      {"unpaired kept", {"1", "a"}, {"1", "a"}, 1, 2, false, false, true, true, {2, 1}, true},
      {"unpaired dropped", {"1", "a"}, {"1", "a"}, 1, 2, true, true, false, false, {}, false},
      {"added only", {"1", "a"}, {"1", "a"}, 1, 2, false, false, true, false, {1}, true},
  };
  for (const MergeCase& c : cases) {
    CZQListModel m(kColumns, 4);
    m.InsertRow(-1, c.dataA, c.a, ZQImgDeleted);
    m.InsertRow(-1, c.dataB, c.b, ZQImgAdded);
    EXPECT_EQ(m.MergeCompareItems(Keys(), c.keepSame, c.keepChanged, c.keepAdded, c.keepDeleted), c.result) << c.name;
    std::vector<int> images;
    for (int r = 0; r < m.GetRowCount(); ++r) images.push_back(m.GetRow(r).image);
    EXPECT_EQ(images, c.images) << c.name;
  }
}

TEST(ListModelTest, AChangedPairMarksTheCellsThatStayTheSame) {
  CZQListModel m(kColumns, 4);
  m.InsertRow(-1, 1, {"1", "a", ""}, ZQImgDeleted);
  m.InsertRow(-1, 1, {"1", "b", ""}, ZQImgAdded);
  EXPECT_TRUE(m.MergeCompareItems(Keys(), false, true, false, false));
  EXPECT_EQ(m.GetRow(1).texts, (std::vector<std::string>{"---", "b", "", ""}));
  // Without marking, the first difference is returned and nothing changes.
  CZQListModel n(kColumns, 4);
  n.InsertRow(-1, 1, {"1", "a", "q"});
  n.InsertRow(-1, 1, {"1", "b", "q"});
  EXPECT_EQ(n.CompareRowTexts(0, 1, false), -1);
  EXPECT_EQ(n.GetText(1, 0), "1");
}

// A column hidden now (width 0, as a view hides Code on a job that is not
// coded) still tells the two versions apart; a column without a default
// width never does.
TEST(ListModelTest, AColumnHiddenNowIsADifferenceAColumnWithoutDefaultWidthIsNot) {
  struct SCase {
    const char* name;
    int column;  // the one column whose texts differ
    bool hidden;  // hidden by the owner before the merge
    int openImage;
  };
  for (const SCase& c : {SCase{"shown", 2, false, ZQImgChanged}, SCase{"hidden now", 2, true, ZQImgChanged},
                         SCase{"no default width", 3, false, ZQImgNone}}) {
    CZQListModel m(kColumns, 4);
    if (c.hidden) m.HideColumn(c.column, true);
    std::vector<std::string> a{"1", "x", "q", "d"};
    std::vector<std::string> b = a;
    b[static_cast<size_t>(c.column)] = "other";
    m.InsertRow(-1, 1, a, ZQImgDeleted);
    m.InsertRow(-1, 1, b, ZQImgAdded);
    EXPECT_EQ(m.CompareRowTexts(0, 1, false) != 0, c.openImage == ZQImgChanged) << c.name;
    m.MergeCompareItems(Keys(), true, true, true, true);
    ASSERT_GE(m.GetRowCount(), 1) << c.name;
    EXPECT_EQ(m.GetRow(0).image, c.openImage) << c.name;
  }
}

TEST(ListModelTest, AllFourOptionsOffDeleteEveryRow) {
  CZQListModel m(kColumns, 4);
  m.InsertRow(-1, 1, {"1", "a"}, ZQImgDeleted);
  m.InsertRow(-1, 1, {"1", "b"}, ZQImgAdded);
  m.InsertRow(-1, 2, {"2", "a"}, ZQImgDeleted);
  m.InsertRow(-1, 3, {"3", "a"}, ZQImgAdded);
  m.InsertRow(-1, 4, {"4", "a"}, ZQImgDeleted);
  m.InsertRow(-1, 4, {"4", "a"}, ZQImgAdded);
  EXPECT_FALSE(m.MergeCompareItems(Keys(), false, false, false, false));
  EXPECT_EQ(m.GetRowCount(), 0);
}

TEST(ListModelTest, SelectionAndFocus) {
  CZQListModel m(kColumns, 4);
  for (uint32_t i = 0; i < 4; ++i) m.InsertRow(-1, i * 10, {std::to_string(i)});
  EXPECT_TRUE(m.SelectItem(1, true));
  EXPECT_TRUE(m.SelectItem(3, false));
  EXPECT_EQ(m.GetSelectedItemData(), (std::vector<uint32_t>{10, 30}));
  EXPECT_TRUE(m.SelectItem(-1, true));  // the focused row
  EXPECT_EQ(m.GetSelectedItemData(), (std::vector<uint32_t>{30}));
  EXPECT_FALSE(m.SelectItem(9, true));
  m.ClearItemTexts(0);
  EXPECT_EQ(m.GetText(0, 0), "");
}

class ListColumnsTest : public ::testing::Test {
protected:
  void SetUp() override { m_profile.SetProfileName("columns-test"); }
  CZQProfile m_profile;
};

TEST_F(ListColumnsTest, WidthsAndOrderAreStoredAndRestored) {
  CZQListModel m(kColumns, 4, "CZQCtlJobList");
  m.SetWidth(1, 150);
  m.HideColumn(2, true);
  ASSERT_TRUE(m.SetOrder({2, 0, 1, 3}));
  m.SaveColumns(m_profile);
  EXPECT_EQ(m_profile.GetInt("Columns", "CZQCtlJobList_Col_01_Width"), 150);
  EXPECT_EQ(m_profile.GetString("Columns", "CZQCtlJobList_Col_Order"), "2,0,1,3");

  CZQListModel back(kColumns, 4, "CZQCtlJobList");
  back.LoadColumns(m_profile);
  EXPECT_EQ(back.GetWidth(1), 150);
  EXPECT_EQ(back.GetWidth(2), 80);  // saved hidden (0): the default width comes back
  EXPECT_EQ(back.GetOrder(), (std::vector<int>{2, 0, 1, 3}));
}

// The table's widths are a floor: a column at its table width grows to what
// its texts need; a width the user chose stays, and only such widths are
// saved, so that the next list grows to its own texts again.
TEST_F(ListColumnsTest, TableWidthsGrowToTheirTextsChosenWidthsStay) {
  m_profile.WriteInt("Columns", "L_Col_01_Width", 150);  // chosen at an earlier start
  m_profile.WriteInt("Columns", "L_Col_02_Width", 80);   // the table's own width
  CZQListModel m(kColumns, 4, "L");
  m.LoadColumns(m_profile);
  struct Case {
    int column, fit, shown;
  } cases[] = {
      {0, 25, 60},    // narrower texts: the table's width
      {0, 95, 95},    // wider texts: as wide as they need
      {1, 300, 150},  // the user's width wins over the texts
      {1, 40, 150},
      {2, 130, 130},  // a saved width equal to the table's is no choice
      {3, 70, 0},     // hidden stays hidden
  };
  for (const Case& c : cases) EXPECT_EQ(m.GetShownWidth(c.column, c.fit), c.shown) << c.column << " " << c.fit;

  // Dragged widths are kept; fitted ones are saved as the table's width.
  m.SetWidth(0, 70);
  m.SaveColumns(m_profile);
  EXPECT_EQ(m_profile.GetInt("Columns", "L_Col_00_Width"), 70);
  EXPECT_EQ(m_profile.GetInt("Columns", "L_Col_01_Width"), 150);
  EXPECT_EQ(m_profile.GetInt("Columns", "L_Col_02_Width"), 80);
  CZQListModel back(kColumns, 4, "L");
  back.LoadColumns(m_profile);
  EXPECT_EQ(back.GetShownWidth(0, 200), 70);
  EXPECT_EQ(back.GetShownWidth(2, 200), 200);
}

TEST_F(ListColumnsTest, AnOrderOfAnotherCountOrNotAPermutationIsIgnored) {
  for (const char* order : {"1,0", "0,0,1,2", ",,,", "1,0,2,9"}) {
    m_profile.WriteString("Columns", "L_Col_Order", order);
    CZQListModel m(kColumns, 4, "L");
    m.LoadColumns(m_profile);
    EXPECT_EQ(m.GetOrder(), (std::vector<int>{0, 1, 2, 3})) << order;
  }
  // The reading stops at the column count: a longer text gives its first four.
  m_profile.WriteString("Columns", "L_Col_Order", "1,0,2,3,4");
  CZQListModel m(kColumns, 4, "L");
  m.LoadColumns(m_profile);
  EXPECT_EQ(m.GetOrder(), (std::vector<int>{1, 0, 2, 3}));
}

TEST_F(ListColumnsTest, ListsWithoutASettingsNameShareTheirValues) {
  CZQListModel a(kColumns, 4);
  a.SetWidth(0, 33);
  a.SaveColumns(m_profile);
  CZQListModel b(kColumns, 4);
  b.LoadColumns(m_profile);
  EXPECT_EQ(b.GetWidth(0), 33);
  EXPECT_TRUE(m_profile.Has("Columns", "_Col_00_Width"));
}

TEST_F(ListColumnsTest, ProfileNumberLists) {
  struct Case {
    const char* text;
    int max;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"3,0,1,2", 4, {3, 0, 1, 2}}, {"3,0", 4, {3, 0}},          {"1,,2", -1, {1, 0, 2}},
      {" 7, x,-2", -1, {7, 0, -2}}, {"1,2,3,4,5", 2, {1, 2}},    {"1,2", 0, {}},
      {"1,2", -2, {}},              {"", -1, {}},                {"5,", -1, {5}},
  };
  for (const Case& c : cases) {
    m_profile.WriteString("S", "L", c.text);
    EXPECT_EQ(ZQGetProfileIntList(m_profile, "S", "L", c.max), c.expected) << c.text;
  }
  ZQWriteProfileIntList(m_profile, "S", "W", {4, 0, 12});
  EXPECT_EQ(m_profile.GetString("S", "W"), "4,0,12");
  ZQWriteProfileIntList(m_profile, "S", "W", {});
  EXPECT_EQ(m_profile.GetString("S", "W"), "");
}

}  // namespace
