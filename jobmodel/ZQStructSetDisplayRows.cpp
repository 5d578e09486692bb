// The rows of the structure set for the correlation, display and
// annunciator tables. Their places lie between those of
// ZQStructSetRows.cpp; ZQStructMakeOrder merges both tables.
//
// The circuit-list pools and the group label tables come before the group
// LED lookups that fill them: the lookups add their lists and labels while
// the frame lists build them, so pools and label tables are made (and
// listed) first.

#include "jobmodel/ZQStructSet.h"
#include "structs/ZQDSU640CktInfo.h"
#include "structs/ZQDSU640CktLabels.h"
#include "structs/ZQDSU640LEDGrpLabels.h"
#include "structs/ZQDSUDisplayTexts.h"
#include "structs/ZQFCU900Corrs.h"
#include "structs/ZQFCURates.h"
#include "structs/ZQFCURemSw.h"
#include "structs/ZQFCUZoneCorrs.h"
#include "structs/ZQFPU640BypLedLookup.h"
#include "structs/ZQFPU640ConfigFrameList.h"
#include "structs/ZQFPU640GrpLedLookup.h"
#include "structs/ZQFPU640LedLookup.h"
#include "structs/ZQFPURAU640LedCkts.h"
#include "structs/ZQRAU640ConfigFrameList.h"
#include "structs/ZQRAU640GrpLedLookup.h"
#include "structs/ZQSCUOptZnProcessInfo.h"
#include "structs/ZQSCUPartitionMap.h"

namespace {

using A = ZQStructMakeArgs;
using G = ZQStructGroup;
constexpr uint16_t P = ZQStructMakeArgs::P;

// The threshold is compared on the whole 32-bit firmware value: 0x00FFFFFF fails and 0x01000000
// passes. The CPU test comes first, so a job whose CPU type is neither 8 nor 9 fails whatever its
// firmware.
bool IfFireCPUAndV1(const A& a) { return ZQStructIfFireCPU(a) && a.firmware >= 0x01000000; }

// System row 6 has no condition, and the system group sorts before the CPU group, so the map is
// already made when a CPU row asks for it. If row 6 is ever renumbered, the number here must
// change with it, or the lookup asserts and yields null.
CZQSCUPartitionMap* Partitions(const A& a) { return a.Ref<CZQSCUPartitionMap>(G::System, 6); }

// The position of a row in this array does not decide when it is made; its group and number do.
// The numbers fill the places the other table leaves free: system 22, and CPU 4-8, 11-14, 19-28
// and 30-33. A system or CPU number used in both tables would give two structures the same lookup
// key.
const ZQStructRow kDisplayRows[] = {
    {G::System, 0, 22, "CZQSCU640OptZnProcessInfo", nullptr,
     [](const A& a) -> CZQStruct* {
       // The only row here without a condition and the only one of the system group. Its number
       // puts it between rows 21 and 23 of the other table.
       return new CZQSCU640OptZnProcessInfo(a.job, a.version, P, a.firmware, a.systemType);
     }},

    {G::CPU, 0, 4, "CZQFCUGARate", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQFCUGARate(a.job, a.version, 0); }},
    {G::CPU, 0, 5, "CZQFCUPSRate", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQFCUPSRate(a.job, a.version, 0); }},
    {G::CPU, 0, 6, "CZQFCU900Corrs", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // Rows 6 and 7 are handed the same partition map object, not one each, so both read the
       // state that system row 6 built.
       return new CZQFCU900Corrs(a.job, a.version, 0, Partitions(a), a.firmware, a.systemType);
     }},
    {G::CPU, 0, 7, "CZQFCUZoneCorrs", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       return new CZQFCUZoneCorrs(a.job, a.version, 0, Partitions(a), a.firmware, a.systemType);
     }},
    {G::CPU, 0, 8, "CZQFCU640RemSw", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQFCU640RemSw(a.job, a.version, P, 0, a.firmware, a.systemType); }},
    {G::CPU, 0, 11, "CZQRAU640LedCkts", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQRAU640LedCkts(a.job, a.version, P, 0, a.systemType); }},
    {G::CPU, 0, 12, "CZQDSU640RemLEDGrpLabels", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQDSU640RemLEDGrpLabels(a.job, a.version, P, 0, a.systemType); }},
    {G::CPU, 0, 13, "CZQRAU640GrpLedLookup", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // Both references point to lower numbers with the same condition as this row, so whenever
       // this maker runs, rows 11 and 12 have had their turn. They are looked up under the keys
       // 2011 and 2012.
       return new CZQRAU640GrpLedLookup(a.job, a.version, P, 0, a.systemType, a.Ref<CZQRAU640LedCkts>(G::CPU, 11),
                                        a.Ref<CZQDSU640RemLEDGrpLabels>(G::CPU, 12));
     }},
    {G::CPU, 0, 14, "CZQRAU6400ConfigFrameList", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // End of the chain 11 and 12, then 13, then 14. Each step takes the object the step before
       // it made, so the numbers of these four rows must keep their order.
       return new CZQRAU6400ConfigFrameList(a.job, a.version, P, 0, a.Ref<CZQRAU640GrpLedLookup>(G::CPU, 13));
     }},
    {G::CPU, 0, 19, "CZQFPU640LedCkts", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQFPU640LedCkts(a.job, a.version, P, 0, a.systemType); }},
    {G::CPU, 0, 20, "CZQDSU640LEDGrpLabels", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQDSU640LEDGrpLabels(a.job, a.version, P, 0, a.systemType); }},
    {G::CPU, 0, 21, "CZQFPU640GrpLedLookup", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // Takes only the label table of row 20. The circuit pool of row 19 goes to row 23 instead,
       // which differs from the lookup of row 13, where pool and labels come in together.
       return new CZQFPU640GrpLedLookup(a.job, a.version, P, 0, a.firmware, a.systemType,
                                        a.Ref<CZQDSU640LEDGrpLabels>(G::CPU, 20));
     }},
    {G::CPU, 0, 22, "CZQFPU640BypLedLookup", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // Needs no earlier structure itself, but row 23 refers to it, so it must keep a number
       // below 23.
       return new CZQFPU640BypLedLookup(a.job, a.version, P, 0, a.firmware, a.systemType);
     }},
    {G::CPU, 0, 23, "CZQFPU640LedLookup", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // Brings together three earlier rows: 21, 22 and 19. All carry the same condition as this
       // one. Giving one of them a narrower condition, such as the firmware test of row 27, would
       // make the lookup here assert and pass null for some jobs.
       return new CZQFPU640LedLookup(a.job, a.version, P, 0, a.firmware, a.systemType,
                                     a.Ref<CZQFPU640GrpLedLookup>(G::CPU, 21),
                                     a.Ref<CZQFPU640BypLedLookup>(G::CPU, 22), a.Ref<CZQFPU640LedCkts>(G::CPU, 19));
     }},
    {G::CPU, 0, 24, "CZQDSU640BypGrpLabels", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQDSU640BypGrpLabels(a.job, a.version, P, 0, a.systemType); }},
    {G::CPU, 0, 25, "CZQFPU640ConfigFrameList", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // Reaches the pool, the labels and both lookups only through row 23, so it has to follow
       // that row. Unlike its counterpart in row 14, it also takes the firmware, as the last
       // argument.
       return new CZQFPU640ConfigFrameList(a.job, a.version, P, 0, a.Ref<CZQFPU640LedLookup>(G::CPU, 23), a.firmware);
     }},
    {G::CPU, 0, 26, "CZQDSUSysNormalMsg", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQDSUSysNormalMsg(a.job, a.version, P, 0); }},
    {G::CPU, 0, 27, "CZQDSUSysOffHourMsg", IfFireCPUAndV1,
     [](const A& a) -> CZQStruct* { return new CZQDSUSysOffHourMsg(a.job, a.version, P, 0); }},
    {G::CPU, 0, 28, "CZQDSULanguage", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* { return new CZQDSULanguage(a.job, a.version, P, 0); }},
    {G::CPU, 0, 30, "CZQDSU640IptCktInfo", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       return new CZQDSU640IptCktInfo(a.job, a.version, P, 0, a.firmware, a.systemType);
     }},
    {G::CPU, 0, 31, "CZQDSU640OptCktInfo", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       return new CZQDSU640OptCktInfo(a.job, a.version, P, 0, a.firmware, a.systemType);
     }},
    {G::CPU, 0, 32, "CZQDSU900OptZnCktInfo", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       return new CZQDSU900OptZnCktInfo(a.job, a.version, P, 0, a.firmware, a.systemType);
     }},
    {G::CPU, 0, 33, "CZQDSU900CktLabels", ZQStructIfFireCPU,
     [](const A& a) -> CZQStruct* {
       // The three circuit tables of rows 30 to 32 are passed in that order. Each is a different
       // class and Ref casts to the class named, so a wrong row number gives null rather than a
       // pointer of the wrong type.
       return new CZQDSU900CktLabels(a.job, a.version, P, 0, a.systemType, a.Ref<CZQDSU640IptCktInfo>(G::CPU, 30),
                                     a.Ref<CZQDSU640OptCktInfo>(G::CPU, 31),
                                     a.Ref<CZQDSU900OptZnCktInfo>(G::CPU, 32));
     }},
};

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep pointers
// to its rows.
std::span<const ZQStructRow> ZQStructSetDisplayRows() { return kDisplayRows; }
