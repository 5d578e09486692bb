// What the random user lets a store into a loop list's cell change besides
// the edited rows, case by case as the loop's editing rules have it: the
// companions of the edited device that its new type or option adds, removes
// or moves, the partner that moves with it, the points that follow its base
// or its address; and never a row of another device.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/random/ZQRandomLoopReach.h"

namespace {

using Circuits = std::map<std::string, SZQLoopCircuit>;
using Rows = std::set<std::string>;

std::string Id(bool output, int address) { return std::string(output ? "o" : "i") + "|1|" + std::to_string(address); }

// Circuits on loop 1: side, address, type, base (PrimDevAddr), option.
struct SC {
  bool output;
  int address, type, prim, option;
};
Circuits Loop(const std::vector<SC>& circuits) {
  Circuits loop;
  for (const SC& c : circuits) loop[Id(c.output, c.address)] = {c.output, 1, c.address, c.type, c.prim, c.option};
  return loop;
}

struct SCase {
  const char* what;
  Circuits before, after;
  std::string edited, header;
  Rows mayGo;
  std::map<std::string, Rows> mayShow;
};

TEST(RandomLoopReach, AStoreReachesTheEditedDevicesCompanionsOnly) {
  // A photo/heat/CO detector at 6 with its heat point at 247 (as sample job
  // 2's loop 1 has it); a photo/heat detector at 7 with its own at 248.
  const std::vector<SC> heat = {{false, 6, 2325, 247, 0},  {false, 247, 2323, 6, 0}, {false, 7, 2305, 248, 0},
                                {false, 248, 2323, 7, 0},  {false, 8, 2304, -1, 0}};
  auto with = [](std::vector<SC> loop, const SC& changed) {
    for (SC& c : loop)
      if (c.output == changed.output && c.address == changed.address) c = changed;
    return loop;
  };
  const SCase cases[] = {
      {"a heat detector's type without a heat point: its point goes, not another's",
       Loop(heat), Loop(with(heat, {false, 6, 2321, -1, 0})), Id(false, 6), "Device", {Id(false, 247)}, {}},
      {"a type that keeps the heat point: nothing else", Loop(heat), Loop(with(heat, {false, 6, 2324, 247, 0})),
       Id(false, 6), "Device", {}, {}},
      {"the heat point added: the output point moves above it and is numbered from the new base",
       Loop({{false, 1, 2304, 250, 1}, {true, 250, 2318, 1, 0}, {true, 251, 2318, 2, 0}}),
       Loop({{false, 1, 2305, 252, 1}, {true, 253, 2318, 1, 0}, {true, 251, 2318, 2, 0}}), Id(false, 1), "Device",
       {Id(true, 250)}, {}},
      {"the relay type: its output point goes and a relay point comes",
       Loop({{false, 1, 2304, 250, 1}, {true, 250, 2318, 1, 0}}),
       Loop({{false, 1, 2326, 251, 0}, {true, 251, 2322, 1, 0}}), Id(false, 1), "Device", {Id(true, 250)}, {}},
      {"an output point's kind tells its device its base", Loop({{false, 1, 2304, 250, 1}, {true, 250, 2318, 1, 0}}),
       Loop({{false, 1, 2304, 250, 2}, {true, 250, 2319, 1, 0}}), Id(true, 250), "Device", {},
       {{Id(false, 1), {"Options"}}}},
      {"Class A of an eight-point module: its last six points go, its first five and another's stay",
       Loop({{false, 10, 2315, 250, 0}, {false, 250, 2311, 10, 0}, {false, 254, 2311, 10, 0},
             {false, 255, 2311, 10, 0}, {false, 260, 2311, 10, 0}, {false, 261, 2311, 11, 0}}),
       Loop({{false, 10, 2315, 250, 1}, {false, 250, 2311, 10, 0}, {false, 254, 2311, 10, 0},
             {false, 261, 2311, 11, 0}}),
       Id(false, 10), "Options", {Id(false, 255), Id(false, 260)}, {}},
      {"a heat point added to a detector whose base moves: its further points are numbered from the new base",
       Loop({{false, 1, 2304, 250, 1}, {false, 249, 2311, 1, 0}}),
       Loop({{false, 1, 2305, 252, 1}, {false, 249, 2311, 1, 0}, {false, 252, 2323, 1, 0}}), Id(false, 1), "Device",
       {}, {{Id(false, 249), {"Addr"}}}},
      {"Class B of a dual input module: its point comes anew",
       Loop({{false, 10, 2310, -1, 1}, {false, 250, 2311, 11, 0}}),
       Loop({{false, 10, 2310, 251, 0}, {false, 250, 2311, 11, 0}, {false, 251, 2311, 10, 0}}), Id(false, 10),
       "Options", {}, {}},
      {"a paired detector moved: its partner goes with it, its neighbour stays",
       Loop({{false, 2, 264, -1, 0}, {false, 202, 265, -1, 0}, {false, 3, 264, -1, 0}, {false, 203, 265, -1, 0}}),
       Loop({{false, 5, 264, -1, 0}, {false, 205, 265, -1, 0}, {false, 3, 264, -1, 0}, {false, 203, 265, -1, 0}}),
       Id(false, 2), "Addr", {Id(false, 202)}, {}},
      {"a multi-point device moved: its points follow its address", Loop(heat),
       Loop(with(with(heat, {false, 6, 2325, 247, 0}), {false, 247, 2323, 9, 0})), Id(false, 6), "Addr", {},
       {{Id(false, 247), {"Addr"}}}},
      {"a new process type reaches no other row", Loop(heat), Loop(heat), Id(false, 6), "Type", {}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SZQLoopReach reach = ZQLoopStoreReach(c.before, c.after, {c.edited}, c.header);
    EXPECT_EQ(reach.mayGo, c.mayGo);
    EXPECT_EQ(reach.mayShow, c.mayShow);
  }
}

// A companion the store removes numbers the later circuits of its side down
// by one: their numbers may show that, and nothing else of them; a number
// that moved otherwise is not the store's due.
TEST(RandomLoopReach, ACompanionGoneNumbersTheLaterCircuitsOfItsSideDown) {
  // Each side numbered 0, 1, 2 ... in the order given, as the program
  // numbers circuits without gaps.
  const auto numbered = [](const std::vector<SC>& circuits) {
    Circuits loop = Loop(circuits);
    int next[2] = {0, 0};
    for (const SC& c : circuits) loop[Id(c.output, c.address)].cktNo = next[c.output]++;
    return loop;
  };
  // A multi-sensor at 1 with its heat point at 250 (circuit 1), an input
  // module at 3 after them; an output point at 2 on the other side.
  const std::vector<SC> loop = {{false, 1, 2305, 250, 0}, {false, 250, 2323, 1, 0}, {false, 3, 2304, -1, 0},
                                {true, 2, 2318, -1, 0}};
  const std::vector<SC> module = {{false, 1, 2304, -1, 0}, {false, 3, 2304, -1, 0}, {true, 2, 2318, -1, 0}};
  Circuits jumped = numbered(module);
  jumped[Id(false, 3)].cktNo = 0;
  const SCase cases[] = {
      {"the heat point goes: the input after it is numbered one down, the output side keeps its numbers",
       numbered(loop), numbered(module), Id(false, 1), "Device", {Id(false, 250)}, {{Id(false, 3), {"CktNo"}}}},
      {"a number down by more than the circuits gone before it", numbered(loop), jumped, Id(false, 1), "Device",
       {Id(false, 250)}, {}},
      {"nothing gone: no number may move", numbered(loop), numbered(loop), Id(false, 1), "Device", {}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SZQLoopReach reach = ZQLoopStoreReach(c.before, c.after, {c.edited}, c.header);
    EXPECT_EQ(reach.mayGo, c.mayGo);
    EXPECT_EQ(reach.mayShow, c.mayShow);
  }
}

TEST(RandomLoopReach, ALoopRowIsToldApartByItsSideLoopAndAddress) {
  // Loop item keys: address bits 0-10, loop 11-15, circuit number 16-30,
  // side bit 31. The same circuit after an earlier one went is the same row.
  const uint32_t before = (7u << 16) | (1u << 11) | 247u;
  const uint32_t renumbered = (6u << 16) | (1u << 11) | 247u;
  EXPECT_EQ(ZQLoopRowIdentity(std::to_string(before)), "i|1|247");
  EXPECT_EQ(ZQLoopRowIdentity(std::to_string(renumbered)), ZQLoopRowIdentity(std::to_string(before)));
  EXPECT_EQ(ZQLoopRowIdentity(std::to_string(0x80000000u | (1u << 11) | 247u)), "o|1|247");
}

}  // namespace
