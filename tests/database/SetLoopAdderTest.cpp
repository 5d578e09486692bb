// Loop and adder numbering, limits and deletes, and the circuit positions of adders.
#include <gtest/gtest.h>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAdders.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetIOUDevInfo.h"
#include "database/recordsets/SetLoopConfig.h"
#include "products/ZQProductLimits.h"
#include "resources/ZQErrorCodes.h"
#include "tests/database/HwTestDb.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// Checks the loop and adder record sets against a small version of job 7. A test describes the
// CPUs, loops, adders and circuits with the builder, calls OpenDb, and after that opens record
// sets or calls the static functions. Results are mostly read back with SQL, so a test sees what
// was stored, including the renumbering in tables that refer to a loop or circuit. Adder lookups
// pack their answer into one number, the adder in the high byte and its circuit in the low byte,
// with 0xFFFF for none. Refusals are checked by error code and text, and trap counts tell them
// from program faults.
class SetLoopAdderTest : public HwDbTest {};

// The second loop goes on CPU 1 and still gets number 1, not 0, because numbers run over the whole
// version and do not restart for a CPU.
TEST_F(SetLoopAdderTest, AddLoopNumbersOverTheVersionUpToTheLimit) {
  NewVersion(5, 0).Cpu(0, 8).Cpu(1, 3);
  OpenDb();
  const int maxLoops = CZQProductLimits::GetProductLimit(ZQLimit::MAX_LOOPS, 5, 0, -1);
  // Two loops are added before the limit matters, so a limit below 2 would make the second AddLoop
  // throw and spoil the rest of the test.
  ASSERT_GT(maxLoops, 1);
  CSetLoopConfig loops;
  loops.OpenVersion(kJob, kVersion, "LoopNo");
  EXPECT_EQ(loops.AddLoop(5, 0), 0);
  EXPECT_EQ(loops.AddLoop(8, 1), 1);
  EXPECT_EQ(Column("SELECT LoopNo || ':' || LoopType || ':' || CPUNo || ':' || APStartAddr FROM LoopConfig "
                   "WHERE JobID = 7 ORDER BY LoopNo"),
            (std::vector<std::string>{"0:5:0:1", "1:8:1:1"}));
  // Loops 0 and 1 exist already, so this fills the numbers up to maxLoops - 1 and the next AddLoop
  // has to be refused.
  for (int i = 2; i < maxLoops; ++i) EXPECT_EQ(loops.AddLoop(5, 0), i);
  EXPECT_ZQERROR(loops.AddLoop(5, 0), 321, std::to_string(maxLoops));
  // The refused call must not leave a row behind.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 7"), maxLoops);
  // The same limit refuses a change of the version's product or system type
  // once the version holds more loops than it allows.
  EXPECT_TRUE(CSetLoopConfig::CheckMaxLoops(kJob, kVersion, 5, 0));
  // Moves the last loop from number maxLoops - 1 to maxLoops. The number of rows stays the same,
  // so the refusal below comes from the loop number being past the limit.
  m_db->Execute("UPDATE LoopConfig SET LoopNo = LoopNo + 1 WHERE JobID = 7 AND LoopNo = " +
                std::to_string(maxLoops - 1));
  EXPECT_ZQERROR(CSetLoopConfig::CheckMaxLoops(kJob, kVersion, 5, 0), 334, std::to_string(maxLoops));
}

TEST_F(SetLoopAdderTest, DeleteLoopRenumbersLoopsCircuitsAndEveryReference) {
  CZQVersionBuilder v = NewVersion();
  // The middle loop is the one to be deleted, so there is a loop before it that must stay as it is
  // and one after it that must move down.
  v.Cpu(0, 8).Loop(0, 5).Loop(1, 8).Loop(2, 8).Adder(1, 0, 1).Adder(2, 0, 2);
  const int in0 = v.Input(0, 1, 2304, 1);
  const int in1 = v.Input(1, 1, 257, 1);
  const int in2 = v.Input(2, 1, 257, 1);
  const int out1 = v.Output(1, 5, 262, 13);
  const int out2 = v.Output(2, 5, 262, 13);
  // The three pairs cover the possible outcomes: the first loses its output, the third loses its
  // input, and the pair of in2 and out2 survives with both circuits renumbered.
  v.IOCorr(in0, out1).IOCorr(in2, out2).IOCorr(in1, out2);
  v.Row("ProvingCtrl", {{"ProvingGrp", 0}, {"OptCkt", out2}});
  v.Row("ProvingIpts", {{"ProvingGrp", 0}, {"IptCkt", in2}, {"MatchState", 1}});
  OpenDb();

  CSetLoopConfig::DeleteLoop(kJob, kVersion, 1);

  // Loop 2 became loop 1 and kept its type 8.
  EXPECT_EQ(Column("SELECT LoopNo || ':' || LoopType FROM LoopConfig WHERE JobID = 7 ORDER BY LoopNo"),
            (std::vector<std::string>{"0:5", "1:8"}));
  // Circuits of the deleted loop are gone; the others are numbered without gaps.
  EXPECT_EQ(Column("SELECT CktNo || '@' || LoopNo FROM InputCircuits WHERE JobID = 7 ORDER BY CktNo"),
            (std::vector<std::string>{"0@0", "1@1"}));
  EXPECT_EQ(Column("SELECT CktNo || '@' || LoopNo FROM OutputCircuits WHERE JobID = 7 ORDER BY CktNo"),
            (std::vector<std::string>{"0@1"}));
  // The adders of the deleted loop went with it; the later loop's adder follows its loop.
  EXPECT_EQ(Column("SELECT LoopNo || ':' || AdderNo || ':' || AdderType FROM CktAdders WHERE JobID = 7"),
            (std::vector<std::string>{"1:0:2"}));
  // Input 2 moved to 1 because in1 went, and output 1 moved to 0 because out1 went, so the
  // surviving pair 2>1 now reads 1>0.
  EXPECT_EQ(Column("SELECT IptCkt || '>' || OptCkt FROM IOCorrs WHERE JobID = 7 ORDER BY IptCkt"),
            (std::vector<std::string>{"1>0"}));
  // The proving row named in2, so it has to follow that circuit from 2 to 1.
  EXPECT_EQ(Column("SELECT ProvingGrp || ':' || IptCkt FROM ProvingIpts WHERE JobID = 7"),
            (std::vector<std::string>{"0:1"}));
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Dangling().empty()) << Dangling().front();
}

// A loop that is gone (another program deleted it since it was shown) is
// refused, naming it; nothing changes and nothing traps.
TEST_F(SetLoopAdderTest, DeleteOfAMissingLoopIsRefused) {
  NewVersion().Cpu(0, 8).Loop(0, 5);
  OpenDb();
  CZQExpectAsserts traps;
  // The expected text starts with a line break because the loop is named on a line of its own.
  EXPECT_ZQERROR(CSetLoopConfig::DeleteLoop(kJob, kVersion, 3), ZQERR_CHANGED_ELSEWHERE, "\nLoop 3");
  EXPECT_EQ(traps.Count(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 7"), 1);
}

// Adder numbers start at 0, so loop 0 takes adders 0 to 8 and refuses the tenth, while loop 3
// takes 0 to 7 and refuses the ninth. The error text carries the limit of the loop concerned.
TEST_F(SetLoopAdderTest, AddAdderStopsAtNineOnLoopZeroAndEightElsewhere) {
  struct Case {
    uint8_t loopNo;
    int maxAdders;
  } cases[] = {{0, 9}, {3, 8}};
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Loop(0, 2).Loop(1, 2).Loop(2, 2).Loop(3, 2);
  OpenDb();
  for (const auto& c : cases) {
    // Without the cast the uint8_t would be printed as a character.
    SCOPED_TRACE(int(c.loopNo));
    CSetCktAdders adders;
    adders.OpenLoop(kJob, kVersion, c.loopNo, "AdderNo");
    for (int i = 0; i < c.maxAdders; ++i) EXPECT_EQ(adders.AddAdder(2), i);
    EXPECT_ZQERROR(adders.AddAdder(2), 314, std::to_string(c.maxAdders));
  }
}

// Positions count from 0 through the adders in order. Position 11 lies past the 4 circuits of
// adder 0, which leaves 7, so it is circuit 7 of adder 1, or 0x0107. Position 12 uses up 4 + 8 and
// starts adder 2.
TEST_F(SetLoopAdderTest, AdderOfCircuitPosition) {
  // Adders of 4, 8 and 4 circuits.
  NewVersion().Cpu(0, 8).Loop(1, 2).Adder(1, 0, 2).Adder(1, 1, 1).Adder(1, 2, 3);
  OpenDb();
  struct Case {
    uint16_t position;
    uint16_t adder;
  } cases[] = {{0, 0x0000}, {3, 0x0003}, {4, 0x0100}, {5, 0x0101}, {11, 0x0107}, {12, 0x0200}, {15, 0x0203}};
  CSetCktAddersSYS adders;
  adders.OpenLoop(kJob, kVersion, 1, "AdderNo");
  for (const auto& c : cases) EXPECT_EQ(adders.GetAdderOfCktInLoop(c.position), c.adder) << c.position;
  // The first circuit of an adder is the sum of the circuits before it, here 4 + 8 = 12.
  EXPECT_EQ(adders.GetFirstCktOfAdder(1, 2), 12);
  EXPECT_EQ(adders.m_AdderNo, 2);  // left on the adder
  // Past the last adder: NOT_FOUND for the caller to skip, no trap.
  CZQExpectAsserts traps;
  // The three adders hold 4 + 8 + 4 = 16 circuits, so 15 is the last valid position and 16 is the
  // first one past the end.
  EXPECT_EQ(adders.GetAdderOfCkt(1, 16), 0xFFFF);
  EXPECT_EQ(adders.GetFirstCktOfAdder(1, 3), 0xFFFF);
  EXPECT_EQ(traps.Count(), 0);
}

// An address is a position plus the lowest address, here 1. Address 12 is position 11, which less
// the 4 circuits of adder 0 leaves circuit 7 of adder 1.
TEST_F(SetLoopAdderTest, AdderOfDeviceAddressCountsFromTheLowestAddressOfTheCircuitType) {
  // Adders of 4, 8 and 4 circuits; their circuit types start at address 1.
  NewVersion().Cpu(0, 8).Loop(1, 5).Adder(1, 0, 2).Adder(1, 1, 1).Adder(1, 2, 3);
  OpenDb();
  struct Case {
    int address;
    uint16_t adder;
  } cases[] = {{1, 0x0000}, {4, 0x0003}, {5, 0x0100}, {12, 0x0107}, {13, 0x0200}, {16, 0x0203}};
  CSetCktAddersSYS adders;
  adders.OpenLoop(kJob, kVersion, 1, "AdderNo");
  for (const auto& c : cases) EXPECT_EQ(adders.GetAdderOfAddressInLoop(c.address), c.adder) << c.address;
  // The text form is adder and circuit with a dot between them, both counted from 0. The last
  // argument is the text to return when no adder holds the address, as for address 17 below.
  EXPECT_EQ(adders.GetAdderAddress(1, 12, "-"), "1.7");
  EXPECT_EQ(adders.GetFirstAddressOfAdder(1, 0), 1);
  // Adders 0 and 1 take addresses 1 to 12, so adder 2 starts at 1 + 4 + 8 = 13.
  EXPECT_EQ(adders.GetFirstAddressOfAdder(1, 2), 13);
  EXPECT_EQ(adders.m_AdderNo, 2);  // left on the adder
  CZQExpectAsserts traps;
  // An address is a circuit's: one no adder holds is data, no program fault.
  EXPECT_EQ(adders.GetAdderOfAddress(1, 0), 0xFFFF);
  // The last address of the loop is 16, one higher than its last position because addresses start
  // at 1.
  EXPECT_EQ(adders.GetAdderOfAddress(1, 17), 0xFFFF);
  EXPECT_EQ(adders.GetAdderAddress(1, 17, "-"), "-");
  EXPECT_EQ(traps.Count(), 0);
  // An adder the loop lacks (another program left a gap in their numbers)
  // is NOT_FOUND for the caller to skip or refuse.
  EXPECT_EQ(adders.GetFirstAddressOfAdder(1, 3), 0xFFFF);
  EXPECT_EQ(traps.Count(), 0);
}

TEST_F(SetLoopAdderTest, DeviceInfoOfTheAddersOfALoop) {
  // Opened as the I/O-unit tables open it: the join in the caller's filter.
  NewVersion().Cpu(0, 8).Loop(0, 5).Loop(1, 5).Adder(0, 0, 0).Adder(1, 0, 1).Adder(1, 1, 3);
  OpenDb();
  CSetIOUDevInfo info;
  // The filter has to carry the join conditions as well as the loop number. Without them an adder
  // row would be combined with reference rows of other adder types.
  ASSERT_TRUE(info.OpenVersion(kJob, kVersion, "AdderNo",
                               ZQFormat("LoopNo = %d", 1) +
                                   " AND SYSIOAdderTypes.AdderType = CktAdders.AdderType  AND SYSDevTypes.DevType = "
                                   "SYSIOAdderTypes.CktType  AND SYSLoopTypes.LoopType = SYSDevTypes.LoopType"));
  std::vector<std::string> rows;
  for (; !info.IsEOF(); info.MoveNext())
    rows.push_back(ZQFormat("%d/%d:%d:%d:%d:%d", info.m_LoopNo, info.m_AdderNo, info.m_DevType, info.m_Output ? 1 : 0,
                            info.m_CktType, info.m_CktCount));
  // The adder on loop 0 is left out by the filter. The device type and circuit type of a row are
  // equal because the filter joins them, and adder type 1 is an input type with 8 circuits while
  // type 3 is an output type with 4.
  EXPECT_EQ(rows, (std::vector<std::string>{"1/0:513:0:513:8", "1/1:515:1:515:4"}));
}

TEST_F(SetLoopAdderTest, InputAddersCountHalfOnClassAVersions) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Loop(1, 2).Adder(1, 0, 1).Adder(1, 1, 2);
  OpenDb();
  // The option has to be stored before OpenLoop, because the circuit counts expected below already
  // depend on it.
  m_db->Execute("UPDATE Options SET ClassAIpts = 1 WHERE JobID = 7");
  CSetCktAddersSYS adders;
  adders.OpenLoop(kJob, kVersion, 1, "AdderNo");
  // Adder 0 is an input adder of 8 circuits that counts as 4 here, so adder 1 begins at position
  // 4.
  EXPECT_EQ(adders.GetFirstCktOfAdder(1, 1), 4);
  EXPECT_EQ(adders.GetAdderOfCktInLoop(4), 0x0100);

  // The same set opened on a version without class-A inputs counts in full.
  m_db->Execute("INSERT INTO JobVersions (JobID, VersionNo) VALUES (7, 2)");
  m_db->Execute("INSERT INTO Options (JobID, VersionNo, ClassAIpts) VALUES (7, 2, 0)");
  m_db->Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (7, 2, 1, 2, 0)");
  m_db->Execute("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (7, 2, 1, 0, 1), "
                "(7, 2, 1, 1, 2)");
  // Reopening the same object shows that the halving follows the version opened now and is not
  // kept from the earlier one.
  adders.OpenLoop(kJob, 2, 1, "AdderNo");
  EXPECT_EQ(adders.GetFirstCktOfAdder(1, 1), 8);
  // Position 4 was the start of adder 1 on the class-A version. Counted in full, it is still
  // circuit 4 of adder 0.
  EXPECT_EQ(adders.GetAdderOfCktInLoop(4), 0x0004);
}

// A hardwired circuit's device address is its position on the loop counted
// from its device type's lowest address (1 for the adder circuit types).
TEST_F(SetLoopAdderTest, AddAdderCktPlacesCircuitsAfterTheEarlierAdders) {
  NewVersion().Cpu(0, 8).Loop(0, 2).Adder(0, 0, 0);
  OpenDb();
  CSetCktAdders adders;
  adders.OpenLoop(kJob, kVersion, 0, "AdderNo");
  // Adder 0 already takes addresses 1 to 4, so the 8 circuits of the new adder 1 get addresses 5
  // to 12.
  EXPECT_EQ(adders.AddAdderCkt(1, false), 1);
  EXPECT_EQ(adders.AddAdderCkt(3, false), 2);
  // With true as the second argument, adder type 1 yields 4 circuits instead of 8. They take
  // addresses 17 to 20, after the 4 outputs of adder 2, while the input circuit numbers simply run
  // on from 7 to 8.
  EXPECT_EQ(adders.AddAdderCkt(1, true), 3);
  EXPECT_EQ(Column("SELECT CktNo || '@' || DevAddr || ':' || DevType || ':' || ProcessType || ':' || Silenceable "
                   "|| ':' || PrimDevAddr || ':' || AdvDayParamIdx FROM InputCircuits WHERE JobID = 7 ORDER BY CktNo"),
            (std::vector<std::string>{"0@5:513:1:1:-1:-1", "1@6:513:1:1:-1:-1", "2@7:513:1:1:-1:-1",
                                      "3@8:513:1:1:-1:-1", "4@9:513:1:1:-1:-1", "5@10:513:1:1:-1:-1",
                                      "6@11:513:1:1:-1:-1", "7@12:513:1:1:-1:-1", "8@17:513:1:1:-1:-1",
                                      "9@18:513:1:1:-1:-1", "10@19:513:1:1:-1:-1", "11@20:513:1:1:-1:-1"}));
  EXPECT_EQ(Column("SELECT DevAddr || ':' || DevType || ':' || ProcessType FROM OutputCircuits WHERE JobID = 7 "
                   "ORDER BY CktNo"),
            (std::vector<std::string>{"13:515:15", "14:515:15", "15:515:15", "16:515:15"}));
  CZQExpectAsserts traps;
  // Adder type 7 is not one this call can place, and passing it counts as a program fault, so one
  // trap is expected.
  adders.AddAdderCkt(7, false);
  EXPECT_EQ(traps.Count(), 1);
}

TEST_F(SetLoopAdderTest, DeleteAdderClosesTheAddressGap) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Loop(0, 2).Loop(1, 2).Adder(1, 0, 2).Adder(1, 1, 3).Adder(1, 2, 2);
  std::vector<int> outs;
  // Addresses 1 to 4 and 9 to 12 belong to the two adders of type 2, and 5 to 8 to the adder of
  // type 3 between them. Circuit n of the list sits at address n + 1.
  for (int addr = 1; addr <= 12; ++addr) outs.push_back(v.Output(1, addr, addr <= 4 || addr > 8 ? 514 : 515, 13));
  const int in = v.Input(0, 3, 257, 1);
  // outs[5] is at address 6 on the adder to be deleted, and outs[9] at address 10 on the adder
  // after it, so one pair must go and the other must be renumbered.
  v.IOCorr(in, outs[5]).IOCorr(in, outs[9]);
  OpenDb();

  CSetCktAdders::DeleteAdder(kJob, kVersion, 1, 1);

  EXPECT_EQ(Column("SELECT AdderNo || ':' || AdderType FROM CktAdders WHERE JobID = 7 ORDER BY AdderNo"),
            (std::vector<std::string>{"0:2", "1:2"}));
  // The four relays of adder 1 went; the signals of adder 2 took their addresses.
  EXPECT_EQ(Column("SELECT CktNo || '@' || DevAddr || ':' || DevType FROM OutputCircuits WHERE JobID = 7 ORDER BY CktNo"),
            (std::vector<std::string>{"0@1:514", "1@2:514", "2@3:514", "3@4:514", "4@5:514", "5@6:514", "6@7:514",
                                      "7@8:514"}));
  // Output 9 moved down by the four deleted circuits to 5. The pair with the deleted output is
  // gone.
  EXPECT_EQ(Column("SELECT OptCkt FROM IOCorrs WHERE JobID = 7"), (std::vector<std::string>{"5"}));
  EXPECT_TRUE(Dangling().empty());
  // Loop 0 has no adders in this version, so there is no adder 0 to delete.
  EXPECT_ZQERROR(CSetCktAdders::DeleteAdder(kJob, kVersion, 0, 0), 315, "");
}

// The question depends on three things: product type 0, system type 1, and an adder beyond adder 0
// of loop 0. A case that lacks one of them must pass without a prompt.
TEST_F(SetLoopAdderTest, ConfirmLargeSystemAsksOnlyForAddersOnLoopsZeroAndOne) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> adders;  // loop, adder
    uint8_t productType, systemType;
    int answer;   // 0: no question expected
    bool throws;
  } cases[] = {
      {"base adder only", {{0, 0}}, 0, 1, 0, false},
      {"adder on loop 1, yes", {{0, 0}, {1, 0}}, 0, 1, ZQ_IDYES, false},
      {"second adder on loop 0, no", {{0, 0}, {0, 1}}, 0, 1, ZQ_IDNO, true},
      {"other system type", {{1, 0}}, 0, 0, 0, false},
      {"other product", {{1, 0}}, 5, 1, 0, false},
  };
  NewVersion().Cpu(0, 0).Loop(0, 2).Loop(1, 2);
  OpenDb();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The version is shared by the cases, so the adders of the previous case have to go first.
    m_db->Execute("DELETE FROM CktAdders WHERE JobID = 7");
    for (auto [loop, adder] : c.adders)
      m_db->Execute("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (7, 1, " +
                    std::to_string(loop) + ", " + std::to_string(adder) + ", 2)");
    // Forgets the prompts of the previous case. Otherwise WasShown could report a question that
    // this case did not ask.
    ZQTestPrompt().Clear();
    if (c.answer) ZQTestPrompt().Answer(c.answer);
    if (c.throws) {
      // Answering no does not return false but throws error 3 with no text, which lets the
      // caller's operation stop there.
      EXPECT_ZQERROR(CSetCktAdders::ConfirmLargeSystem(kJob, kVersion, c.productType, c.systemType), 3, "");
    } else {
      EXPECT_TRUE(CSetCktAdders::ConfirmLargeSystem(kJob, kVersion, c.productType, c.systemType));
    }
    EXPECT_EQ(ZQTestPrompt().WasShown(2026), c.answer != 0);
  }
}

}  // namespace
