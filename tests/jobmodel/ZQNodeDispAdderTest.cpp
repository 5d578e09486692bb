// The display-adder node: the assignment kinds of LED types, the kinds a
// frame allows, every kind written by AssignItem and read back by
// GetItemAssignment, item keys, and the deletes of items and adders.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ZQError.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQDispAdderFixture.h"

namespace {

// Checks how a display-adder node classifies, stores and deletes its items. The DispAdderKinds
// tests call static functions and need no database: LED type to kind, the kinds a frame allows,
// and the packing of keys. The tests on this fixture write items with AssignItem, reopen the sets
// with OpenItemSets and read the rows back through GetItemAssignment or SQL. Questions to the user
// are answered beforehand through prompt.Answer, and the document double in doc records updates
// and supplies the outcome of correlation pastes.
class DispAdderTest : public CZQDispAdderFixture {};

TEST(DispAdderKinds, LedTypesFallIntoTheirKinds) {
  // The pairs sit at the edges of the ranges: LED types 1 and 6 are kind 3, and 7 is already kind
  // 4. 255 means that a type belongs to no kind, as with 11 and 72 in the gaps.
  const std::pair<int, int> rows[] = {
      {0, 255}, {1, 3},  {6, 3},  {7, 4},   {9, 4},   {10, 5},  {11, 255}, {30, 6},  {36, 6},  {37, 255},
      {40, 7},  {46, 7}, {60, 8}, {63, 8},  {64, 255}, {65, 9}, {68, 9},   {70, 10}, {71, 10}, {72, 255},
      {73, 11}, {74, 11}, {83, 13}, {84, 255}, {85, 255}, {86, 14}, {87, 14}, {88, 15}, {91, 15}, {92, 16},
      {93, 16}, {94, 17}, {95, 255}, {200, 255}};
  for (const auto& [ledType, kind] : rows)
    EXPECT_EQ(CZQNodeDispAdder::GetAssignmentCategory(static_cast<uint8_t>(ledType)), kind) << "LED type " << ledType;
}

TEST(DispAdderKinds, FramesAllowTheirKinds) {
  struct Row {
    int cpuType;
    int frameType;
    int led;
    std::set<int> kinds;
  };
  // CPU type, frame type and LED decide together. On frame type 3, LED 0 takes kinds 1, 6 and 8,
  // which need its switch, while LED 2 takes none of them.
  const Row rows[] = {
      {0, 1, 0, {1, 2, 3, 4, 5, 7, 9, 10}},
      {1, 2, 0, {11, 12}},
      {6, 5, 3, {11, 12}},
      {17, 3, 0, {1, 2, 3, 4, 5, 6, 8}},   // LED 0 has switch 8
      {17, 3, 2, {2, 3, 4, 5}},            // LED 2 has none
      {0, 4, 2, {1, 2, 3, 4, 5, 6, 8}},
      {0, 8, 0, {13}},
      {0, 9, 1, {14}},
      {0, 0, 0, {2, 3, 4, 5}},
      {1, 6, 0, {2, 3, 4, 5}},
      {6, 7, 0, {2, 3, 4, 5}},
      {0, 12, 0, {}},
      {7, 0, 0, {15, 16, 17}},
      {8, 14, 0, {17}},
      {9, 15, 0, {17}},
      {9, 1, 0, {}},
      {16, 0, 0, {2, 15, 16, 17}},
      {19, 13, 0, {2, 15, 16, 17}},
      {20, 4, 2, {1, 2}},                  // an item of one LED: no zone LED pair
      {20, 4, 12, {2, 15, 16, 17}},        // from LED 12 on the items have two LEDs
      {255, 12, 2, {2}},                   // LED 2 of frame type 12 has no switch
      {255, 12, 0, {1, 2}},
      {16, 14, 0, {17}},
      {16, 1, 0, {}},
  };
  for (const Row& r : rows) {
    std::set<int> allowed;
    // Also tries 0 and the numbers above 17, the highest kind in the table. Whole sets are
    // compared, so a kind allowed by mistake fails a row just as a missing one does.
    for (int kind = 0; kind <= 20; ++kind)
      if (CZQNodeDispAdder::IsAssignmentAllowed(static_cast<uint8_t>(r.cpuType), static_cast<uint8_t>(kind),
                                                static_cast<uint8_t>(r.frameType), static_cast<uint8_t>(r.led)))
        allowed.insert(kind);
    EXPECT_EQ(allowed, r.kinds) << "CPU type " << r.cpuType << ", frame type " << r.frameType << ", LED " << r.led;
  }
}

TEST(DispAdderKinds, KeysHoldFramesUpTo13AndCustomItems) {
  // 0xFF in the high byte is the custom kind, far above the numbered ones, and must come back
  // together with its low byte, 5.
  const auto key = CZQNodeDispAdder::MakeItemKey(9, 13, 94, 0xFF05);
  ASSERT_TRUE(key.has_value());
  const SZQDisplayItem item = ZQDecodeDisplayItem(*key);
  EXPECT_EQ(item.cpu, 9u);
  EXPECT_EQ(item.frame, 13u);
  EXPECT_EQ(item.led, 94u);
  EXPECT_EQ(CZQNodeDispAdder::KeyAssignment(*key), 0xFF05);
  EXPECT_EQ(CZQNodeDispAdder::KeyAssignment(*CZQNodeDispAdder::MakeItemKey(8, 7, 2, 0x0E56)), 0x0E56);
  // If the frame had only three bits, frame 8 would run over into the CPU number, and these two
  // keys would be equal.
  EXPECT_NE(*CZQNodeDispAdder::MakeItemKey(0, 8, 0, 0), *CZQNodeDispAdder::MakeItemKey(1, 0, 0, 0));
}

TEST_F(DispAdderTest, EveryKindIsReadBackAsWritten) {
  struct Row {
    int cpu;
    int frame;
    int led;
    int kind;
    int value;
    int expected;
  };
  // In 0x50A the kind is 5 and the LED type 10. Value 255 leaves the detail to AssignItem, which
  // takes LED type 7 for kind 4. For kind 1 the value 140 is 128 + 12, where the 128 selects
  // switch type 65. Kinds 2 and 3 both end in LED type 2, so the low byte alone does not tell the
  // kind.
  const Row rows[] = {
      {0, 1, 0, 1, 12, 0x10C},    // Auxiliary Reset: switch type 64, code 12
      {0, 1, 2, 1, 140, 0x18C},   // switch type 65, code 12
      {0, 2, 0, 12, 3, 0xC00},    // always switch type 65, code 13
      {0, 1, 4, 2, 255, 0x202},
      {0, 1, 6, 3, 255, 0x302},
      {0, 1, 8, 4, 255, 0x407},
      {0, 1, 10, 5, 3, 0x50A},
      {0, 1, 12, 6, 255, 0x61E},
      {0, 1, 14, 7, 255, 0x728},
      {0, 1, 16, 8, 255, 0x83C},
      {0, 1, 18, 9, 66, 0x942},
      {0, 1, 20, 10, 255, 0xA46},
      {0, 2, 3, 11, 255, 0xB49},
      {0, 3, 0, 13, 0, 0xD53},
      {0, 4, 1, 14, 0, 0xE56},
      {3, 0, 0, 15, 255, 0xF58},
      {3, 0, 2, 16, 93, 0x105D},
      {3, 0, 4, 17, 0, 0x115E},
      {0, 1, 22, 0, 2, 0},
      {0, 1, 22, 18, 2, 0},
  };
  // The rows share one database, so each stored item has an LED of its own. LED 22 of frame 1
  // serves twice, for kinds 0 and 18, which read back as unassigned.
  for (const Row& r : rows) {
    CZQNodeDispAdder node(static_cast<uint8_t>(r.cpu), r.cpu == 3 ? 10 : 3, static_cast<uint8_t>(r.frame), false);
    node.AssignItem(static_cast<uint8_t>(r.frame), static_cast<uint8_t>(r.led), static_cast<uint8_t>(r.kind),
                    static_cast<uint8_t>(r.value));
    // Opened after AssignItem, so that the sets include the rows just written.
    node.OpenItemSets();
    EXPECT_EQ(node.GetItemAssignment(FrameType(r.cpu, r.frame), static_cast<uint8_t>(r.frame),
                                     static_cast<uint8_t>(r.led)),
              r.expected)
        << "kind " << r.kind << " at CPU " << r.cpu << " frame " << r.frame << " LED " << r.led;
  }
  // Holds for kinds 0 and 18 as well: they are passed over without an assertion or a message.
  ExpectNoAssertion();
  EXPECT_TRUE(prompt.GetShown().empty());
  ExpectConsistent();
}

TEST_F(DispAdderTest, ZoneItemsGetASecondGroupOnTheirSecondLed) {
  CZQNodeDispAdder node(0, 3, 1, false);
  node.AssignItem(1, 6, 3, 255);
  EXPECT_EQ(Count("SELECT LedType FROM LedDefinitions JOIN LedLookup USING (JobID, VersionNo, LedGrp) "
                  "WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 1 AND LedNo = 6"),
            2);
  // Type 10 taken alone falls into kind 5. The pair still reads back as a zone item, kind 3,
  // because its first LED has type 2.
  EXPECT_EQ(Count("SELECT LedType FROM LedDefinitions JOIN LedLookup USING (JobID, VersionNo, LedGrp) "
                  "WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 1 AND LedNo = 7"),
            10);
}

TEST_F(DispAdderTest, TheMasterPhoneCollectsPhonesAndSelectors) {
  // The phone input exists before the item, so AssignItem itself has to find it and write the
  // LedIpts row. LED type 86 in the query is the 0x56 of the assignment 0xE56.
  const int phone = Input(2, 1, 267);
  CZQNodeDispAdder node(0, 9, 4, false);
  node.AssignItem(4, 1, 14, 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedIpts JOIN LedDefinitions USING (JobID, VersionNo, LedGrp) "
                  "WHERE JobID = 40 AND LedType = 86 AND IptCkt = " + std::to_string(phone)),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwManCtrl WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 4"), 1);
}

TEST_F(DispAdderTest, DeletingTheLastAuxResetAsksAndNoKeepsEverything) {
  CZQNodeDispAdder node(0, 3, 1, false);
  node.AssignItem(1, 0, 1, 12);
  node.AssignItem(1, 2, 5, 0);
  // With outputs marked this way, deleting the last Auxiliary Reset switch brings up question 622.
  Exec("UPDATE OutputCircuits SET AuxReset = 1 WHERE JobID = 40");
  const std::vector<uint32_t> keys = {*CZQNodeDispAdder::MakeItemKey(0, 1, 0, 0x10C),
                                      *CZQNodeDispAdder::MakeItemKey(0, 1, 2, 0x50A)};
  prompt.Answer(ZQ_IDNO);
  int code = 0;
  try {
    // The answer no makes DeleteItems throw, so Commit is skipped and the transaction ends with
    // the scope. Both items must still be stored afterwards, although the question concerned only
    // the first.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CZQNodeDispAdder::DeleteItems(keys, nullptr);
    trans.Commit();
  } catch (const CZQError& e) {
    code = e.GetCode();
  }
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(prompt.WasShown(622));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwComCtrl WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 1"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 1 AND LedNo = 2"), 1);
  // The same keys go through again, now without a transaction opened by the test.
  prompt.Answer(ZQ_IDYES);
  CZQNodeDispAdder::DeleteItems(keys, nullptr);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwComCtrl WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 1"), 0);
  ExpectConsistent();
}

TEST_F(DispAdderTest, DeletingAnAdderRemovesItsFramesAndMovesTheLaterOnes) {
  // The eight-switch frame (adder type 5) at frame 2.
  CZQNodeDispAdder node(0, 5, 2, false);
  // Gives the frame a row in SwManCtrl, which must go when the frame goes.
  node.AssignItem(2, 3, 11, 255);
  ASSERT_TRUE(node.CanDelete());
  prompt.Answer(ZQ_IDYES);
  node.DeleteNode();
  EXPECT_TRUE(prompt.WasShown(284));
  // The telephone selector frame, type 8, has moved from number 3 to 2, so the deletion leaves no
  // gap in the frame numbers.
  EXPECT_EQ(Count("SELECT FrameType FROM DisplayFrames WHERE JobID = 40 AND CPUNo = 0 AND FrameNo = 2"), 8);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 40 AND CPUNo = 0"), 5);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwManCtrl WHERE JobID = 40"), 0);
  // One hint covers the whole deletion, including the item and the renumbered frames.
  ASSERT_EQ(doc.updates.size(), 1u);
  EXPECT_EQ(doc.updates[0].first, ZQ_HINT_NODE_REMOVED);
  ExpectConsistent();
  // The node at frame 0 can be neither deleted nor copied, unlike the adder at frame 2.
  CZQNodeDispAdder base(0, 0, 0, false);
  EXPECT_FALSE(base.CanDelete());
  EXPECT_FALSE(base.CanCopy());
}

TEST_F(DispAdderTest, TheModelsMinimumOfAddersStaysInstalled) {
  // Sets a minimum of 1 and a maximum of 3 for feature 2 of model 99, the model the job is given
  // next.
  Exec("INSERT INTO SYSModelFeatures (Model, Feature, Min, Max) VALUES (99, 2, 1, 3)");
  Exec("UPDATE Options SET Model = 99 WHERE JobID = 40");
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (40, 1, 8, 7, '')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (40, 1, 8, 0, 14), "
       "(40, 1, 8, 1, 14)");
  CZQNodeDispAdder node(8, 11, 1, false);
  // CanDelete does not take the minimum into account. DeleteNode does: it shows 828 and leaves
  // both frames in place.
  ASSERT_TRUE(node.CanDelete());
  node.DeleteNode();
  ASSERT_TRUE(prompt.WasShown(828));
  EXPECT_NE(prompt.GetShown().back().text.find("minimum of 1 "), std::string::npos);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 40 AND CPUNo = 8"), 2);
}

TEST_F(DispAdderTest, CorrelationsGoToTheShownListOrAreRefused) {
  CZQNodeDispAdder node(0, 3, 1, false);
  // Formats are single bits, and 10 is 8 + 2, so the node takes two of them.
  EXPECT_EQ(node.GetPasteFormats(), 10u);
  const std::pair<EZQCorrPaste, int> rows[] = {{ZQ_CORRPASTE_NOT_SHOWN, 422}, {ZQ_CORRPASTE_REFUSED, 368},
                                               {ZQ_CORRPASTE_BUSY, 0}};
  for (const auto& [result, shown] : rows) {
    prompt.Clear();
    // Sets the outcome the document reports for the paste. Two outcomes lead to a message each;
    // busy leads to none, which the 0 in its row stands for.
    doc.corrPaste = result;
    node.PasteData(ZQ_CF_CORRELATIONS, {1}, ZQ_PASTE_COPY, -1);
    if (shown)
      EXPECT_TRUE(prompt.WasShown(shown)) << shown;
    else
      EXPECT_TRUE(prompt.GetShown().empty());
  }
}

TEST_F(DispAdderTest, The640AnnunciatorsActAsLedAnnunciators) {
  const CZQNodeLEDAnnun led(3, false);
  const CZQNode640LCDAnnun lcd(3, false);
  const CZQNode640LEDAnnun leds(3, false);
  // Comes first so that the equal labels below cannot pass as empty strings.
  EXPECT_FALSE(led.GetLabel(40, 1).empty());
  EXPECT_EQ(lcd.GetLabel(40, 1), led.GetLabel(40, 1));
  EXPECT_EQ(leds.GetLabel(40, 1), led.GetLabel(40, 1));
  EXPECT_TRUE(lcd.CanDelete());
  // 0 means equal, although the two nodes are of different classes.
  EXPECT_EQ(lcd.Compare(leds), 0);
}

}  // namespace
