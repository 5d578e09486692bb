// The rows of the structure set for the framework, system, loop and I/O
// tables. Row numbers are the places of the make order; the places between
// them belong to the display rows (ZQStructSetDisplayRows).
#include <algorithm>

#include "core/ZQConfigApp.h"
#include "jobmodel/ZQStructSet.h"
#include "structs/ZQALUAgencyInfo.h"
#include "structs/ZQCMD640AccessLevels.h"
#include "structs/ZQCMD640Passcodes.h"
#include "structs/ZQDCUAccnt.h"
#include "structs/ZQDCUPanelOper.h"
#include "structs/ZQDCURingDet.h"
#include "structs/ZQDCUTelcoSetting.h"
#include "structs/ZQDCUTimeOper.h"
#include "structs/ZQHWUPortInfo.h"
#include "structs/ZQIOUConfigAdders.h"
#include "structs/ZQIOUDevInfo.h"
#include "structs/ZQIOUStrobesType.h"
#include "structs/ZQLCU6400APAlmInc.h"
#include "structs/ZQLCU6400APDevInfo.h"
#include "structs/ZQLCUAddrStartAP.h"
#include "structs/ZQLCUAlarmIncrement.h"
#include "structs/ZQLCUDevCfgParam.h"
#include "structs/ZQLCUDevInfo.h"
#include "structs/ZQSCU640FeatureFlags.h"
#include "structs/ZQSCU640GrpBypCkts.h"
#include "structs/ZQSCU640GrpBypLookup.h"
#include "structs/ZQSCU640IptDevInfo.h"
#include "structs/ZQSCU640IptProcessInfo.h"
#include "structs/ZQSCU640OptDevInfo.h"
#include "structs/ZQSCU640OptProcessInfo.h"
#include "structs/ZQSCU640OptZnInfo.h"
#include "structs/ZQSCUCodeVersion.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCUOptDelayInfo.h"
#include "structs/ZQSCUPartitionMap.h"
#include "structs/ZQSCUStatProcessInfo.h"
#include "structs/ZQTMU640IntvlRanges.h"
#include "structs/ZQTMU640TimerInfo.h"
#include "structs/ZQTMUClockAdjust.h"
#include "structs/ZQTMUDaylightSave.h"
#include "structs/ZQTMUIntvlDefs.h"

// The key is the group times 1000 plus the number: system row 24 is found under 1024 and CPU row
// 21 under 2021. The map must therefore be filled with Key as the structures are made, and row
// numbers must stay below 1000, since system 1001 would be the same key as CPU 1.
CZQStruct* ZQStructMakeArgs::Made(ZQStructGroup group, int number) const {
  if (made) {
    auto it = made->find(Key(group, number));
    if (it != made->end()) return it->second;
  }
  // Reached when no map was given or when the row has no entry in it, for example because its
  // condition did not hold or because it comes later in the make order. Both mean that the row
  // tables disagree with each other, not that the job data is bad.
  ZQVERIFY_FAILED();
  // Ref passes this null through its cast, so a maker that gets this far hands a null reference to
  // the constructor.
  return nullptr;
}

// Gates system rows 11 to 16 as a block. No other row refers to them, so leaving them out breaks
// no lookup.
bool ZQStructIfDialer(const ZQStructMakeArgs& a) { return a.hasDialer; }
// The default type 0xFF matches neither value. With cpuType left unset, the CPU rows that can
// still pass are 1 to 3, which have no condition, and 35, which asks only for hardware.
bool ZQStructIfFireCPU(const ZQStructMakeArgs& a) { return a.cpuType == 8 || a.cpuType == 9; }
// Used by CPU row 35 alone. It does not look at the CPU type, so that row can apply where the rows
// just before it do not.
bool ZQStructIfHardware(const ZQStructMakeArgs& a) { return a.withHardware; }

namespace {

using A = ZQStructMakeArgs;
using G = ZQStructGroup;
// Both row tables take this value from ZQStructMakeArgs, so a change there reaches every row that
// passes P.
constexpr uint16_t P = ZQStructMakeArgs::P;

// Makers find earlier structures by group and number, not by class name, because a name can occur
// more than once: system rows 7 and 8 make the same class and differ only in the last argument, 0
// or 1, and rows 12 and 13 differ by 1 or 2. A new row needs a free number above those of the rows
// it refers to. Renumbering a row means changing each Ref that names it, in both tables.
const ZQStructRow kRows[] = {
    // ---- system structures ----
    {G::System, 0, 1, "CZQTMU640TimerInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQTMU640TimerInfo(a.job, a.version, P, a.firmware, a.systemType); }},
    {G::System, 0, 2, "CZQTMU640IntvlRanges", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQTMU640IntvlRanges(a.job, a.version, P, a.firmware); }},
    {G::System, 0, 3, "CZQTMUIntvlDefs", nullptr,
     [](const A& a) -> CZQStruct* {
       // Row 2 makes a CZQTMU640IntvlRanges but is asked for here as CZQTMUIntvlRanges. The
       // dynamic cast in Ref gives the object only where the first class derives from the second;
       // otherwise the argument is null.
       return new CZQTMUIntvlDefs(a.job, a.version, P, a.firmware, a.systemType,
                                  a.Ref<CZQTMUIntvlRanges>(G::System, 2));
     }},
    {G::System, 0, 4, "CZQTMUDaylightSave", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQTMUDaylightSave(a.job, a.version, P, 0); }},
    {G::System, 0, 5, "CZQTMUClockAdjust", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQTMUClockAdjust(a.job, a.version, P, 0); }},
    {G::System, 0, 6, "CZQSCUPartitionMap", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCUPartitionMap(a.job, a.version, P, a.firmware, a.systemType); }},
    {G::System, 0, 7, "CZQLCUAlarmIncrement", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQLCUAlarmIncrement(a.job, a.version, 0, a.firmware, a.systemType, 0); }},
    {G::System, 0, 8, "CZQLCUAlarmIncrement", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQLCUAlarmIncrement(a.job, a.version, 0, a.firmware, a.systemType, 1); }},
    {G::System, 0, 9, "CZQLCU6400APAlmInc", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQLCU6400APAlmInc(a.job, a.version, 0, a.firmware, a.systemType, 0); }},
    {G::System, 0, 10, "CZQLCU6400APAlmInc", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQLCU6400APAlmInc(a.job, a.version, 0, a.firmware, a.systemType, 1); }},
    {G::System, 0, 11, "CZQDCUPanelOper", ZQStructIfDialer,
     [](const A& a) -> CZQStruct* { return new CZQDCUPanelOper(a.job, a.version); }},
    {G::System, 0, 12, "CZQDCUAccnt", ZQStructIfDialer,
     [](const A& a) -> CZQStruct* { return new CZQDCUAccnt(a.job, a.version, 1); }},
    {G::System, 0, 13, "CZQDCUAccnt", ZQStructIfDialer,
     [](const A& a) -> CZQStruct* { return new CZQDCUAccnt(a.job, a.version, 2); }},
    {G::System, 0, 14, "CZQDCURingDet", ZQStructIfDialer,
     [](const A& a) -> CZQStruct* { return new CZQDCURingDet(a.job, a.version); }},
    {G::System, 0, 15, "CZQDCUTimeOper", ZQStructIfDialer,
     [](const A& a) -> CZQStruct* { return new CZQDCUTimeOper(a.job, a.version); }},
    {G::System, 0, 16, "CZQDCUTelcoSetting", ZQStructIfDialer,
     [](const A& a) -> CZQStruct* { return new CZQDCUTelcoSetting(a.job, a.version); }},
    {G::System, 0, 17, "CZQSCU640IptDevInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCU640IptDevInfo(a.job, a.version, P, a.firmware, a.systemType); }},
    {G::System, 0, 18, "CZQSCU640IptProcessInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCU640IptProcessInfo(a.job, a.version, P, a.firmware, a.systemType); }},
    {G::System, 0, 19, "CZQSCU640OptDevInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCU640OptDevInfo(a.job, a.version, P, a.firmware, a.systemType); }},
    {G::System, 0, 20, "CZQSCU640OptProcessInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCU640OptProcessInfo(a.job, a.version, P, a.firmware, a.systemType); }},
    {G::System, 0, 21, "CZQSCU640OptZnInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCU640OptZnInfo(a.job, a.version, P, a.firmware, a.systemType); }},
    // 22: display rows
    {G::System, 0, 23, "CZQSCUOptDelayInfo", nullptr,
     [](const A& a) -> CZQStruct* {
       // Row 1 has no condition, so the timer table exists for each job by the time this row runs,
       // under key 1001.
       return new CZQSCUOptDelayInfo(a.job, a.version, P, a.firmware, a.systemType,
                                     a.Ref<CZQTMU640TimerInfo>(G::System, 1));
     }},
    {G::System, 0, 24, "CZQLCUDevCfgParam", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQLCUDevCfgParam(a.job, a.version, 3); }},
    {G::System, 0, 25, "CZQSCUStatProcessInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCUStatProcessInfo(a.job, a.version, P, a.firmware, a.systemType); }},

    // ---- structures of CPU 0 ----
    {G::CPU, 0, 1, "CZQSCUConfigInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCUConfigInfo(a.job, a.version, P, 0, a.firmware, a.systemType); }},
    {G::CPU, 0, 2, "CZQSCU640FeatureFlags", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCU640FeatureFlags(a.job, a.version, 0, a.firmware); }},
    {G::CPU, 0, 3, "CZQSCUCodeVersion", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQSCUCodeVersion(0, P, a.job, a.version); }},
    // 4-8: display rows
    {G::CPU, 0, 9, "CZQSCU640GrpBypCkts", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQSCU640GrpBypCkts(a.job, a.version, P, 0, a.systemType); }},
    {G::CPU, 0, 10, "CZQSCU640GrpBypLookup", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // Rows 9 and 10 share one condition, so the circuit pool is there whenever its lookup is
       // made. Changing the condition of only one of them can leave this reference null.
       return new CZQSCU640GrpBypLookup(a.job, a.version, P, 0, a.firmware, a.systemType,
                                        a.Ref<CZQSCU640GrpBypCkts>(G::CPU, 9));
     }},
    // 11-14: display rows
    {G::CPU, 0, 15, "CZQCMD640AccessLevels", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQCMD640AccessLevels(a.job, a.version, 0, a.firmware, a.systemType); }},
    {G::CPU, 0, 16, "CZQCMD640Passcodes", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQCMD640Passcodes(a.job, a.version, 0); }},
    {G::CPU, 0, 17, "CZQALUAgencyInfo", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQALUAgencyInfo(a.job, a.version, P, 0); }},
    {G::CPU, 0, 18, "CZQIOUStrobesType", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQIOUStrobesType(a.job, a.version, P, 0); }},
    // 19-28: display rows
    {G::CPU, 0, 29, "CZQHWUPortInfo", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQHWUPortInfo(a.job, a.version, P, a.firmware, a.systemType); }},
    // 30-33: display rows
    {G::CPU, 0, 34, "CZQLCUAddrStartAP", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQLCUAddrStartAP(a.job, a.version, P); }},
    {G::CPU, 0, 35, "CZQSCUHWInfo", ZQStructIfHardware,
     [](const A& a) -> CZQStruct* { return new CZQSCUHWInfo(a.job, a.version, P, 0, a.firmware, a.systemType); }},

    // ---- loop structures, per loop of the kind ----
    {G::Loop, 1, 1, "CZQLCUDevInfo", nullptr,
     [](const A& a) -> CZQStruct* {
       // For loop rows the caller must set cpuNo, loopIndex and loopNo anew for each loop. The
       // defaults, such as loop number 0xFF, do not describe a real loop.
       return new CZQLCUDevInfo(a.job, a.version, 2, a.cpuNo, a.loopIndex, a.loopNo, a.firmware);
     }},
    {G::Loop, 5, 1, "CZQIOU640DevInfo", nullptr,
     [](const A& a) -> CZQStruct* { return new CZQIOU640DevInfo(a.job, a.version, 2, a.cpuNo, a.loopIndex, a.loopNo); }},
    {G::Loop, 5, 2, "CZQIOUConfigAdders", nullptr,
     [](const A& a) -> CZQStruct* {
       // Here systemType stands before cpuNo, unlike in the other loop rows, which do not pass it.
       // These fields are all uint8_t, so swapped arguments would still compile.
       return new CZQIOUConfigAdders(a.job, a.version, 2, a.systemType, a.cpuNo, a.loopIndex, a.loopNo);
     }},
    {G::Loop, 7, 1, "CZQLCUDevInfo", nullptr,
     [](const A& a) -> CZQStruct* {
       // The same class as for loop kind 1, told apart by the third argument: kind 1 passes 2,
       // kind 7 passes 3 and kind 8 passes 5.
       return new CZQLCUDevInfo(a.job, a.version, 3, a.cpuNo, a.loopIndex, a.loopNo, a.firmware);
     }},
    {G::Loop, 7, 2, "CZQLCU6400APDevInfo", nullptr,
     [](const A& a) -> CZQStruct* {
       // System row 24 is made once and shared by the loops of kinds 7 and 8, so the loop
       // structures must not be treated as its owner. It has no condition and its group sorts
       // first, so it is there before any loop row runs.
       return new CZQLCU6400APDevInfo(a.job, a.version, 3, a.cpuNo, a.loopIndex, a.loopNo, a.firmware,
                                      a.Ref<CZQLCUDevCfgParam>(G::System, 24));
     }},
    {G::Loop, 8, 1, "CZQLCUDevInfo", nullptr,
     [](const A& a) -> CZQStruct* {
       return new CZQLCUDevInfo(a.job, a.version, 5, a.cpuNo, a.loopIndex, a.loopNo, a.firmware);
     }},
    {G::Loop, 8, 2, "CZQLCU6400APDevInfo", nullptr,
     [](const A& a) -> CZQStruct* {
       // The third argument is 3 as for kind 7, while row 1 of this kind passes 5. The constant
       // belongs to the row, so it cannot be derived from the loop kind.
       return new CZQLCU6400APDevInfo(a.job, a.version, 3, a.cpuNo, a.loopIndex, a.loopNo, a.firmware,
                                      a.Ref<CZQLCUDevCfgParam>(G::System, 24));
     }},
};

}  // namespace

// Like the display table, this is constant data with static lifetime, which lets the make order
// hold plain pointers into it.
std::span<const ZQStructRow> ZQStructSetRows() { return kRows; }

// Returns pointers into the two static tables, so nothing is copied or has to be freed. Conditions
// are not tested here: the caller gets each row and has to check its condition, where it has one,
// and repeat the loop rows for each matching loop.
std::vector<const ZQStructRow*> ZQStructMakeOrder() {
  std::vector<const ZQStructRow*> order;
  for (const ZQStructRow& r : ZQStructSetRows()) order.push_back(&r);
  // In a build without the display tables this adds nothing and the numbers simply keep their
  // gaps: system row 21 is then followed by 23, and CPU row 3 by 9. The rows of the first table
  // refer to none of the display rows, so their lookups still work.
  for (const ZQStructRow& r : ZQStructSetDisplayRows()) order.push_back(&r);
  // The sort is stable, so if two rows ever had equal group, kind and number, the one from
  // ZQStructSetRows would stay first. At present no two rows are equal in all three.
  std::stable_sort(order.begin(), order.end(), [](const ZQStructRow* a, const ZQStructRow* b) {
    // The enum values give the order: System 1, CPU 2, Loop 3. References across groups rely on
    // this, such as CPU row 6 using system row 6, or the loop rows using system row 24.
    if (a->group != b->group) return a->group < b->group;
    // System and CPU rows all have loop kind 0, so this step never separates them and the number
    // decides. For loops, both rows of kind 5 come before the first row of kind 7.
    if (a->loopKind != b->loopKind) return a->loopKind < b->loopKind;
    // Within a group and kind, this puts the display rows into their gaps: CPU 10 from one table,
    // 11 to 14 from the other, then 15.
    return a->number < b->number;
  });
  return order;
}
