// The capacities of the panels' configuration tables: how many entries each
// table of a panel may hold, by product type, system type and firmware
// version. One lookup over three tables (ZQ-7000, ZQ-640, and the ZQ-6400
// family of product types 2 to 6); no other code keeps capacities of its own.
#pragma once

#include <cstdint>

namespace ZQLimit {

// Limit ids. Where the panel firmware's sources know a capacity by name the
// id carries that name; the others are named after what asks for them.
enum Id : int {
  MAX_DSU_GROUPS = 0,
  MAX_DSU_MESSAGES = 1,           // bytes of the message pool
  MAX_FCU_CORRS = 2,              // blocks of a correlation list
  MAX_IPT_CORRS = 3,              // input rows of a correlation block
  MAX_REM_SW = 4,
  MAX_MAN_CTRL_CKTS = 5,
  MAX_PROVING_IPTS = 6,
  MAX_FPU_LED_LOOKUP = 7,
  MAX_FPU_LED_CKTS = 8,
  MAX_FPU_SWI_LOOKUP = 9,
  MAX_FPU_TAGS = 10,
  MAX_RAU_LED_LOOKUP = 11,
  MAX_RAU_LED_CKTS = 12,
  MAX_RAU_SWI_LOOKUP = 13,
  MAX_RAU_TAGS = 14,
  MAX_IPT_CKTS = 15,
  MAX_OPT_CKTS = 16,
  MAX_IO_CKTS_640_LARGEST = 17,
  MAX_IPT_BYPASS = 18,
  MAX_OPT_BYPASS = 19,
  MAX_MAN_CTRL = 20,
  MAX_LOOPS = 21,
  MAX_PROVING_CKTS = 22,
  LOOP_NO_SWITCH = 23,            // its low byte is used as a loop number
  MAX_DLW = 24,
  MAX_DL5000 = 25,
  UNUSED_LIMIT_26 = 26,           // asked by nothing
  IOU_MAX_ADDERS = 27,
  MAX_STAT = 28,
  MAX_STAT_CORRS = 29,            // status rows of a correlation block
  FCU900_CORRS_LIMIT = 30,        // asked by the 900 correlation build, not used
  FCU_MAX_OPT_ZN = 31,            // output zones
  MAX_INTERVALS_PLUS_ONE = 32,    // the number of time intervals plus one
  TMU_TIMER_OWNER = 33,           // owner task of the timers and interval types
  ALU_MAX_DEVICES = 34,
  LOOP_TYPE_VALUE_0_5 = 35,       // loop-table type value of loop types 0 and 5
  LOOP_TYPE_VALUE_1_4_7_8 = 36,   // loop-table type value of loop types 1, 4, 7, 8
  DSU_MAX_REM_LED_GRP_LABELS = 37,
  RAU_MAX_GRP_LED_CKTS_640 = 38,
  RAU_MAX_GRP_LED_LOOKUP_640 = 39,
  MAX_GRP_BYP_CKTS = 40,
  MAX_CONFIG_TIMERS = 41,
  FPU_MAX_GRP_LED_CKTS_640 = 42,
  UNUSED_LIMIT_43 = 43,           // asked by nothing
  MAX_HAZ_CORRS = 44,
  AP_FIRST_SENSOR_ADDR = 45,      // 45 to 48: the address layout of AP loops,
  AP_LAST_SENSOR_ADDR = 46,       // always asked for product type 3 with
  AP_FIRST_MODULE_ADDR = 47,      // system type 3
  AP_LAST_MODULE_ADDR = 48,
  LCU_MAX_DEVICES_AP = 50,
  LCU_MAX_DEVICES_KR = 51,        // the CP and KR device tables
};

}  // namespace ZQLimit

class CZQProductLimits {
public:
  // The answer for a limit that the product's table does not hold: the
  // product has no such limit. A count check must never fail on it.
  static constexpr int NO_LIMIT = -1;

  // The capacity `limitId` of `productType` (0 to 6) for `systemType` and
  // `firmwareVersion` (major in the top byte, minor in the next; -1 = the
  // product's default). A product type outside 0 to 6 is an internal error
  // (assertion) and gives 0. A system type outside the range of the
  // ZQ-7000 (0, 1) or ZQ-640 (0 to 2) table is an internal error
  // (assertion) and is answered as system type 0; the ZQ-6400 table asks
  // only whether the system type is 3. An id the product's table does not
  // hold gives NO_LIMIT and is traced: it is no error.
  static int GetProductLimit(int limitId, int productType, int systemType, int32_t firmwareVersion);

  // The firmware version assumed when none is given: product type 0
  // V2.9.0, 1 V2.0.0, 2, 4 and 6 V1.0.0, 3 V1.7.0, 5 V1.8.0. Another
  // product type is an internal error (assertion) and gives 0.
  static int32_t GetDefaultFirmware(int productType);

  static constexpr bool IsNoLimit(int limit) { return limit == NO_LIMIT; }
};
