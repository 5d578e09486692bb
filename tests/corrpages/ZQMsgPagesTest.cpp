// The custom message pages: the messages of selected circuits and the
// circuits of a message, the one-message-per-CPU rule with error 338 and its
// hold over the rest of an add, the Add dialog's candidates and the
// comparison of versions by message text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "corrpages/ZQCopiedItems.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgMsgCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQListModel.h"
#include "tests/corrpages/ZQZonePageTestEnv.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

using Strings = std::vector<std::string>;

uint32_t In(uint32_t ckt) { return ZQSelCircuitKey(false, ckt, 1, ckt); }
uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }
// The selection key of a message: MsgNo, its type (0 input, 1 output), CPU.
// The key a copy of the circuit row gives: its circuit named by loop and
// address (the row key itself when the circuit is not there).
uint32_t Copied(uint32_t rowKey) {
  return ZQCircuitCopyKey(CZQNodeBase::OpenVersion(), rowKey, ZQIsOutputKind(ZQRowKind(rowKey))).value_or(rowKey);
}
uint32_t Msg(int msgNo, int type, int cpu) {
  return *ZQEncodeMessageItem({static_cast<uint32_t>(cpu), static_cast<uint32_t>(type), static_cast<uint32_t>(msgNo)});
}
uint32_t MsgRow(int msgNo, int cpu, bool output = false) {
  return CZQPgDevMsgCorrs::MessageKey(msgNo, cpu, output ? 133 : 5);
}

// Both versions: CPUs 2 ("Lobby LCD") and 3 (no tag) show messages (CPU type
// 1). Input messages 1 "Fire  east  " (CPU 2), 2 "Lobby" (CPU 3), 4 "Other"
// (CPU 2); output message 3 "Bells" (CPU 2). Input 6 is supervisory (type 5).
// CPU 2 shows message 1 for inputs 1 and 2 and message 4 for input 6; CPU 3
// message 2 for input 1; CPU 2 message 3 for output 1.
void AddMessages(CZQZonePageTestEnv& env) {
  env.Exec("UPDATE InputCircuits SET ProcessType = 3 WHERE JobID = 30 AND CktNo = 6");
  for (int v : {1, 2}) {
    const std::string jv = "(30, " + std::to_string(v) + ", ";
    env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES " + jv + "2, 1, 'Lobby LCD'), " +
             jv + "3, 1, '')");
    env.Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES " + jv +
             "1, 'Fire  east  ', 0, 2), " + jv + "2, 'Lobby', 0, 3), " + jv + "3, 'Bells', 1, 2), " + jv +
             "4, 'Other', 0, 2)");
    env.Exec("INSERT INTO DisplayIptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES " + jv + "2, 1, 1), " + jv +
             "2, 2, 1), " + jv + "3, 1, 2), " + jv + "2, 6, 4)");
    env.Exec("INSERT INTO DisplayOptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES " + jv + "2, 1, 3)");
  }
}

class MsgPagesTest : public CZQZonePageTest {
public:
  MsgPagesTest() { AddMessages(env); }
  long long Shows(const char* table, int cpu, int ckt, int msg) {
    return env.Count(table, "CPUNo = " + std::to_string(cpu) + " AND CktNo = " + std::to_string(ckt) +
                                " AND MsgNo = " + std::to_string(msg));
  }
};

TEST_F(MsgPagesTest, CircuitsListTheMessagesAllOfThemShow) {
  struct Case {
    const char* name;
    std::vector<uint32_t> circuits;
    Strings messages;  // MsgNo column
  } cases[] = {
      {"an input on two CPUs", {In(1)}, {"1", "2"}},
      {"two inputs share message 1", {In(1), In(2)}, {"1"}},
      {"an input without message", {In(3)}, {}},
      {"an output", {Out(1)}, {"3"}},
  };
  for (const Case& c : cases) {
    CZQPgDevMsgCorrs page(nullptr, 649, ZQSelIsOutput(c.circuits[0]));
    EXPECT_EQ(ZQPageShows(page, c.circuits, 3), c.messages) << c.name;
  }
  CZQPgDevMsgCorrs page(nullptr, 649, false);
  ZQPageShows(page, {In(1)}, 3);
  const CZQListModel& rows = page.List().Model();
  const int one = rows.FindItemData(MsgRow(1, 2));
  const int two = rows.FindItemData(MsgRow(2, 3));
  ASSERT_GE(one, 0);
  ASSERT_GE(two, 0);
  EXPECT_EQ(rows.GetText(one, 0), "2");
  EXPECT_EQ(rows.GetText(one, 1), "Lobby LCD");
  EXPECT_EQ(rows.GetText(one, 2), "Input");
  EXPECT_EQ(rows.GetText(one, 4), "Fire  east");
  EXPECT_FALSE(rows.GetText(two, 1).empty());  // the CPU type's name
  Strings cpus = {page.GetExcludeList()};
  EXPECT_TRUE(cpus[0] == "2,3" || cpus[0] == "3,2") << cpus[0];
  EXPECT_TRUE(CZQPgDevMsgCorrs::HasMessageCPU(30, 1));
  EXPECT_FALSE(CZQPgDevMsgCorrs::HasMessageCPU(30, 3));
}

TEST_F(MsgPagesTest, AMessageListsItsCircuitsOfThePageType) {
  struct Case {
    const char* name;
    uint8_t type;
    uint32_t message;
    Strings circuits;
  } cases[] = {
      {"alarm inputs of message 1", 4, Msg(1, 0, 2), {"1", "2"}},
      {"no supervisory inputs", 5, Msg(1, 0, 2), {}},
      {"the supervisory input of message 4", 5, Msg(4, 0, 2), {"6"}},
      {"relay outputs of message 3", 9, Msg(3, 1, 2), {"1"}},
  };
  for (const Case& c : cases) {
    CZQPgMsgDevCorrs page(nullptr, c.type, 640);
    EXPECT_EQ(ZQPageShows(page, {c.message}, 4), c.circuits) << c.name;
  }
}

TEST(MsgPagesAddTest, ACircuitShowsOneMessagePerCPU) {
  struct Case {
    const char* name;
    bool fromMessage;  // the page of a message (else of circuits)
    std::vector<uint32_t> selection;
    uint32_t key;
    bool added;
    std::vector<std::array<int, 3>> shown;  // (CPU, CktNo, MsgNo) rows of [DisplayIptCkts] afterwards
    long long total;
  } cases[] = {
      {"message 4 of CPU 2 to input 3", false, {In(3)}, MsgRow(4, 2), true, {{2, 3, 4}}, 5},
      // Input 1 shows message 1 on CPU 2: nothing is added, input 3 neither.
      {"message 4 of CPU 2 to inputs 3 and 1", false, {In(3), In(1)}, MsgRow(4, 2), false, {{2, 1, 1}}, 4},
      {"message 2 of CPU 3 to input 2", false, {In(2)}, MsgRow(2, 3), true, {{3, 2, 2}}, 5},
      {"input 5 to message 1", true, {Msg(1, 0, 2)}, ZQCircuitRowKey(5, 4, 0), true, {{2, 5, 1}}, 5},
      {"input 2 to message 4", true, {Msg(4, 0, 2)}, ZQCircuitRowKey(2, 4, 0), false, {{2, 2, 1}}, 4},
  };
  for (const Case& c : cases) {
    CZQZonePageTestEnv env;
    AddMessages(env);
    const int asserts = theApp.GetAssertCount();
    std::unique_ptr<CZQPgBase> page;
    if (c.fromMessage)
      page = std::make_unique<CZQPgMsgDevCorrs>(nullptr, 4, 640);
    else
      page = std::make_unique<CZQPgDevMsgCorrs>(nullptr, 649, false);
    page->SetItems(c.selection, ZQ_CORRMODE_OPEN);
    page->FillList();
    EXPECT_EQ(page->AddCorr(c.selection, c.key, true), c.added) << c.name;
    EXPECT_EQ(env.prompt.WasShown(1338), !c.added) << c.name;
    if (!c.added) {
      ASSERT_FALSE(env.prompt.GetShown().empty());
      EXPECT_NE(env.prompt.GetShown().back().text.find("circuit number"), std::string::npos) << c.name;
    }
    for (const auto& s : c.shown)
      EXPECT_EQ(env.Count("DisplayIptCkts", "CPUNo = " + std::to_string(s[0]) + " AND CktNo = " +
                                                std::to_string(s[1]) + " AND MsgNo = " + std::to_string(s[2])),
                1)
          << c.name;
    EXPECT_EQ(env.Count("DisplayIptCkts", "1 = 1"), c.total) << c.name;
    EXPECT_EQ(env.Count("DisplayIptCkts", "1 = 1", 2), 4) << c.name << ": the other version";
    EXPECT_EQ(page->List().Model().FindItemData(c.key) >= 0, c.added) << c.name;
    EXPECT_EQ(theApp.GetAssertCount(), asserts) << c.name;
  }
}

TEST_F(MsgPagesTest, AfterARefusalThePanesAddAddsNothingMore) {
  CZQVwCorrs pane;
  pane.DisplayCorrs(ZQ_CORRFMT_MESSAGES, {Msg(4, 0, 2)}, false, ZQ_CORRMODE_OPEN);
  ASSERT_EQ(pane.GetPageCount(), 4);
  // Input 1 shows message 1 on CPU 2 already, input 3 none: the paste of both stops at the first.
  pane.PasteCorrs({Copied(ZQCircuitRowKey(1, 4, 0)), Copied(ZQCircuitRowKey(3, 4, 0))});
  EXPECT_TRUE(env.prompt.WasShown(1338));
  EXPECT_TRUE(pane.IsLinkedItemsConfirmed());
  EXPECT_EQ(Shows("DisplayIptCkts", 2, 3, 4), 0);
  EXPECT_EQ(env.Count("DisplayIptCkts", "MsgNo = 4"), 1);
  // A new paste starts afresh.
  env.prompt.Clear();
  pane.PasteCorrs({Copied(ZQCircuitRowKey(3, 4, 0))});
  EXPECT_FALSE(env.prompt.WasShown(1338));
  EXPECT_EQ(Shows("DisplayIptCkts", 2, 3, 4), 1);
}

TEST_F(MsgPagesTest, DeleteRemovesTheAssignments) {
  CZQPgDevMsgCorrs page(nullptr, 649, false);
  ZQPageShows(page, {In(1), In(2)}, 3);
  page.List().Model().SelectItem(0, true);
  EXPECT_TRUE(page.DeleteCorrs({In(1), In(2)}));
  EXPECT_EQ(env.Count("DisplayIptCkts", "MsgNo = 1"), 0);
  EXPECT_EQ(env.Count("DisplayIptCkts", "MsgNo = 2"), 1);
  EXPECT_EQ(env.Count("DisplayIptCkts", "MsgNo = 1", 2), 2);

  CZQPgMsgDevCorrs outputs(nullptr, 9, 645);
  ZQPageShows(outputs, {Msg(3, 1, 2)}, 4);
  outputs.List().Model().SelectItem(0, true);
  EXPECT_TRUE(outputs.DeleteCorrs({Msg(3, 1, 2)}));
  EXPECT_EQ(env.Count("DisplayOptCkts", "1 = 1"), 0);
  EXPECT_EQ(outputs.List().Model().GetRowCount(), 0);
}

TEST_F(MsgPagesTest, AddDialogOffersMessagesOfCPUsWithoutOneForTheCircuits) {
  struct Case {
    const char* name;
    uint8_t common;          // the circuit type all selected circuits share
    std::string exclusion;   // CPUs that show a message for them already
    Strings offered;         // MsgNo column
  } cases[] = {
      {"circuits of different types", 0, "", {}},
      {"alarm circuits", 4, "", {"1", "2"}},
      {"alarm circuits showing a message on CPU 3", 4, "3", {"1"}},
      // Messages 1 and 2 serve alarm circuits (their first circuit's type).
      {"supervisory circuits", 5, "", {"4"}},
  };
  for (const Case& c : cases) {
    struct CHost : CZQFakeAddDlgHost {
      uint8_t common = 0;
      uint8_t GetCommonProcessType() const override { return common; }
    } dialog;
    dialog.common = c.common;
    dialog.exclusion = c.exclusion;
    CZQPgDevMsgCorrs page(&dialog, 649, false);
    page.RefreshList();
    Strings offered = ZQPageColumn(page, 3);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, c.offered) << c.name;
  }
}

TEST_F(MsgPagesTest, AddDialogOffersCircuitsWithoutMessageOnTheCPU) {
  CZQNodeCustomMessages node(2, false);
  env.doc.selection = &node;
  env.doc.selectedItemKey = Msg(1, 0, 2);
  struct Case {
    const char* name;
    uint8_t type;
    std::string listed;  // the circuits the pane's pages list for the message
    Strings offered;
  } cases[] = {
      {"alarm inputs", 4, "1,2", {"3", "4", "5", "7", "8", "9"}},
      {"a message of supervisory circuits", 4, "6", {}},
      {"supervisory inputs", 5, "", {}},
  };
  for (const Case& c : cases) {
    CZQFakeAddDlgHost dialog;
    dialog.exclusion = c.listed;
    CZQPgMsgDevCorrs page(&dialog, c.type, 640);
    page.RefreshList();
    Strings offered = ZQPageColumn(page, 4);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, c.offered) << c.name;
  }
  env.doc.selection = nullptr;
}

// The same for a message of output circuits (output 1 shows message 3 on
// CPU 2): the output that shows it already is not offered, and every output
// the dialog offers is added by the pane without refusal.
TEST_F(MsgPagesTest, AddDialogOffersOutputsWithoutMessageOnTheCPU) {
  CZQNodeCustomMessages node(2, false);
  env.doc.selection = &node;
  env.doc.selectedItemKey = Msg(3, 1, 2);
  CZQVwCorrs pane;
  pane.DisplayCorrs(ZQ_CORRFMT_MESSAGES, {Msg(3, 1, 2)}, false, ZQ_CORRMODE_OPEN);
  CZQFakeAddDlgHost dialog;
  dialog.exclusion = "1";
  CZQPgMsgDevCorrs page(&dialog, 9, 645);
  page.RefreshList();
  const Strings offered = ZQPageColumn(page, 4);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "1"), 0);
  ASSERT_FALSE(offered.empty());
  CZQListModel& candidates = page.List().Model();
  for (int row = 0; row < candidates.GetRowCount(); ++row) candidates.GetRow(row).selected = true;
  EXPECT_TRUE(pane.AddCorrs(candidates, 645));
  EXPECT_FALSE(env.prompt.WasShown(1338));
  EXPECT_EQ(env.Count("DisplayOptCkts", "CPUNo = 2 AND MsgNo = 3"), static_cast<long long>(offered.size()) + 1);
  for (const std::string& ckt : offered)
    EXPECT_EQ(env.Count("DisplayOptCkts", "CPUNo = 2 AND MsgNo = 3 AND CktNo = " + ckt), 1) << ckt;
  env.doc.selection = nullptr;
}

TEST_F(MsgPagesTest, VersionsCompareByCPUAndTrimmedText) {
  env.CompareWithVersion2();
  CZQPgDevMsgCorrs page(nullptr, 649, false);
  EXPECT_TRUE(page.CorrsEqual(In(1), In(1)));
  EXPECT_FALSE(page.CorrsEqual(In(1), In(2)));
  // Trailing blanks and the message number do not count; the text does.
  env.Exec("UPDATE Messages SET Message = 'Fire  east', MsgNo = 9 WHERE JobID = 30 AND VersionNo = 2 AND MsgNo = 1");
  env.Exec("UPDATE DisplayIptCkts SET MsgNo = 9 WHERE JobID = 30 AND VersionNo = 2 AND MsgNo = 1");
  EXPECT_TRUE(page.CorrsEqual(In(1), In(1)));
  env.Exec("UPDATE Messages SET Message = 'Fire east' WHERE JobID = 30 AND VersionNo = 2 AND MsgNo = 9");
  EXPECT_FALSE(page.CorrsEqual(In(1), In(1)));

  CZQPgMsgDevCorrs circuits(nullptr, 4, 640);
  EXPECT_TRUE(circuits.CorrsEqual(Msg(2, 0, 3), Msg(2, 0, 3)));
  env.Exec("DELETE FROM DisplayIptCkts WHERE JobID = 30 AND VersionNo = 2 AND MsgNo = 2");
  EXPECT_FALSE(circuits.CorrsEqual(Msg(2, 0, 3), Msg(2, 0, 3)));
}

TEST_F(MsgPagesTest, RowsOfTwoVersionsPairByCPUAndText) {
  env.CompareWithVersion2();
  CZQPgDevMsgCorrs page(nullptr, 649, false);
  CZQListModel& rows = page.List().Model();
  rows.InsertRow(0, MsgRow(1, 2), {"2", "", "Input", "1", "Fire  east"});
  rows.InsertRow(1, MsgRow(9, 2), {"2", "", "Input", "9", "Fire  east  "});
  rows.InsertRow(2, MsgRow(4, 2), {"2", "", "Input", "4", "Other"});
  rows.InsertRow(3, MsgRow(1, 3), {"3", "", "Input", "1", "Fire  east"});
  EXPECT_EQ(page.CompareRows(rows, 0, 1), 0);
  EXPECT_NE(page.CompareRows(rows, 1, 2), 0);
  EXPECT_LT(page.CompareRows(rows, 0, 3), 0);
}

// The merge of the two versions' rows: message 3 of the open version says
// what message 5 of the compared version says, and the compared version's
// message 3 another text sorted before both. The open row pairs with the
// compared row the merge puts after it, as one message; a row of the other
// version with its number above it neither misleads the pairing nor traps.
TEST_F(MsgPagesTest, TheMergePairsTheRowsItPutsSideBySide) {
  env.CompareWithVersion2();
  CZQPgDevMsgCorrs page(nullptr, 649, false);
  CZQListModel& rows = page.List().Model();
  rows.InsertRow(0, MsgRow(3, 2), {"2", "", "Input", "3", "Fire A"}, ZQImgAdded);
  rows.InsertRow(1, MsgRow(3, 2), {"2", "", "Input", "3", "Fire B"}, ZQImgDeleted);
  rows.InsertRow(2, MsgRow(5, 2), {"2", "", "Input", "5", "Fire B"}, ZQImgAdded);
  CZQExpectAsserts traps;
  EXPECT_TRUE(rows.MergeCompareItems(page, true, true, true, false));  // message "Fire A" is gone
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  ASSERT_EQ(rows.GetRowCount(), 2);
  EXPECT_EQ(rows.GetText(0, 4), "Fire A");
  EXPECT_EQ(rows.GetRow(0).image, ZQImgAdded);
  EXPECT_EQ(rows.GetText(1, 4), "Fire B");
  EXPECT_EQ(rows.GetRow(1).image, ZQImgNone);
}

}  // namespace
