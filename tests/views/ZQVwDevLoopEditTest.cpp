// The in-place editing of the loop list on a copy of the sample job
// database: which cells open, what the drop-downs offer, each store rule
// with the rows before and after, and the refusals that leave the job as it
// was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "resources/ZQErrorCodes.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQDevLoopFixture.h"
#include "views/ZQVwBypGrp.h"
#include "views/ZQVwHazardZone.h"

namespace {

using namespace zqdevloop;

class DevLoopEditTest : public DevLoopTest {
 protected:
  // Job 2's addressable loop, shown.
  void Show(int16_t job = 2, int16_t version = 1, uint8_t loopNo = 1, uint8_t kind = 8) {
    doc.Open(job, version);
    node = std::make_unique<CZQNodeLoop>(0, loopNo, kind, false);
    view = std::make_unique<CZQVwDevLoop>();
    Start(*view, *node);
  }
  int Row(const std::string& tag) {
    const int row = RowOf(*view, Tag1, tag);
    EXPECT_GE(row, 0) << tag;
    return row;
  }
  std::string Input(const std::string& column, const std::string& where) {
    return One("SELECT " + column + " FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND " + where);
  }
  std::string Output(const std::string& column, const std::string& where) {
    return One("SELECT " + column + " FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND " + where);
  }
  std::vector<std::string> EntryTexts(int row, int column) {
    Entries entries;
    view->FillCombo(row, column, entries);
    std::vector<std::string> texts;
    for (const auto& e : entries) texts.push_back(e.first);
    return texts;
  }

  std::unique_ptr<CZQNodeLoop> node;
  std::unique_ptr<CZQVwDevLoop> view;
};

TEST_F(DevLoopEditTest, EditTableGivesEachColumnItsEditor) {
  Show();
  const CellEditInfo* edit = view->GetEditInfo();
  EXPECT_EQ(edit[Addr].kind, ZQCellCombo);
  EXPECT_EQ(edit[CktNo].kind, ZQCellNone);
  EXPECT_EQ(edit[Code].kind, ZQCellCode);
  EXPECT_EQ(edit[Code].argument, 3067);
  EXPECT_EQ(edit[Tag1].argument, 20);
  const ZQNumRange delay = ZQNumRange::FromArgument(edit[Delay].argument);
  EXPECT_EQ(delay.maximum, 9995);
  EXPECT_EQ(delay.step, 5);
  // The number editor rounds up to the step and keeps the range.
  EXPECT_EQ(ZQNumEditValue("7", delay), 10);
  EXPECT_EQ(ZQNumEditValue("9996", delay), 9995);
}

TEST_F(DevLoopEditTest, CellsOpenByColumnRowAndOptions) {
  Show();
  struct Case {
    const char* tag;
    int column;
    bool editable;
  } cases[] = {
      {"Reception Smoke", Addr, true},      {"Lab Heat", Addr, false},          {"Air Handler B", Addr, false},
      {"Reception Smoke", Device, true},    {"Door Release", Device, false},    {"Reception Smoke", Options, false},
      {"Pull Station Exit", F1, true},      {"Door Release", F1, true},         {"Door Release", F2, false},
      {"Reception Smoke", F2, false},       {"Reception Smoke", Code, false},   {"Reception Smoke", Sens, true},
      {"Pull Station Exit", Sens, false},   {"Reception Smoke", SensB, false},  {"Door Release", Delay, true},
      {"Reception Smoke", Delay, false},    {"Door Release", F3, true},         {"Reception Smoke", F3, false},
      {"Reception Smoke", CktNo, false},    {"Reception Smoke", Tag1, true},    {"Reception Smoke", Type, true},
  };
  for (const Case& c : cases) EXPECT_EQ(view->IsItemEditable(Row(c.tag), c.column), c.editable) << c.tag << " " << c.column;

  // With two stage and coded options the flags and the code open.
  Exec("UPDATE Options SET TwoStage = 1, CodedSystem = 1, AutoAftHrs = 1 WHERE JobID = 2");
  Show();
  for (int column : {F2, Code, SensB}) EXPECT_TRUE(view->IsItemEditable(Row("Reception Smoke"), column)) << column;
  EXPECT_TRUE(view->IsItemEditable(Row("Door Release"), F2));
  // A coded system alone opens an output's F2 (not coded) and the code, but
  // not an input's F2, which would store nothing.
  Exec("UPDATE Options SET TwoStage = 0, CodedSystem = 1, AutoAftHrs = 0 WHERE JobID = 2");
  Show();
  EXPECT_FALSE(view->IsItemEditable(Row("Reception Smoke"), F2));
  EXPECT_TRUE(view->IsItemEditable(Row("Reception Smoke"), Code));
  EXPECT_TRUE(view->IsItemEditable(Row("Door Release"), F2));
  // Positive alarm sequence: only devices that can take part.
  Exec("UPDATE Options SET TwoStage = 0, CodedSystem = 0, PosAlmSeqGlobalFlag = 1 WHERE JobID = 2");
  Show();
  EXPECT_TRUE(view->IsItemEditable(Row("Reception Smoke"), F2));
  EXPECT_FALSE(view->IsItemEditable(Row("Sprinkler Flow"), F2));
  EXPECT_EQ(EntryTexts(Row("Reception Smoke"), F2), (std::vector<std::string>{"PA", " "}));

  doc.editable = false;
  EXPECT_FALSE(view->IsItemEditable(Row("Reception Smoke"), Tag1));
  EXPECT_FALSE(view->IsItemEditable(Row("Door Release"), F1));
}

TEST_F(DevLoopEditTest, FlagListsHoldTheFlagAndABlank) {
  Show();
  struct Case {
    const char* tag;
    int column;
    std::vector<std::string> texts;
  } cases[] = {
      {"Pull Station Exit", F1, {"NS", " "}},
      {"Door Release", F1, {"NB", " "}},
      {"Door Release", F2, {"NC", " "}},
      {"Door Release", F3, {"AR", " "}},
      {"Reception Smoke", F2, {"GA", " "}},
      {"Reception Smoke", F4, {"NF", " "}},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryTexts(Row(c.tag), c.column), c.texts) << c.tag << " " << c.column;
  Entries entries;
  view->FillCombo(Row("Door Release"), F1, entries);
  EXPECT_EQ(entries[0].second, 1u);
  EXPECT_EQ(entries[1].second, 0u);
}

TEST_F(DevLoopEditTest, SeveralRowsOfferWhatEveryRowTakes) {
  Show();
  // An input and an output share no process type; two inputs share theirs.
  SelectRows(*view, {Row("Reception Smoke"), Row("Door Release")});
  Entries entries;
  EXPECT_EQ(view->FillCombo(Row("Reception Smoke"), Type, entries), 0);
  SelectRows(*view, {Row("Reception Smoke"), Row("Waiting Room Smoke")});
  const int both = view->FillCombo(Row("Reception Smoke"), Type, entries);
  EXPECT_GT(both, 0);
  SelectRows(*view, {Row("Reception Smoke")});
  EXPECT_EQ(view->FillCombo(Row("Reception Smoke"), Type, entries), both);
  // The address of several rows is not offered at all.
  SelectRows(*view, {Row("Reception Smoke"), Row("Waiting Room Smoke")});
  EXPECT_EQ(view->FillCombo(Row("Reception Smoke"), Addr, entries), 0);
}

TEST_F(DevLoopEditTest, SimpleStoresChangeOneField) {
  struct Case {
    const char* tag;
    bool output;
    int column, value;
    const char* text;
    const char* field;
    const char* stored;
  } cases[] = {
      {"Pull Station Exit", false, F1, 1, "NS", "Silenceable", "0"},
      {"Pull Station Exit", false, F1, 0, " ", "Silenceable", "1"},
      {"Pull Station Exit", false, F4, 1, "NF", "LEDOff", "1"},
      {"Door Release", true, F2, 0, " ", "NonCoded", "0"},
      {"Door Release", true, F1, 0, " ", "Silenceable", "1"},
      {"Air Handler A", true, Delay, 0, "25", "Delay", "25"},
  };
  for (const Case& c : cases) {
    Show();
    const int row = Row(c.tag);
    const int cktNo = static_cast<int>(ZQDecodeLoopItem(view->List().GetRow(row).data).cktNo);
    EXPECT_TRUE(view->UpdateItemData(row, c.column, c.value, c.text)) << c.tag;
    const std::string where = "CktNo = " + std::to_string(cktNo);
    EXPECT_EQ(c.output ? Output(c.field, where) : Input(c.field, where), c.stored) << c.tag << " " << c.field;
  }
  EXPECT_TRUE(prompt.GetShown().empty());
}

TEST_F(DevLoopEditTest, TagLinesAreJoinedAtTwentyCharacters) {
  Show();
  const int row = Row("Reception Smoke");
  ASSERT_TRUE(view->UpdateItemData(row, Tag1, 0, "AB"));
  view->List().SetText(row, Tag1, "AB");
  ASSERT_TRUE(view->UpdateItemData(row, Tag2, 0, "CD"));
  EXPECT_EQ(Input("Tag", "CktNo = 0"), "AB                  CD");
  view->List().SetText(row, Tag2, "CD");
  ASSERT_TRUE(view->UpdateItemData(row, Tag2, 0, ""));
  EXPECT_EQ(Input("Tag", "CktNo = 0"), "AB");
}

TEST_F(DevLoopEditTest, TagLinesCountCharactersAndRefuseWhatDoesNotFit) {
  Show();
  const int row = Row("Reception Smoke");
  // Twenty characters of two bytes each fill line 1; a short line is padded
  // with blanks to twenty characters, so line 2 starts at the 21st.
  std::string umlauts;
  for (int i = 0; i < 20; ++i) umlauts += "\u00dc";
  const std::string line2 = "Gr\u00fc\u00dfe \u20ac";
  ASSERT_TRUE(view->UpdateItemData(row, Tag1, 0, umlauts));
  view->List().SetText(row, Tag1, umlauts);
  ASSERT_TRUE(view->UpdateItemData(row, Tag2, 0, line2));
  EXPECT_EQ(Input("Tag", "CktNo = 0"), umlauts + line2);
  view->List().SetText(row, Tag2, line2);
  ASSERT_TRUE(view->UpdateItemData(row, Tag1, 0, "K\u00fcche"));
  EXPECT_EQ(Input("Tag", "CktNo = 0"), "K\u00fcche" + std::string(15, ' ') + line2);
  view->List().SetText(row, Tag1, "K\u00fcche");
  EXPECT_TRUE(prompt.GetShown().empty());

  // A line longer than twenty characters, or with a character the panel
  // cannot show, is refused whole and the tag stays as it was.
  for (const std::string& text : {umlauts + "x", std::string("East \u65e5")}) {
    for (int column : {Tag1, Tag2}) {
      prompt.Clear();
      EXPECT_FALSE(view->UpdateItemData(row, column, 0, text)) << text;
      EXPECT_EQ(prompt.GetShown().size(), 1u) << text;
      EXPECT_EQ(Input("Tag", "CktNo = 0"), "K\u00fcche" + std::string(15, ' ') + line2) << text;
    }
  }
  // An output's tag is stored the same way.
  const int output = Row("Air Handler A");
  ASSERT_TRUE(view->UpdateItemData(output, Tag1, 0, "L\u00fcftung"));
  EXPECT_EQ(Output("Tag", "CktNo = 5"), "L\u00fcftung");
}

TEST_F(DevLoopEditTest, SensitivityColumnsStoreTheirOwnLevel) {
  // Each column writes its own level of the edited detector and nothing else.
  Exec("UPDATE Options SET AutoAftHrs = 1 WHERE JobID = 2");
  struct Case {
    int column, value;
    const char* day;
    const char* night;
  } cases[] = {
      {Sens, 20, "20", "22"},
      {SensB, 24, "29", "24"},
  };
  for (const Case& c : cases) {
    Exec("UPDATE InputCircuits SET DaySens = 29, NightSens = 22 WHERE JobID = 2 AND DevType = 2304");
    Show();
    const int row = Row("Waiting Room Smoke");
    SelectRows(*view, {row});
    ASSERT_TRUE(view->IsItemEditable(row, c.column)) << c.column;
    ASSERT_TRUE(view->UpdateItemData(row, c.column, c.value, "")) << c.column;
    EXPECT_EQ(Input("DaySens", "CktNo = 1"), c.day) << c.column;
    EXPECT_EQ(Input("NightSens", "CktNo = 1"), c.night) << c.column;
    // The other detector of the same type keeps its levels.
    EXPECT_EQ(Input("DaySens || '/' || NightSens", "CktNo = 0"), "29/22") << c.column;
  }
  EXPECT_TRUE(prompt.GetShown().empty());
}

TEST_F(DevLoopEditTest, CodeCellStoresCodeAndCyclesOfTheEditedInput) {
  Exec("UPDATE Options SET CodedSystem = 1 WHERE JobID = 2");
  Show();
  const int row = Row("Waiting Room Smoke");
  SelectRows(*view, {row});
  ASSERT_TRUE(view->IsItemEditable(row, Code));
  ASSERT_TRUE(view->UpdateItemData(row, Code, 0, "1-2-3-4(5)"));
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(Input("Code || '/' || CodeCycles", "CktNo = 1"), std::to_string(0x1234) + "/5");
  EXPECT_EQ(Input("Code || '/' || CodeCycles", "CktNo = 0"), "0/0");
  // The row shows the stored code again.
  EXPECT_EQ(view->List().GetText(Row("Waiting Room Smoke"), Code), "1-2-3-4(5)");

  // A bad code is refused with 329 and leaves the stored code.
  ASSERT_FALSE(view->UpdateItemData(row, Code, 0, "1-2-3-16(5)"));
  ASSERT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(prompt.GetShown().back().stringId, 1000 + 329);
  EXPECT_EQ(Input("Code || '/' || CodeCycles", "CktNo = 1"), std::to_string(0x1234) + "/5");
}

TEST_F(DevLoopEditTest, DelayOutsideItsRangeIsRefused) {
  Show();
  const int row = Row("Air Handler A");
  for (const char* text : {"9996", "-5", "x"}) {
    const size_t mark = prompt.GetShown().size();
    EXPECT_FALSE(view->UpdateItemData(row, Delay, 0, text)) << text;
    ASSERT_EQ(prompt.GetShown().size(), mark + 1) << text;
    EXPECT_EQ(prompt.GetShown().back().stringId, 1000 + 359) << text;
    EXPECT_NE(prompt.GetShown().back().text.find("0 - 9995"), std::string::npos);
  }
  EXPECT_EQ(Output("Delay", "CktNo = 5"), "10");
}

TEST_F(DevLoopEditTest, TypeChangesRefusedByCorrelationsLeaveTheJobAsItWas) {
  Exec("INSERT INTO ProvingCtrl (JobID, VersionNo, ProvingGrp, OptCkt, Tag) VALUES (2, 1, 1, 4, 'P')");
  Exec("INSERT INTO BypIptCkts (JobID, VersionNo, BypGrpNo, CktNo) VALUES (2, 1, 7, 2)");
  Exec("INSERT INTO HazardIptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (2, 1, 3, 3, 0)");
  Exec("INSERT OR IGNORE INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (2, 1, 1, 5), (2, 1, 1, 6)");
  struct Case {
    const char* tag;
    int type;
    int error;
    const char* inText;  // what the message names, "" for nothing
  } cases[] = {
      {"Door Release", 13, 327, ""},           // output of a proving group
      {"Pull Station Exit", 0, 360, "7"},      // input in bypass group 7, even to a fitting type
      {"Sprinkler Flow", 0, 361, "No.4."},     // input in hazard zone 3, the fourth of the list
      {"Waiting Room Smoke", 9, 487, "5"},     // input with an output correlation
      {"Air Handler A", 13, 360, "1"},         // output in bypass group 1
      {"Door Release", 12, 327, ""},           // proving comes first
      {"Air Handler B", 12, 486, "1"},         // output with an input correlation
  };
  for (const Case& c : cases) {
    Show();
    const size_t mark = prompt.GetShown().size();
    const int row = Row(c.tag);
    const SZQLoopItem key = ZQDecodeLoopItem(view->List().GetRow(row).data);
    const std::string where = "CktNo = " + std::to_string(key.cktNo);
    const std::string before = key.output ? Output("ProcessType", where) : Input("ProcessType", where);
    EXPECT_FALSE(view->UpdateItemData(row, Type, c.type, "")) << c.tag;
    ASSERT_EQ(prompt.GetShown().size(), mark + 1) << c.tag;
    EXPECT_EQ(prompt.GetShown().back().stringId, 1000 + c.error) << c.tag;
    EXPECT_NE(prompt.GetShown().back().text.find(c.inText), std::string::npos) << prompt.GetShown().back().text;
    EXPECT_EQ(key.output ? Output("ProcessType", where) : Input("ProcessType", where), before) << c.tag;
  }
}

// A type change refused for a circuit in a hazard zone or a bypass group
// names the zone or group by the number its own list shows in "No.".
TEST_F(DevLoopEditTest, TypeChangeRefusalsNameZonesAndGroupsAsTheirListsDo) {
  Exec("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type) VALUES (2, 1, 0, 'Server Room', 1)");
  Exec("INSERT INTO HazardIptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (2, 1, 0, 3, 1)");
  Exec("INSERT INTO BypIptCkts (JobID, VersionNo, BypGrpNo, CktNo) VALUES (2, 1, 1, 2)");
  CZQNodeHazardZone hazardNode(false);
  CZQVwHazardZone hazards;
  hazards.SetNode(&hazardNode);
  hazards.InitView(&pane, nullptr);
  CZQNodeBypGrp bypassNode(false);
  CZQVwBypGrp bypasses;
  bypasses.SetNode(&bypassNode);
  bypasses.InitView(&pane, nullptr);
  struct Case {
    const char* tag;
    int error;
    const CZQVwBaseList* list;
    const char* listed;  // the zone's or group's tag in its list
    const char* named;   // "Hazard Zone No." or "Bypass Group No."
  } cases[] = {
      {"Sprinkler Flow", 361, &hazards, "Server Room", "Hazard Zone No."},
      {"Pull Station Exit", 360, &bypasses, "", "Bypass Group No."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string number;
    if (*c.listed) {
      const int row = RowOf(*c.list, 1, c.listed);
      ASSERT_GE(row, 0);
      number = c.list->List().GetText(row, 0);
    } else {
      number = One("SELECT BypGrpNo FROM BypIptCkts WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 2");
      ASSERT_GE(RowOf(*c.list, 0, number), 0);
    }
    Show();
    const size_t mark = prompt.GetShown().size();
    EXPECT_FALSE(view->UpdateItemData(Row(c.tag), Type, 5, ""));
    ASSERT_EQ(prompt.GetShown().size(), mark + 1);
    EXPECT_EQ(prompt.GetShown().back().stringId, 1000 + c.error);
    EXPECT_NE(prompt.GetShown().back().text.find(c.named + number + "."), std::string::npos)
        << prompt.GetShown().back().text;
  }
  // The first hazard zone is "No. 1" in its list.
  EXPECT_EQ(hazards.List().GetText(RowOf(hazards, 1, "Server Room"), 0), "1");
}

TEST_F(DevLoopEditTest, RemoteSwitchInputsLoseOutputCorrelationsAndMessages) {
  Exec("INSERT OR IGNORE INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (2, 1, 2, 4), (2, 1, 2, 5)");
  Exec("INSERT INTO DisplayIptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES (2, 1, 0, 2, 1)");
  Show();
  const int row = Row("Pull Station Exit");
  EXPECT_TRUE(view->UpdateItemData(row, Type, (12 << 16) | 8, ""));
  EXPECT_TRUE(prompt.WasShown(623));
  EXPECT_EQ(Input("ProcessType || '/' || RemoteSw || '/' || PosAlmSeq", "CktNo = 2"), "8/12/0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 2"), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM DisplayIptCkts WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 2"), "0");
  // The correlations are shown again.
  EXPECT_FALSE(pane.shown.empty());
}

TEST_F(DevLoopEditTest, MovingAPairedDetectorMovesItsPartner) {
  Show(3, 2, 2, 1);
  const int row = Row("Server Redaverar");
  // The list offers only addresses whose partner address is free too, with the own one in order.
  Entries entries;
  ASSERT_GT(view->FillCombo(row, Addr, entries), 0);
  bool own = false;
  for (const auto& e : entries) {
    EXPECT_NE(e.second, 1u);    // taken by the photo detector
    EXPECT_NE(e.second, 3u);    // taken by the pull station
    if (e.second == 2u) own = true;
  }
  EXPECT_TRUE(own);
  EXPECT_FALSE(view->UpdateItemData(row, Addr, 5, "5.1"));  // a structure change refills
  EXPECT_EQ(One("SELECT DevAddr FROM InputCircuits WHERE JobID = 3 AND VersionNo = 2 AND CktNo = 3"), "5");
  EXPECT_EQ(One("SELECT DevAddr FROM InputCircuits WHERE JobID = 3 AND VersionNo = 2 AND CktNo = 4"), "205");
  EXPECT_NE(RowOf(*view, Addr, "5.205"), -1);
  ASSERT_FALSE(doc.updates.empty());
  EXPECT_EQ(doc.updates.back().first, ZQ_HINT_NODE_CHANGED);
}

TEST_F(DevLoopEditTest, DeviceTypeChangesAddAndRemoveTheHeatCompanion) {
  Show();
  // A photo detector becomes a photo/heat detector: its heat point is added
  // above every high address (the second relay sits at 262).
  EXPECT_FALSE(view->UpdateItemData(Row("Reception Smoke"), Device, 2305, ""));
  EXPECT_EQ(Input("DevType || '/' || PrimDevAddr", "DevAddr = 1 AND LoopNo = 1"), "2305/263");
  EXPECT_EQ(Input("DevType || '/' || PrimDevAddr", "DevAddr = 263 AND LoopNo = 1"), "2323/1");
  // The companion takes correlations; changing back removes it with them.
  const std::string heat = Input("CktNo", "DevAddr = 263 AND LoopNo = 1");
  Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (2, 1, " + heat + ", 4)");
  Exec("INSERT INTO BypIptCkts (JobID, VersionNo, BypGrpNo, CktNo) VALUES (2, 1, 1, " + heat + ")");
  const std::string inputs = One("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1");
  EXPECT_FALSE(view->UpdateItemData(Row("Reception Smoke"), Device, 2304, ""));
  EXPECT_EQ(Input("DevType || '/' || PrimDevAddr", "DevAddr = 1 AND LoopNo = 1"), "2304/-1");
  EXPECT_EQ(Input("COUNT(*)", "DevType = 2323 AND PrimDevAddr = 1"), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1"),
            std::to_string(std::stoi(inputs) - 1));
  // No correlation row names a circuit that is gone.
  const std::string highest = One("SELECT MAX(CktNo) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1");
  EXPECT_EQ(One("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt > " + highest), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM BypIptCkts WHERE JobID = 2 AND VersionNo = 1 AND CktNo > " + highest), "0");
  EXPECT_EQ(view->GetItemCount(), 10);
}

TEST_F(DevLoopEditTest, ClassAOfAnEightPointModuleKeepsTheFirstFivePoints) {
  // A 2315 module at 10 (Class B) with eleven points at 250-260, and a
  // second at 11 whose eleven points follow them at 261-271, as the high
  // addresses are given out.
  for (int module = 0; module < 2; ++module) {
    const int first = 250 + 11 * module;
    Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
         "Tag, PrimDevAddr, DevOptions) VALUES (2, 1, " + std::to_string(8 + 12 * module) + ", 1, " +
         std::to_string(10 + module) + ", 2315, 6, 1, '" + (module ? "Next Module" : "Zone Module") + "', " +
         std::to_string(first) + ", 0)");
    for (int i = 0; i <= 10; ++i)
      Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable,"
           " Tag, PrimDevAddr) VALUES (2, 1, " + std::to_string(9 + 12 * module + i) + ", 1, " +
           std::to_string(first + i) + ", 2311, 6, 1, 'Point', " + std::to_string(10 + module) + ")");
  }
  const std::string next = Input("GROUP_CONCAT(DevAddr)", "DevType = 2311 AND PrimDevAddr = 11");
  Show();
  const int row = Row("Zone Module");
  EXPECT_TRUE(view->IsItemEditable(row, Options));
  EXPECT_EQ(EntryTexts(row, Options), (std::vector<std::string>{"Class B", "Class A"}));
  EXPECT_FALSE(view->UpdateItemData(row, Options, 1, "Class A"));
  EXPECT_EQ(Input("DevOptions || '/' || ClassA", "DevAddr = 10 AND LoopNo = 1"), "1/1");
  EXPECT_EQ(Input("GROUP_CONCAT(DevAddr)", "DevType = 2311 AND PrimDevAddr = 10"), "250,251,252,253,254");
  // The next module keeps every point, the first at 250 + 11 too.
  EXPECT_EQ(Input("GROUP_CONCAT(DevAddr)", "DevType = 2311 AND PrimDevAddr = 11"), next);
  // Back to Class B: eleven fresh points above every high address.
  EXPECT_FALSE(view->UpdateItemData(Row("Zone Module"), Options, 0, "Class B"));
  EXPECT_EQ(Input("COUNT(*) || '/' || MIN(DevAddr)", "DevType = 2311 AND PrimDevAddr = 10"), "11/272");
  EXPECT_EQ(Input("GROUP_CONCAT(DevAddr)", "DevType = 2311 AND PrimDevAddr = 11"), next);
  EXPECT_EQ(Input("PrimDevAddr || '/' || ClassA", "DevAddr = 10 AND LoopNo = 1"), "272/0");
}

// The Options drop-down of a Class A/B module opens on the module's own
// option, which its cell shows as "Class-A" or "Class-B": a user who leaves
// it as it opened keeps the module as it is (a Class A module opened on
// Class B would lose its points).
TEST_F(DevLoopEditTest, TheOptionsDropDownOpensOnTheModulesOwnOption) {
  const struct {
    const char* tag;
    int type;
    int option;
    const char* cell;
    const char* opensOn;
  } cases[] = {
      {"Mini B", 2309, 0, "Class-B", "Class B"}, {"Mini A", 2309, 1, "Class-A", "Class A"},
      {"Dual A", 2310, 1, "Class-A", "Class A"}, {"Multi B", 2315, 0, "Class-B", "Class B"},
      {"Multi A", 2315, 1, "Class-A", "Class A"},
  };
  int ckt = 8, addr = 10;
  for (const auto& c : cases)
    Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
         "Tag, PrimDevAddr, DevOptions, ClassA) VALUES (2, 1, " + std::to_string(ckt++) + ", 1, " +
         std::to_string(addr++) + ", " + std::to_string(c.type) + ", 6, 1, '" + c.tag + "', -1, " +
         std::to_string(c.option) + ", " + std::to_string(c.option) + ")");
  Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const int row = Row(c.tag);
    EXPECT_EQ(view->List().GetText(row, Options), c.cell);
    Entries entries;
    ASSERT_EQ(view->FillCombo(row, Options, entries), 2);
    const int opened = view->TakeComboSelection();
    ASSERT_GE(opened, 0) << "the drop-down opens on no entry";
    EXPECT_EQ(entries[static_cast<size_t>(opened)].first, c.opensOn);
    EXPECT_EQ(static_cast<int>(entries[static_cast<size_t>(opened)].second), c.option);
  }
}

TEST_F(DevLoopEditTest, AuxiliaryResetAsksWhenTheJobHasNoResetSwitch) {
  // No reset switch, no remote switch input 12, no buzzer-silence reset.
  Exec("UPDATE Options SET ARBuzzSilence = 0 WHERE JobID = 2");
  Exec("DELETE FROM SwComCtrl WHERE JobID = 2 AND SwType = 64 AND Switch = 12");
  Exec("UPDATE InputCircuits SET RemoteSw = 0 WHERE JobID = 2 AND RemoteSw = 12");
  Show();
  const int row = Row("Air Handler A");
  prompt.Answer(ZQ_IDNO);
  EXPECT_FALSE(view->UpdateItemData(row, F3, 1, "AR"));
  EXPECT_TRUE(prompt.WasShown(621));
  EXPECT_EQ(prompt.GetShown().size(), 1u);  // declining shows nothing more
  EXPECT_EQ(Output("AuxReset", "CktNo = 5"), "0");
  prompt.Answer(ZQ_IDYES);
  EXPECT_TRUE(view->UpdateItemData(row, F3, 1, "AR"));
  EXPECT_EQ(Output("AuxReset", "CktNo = 5"), "1");
}

}  // namespace

namespace {

using namespace zqdevloop;

class DevLoopLevelsTest : public DevLoopTest {};

TEST_F(DevLoopLevelsTest, SensitivityListsFollowTheDeviceType) {
  doc.Open(1, 1);
  struct Case {
    uint8_t loopNo;
    const char* tag;
    size_t count;
    const char* first;
    const char* last;
  } cases[] = {
      {1, "Atrium Beam", 246, "0.4 mA", "24.9 mA"},
      {2, "Server Room Ion", 3, "2.25% HOT", "2.75% COLD"},
  };
  for (const Case& c : cases) {
    CZQNodeLoop node(0, c.loopNo, 8, false);
    CZQVwDevLoop view;
    Start(view, node);
    const int row = RowOf(view, Tag1, c.tag);
    ASSERT_GE(row, 0) << c.tag;
    EXPECT_TRUE(view.IsItemEditable(row, Sens)) << c.tag;
    Entries entries;
    ASSERT_EQ(view.FillCombo(row, Sens, entries), static_cast<int>(c.count)) << c.tag;
    EXPECT_EQ(entries.front().first, c.first);
    EXPECT_EQ(entries.back().first, c.last);
  }
}

// Sens of several rows: rows whose device types share one list (the
// photo detectors' circuit levels, the heat detectors' three settings) are
// offered that list and each selected row stores the chosen level; rows of
// lists that differ get none, so the edit is refused.
TEST_F(DevLoopLevelsTest, SensOfSeveralRowsOfOneLevelGroupTakesTheirList) {
  doc.Open(1, 1);
  // Three heat detectors of the three heat types beside the photo detectors
  // (2304), the photo/heat detector (2305) and the beam detector (2317).
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag, "
       "PrimDevAddr, DaySens, NightSens) VALUES (1, 1, 15, 1, 20, 2321, 0, 1, 'Heat Ion', -1, 10, 10), "
       "(1, 1, 16, 1, 21, 2324, 0, 1, 'Heat Photo', -1, 10, 10), (1, 1, 17, 1, 22, 2325, 0, 1, 'Heat CO', -1, 10, 10)");
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  struct Case {
    std::vector<const char*> tags;
    size_t entries;  // 0: refused
    std::vector<int> ckts;
  } cases[] = {
      {{"Lobby Smoke", "Kitchen Photo/Heat"}, 0, {0, 2}},           // one circuit-level list
      {{"Kitchen Photo/Heat", "Lobby Smoke", "Corridor Smoke"}, 0, {2, 0, 1}},
      {{"Heat Ion", "Heat Photo", "Heat CO"}, 3, {15, 16, 17}},     // one heat list
      {{"Heat CO", "Heat Ion"}, 3, {17, 15}},
      {{"Lobby Smoke", "Heat Ion"}, 0, {}},                         // lists that differ
      {{"Heat Photo", "Atrium Beam"}, 0, {}},
      {{"Kitchen Photo/Heat", "Atrium Beam"}, 0, {}},
  };
  Entries levels;
  view.FillCombo(RowOf(view, Tag1, "Lobby Smoke"), Sens, levels);
  ASSERT_GT(levels.size(), 1u);
  cases[0].entries = cases[1].entries = levels.size();
  const std::string path = db.JobDbPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags.front() + std::string(" with ") + c.tags.back());
    std::vector<int> rows;
    for (const char* tag : c.tags) rows.push_back(RowOf(view, Tag1, tag));
    SelectRows(view, rows);
    Entries entries;
    ASSERT_EQ(view.FillCombo(rows.front(), Sens, entries), static_cast<int>(c.entries));
    if (c.entries == 0) continue;
    // The list control stores the chosen entry in every selected row.
    const auto& chosen = entries[1];
    const CZQVersionSnapshot before(path, 1, 1);
    for (int row : rows) EXPECT_TRUE(view.UpdateItemData(row, Sens, chosen.second, chosen.first));
    for (int ckt : c.ckts)
      EXPECT_EQ(One("SELECT DaySens FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND CktNo = " +
                    std::to_string(ckt)),
                std::to_string(chosen.second));
    // Only the selected circuits' rows changed.
    for (const std::string& change : before.Diff(CZQVersionSnapshot(path, 1, 1))) {
      bool selected = false;
      for (int ckt : c.ckts) selected = selected || change.find("CktNo=" + std::to_string(ckt) + ",") != std::string::npos;
      EXPECT_TRUE(change.rfind("[InputCircuits]", 0) == 0 && selected) << change;
    }
  }
}

TEST_F(DevLoopLevelsTest, SignalTypeChangesTakeTheirStatusCorrelations) {
  // Products 1 to 6: an output leaving the signal types loses its status
  // correlations 8 and 10; one joining them outside any output zone gets them.
  Exec("DELETE FROM BypOptCkts WHERE JobID = 2 AND CktNo = 5");
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  const std::string count = "SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt = 5";
  ASSERT_TRUE(view.UpdateItemData(RowOf(view, Tag1, "Air Handler A"), Type, 13, ""));
  EXPECT_EQ(One(count), "2");
  EXPECT_TRUE(view.UpdateItemData(RowOf(view, Tag1, "Air Handler A"), Type, 15, ""));
  EXPECT_EQ(One(count), "0");
  // A correlation already there is kept, not added twice.
  Exec("INSERT INTO StatusCorrs (JobID, VersionNo, Status, OptCkt) VALUES (2, 1, 8, 5)");
  EXPECT_TRUE(view.UpdateItemData(RowOf(view, Tag1, "Air Handler A"), Type, 14, ""));
  EXPECT_EQ(One(count), "2");
  EXPECT_EQ(One("SELECT ProcessType FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 5"), "14");
}

// A new process type keeps every LED group that fits it: one of the
// circuit type of the new process type, or of the general kinds that fit any
// circuit of its side. Only the others go, with message 549; the type chosen
// again drops nothing. Rows of other circuits stay as they were.
TEST_F(DevLoopLevelsTest, RetypedCircuitsLeaveLedGroupsThatDoNotFit) {
  // Reception Smoke (a smoke alarm) shows on group 0 ("Zone Alarm") and 1
  // ("Zone Trouble"); here also on 98 ("Ipt Zone Alarm", any input) and 99
  // ("Zone Supervisory", supervisory circuits only). Door Release (a relay)
  // shows on 4 ("Relay Active") and 5 ("Zone Trouble").
  Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, Tag, LedType) VALUES (2, 1, 98, 'Any input', 1), "
       "(2, 1, 99, 'Supervisory', 89)");
  Exec("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (2, 1, 98, 0, 0), (2, 1, 99, 0, 0)");
  const auto groups = [&](const char* table, const char* column, int ckt) {
    return One(ZQFormat("SELECT GROUP_CONCAT(LedGrp) FROM (SELECT LedGrp FROM %s WHERE JobID = 2 AND VersionNo = 1 "
                        "AND %s = %d ORDER BY LedGrp)",
                        table, column, ckt));
  };
  ASSERT_EQ(groups("LedIpts", "IptCkt", 0), "0,1,98,99");
  ASSERT_EQ(groups("LedOpts", "OptCkt", 4), "4,5");
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  struct Case {
    const char* tag;
    int type;
    bool output;
    int ckt;
    const char* left;  // the circuit's groups afterwards
    bool told;         // message 549
  } cases[] = {
      {"Reception Smoke", 0, false, 0, "0,1,98,99", false},  // the same type: even the misfit stays
      {"Reception Smoke", 1, false, 0, "0,1,98", true},      // Alarm: only the supervisory group goes
      {"Reception Smoke", 5, false, 0, "0,1,98", false},     // another alarm type: nothing goes
      {"Reception Smoke", 3, false, 0, "1,98", true},        // Supervisory: the zone alarm LED goes
      {"Door Release", 16, true, 4, "4,5", false},           // another relay type: nothing goes
      {"Door Release", 13, true, 4, "5", true},              // Signal: the relay LED goes
  };
  const std::string path = db.JobDbPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " to " + std::to_string(c.type));
    const CZQVersionSnapshot before(path, 2, 1);
    const size_t mark = prompt.GetShown().size();
    view.UpdateItemData(RowOf(view, Tag1, c.tag), Type, static_cast<uint32_t>(c.type), "");
    EXPECT_EQ(One(ZQFormat("SELECT ProcessType FROM %s WHERE JobID = 2 AND VersionNo = 1 AND CktNo = %d",
                           c.output ? "OutputCircuits" : "InputCircuits", c.ckt)),
              std::to_string(c.type));
    EXPECT_EQ(c.output ? groups("LedOpts", "OptCkt", c.ckt) : groups("LedIpts", "IptCkt", c.ckt), c.left);
    bool told = false;
    for (size_t i = mark; i < prompt.GetShown().size(); ++i) told = told || prompt.GetShown()[i].stringId == 549;
    EXPECT_EQ(told, c.told);
    // Nothing of any other circuit changed.
    for (const std::string& change : before.Diff(CZQVersionSnapshot(path, 2, 1))) {
      const std::string own = (c.output ? "OptCkt=" : "IptCkt=") + std::to_string(c.ckt);
      const std::string self = "CktNo=" + std::to_string(c.ckt);
      const bool circuitRow = change.rfind(c.output ? "[OutputCircuits]" : "[InputCircuits]", 0) == 0;
      EXPECT_TRUE(change.find(own) != std::string::npos || (circuitRow && change.find(self) != std::string::npos))
          << change;
    }
  }
}

}  // namespace
