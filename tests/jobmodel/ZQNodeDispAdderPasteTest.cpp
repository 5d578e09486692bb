// Pasting display items: the search for a block of free items, full and
// reference copies, the errors of items that cannot go where they are
// pasted, several copies, moves, and the copy of a whole adder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQError.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeDispAdderLedTracker.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQVisitorPasteItem.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "tests/jobmodel/ZQDispAdderFixture.h"

namespace {

// Pastes display items and whole adders with CZQNodeDispAdder and checks the result by reading the
// job's tables back. The tests write source items with AssignItem, turn them into keys with Keys,
// send the keys through Paste, and compare groups and assignments at the target. A key carries the
// assignment its item had when the key was made, so a source has to be assigned or altered first.
// Options go in through doc.displaySpecial and messages come out through prompt; both keep their
// state between the pastes of one test.
class DispAdderPasteTest : public CZQDispAdderFixture {
protected:
  // The keys of items as the adder's list makes them.
  std::vector<uint32_t> Keys(uint8_t cpu, uint8_t frame, std::initializer_list<int> leds) {
    // The adder type is 3 whatever the frame, since the frame number is passed to each call. An
    // unassigned LED gives a key too, with assignment 0.
    CZQNodeDispAdder source(cpu, 3, frame, false);
    source.OpenItemSets();
    std::vector<uint32_t> keys;
    for (int led : leds)
      keys.push_back(*CZQNodeDispAdder::MakeItemKey(
          cpu, frame, static_cast<uint8_t>(led),
          source.GetItemAssignment(FrameType(cpu, frame), frame, static_cast<uint8_t>(led))));
    return keys;
  }
  long long Group(int cpu, int frame, int led) {
    // MIN gives one number even where LedLookup has several rows for an LED.
    return Count("SELECT MIN(LedGrp) FROM LedLookup WHERE JobID = 40 AND CPUNo = " + std::to_string(cpu) +
                 " AND FrameNo = " + std::to_string(frame) + " AND LedNo = " + std::to_string(led));
  }
  // Returns the kind in the high byte and the detail in the low byte, so 0x302 is kind 3 with
  // detail 2. A new node is opened for each call, so the answer comes from the stored rows and not
  // from sets opened before a paste.
  uint16_t Assignment(uint8_t cpu, uint8_t adderType, uint8_t frame, uint8_t led) {
    CZQNodeDispAdder node(cpu, adderType, frame, false);
    node.OpenItemSets();
    return node.GetItemAssignment(FrameType(cpu, frame), frame, led);
  }
  // A target of -1 names no item; the pastes here then fill the frame from its first free LED on.
  void Paste(uint8_t cpu, uint8_t adderType, uint8_t frame, const std::vector<uint32_t>& keys, int mode,
             int32_t target = -1) {
    CZQNodeDispAdder node(cpu, adderType, frame, false);
    node.PasteData(ZQ_CF_DISPLAY_ITEMS, keys, mode, target);
  }
};

TEST_F(DispAdderPasteTest, TheTrackerFindsRunsOfFreeItems) {
  CZQNodeDispAdder node(0, 3, 1, false);
  node.AssignItem(1, 6, 5, 0);
  node.AssignItem(1, 20, 5, 0);
  node.OpenItemSets();
  CZQNodeDispAdderLedTracker tracker(node);
  // 255 as the start LED begins at LED 0 of the frame, while another number begins after that LED.
  ASSERT_TRUE(tracker.FindUnusedBlock(3, 1, 255, 2, false));
  uint8_t frame = 0;
  uint8_t led = 0;
  std::vector<int> walked;
  while (tracker.HasBlock() && tracker.NextFreeItem(frame, led)) walked.push_back(frame * 100 + led);
  EXPECT_EQ(walked, (std::vector<int>{100, 102, 104}));  // the block ends at the assigned LED 6
  // The run 0, 2, 4 has three items and is too short for four, so the search passes LED 6 and
  // takes the run from 8 on.
  ASSERT_TRUE(tracker.FindUnusedBlock(4, 1, 255, 2, false));
  ASSERT_TRUE(tracker.NextFreeItem(frame, led));
  EXPECT_EQ(led, 8);
  // With the last argument true only the run at the start counts: 0, 2, 4 is one short of four,
  // and the longer run from 8 is not tried.
  EXPECT_FALSE(tracker.FindUnusedBlock(4, 1, 255, 2, true));  // stops at LED 6
  // From after LED 16: 18 is free, 20 is used, and frame 2 is searched from after 20.
  EXPECT_FALSE(tracker.FindUnusedBlock(3, 1, 16, 3, true));
  // The three items asked for are a minimum, and the walk goes on to the end of the block. LED 22
  // is the last item of frame 1, then frame 2 adds eight items three LEDs apart, 200 to 221, which
  // makes nine.
  ASSERT_TRUE(tracker.FindUnusedBlock(3, 1, 20, 3, false));  // 22, then frame 2 from its first LED
  walked.clear();
  while (tracker.HasBlock() && tracker.NextFreeItem(frame, led)) walked.push_back(frame * 100 + led);
  EXPECT_EQ(walked, (std::vector<int>{122, 200, 203, 206, 209, 212, 215, 218, 221}));
  ExpectNoAssertion();
}

TEST_F(DispAdderPasteTest, AFullCopyTakesTagAndCorrelationsAndKeepsGaps) {
  CZQNodeDispAdder source(0, 3, 1, false);
  source.AssignItem(1, 0, 3, 255);
  source.AssignItem(1, 4, 5, 0);
  // The tag goes to the group on LED 0 alone. The second LED of the zone item has a group of its
  // own, which stays untagged, so one copy raises the count of 'North' from 1 to 2.
  Exec("UPDATE LedDefinitions SET Tag = 'North' WHERE JobID = 40 AND LedGrp = " + std::to_string(Group(0, 1, 0)));
  const int smoke = Input(2, 1, 259);
  Exec("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (40, 1, " +
       std::to_string(Group(0, 1, 0)) + ", " + std::to_string(smoke) + ", 1)");
  // LED 2 is unassigned and goes along as a key with assignment 0. It holds its place in the
  // block, so the item from LED 4 lands on LED 4 and not on LED 2.
  Paste(0, 3, 5, Keys(0, 1, {0, 2, 4}), ZQ_PASTE_COPY);
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(Assignment(0, 3, 5, 0), 0x302);
  EXPECT_EQ(Assignment(0, 3, 5, 2), 0);
  EXPECT_EQ(Assignment(0, 3, 5, 4), 0x50A);
  // A full copy gets a group of its own, so later changes to one of the two do not reach the other
  // through a shared group.
  EXPECT_NE(Group(0, 5, 0), Group(0, 1, 0));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedDefinitions WHERE JobID = 40 AND Tag = 'North'"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedIpts WHERE JobID = 40 AND IptCkt = " + std::to_string(smoke)), 2);
  ExpectNoAssertion();
  ExpectConsistent();
}

TEST_F(DispAdderPasteTest, AReferenceCopySharesTheGroupsOfItsSource) {
  CZQNodeDispAdder source(0, 3, 1, false);
  source.AssignItem(1, 0, 3, 255);
  source.AssignItem(1, 2, 1, 5);
  // The first option is the number of copies, and the third asks for a reference copy.
  doc.displaySpecial = DisplayPasteOptions{1, 1, 1};
  Paste(1, 3, 0, Keys(0, 1, {0, 2}), ZQ_PASTE_SPECIAL);
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(Group(1, 0, 0), Group(0, 1, 0));
  // The zone item covers two LEDs with a group each, so LED 1 must share the group of its source
  // just as LED 0 does.
  EXPECT_EQ(Group(1, 0, 1), Group(0, 1, 1));
  EXPECT_EQ(Assignment(1, 3, 0, 0), 0x302);
  EXPECT_EQ(Assignment(1, 3, 0, 2), 0x105);
  ExpectConsistent();
}

TEST_F(DispAdderPasteTest, ItemsThatCannotGoThereAreRefused) {
  CZQNodeDispAdder cpu0(0, 3, 1, false);
  cpu0.AssignItem(2, 3, 11, 255);  // slide switch on the 8 switch frame
  cpu0.AssignItem(3, 0, 13, 0);    // telephone selector, not correlated
  cpu0.AssignItem(3, 2, 13, 0);    // telephone selector with an output
  // The output is tied to the group on LED 2 alone. LED 0 of the same frame stays without one,
  // which lets the rows below tell a correlated selector from an uncorrelated one.
  const int phone = Output(2, 6, 268);
  Exec("INSERT INTO LedOpts (JobID, VersionNo, LedGrp, OptCkt, ChkActive) VALUES (40, 1, " +
       std::to_string(Group(0, 3, 2)) + ", " + std::to_string(phone) + ", 1)");
  CZQNodeDispAdder cpu3(3, 10, 0, false);
  cpu3.AssignItem(0, 0, 15, 255);
  // A custom LED (of an LED type of no category) at LED 0 of frame 1.
  cpu0.AssignItem(1, 0, 3, 255);
  // LED type 0 belongs to no kind, so a key made after this update holds 0xFF in the high byte and
  // the LED type in the low byte, 0xFF00. A key made before it would still hold 0x302.
  Exec("UPDATE LedDefinitions SET LedType = 0 WHERE JobID = 40 AND LedGrp = " + std::to_string(Group(0, 1, 0)));
  const uint32_t custom = Keys(0, 1, {0}).front();
  ASSERT_EQ(CZQNodeDispAdder::KeyAssignment(custom), 0xFF00);
  // Twelve unassigned items of frame 5, with the last key doubled, make thirteen keys. That is
  // more than the eight switches of the target frame, whichever way the double is counted.
  std::vector<uint32_t> thirteen = Keys(0, 5, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22});
  thirteen.push_back(thirteen.back());
  struct Row {
    const char* what;
    uint8_t cpu, adderType, frame;
    std::vector<uint32_t> keys;
    bool reference;
    int shown;
  };
  const std::vector<Row> rows = {
      {"no room on the 8 switch frame", 0, 5, 2, thirteen, false, 1317},
      {"custom", 1, 3, 0, {custom}, false, 1318},
      {"slide switch on a 12 switch frame", 1, 3, 0, Keys(0, 2, {3}), false, 1320},
      {"reference of a slide switch", 1, 4, 1, Keys(0, 2, {3}), true, 1325},
      {"reference of an uncorrelated selector", 1, 8, 2, Keys(0, 3, {0}), true, 1347},
      {"correlated selector onto its own CPU", 0, 8, 3, Keys(0, 3, {2}), false, 1348},
      {"reference of panel LEDs", 3, 10, 0, Keys(3, 0, {0}), true, 1350},
  };
  for (const Row& r : rows) {
    prompt.Clear();
    // Counted before each paste, so a refused paste that still wrote some of its items shows up as
    // a difference.
    const long long leds = Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 40");
    doc.displaySpecial = DisplayPasteOptions{1, 1, r.reference ? 1 : 0};
    Paste(r.cpu, r.adderType, r.frame, r.keys, ZQ_PASTE_SPECIAL);
    EXPECT_TRUE(prompt.WasShown(r.shown)) << r.what;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 40"), leds) << r.what;
  }
  // A correlated selector goes as a reference copy to another CPU.
  prompt.Clear();
  // The options of the last row are cleared and the mode is a plain copy. It is therefore the item
  // itself that turns the paste into a reference copy, as the equal group numbers show.
  doc.displaySpecial.reset();
  Paste(1, 8, 2, Keys(0, 3, {2}), ZQ_PASTE_COPY);
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(Group(1, 2, 0), Group(0, 3, 2));
  ExpectNoAssertion();
  ExpectConsistent();
}

TEST_F(DispAdderPasteTest, SeveralCopiesStopAtTheFirstThatFindsNoRoom) {
  CZQNodeDispAdder source(0, 3, 1, false);
  for (int led : {0, 2, 4, 6, 8}) source.AssignItem(1, static_cast<uint8_t>(led), 5, 0);
  // Three copies of five items need fifteen places, and frame 5 has twelve of two LEDs each. Two
  // copies fill ten, and the two places left are too few for the third.
  doc.displaySpecial = DisplayPasteOptions{3, 1, 0};
  Paste(0, 3, 5, Keys(0, 1, {0, 2, 4, 6, 8}), ZQ_PASTE_SPECIAL);
  EXPECT_TRUE(prompt.WasShown(1317));
  // 1317 reports the copy that failed. 180 follows as the last message and gives the number of
  // copies made, so its text is read from the back of the list.
  ASSERT_TRUE(prompt.WasShown(180));
  EXPECT_NE(prompt.GetShown().back().text.find("2 copies"), std::string::npos);
  // Two copies of five items with one row each: what was pasted before the failure stays.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 5"), 10);
  ExpectConsistent();
}

TEST_F(DispAdderPasteTest, AMoveDeletesTheSourcesAndATargetStartsTheSearch) {
  CZQNodeDispAdder source(0, 3, 1, false);
  source.AssignItem(1, 0, 5, 0);
  source.AssignItem(1, 2, 3, 255);
  // A target is an item key, here LED 8 of frame 5 without an assignment. The parameter is signed,
  // as -1 stands for no target, hence the cast below.
  const uint32_t target = *CZQNodeDispAdder::MakeItemKey(0, 5, 8, 0);
  Paste(0, 3, 5, Keys(0, 1, {0, 2}), ZQ_PASTE_MOVE, static_cast<int32_t>(target));
  // The search starts at the target, so the items from LEDs 0 and 2 go to 8 and 10.
  EXPECT_EQ(Assignment(0, 3, 5, 8), 0x50A);
  EXPECT_EQ(Assignment(0, 3, 5, 10), 0x302);
  // Zero rows also means that LED 3, the second LED of the zone item, went together with LED 2.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 1"), 0);
  ExpectConsistent();
}

TEST_F(DispAdderPasteTest, AWholeAdderIsCopiedOntoAnotherCPU) {
  CZQNodeDispAdder source(0, 3, 1, false);
  source.AssignItem(1, 0, 3, 255);
  source.AssignItem(1, 4, 1, 12);
  CZQNodeDispAdder target(1, 3, 3, false);
  // Works from node to node without keys. The items keep their LEDs 0 and 4 while the CPU changes
  // from 0 to 1 and the frame from 1 to 3.
  EXPECT_TRUE(target.PasteFrames(source, 1, 0));
  EXPECT_EQ(FrameType(1, 3), 1);
  EXPECT_EQ(Assignment(1, 3, 3, 0), 0x302);
  EXPECT_EQ(Assignment(1, 3, 3, 4), 0x10C);
  ExpectNoAssertion();
  ExpectConsistent();
}

// A switch item of a manual control (bypass zone, auto/manual push) whose
// LEDs another program or an import stored without the switch row: a full
// copy of it is refused naming the switch, and writes nothing.
struct SSwitchItem {
  // Expected back in the high byte of the assignment, while value is only handed to AssignItem.
  uint8_t kind;
  uint8_t value;
  uint8_t targetAdder;  // the adder pasted on, at its first frame
  uint8_t targetFrame;
};
class StoredSwitchItemPasteTest : public DispAdderPasteTest, public ::testing::WithParamInterface<SSwitchItem> {};

TEST_P(StoredSwitchItemPasteTest, WithoutItsSwitchRowAFullCopyIsRefused) {
  CZQNodeDispAdder source(0, 3, 1, false);
  source.AssignItem(0, 0, GetParam().kind, GetParam().value);
  ASSERT_EQ(Assignment(0, 3, 0, 0) >> 8, GetParam().kind);
  ASSERT_GT(Count("SELECT COUNT(*) FROM SwManCtrl WHERE JobID = 40"), 0);
  Exec("DELETE FROM SwManCtrl WHERE JobID = 40");
  // The kind is still read back after the switch row is gone. The key made below therefore
  // describes a switch item, and the missing row comes to light only during the paste.
  ASSERT_EQ(Assignment(0, 3, 0, 0) >> 8, GetParam().kind);
  // Packs three counts into one number: 3 lookup rows, 2 definitions and 1 switch row give 30201.
  // The digits stay apart as long as the last two counts are below 100.
  const char* const kRows =
      "SELECT (SELECT COUNT(*) FROM LedLookup WHERE JobID = 40) * 10000 + (SELECT COUNT(*) FROM LedDefinitions WHERE "
      "JobID = 40) * 100 + (SELECT COUNT(*) FROM SwManCtrl WHERE JobID = 40)";
  const long long rows = Count(kRows);
  Paste(0, GetParam().targetAdder, GetParam().targetFrame, Keys(0, 0, {0}), ZQ_PASTE_COPY);
  // Has to stop the test on failure, because the next checks read element 0.
  ASSERT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(prompt.GetShown()[0].stringId, static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_LOOKUP));
  EXPECT_NE(prompt.GetShown()[0].text.find("[SwManCtrl]"), std::string::npos) << prompt.GetShown()[0].text;
  EXPECT_EQ(Count(kRows), rows);
  ExpectNoAssertion();
}

// The first case pastes on frame 0, which also holds the source item, the second on frame 5
// through another adder.
INSTANTIATE_TEST_SUITE_P(ManualControlItems, StoredSwitchItemPasteTest,
                         ::testing::Values(SSwitchItem{ZQ_DK_BYP_ZONE, 30, 0, 0},
                                           SSwitchItem{ZQ_DK_AUTOMAN_PUSH, 70, 3, 5}));

TEST_F(DispAdderPasteTest, WholeAdderErrors) {
  // 306: a CPU of type 16 takes frames 0 to 4 only.
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (40, 1, 3, 1, 13), "
       "(40, 1, 3, 2, 13), (40, 1, 3, 3, 13), (40, 1, 3, 4, 13)");
  // Stays 0 if nothing is thrown, and the check after the try block then fails.
  int code = 0;
  try {
    // Frames 0 to 4 are taken by now, so the copy would need frame 5, one past the limit.
    CZQNodeDispAdder target(3, 10, 5, false);
    target.PasteFrames(CZQNodeDispAdder(3, 10, 0, false), 1, 0);
  } catch (const CZQError& e) {
    code = e.GetCode();
  }
  EXPECT_EQ(code, 306);
  // 344: the phone of a selector already has a select switch on the target CPU.
  const int phone = Output(2, 6, 268);
  // Ties a switch on frame 3 of CPU 0 and one on frame 2 of CPU 1 to the same phone. Copying the
  // first to frame 3 of CPU 1 would give that CPU two select switches for one phone.
  for (int cpu : {0, 1}) {
    const int sw = Input(0, 0, 1024);
    Exec("INSERT INTO SwInputs (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, IptCkt) VALUES (40, 1, " +
         std::to_string(cpu) + ", " + (cpu == 0 ? "3" : "2") + ", 0, " + std::to_string(sw) + ")");
    Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (40, 1, " + std::to_string(sw) + ", " +
         std::to_string(phone) + ")");
  }
  code = 0;
  std::string circuit;
  try {
    CZQNodeDispAdder target(1, 8, 3, false);
    target.PasteFrames(CZQNodeDispAdder(0, 8, 3, false), 1, 0);
  } catch (const CZQError& e) {
    code = e.GetCode();
    // For error 344 the location holds the number of the circuit in conflict, as text.
    circuit = e.GetLocation();
  }
  EXPECT_EQ(code, 344);
  EXPECT_EQ(circuit, std::to_string(phone));
}

}  // namespace

namespace {

TEST_F(DispAdderPasteTest, PastingAnAnnunciatorCopiesItsAddersOnce) {
  Exec("UPDATE Jobs SET ProductType = 2 WHERE JobID = 40");
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (40, 1, 5, 16, '')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (40, 1, 5, 0, 4)");
  // The standard switches of the base frame, as a new annunciator gets them.
  Exec("INSERT INTO SwComCtrl (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, SwType, Switch) VALUES "
       "(40, 1, 5, 0, 0, 64, 3), (40, 1, 5, 0, 1, 64, 2)");
  CZQNodeDispAdder base(5, 22, 0, false);
  base.AssignItem(0, 12, 15, 255);
  CZQNodeJobDetails target(false);
  const DisplayPasteOptions options;
  const int made = ZQRunPasteCopies(
      1,
      [&](CZQVisitorPasteItem& visitor) {
        CSetCPUConfigSYS cpu;
        // ASSERT_TRUE returns from the lambda only. After a failed open the test body goes on, and
        // the checks on the copy below run all the same.
        ASSERT_TRUE(cpu.OpenCPU(40, 1, 5));
        cpu.Accept(visitor);
      },
      [&] { return std::make_unique<CZQVisitorPasteItem>(&target, &options); });
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(prompt.GetShown().empty());
  // The number of the new CPU is not handed back, so the copy is found as the CPU of type 16 that
  // is neither the source, 5, nor CPU 3.
  const long long copy =
      Count("SELECT MAX(CPUNo) FROM CPUConfig WHERE JobID = 40 AND CPUType = 16 AND CPUNo NOT IN (3, 5)");
  ASSERT_GE(copy, 0);
  const std::string on = " WHERE JobID = 40 AND CPUNo = " + std::to_string(copy);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames" + on), 1);
  EXPECT_GE(Count("SELECT COUNT(*) FROM SwComCtrl" + on), 2);
  // Switches 0 and 1 must appear once each. Standard rows made for the new annunciator and rows
  // copied from the source would add up to four if both were kept.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwComCtrl" + on + " AND SwitchNo IN (0, 1)"), 2);
  EXPECT_EQ(Assignment(static_cast<uint8_t>(copy), 22, 0, 12), 0xF58);
  ExpectConsistent();
}

}  // namespace
