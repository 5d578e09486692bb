/*
 * Holds the constant tables that number the objects of the XML exports, and the lookups over them.
 * A class id leads to its states, a process type to a configuration id whose row gives the queue,
 * and a class with a device type to a type id in one of two dialect tables. Both dialect tables
 * begin with the same rows, pasted in by a macro. The searches are linear and the first match
 * wins; the spans returned view static arrays, so they stay valid for the whole run.
 */
#include "export/ZQXmlTables.h"


namespace {

// The ids are not sorted (45 comes before 37), so a walk depends on the row order. Classes 40 and
// 44 are unlisted and have no row in kClassStates; listing one would also need its states added
// there.
constexpr SZQXmlClass kClasses[] = {
    {32, true, "INPUT CIRCUITS"},
    {33, true, "OUTPUT CIRCUITS"},
    {45, true, "CPU STATUS"},
    {37, true, "SYSTEM STATUS FLAGS"},
    {38, true, "BASE PANEL POWER SUPPLY ETC."},
    {40, false, "SIGNAL RATE CONTROL"},
    {44, false, "FOR QUEUE STATUS LEDS"},
    {46, true, "LOOP STATUS"},
    {36, true, "MANUAL CONTROL/BYPASS GROUPS"},
    {53, true, "PROGRAMMABLE TIMERS"},
    {64, true, "FIRE CONTROL SWITCHES"},
};

constexpr SZQXmlState kInputStates[] = {
    {0, "IPT_NORMAL", "NORMAL STATE"},
    {1, "IPT_RESETING", "ALARM CIRCUITS"},
    {2, "IPT_PREALARM", "FOR ANALOG DEVICES"},
    {3, "IPT_VER_IN_PROCESS", "VERIFIED ALARM AND WATERFLOW RETARD"},
    {4, "IPT_ALARM0", "ACTIVE"},
    {5, "IPT_ALARM1", "ACTIVE LEVEL 1"},
    {6, "IPT_ALARM2", "ACTIVE LEVEL 2"},
    {7, "IPT_ALARM3", "ACTIVE LEVEL 3"},
};
// The values run against the digits in the names: ALERT2 is 1 and ALERT1 is 2, and EVAC does the
// same.
constexpr SZQXmlState kOutputStates[] = {
    {0, "OPT_NORMAL", "ALWAYS OFF"},
    {1, "OPT_ALERT2", "ALERT 2 STATE"},
    {2, "OPT_ALERT1", "ALERT 1 STATE"},
    {3, "OPT_EVAC2", "EVAC 2 STATE"},
    {4, "OPT_EVAC1", "EVAC 1 STATE"},
    {5, "OPT_PAGE", "PAGING STATE (AUDIO CIRCUITS)"},
};
constexpr SZQXmlState kCPUStates[] = {
    {0, "INACTIVE", "CPU Status is in-active"},
    {1, "ACTIVE", "CPU Status is active"},
};
constexpr SZQXmlState kSystemStates[] = {
    {0, "INACTIVE", "System Status is in-active"},
    {1, "ACTIVE", "SystemStatus is active"},
};
// Value 0 is the running state here, while for the CPU and system states it is the inactive one.
constexpr SZQXmlState kLoopStates[] = {
    {0, "ACTIVE", "LOOP IS UP AND RUNNING"},
    {1, "RESET", "LOOP SHOULD BE RESETTING"},
};
constexpr SZQXmlState kManCtrlStates[] = {
    {0, "STATE_0", "Control State 0"},
    {1, "STATE_1", "Control State 1"},
    {2, "STATE_2", "Control State 2"},
};
constexpr SZQXmlState kTimerStates[] = {
    {0, "ZNTMR_INACTIVE", "TIMER STOPPED"},
    {1, "ZNTMR_RUNNING", "TIMING"},
    {2, "ZNTMR_ACKNOWLEDGE", "ACKNOWLEDGED VIA SWITCH"},
    {3, "ZNTMR_EXPIRED", "TIME EXPIRED"},
};
constexpr SZQXmlState kBasePanelStates[] = {
    {0, "INACTIVE", "Place Holder - only delivers troubles"},
    {1, "ACTIVE", "Place Holder - only delivers troubles"},
};
constexpr SZQXmlState kSwitchStates[] = {
    {0, "STATE_0", "Control State 0"},
    {1, "STATE_1", "Control State 1"},
};

// Each span takes its length from its array, so a state added above needs no count changed here.
const SZQXmlClassStates kClassStates[] = {
    {32, kInputStates}, {33, kOutputStates}, {45, kCPUStates},  {37, kSystemStates},    {46, kLoopStates},
    {36, kManCtrlStates}, {53, kTimerStates}, {38, kBasePanelStates}, {64, kSwitchStates},
};

// Configurations 1 to 4 use the queue of their own number; 5, 6 and 7 share queue 3 with Trouble.
constexpr SZQXmlConfiguration kConfigurations[] = {
    {1, "Alarm", 1}, {2, "Supervisory", 2}, {3, "Trouble", 3}, {4, "Monitor", 4},
    {5, "Signal", 3}, {6, "Relay", 3},      {7, "Info", 3},
};

// The shared rows carry type ids 1 to 36, and both dialects go on from 37, so a row added here
// needs an id that neither dialect uses. The last row has no comma because the place of use
// supplies it. A line comment inside the macro would swallow the rows after it through the
// backslash.
#define ZQ_COMMON_TYPES                                     \
  {32, 257, 1, "1251 Ion Det"},                             \
  {32, 258, 2, "1551 Ion Det"},                             \
  {32, 259, 3, "Photo Det"},                                \
  {32, 260, 4, "Heat Det"},                                 \
  {32, 261, 5, "Ipt Module"},                               \
  {32, 264, 6, "Redaverar"},                                \
  {32, 265, 7, "Redaverar B"},                              \
  {32, 266, 8, "Laser Det."},                               \
  {32, 267, 9, "Firephone Ipt"},                            \
  {33, 262, 10, "Supv Opt Mod"},                            \
  {33, 263, 11, "Relay Opt Mod"},                           \
  {32, 513, 12, "Input Ckt"},                               \
  {33, 514, 13, "Supv Opt Ckt"},                            \
  {33, 515, 14, "Relay Opt Ckt"},                           \
  {32, 2048, 15, "Redaverar Detector (AP)"},                \
  {32, 2049, 16, "Photo Detector (AP)"},                    \
  {32, 2050, 17, "Ion Detector (AP)"},                      \
  {32, 2051, 18, "Heat 135F Detector (AP)"},                \
  {32, 2052, 19, "Heat ROR Dectector (AP)"},                \
  {32, 2053, 20, "Heat 190F Detector (AP)"},                \
  {32, 2054, 21, "Photo-Heat Detector (AP)"},               \
  {32, 2055, 22, "Monitor Module (AP)"},                    \
  {32, 2056, 23, "Mini Monitor Module (AP)"},               \
  {32, 2057, 24, "Dual Mini Moddule (AP)"},                 \
  {32, 2058, 25, "Dual Mini Module B (AP)"},                \
  {32, 2059, 26, "Zone Module (AP)"},                       \
  {32, 2062, 27, "Redaverar B (AP)"},                       \
  {33, 2060, 28, "Supervised Output Module (AP)"},          \
  {33, 2061, 29, "Relay Output Module (AP)"},               \
  {45, kZQXmlNoDevType, 30, "CPU STATUS"},                  \
  {37, kZQXmlNoDevType, 31, "SYSTEM STATUS FLAGS"},         \
  {46, kZQXmlNoDevType, 32, "LOOP STATUS"},                 \
  {36, kZQXmlNoDevType, 33, "MANUAL CONTROL/BYPASS GROUPS"}, \
  {53, kZQXmlNoDevType, 34, "PROGRAMMABLE TIMERS"},         \
  {38, kZQXmlNoDevType, 35, "BASE PANEL POWER SUPPLY ETC."}, \
  {64, kZQXmlNoDevType, 36, "FIRE CONTROL SWITCHES"}

// Classes 38 and 64 occur a second time here. A search stops at the shared ids 35 and 36, so 37
// and 38 show up only in a walk over the table. These two rows also shift the device rows: 2304 is
// 39 here and 37 in the second dialect.
constexpr SZQXmlObjectType kTypesPhI[] = {
    ZQ_COMMON_TYPES,
    {38, kZQXmlNoDevType, 37, "BASE PANEL POWER SUPPLY ETC."},
    {64, kZQXmlNoDevType, 38, "FIRE CONTROL SWITCHES"},
    {32, 2304, 39, "QOR-810 Photo Detector"},
    {32, 2305, 40, "QOR-825 PhotoHeat Detector"},
    {32, 2306, 41, "QOR-835 Heat Detector"},
    {33, 2307, 42, "QOR-8 Dual Output Module"},
    {33, 2308, 43, "QOR-860 Sup Output Module"},
    {32, 2309, 44, "QOR-855 Analog Input Module"},
    {32, 2310, 45, "QOR-850 Dual Input Module"},
    {32, 2311, 46, "QOR-8 Input Module"},
    {32, 2312, 47, "QOR-825 PhotoHeat 135/ROR"},
    {32, 2313, 48, "QOR-835 Heat Detector 135"},
    {32, 2314, 49, "QOR-835 Heat Detector 175"},
    {32, 2315, 50, "QOR-8 12-Input"},
    {33, 2316, 51, "QOR-8 8-Relay"},
    {32, 2317, 52, "QOR-8 AI/4-20mA"},
    {33, 2319, 53, "QOR-8 Relay"},
    {33, 2318, 54, "QOR-8 Sounder"},
    {33, 2320, 55, "QOR-8 Low-Freq"},
    {32, 2321, 56, "QOR-8 Photo UL"},
    {33, 2322, 57, "QOR-8 Output Module"},
    {32, 2323, 58, "QOR-8 Heat"},
    {32, 2324, 59, "QOR8 UL Photo Heat 135"},
    {32, 2325, 60, "QOR8 UL Photo Heat ROR"},
};

// Rows follow the type id, not the device type: 2319 stands before 2318, which rules out a binary
// search. Device type 2326 has a row only in this dialect.
constexpr SZQXmlObjectType kTypesPhII[] = {
    ZQ_COMMON_TYPES,
    {32, 2304, 37, "Photo (810)"},
    {32, 2305, 38, "PhotoH 135 (825)"},
    {32, 2306, 39, "Heat 135 (835)"},
    {33, 2307, 40, "Dual Relay (845)"},
    {33, 2308, 41, "Sup Output Module (860)"},
    {32, 2309, 42, "AI/4-20mA (855)"},
    {32, 2310, 43, "Dual Input (850/1) "},
    {32, 2311, 44, "Input"},
    {32, 2312, 45, "PhotoH 135/ROR (825)"},
    {32, 2313, 46, "Heat 135 (835)"},
    {32, 2314, 47, "Heat 175 (835)"},
    {32, 2315, 48, "12-Input (850-M)"},
    {33, 2316, 49, "8-Relay (845-M)"},
    {32, 2317, 50, "AI/4-20mA (855)"},
    {33, 2319, 51, "Relay"},
    {33, 2318, 52, "Sounder"},
    {33, 2320, 53, "Low-Freq"},
    {32, 2321, 54, "Photo (811)"},
    {33, 2322, 55, "Output"},
    {32, 2323, 56, "Heat"},
    {32, 2324, 57, "PhotoH 135 (826)"},
    {32, 2325, 58, "PhotoH 135/ROR (826)"},
    {32, 2326, 59, "Photo Duct (810-D)"},
};

#undef ZQ_COMMON_TYPES

}  // namespace

std::span<const SZQXmlClass> ZQXmlClasses() { return kClasses; }

std::span<const SZQXmlState> ZQXmlFindClassStates(uint8_t classId) {
  for (const auto& entry : kClassStates)
    if (entry.classId == classId) return entry.states;
  // Classes 40 and 44 and unknown ids end here; a loop over the empty span simply does nothing.
  return {};
}

std::span<const SZQXmlConfiguration> ZQXmlConfigurations() { return kConfigurations; }

// The result is an id of kConfigurations: type 13 gives 5, whose row names queue 3. Id 7 is never
// returned.
int ZQXmlConfigOfProcessType(uint8_t processType) {
  switch (processType) {
    case 0: case 1: case 2: case 5: case 11: return 1;
    case 3: case 4: case 16: return 2;
    case 7: case 8: return 4;
    case 13: case 14: return 5;
    case 15: return 6;
    // Covers the gaps between the cases, such as 6, 9, 10 and 12, and also kZQXmlNoProcessType
    // (255).
    default: return 3;
  }
}

std::span<const SZQXmlObjectType> ZQXmlTypesPhI() { return kTypesPhI; }
std::span<const SZQXmlObjectType> ZQXmlTypesPhII() { return kTypesPhII; }

// Both keys must match: class 33 with 2307 gives 42 in the first dialect and 40 in the second,
// while class 32 with 2307 gives -1.
int ZQXmlFindTypeID(std::span<const SZQXmlObjectType> types, uint8_t classId, uint16_t devType) {
  for (const auto& row : types)
    if (row.classId == classId && row.devType == devType) return row.typeId;
  return -1;
}
