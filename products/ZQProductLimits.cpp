#include "products/ZQProductLimits.h"
#include "products/ZQSystemTypes.h"

#include <iterator>
#include <span>

#include "core/ZQConfigApp.h"

using namespace ZQLimit;

namespace {

// Which firmware versions a row is for. Versions compare as unsigned 32-bit
// words, which orders them by major, then minor, then build.
struct SFirmware {
  enum Kind : uint8_t { Any, Below, From } kind;
  uint32_t version;

  bool Matches(uint32_t firmware) const {
    switch (kind) {
      case Below: return firmware < version;
      case From: return firmware >= version;
      default: return true;
    }
  }
};

constexpr SFirmware ALL_FW{SFirmware::Any, 0};
constexpr SFirmware BELOW_V2_0{SFirmware::Below, 0x02000000};
constexpr SFirmware FROM_V2_0{SFirmware::From, 0x02000000};
constexpr SFirmware BELOW_V2_5{SFirmware::Below, 0x02050000};
constexpr SFirmware FROM_V2_5{SFirmware::From, 0x02050000};
constexpr SFirmware FROM_V3_0{SFirmware::From, 0x03000000};

constexpr int ANY = -1;  // a row for every system type

// One row of a limit table. A lookup takes the first row of the id whose
// system type and firmware condition match, so a row for one system type
// stands before the row for the others.
struct SLimitRow {
  int limitId;
  int systemType;  // ANY or the one system type the row is for
  SFirmware firmware;
  int value;
};

// ZQ-7000 (product type 0): system types 0 and 1; from V2.5 the small
// system (0) and the large system (1) differ in most capacities.
constexpr SLimitRow kZQ7000[] = {
    // id                      system  firmware    value
    {MAX_DSU_GROUPS,            1,     ALL_FW,     200},
    {MAX_DSU_GROUPS,            ANY,   ALL_FW,     100},
    {MAX_DSU_MESSAGES,          ANY,   BELOW_V2_5, 35550},
    {MAX_DSU_MESSAGES,          0,     FROM_V2_5,  42000},
    {MAX_DSU_MESSAGES,          1,     FROM_V2_5,  65535},
    {MAX_FCU_CORRS,             ANY,   BELOW_V2_5, 38},
    {MAX_FCU_CORRS,             0,     FROM_V2_5,  19},
    {MAX_FCU_CORRS,             1,     FROM_V2_5,  38},
    {MAX_IPT_CORRS,             ANY,   BELOW_V2_5, 1000},
    {MAX_IPT_CORRS,             0,     FROM_V2_5,  500},
    {MAX_IPT_CORRS,             1,     FROM_V2_5,  1500},
    {MAX_REM_SW,                ANY,   BELOW_V2_5, 50},
    {MAX_REM_SW,                0,     FROM_V2_5,  20},
    {MAX_REM_SW,                1,     FROM_V2_5,  50},
    {MAX_MAN_CTRL_CKTS,         ANY,   BELOW_V2_5, 800},
    {MAX_MAN_CTRL_CKTS,         0,     FROM_V2_5,  1500},
    {MAX_MAN_CTRL_CKTS,         1,     FROM_V2_5,  4000},
    {MAX_PROVING_IPTS,          ANY,   BELOW_V2_5, 250},
    {MAX_PROVING_IPTS,          0,     FROM_V2_5,  100},
    {MAX_PROVING_IPTS,          1,     FROM_V2_5,  250},
    {MAX_FPU_LED_LOOKUP,        ANY,   ALL_FW,     450},
    {MAX_FPU_LED_CKTS,          1,     ALL_FW,     6000},
    {MAX_FPU_LED_CKTS,          ANY,   ALL_FW,     3000},
    {MAX_FPU_SWI_LOOKUP,        ANY,   ALL_FW,     230},
    {MAX_FPU_TAGS,              ANY,   BELOW_V2_5, 3600},
    {MAX_FPU_TAGS,              ANY,   FROM_V2_5,  9450},
    {MAX_RAU_LED_LOOKUP,        ANY,   ALL_FW,     430},
    {MAX_RAU_LED_CKTS,          1,     ALL_FW,     4000},
    {MAX_RAU_LED_CKTS,          ANY,   ALL_FW,     2000},
    {MAX_RAU_SWI_LOOKUP,        ANY,   ALL_FW,     9},
    {MAX_RAU_TAGS,              ANY,   BELOW_V2_5, 3440},
    {MAX_RAU_TAGS,              ANY,   FROM_V2_5,  9030},
    {MAX_IPT_CKTS,              ANY,   BELOW_V2_5, 1000},
    {MAX_IPT_CKTS,              0,     FROM_V2_5,  500},
    {MAX_IPT_CKTS,              1,     FROM_V2_5,  1500},
    {MAX_OPT_CKTS,              ANY,   BELOW_V2_5, 300},
    {MAX_OPT_CKTS,              0,     FROM_V2_5,  150},
    {MAX_OPT_CKTS,              1,     FROM_V2_5,  300},
    {MAX_IO_CKTS_640_LARGEST,   ANY,   BELOW_V2_5, 1300},
    {MAX_IO_CKTS_640_LARGEST,   0,     FROM_V2_5,  650},
    {MAX_IO_CKTS_640_LARGEST,   1,     FROM_V2_5,  1800},
    {MAX_IPT_BYPASS,            ANY,   BELOW_V2_5, 125},
    {MAX_IPT_BYPASS,            0,     FROM_V2_5,  63},
    {MAX_IPT_BYPASS,            1,     FROM_V2_5,  188},
    {MAX_OPT_BYPASS,            ANY,   BELOW_V2_5, 38},
    {MAX_OPT_BYPASS,            0,     FROM_V2_5,  19},
    {MAX_OPT_BYPASS,            1,     FROM_V2_5,  38},
    {MAX_MAN_CTRL,              ANY,   BELOW_V2_5, 200},
    {MAX_MAN_CTRL,              0,     FROM_V2_5,  100},
    {MAX_MAN_CTRL,              1,     FROM_V2_5,  300},
    {MAX_LOOPS,                 ANY,   BELOW_V2_5, 9},
    {MAX_LOOPS,                 0,     FROM_V2_5,  7},
    {MAX_LOOPS,                 1,     FROM_V2_5,  32},
    {MAX_PROVING_CKTS,          ANY,   BELOW_V2_5, 75},
    {MAX_PROVING_CKTS,          0,     FROM_V2_5,  25},
    {MAX_PROVING_CKTS,          1,     FROM_V2_5,  75},
    {LOOP_NO_SWITCH,            ANY,   BELOW_V2_5, 9},
    {LOOP_NO_SWITCH,            0,     FROM_V2_5,  7},
    {LOOP_NO_SWITCH,            1,     FROM_V2_5,  32},
    {MAX_DLW,                   ANY,   BELOW_V2_5, 31},
    {MAX_DLW,                   0,     FROM_V2_5,  4},
    {MAX_DLW,                   1,     FROM_V2_5,  24},
    {MAX_DL5000,                ANY,   BELOW_V2_5, 31},
    {MAX_DL5000,                ANY,   FROM_V2_5,  4},
    {UNUSED_LIMIT_26,           ANY,   ALL_FW,     11},
    {IOU_MAX_ADDERS,            ANY,   ALL_FW,     8},
    {MAX_STAT,                  ANY,   FROM_V3_0,  56},
    {MAX_STAT,                  ANY,   ALL_FW,     48},
    {MAX_STAT_CORRS,            ANY,   FROM_V3_0,  56},
    {MAX_STAT_CORRS,            ANY,   ALL_FW,     48},
    {MAX_INTERVALS_PLUS_ONE,    ANY,   ALL_FW,     37},
    {TMU_TIMER_OWNER,           ANY,   ALL_FW,     12},
    {LOOP_TYPE_VALUE_0_5,       ANY,   ALL_FW,     7},
    {LOOP_TYPE_VALUE_1_4_7_8,   ANY,   ALL_FW,     8},
};

// ZQ-640 (product type 1): system types 0, 1 and 2.
constexpr SLimitRow kZQ640[] = {
    // id                      system  firmware    value
    {MAX_FCU_CORRS,             0,     ALL_FW,     9},
    {MAX_FCU_CORRS,             1,     ALL_FW,     17},
    {MAX_FCU_CORRS,             2,     ALL_FW,     48},
    {MAX_IPT_CORRS,             0,     ALL_FW,     60},
    {MAX_IPT_CORRS,             1,     ALL_FW,     126},
    {MAX_IPT_CORRS,             2,     ALL_FW,     378},
    {MAX_REM_SW,                ANY,   ALL_FW,     32},
    {MAX_IPT_CKTS,              0,     ALL_FW,     60},
    {MAX_IPT_CKTS,              1,     ALL_FW,     126},
    {MAX_IPT_CKTS,              2,     ALL_FW,     378},
    {MAX_OPT_CKTS,              0,     ALL_FW,     64},
    {MAX_OPT_CKTS,              1,     ALL_FW,     130},
    {MAX_OPT_CKTS,              2,     ALL_FW,     382},
    {MAX_IO_CKTS_640_LARGEST,   0,     ALL_FW,     124},
    {MAX_IO_CKTS_640_LARGEST,   1,     ALL_FW,     256},
    {MAX_IO_CKTS_640_LARGEST,   2,     ALL_FW,     760},
    {MAX_LOOPS,                 0,     ALL_FW,     2},
    {MAX_LOOPS,                 1,     ALL_FW,     2},
    {MAX_LOOPS,                 2,     ALL_FW,     4},
    {LOOP_NO_SWITCH,            0,     ALL_FW,     2},
    {LOOP_NO_SWITCH,            1,     ALL_FW,     2},
    {LOOP_NO_SWITCH,            2,     ALL_FW,     4},
    {MAX_DLW,                   ANY,   ALL_FW,     7},
    {UNUSED_LIMIT_26,           ANY,   ALL_FW,     14},
    {IOU_MAX_ADDERS,            ANY,   ALL_FW,     1},
    {MAX_STAT,                  ANY,   ALL_FW,     56},
    {MAX_STAT_CORRS,            ANY,   ALL_FW,     56},
    {MAX_INTERVALS_PLUS_ONE,    ANY,   ALL_FW,     20},
    {TMU_TIMER_OWNER,           ANY,   BELOW_V2_0, 21},
    {TMU_TIMER_OWNER,           ANY,   FROM_V2_0,  24},
    {ALU_MAX_DEVICES,           0,     ALL_FW,     60},
    {ALU_MAX_DEVICES,           1,     ALL_FW,     126},
    {ALU_MAX_DEVICES,           2,     ALL_FW,     126},
    {LOOP_TYPE_VALUE_0_5,       ANY,   BELOW_V2_0, 13},
    {LOOP_TYPE_VALUE_0_5,       ANY,   FROM_V2_0,  16},
    {LOOP_TYPE_VALUE_1_4_7_8,   ANY,   BELOW_V2_0, 15},
    {LOOP_TYPE_VALUE_1_4_7_8,   ANY,   FROM_V2_0,  18},
    {DSU_MAX_REM_LED_GRP_LABELS, 0,    ALL_FW,     131},
    {DSU_MAX_REM_LED_GRP_LABELS, 1,    ALL_FW,     131},
    {DSU_MAX_REM_LED_GRP_LABELS, 2,    ALL_FW,     209},
    {RAU_MAX_GRP_LED_CKTS_640,  0,     ALL_FW,     264},
    {RAU_MAX_GRP_LED_CKTS_640,  1,     ALL_FW,     264},
    {RAU_MAX_GRP_LED_CKTS_640,  2,     ALL_FW,     528},
    {RAU_MAX_GRP_LED_LOOKUP_640, 0,    ALL_FW,     131},
    {RAU_MAX_GRP_LED_LOOKUP_640, 1,    ALL_FW,     131},
    {RAU_MAX_GRP_LED_LOOKUP_640, 2,    ALL_FW,     209},
    {MAX_GRP_BYP_CKTS,          0,     ALL_FW,     264},
    {MAX_GRP_BYP_CKTS,          1,     ALL_FW,     264},
    {MAX_GRP_BYP_CKTS,          2,     ALL_FW,     528},
    {MAX_CONFIG_TIMERS,         ANY,   BELOW_V2_0, 10},
    {MAX_CONFIG_TIMERS,         ANY,   FROM_V2_0,  26},
    {FPU_MAX_GRP_LED_CKTS_640,  0,     ALL_FW,     264},
    {FPU_MAX_GRP_LED_CKTS_640,  1,     ALL_FW,     264},
    {FPU_MAX_GRP_LED_CKTS_640,  2,     ALL_FW,     448},
    {AP_FIRST_SENSOR_ADDR,      ANY,   ALL_FW,     1},
    {AP_LAST_SENSOR_ADDR,       ANY,   ALL_FW,     126},
    {AP_FIRST_MODULE_ADDR,      ANY,   ALL_FW,     1},
    {AP_LAST_MODULE_ADDR,       ANY,   ALL_FW,     126},
};

// The ZQ-6400 family (product types 2 to 6): only system type 3 differs,
// the firmware version does not matter. The structure sets of products 5
// and 6 are made as product type 2, so these are the capacities of every
// table sent to such a panel.
constexpr SLimitRow kZQ6400[] = {
    // id                      system  firmware    value
    {MAX_FCU_CORRS,             ANY,   ALL_FW,     30},
    {MAX_IPT_CORRS,             ANY,   ALL_FW,     954},
    {MAX_REM_SW,                ANY,   ALL_FW,     32},
    {MAX_IPT_CKTS,              3,     ALL_FW,     600},
    {MAX_IPT_CKTS,              ANY,   ALL_FW,     954},
    {MAX_OPT_CKTS,              3,     ALL_FW,     304},
    {MAX_OPT_CKTS,              ANY,   ALL_FW,     958},
    {MAX_IO_CKTS_640_LARGEST,   3,     ALL_FW,     904},
    {MAX_IO_CKTS_640_LARGEST,   ANY,   ALL_FW,     1912},
    {MAX_LOOPS,                 ANY,   ALL_FW,     4},
    {LOOP_NO_SWITCH,            ANY,   ALL_FW,     4},
    {MAX_DLW,                   ANY,   ALL_FW,     7},
    {UNUSED_LIMIT_26,           ANY,   ALL_FW,     14},
    {IOU_MAX_ADDERS,            ANY,   ALL_FW,     1},
    {MAX_STAT,                  ANY,   ALL_FW,     56},
    {MAX_STAT_CORRS,            ANY,   ALL_FW,     56},
    {FCU900_CORRS_LIMIT,        ANY,   ALL_FW,     255},
    {FCU_MAX_OPT_ZN,            ANY,   ALL_FW,     255},
    {MAX_INTERVALS_PLUS_ONE,    ANY,   ALL_FW,     20},
    {TMU_TIMER_OWNER,           ANY,   ALL_FW,     24},
    {ALU_MAX_DEVICES,           ANY,   ALL_FW,     0},  // no ALU loops
    {LOOP_TYPE_VALUE_0_5,       ANY,   ALL_FW,     16},
    {LOOP_TYPE_VALUE_1_4_7_8,   ANY,   ALL_FW,     18},
    {DSU_MAX_REM_LED_GRP_LABELS, ANY,  ALL_FW,     627},
    {RAU_MAX_GRP_LED_CKTS_640,  3,     ALL_FW,     528},
    {RAU_MAX_GRP_LED_CKTS_640,  ANY,   ALL_FW,     9304},
    {RAU_MAX_GRP_LED_LOOKUP_640, ANY,  ALL_FW,     627},
    {MAX_GRP_BYP_CKTS,          3,     ALL_FW,     528},
    {MAX_GRP_BYP_CKTS,          ANY,   ALL_FW,     1020},
    {MAX_CONFIG_TIMERS,         ANY,   ALL_FW,     26},
    {FPU_MAX_GRP_LED_CKTS_640,  3,     ALL_FW,     448},
    {FPU_MAX_GRP_LED_CKTS_640,  ANY,   ALL_FW,     1024},
    {UNUSED_LIMIT_43,           ANY,   ALL_FW,     1},
    {MAX_HAZ_CORRS,             ANY,   ALL_FW,     304},
    {AP_FIRST_SENSOR_ADDR,      ANY,   ALL_FW,     1},
    {AP_LAST_SENSOR_ADDR,       ANY,   ALL_FW,     159},
    {AP_FIRST_MODULE_ADDR,      ANY,   ALL_FW,     201},
    {AP_LAST_MODULE_ADDR,       ANY,   ALL_FW,     359},
    {LCU_MAX_DEVICES_AP,        ANY,   ALL_FW,     1024},
    {LCU_MAX_DEVICES_KR,        ANY,   ALL_FW,     241},
};

struct SLimitTable {
  std::span<const SLimitRow> rows;
  int firstSystemType, lastSystemType;  // the system types of the family
  bool asksSystemType;  // false: the rows hold for any system type asked
};

constexpr SLimitTable kTables[] = {
    {kZQ7000, 0, 1, true},   // product type 0
    {kZQ640, 0, 2, true},    // product type 1
    {kZQ6400, 3, 7, false},  // product types 2 to 6
};

constexpr int32_t kDefaultFirmware[] = {
    0x02090000,  // 0 ZQ-7000     V2.9.0
    0x02000000,  // 1 ZQ-640      V2.0.0
    0x01000000,  // 2 ZQ-6400     V1.0.0
    0x01070000,  // 3 ZQ-6400-AP  V1.7.0
    0x01000000,  // 4 ZQ-5190-AP  V1.0.0
    0x01080000,  // 5 ZQ-6400-KR  V1.8.0
    0x01000000,  // 6 ZQ-5190-KR  V1.0.0
};

constexpr int kProductTypes = static_cast<int>(std::size(kDefaultFirmware));

// The table of the product type's family; none for a product type this
// program does not know.
const SLimitTable* TableOf(int productType) {
  if (productType < 0 || productType >= kProductTypes) return nullptr;
  return &kTables[productType < 2 ? productType : 2];
}

}  // namespace

bool ZQIsProductSystemType(int productType, int systemType) {
  const SLimitTable* table = TableOf(productType);
  return table && systemType >= table->firstSystemType && systemType <= table->lastSystemType;
}

bool ZQLimitsAnswerFor(int productType, int systemType) {
  const SLimitTable* table = TableOf(productType);
  return table && (!table->asksSystemType || ZQIsProductSystemType(productType, systemType));
}

// A product or system type the program does not know comes from stored data
// (another release, a damaged file, another program): the answers below are
// those of no firmware and of system type 0, as before, and are traced; a
// version of such types is refused where it would be built or sent.
int32_t CZQProductLimits::GetDefaultFirmware(int productType) {
  if (productType < 0 || productType >= kProductTypes) {
    theApp.Trace("CZQProductLimits::GetDefaultFirmware: unknown product type %i\n", productType);
    return 0;
  }
  return kDefaultFirmware[productType];
}

int CZQProductLimits::GetProductLimit(int limitId, int productType, int systemType,
                                      int32_t firmwareVersion) {
  const SLimitTable* table = TableOf(productType);
  if (!table) {
    theApp.Trace("CZQProductLimits::GetProductLimit: unknown product type %i\n", productType);
    return 0;
  }
  if (!ZQLimitsAnswerFor(productType, systemType)) {
    theApp.Trace("CZQProductLimits::GetProductLimit: product type %i has no system type %i\n", productType,
                 systemType);
    systemType = 0;
  }
  const uint32_t firmware = static_cast<uint32_t>(
      firmwareVersion == -1 ? kDefaultFirmware[productType] : firmwareVersion);

  bool held = false;
  for (const SLimitRow& row : table->rows) {
    if (row.limitId != limitId) continue;
    held = true;
    if ((row.systemType == ANY || row.systemType == systemType) && row.firmware.Matches(firmware))
      return row.value;
  }
  // Every id a table holds answers for every valid system type and firmware,
  // so only an id the table does not hold comes here. Callers count against
  // such a limit (the CPU limits ask MAX_DL5000 of every product), so it is
  // no error: the product simply has no such limit.
  ZQASSERT(!held);
  theApp.Trace("CZQProductLimits::GetProductLimit: product type %i has no limit %i\n", productType,
               limitId);
  return NO_LIMIT;
}
