// The entry of the group LED lookups of the ZQ-640 family (main panel and
// remote annunciators): the kind of the LED pair, the two LEDs and a word
// whose meaning depends on the kind. Free entries hold kind 0xFF and three
// words 0xFFFF.
#pragma once

#include <cstdint>

struct GRP_LED_LOOKUP_ENTRY_640 {
  uint8_t Kind;
  uint8_t Led1[2];
  uint8_t Led2[2];
  uint8_t Value[2];
};
static_assert(sizeof(GRP_LED_LOOKUP_ENTRY_640) == 7);

namespace ZQGrpLedKind {

constexpr uint8_t FREE = 0xFF;
constexpr uint8_t HAZARD_ZONE = 7;
constexpr uint8_t BYPASS_ZONE = 8;
constexpr uint8_t STATUS = 9;

// A free entry, as a build ends the lookup with: a table whose last entry is
// another was cut, and its last group LED would be lost.
constexpr bool IsFree(const GRP_LED_LOOKUP_ENTRY_640& e) {
  return e.Kind == FREE && e.Led1[0] == 0xFF && e.Led1[1] == 0xFF && e.Led2[0] == 0xFF && e.Led2[1] == 0xFF &&
         e.Value[0] == 0xFF && e.Value[1] == 0xFF;
}

// The kind of a group LED type (88-93, 1-6), of a hazard zone LED (96, 7),
// a bypass zone LED (94, 95, 8) and a common-control status LED (20-28, 9);
// FREE for any other type.
constexpr uint8_t FromLedType(uint8_t ledType) {
  switch (ledType) {
    case 88: return 1;
    case 89: return 2;
    case 91: return 3;
    case 90: return 4;
    case 92: return 5;
    case 93: return 6;
    case 96: return HAZARD_ZONE;
    case 94:
    case 95: return BYPASS_ZONE;
    default: return ledType >= 20 && ledType <= 28 ? STATUS : FREE;
  }
}

// The LED type of a group LED kind 1-6 and of kind 8 (94); 0 for another kind.
constexpr uint8_t ToLedType(uint8_t kind) {
  constexpr uint8_t types[] = {0, 88, 89, 91, 90, 92, 93, 0, 94};
  return kind < sizeof types ? types[kind] : 0;
}

}  // namespace ZQGrpLedKind
