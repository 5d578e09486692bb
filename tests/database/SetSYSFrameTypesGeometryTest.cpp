// The LED and switch geometry of every display frame type.
#include <gtest/gtest.h>

#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// Checks the static functions that map LEDs and switches of a display frame, with no database
// opened. Sequence walks a frame as a caller would: it passes 255 to get the first LED, feeds each
// answer back in, and stops when 255 returns. The tests compare these walks, single steps and the
// maps between LEDs and switches with fixed tables. In the results 255 stands for no LED or no
// switch.
std::vector<int> Sequence(uint8_t frameType, uint8_t adderType) {
  std::vector<int> leds;
  for (uint8_t led = CSetSYSFrameTypes::GetNextLed(frameType, 255, adderType); led != 255;
       led = CSetSYSFrameTypes::GetNextLed(frameType, led, adderType)) {
    leds.push_back(led);
    // The longest list expected here has 48 LEDs, so 200 is reached only when the walk runs in a
    // circle.
    if (leds.size() > 200) break;  // a sequence that never ends
  }
  return leds;
}

// The last value is included when the steps meet it: Range(0, 3, 21) gives the 8 values 0, 3 and
// so on up to 21.
std::vector<int> Range(int first, int step, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; i += step) v.push_back(i);
  return v;
}

// Takes the first list by value and extends that copy, so a list such as frame4Switches can be
// used for several cases.
std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The LEDs are listed in walking order, which need not be ascending: frame type 3 starts with 8,
// 1, 9.
struct SequenceCase {
  uint8_t frameType;
  uint8_t adderType;
  std::vector<int> leds;
};

TEST(SetSYSFrameTypesGeometry, LedSequenceOfEveryFrameType) {
  // These single LEDs come before the regular run from 12. Adder types 13, 16 and 19 lack them and
  // start at 12.
  const std::vector<int> frame4Switches = {2, 3, 4, 5, 9, 11};
  // The adder type selects the list within frame types 3, 4 and 12. Frame type 0 gives the same
  // list even for adder type 77.
  const std::vector<SequenceCase> cases = {
      {0, 0, Range(0, 2, 30)},
      {0, 77, Range(0, 2, 30)},
      {1, 0, Range(0, 2, 22)},
      {8, 5, Range(0, 2, 22)},
      {2, 0, Range(0, 3, 21)},
      {3, 0, {8, 1, 9, 14, 10, 11, 12, 13}},
      {3, 21, {8, 1, 9, 14, 10, 11, 12, 13}},
      {3, 24, {8, 1, 9, 14, 10, 11, 12, 13}},
      {3, 255, {8, 1, 9, 14, 10, 11, 12, 13}},
      {3, 1, {8, 1, 9, 10, 11, 13, 14, 12}},
      {4, 22, Concat(frame4Switches, Range(12, 2, 74))},
      {4, 13, Range(12, 2, 42)},
      {4, 16, Range(12, 2, 42)},
      {4, 19, Range(12, 2, 42)},
      {4, 5, Concat(frame4Switches, Range(12, 2, 42))},
      {4, 0, Concat(frame4Switches, Range(12, 2, 42))},
      {5, 0, {0, 3, 6, 9}},
      {6, 0, Range(0, 1, 47)},
      {7, 3, Range(0, 1, 47)},
      {9, 0, {1}},
      {9, 200, {1}},
      {12, 21, {8, 1, 9, 10, 11, 12}},
      {12, 24, {8, 1, 9, 10, 11, 12}},
      {12, 0, Range(0, 2, 30)},
      {13, 0, Range(0, 2, 94)},
      {15, 0, Range(0, 2, 94)},
      {14, 0, Range(0, 2, 46)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sequence(c.frameType, c.adderType), c.leds)
        << "frame type " << int(c.frameType) << ", adder type " << int(c.adderType);
    // The count has to agree with the walk. Frame type 4 with adder type 22 has 6 single LEDs and
    // 32 from 12 to 74, so 38.
    EXPECT_EQ(CSetSYSFrameTypes::GetLedCount(c.frameType, c.adderType), static_cast<int>(c.leds.size()));
  }
}

struct NextCase {
  uint8_t frameType, prev, adderType, next;
};

TEST(SetSYSFrameTypesGeometry, NextLedFromAnyPreviousLed) {
  // The previous LED need not belong to the list. On frame type 0 LED 29 leads to 31 although the
  // walk visits even LEDs, while on frame type 3 the unlisted LED 2 ends the walk. The end can
  // also depend on the adder type: after LED 42 frame type 4 stops for adder type 5.
  const NextCase cases[] = {
      {3, 255, 0, 8}, {3, 8, 0, 1}, {3, 13, 0, 255}, {3, 2, 0, 255},
      {4, 11, 5, 12}, {4, 42, 5, 255}, {4, 72, 22, 74}, {4, 74, 22, 255},
      // LEDs outside the list of a frame-type-4 row continue two further on
      {4, 0, 22, 2}, {4, 1, 22, 3}, {4, 6, 22, 8}, {4, 7, 22, 9}, {4, 8, 22, 10}, {4, 10, 22, 12},
      {9, 255, 0, 1}, {9, 1, 0, 255}, {9, 1, 33, 255},
      {0, 29, 0, 31}, {0, 30, 0, 255}, {2, 21, 0, 255}, {6, 46, 0, 47}, {6, 47, 0, 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSetSYSFrameTypes::GetNextLed(c.frameType, c.prev, c.adderType), c.next)
        << int(c.frameType) << "/" << int(c.prev) << "/" << int(c.adderType);
}

TEST(SetSYSFrameTypesGeometry, LedsPerSwitch) {
  // Frame type 4 is the one whose answer changes with the LED: 1 for LEDs 2 and 11, but 2 from the
  // regular run that starts at 12.
  struct { uint8_t frameType, led, count; } cases[] = {
      {0, 0, 2}, {1, 4, 2}, {8, 4, 2}, {13, 0, 2}, {14, 0, 2}, {15, 0, 2},
      {2, 0, 3}, {5, 3, 3},
      {4, 11, 1}, {4, 12, 2}, {4, 2, 1},
      {3, 8, 1}, {6, 0, 1}, {7, 0, 1}, {9, 1, 1}, {12, 8, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSetSYSFrameTypes::GetLedsPerSwitch(c.frameType, c.led), c.count) << int(c.frameType);
}

TEST(SetSYSFrameTypesGeometry, LedSwitchMaps) {
  // Frame types 1, 8, 14 and 15 divide the LED by 2, so LED 21 is on switch 10. Types 2 and 5
  // divide by 3, so LED 5 is on switch 1. Types 3, 4, 9 and 12 follow no such division, and on
  // type 9 LEDs 1, 18, 19 and 20 share switch 6.
  struct { uint8_t frameType, led, sw; } cases[] = {
      {0, 4, 255}, {6, 4, 255}, {7, 4, 255}, {13, 4, 255},
      {1, 5, 2}, {8, 0, 0}, {14, 21, 10}, {15, 94, 47},
      {2, 5, 1}, {5, 9, 3},
      {3, 0, 8}, {3, 1, 13}, {3, 2, 255}, {3, 3, 255}, {3, 4, 9}, {3, 7, 255}, {3, 8, 12}, {3, 14, 19},
      {3, 15, 255}, {12, 13, 18}, {12, 1, 13},
      {4, 0, 255}, {4, 2, 0}, {4, 5, 3}, {4, 8, 255}, {4, 9, 4}, {4, 11, 6}, {4, 12, 255},
      {9, 1, 6}, {9, 18, 6}, {9, 19, 6}, {9, 20, 6}, {9, 2, 255}, {9, 21, 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSetSYSFrameTypes::GetLedSwitch(c.frameType, c.led), c.sw)
        << int(c.frameType) << "/" << int(c.led);
}

TEST(SetSYSFrameTypesGeometry, SwitchLedMaps) {
  // The way back multiplies and adds the index: switch 2 of frame type 2 with index 2 is LED 2 * 3
  // + 2 = 8. An index past the LEDs of the switch gives 255. The maps are not full inverses: on
  // frame type 12 LED 13 leads to switch 18, but switch 18 leads to no LED.
  struct { uint8_t frameType, sw, index, led; } cases[] = {
      {0, 1, 0, 255}, {6, 1, 0, 255}, {7, 1, 0, 255}, {13, 1, 0, 255},
      {1, 3, 0, 6}, {1, 3, 1, 7}, {1, 3, 2, 255}, {15, 47, 1, 95},
      {2, 2, 0, 6}, {2, 2, 2, 8}, {2, 2, 3, 255}, {5, 3, 2, 11},
      {3, 8, 0, 0}, {3, 13, 0, 1}, {3, 19, 0, 14}, {3, 7, 0, 255}, {3, 20, 0, 255}, {3, 8, 1, 255},
      {12, 13, 0, 1}, {12, 17, 0, 12}, {12, 18, 0, 255}, {12, 19, 0, 255},
      {4, 0, 0, 2}, {4, 6, 0, 11}, {4, 7, 0, 255}, {4, 0, 1, 255},
      {9, 6, 0, 1}, {9, 6, 1, 255}, {9, 5, 0, 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSetSYSFrameTypes::GetSwitchLed(c.frameType, c.sw, c.index), c.led)
        << int(c.frameType) << "/" << int(c.sw) << "/" << int(c.index);
}

// Every LED of a switch leads back to that switch, for every frame type whose
// switches have LEDs.
TEST(SetSYSFrameTypesGeometry, SwitchLedsLeadBackToTheirSwitch) {
  for (uint8_t frameType : {1, 2, 3, 4, 5, 8, 9, 12, 14, 15}) {
    // The highest switch in the tables above is 47 on frame type 15, and a switch has at most 3
    // LEDs, so these bounds cover them.
    for (int sw = 0; sw < 50; ++sw) {
      for (uint8_t index = 0; index < 3; ++index) {
        const uint8_t led = CSetSYSFrameTypes::GetSwitchLed(frameType, static_cast<uint8_t>(sw), index);
        // A switch without LEDs, or an index past its last one, has nothing to lead back.
        if (led == 255) continue;
        EXPECT_EQ(CSetSYSFrameTypes::GetLedSwitch(frameType, led), sw)
            << "frame type " << int(frameType) << ", switch " << sw << ", index " << int(index);
      }
    }
  }
}

TEST(SetSYSFrameTypesGeometry, ManualControlSwitches) {
  for (uint8_t frameType : {1, 2, 3, 5, 8, 9, 14, 15})
    EXPECT_TRUE(CSetSYSFrameTypes::HasManCtrlSwitches(0, frameType)) << int(frameType);
  for (uint8_t frameType : {0, 6, 7, 11, 12, 13})
    EXPECT_FALSE(CSetSYSFrameTypes::HasManCtrlSwitches(0, frameType)) << int(frameType);
  // For frame type 4 the answer depends on the CPU type, so it is tested apart from the others.
  for (uint8_t cpuType : {7, 8, 9, 16}) EXPECT_FALSE(CSetSYSFrameTypes::HasManCtrlSwitches(cpuType, 4));
  for (uint8_t cpuType : {0, 1, 5, 6, 19, 20}) EXPECT_TRUE(CSetSYSFrameTypes::HasManCtrlSwitches(cpuType, 4));
}

// A frame type the program does not know, as another program or a damaged
// file may store it, has no LEDs and no switches; no trap.
TEST(SetSYSFrameTypesGeometry, UnknownFrameTypesHaveNoLedsOrSwitches) {
  for (uint8_t frameType : {10, 11, 16, 200}) {
    CZQExpectAsserts traps;
    EXPECT_EQ(CSetSYSFrameTypes::GetNextLed(frameType, 255, 0), 255);
    // The count uses 0 for none, since 255 would read as a number of LEDs.
    EXPECT_EQ(CSetSYSFrameTypes::GetLedsPerSwitch(frameType, 0), 0);
    EXPECT_EQ(CSetSYSFrameTypes::GetLedSwitch(frameType, 0), 255);
    EXPECT_EQ(CSetSYSFrameTypes::GetSwitchLed(frameType, 0, 0), 255);
    EXPECT_FALSE(CSetSYSFrameTypes::HasManCtrlSwitches(0, frameType));
    EXPECT_EQ(traps.Count(), 0) << int(frameType);
  }
  CZQExpectAsserts traps;
  EXPECT_EQ(CSetSYSFrameTypes::GetNextLed(3, 255, 7), 255);  // frame type 3 knows no adder type 7
  EXPECT_EQ(traps.Count(), 0);
}

}  // namespace
