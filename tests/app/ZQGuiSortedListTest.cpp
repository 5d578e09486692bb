// The lists of the job views sorted by a column the user clicked, then
// edited as a user edits them: several rows given one value by a drop-down
// list opened with Ctrl and a double click, one cell edited and Tab pressed.
// A store that fills the list anew sorts it again; the edit stays with the
// items the user chose. Checked in the rows of a copy of the sample
// database: the chosen items' rows changed, and nothing else.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "jobmodel/ZQNodeKeys.h"
#include "tests/app/ZQGuiListWindow.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVwDevLoop.h"

namespace {

constexpr int kF1 = 2;
constexpr int kF2 = 3;

uint32_t StatusKey(int status) { return *ZQEncodeNumberedItem(status); }

class SortedListGuiTest : public CZQGuiListWindowTest {
protected:
  // The status list of job 1, with the second-stage column when `twoStage`.
  void ShowStatuses(bool twoStage) {
    ShowList(1, "Job1-01", ZQLoadString(634), [twoStage](CZQJobFixture& fx) {
      ZQEditableJob1(fx);
      if (twoStage) fx.Db().Exec("UPDATE Options SET TwoStage = 1 WHERE JobID = 1 AND VersionNo = 1");
    });
    // An edit of the protected job asks first.
    for (int i = 0; i < 4; ++i) m_prompt.Answer(ZQ_IDYES);
  }
  // Picks the entry of the open drop-down list that reads `text` with the
  // arrow keys, then ends the edit with `endKey`.
  void ChooseAndEnd(const std::string& text, int endKey) {
    auto* combo = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
    ASSERT_TRUE(combo) << "no drop-down list";
    const int wanted = combo->FindString(wxString::FromUTF8(text), true);
    ASSERT_NE(wanted, wxNOT_FOUND) << text;
    // A click on the editor closes its dropped list; the edit stays.
    // (The list of an editor opened by Tab may drop only after the first click
    // has reached it: the click is repeated while it stays dropped.)
    for (int tries = 0; IsDropped(combo) && tries < 3; ++tries) {
      ZQClickAt(m_sim, combo->GetScreenRect().GetPosition() + wxPoint(8, combo->GetSize().y / 2));
      ZQPump(5);
    }
    ASSERT_EQ(m_list->GetEditor(), combo);
    ASSERT_FALSE(IsDropped(combo));
    for (int guard = 0; combo->GetSelection() != wanted && guard < 4; ++guard)
      Key(combo->GetSelection() == wxNOT_FOUND || combo->GetSelection() < wanted ? WXK_DOWN : WXK_UP);
    ASSERT_EQ(combo->GetSelection(), wanted);
    Key(endKey);
  }
  // The statuses whose cell of the column reads `text`.
  std::vector<int> StatusesShowing(int column, const std::string& text) {
    std::vector<int> out;
    for (int r = 0; r < m_list->Model().GetRowCount(); ++r)
      if (m_list->Model().GetText(r, column) == text)
        out.push_back(static_cast<int>(ZQDecodeNumberedItem(m_list->Model().GetRow(r).data)));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The differences but the flags rows a fill of the list adds, with the
  // defaults, for statuses that had none (a status without its row has them).
  static std::vector<std::string> WithoutDefaultRows(const CZQVersionSnapshot& before,
                                                     const std::vector<std::string>& diff) {
    std::vector<std::string> out;
    for (const std::string& d : diff) {
      const std::string row = d.substr(d.find(']') + 4);
      const std::string status = row.substr(0, row.find(',') + 1);
      const auto& had = before.Rows("StatusFlags");
      const bool added = d.starts_with("[StatusFlags] + ") && row.ends_with("2ndStage=0, Silenceable=1, EnableRqd=0") &&
                         std::none_of(had.begin(), had.end(), [&](const std::string& r) { return r.starts_with(status); });
      if (!added) out.push_back(d);
    }
    return out;
  }
  // The flags rows of the statuses as "Status=..." texts.
  static std::vector<std::string> FlagRows(const CZQVersionSnapshot& s, const std::vector<int>& statuses) {
    std::vector<std::string> out;
    for (const std::string& row : s.Rows("StatusFlags"))
      for (int status : statuses)
        if (row.find("Status=" + std::to_string(status) + ",") != std::string::npos) out.push_back(row);
    return out;
  }
};

// Sorted by F1, statuses 1, 2 and 3 selected with the mouse and given "NS"
// together: exactly their rows change. Each store fills the list anew and
// moves the stored status to the end of the sort; the next store still goes
// to the next status the user chose. The three stay selected.
TEST_F(SortedListGuiTest, SeveralSelectedStatusesOfAListSortedByF1TakeOneValue) {
  ShowStatuses(false);
  const std::string ns = ZQLoadString(361);
  ASSERT_TRUE(StatusesShowing(kF1, ns).empty());
  ClickHeader(kF1);
  ASSERT_EQ(m_list->Model().GetSortKey(0), kF1);
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  const std::vector<uint32_t> chosen{StatusKey(1), StatusKey(2), StatusKey(3)};
  SelectRowsOf(chosen);
  ASSERT_EQ(SelectedKeys(), chosen);

  DoubleClick(CellOnScreen(m_list->FindItemData(StatusKey(3)), kF1), true);
  ChooseAndEnd(ns, WXK_RETURN);
  EXPECT_EQ(m_list->GetEditor(), nullptr);
  ZQScreenshot(m_frame, "status_list_sorted_multi_edit");

  EXPECT_EQ(StatusesShowing(kF1, ns), (std::vector<int>{1, 2, 3}));
  std::vector<uint32_t> selected = SelectedKeys();
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, chosen);
  // The three statuses' flags rows (status 1 had none: the store adds it)
  // now say "not silenceable"; no other row changed.
  const CZQVersionSnapshot after(m_fixture.Path(), 1, 1);
  const std::vector<std::string> now = FlagRows(after, {1, 2, 3});
  ASSERT_EQ(now.size(), 3u);
  std::vector<std::string> expected;
  for (const std::string& row : FlagRows(before, {1, 2, 3})) expected.push_back("[StatusFlags] - " + row);
  for (const std::string& row : now) {
    EXPECT_NE(row.find("Silenceable=0"), std::string::npos) << row;
    expected.push_back("[StatusFlags] + " + row);
  }
  std::vector<std::string> diff = WithoutDefaultRows(before, before.Diff(after));
  std::sort(diff.begin(), diff.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(diff, expected);
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)).empty());
}

// One cell of a list sorted by F1: "NS" chosen for status 2 and Tab pressed.
// The store sorts status 2 to the end; Tab opens F2 of status 2, whose choice
// is stored there too. No other status changes.
TEST_F(SortedListGuiTest, TabAfterAnEditOfAListSortedByTheEditedColumnStaysWithTheItem) {
  ShowStatuses(true);
  const std::string ns = ZQLoadString(361);
  const std::string ga = ZQLoadString(364);
  ClickHeader(kF1);
  ASSERT_EQ(m_list->Model().GetSortKey(0), kF1);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  const int row = m_list->FindItemData(StatusKey(2));
  ASSERT_GE(row, 0);
  ASSERT_LT(row, m_list->Model().GetRowCount() - 1) << "status 2 is the last row already";
  DoubleClick(CellOnScreen(row, kF1));
  ChooseAndEnd(ns, WXK_TAB);

  ASSERT_TRUE(dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor())) << "Tab opened no cell";
  EXPECT_EQ(m_list->GetEditColumn(), kF2);
  EXPECT_EQ(m_list->Model().GetRow(m_list->GetEditItem()).data, StatusKey(2));
  EXPECT_EQ(m_list->Model().GetText(m_list->GetEditItem(), kF1), ns);
  ChooseAndEnd(ga, WXK_RETURN);
  Key(WXK_ESCAPE);
  EXPECT_EQ(m_list->GetEditor(), nullptr);

  EXPECT_EQ(StatusesShowing(kF1, ns), (std::vector<int>{2}));
  EXPECT_EQ(StatusesShowing(kF2, ga), (std::vector<int>{2, 54}));
  const CZQVersionSnapshot after(m_fixture.Path(), 1, 1);
  const std::vector<std::string> was = FlagRows(before, {2});
  ASSERT_EQ(was.size(), 1u);
  std::string now = was.front();
  now.replace(now.find("Silenceable=1"), 13, "Silenceable=0");
  now.replace(now.find("2ndStage=0"), 10, "2ndStage=1");
  EXPECT_EQ(WithoutDefaultRows(before, before.Diff(after)),
            (std::vector<std::string>{"[StatusFlags] - " + was.front(), "[StatusFlags] + " + now}));
}

// A drop-down list ended with nothing chosen stores nothing. The F1 and F2
// cells of a silenceable single-stage status read empty, which none of
// their entries reads, so their lists open with no entry chosen; the user
// closes the dropped list with a click on it and presses Enter (F1: Enter
// goes on to F2) or Tab. The status keeps its flags.
TEST_F(SortedListGuiTest, ADropDownEndedWithNothingChosenStoresNothing) {
  ShowStatuses(true);
  const int row = m_list->FindItemData(StatusKey(2));
  ASSERT_GE(row, 0);
  ASSERT_EQ(m_list->Model().GetText(row, kF1), "");
  ASSERT_EQ(m_list->Model().GetText(row, kF2), "");
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);

  DoubleClick(CellOnScreen(row, kF1));
  for (const int endKey : {WXK_RETURN, WXK_TAB}) {
    auto* combo = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
    ASSERT_TRUE(combo) << "no drop-down list";
    EXPECT_EQ(m_list->GetEditColumn(), endKey == WXK_RETURN ? kF1 : kF2);
    // A click on the editor closes its dropped list; the edit stays.
    for (int tries = 0; IsDropped(combo) && tries < 3; ++tries) {
      ZQClickAt(m_sim, combo->GetScreenRect().GetPosition() + wxPoint(8, combo->GetSize().y / 2));
      ZQPump(5);
      ASSERT_EQ(m_list->GetEditor(), combo);
    }
    ASSERT_FALSE(IsDropped(combo));
    ASSERT_EQ(combo->GetSelection(), wxNOT_FOUND);
    Key(endKey);
  }
  EXPECT_EQ(m_list->GetEditor(), nullptr);

  const int now = m_list->FindItemData(StatusKey(2));
  EXPECT_EQ(m_list->Model().GetText(now, kF1), "");
  EXPECT_EQ(m_list->Model().GetText(now, kF2), "");
  EXPECT_TRUE(WithoutDefaultRows(before, before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1))).empty());
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)).empty());
}

// Every kind of editable list, sorted by a column the user clicked, edits
// several selected rows at once (Ctrl and a double click on the last one):
// the rows of exactly the chosen items change, in the table that holds them.
struct SSweepCase {
  const char* name;
  const char* item;     // the tree item whose list is shown
  const char* prepare;  // SQL run on the copy first (nullptr: none)
  int sortColumn, pickColumn, editColumn;
  std::vector<std::string> picked;  // texts of pickColumn of the rows selected
  std::string value;                // the entry chosen, or the text typed
  bool typed;
  const char* table;       // the table of the items
  const char* keyColumn;   // the column naming an item there
  std::vector<int> items;  // the items expected to change
};

const SSweepCase kSweep[] = {
    {"LoopDevicesByTagF1", "Loop 1", nullptr, ZQLoopCol::Tag1, ZQLoopCol::Tag1, ZQLoopCol::F1,
     {"Corridor Smoke", "Manual Station 1", "Atrium Beam"}, "NS", false, "InputCircuits", "CktNo", {1, 6, 9}},
    // A new device type changes the loop's shape: each store fills the list
    // anew, and the next selected device still takes it.
    {"LoopDevicesByTagDeviceType", "Loop 1", nullptr, ZQLoopCol::Tag1, ZQLoopCol::Tag1, ZQLoopCol::Device,
     {"Lobby Smoke", "Corridor Smoke"}, "KR Ion Detector", false, "InputCircuits", "CktNo", {0, 1}},
    {"LoopDevicesByF1SecondTagLine", "Loop 1", nullptr, ZQLoopCol::F1, ZQLoopCol::Tag1, ZQLoopCol::Tag2,
     {"Lobby Smoke", "Valve Tamper", "Atrium Beam"}, "Level 3", true, "InputCircuits", "CktNo", {0, 5, 9}},
    {"OutputZonesByTagF1", "Output Zone",
     "INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType, Silenceable, Tag, AuxReset) VALUES "
     "(1, 1, 2, 3, 13, 1, 'Alpha Signals', 0), (1, 1, 3, 4, 13, 1, 'Zulu Signals', 0)",
     4, 4, 2, {"Zulu Signals", "Evacuation Signals"}, "NS", false, "OutputZones", "CktNo", {3, 0}},
};

class SortedListSweepTest : public SortedListGuiTest, public ::testing::WithParamInterface<SSweepCase> {};

TEST_P(SortedListSweepTest, SeveralRowsOfAListSortedByAnotherColumnTakeOneValue) {
  const SSweepCase& c = GetParam();
  ShowList(1, "Job1-01", c.item, [&c](CZQJobFixture& fx) {
    ZQEditableJob1(fx);
    if (c.prepare) fx.Db().Exec(c.prepare);
  });
  for (int i = 0; i < 4; ++i) m_prompt.Answer(ZQ_IDYES);
  ClickHeader(c.sortColumn);
  ASSERT_EQ(m_list->Model().GetSortKey(0), c.sortColumn);
  std::vector<uint32_t> keys;
  for (const std::string& text : c.picked)
    for (int r = 0; r < m_list->Model().GetRowCount(); ++r)
      if (m_list->Model().GetText(r, c.pickColumn) == text) keys.push_back(m_list->Model().GetRow(r).data);
  ASSERT_EQ(keys.size(), c.picked.size());
  SelectRowsOf(keys);
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);

  DoubleClick(CellOnScreen(m_list->FindItemData(keys.back()), c.editColumn), true);
  if (c.typed) {
    ASSERT_TRUE(dynamic_cast<CZQCtlLstEdit*>(m_list->GetEditor())) << "no text editor";
    m_sim.Text(c.value.c_str());
    ZQPump(5);
    Key(WXK_RETURN);
  } else {
    ChooseAndEnd(c.value, WXK_RETURN);
  }
  EXPECT_EQ(m_list->GetEditor(), nullptr);

  std::vector<int> changed;
  for (const std::string& d : before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1))) {
    EXPECT_EQ(d.rfind(std::string("[") + c.table + "]", 0), 0u) << d;
    const size_t at = d.find(std::string(c.keyColumn) + "=");
    ASSERT_NE(at, std::string::npos) << d;
    changed.push_back(std::stoi(d.substr(at + std::string(c.keyColumn).size() + 1)));
  }
  std::vector<int> expected;
  for (int item : c.items) expected.insert(expected.end(), {item, item});
  std::sort(changed.begin(), changed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(changed, expected);
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)).empty());
  for (uint32_t key : keys) EXPECT_EQ(m_list->Model().GetText(m_list->FindItemData(key), c.editColumn), c.value);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfList, SortedListSweepTest, ::testing::ValuesIn(kSweep),
                         [](const ::testing::TestParamInfo<SSweepCase>& info) { return std::string(info.param.name); });


// A new device type for two devices of loop 1 sorted by tag (Ctrl and a
// double click, one drop-down choice): each store gives the loop a new shape
// and fills the list anew. Both devices stay selected, and the next command,
// Delete, deletes both of them and no other circuit.
TEST_F(SortedListGuiTest, AfterANewDeviceTypeForSeveralDevicesTheNextCommandTakesThemAll) {
  ShowList(1, "Job1-01", "Loop 1", ZQEditableJob1);
  for (int i = 0; i < 6; ++i) m_prompt.Answer(ZQ_IDYES);
  ClickHeader(ZQLoopCol::Tag1);
  std::vector<uint32_t> keys;
  for (const std::string text : {"Lobby Smoke", "Corridor Smoke"})
    for (int r = 0; r < m_list->Model().GetRowCount(); ++r)
      if (m_list->Model().GetText(r, ZQLoopCol::Tag1) == text) keys.push_back(m_list->Model().GetRow(r).data);
  ASSERT_EQ(keys.size(), 2u);
  SelectRowsOf(keys);
  DoubleClick(CellOnScreen(m_list->FindItemData(keys.back()), ZQLoopCol::Device), true);
  ChooseAndEnd("KR Ion Detector", WXK_RETURN);
  ASSERT_EQ(m_list->GetEditor(), nullptr);
  for (uint32_t key : keys)
    ASSERT_EQ(m_list->Model().GetText(m_list->FindItemData(key), ZQLoopCol::Device), "KR Ion Detector");

  std::vector<uint32_t> selected = SelectedKeys();
  std::sort(selected.begin(), selected.end());
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(selected, keys);
  ZQScreenshot(m_frame, "loop_list_new_type_still_selected");

  // The input devices of the version by loop, address and tag (a delete
  // numbers the circuits anew).
  const auto devices = [this] {
    std::vector<std::string> out;
    for (const auto& row : CZQSqliteDb(m_fixture.Path(), true)
                               .Rows("SELECT LoopNo, DevAddr, Tag FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 "
                                     "UNION ALL SELECT LoopNo, DevAddr, Tag FROM OutputCircuits WHERE JobID = 1 AND "
                                     "VersionNo = 1 ORDER BY 1, 2, 3"))
      out.push_back(row[0] + "." + row[1] + " " + row[2]);
    return out;
  };
  std::vector<std::string> expected = devices();
  std::erase_if(expected, [](const std::string& d) { return d == "1.1 Lobby Smoke" || d == "1.2 Corridor Smoke"; });
  ASSERT_EQ(expected.size(), devices().size() - 2);
  Key(WXK_DELETE);
  ZQPump(10);
  EXPECT_TRUE(m_prompt.WasShown(746));
  EXPECT_EQ(devices(), expected);
}

// Job 1 as shipped is locked (loaded on a panel). Two devices of loop 1
// selected, then Ctrl and a double click on a tag: nothing is asked, said,
// opened or stored.
TEST_F(SortedListGuiTest, AMultiRowDoubleClickOnALockedJobEndsWithoutAWord) {
  ShowList(1, "Job1-01", "Loop 1");
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  const std::vector<uint32_t> keys{m_list->Model().GetRow(0).data, m_list->Model().GetRow(2).data};
  SelectRowsOf(keys);
  m_prompt.Clear();
  for (const int modifier : {WXK_CONTROL, WXK_SHIFT}) {
    m_sim.MouseMove(CellOnScreen(2, ZQLoopCol::Tag1));
    ZQPump(3);
    m_sim.KeyDown(modifier);
    m_sim.MouseDblClick();
    m_sim.KeyUp(modifier);
    ZQPump(10);
    EXPECT_EQ(m_prompt.ShownTexts(), "") << (modifier == WXK_CONTROL ? "Ctrl" : "Shift");
    EXPECT_EQ(m_list->GetEditor(), nullptr);
  }
  EXPECT_TRUE(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)).empty());
}

}  // namespace
