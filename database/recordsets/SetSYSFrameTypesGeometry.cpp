// The fixed geometry of the display frame types: which LEDs a frame has and
// in which order they are counted, how many LEDs an item shows, and which
// LEDs belong to which switch. Frame types 0 to 15 except 10 and 11 exist.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetSYSFrameTypes.h"

namespace {

constexpr uint8_t NONE = 255;

bool IsKnownFrameType(uint8_t frameType) { return frameType <= 15 && frameType != 10 && frameType != 11; }

// One way of counting the LEDs of a frame: an explicit list of LEDs first,
// then an arithmetic run "previous + step while previous is below last".
// A previous LED that is not in the list continues with the run (or ends the
// sequence when there is no run).
struct SLedSequence {
  std::span<const uint8_t> list;
  int first = -1;  // -1: no run
  int step = 0;
  int last = 0;
};

uint8_t NextInSequence(const SLedSequence& seq, uint8_t prev) {
  const auto begin = seq.list.begin();
  const auto end = seq.list.end();
  if (prev == NONE) return begin != end ? *begin : static_cast<uint8_t>(seq.first);
  const auto at = std::find(begin, end, prev);
  if (at != end) {
    if (at + 1 != end) return *(at + 1);
    return seq.first >= 0 ? static_cast<uint8_t>(seq.first) : NONE;
  }
  if (seq.first >= 0 && prev < seq.last) return static_cast<uint8_t>(prev + seq.step);
  return NONE;
}

const SLedSequence kEvery2To22{{}, 0, 2, 22};
const SLedSequence kEvery2To30{{}, 0, 2, 30};
const SLedSequence kEvery2To46{{}, 0, 2, 46};
const SLedSequence kEvery2To94{{}, 0, 2, 94};
const SLedSequence kEvery3To21{{}, 0, 3, 21};
const SLedSequence kEvery3To9{{}, 0, 3, 9};
const SLedSequence kEvery1To47{{}, 0, 1, 47};
constexpr uint8_t kLed1[] = {1};
constexpr uint8_t kFrame3StandardLeds[] = {8, 1, 9, 14, 10, 11, 12, 13};
constexpr uint8_t kFrame3Adder1Leds[] = {8, 1, 9, 10, 11, 13, 14, 12};
constexpr uint8_t kFrame4SwitchLeds[] = {2, 3, 4, 5, 9, 11};
constexpr uint8_t kFrame12Adder21Leds[] = {8, 1, 9, 10, 11, 12};
const SLedSequence kOnlyLed1{kLed1};
const SLedSequence kFrame3Standard{kFrame3StandardLeds};
const SLedSequence kFrame3Adder1{kFrame3Adder1Leds};
const SLedSequence kFrame4Adder22{kFrame4SwitchLeds, 12, 2, 74};
const SLedSequence kFrame4Groups{{}, 12, 2, 42};
const SLedSequence kFrame4Standard{kFrame4SwitchLeds, 12, 2, 42};
const SLedSequence kFrame12Adder21{kFrame12Adder21Leds};

bool IsOneOf(uint8_t value, std::initializer_list<uint8_t> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The sequence of a frame type on an adder type; nullptr when the frame type
// does not know the adder type.
const SLedSequence* FindSequence(uint8_t frameType, uint8_t adderType) {
  switch (frameType) {
    case 0: return &kEvery2To30;
    case 1:
    case 8: return &kEvery2To22;
    case 2: return &kEvery3To21;
    case 3:
      if (IsOneOf(adderType, {0, 21, 24, 255})) return &kFrame3Standard;
      if (adderType == 1) return &kFrame3Adder1;
      return nullptr;
    case 4:
      if (adderType == 22) return &kFrame4Adder22;
      if (IsOneOf(adderType, {13, 16, 19})) return &kFrame4Groups;
      return &kFrame4Standard;
    case 5: return &kEvery3To9;
    case 6:
    case 7: return &kEvery1To47;
    case 9: return &kOnlyLed1;
    case 12:
      if (IsOneOf(adderType, {21, 24})) return &kFrame12Adder21;
      return &kEvery2To30;
    case 13:
    case 15: return &kEvery2To94;
    case 14: return &kEvery2To46;
    default: return nullptr;
  }
}

// LED -> switch of frame types 3 and 12 (LEDs 0 to 14) and 4 (LEDs 0 to 11).
constexpr std::array<uint8_t, 15> kLedSwitchFrame3 = {8, 13, NONE, NONE, 9, 10, 11, NONE,
                                                      12, 14, 15, 16, 17, 18, 19};
constexpr std::array<uint8_t, 12> kLedSwitchFrame4 = {NONE, NONE, 0, 1, 2, 3, NONE, NONE, NONE, 4, 5, 6};
// Switch -> LED of frame types 3 (switches 8 to 19) and 4 (switches 0 to 6).
constexpr std::array<uint8_t, 12> kSwitchLedFrame3 = {0, 4, 5, 6, 8, 1, 9, 10, 11, 12, 13, 14};
constexpr std::array<uint8_t, 7> kSwitchLedFrame4 = {2, 3, 4, 5, 9, 10, 11};

uint8_t Clip(int led) { return led < NONE ? static_cast<uint8_t>(led) : NONE; }

}  // namespace

// A frame type the program does not know, or a frame type on an adder of
// another kind (another program or a damaged file stored it), has no LEDs
// and no switches: every answer below is "none" for it, as GetLedCount's 0.
uint8_t CSetSYSFrameTypes::GetNextLed(uint8_t frameType, uint8_t prevLed, uint8_t adderType) {
  if (!IsKnownFrameType(frameType)) return NONE;
  const SLedSequence* seq = FindSequence(frameType, adderType);
  if (!seq) return NONE;
  return NextInSequence(*seq, prevLed);
}

int CSetSYSFrameTypes::GetLedCount(uint8_t frameType, uint8_t adderType) {
  if (!IsKnownFrameType(frameType)) return 0;
  const SLedSequence* seq = FindSequence(frameType, adderType);
  if (!seq) return 0;
  int count = 0;
  for (uint8_t led = NextInSequence(*seq, NONE); led != NONE; led = NextInSequence(*seq, led)) ++count;
  return count;
}

uint8_t CSetSYSFrameTypes::GetLedsPerSwitch(uint8_t frameType, uint8_t led) {
  switch (frameType) {
    case 0: case 1: case 8: case 13: case 14: case 15: return 2;
    case 2: case 5: return 3;
    case 4: return led >= 12 ? 2 : 1;
    case 3: case 6: case 7: case 9: case 12: return 1;
    default:
      return 0;
  }
}

uint8_t CSetSYSFrameTypes::GetLedSwitch(uint8_t frameType, uint8_t led) {
  switch (frameType) {
    case 0: case 6: case 7: case 13: return NONE;
    case 1: case 8: case 14: case 15: return led / 2;
    case 2: case 5: return led / 3;
    case 3:
    case 12: return led < kLedSwitchFrame3.size() ? kLedSwitchFrame3[led] : NONE;
    case 4: return led < kLedSwitchFrame4.size() ? kLedSwitchFrame4[led] : NONE;
    case 9: return IsOneOf(led, {1, 18, 19, 20}) ? 6 : NONE;
    default:
      return NONE;
  }
}

uint8_t CSetSYSFrameTypes::GetSwitchLed(uint8_t frameType, uint8_t sw, uint8_t index) {
  switch (frameType) {
    case 0: case 6: case 7: case 13: return NONE;
    case 1: case 8: case 14: case 15: return index <= 1 ? Clip(sw * 2 + index) : NONE;
    case 2: case 5: return index <= 2 ? Clip(sw * 3 + index) : NONE;
    case 3:
    case 12: {
      const int lastSwitch = frameType == 3 ? 19 : 17;
      if (index != 0 || sw < 8 || sw > lastSwitch) return NONE;
      return kSwitchLedFrame3[sw - 8];
    }
    case 4: return index == 0 && sw < kSwitchLedFrame4.size() ? kSwitchLedFrame4[sw] : NONE;
    case 9: return sw == 6 && index == 0 ? 1 : NONE;
    default:
      return NONE;
  }
}

bool CSetSYSFrameTypes::HasManCtrlSwitches(uint8_t cpuType, uint8_t frameType) {
  switch (frameType) {
    case 1: case 2: case 3: case 5: case 8: case 9: case 14: case 15: return true;
    case 4: return !IsOneOf(cpuType, {7, 8, 9, 16});
    case 0: case 6: case 7: case 11: case 12: case 13: return false;
    default:
      return false;
  }
}
