// The loop node on fixture loops with every device family: free and kept
// addresses (the CP/AP split of a loop, the product limits), deletes that
// take the whole family along, and copies and moves of circuits with their
// partners, sub-circuits, adders and correlations. After each change no row
// of the version names a missing circuit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQVisitorPasteItem.h"
#include "platform/dao/DaoTransaction.h"
#include "products/ZQProductLimits.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQScriptedPrompt.h"

namespace {

using Circuits = std::set<std::vector<long long>>;  // {output, address, type, prim}

// The SQL strings of the fixture and of most tests write the job number 30 out, so a change here
// has to be made in those strings too.
constexpr int kJob = 30;

// Loops of job 30 (product type 3, system type 3):
//   0 hardwired (kind 5): base adder 0 (4 signals at 1-4), input adder 1
//     (5-12), relay adder 2 (13-16): a hardwired circuit's address is its
//     position on the loop counted from its device type's lowest address
//   1 hardwired (kind 5): empty
//   2 CP (kind 1, AP start 100): 264@1 + 265@201, 267@2 + output 268@202, 259@3
//   3 AP (kind 7, AP start 1): 2048@5 + 2062@205, 2057@40 + 2058@41, 2049@50
//   4 KR (kind 8, AP start 1): 2304@10 (input 2323@242, output 2318@243),
//     2315@20 with 2311@244..254, output 2316@30 with 2322@255, 256, 2310@40 with 2311@257
//   5, 6, 7: empty loops of kinds 1, 7, 8
class LoopNodeTest : public ::testing::Test {
protected:
  // Rows go in from the job down to the circuits, and the document opens the job last, when the
  // rows are complete. Circuit numbers follow the order of the In and Out calls and are counted
  // apart for the two tables: inputs 5-12 of loop 0 get 0-7, so 264 at address 1 of loop 2 gets 8,
  // while the signals at 1-4 get output numbers 0-3.
  LoopNodeTest() {
    Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (30, 'loops', 1, 3)");
    Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (30, 1, 'v')");
    Exec("INSERT INTO Options (JobID, VersionNo, SystemType, Model) VALUES (30, 1, 3, 1)");
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (30, 1, 0, 0, ''), (30, 1, 2, 2, '')");
    // Both arrays are indexed by loop number. Loops 0 and 1 go to CPU 0, the others to CPU 2.
    const int kinds[] = {5, 5, 1, 7, 8, 1, 7, 8};
    const int ap[] = {0, 0, 100, 1, 1, 100, 1, 1};
    for (int loop = 0; loop < 8; ++loop)
      Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (30, 1, " +
           std::to_string(loop) + ", " + std::to_string(kinds[loop]) + ", " + (loop < 2 ? "0" : "2") + ", " +
           std::to_string(ap[loop]) + ")");
    Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (30, 1, 0, 0, 0), "
         "(30, 1, 0, 1, 1), (30, 1, 0, 2, 3)");
    for (int a = 1; a <= 4; ++a) Out(0, a, 514);
    for (int a = 5; a <= 12; ++a) In(0, a, 513);
    for (int a = 13; a <= 16; ++a) Out(0, a, 515);
    In(2, 1, 264);
    In(2, 201, 265);
    In(2, 2, 267);
    Out(2, 202, 268);
    In(2, 3, 259);
    In(3, 5, 2048);
    In(3, 205, 2062);
    In(3, 40, 2057);
    In(3, 41, 2058);
    In(3, 50, 2049);
    // Links run both ways through PrimDevAddr. A primary stores the address of its first
    // sub-circuit, and each sub-circuit stores the address of its primary: 2304 at 10 holds 242,
    // and both 242 and 243 hold 10. The second sub-circuit is therefore found only by its own link
    // back, and a change of address has to rewrite both sides.
    In(4, 10, 2304, 242);
    In(4, 242, 2323, 10);
    Out(4, 243, 2318, 10);
    In(4, 20, 2315, 244);
    for (int a = 244; a <= 254; ++a) In(4, a, 2311, 20);
    Out(4, 30, 2316, 255);
    Out(4, 255, 2322, 30);
    Out(4, 256, 2322, 30);
    In(4, 40, 2310, 257);
    In(4, 257, 2311, 40);
    doc.Open(kJob, 1);
  }

  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  long long Count(const std::string& sql) { return db.Count(sql); }
  // Returns the new circuit number, for tests that add correlations. A prim of -1 means that the
  // circuit has no link.
  int In(int loop, int addr, int type, int prim = -1) { return Add("InputCircuits", loop, addr, type, prim); }
  int Out(int loop, int addr, int type, int prim = -1) { return Add("OutputCircuits", loop, addr, type, prim); }
  // The next number is the count of the job's rows in that table, which is free only while the
  // numbers run from 0 without gaps. A test that adds circuits after a delete could meet a number
  // still in use. The tag records the first address, as T5 for address 5, so a copy can be traced
  // to its source.
  int Add(const std::string& table, int loop, int addr, int type, int prim) {
    const int ckt = static_cast<int>(Count("SELECT COUNT(*) FROM " + table + " WHERE JobID = 30"));
    Exec("INSERT INTO " + table + " (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, PrimDevAddr, "
         "Tag) VALUES (30, 1, " + std::to_string(ckt) + ", " + std::to_string(loop) + ", " + std::to_string(addr) +
         ", " + std::to_string(type) + ", 0, " + std::to_string(prim) + ", 'T" + std::to_string(addr) + "')");
    return ckt;
  }
  // The circuits of a loop as {output, address, type, prim}.
  Circuits Loop(int loop) {
    // A set makes the comparison independent of row order, but two rows equal in all four values
    // would count as one.
    Circuits all;
    for (const char* table : {"InputCircuits", "OutputCircuits"}) {
      CDaoRecordset set(&db.Db());
      set.Open(AFX_DAO_USE_DEFAULT_TYPE, std::string("SELECT DevAddr, DevType, PrimDevAddr FROM ") + table +
                                             " WHERE JobID = 30 AND LoopNo = " + std::to_string(loop));
      for (; !set.IsEOF(); set.MoveNext())
        all.insert({table[0] == 'O' ? 1 : 0, set.GetFieldValue(0).AsInt(), set.GetFieldValue(1).AsInt(),
                    set.GetFieldValue(2).AsInt()});
    }
    return all;
  }
  // The key of the circuit at the address as the loop's list makes it: with
  // its circuit number (0 where there is no circuit).
  uint32_t Key(int loop, int addr, bool output = false) {
    // MAX without GROUP BY gives one row even where nothing matches, and COALESCE turns its null
    // into 0. The lookup runs when the key is made, so a key has to be built while the circuit is
    // still at that address.
    const long long ckt = db.Db()
                              .GetValue(ZQFormat("SELECT COALESCE(MAX(CktNo), 0) FROM %s WHERE JobID = 30 AND "
                                                 "VersionNo = 1 AND LoopNo = %d AND DevAddr = %d",
                                                 output ? "OutputCircuits" : "InputCircuits", loop, addr))
                              .AsInt();
    return *ZQEncodeLoopItem({static_cast<uint32_t>(addr), static_cast<uint32_t>(loop), static_cast<uint32_t>(ckt),
                              output});
  }
  // The error code a call throws; 0 when it throws none.
  template <class Fn>
  static int ErrorOf(Fn fn) {
    // Only CZQError is turned into a code. Another exception leaves the helper and fails the test
    // in gtest.
    try {
      fn();
    } catch (const CZQError& e) {
      return e.GetCode();
    }
    return 0;
  }
  void ExpectConsistent() {
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // references that were found.
    EXPECT_EQ(CZQReferenceMap::Get().FindDanglingReferences(db.Db(), kJob, 1), std::vector<std::string>{});
  }

  // Members are built in this order and destroyed in reverse, so the database copy is there before
  // the document and outlives it.
  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQInstalledPrompt prompt;
};

TEST_F(LoopNodeTest, FreeAddressesFollowTheSplitOfTheLoop) {
  // Read from the product limits because the last row depends on it: a 2062 on the empty loop 6 is
  // expected at this limit, but no higher than 201.
  const int firstModule = CZQJobInfo::GetProductLimit(ZQLimit::AP_FIRST_MODULE_ADDR, 3, 3, -1);
  struct Row {
    int loop;
    int type;
    bool dual;
    int expected;  // -1: CZQError 312
  };
  const Row rows[] = {
      {2, 259, false, 4},     // CP types end below the AP start
      {2, 264, true, 4},      // 204 is free
      {2, 2049, false, 100},  // AP types start at the AP start
      {3, 259, false, -1},    // AP start 1: no CP address at all
      {3, 2048, true, 1},
      {3, 2057, true, 1},
      {4, 2304, false, 1},
      {6, 2062, false, firstModule <= 201 ? firstModule : 201},
  };
  for (const Row& r : rows) {
    // Kind 1 is passed for each row although loops 3, 4 and 6 are stored with kinds 7, 8 and 7.
    // The expected addresses follow the stored AP start: 259 gets 4 on loop 2, where the start is
    // 100, and an error on loop 3, where it is 1.
    CZQNodeLoop node(2, static_cast<uint8_t>(r.loop), 1, false);
    int16_t got = -1;
    const int error = ErrorOf([&] { got = node.FindFreeAddress(static_cast<int16_t>(r.type), r.dual); });
    if (r.expected < 0) {
      EXPECT_EQ(error, 312) << "type " << r.type << " on loop " << r.loop;
    } else {
      EXPECT_EQ(error, 0) << "type " << r.type << " on loop " << r.loop;
      EXPECT_EQ(got, r.expected) << "type " << r.type << " on loop " << r.loop;
    }
  }
}

// With 265 at 204, address 4 of loop 2 is free by itself but not for a pair. Addresses 1 to 3 are
// taken and 4 needs 204, so the pair gets 5 with 205, while a single 264 still gets 4.
TEST_F(LoopNodeTest, APartnerAddressInUseIsSkipped) {
  In(2, 204, 265);
  CZQNodeLoop node(2, 2, 1, false);
  EXPECT_EQ(node.FindFreeAddress(264, true), 5);
  EXPECT_EQ(node.FindFreeAddress(264, false), 4);
  In(3, 2, 2058);  // 2057 at 1 needs 2, at 2 it is taken, at 3 needs 4
  CZQNodeLoop ap(2, 3, 7, false);
  EXPECT_EQ(ap.FindFreeAddress(2057, true), 3);
  EXPECT_EQ(ap.FindFreeAddress(2049, false), 1);
}

// Loop 5 becomes kind 4 and is filled from 1 up to the limit of the job, after which the next
// search has to throw 312. Where the limit is 0 the filling is skipped and the search on the empty
// loop has to fail at once.
TEST_F(LoopNodeTest, TheDeviceLimitEndsTheRangeOfHochikiTypes) {
  Exec("UPDATE LoopConfig SET LoopType = 4 WHERE JobID = 30 AND LoopNo = 5");
  CZQJobInfo info(kJob, 1);
  const int limit = info.GetLimit(ZQLimit::ALU_MAX_DEVICES);
  CZQNodeLoop node(2, 5, 4, false);
  if (limit >= 1) {
    EXPECT_EQ(node.FindFreeAddress(1537, false), 1);
    for (int a = 1; a <= limit; ++a) In(5, a, 1537);
  }
  EXPECT_EQ(ErrorOf([&] { node.FindFreeAddress(1537, false); }), 312);
}

// CheckAddress returns nothing and throws 332 both for an address out of range and for one in use.
// The rows on the empty loops 5 and 6 can only fail on range, as with 241 for a 2049. The check is
// stricter than the search for a free address: a paste puts a CP type at address 1 of loop 5, yet
// keeping address 1 there is refused.
TEST_F(LoopNodeTest, KeptAddressesMustBeInRangeAndFree) {
  struct Row {
    int loop;
    int address;
    int type;
    bool dual;
    int error;
  };
  const Row rows[] = {
      {5, 1, 259, false, 332},   // CP types start one above their minimum
      {5, 2, 259, false, 0},
      {2, 3, 259, false, 332},   // taken
      {5, 3, 264, true, 0},
      {2, 4, 264, true, 0},
      {2, 1, 264, true, 332},
      {3, 38, 2057, true, 0},
      {3, 39, 2057, true, 332},  // its partner address 40 is taken
      {3, 40, 2057, false, 332},
      {3, 4, 2057, true, 332},   // 5 is taken
      {6, 241, 2049, false, 332},
  };
  for (const Row& r : rows) {
    CZQNodeLoop node(2, static_cast<uint8_t>(r.loop), 1, false);
    const auto address = static_cast<int16_t>(r.address);
    EXPECT_EQ(ErrorOf([&] { node.CheckAddress(address, static_cast<int16_t>(r.type), r.dual); }), r.error)
        << r.address << " for " << r.type << " on loop " << r.loop;
  }
  prompt.Clear();
}

// The result is one above the highest sub-circuit address in either table, and 242 on an empty
// loop. Loop 4 has inputs up to 257 and outputs up to 256, which gives 258. On loop 7 the input at
// 250 outranks the output at 245 and gives 251, leaving 246-249 unused; an output at 251 then
// moves the result to 252.
TEST_F(LoopNodeTest, NextHighAddressLooksAtInputsThenOutputs) {
  CZQNodeLoop kr(2, 4, 8, false);
  EXPECT_EQ(kr.NextHighAddress(), 258);
  CZQNodeLoop empty(2, 7, 8, false);
  EXPECT_EQ(empty.NextHighAddress(), 242);
  In(7, 250, 2311, 1);
  Out(7, 245, 2322, 1);
  EXPECT_EQ(empty.NextHighAddress(), 251);
  Out(7, 251, 2322, 1);
  EXPECT_EQ(empty.NextHighAddress(), 252);
}

TEST_F(LoopNodeTest, AddressListsOfferPairsOnlyWithTheirPartnerFree) {
  CZQNodeLoop node(2, 2, 1, false);
  std::vector<uint16_t> list;
  EXPECT_EQ(node.FindFreeAddresses(3, list, 259, false), 0);  // AP start 1: no CP addresses
  Exec("UPDATE LoopConfig SET APStartAddr = 0 WHERE JobID = 30 AND LoopNo = 3");
  EXPECT_EQ(node.FindFreeAddresses(3, list, 259, false), 0);
  const int n = node.FindFreeAddresses(2, list, 264, true);  // range 1 .. 99
  EXPECT_EQ(n, static_cast<int>(list.size()));
  EXPECT_EQ(list.front(), 4);
  EXPECT_EQ(list.back(), 99);
  // The vector still holds the list of loop 2 here, so the returned count matches its size only if
  // the call replaces the old content.
  const int ap = node.FindFreeAddresses(3, list, 2057, true);
  EXPECT_EQ(ap, static_cast<int>(list.size()));
  EXPECT_EQ(std::count(list.begin(), list.end(), 39), 0);  // 40 is taken
  EXPECT_EQ(std::count(list.begin(), list.end(), 38), 1);
}

// Each row passes the key of a single member, which may be the primary, the partner or a
// sub-circuit. For the 2311 at 250, its link leads to the 2315 at 20, and from there all of
// 244-254 go too, twelve circuits in all.
TEST_F(LoopNodeTest, DeletingAMemberTakesItsFamily) {
  struct Row {
    const char* what;
    int loop;
    int address;
    bool output;
    std::vector<std::vector<long long>> gone;  // {output, address}
  };
  const std::vector<Row> rows = {
      {"264 with its partner", 2, 1, false, {{0, 1}, {0, 201}}},
      {"265 with its partner", 2, 201, false, {{0, 1}, {0, 201}}},
      {"267 with its output", 2, 2, false, {{0, 2}, {1, 202}}},
      {"268 with its input", 2, 202, true, {{0, 2}, {1, 202}}},
      {"2048 with its partner", 3, 5, false, {{0, 5}, {0, 205}}},
      {"2058 with its first", 3, 41, false, {{0, 40}, {0, 41}}},
      {"2304 with its sub-circuits", 4, 10, false, {{0, 10}, {0, 242}, {1, 243}}},
      {"a 2311 of a 2315", 4, 250, false,
       {{0, 20}, {0, 244}, {0, 245}, {0, 246}, {0, 247}, {0, 248}, {0, 249}, {0, 250}, {0, 251}, {0, 252},
        {0, 253}, {0, 254}}},
      {"a 2322 of a 2316", 4, 256, true, {{1, 30}, {1, 255}, {1, 256}}},
      {"2310 with its point", 4, 40, false, {{0, 40}, {0, 257}}},
      {"a plain detector", 3, 50, false, {{0, 50}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Circuits before = Loop(r.loop);
    try {
      // The transaction lives inside the try block, so its rollback also runs when DeleteCircuits
      // throws. The checks below have to stay in this scope, since they read the deletes before
      // they are undone.
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      CZQNodeLoop node(2, static_cast<uint8_t>(r.loop), 7, false);
      node.DeleteCircuits({Key(r.loop, r.address, r.output)}, nullptr);
      Circuits after = Loop(r.loop);
      std::set<std::vector<long long>> gone;
      // Circuits are compared with type and link, so a circuit that stays but has its primary link
      // changed would be listed as gone and fail the row.
      for (const auto& c : before)
        if (!after.count(c)) gone.insert({c[0], c[1]});
      EXPECT_EQ(gone, std::set<std::vector<long long>>(r.gone.begin(), r.gone.end()));
      ExpectConsistent();
      // Rolled back for the next row (no commit).
    } catch (const CZQError& e) {
      ADD_FAILURE() << e.GetErrorMessage();
    }
  }
}

// Here the sub-circuits go and the primaries stay, unlike the families that are deleted whole. The
// 2306 at 60 loses its link and goes back to -1, while the 2305 at 70 is expected to keep 261.
TEST_F(LoopNodeTest, DeletingAPointReleasesItsPrimary) {
  In(4, 60, 2306, 260);
  Out(4, 260, 2318, 60);
  In(4, 70, 2305, 261);
  Out(4, 261, 2319, 70);
  CZQNodeLoop node(2, 4, 8, false);
  node.DeleteCircuits({Key(4, 260, true), Key(4, 261, true)}, nullptr);
  // Count returns the first value of the query, so it serves here to read a column. The -1 is the
  // stored link.
  EXPECT_EQ(Count("SELECT PrimDevAddr FROM InputCircuits WHERE JobID = 30 AND LoopNo = 4 AND DevAddr = 60"), -1);
  EXPECT_EQ(Count("SELECT PrimDevAddr FROM InputCircuits WHERE JobID = 30 AND LoopNo = 4 AND DevAddr = 70"), 261);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 30 AND LoopNo = 4 AND DevAddr > 259"), 0);
  ExpectConsistent();
}

// Addresses 5 and 9 both belong to adder 1 and 13 to adder 2, so three keys remove two adders with
// their eight inputs and four relays. Naming an adder twice must not count twice. The signals that
// stay are at 1-4 already, so this test sees counts but no shifted address.
TEST_F(LoopNodeTest, DeletingOnAHardwiredLoopRemovesWholeAddersAndClosesTheGap) {
  CZQNodeLoop node(0, 0, 5, false);
  node.DeleteCircuits({Key(0, 5), Key(0, 9), Key(0, 13, true)}, nullptr);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CktAdders WHERE JobID = 30 AND LoopNo = 0"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 30 AND LoopNo = 0"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 30 AND LoopNo = 0"), 4);
  ExpectConsistent();
}

// Items take the lowest free addresses in key order, and a key for either member brings the pair.
// On loop 5 the 264 gets 1 and its 265 gets 201; the key of output 202 brings the 267 at 2 and the
// 268 at 202; the 259 gets 3. On loop 6 the partner of a 2057 is the next address, so that pair
// takes 2 and 3 and the 2049 gets 4.
TEST_F(LoopNodeTest, CopiesKeepPairsAtTheirFamilyOffset) {
  CZQNodeLoop cp(2, 5, 1, false);
  cp.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(2, 1), Key(2, 201), Key(2, 202, true), Key(2, 3)}, ZQ_PASTE_COPY);
  EXPECT_EQ(Loop(5), (Circuits{{0, 1, 264, -1}, {0, 201, 265, -1}, {0, 2, 267, -1}, {1, 202, 268, -1},
                               {0, 3, 259, -1}}))
      << "a 265 after its 264 adds nothing";
  CZQNodeLoop ap(2, 6, 7, false);
  ap.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(3, 205), Key(3, 41), Key(3, 50)}, ZQ_PASTE_COPY);
  EXPECT_EQ(Loop(6), (Circuits{{0, 1, 2048, -1}, {0, 201, 2062, -1}, {0, 2, 2057, -1}, {0, 3, 2058, -1},
                               {0, 4, 2049, -1}}));
  EXPECT_TRUE(prompt.GetShown().empty());
  ExpectConsistent();
}

// The last option keeps the source addresses. The keys name 20 before 10 on purpose: if the
// sub-circuits were given the next high addresses, 20 would get 242 onwards, but here 242 and 243
// have to stay with 10 and 244-254 with 20.
TEST_F(LoopNodeTest, RetainedAddressesKeepFamiliesWhereTheyWere) {
  doc.loopSpecial = LoopPasteOptions{1, 1, 1, 1};
  CZQNodeLoop cp(2, 5, 1, false);
  cp.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(2, 202, true)}, ZQ_PASTE_SPECIAL);
  EXPECT_EQ(Loop(5), (Circuits{{0, 2, 267, -1}, {1, 202, 268, -1}}));
  CZQNodeLoop kr(2, 7, 8, false);
  kr.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(4, 20), Key(4, 10), Key(4, 30, true)}, ZQ_PASTE_SPECIAL);
  Circuits expected = {{0, 20, 2315, 244}, {0, 10, 2304, 242}, {0, 242, 2323, 10}, {1, 243, 2318, 10},
                       {1, 30, 2316, 255}, {1, 255, 2322, 30},  {1, 256, 2322, 30}};
  for (int a = 244; a <= 254; ++a) expected.insert({0, a, 2311, 20});
  EXPECT_EQ(Loop(7), expected);
  EXPECT_TRUE(prompt.GetShown().empty());
  ExpectConsistent();
}

TEST_F(LoopNodeTest, FreeAddressesGiveSubCircuitsTheNextHighAddresses) {
  In(7, 1, 2309);  // address 1 is taken on the target
  CZQNodeLoop kr(2, 7, 8, false);
  // Key 242 is a member of the family of 10 and adds nothing. The 2304 moves to 2 and its
  // sub-circuits take 242 and 243, one number row shared by inputs and outputs. The 2310 then gets
  // 3 and its point 244, and the links are rewritten to the new addresses.
  kr.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(4, 10), Key(4, 242), Key(4, 40)}, ZQ_PASTE_COPY);
  EXPECT_EQ(Loop(7), (Circuits{{0, 1, 2309, -1}, {0, 2, 2304, 242}, {0, 242, 2323, 2}, {1, 243, 2318, 2},
                               {0, 3, 2310, 244}, {0, 244, 2311, 3}}));
  ExpectConsistent();
}

// The pair 40 and 41 would fit on loop 6, but 50 is taken there. Both items belong to one copy, so
// the failure of the second also undoes the first.
TEST_F(LoopNodeTest, ATakenRetainedAddressFails332AndRollsTheCopyBack) {
  doc.loopSpecial = LoopPasteOptions{1, 1, 1, 1};
  In(6, 50, 2049);
  CZQNodeLoop ap(2, 6, 7, false);
  ap.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(3, 40), Key(3, 50)}, ZQ_PASTE_SPECIAL);
  // The paste does not throw; it shows the error. Code 332 appears as prompt 1332, and 312, 315
  // and 346 appear in the same way in other tests.
  EXPECT_TRUE(prompt.WasShown(1332));
  EXPECT_EQ(Loop(6), (Circuits{{0, 50, 2049, -1}}));
  ExpectConsistent();
}

TEST_F(LoopNodeTest, AFullLoopFails312) {
  // With the AP start at 3 the CP range is just 1 and 2, and the two circuits below fill it.
  Exec("UPDATE LoopConfig SET APStartAddr = 3 WHERE JobID = 30 AND LoopNo = 5");
  In(5, 1, 259);
  In(5, 2, 259);
  CZQNodeLoop cp(2, 5, 1, false);
  cp.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(2, 3)}, ZQ_PASTE_COPY);
  EXPECT_TRUE(prompt.WasShown(1312));
  EXPECT_EQ(Loop(5).size(), 2u);
}

TEST_F(LoopNodeTest, CopiesRepeatTheCorrelationsOfEachCircuit) {
  const int smoke =
      static_cast<int>(Count("SELECT CktNo FROM InputCircuits WHERE JobID = 30 AND LoopNo = 3 AND DevAddr = 50"));
  const int relay = Out(3, 60, 2061);
  Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (30, 1, " + std::to_string(smoke) + ", " +
       std::to_string(relay) + ")");
  CZQNodeLoop ap(2, 6, 7, false);
  ap.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(3, 50)}, ZQ_PASTE_COPY);
  // The query expects a single input on loop 6, so the number has to be read before the second
  // paste adds another.
  const long long copy = Count("SELECT CktNo FROM InputCircuits WHERE JobID = 30 AND LoopNo = 6");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND IptCkt = " + std::to_string(copy) +
                  " AND OptCkt = " + std::to_string(relay)),
            1);
  // Without I/O correlations the next copy has none.
  doc.loopSpecial = LoopPasteOptions{1, 1, 0, 0};
  // The source correlation and the one of the first copy make two rows, so a total that stays at 2
  // shows that this paste added none.
  ap.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(3, 50)}, ZQ_PASTE_SPECIAL);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30"), 2);
  ExpectConsistent();
}

// The key names the 267, but its 268 comes along, and the correlation of that output stops the
// copy with error 346. The same pair without a correlation is copied by
// CopiesKeepPairsAtTheirFamilyOffset. The switch goes to address 4 because 1 to 3 are taken.
TEST_F(LoopNodeTest, ACorrelatedFirePhoneCannotBeCopiedWithItsCorrelations) {
  const int phone = static_cast<int>(Count("SELECT CktNo FROM OutputCircuits WHERE JobID = 30 AND DevType = 268"));
  const int sw = In(2, 4, 259);
  Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (30, 1, " + std::to_string(sw) + ", " +
       std::to_string(phone) + ")");
  CZQNodeLoop cp(2, 5, 1, false);
  cp.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(2, 2)}, ZQ_PASTE_COPY);
  EXPECT_TRUE(prompt.WasShown(1346));
  EXPECT_TRUE(Loop(5).empty());
}

// The output at address 1 blocks that address for inputs too, so the 2304 goes to 2 and its
// sub-circuits are relinked from 10 to 2. The row keeps its circuit number and only changes loop
// and address, which is why the correlation, stored by number, still holds and the number of
// inputs does not change.
TEST_F(LoopNodeTest, AMoveKeepsCircuitNumbersAndRelinksPrimaries) {
  const long long primary = Count("SELECT CktNo FROM InputCircuits WHERE JobID = 30 AND DevAddr = 10 AND LoopNo = 4");
  const int relay = Out(3, 60, 2061);
  Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (30, 1, " + std::to_string(primary) + ", " +
       std::to_string(relay) + ")");
  Out(7, 1, 2308);  // address 1 is taken
  const long long inputs = Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 30");
  CZQNodeLoop kr(2, 7, 8, false);
  kr.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(4, 10), Key(4, 242), Key(4, 243, true)}, ZQ_PASTE_MOVE);
  EXPECT_EQ(Loop(7), (Circuits{{1, 1, 2308, -1}, {0, 2, 2304, 242}, {0, 242, 2323, 2}, {1, 243, 2318, 2}}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 30"), inputs);
  EXPECT_EQ(Count("SELECT LoopNo FROM InputCircuits WHERE JobID = 30 AND CktNo = " + std::to_string(primary)), 7);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND IptCkt = " + std::to_string(primary)), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 30 AND LoopNo = 4 AND DevAddr IN (10, 242)"), 0);
  ExpectConsistent();
}

// Three refusals, each with its own prompt: a move onto the loop the circuit is already on, an AP
// type on a CP loop, and a hardwired paste onto loop 1 after its type and the system type were
// changed.
TEST_F(LoopNodeTest, RefusedPastesChangeNothing) {
  CZQNodeLoop ap(2, 3, 7, false);
  ap.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(3, 50)}, ZQ_PASTE_MOVE);
  EXPECT_TRUE(prompt.WasShown(2040));
  CZQNodeLoop cp(2, 5, 1, false);
  cp.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(3, 50)}, ZQ_PASTE_COPY);
  EXPECT_TRUE(prompt.WasShown(173));
  EXPECT_TRUE(Loop(5).empty());
  Exec("UPDATE Options SET SystemType = 1 WHERE JobID = 30");
  Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 30 AND LoopNo = 1");
  CZQNodeLoop hw(0, 1, 0, false);
  hw.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(0, 5)}, ZQ_PASTE_COPY);
  EXPECT_TRUE(prompt.WasShown(2027));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CktAdders WHERE JobID = 30 AND LoopNo = 1"), 0);
}

// Each copy is a transaction of its own. Address 1 is taken, so the first two copies get 2 and 3
// and the third fails with 312. The first two stay, and prompt 180 reports them after the error.
TEST_F(LoopNodeTest, PasteSpecialReportsTheCopiesMadeBeforeAFailure) {
  Exec("UPDATE LoopConfig SET APStartAddr = 4 WHERE JobID = 30 AND LoopNo = 5");  // CP addresses 1 .. 3
  In(5, 1, 259);
  doc.loopSpecial = LoopPasteOptions{3, 1, 1, 0};
  CZQNodeLoop cp(2, 5, 1, false);
  cp.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(2, 3)}, ZQ_PASTE_SPECIAL);
  EXPECT_TRUE(prompt.WasShown(1312));
  // ASSERT, because the next line reads the last prompt and needs the list to have one.
  ASSERT_TRUE(prompt.WasShown(180));
  EXPECT_NE(prompt.GetShown().back().text.find('2'), std::string::npos);
  EXPECT_EQ(Loop(5).size(), 3u);
}

TEST_F(LoopNodeTest, HardwiredCopiesAddAddersAndMovesCloseTheGap) {
  CZQNodeLoop target(0, 1, 5, false);
  // Both keys lie in adder 1, so one adder is made with all eight of its inputs, not two.
  target.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(0, 5), Key(0, 7)}, ZQ_PASTE_COPY);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CktAdders WHERE JobID = 30 AND LoopNo = 1 AND AdderType = 1"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 30 AND LoopNo = 1 AND DevType = 513"), 8);
  // The eight inputs of adder 1, in order, at the first addresses of the empty loop.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 30 AND LoopNo = 1 AND Tag = 'T' || (DevAddr + 4)"),
            8);
  EXPECT_EQ(Count("SELECT MIN(DevAddr) FROM InputCircuits WHERE JobID = 30 AND LoopNo = 1"), 1);
  // The last base signal circuit is refused with the others.
  target.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(0, 4, true)}, ZQ_PASTE_COPY);
  EXPECT_TRUE(prompt.WasShown(1315));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CktAdders WHERE JobID = 30 AND LoopNo = 1"), 1);
  // Adders 1 and 2 leave loop 0, which keeps its base adder. Loop 1 already has the eight copied
  // inputs at 1-8, so the moved inputs follow at 9-16 and the four relays at 17-20.
  target.PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, {Key(0, 5), Key(0, 13, true)}, ZQ_PASTE_MOVE);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CktAdders WHERE JobID = 30 AND LoopNo = 0"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CktAdders WHERE JobID = 30 AND LoopNo = 1"), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 30 AND LoopNo = 1 AND DevType = 515 "
                  "AND DevAddr BETWEEN 17 AND 20"),
            4);
  ExpectConsistent();
}

// Unlike a paste, copying a whole loop keeps the addresses: 5, 205, 40, 41 and 50 come over as
// they are. The 1024 at address 0 is the one circuit left out.
TEST_F(LoopNodeTest, CopyingALoopSkipsSwitchInputs) {
  In(3, 0, 1024);
  CZQNodeLoop target(2, 6, 7, false);
  EXPECT_TRUE(target.CopyNodeLoop(CZQNodeLoop(2, 3, 7, false), true, true, true));
  EXPECT_EQ(Loop(6), (Circuits{{0, 5, 2048, -1}, {0, 205, 2062, -1}, {0, 40, 2057, -1}, {0, 41, 2058, -1},
                               {0, 50, 2049, -1}}));
  ExpectConsistent();
}

TEST_F(LoopNodeTest, OnlyTheSecondControllersLoopsAreDeleted) {
  CZQNodeLoop loop1(2, 1, 5, false);
  CZQNodeLoop loop3(2, 3, 7, false);
  EXPECT_FALSE(loop1.CanDelete());
  EXPECT_TRUE(loop3.CanDelete());
  // The answer has to be set before DeleteNode, which asks prompt 281. Of the eight loops six are
  // left afterwards, so deleting one node takes two loops away.
  prompt.Answer(ZQ_IDYES);
  loop3.DeleteNode();
  EXPECT_TRUE(prompt.WasShown(281));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 30"), 6);
  ExpectConsistent();
  Exec("UPDATE Jobs SET ProductType = 4 WHERE JobID = 30");
  EXPECT_FALSE(loop3.CanDelete());
}

// The test document returns corrPaste as the result of the list. A list that is not shown gives
// 422 and a refusal gives 367, while busy and done stay silent.
TEST_F(LoopNodeTest, CorrelationsGoToTheShownListOrAreRefused) {
  CZQNodeLoop node(2, 3, 7, false);
  const std::pair<EZQCorrPaste, int> rows[] = {{ZQ_CORRPASTE_NOT_SHOWN, 422}, {ZQ_CORRPASTE_REFUSED, 367},
                                               {ZQ_CORRPASTE_BUSY, 0}, {ZQ_CORRPASTE_DONE, 0}};
  for (const auto& [result, shown] : rows) {
    prompt.Clear();
    doc.corrPaste = result;
    node.PasteData(ZQ_CF_CORRELATIONS, {1, 2}, ZQ_PASTE_COPY, -1);
    if (shown)
      EXPECT_TRUE(prompt.WasShown(shown)) << shown;
    else
      EXPECT_TRUE(prompt.GetShown().empty());
  }
  prompt.Clear();
  // On a document that cannot be edited the paste ends without a prompt, and loop 3 keeps its five
  // circuits.
  doc.editable = false;
  node.PasteData(ZQ_CF_LOOP_CIRCUITS, {Key(3, 50)}, ZQ_PASTE_COPY, -1);
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(Loop(3).size(), 5u);
}

// The label follows the kind given to the node, not the stored one: loop 2 is stored as kind 1 but
// is labelled as hardwired here. The offsets are the distance to the partner, 1 to 201 for a 264
// and 40 to 41 for a 2057. A 2304 has 0, as its sub-circuits are found through PrimDevAddr.
TEST_F(LoopNodeTest, LabelsByKind) {
  CZQNodeLoop hardwired(0, 2, 5, false);
  CZQNodeLoop addressable(0, 7, 1, false);
  EXPECT_NE(hardwired.GetLabel(0, 0).find("Hardwired"), std::string::npos);
  EXPECT_EQ(addressable.GetLabel(0, 0), "Loop 7");
  EXPECT_EQ(CZQNodeLoop::PartnerOffset(264), 200);
  EXPECT_EQ(CZQNodeLoop::PartnerOffset(2057), 1);
  EXPECT_EQ(CZQNodeLoop::PartnerOffset(2304), 0);
}

}  // namespace

namespace {

// The loops are deleted from 7 down because DeleteLoop renumbers the ones above. Removing 7, 6 and
// 5 leaves loop 4 in place, and removing 3 and then 2 brings it down to 2. Counting upwards, the
// deletes would hit loops that had already shifted.
TEST_F(LoopNodeTest, PastingALoopControllerCopiesItsLoopsWithTheirCircuits) {
  // CPU 2 keeps loop 4 only.
  for (int loop = 7; loop >= 2; --loop)
    if (loop != 4) CSetLoopConfig::DeleteLoop(kJob, 1, static_cast<uint8_t>(loop));
  const Circuits source = Loop(2);
  CZQNodeJobDetails target(false);
  const LoopPasteOptions options;
  const int made = ZQRunPasteCopies(
      1,
      [&](CZQVisitorPasteItem& visitor) {
        CSetCPUConfigSYS cpu;
        // A failed ASSERT only leaves this lambda, not the test; the count of copies and the loop
        // comparison below still run.
        ASSERT_TRUE(cpu.OpenCPU(kJob, 1, 2));
        cpu.Accept(visitor);
      },
      [&] { return std::make_unique<CZQVisitorPasteItem>(&target, &options); });
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(prompt.GetShown().empty());
  // The copy of loop 2 (was 4) on the new loop 3: first free addresses, and
  // the sub-circuits at the next high addresses, linked to their new primaries.
  Circuits expected = {{0, 1, 2304, 242}, {0, 242, 2323, 1}, {1, 243, 2318, 1}, {0, 2, 2315, 244},
                       {0, 3, 2310, 255},  {0, 255, 2311, 3},  {1, 4, 2316, 256}, {1, 256, 2322, 4},
                       {1, 257, 2322, 4}};
  // Inputs are placed before outputs, so the 2310 gets its point at 255 before the 2316 gets 256
  // and 257. In the source it was the other way round, with 255 and 256 under the 2316 and 257
  // under the 2310.
  for (int a = 244; a <= 254; ++a) expected.insert({0, a, 2311, 2});
  EXPECT_EQ(source.size(), expected.size());
  EXPECT_EQ(Loop(3), expected);
  ExpectConsistent();
}

}  // namespace
