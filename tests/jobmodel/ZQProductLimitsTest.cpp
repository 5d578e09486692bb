/*
 * Checks the numbers that CZQProductLimits returns for a limit id, product type, system type and
 * firmware version, and the firmware versions that ZQCheckFirmware accepts or refuses. Chosen rows
 * probe the thresholds first, then a sweep separates held ids from the rest, and a full grid pins
 * the value in each cell. A changed limit therefore has to be changed in the grid and in the
 * chosen rows that name it. Further tests cover product and system types outside the tables, and
 * the default versions. The limit tests also watch the program's asserts, since a lookup that
 * finds nothing must answer quietly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "products/ZQFirmwareRule.h"
#include "products/ZQProductLimits.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQTestEnv.h"

using namespace ZQLimit;

namespace {

// Asks for the product's default version instead of naming one. It is not compared as a version:
// read as signed it would fall below V2.5 and give 38 for MAX_FCU_CORRS on product 0, system type
// 0, and read as unsigned it would lie past V3.0 and give 56 for MAX_STAT. The rows expect 19 and
// 48, the answers of V2.9.0.
constexpr int32_t DEFAULT_FW = -1;
constexpr int NONE = CZQProductLimits::NO_LIMIT;

// Id, product and system are plain ints in a row, so the compiler accepts them swapped. The case
// tables below keep their columns in this same order.
int Limit(int id, int product, int system, int32_t firmware) {
  return CZQProductLimits::GetProductLimit(id, product, system, firmware);
}

// The capacities the panels' tables are sized for and the checks count
// against, with the boundaries of the firmware and system-type rules.
TEST(ZQProductLimits, Capacities) {
  struct Case {
    int id, product, system;
    // The major version is in the top byte, the minor in the next and the build number in the low
    // 16 bits: 0x0204FFFF is V2.4.65535. The type is signed so that DEFAULT_FW fits.
    int32_t firmware;
    int expected;
  };
  // Neighbouring rows often differ in one input to show what decides. For MAX_LOOPS on product 0,
  // system type 1, V2.4.65535 still gives 9 and V2.5.0 gives 32, so a high build number does not
  // lift V2.4 over the threshold. Firmware 0 is a real version below V2.5 and gives 9 for system
  // type 0, where the default version would give 7.
  const Case cases[] = {
      // ZQ-6400 family: only system type 3 counts, never the firmware.
      {MAX_IPT_CKTS, 5, 3, DEFAULT_FW, 600},
      {MAX_IPT_CKTS, 5, 0, DEFAULT_FW, 954},
      {MAX_IPT_CKTS, 5, 3, 0x7F000000, 600},
      {MAX_IPT_CKTS, 5, 0, 0, 954},
      {MAX_IPT_CKTS, 2, 4, DEFAULT_FW, 954},
      {MAX_OPT_CKTS, 6, 3, DEFAULT_FW, 304},
      {MAX_OPT_CKTS, 6, 5, DEFAULT_FW, 958},
      {MAX_IO_CKTS_640_LARGEST, 2, 3, DEFAULT_FW, 904},
      {MAX_IO_CKTS_640_LARGEST, 2, 7, DEFAULT_FW, 1912},
      {MAX_FCU_CORRS, 4, 4, DEFAULT_FW, 30},
      {MAX_IPT_CORRS, 3, 3, DEFAULT_FW, 954},
      {MAX_STAT, 2, 4, DEFAULT_FW, 56},
      {MAX_STAT_CORRS, 6, 3, DEFAULT_FW, 56},
      {FCU900_CORRS_LIMIT, 2, 4, DEFAULT_FW, 255},
      {FCU_MAX_OPT_ZN, 5, 4, DEFAULT_FW, 255},
      {TMU_TIMER_OWNER, 2, 4, 0x00010000, 24},
      {MAX_CONFIG_TIMERS, 6, 4, 0x00010000, 26},
      {RAU_MAX_GRP_LED_CKTS_640, 2, 3, DEFAULT_FW, 528},
      {RAU_MAX_GRP_LED_CKTS_640, 2, 4, DEFAULT_FW, 9304},
      {RAU_MAX_GRP_LED_LOOKUP_640, 2, 3, DEFAULT_FW, 627},
      {DSU_MAX_REM_LED_GRP_LABELS, 2, 4, DEFAULT_FW, 627},
      {FPU_MAX_GRP_LED_CKTS_640, 2, 3, DEFAULT_FW, 448},
      {FPU_MAX_GRP_LED_CKTS_640, 2, 4, DEFAULT_FW, 1024},
      {MAX_GRP_BYP_CKTS, 2, 3, DEFAULT_FW, 528},
      {MAX_GRP_BYP_CKTS, 2, 4, DEFAULT_FW, 1020},
      {MAX_LOOPS, 3, 4, DEFAULT_FW, 4},
      {MAX_DLW, 5, 4, DEFAULT_FW, 7},
      {IOU_MAX_ADDERS, 5, 4, DEFAULT_FW, 1},
      {MAX_INTERVALS_PLUS_ONE, 5, 4, DEFAULT_FW, 20},
      {LOOP_TYPE_VALUE_0_5, 2, 4, DEFAULT_FW, 16},
      {LOOP_TYPE_VALUE_1_4_7_8, 2, 4, DEFAULT_FW, 18},
      {MAX_HAZ_CORRS, 2, 4, DEFAULT_FW, 304},
      {AP_FIRST_SENSOR_ADDR, 3, 3, DEFAULT_FW, 1},
      {AP_LAST_SENSOR_ADDR, 3, 3, DEFAULT_FW, 159},
      {AP_FIRST_MODULE_ADDR, 3, 3, DEFAULT_FW, 201},
      {AP_LAST_MODULE_ADDR, 3, 3, DEFAULT_FW, 359},
      {LCU_MAX_DEVICES_AP, 3, 0xFF, DEFAULT_FW, 1024},  // no job open: system type 0xFF
      {LCU_MAX_DEVICES_KR, 5, 0xFF, DEFAULT_FW, 241},
      {ALU_MAX_DEVICES, 5, 4, DEFAULT_FW, 0},            // held, and zero
      // ZQ-7000: from V2.5 by system type, compared on major and minor only.
      {MAX_LOOPS, 0, 1, 0x02040000, 9},
      {MAX_LOOPS, 0, 1, 0x0204FFFF, 9},
      {MAX_LOOPS, 0, 1, 0x02050000, 32},
      {MAX_LOOPS, 0, 0, 0x02050000, 7},
      {MAX_LOOPS, 0, 0, 0, 9},
      {MAX_STAT, 0, 0, 0x02FF0000, 48},
      {MAX_STAT, 0, 0, 0x03000000, 56},
      {MAX_STAT_CORRS, 0, 1, 0x02FFFFFF, 48},
      {MAX_STAT_CORRS, 0, 1, 0x03000000, 56},
      {MAX_STAT, 0, 0, DEFAULT_FW, 48},  // default V2.9.0
      {MAX_FCU_CORRS, 0, 1, 0x02040000, 38},
      {MAX_FCU_CORRS, 0, 0, 0x02040000, 38},
      {MAX_IPT_CORRS, 0, 0, 0x02040000, 1000},
      {MAX_IPT_CKTS, 0, 1, 0x02040000, 1000},
      {MAX_OPT_CKTS, 0, 0, 0x02040000, 300},
      {MAX_FCU_CORRS, 0, 0, DEFAULT_FW, 19},
      {MAX_IPT_CORRS, 0, 0, DEFAULT_FW, 500},
      {MAX_IPT_CKTS, 0, 0, DEFAULT_FW, 500},
      {MAX_OPT_CKTS, 0, 0, DEFAULT_FW, 150},
      {MAX_FCU_CORRS, 0, 1, DEFAULT_FW, 38},
      {MAX_IPT_CORRS, 0, 1, DEFAULT_FW, 1500},
      {MAX_IPT_CKTS, 0, 1, DEFAULT_FW, 1500},
      {MAX_OPT_CKTS, 0, 1, DEFAULT_FW, 300},
      {MAX_DSU_GROUPS, 0, 0, 0x02040000, 100},
      {MAX_DSU_GROUPS, 0, 1, 0x02040000, 200},
      {MAX_DSU_MESSAGES, 0, 1, 0x02040000, 35550},
      {MAX_DSU_MESSAGES, 0, 0, DEFAULT_FW, 42000},
      {MAX_DSU_MESSAGES, 0, 1, DEFAULT_FW, 65535},
      {MAX_FPU_LED_LOOKUP, 0, 1, DEFAULT_FW, 450},
      {MAX_FPU_LED_CKTS, 0, 0, DEFAULT_FW, 3000},
      {MAX_FPU_LED_CKTS, 0, 1, 0x02040000, 6000},
      {MAX_FPU_TAGS, 0, 1, 0x02040000, 3600},
      {MAX_FPU_TAGS, 0, 0, 0x02050000, 9450},
      {MAX_RAU_LED_CKTS, 0, 0, 0x02040000, 2000},
      {MAX_RAU_LED_CKTS, 0, 1, DEFAULT_FW, 4000},
      {MAX_RAU_TAGS, 0, 0, 0x02040000, 3440},
      {MAX_RAU_TAGS, 0, 1, 0x02050000, 9030},
      {MAX_MAN_CTRL_CKTS, 0, 1, DEFAULT_FW, 4000},  // the largest manual-control image
      {MAX_MAN_CTRL, 0, 1, DEFAULT_FW, 300},
      {MAX_PROVING_IPTS, 0, 1, DEFAULT_FW, 250},
      {MAX_PROVING_CKTS, 0, 1, DEFAULT_FW, 75},
      {MAX_PROVING_CKTS, 0, 0, DEFAULT_FW, 25},
      {MAX_REM_SW, 0, 1, DEFAULT_FW, 50},
      {MAX_DLW, 0, 0, DEFAULT_FW, 4},
      {MAX_DL5000, 0, 1, 0x02040000, 31},
      {MAX_DL5000, 0, 1, DEFAULT_FW, 4},
      {IOU_MAX_ADDERS, 0, 1, DEFAULT_FW, 8},
      {MAX_INTERVALS_PLUS_ONE, 0, 0, DEFAULT_FW, 37},
      // ZQ-640: by system type 0 / 1 / 2, some by V2.0.
      {TMU_TIMER_OWNER, 1, 0, DEFAULT_FW, 24},  // the default V2.0.0 counts as from V2.0
      {TMU_TIMER_OWNER, 1, 0, 0x01FFFFFF, 21},
      {MAX_CONFIG_TIMERS, 1, 2, DEFAULT_FW, 26},
      {MAX_CONFIG_TIMERS, 1, 2, 0x01090000, 10},
      {LOOP_TYPE_VALUE_0_5, 1, 1, 0x01090000, 13},
      {LOOP_TYPE_VALUE_1_4_7_8, 1, 1, 0x02000000, 18},
      {MAX_FCU_CORRS, 1, 0, DEFAULT_FW, 9},
      {MAX_FCU_CORRS, 1, 1, DEFAULT_FW, 17},
      {MAX_FCU_CORRS, 1, 2, DEFAULT_FW, 48},
      {MAX_IPT_CORRS, 1, 0, DEFAULT_FW, 60},
      {MAX_IPT_CKTS, 1, 1, DEFAULT_FW, 126},
      {MAX_IPT_CKTS, 1, 2, DEFAULT_FW, 378},
      {MAX_OPT_CKTS, 1, 0, DEFAULT_FW, 64},
      {MAX_OPT_CKTS, 1, 1, DEFAULT_FW, 130},
      {MAX_OPT_CKTS, 1, 2, DEFAULT_FW, 382},
      {MAX_STAT, 1, 2, DEFAULT_FW, 56},
      {MAX_STAT_CORRS, 1, 0, DEFAULT_FW, 56},
      {ALU_MAX_DEVICES, 1, 0, DEFAULT_FW, 60},
      {ALU_MAX_DEVICES, 1, 1, DEFAULT_FW, 126},
      {ALU_MAX_DEVICES, 1, 2, DEFAULT_FW, 126},
      {IOU_MAX_ADDERS, 1, 0, DEFAULT_FW, 1},
      {AP_LAST_MODULE_ADDR, 1, 2, DEFAULT_FW, 126},
      // Limits a product's table does not hold: no limit, never an error.
      {MAX_DL5000, 2, 3, DEFAULT_FW, NONE},
      {MAX_DL5000, 6, 4, DEFAULT_FW, NONE},
      {MAX_DL5000, 1, 0, DEFAULT_FW, NONE},
      {MAX_PROVING_CKTS, 5, 4, DEFAULT_FW, NONE},
      {FCU_MAX_OPT_ZN, 0, 0, DEFAULT_FW, NONE},
      {ALU_MAX_DEVICES, 0, 1, DEFAULT_FW, NONE},
      {MAX_DSU_GROUPS, 2, 4, DEFAULT_FW, NONE},
      {49, 3, 3, DEFAULT_FW, NONE},
      {52, 2, 4, DEFAULT_FW, NONE},
      {-1, 0, 0, DEFAULT_FW, NONE},
  };
  // The counter belongs to the application object and may already be above zero when this test
  // starts, so the test compares before and after instead of expecting zero.
  const int asserts = theApp.GetAssertCount();
  for (const Case& c : cases) {
    // The firmware comes last in the message because std::hex stays in force on the stream; a
    // number written after it would be printed in hex as well. EXPECT lets the remaining rows run
    // after a mismatch.
    EXPECT_EQ(Limit(c.id, c.product, c.system, c.firmware), c.expected)
        << "limit " << c.id << ", product " << c.product << ", system " << c.system
        << ", firmware 0x" << std::hex << c.firmware;
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
  // This is compared with empty and not with an earlier state, so a prompt recorded before this
  // test and still held would fail it too.
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

// Every id a table holds answers for each valid system type and every
// firmware version around the thresholds; every other id is no limit.
TEST(ZQProductLimits, TablesAreComplete) {
  // Products listed together are expected to hold the same ids. Each product is tried with every
  // system type of its own entry only.
  struct Family {
    std::vector<int> products, systems, held;
  };
  // Compared with the ZQ-6400 list below, this one lacks ids 30, 31, 43, 44, 50 and 51. An id
  // added to or dropped from a product table must be changed here and in the rows of the cell
  // test.
  std::vector<int> ids640{2, 3, 4, 15, 16, 17, 21, 23, 24, 26, 27, 28, 29, 32, 33, 34,
                          35, 36, 37, 38, 39, 40, 41, 42, 45, 46, 47, 48};
  std::vector<int> ids6400{2,  3,  4,  15, 16, 17, 21, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33,
                           34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 50, 51};
  // The ids run unbroken from 0 to 29 and then skip 30, 31 and 34, which is why the rest is
  // inserted by hand.
  std::vector<int> ids7000;
  for (int id = 0; id <= 29; ++id) ids7000.push_back(id);
  ids7000.insert(ids7000.end(), {32, 33, 35, 36});
  // The last entry mixes system type 3, which has its own values in this family, with several
  // others that share one set, including 0xFF for the state without an open job.
  const Family families[] = {
      {{0}, {0, 1}, ids7000},
      {{1}, {0, 1, 2}, ids640},
      {{2, 3, 4, 5, 6}, {0, 3, 4, 7, 0xFF}, ids6400},
  };
  // The versions come in pairs on either side of a threshold: V1.255.65535 and V2.0.0, V2.4.65535
  // and V2.5.0, V2.255.65535 and V3.0.0. The last value is negative as an int32_t without being
  // DEFAULT_FW; it needs the cast because braces refuse a constant that does not fit the type.
  const int32_t firmwares[] = {DEFAULT_FW, 0,          0x01FFFFFF, 0x02000000,
                               0x0204FFFF, 0x02050000, 0x02FFFFFF, 0x03000000,
                               static_cast<int32_t>(0xFE000000)};
  const int asserts = theApp.GetAssertCount();
  for (const Family& f : families) {
    for (int product : f.products) {
      // The range goes past both ends of the tables, whose highest held id is 51, so ids just
      // outside are asked for as well.
      for (int id = -1; id <= 60; ++id) {
        const bool held = std::find(f.held.begin(), f.held.end(), id) != f.held.end();
        for (int system : f.systems) {
          for (int32_t fw : firmwares) {
            const int value = Limit(id, product, system, fw);
            // A held id only has to be non-negative here, since zero is a real entry: id 34 is 0
            // for the ZQ-6400 family. The exact values are left to the cell test.
            if (held)
              EXPECT_GE(value, 0) << "limit " << id << ", product " << product << ", system "
                                  << system << ", firmware 0x" << std::hex << fw;
            else
              EXPECT_EQ(value, NONE) << "limit " << id << ", product " << product;
          }
        }
      }
    }
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

// The limit table cell by cell: every id from -1 to 60, for each product
// table, system type and firmware band. N: the table does not hold the id.
TEST(ZQProductLimits, EveryCellOfTheTables) {
  // The short name keeps the columns of the grid narrow enough to line up.
  constexpr int N = NONE;
  // Each array is flat, with the system types side by side inside a firmware band. The loops below
  // compute the index from that order, so columns must not be moved without changing the index.
  struct Row {
    int id;
    // ZQ-7000, system types 0 and 1: below V2.5; from V2.5 to below V3.0; from V3.0.
    int zq7000[6];
    // ZQ-640, system types 0, 1 and 2: below V2.0; from V2.0.
    int zq640[6];
    // ZQ-6400 family: any other system type; system type 3.
    int zq6400[2];
  };
  // Row 17 is the sum of rows 15 and 16 in every column, for example 1000 + 300 = 1300 on the
  // ZQ-7000 below V2.5 and 600 + 304 = 904 for ZQ-6400 system type 3. An edit to one of the three
  // should be checked against the other two.
  const Row rows[] = {
      // id  ZQ-7000 s0/s1: <2.5  2.5-3.0  >=3.0         ZQ-640 s0/s1/s2: <2.0  >=2.0   ZQ-6400 other, 3
      {0, {100, 200, 100, 200, 100, 200}, {N, N, N, N, N, N}, {N, N}},
      {1, {35550, 35550, 42000, 65535, 42000, 65535}, {N, N, N, N, N, N}, {N, N}},
      {2, {38, 38, 19, 38, 19, 38}, {9, 17, 48, 9, 17, 48}, {30, 30}},
      {3, {1000, 1000, 500, 1500, 500, 1500}, {60, 126, 378, 60, 126, 378}, {954, 954}},
      {4, {50, 50, 20, 50, 20, 50}, {32, 32, 32, 32, 32, 32}, {32, 32}},
      {5, {800, 800, 1500, 4000, 1500, 4000}, {N, N, N, N, N, N}, {N, N}},
      {6, {250, 250, 100, 250, 100, 250}, {N, N, N, N, N, N}, {N, N}},
      {7, {450, 450, 450, 450, 450, 450}, {N, N, N, N, N, N}, {N, N}},
      {8, {3000, 6000, 3000, 6000, 3000, 6000}, {N, N, N, N, N, N}, {N, N}},
      {9, {230, 230, 230, 230, 230, 230}, {N, N, N, N, N, N}, {N, N}},
      {10, {3600, 3600, 9450, 9450, 9450, 9450}, {N, N, N, N, N, N}, {N, N}},
      {11, {430, 430, 430, 430, 430, 430}, {N, N, N, N, N, N}, {N, N}},
      {12, {2000, 4000, 2000, 4000, 2000, 4000}, {N, N, N, N, N, N}, {N, N}},
      {13, {9, 9, 9, 9, 9, 9}, {N, N, N, N, N, N}, {N, N}},
      {14, {3440, 3440, 9030, 9030, 9030, 9030}, {N, N, N, N, N, N}, {N, N}},
      {15, {1000, 1000, 500, 1500, 500, 1500}, {60, 126, 378, 60, 126, 378}, {954, 600}},
      {16, {300, 300, 150, 300, 150, 300}, {64, 130, 382, 64, 130, 382}, {958, 304}},
      {17, {1300, 1300, 650, 1800, 650, 1800}, {124, 256, 760, 124, 256, 760}, {1912, 904}},
      {18, {125, 125, 63, 188, 63, 188}, {N, N, N, N, N, N}, {N, N}},
      {19, {38, 38, 19, 38, 19, 38}, {N, N, N, N, N, N}, {N, N}},
      {20, {200, 200, 100, 300, 100, 300}, {N, N, N, N, N, N}, {N, N}},
      {21, {9, 9, 7, 32, 7, 32}, {2, 2, 4, 2, 2, 4}, {4, 4}},
      {22, {75, 75, 25, 75, 25, 75}, {N, N, N, N, N, N}, {N, N}},
      {23, {9, 9, 7, 32, 7, 32}, {2, 2, 4, 2, 2, 4}, {4, 4}},
      {24, {31, 31, 4, 24, 4, 24}, {7, 7, 7, 7, 7, 7}, {7, 7}},
      {25, {31, 31, 4, 4, 4, 4}, {N, N, N, N, N, N}, {N, N}},
      {26, {11, 11, 11, 11, 11, 11}, {14, 14, 14, 14, 14, 14}, {14, 14}},
      {27, {8, 8, 8, 8, 8, 8}, {1, 1, 1, 1, 1, 1}, {1, 1}},
      {28, {48, 48, 48, 48, 56, 56}, {56, 56, 56, 56, 56, 56}, {56, 56}},
      {29, {48, 48, 48, 48, 56, 56}, {56, 56, 56, 56, 56, 56}, {56, 56}},
      {30, {N, N, N, N, N, N}, {N, N, N, N, N, N}, {255, 255}},
      {31, {N, N, N, N, N, N}, {N, N, N, N, N, N}, {255, 255}},
      {32, {37, 37, 37, 37, 37, 37}, {20, 20, 20, 20, 20, 20}, {20, 20}},
      {33, {12, 12, 12, 12, 12, 12}, {21, 21, 21, 24, 24, 24}, {24, 24}},
      {34, {N, N, N, N, N, N}, {60, 126, 126, 60, 126, 126}, {0, 0}},
      {35, {7, 7, 7, 7, 7, 7}, {13, 13, 13, 16, 16, 16}, {16, 16}},
      {36, {8, 8, 8, 8, 8, 8}, {15, 15, 15, 18, 18, 18}, {18, 18}},
      {37, {N, N, N, N, N, N}, {131, 131, 209, 131, 131, 209}, {627, 627}},
      {38, {N, N, N, N, N, N}, {264, 264, 528, 264, 264, 528}, {9304, 528}},
      {39, {N, N, N, N, N, N}, {131, 131, 209, 131, 131, 209}, {627, 627}},
      {40, {N, N, N, N, N, N}, {264, 264, 528, 264, 264, 528}, {1020, 528}},
      {41, {N, N, N, N, N, N}, {10, 10, 10, 26, 26, 26}, {26, 26}},
      {42, {N, N, N, N, N, N}, {264, 264, 448, 264, 264, 448}, {1024, 448}},
      {43, {N, N, N, N, N, N}, {N, N, N, N, N, N}, {1, 1}},
      {44, {N, N, N, N, N, N}, {N, N, N, N, N, N}, {304, 304}},
      {45, {N, N, N, N, N, N}, {1, 1, 1, 1, 1, 1}, {1, 1}},
      {46, {N, N, N, N, N, N}, {126, 126, 126, 126, 126, 126}, {159, 159}},
      {47, {N, N, N, N, N, N}, {1, 1, 1, 1, 1, 1}, {201, 201}},
      {48, {N, N, N, N, N, N}, {126, 126, 126, 126, 126, 126}, {359, 359}},
      {50, {N, N, N, N, N, N}, {N, N, N, N, N, N}, {1024, 1024}},
      {51, {N, N, N, N, N, N}, {N, N, N, N, N, N}, {241, 241}},
  };
  // One version stands for each band, in the order of the columns. The second and third are the
  // first versions of their bands, so a threshold that moved up would show here.
  const int32_t firmware7000[] = {0x02040000, 0x02050000, 0x03000000};
  const int32_t firmware640[] = {0x01090000, 0x02000000};
  const int asserts = theApp.GetAssertCount();
  for (int id = -1; id <= 60; ++id) {
    // The pointer stays null for an id without a row, such as -1, 49 or 60, and every cell of that
    // id is then expected to be N. The search does not stop at a match, so of two rows with the
    // same id the later one would count.
    const Row* row = nullptr;
    for (const Row& r : rows)
      if (r.id == id) row = &r;
    // The index is band * 2 + system: V2.5 with system type 1 is 1 * 2 + 1 = 3, which for id 21 is
    // 32.
    for (int band = 0; band < 3; ++band)
      for (int system = 0; system < 2; ++system)
        EXPECT_EQ(Limit(id, 0, system, firmware7000[band]), row ? row->zq7000[band * 2 + system] : N)
            << "ZQ-7000 limit " << id << ", system " << system << ", firmware 0x" << std::hex
            << firmware7000[band];
    // With three system types the step is 3: V2.0 with system type 2 is 1 * 3 + 2 = 5, which for
    // id 33 is 24.
    for (int band = 0; band < 2; ++band)
      for (int system = 0; system < 3; ++system)
        EXPECT_EQ(Limit(id, 1, system, firmware640[band]), row ? row->zq640[band * 3 + system] : N)
            << "ZQ-640 limit " << id << ", system " << system << ", firmware 0x" << std::hex
            << firmware640[band];
    // The five products share one pair of columns. System types 0 and 4 both read the first column
    // and 3 reads the second, so id 15 must give 954, 954 and 600.
    for (int product = 2; product <= 6; ++product)
      for (int system : {0, 4, 3})
        EXPECT_EQ(Limit(id, product, system, DEFAULT_FW), row ? row->zq6400[system == 3 ? 1 : 0] : N)
            << "ZQ-6400 limit " << id << ", product " << product << ", system " << system;
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

// A product type the program does not know comes from stored data (another
// release, a damaged file, another program): no limit (0), and no trap.
TEST(ZQProductLimits, UnknownProductTypeHasNoLimitsAndTakesNoTrap) {
  // The known product types are 0 to 6, so -1 and 7 are the nearest values outside them, and 0xFF
  // is a byte with all bits set.
  for (int product : {-1, 7, 0xFF}) {
    // Created inside the loop and before the call, so each product type gets a count of its own.
    CZQExpectAsserts traps;
    EXPECT_EQ(Limit(MAX_LOOPS, product, 0, DEFAULT_FW), 0) << product;
    EXPECT_EQ(traps.Count(), 0) << product;
  }
  EXPECT_FALSE(ZQTestPrompt().WasShown(187));
}

// A system type the ZQ-7000 or ZQ-640 table does not know, as stored data
// may hold it, answers as system type 0, without a trap.
TEST(ZQProductLimits, UnknownSystemTypeAnswersAsSystemTypeZero) {
  struct Case {
    int id, product, system, expected;
  };
  // The expected values are ones that only system type 0 has at the default version. MAX_LOOPS on
  // product 0 is 7 for type 0 but 32 for type 1, and MAX_IPT_CKTS on product 1 is 60 against 126
  // and 378, so falling back to another type would be noticed. System type 2 is valid for product
  // 1 yet unknown to product 0.
  const Case cases[] = {
      {MAX_LOOPS, 0, 2, 7},
      {MAX_LOOPS, 0, 0xFF, 7},
      {MAX_FPU_LED_CKTS, 0, 0xFF, 3000},
      {MAX_IPT_CKTS, 1, 3, 60},
      {MAX_IPT_CKTS, 1, -1, 60},
  };
  for (const Case& c : cases) {
    CZQExpectAsserts traps;
    EXPECT_EQ(Limit(c.id, c.product, c.system, DEFAULT_FW), c.expected) << c.system;
    EXPECT_EQ(traps.Count(), 0) << c.system;
  }
}

TEST(ZQProductLimits, DefaultFirmware) {
  // Indexed by product type. These versions decide which band DEFAULT_FW lands in: V2.9.0 puts
  // product 0 between V2.5 and V3.0, and V2.0.0 puts product 1 exactly on its threshold. Changing
  // a default can therefore change limits expected in the tests above.
  const int32_t expected[] = {0x02090000, 0x02000000, 0x01000000, 0x01070000,
                              0x01000000, 0x01080000, 0x01000000};
  for (int product = 0; product < 7; ++product)
    EXPECT_EQ(CZQProductLimits::GetDefaultFirmware(product), expected[product]) << product;
  // Declared after the loop, so it covers just the call with 7, the first product type past the
  // known ones.
  CZQExpectAsserts traps;
  EXPECT_EQ(CZQProductLimits::GetDefaultFirmware(7), 0);
  EXPECT_EQ(traps.Count(), 0);
}

// The one firmware rule of every build and send: for the ZQ-6400 family the
// range V1.0.0 to V3.0.0 counts the build number too (V3.0.1 is past it,
// also for a system type that has a loop table there), from V2.5 only
// system types 0 to 2 have a loop table, and a test build passes.
TEST(FirmwareRule, RangeWithItsBuildNumberAndTheLoopTable) {
  // The rows pair versions around each boundary. V2.4.65535 passes for system type 6 and V2.5.0
  // does not; V3.0.0 passes for system type 2 and V3.0.1 does not. V0.1.2 is accepted although it
  // lies below V1.0.0, while V0.255.65535 is refused.
  const struct {
    int product, system;
    uint32_t firmware;
    // The text also tells which check refused: the note on the loop table appears only for a
    // version inside the range, and a version outside it is named alone.
    const char* refusal;  // the info of 300; none: accepted
  } cases[] = {
      {5, 6, 0x00000102, nullptr},
      {5, 6, 0x01000000, nullptr},
      {5, 6, 0x0204FFFF, nullptr},
      {5, 6, 0x02050000, "V2.5.0 (no loop table for system type 6)"},
      {6, 3, 0x02090000, "V2.9.0 (no loop table for system type 3)"},
      {5, 7, 0x03000000, "V3.0.0 (no loop table for system type 7)"},
      {5, 2, 0x03000000, nullptr},
      {5, 2, 0x03000001, "V3.0.1"},
      {2, 0, 0x0300FFFF, "V3.0.65535"},
      {5, 2, 0x00FFFFFF, "V0.255.65535"},
      {0, 1, 0x07000000, nullptr},  // the range is the ZQ-6400 family's
  };
  for (const auto& c : cases) {
    // Names the case in every failure until the end of this pass, including those raised in the
    // catch block.
    SCOPED_TRACE(testing::Message() << "product " << c.product << ", system " << c.system << ", " << std::hex
                                    << c.firmware);
    // The yes-or-no form and the throwing form must agree on every case, so both are run on the
    // same input.
    EXPECT_EQ(ZQFirmwareFits(c.product, c.system, c.firmware), c.refusal == nullptr);
    try {
      ZQCheckFirmware(c.product, c.system, c.firmware);
      // Reached only when the check did not throw, so the case must be one without a refusal text.
      EXPECT_EQ(c.refusal, nullptr);
    } catch (const CZQError& e) {
      // This has to be an ASSERT: the lines after it read the refusal as a string, which a null
      // pointer is not. A failure leaves the whole test, so the remaining cases do not run.
      ASSERT_NE(c.refusal, nullptr) << e.GetInfo();
      EXPECT_EQ(e.GetCode(), 300);
      EXPECT_EQ(e.GetInfo(), c.refusal);
      // The std::string is needed for the addition, since two plain character pointers cannot be
      // joined with a plus sign.
      EXPECT_EQ(e.GetErrorMessage(), std::string("Unsupported product version: ") + c.refusal);
    }
  }
}

}  // namespace
