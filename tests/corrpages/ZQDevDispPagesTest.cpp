// The pages of selected circuits that list display items, over a real job
// database: the texts of a display-item row, the LEDs of input and output
// circuits, what an add writes by LED type, the delete (with the proving
// links of an output), the Add dialog's candidates, the comparison of two
// versions, and the switch pages of manual-control groups and switch inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQStrings.h"
#include "corrpages/ZQCorrLinkedItems.h"
#include "corrpages/ZQPgDevLedCorrs.h"
#include "corrpages/ZQPgDevManCtlCorrs.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "tests/corrpages/ZQCircuitPageTestUtil.h"
#include "tests/corrpages/ZQCorrTestEnv.h"

namespace {

using Keys = std::vector<uint32_t>;

// The helper takes the frame first and the CPU last with 0 as default, while ZQDispRowKey wants
// the frame, the CPU and then the LED. The kind tells which page a row belongs to: 2 for LEDs and
// 3 for switches of inputs, and the same plus 128 (130, 131) for outputs.
uint32_t Key(int frame, int led, uint8_t kind, int cpu = 0) { return ZQDispRowKey(frame, cpu, led, kind); }

// The job of the correlation tests with display frames on CPU 0 (type 0,
// tag "Panel A"): frame 0 of type 0 (two LEDs an item, no switches),
// frame 1 of type 1 (two LEDs a switch), frame 2 of type 2 (three LEDs a
// switch). LEDs get groups as the tests place them.
class DevDispTest : public ::testing::Test {
protected:
  // The members, env among them, are built before this body runs, so the database is already open
  // for Exec. Both versions get the same frames. The INSERT is formatted twice: the first pass
  // fills in frame and type and turns %%d into %d, and Exec then puts the version there.
  DevDispTest() {
    for (int v : {1, 2}) {
      Exec(v, "UPDATE CPUConfig SET Tag = 'Panel A' WHERE JobID = 30 AND VersionNo = %d AND CPUNo = 0");
      const int types[] = {0, 1, 2};
      for (int frame = 0; frame < 3; ++frame)
        Exec(v, ZQFormat("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (30, %%d, 0, "
                         "%d, %d)",
                         frame, types[frame]));
    }
    // Stands in for the question about linked items. It keeps the first item of each question, or
    // 0 for an empty list, and replies with `answer`, so a test can both steer the reply and count
    // the questions.
    ZQSetLinkedItemsAsk([this](const std::vector<uint32_t>& items) {
      asked.push_back(items.empty() ? 0 : items.front());
      return answer;
    });
  }
  // The callback captures `this`, so it has to go before the fixture does; a later question would
  // otherwise call into a destroyed object.
  ~DevDispTest() override { ZQSetLinkedItemsAsk(nullptr); }

  // The statement must hold exactly one %d, the version. A percent sign meant for the SQL itself
  // has to be doubled.
  void Exec(int version, const std::string& format) { env.Exec(ZQFormat(format.c_str(), version)); }
  // The LED on the group (made with the type and tag when new).
  void Led(int frame, int led, int group, int type, const std::string& tag = "", int cpu = 0, int version = 1) {
    // OR IGNORE lets several LEDs share a group: the first call defines its type and tag, and a
    // later call with the same group adds only the lookup row below.
    env.Exec(ZQFormat("INSERT OR IGNORE INTO LedDefinitions (JobID, VersionNo, LedGrp, LedType, Tag) VALUES (30, %d, "
                      "%d, %d, '%s')",
                      version, group, type, tag.c_str()));
    env.Exec(ZQFormat("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (30, %d, %d, %d, "
                      "%d, %d)",
                      version, cpu, frame, led, group));
  }
  // Callers leave out JobID and VersionNo in both lists; they are put in front here, so `values`
  // must follow the order of `columns` alone.
  void Row(const std::string& table, const std::string& columns, const std::string& values, int version = 1) {
    env.Exec(ZQFormat("INSERT INTO %s (JobID, VersionNo, %s) VALUES (30, %d, %s)", table.c_str(), columns.c_str(),
                      version, values.c_str()));
  }
  // Counts in version 1 only. The condition is appended after AND without parentheses, so one with
  // an OR at its top level must bring its own; "1 = 1" counts all rows of the version.
  long long Count(const std::string& table, const std::string& where) {
    return env.Value("SELECT COUNT(*) FROM " + table + " WHERE JobID = 30 AND VersionNo = 1 AND " + where);
  }
  // A row of the page filled for a key; returns its index.
  int Fill(CZQPgDevDispCorrs& page, uint32_t key) {
    // The row goes in with an empty text for each column, so FillIptRow has a cell for whatever it
    // writes. No correlation is needed for the key, which lets a test look at the texts of any
    // LED.
    CZQListModel& rows = page.List().Model();
    const int row = rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(CZQPgDevDispCorrs::ColCount));
    page.FillIptRow(row, key);
    return row;
  }
  void SelectAll(CZQPgBase& page) {
    CZQListModel& rows = page.List().Model();
    for (int r = 0; r < rows.GetRowCount(); ++r) rows.GetRow(r).selected = true;
  }
  // A selection of circuits, and the items a page lists for it.
  struct SListCase {
    const char* name;
    bool output;  // the selection is of outputs
    Keys selection;
    Keys items;
  };
  // Each case's selection on a new page of `caption` (of outputs or of
  // inputs, as the case's selection is), and the items it lists, in its
  // order or (`sorted`) in key order.
  template <class OutputPage, class InputPage>
  void ExpectListed(unsigned caption, std::span<const SListCase> cases, bool sorted) {
    // A new page for each case keeps the items of one selection from reaching the next. The
    // expected keys are not sorted here, so with `sorted` a case must already give them in
    // ascending order.
    for (const SListCase& c : cases) {
      std::unique_ptr<CZQPgDevDispCorrs> page;
      if (c.output)
        page = std::make_unique<OutputPage>(&host, caption);
      else
        page = std::make_unique<InputPage>(&host, caption);
      // Items() is read straight after SetItems, without FillList: the selection alone settles the
      // items, and the list's rows play no part in this check.
      page->SetItems(c.selection, ZQ_CORRMODE_OPEN);
      Keys items = page->Items();
      if (sorted) std::sort(items.begin(), items.end());
      EXPECT_EQ(items, c.items) << c.name;
    }
  }
  // Reads the keys from the list's rows rather than from Items(), and sorts them so that a
  // comparison does not depend on the row order.
  Keys RowKeys(CZQPgBase& page) {
    Keys keys;
    CZQListModel& rows = page.List().Model();
    for (int r = 0; r < rows.GetRowCount(); ++r) keys.push_back(rows.GetRow(r).data);
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  CZQCorrTestEnv env;
  CZQTestPageHost host;
  std::vector<uint32_t> asked;
  bool answer = true;
};

TEST_F(DevDispTest, RowTextsNameThePlaceTheTypeAndTheTag) {
  // Taken before any page is used and compared at the end, so a lookup that gives the right text
  // but trips an application assert still fails the test.
  const int asserts = theApp.GetAssertCount();
  // CPU 0 as its adders hold it on the product: a pair of zone LED frames
  // (0, 1) and a pair of 12-switch frames (2, 3).
  env.Exec("DELETE FROM DisplayFrames WHERE JobID = 30 AND VersionNo = 1 AND CPUNo = 0 AND FrameNo > 0");
  const int frames[][2] = {{1, 0}, {2, 1}, {3, 1}};
  for (const auto& [frame, type] : frames)
    Row("DisplayFrames", "CPUNo, FrameNo, FrameType", ZQFormat("0, %d, %d", frame, type));
  // CPUs 8 and 2 get tags of their own, yet the cases expect fixed texts in the tag column: CPU 8
  // shows by its number and CPU 2 by its type 16, not by the stored tag.
  Row("CPUConfig", "CPUNo, CPUType, Tag", "8, 0, 'Ignored'");
  Row("CPUConfig", "CPUNo, CPUType, Tag", "2, 16, 'Own'");
  Row("DisplayFrames", "CPUNo, FrameNo, FrameType", "8, 0, 0");
  Row("DisplayFrames", "CPUNo, FrameNo, FrameType", "2, 0, 4");
  // The trailing blanks are deliberate: the case expects "Lobby", so the page has to trim the tag.
  Led(0, 4, 4, 2, "Lobby  ");
  Led(0, 5, 5, 2);
  Led(1, 4, 7, 2, "Stairs");
  Led(2, 2, 12, 30, "Bypass 1");
  Led(0, 6, 6, 50);
  Led(0, 8, 6, 50);  // a second LED of group 6
  Led(0, 10, 10, 83);
  Led(2, 4, 14, 60, "Switch LED");
  // The tag of a zone switch is found through its input. LED 4 of frame 2, at two LEDs a switch,
  // is switch 2; its SwInputs row leads to input 10, and that circuit's trimmed tag is shown
  // instead of the LED group's "Switch LED".
  Row("InputCircuits", "CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag", "10, 0, 0, 1024, 7, 'Zone Sw In  '");
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 2, 2, 10");
  Led(0, 0, 20, 2, "", 8);
  Led(0, 2, 21, 2, "", 2);

  using C = CZQPgDevDispCorrs;
  // `texts` holds only the columns a case is about; the others are not checked.
  struct Case {
    const char* name;
    uint32_t key;
    std::vector<std::pair<int, std::string>> texts;
  };
  // ColIdx counts items, not LEDs. With two LEDs an item, LED 4 of frame 0 is item 4 / 2 = 2, and
  // LED 4 of frame 1 is 16 + 2 = 18. LED 5 is the second half of item 2 and leaves adder and index
  // blank.
  const Case cases[] = {
      {"zone LED on the first adder", Key(0, 4, 2),
       {{C::ColNode, "0"}, {C::ColCpuTag, "Panel A"}, {C::ColAdder, "0"}, {C::ColAdderType, "Zone LED Frame"},
        {C::ColIdx, "2"}, {C::ColLinked, ""}, {C::ColFrame, "0"}, {C::ColLed, "4"}, {C::ColSw, ""}, {C::ColGrp, "4"},
        {C::ColType, "Ipt Zone"}, {C::ColAssignment, "Ipt Zone"}, {C::ColTag, "Lobby"}}},
      {"zone LED on the second frame of the pair: after the first frame's 16", Key(1, 4, 2),
       {{C::ColAdder, "0"}, {C::ColAdderType, "Zone LED Frame"}, {C::ColIdx, "18"}, {C::ColFrame, "1"},
        {C::ColTag, "Stairs"}}},
      {"second LED of an item: no place of its own", Key(0, 5, 2),
       {{C::ColAdder, ""}, {C::ColIdx, ""}, {C::ColLed, "5"}, {C::ColType, "Ipt Zone"}}},
      {"switch LED of the switch frame pair", Key(2, 2, 2),
       {{C::ColAdder, "1"}, {C::ColAdderType, "12 Switch Frame Pair"}, {C::ColIdx, "1"}, {C::ColSw, "1"},
        {C::ColType, "Byp Zone"}, {C::ColTag, "Bypass 1"}}},
      {"a group of two LEDs, no category", Key(0, 6, 2), {{C::ColLinked, "*"}, {C::ColType, "Custom"}}},
      {"phone-select LED", Key(0, 10, 2), {{C::ColType, "<unassigned>"}}},
      {"zone switch: its input circuit's tag", Key(2, 4, 2), {{C::ColType, "Zone Sw"}, {C::ColTag, "Zone Sw In"}}},
      {"CPU 8", Key(0, 0, 2, 8), {{C::ColNode, "8"}, {C::ColCpuTag, "Main Display"}}},
      {"CPU of type 16: its base adder", Key(0, 2, 2, 2),
       {{C::ColNode, "0"}, {C::ColCpuTag, "DL5000 LED Annunciator"}, {C::ColAdder, "0"},
        {C::ColAdderType, "Base Control/Annun."}}},
  };
  for (const Case& c : cases) {
    // SelectJob gives the page a job and version without a selection, which is all the row texts
    // need.
    CZQPgDevDispIptCorrs page(&host, 650);
    page.SelectJob({30, 1});
    const int row = Fill(page, c.key);
    for (const auto& [column, text] : c.texts)
      EXPECT_EQ(page.List().Model().GetText(row, column), text) << c.name << " column " << column;
    EXPECT_EQ(page.List().Model().GetRow(row).data, c.key) << c.name;
    // The node column has zero width only for the CPU of type 16. Each case has its own page, so a
    // width set by one case cannot hide the column in another.
    EXPECT_EQ(page.List().Model().GetWidth(C::ColNode) == 0, c.key == Key(0, 2, 2, 2)) << c.name;
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

TEST_F(DevDispTest, LedPagesListTheFirstLedOfTheItemsAllCircuitsLight) {
  Led(0, 0, 0, 2);
  Led(0, 1, 1, 2);
  Led(0, 2, 2, 7);
  Led(0, 4, 4, 88);
  // Input 1 lights groups 0, 1 and 2, input 4 groups 0 and 4. For input 1 alone, group 1 is the
  // second LED of the item at LED 0 and group 2 has an output type, so one key remains. For both
  // inputs, group 0 is the only one in common.
  for (int group : {0, 1, 2}) Row("LedIpts", "LedGrp, IptCkt, ChkActive", ZQFormat("%d, 1, 1", group));
  Row("LedIpts", "LedGrp, IptCkt, ChkActive", "0, 4, 1");
  Row("LedIpts", "LedGrp, IptCkt, ChkActive", "4, 4, 1");
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "2, 1, 1");
  // Output 1 also lights group 0, whose type 2 belongs to inputs. The output page must drop it and
  // list only LED 2.
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "0, 1, 1");
  const SListCase cases[] = {
      {"both LEDs of an item: listed once; an output LED type is not", false, {SelIn(1)}, {Key(0, 0, 2)}},
      {"two circuits: what both light", false, {SelIn(4), SelIn(1)}, {Key(0, 0, 2)}},
      {"a circuit without LEDs empties the page", false, {SelIn(1), SelIn(5)}, {}},
      {"an output: its output LED types only", true, {SelOut(1)}, {Key(0, 2, 130)}},
  };
  ExpectListed<CZQPgDevDispOptCorrs, CZQPgDevDispIptCorrs>(650, cases, false);
}

TEST_F(DevDispTest, AddingAnLedWritesTheRowsOfItsCategory) {
  Led(0, 4, 4, 6);
  Led(0, 5, 5, 6);
  Led(0, 6, 6, 10);
  Led(0, 7, 7, 10);
  Led(0, 8, 8, 2);
  Led(0, 9, 9, 2);
  Led(0, 10, 10, 94);
  Led(0, 11, 11, 94);
  // The existing row has ChkActive 0, so an add that rewrote it instead of leaving it alone could
  // be noticed. The second LED of the item still gets its new row.
  Row("LedIpts", "LedGrp, IptCkt, ChkActive", "8, 5, 0");  // input 5 lights LED 8 already
  struct Case {
    const char* name;
    int led;
    std::vector<std::pair<int, int>> rows;  // (LedGrp, ChkActive) of input 5 afterwards
  };
  const Case cases[] = {
      {"type 6: first LED not checked", 4, {{4, 0}, {5, 1}}},
      {"type 10: the first LED only", 6, {{6, 1}}},
      {"a row that exists stays unchanged", 8, {{8, 0}, {9, 1}}},
      {"category 17", 10, {{10, 1}, {11, 1}}},
  };
  for (const Case& c : cases) {
    CZQPgDevDispIptCorrs page(&host, 650);
    page.SetItems({SelIn(5)}, ZQ_CORRMODE_OPEN);
    page.FillList();
    const uint32_t key = Key(0, c.led, 2);
    EXPECT_TRUE(page.AddCorr({SelIn(5)}, key, true)) << c.name;
    // Earlier cases leave their rows for input 5 in the database, so the count is limited to the
    // case's two LEDs, whose groups carry the LED numbers. The total also catches an unwanted row,
    // such as one for LED 7 in the type 10 case.
    EXPECT_EQ(Count("LedIpts", ZQFormat("IptCkt = 5 AND LedGrp IN (%d, %d)", c.led, c.led + 1)),
              static_cast<long long>(c.rows.size()))
        << c.name;
    for (const auto& [group, chk] : c.rows)
      EXPECT_EQ(Count("LedIpts", ZQFormat("IptCkt = 5 AND LedGrp = %d AND ChkActive = %d", group, chk)), 1)
          << c.name << " group " << group;
    // The add has to show at once in both the page's items and its list, with no refill in
    // between.
    EXPECT_NE(std::find(page.Items().begin(), page.Items().end(), key), page.Items().end()) << c.name;
    EXPECT_EQ(page.List().Model().FindItemData(key) >= 0, true) << c.name;
  }
  // No group in this test has a second LED, so there was nothing linked to ask about.
  EXPECT_TRUE(asked.empty());
}

TEST_F(DevDispTest, LinkedLedsAskFirstAndCancelWritesNothing) {
  Led(0, 0, 0, 2);
  Led(0, 1, 1, 2);
  Led(1, 0, 0, 2);  // frame 1 LED 0 shows the same group
  // The refusal comes first: it must leave no rows, so the two rows found after the second pass
  // can only come from the accepted add.
  for (bool ok : {false, true}) {
    answer = ok;
    asked.clear();
    CZQPgDevDispIptCorrs page(&host, 650);
    page.SetItems({SelIn(5)}, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(page.AddCorr({SelIn(5)}, Key(0, 0, 2), true), ok);
    // One question covers the whole item although it has two LEDs. The check is an ASSERT because
    // front() on an empty list would be undefined.
    ASSERT_EQ(asked.size(), 1u);
    // The dialog's entry: category 3, CPU 0 and frame 0, LED 0.
    EXPECT_EQ(ZQDecodeDisplayItem(asked.front()), (SZQDisplayItem{0, 0, 0, 3, 0}));
    // An accepted add writes groups 0 and 1, the two LEDs of the item. The third LED shares group
    // 0 and so needs no row of its own.
    EXPECT_EQ(Count("LedIpts", "IptCkt = 5"), ok ? 2 : 0) << ok;
    EXPECT_FALSE(host.linkedConfirmed);
  }
}

TEST_F(DevDispTest, DeletingAnLedOfAProvingOutputClearsItsProvingInputs) {
  Led(0, 10, 10, 7);
  Led(0, 11, 11, 7);
  // Proving group 0 ties output 2 to inputs 6 and 7. Input 6 is on the first LED of the item and
  // input 7 on the second, so the delete has to clean both groups. Output 3 and input 8 use group
  // 10 as well but lie outside the proving group, and their rows must stay.
  Row("ProvingCtrl", "ProvingGrp, OptCkt", "0, 2");
  Row("ProvingIpts", "ProvingGrp, IptCkt", "0, 6");
  Row("ProvingIpts", "ProvingGrp, IptCkt", "0, 7");
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "10, 2, 1");
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "10, 3, 1");
  Row("LedIpts", "LedGrp, IptCkt, ChkActive", "10, 6, 1");
  Row("LedIpts", "LedGrp, IptCkt, ChkActive", "11, 7, 1");
  Row("LedIpts", "LedGrp, IptCkt, ChkActive", "10, 8, 1");
  Row("LedProvingStat", "LedGrp, ProvingGrp", "10, 0");
  CZQPgDevDispOptCorrs page(&host, 650);
  page.SetItems({SelOut(2)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  ASSERT_EQ(page.List().Model().GetRowCount(), 1);
  SelectAll(page);
  EXPECT_TRUE(page.DeleteCorrs({SelOut(2)}));
  EXPECT_EQ(Count("LedOpts", "OptCkt = 2"), 0);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 3"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt IN (6, 7)"), 0);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 8"), 1);  // no proving input of output 2
  EXPECT_EQ(Count("LedProvingStat", "1 = 1"), 0);
  EXPECT_TRUE(page.Items().empty());
  EXPECT_EQ(page.List().Model().GetRowCount(), 0);
}

TEST_F(DevDispTest, TheAddDialogOffersTheLedTypesOfTheCircuitType) {
  Led(0, 0, 0, 1);
  Led(0, 1, 1, 1);
  Led(0, 2, 2, 2);
  Led(0, 4, 4, 88);
  Led(0, 6, 6, 7);
  Led(0, 8, 8, 92);
  Led(1, 0, 12, 70);
  Led(1, 2, 13, 30);
  CZQTestPageHost dialog(true);
  const int asserts = theApp.GetAssertCount();
  struct Case {
    const char* name;
    int page;  // 0 LED input, 1 LED output, 2 switch input, 3 switch output
    uint8_t cktType;
    std::string exclusion;
    Keys rows;
  };
  // The exclusion text is a condition that a row must meet to be offered. The one used here is
  // false only for CPU 0, frame 0, LED 0, so just that row drops out of the alarm case.
  const Case cases[] = {
      {"input, no common type: type 1 with its second LED", 0, 0, "", {Key(0, 0, 2), Key(0, 1, 2)}},
      {"input, alarm", 0, 4, "", {Key(0, 0, 2), Key(0, 1, 2), Key(0, 2, 2), Key(0, 4, 2)}},
      {"input, listed LED excluded", 0, 4, "(CPUNo <> 0 OR FrameNo <> 0 OR LedNo <> 0)",
       {Key(0, 1, 2), Key(0, 2, 2), Key(0, 4, 2)}},
      {"output, no common type: none", 1, 0, "", {}},
      {"input of a type without LEDs (abort switch): none", 0, 10, "", {}},
      {"switch output of a releasing type: none", 3, 12, "", {}},
      {"output, signal", 1, 8, "", {Key(0, 6, 130), Key(0, 8, 130)}},
      {"switch input, alarm", 2, 4, "", {Key(1, 2, 3)}},
      {"switch output, no common type", 3, 0, "", {Key(1, 0, 131)}},
  };
  for (const Case& c : cases) {
    dialog.commonType = c.cktType;
    dialog.exclusion = c.exclusion;
    std::unique_ptr<CZQPgDevDispCorrs> page;
    switch (c.page) {
      case 0: page = std::make_unique<CZQPgDevDispIptCorrs>(&dialog, 650); break;
      case 1: page = std::make_unique<CZQPgDevDispOptCorrs>(&dialog, 650); break;
      case 2: page = std::make_unique<CZQPgDevManCtlIptCorrs>(&dialog, 651); break;
      default: page = std::make_unique<CZQPgDevManCtlOptCorrs>(&dialog, 651); break;
    }
    page->RefreshList();
    Keys expected = c.rows;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(RowKeys(*page), expected) << c.name;
    // lastExclusionKind is not reset between cases, so it is compared only where rows are
    // expected; after an empty result it could still hold the kind of an earlier page.
    if (!c.rows.empty()) {
      EXPECT_EQ(dialog.lastExclusionKind, page->GetKind()) << c.name;
    }
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

TEST_F(DevDispTest, ExclusionListNamesEveryListedLed) {
  Led(0, 0, 0, 2);
  Led(0, 2, 2, 2);
  for (int group : {0, 2}) Row("LedIpts", "LedGrp, IptCkt, ChkActive", ZQFormat("%d, 1, 1", group));
  CZQPgDevDispIptCorrs page(&host, 650);
  // With nothing listed the text is empty, not a condition that is always true, so whoever builds
  // a query from it must handle that case.
  EXPECT_EQ(page.GetExcludeList(), "");
  page.SetItems({SelIn(1)}, ZQ_CORRMODE_OPEN);
  // Each listed LED adds one clause that fails only when CPU, frame and LED all match; joined by
  // AND, the clauses rule out exactly the listed LEDs.
  EXPECT_EQ(page.GetExcludeList(),
            "(CPUNo <> 0 OR FrameNo <> 0 OR LedNo <> 0) AND (CPUNo <> 0 OR FrameNo <> 0 OR LedNo <> 2)");
}

TEST_F(DevDispTest, VersionsCompareByTheLedsOfTheOutput) {
  for (int v : {1, 2}) {
    Led(0, 0, 0, 7, "", 0, v);
    Led(0, 2, 2, 7, "", 0, v);
  }
  // Output 1 lights LED 0 in both versions; output 2 LED 0 in version 1 and
  // LED 2 in version 2: the same count, different LEDs.
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "0, 1, 1", 1);
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "0, 1, 1", 2);
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "0, 2, 1", 1);
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "2, 2, 1", 2);
  // Must come before the comparisons. The same key is passed twice below, so the second can differ
  // only if it is read from the compared version.
  env.CompareWithVersion2();
  CZQPgDevDispOptCorrs page(&host, 650);
  EXPECT_TRUE(page.CorrsEqual(SelOut(1), SelOut(1)));
  EXPECT_FALSE(page.CorrsEqual(SelOut(2), SelOut(2)));
}

// ---- switch pages ----

TEST_F(DevDispTest, SwitchPagesListGroupSwitchesInState1AndSwitchInputs) {
  Led(1, 0, 0, 30);
  Led(1, 1, 1, 30);
  Led(1, 2, 2, 60);
  Led(1, 4, 4, 0);  // a switch whose LED has no type
  Row("ManCtrlGroups", "CtrlGrp, CtrlType", "5, 2");
  // Group 5 holds switches 0 and 2 of frame 1, whose first LEDs are 0 and 4. Input 4 in state 1
  // reaches both, but LED 4 has type 0, which leaves only Key(1, 0, 3).
  Row("SwManCtrl", "CPUNo, FrameNo, SwitchNo, CtrlGrp", "0, 1, 0, 5");
  Row("SwManCtrl", "CPUNo, FrameNo, SwitchNo, CtrlGrp", "0, 1, 2, 5");
  Row("ManCtrlIpts", "CtrlGrp, State, IptCkt", "5, 2, 3");
  Row("ManCtrlIpts", "CtrlGrp, State, IptCkt", "5, 1, 4");
  Row("ManCtrlOpts", "CtrlGrp, State, OptCkt, TurnOn", "5, 1, 4, 0");
  Row("InputCircuits", "CktNo, LoopNo, DevAddr, DevType, ProcessType", "10, 0, 0, 1024, 7");
  // Switch 1 drives input 10, which is correlated with outputs 2 and 4. Output 4 is thus reached
  // in two ways: by group 5 through switch 0 (LED 0) and by the input through switch 1 (LED 2).
  // Output 1 has only inputs without a switch, so its page is empty.
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 1, 1, 10");
  Row("IOCorrs", "IptCkt, OptCkt", "10, 2");
  Row("IOCorrs", "IptCkt, OptCkt", "10, 4");
  const SListCase cases[] = {
      {"input only in state 2", false, {SelIn(3)}, {}},
      {"input in state 1; a switch without LED type is not listed", false, {SelIn(4)}, {Key(1, 0, 3)}},
      {"output of a switch input circuit", true, {SelOut(2)}, {Key(1, 2, 131)}},
      {"output of an ordinary input circuit", true, {SelOut(1)}, {}},
      {"group and switch input", true, {SelOut(4)}, {Key(1, 0, 131), Key(1, 2, 131)}},
  };
  ExpectListed<CZQPgDevManCtlOptCorrs, CZQPgDevManCtlIptCorrs>(651, cases, true);
}

TEST_F(DevDispTest, AddingASwitchToAnOutputWritesByItsLedType) {
  // Switches 0-3 of frame 1 (LEDs 0, 2, 4, 6), each with a group of its own.
  const int types[] = {71, 70, 30, 65};
  for (int sw = 0; sw < 4; ++sw) {
    Led(1, sw * 2, sw * 2, types[sw]);
    Led(1, sw * 2 + 1, sw * 2 + 1, types[sw]);
    Row("ManCtrlGroups", "CtrlGrp, CtrlType", ZQFormat("%d, 2", 10 + sw));
    Row("SwManCtrl", "CPUNo, FrameNo, SwitchNo, CtrlGrp", ZQFormat("0, 1, %d, %d", sw, 10 + sw));
  }
  Row("InputCircuits", "CktNo, LoopNo, DevAddr, DevType, ProcessType", "10, 0, 0, 1024, 7");
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 1, 3, 10");
  struct Case {
    const char* name;
    int sw;
    std::vector<std::pair<int, int>> states;  // (State, TurnOn)
    int ledChk;                               // ChkActive of the first LED's [LedOpts] row, -1 none
    bool ioCorr;
  };
  // Types 71 and 70 write both states with TurnOn mirrored, and the LED's ChkActive equals the
  // TurnOn of state 1. The bypass switch writes state 1 alone and no LED row. The zone switch has
  // control group 13, yet it is written as a correlation of its input 10, with no ManCtrlOpts
  // rows.
  const Case cases[] = {
      {"auto/manual, type 71", 0, {{1, 0}, {2, 1}}, 0, false},
      {"auto/manual, type 70", 1, {{1, 1}, {2, 0}}, 1, false},
      {"bypass switch", 2, {{1, 0}}, -1, false},
      {"zone switch with LED", 3, {}, 1, true},
  };
  for (const Case& c : cases) {
    CZQPgDevManCtlOptCorrs page(&host, 651);
    page.SetItems({SelOut(3)}, ZQ_CORRMODE_OPEN);
    const uint32_t key = Key(1, c.sw * 2, 131);
    EXPECT_TRUE(page.AddCorr({SelOut(3)}, key, true)) << c.name;
    const int group = 10 + c.sw;
    EXPECT_EQ(Count("ManCtrlOpts", ZQFormat("CtrlGrp = %d AND OptCkt = 3", group)),
              static_cast<long long>(c.states.size()))
        << c.name;
    for (const auto& [state, turnOn] : c.states)
      EXPECT_EQ(Count("ManCtrlOpts", ZQFormat("CtrlGrp = %d AND OptCkt = 3 AND State = %d AND TurnOn = %d", group,
                                              state, turnOn)),
                1)
          << c.name << " state " << state;
    EXPECT_EQ(Count("LedOpts", ZQFormat("OptCkt = 3 AND LedGrp = %d", c.sw * 2)), c.ledChk < 0 ? 0 : 1) << c.name;
    if (c.ledChk >= 0) {
      EXPECT_EQ(Count("LedOpts", ZQFormat("OptCkt = 3 AND LedGrp = %d AND ChkActive = %d", c.sw * 2, c.ledChk)), 1)
          << c.name;
    }
    EXPECT_EQ(Count("IOCorrs", "IptCkt = 10 AND OptCkt = 3"), c.ioCorr ? 1 : 0) << c.name;
    // The delete takes back all the add wrote, LED rows included.
    page.FillList();
    // With no numbers given, no row is marked, so the next lines can select just the row of this
    // case's key. That row exists because FillList ran after the add.
    SelectRowsOf(page, {});
    CZQListModel& rows = page.List().Model();
    rows.GetRow(rows.FindItemData(key)).selected = true;
    EXPECT_TRUE(page.DeleteCorrs({SelOut(3)})) << c.name;
    // These checks cover output 3 in all groups, not just the case's own. They hold because each
    // earlier case has already taken its rows back.
    EXPECT_EQ(Count("ManCtrlOpts", "OptCkt = 3"), 0) << c.name;
    EXPECT_EQ(Count("LedOpts", "OptCkt = 3"), 0) << c.name;
    EXPECT_EQ(Count("IOCorrs", "IptCkt = 10 AND OptCkt = 3"), 0) << c.name;
  }
}

TEST_F(DevDispTest, AProvingSwitchOnAProvingOutputLightsForTheProvingInputs) {
  // Switch 0 of frame 2: LEDs 0, 1, 2 of type 74.
  for (int led = 0; led < 3; ++led) Led(2, led, 20 + led, 74);
  Row("ManCtrlGroups", "CtrlGrp, CtrlType", "8, 3");
  Row("SwManCtrl", "CPUNo, FrameNo, SwitchNo, CtrlGrp", "0, 2, 0, 8");
  Row("ProvingCtrl", "ProvingGrp, OptCkt", "1, 4");
  Row("ProvingIpts", "ProvingGrp, IptCkt", "1, 8");
  CZQPgDevManCtlOptCorrs page(&host, 651);
  page.SetItems({SelOut(4)}, ZQ_CORRMODE_OPEN);
  // At three LEDs a switch, switch 0 has groups 20, 21 and 22. The add lights the first two for
  // proving input 8, with ChkActive 1 and 0, and ties the third to proving group 1. Output 4 gets
  // its two control states but no LED row.
  EXPECT_TRUE(page.AddCorr({SelOut(4)}, Key(2, 0, 131), false));
  EXPECT_EQ(Count("ManCtrlOpts", "CtrlGrp = 8 AND OptCkt = 4 AND State = 1 AND TurnOn = 0"), 1);
  EXPECT_EQ(Count("ManCtrlOpts", "CtrlGrp = 8 AND OptCkt = 4 AND State = 2 AND TurnOn = 1"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 8 AND LedGrp = 20 AND ChkActive = 1"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 8 AND LedGrp = 21 AND ChkActive = 0"), 1);
  EXPECT_EQ(Count("LedProvingStat", "LedGrp = 22 AND ProvingGrp = 1"), 1);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 4"), 0);
}

TEST_F(DevDispTest, SwitchPagesNeedAFrameThatCarriesManualControlSwitches) {
  // Without a job in the condition, both versions lose their switch frames. What remains is type
  // 0, which has no switches. The frame added below goes to version 1 only, so the last check
  // shows that the version is respected.
  env.Exec("DELETE FROM DisplayFrames WHERE FrameType <> 0");
  EXPECT_FALSE(CZQPgDevManCtlIptCorrs::HasManCtrlSwitchFrames(30, 1));
  EXPECT_FALSE(CZQPgDevManCtlOptCorrs::HasManCtrlSwitchFrames(30, 1));
  env.Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (30, 1, 0, 1, 1)");
  EXPECT_TRUE(CZQPgDevManCtlIptCorrs::HasManCtrlSwitchFrames(30, 1));
  EXPECT_TRUE(CZQPgDevManCtlOptCorrs::HasManCtrlSwitchFrames(30, 1));
  EXPECT_FALSE(CZQPgDevManCtlOptCorrs::HasManCtrlSwitchFrames(30, 2));
}

}  // namespace

namespace {

// The adder type that the pages read for a frame is the adder type of the
// adder that holds the frame on the job's product, the one a LED's place on
// its adder is counted on: for every frame of the sample jobs. (The master's
// zone LED pairs on CPU 0 are adders of the product: type 15 on product 5,
// 18 on product 6, not the three-frame adder of product 0.)
TEST(DevDispAdderTypeTest, ThePagesTakeTheAdderOfTheJobsProduct) {
  // There is no fixture here, so the environment is created directly: it opens the job database
  // that the page functions and recordsets read through theApp.
  CZQCorrTestEnv env;
  const int asserts = theApp.GetAssertCount();
  int frames = 0;
  int productAdders = 0;
  for (const auto& [job, version] : std::vector<std::pair<int16_t, int16_t>>{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 1}}) {
    const SZQJobVersionKey key{job, version};
    for (const auto& f : CZQPgDevDispCorrs::QueryRows(
             ZQFormat("SELECT CPUNo, FrameNo, FrameType FROM DisplayFrames WHERE JobID = %d AND VersionNo = %d",
                      job, version))) {
      SCOPED_TRACE(ZQFormat("job %d/%d CPU %d frame %d", job, version, f[0], f[1]));
      const int cpuType = CZQPgDevDispCorrs::CpuType(key, f[0]);
      const int adderType = CZQPgDevDispCorrs::AdderTypeOf(key, cpuType, f[2]);
      // Stops before the casts below, where a negative "not found" value would wrap round to a
      // valid-looking byte.
      ASSERT_GE(adderType, 0);
      const uint8_t firstLed =
          CSetSYSFrameTypes::GetNextLed(static_cast<uint8_t>(f[2]), 255, static_cast<uint8_t>(adderType));
      // The second way to the answer: the position of the frame's first LED is looked up in the
      // version, and the adder type found there, in `holder`, must equal the one the page
      // functions worked out from CPU and frame type.
      CSetSYSAdderTypes adders;
      int adderIndex = -1;
      int ledIndex = -1;
      uint8_t holder = 255;
      ASSERT_TRUE(adders.GetLedPositionInVersion(job, version, static_cast<uint8_t>(f[0]), static_cast<uint8_t>(f[1]),
                                                 firstLed, adderIndex, ledIndex, &holder));
      EXPECT_EQ(adderType, static_cast<int>(holder));
      ++frames;
      if (f[2] == 0) ++productAdders;
    }
  }
  // The totals guard against a loop that checks too little: if a query returned no rows, all the
  // comparisons inside would pass unseen. They have to be changed along with the sample jobs'
  // frames.
  EXPECT_EQ(frames, 17);
  EXPECT_EQ(productAdders, 10);  // the zone LED frames of CPU 0
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

}  // namespace
