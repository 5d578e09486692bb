// Input and output circuits: numbering, the address layout of analog loops,
// default sensitivities and advanced properties, deletes, address texts and
// code texts; time intervals.
#include <gtest/gtest.h>

#include "core/ZQError.h"
#include "database/recordsets/SetAdvProperties.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetIntervals.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/ZQDevicePoints.h"
#include "products/ZQProductLimits.h"
#include "tests/database/HwTestDb.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

class SetCircuitsTest : public HwDbTest {
protected:
  // 255 as day or night sensitivity asks for the default of the device type, and devOptions 1
  // makes the circuit class A, as the ClassA column shows further down. The other arguments stay
  // fixed, so the tests differ only in what they pass here.
  int16_t AddInput(CSetInputCircuits& set, uint8_t loop, int16_t addr, int16_t type, uint8_t day = 255,
                   uint8_t night = 255, uint8_t devOptions = 0) {
    return set.AddCircuit(loop, addr, type, 1, 0, devOptions, -1, true, false, false, day, night, 0, 0, nullptr, false,
                          false, -1, -1, false);
  }
};

TEST_F(SetCircuitsTest, AddressLayoutOfAnalogLoops) {
  NewVersion().Cpu(0, 8).Loop(0, 5, 0, 1).Loop(1, 8, 0, 0);
  OpenDb();
  const int inputLimit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_IPT_CKTS, 5, 0, -1);
  // The table keeps c_str() pointers into this string, so it has to live as long as the cases.
  const std::string limit = std::to_string(inputLimit);
  // The cases stand on the borders: on loop 0 type 2311 takes 242 to 1023, type 257 takes 1 to
  // 240, and type 2048 takes 1 to 159 and 201 to 240. The error names 240 for type 257 and for
  // type 2048 above 240, and the product's input limit in the other refusals.
  struct Case {
    uint8_t loop;
    int16_t devType;
    int16_t devAddr;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {0, 2311, 241, limit.c_str()}, {0, 2311, 242, nullptr}, {0, 2311, 1023, nullptr}, {0, 2311, 1024, limit.c_str()},
      {0, 257, 241, "240"},          {0, 257, 240, nullptr},  {0, 257, 0, "240"},
      {0, 2048, 1, nullptr},         {0, 2048, 159, nullptr}, {0, 2048, 160, limit.c_str()},
      {0, 2048, 200, limit.c_str()}, {0, 2048, 201, nullptr}, {0, 2048, 240, nullptr},
      {0, 2048, 241, "240"},          // in the module range up to 359, but not above 240
      {0, 1024, 0, nullptr},          // a switch input lives at address 0 of loop 0 whatever the loop
      {1, 257, 241, nullptr},        {1, 2311, 5, nullptr},   {1, 2048, 170, nullptr},  // APStartAddr 0: anything
  };
  CSetInputCircuits inputs;
  inputs.OpenVersion(kJob, kVersion);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << int(c.loop) << ", type " << c.devType << ", address " << c.devAddr);
    // Circuits are numbered from 0 without gaps, so the count of rows is the number the next one
    // gets: the first accepted case, type 2311 at 242, must return 0. A refused case must not use
    // up a number.
    const long long before = Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 7");
    if (c.refusal) {
      EXPECT_ZQERROR(AddInput(inputs, c.loop, c.devAddr, c.devType), 313, c.refusal);
      EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 7"), before);
    } else {
      EXPECT_EQ(AddInput(inputs, c.loop, c.devAddr, c.devType), before);
    }
  }
}

TEST_F(SetCircuitsTest, DefaultSensitivitiesAndAdvancedProperties) {
  NewVersion().Cpu(0, 8).Loop(0, 5, 0, 0);
  OpenDb();
  OpenJob();
  CSetInputCircuits inputs;
  inputs.OpenVersion(kJob, kVersion);
  // No sensitivities are given, so both become 22, the default of type 2048. Day and night then
  // need the same property, and both point to the one row 100.
  const int16_t detector = AddInput(inputs, 0, 10, 2048);
  const int16_t heat = AddInput(inputs, 0, 11, 257);
  // Only the day value is given. Night falls back to 29, and as 15 and 29 are different thresholds
  // the circuit gets two property rows, 101 and 102.
  const int16_t given = AddInput(inputs, 0, 12, 2049, 15, 255);
  const int16_t module = AddInput(inputs, 0, 13, 2309, 255, 255, 1);
  // Type 2051 has a default sensitivity of 29 but gets no property row, so its indexes stay -1.
  const int16_t noProps = AddInput(inputs, 0, 14, 2051);
  EXPECT_EQ(Column("SELECT CktNo || ':' || DaySens || '/' || NightSens || ':' || AdvDayParamIdx || '/' || "
                   "AdvNightParamIdx || ':' || ClassA FROM InputCircuits WHERE JobID = 7 ORDER BY CktNo"),
            (std::vector<std::string>{"0:22/22:100/100:0", "1:29/29:-1/-1:0", "2:15/29:101/102:0",
                                      "3:0/0:-1/-1:1", "4:29/29:-1/-1:0"}));
  EXPECT_EQ(Column("SELECT [Index] || ':' || DevType || ':' || Mode || ':' || Threshold FROM AdvProperties "
                   "WHERE JobID = 7 ORDER BY [Index]"),
            (std::vector<std::string>{"100:2048:3:22", "101:2049:2:15", "102:2049:2:29"}));
  (void)detector, (void)heat, (void)given, (void)module, (void)noProps;

  // Deleting the detector deletes the property only it used.
  CSetInputCircuits::DeleteCircuit(kJob, kVersion, detector);
  EXPECT_EQ(Column("SELECT [Index] FROM AdvProperties WHERE JobID = 7 ORDER BY [Index]"),
            (std::vector<std::string>{"101", "102"}));
  EXPECT_TRUE(Dangling().empty());
}

TEST_F(SetCircuitsTest, SensitivitiesFollowTheParameterSetOfTheCircuitsOwnVersion) {
  // Version 1 (open) uses parameter set 0, version 2 parameter set 1, whose
  // levels lack device type 257 here.
  NewVersion(5, 0, 0).Cpu(0, 8).Loop(0, 5, 0, 0);
  CZQJobBuilder(m_fx.Db(), kJob).AddVersion(2).Options(0, 0, 1).Cpu(0, 8).Loop(0, 5, 0, 0);
  OpenDb();
  m_db->Execute("DELETE FROM SYSDevLevels WHERE DevParamType = 1 AND DevType = 257");
  OpenJob(kJob, 1);
  CSetInputCircuits other;
  // The set works on version 2 while version 1 is the open one. Were the levels taken from the
  // open job, the circuit would get 29/29; without levels in its own parameter set it gets 0/0.
  other.OpenVersion(kJob, 2);
  AddInput(other, 0, 10, 257);
  CSetInputCircuits open;
  open.OpenVersion(kJob, 1);
  AddInput(open, 0, 10, 257);
  EXPECT_EQ(Column("SELECT VersionNo || ':' || DaySens || '/' || NightSens FROM InputCircuits WHERE JobID = 7 "
                   "ORDER BY VersionNo"),
            (std::vector<std::string>{"1:29/29", "2:0/0"}));
  // HasDevLevelsInVersion goes by the version passed in, HasDevLevels by the open job, which is
  // why the same object answers no and then yes for type 257.
  EXPECT_FALSE(other.HasDevLevelsInVersion(257, kJob, 2));
  EXPECT_TRUE(other.HasDevLevels(257));
}

TEST_F(SetCircuitsTest, AdvancedPropertyRows) {
  NewVersion();
  OpenDb();
  CSetAdvProperties props;
  props.OpenVersion(kJob, kVersion);
  // A property is found again by stored type, mode and threshold. Type 2062 is stored as 2048, so
  // the second call gets row 100 back; threshold 23 needs a new row, 101. Type 2051 has no
  // property: it returns -1 and adds no row.
  EXPECT_EQ(props.AddProperty(2062, 3, 22), 100);
  EXPECT_EQ(props.AddProperty(2048, 3, 22), 100);
  EXPECT_EQ(props.AddProperty(2062, 3, 23), 101);
  EXPECT_EQ(props.AddProperty(2051, 3, 22), -1);
  EXPECT_EQ(Column("SELECT DevType FROM AdvProperties WHERE JobID = 7"), (std::vector<std::string>{"2048", "2048"}));
  EXPECT_TRUE(props.ChangeProperty(101, 2054, 4, 30));
  EXPECT_FALSE(props.ChangeProperty(150, 2054, 4, 30));
  EXPECT_EQ(Column("SELECT DevType || ':' || Mode || ':' || Threshold FROM AdvProperties WHERE [Index] = 101"),
            (std::vector<std::string>{"2054:4:30"}));
  struct { int type; uint8_t kind; } kinds[] = {{2048, 3}, {2062, 3}, {2049, 2}, {2050, 1}, {2054, 4}};
  for (const auto& k : kinds) EXPECT_EQ(CSetAdvProperties::GetPropertyKind(k.type), k.kind);
  props.OpenOrphanQuery();
}

TEST_F(SetCircuitsTest, DeletingAnInputRenumbersEveryReference) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Loop(0, 5, 0, 0);
  std::vector<int> in;
  for (int i = 0; i < 6; ++i) in.push_back(v.Input(0, i + 1, 257, 1));
  const int out = v.Output(0, 50, 262, 13);
  v.IOCorr(in[3], out).IOCorr(in[5], out);
  v.Row("ProvingCtrl", {{"ProvingGrp", 0}, {"OptCkt", out}});
  v.Row("ProvingIpts", {{"ProvingGrp", 0}, {"IptCkt", in[5]}, {"MatchState", 1}});
  v.Row("ProvingIpts", {{"ProvingGrp", 0}, {"IptCkt", in[3]}, {"MatchState", 0}});
  OpenDb();

  CSetInputCircuits inputs;
  inputs.OpenVersion(kJob, kVersion, "CktNo");
  ASSERT_TRUE(inputs.FindFirstInt("CktNo", 3));
  // Works on the current row, so the find before it is needed. Circuit 3 goes, 4 becomes 3 and 5
  // becomes 4; the rows that name 3 are deleted and those that name 5 must follow to 4, or they
  // would point past the last circuit.
  inputs.DeleteThisCircuit();

  EXPECT_EQ(Column("SELECT CktNo || '@' || DevAddr FROM InputCircuits WHERE JobID = 7 ORDER BY CktNo"),
            (std::vector<std::string>{"0@1", "1@2", "2@3", "3@5", "4@6"}));
  EXPECT_EQ(Column("SELECT IptCkt FROM ProvingIpts WHERE JobID = 7"), (std::vector<std::string>{"4"}));
  EXPECT_EQ(Column("SELECT IptCkt FROM IOCorrs WHERE JobID = 7"), (std::vector<std::string>{"4"}));
  EXPECT_TRUE(Dangling().empty());
}

TEST_F(SetCircuitsTest, DeletingAnOutputRenumbersCorrelationsAndZones) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Loop(0, 5, 0, 0);
  const int in = v.Input(0, 1, 257, 1);
  std::vector<int> out;
  for (int i = 0; i < 3; ++i) out.push_back(v.Output(0, 10 + i, 262, 13));
  const int zone = v.OutputZone(0, 13);
  v.IOCorr(in, out[0]).IOCorr(in, out[2]);
  v.Row("OptZnCorrs", {{"OptCkt", out[1]}, {"OptZnCkt", zone}});
  v.Row("OptZnCorrs", {{"OptCkt", out[0]}, {"OptZnCkt", zone}});
  OpenDb();

  // Outputs 1 and 2 become 0 and 1. In OptZnCorrs both 0 and 1 belong to the same zone, so the row
  // of the deleted output has to go: were it kept, the zone would have output 0 twice.
  CSetOutputCircuits::DeleteCircuit(kJob, kVersion, 0);

  EXPECT_EQ(Column("SELECT CktNo || '@' || DevAddr FROM OutputCircuits WHERE JobID = 7 ORDER BY CktNo"),
            (std::vector<std::string>{"0@11", "1@12"}));
  EXPECT_EQ(Column("SELECT OptCkt FROM IOCorrs WHERE JobID = 7"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Column("SELECT OptCkt FROM OptZnCorrs WHERE JobID = 7"), (std::vector<std::string>{"0"}));
  EXPECT_TRUE(Dangling().empty());

  // A circuit that is gone (another program deleted it) is refused, and
  // nothing is changed; no trap.
  CZQExpectAsserts traps;
  EXPECT_ZQERROR(CSetOutputCircuits::DeleteCircuit(kJob, kVersion, 9), ZQERR_CHANGED_ELSEWHERE, "\nOutput circuit 9");
  EXPECT_EQ(traps.Count(), 0);
  EXPECT_EQ(Column("SELECT CktNo || '@' || DevAddr FROM OutputCircuits WHERE JobID = 7 ORDER BY CktNo"),
            (std::vector<std::string>{"0@11", "1@12"}));
}

TEST_F(SetCircuitsTest, CircuitNumbersStopAtTheProductLimit) {
  NewVersion().Cpu(0, 8).Loop(0, 5, 0, 0);
  OpenDb();
  const int outputLimit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_OPT_CKTS, 5, 0, -1);
  const int inputLimit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_IPT_CKTS, 5, 0, -1);
  // One row with the highest allowed number is enough: the next number follows the highest one in
  // use, not the count of rows, so the add below is refused in a nearly empty table.
  m_db->Execute("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr) VALUES (7, 1, " +
                std::to_string(outputLimit - 1) + ", 0, 1)");
  m_db->Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr) VALUES (7, 1, " +
                std::to_string(inputLimit - 1) + ", 0, 1)");
  CSetOutputCircuits outputs;
  outputs.OpenVersion(kJob, kVersion);
  EXPECT_ZQERROR(outputs.AddCircuit(0, 2, 262, 13, 0, -1, true, false, false, nullptr, 0, false, false), 313,
                 std::to_string(outputLimit));
  CSetInputCircuits inputs;
  inputs.OpenVersion(kJob, kVersion);
  EXPECT_ZQERROR(AddInput(inputs, 0, 2, 257), 313, std::to_string(inputLimit));
  // A version at its limits may keep its product; one beyond them may not.
  EXPECT_TRUE(CSetOutputCircuits::CheckMaxCircuits(kJob, kVersion, 5, 0));
  EXPECT_TRUE(CSetInputCircuits::CheckMaxCircuits(kJob, kVersion, 5, 0));
  // The highest number becomes the limit itself, one too many as numbering starts at 0.
  // CheckMaxCircuits also goes by the highest number, as each table still has a single row.
  // Outputs report 335 here, inputs 313 as on adding.
  m_db->Execute("UPDATE OutputCircuits SET CktNo = CktNo + 1 WHERE JobID = 7");
  m_db->Execute("UPDATE InputCircuits SET CktNo = CktNo + 1 WHERE JobID = 7");
  EXPECT_ZQERROR(CSetOutputCircuits::CheckMaxCircuits(kJob, kVersion, 5, 0), 335, std::to_string(outputLimit));
  EXPECT_ZQERROR(CSetInputCircuits::CheckMaxCircuits(kJob, kVersion, 5, 0), 313, std::to_string(inputLimit));
}

TEST_F(SetCircuitsTest, CodeTexts) {
  // Each number is one hex digit, the last one lowest: 1-2-3 gives 0x123. Zeros at the end are
  // dropped, the count in brackets included, and the last number left is then the cycles:
  // 1-2-0-0(0) shrinks to 1 and 2, so code 1 with 2 cycles.
  struct Case {
    const char* text;
    int code, cycles;
  } reads[] = {
      {"1-2-0-0(0)", 0x0001, 2}, {"1-2-3-4(5)", 0x1234, 5}, {"1-2-3(2)", 0x0123, 2}, {"4(15)", 0x0004, 15},
      {"", 0, 0},                {"0(0)", 0, 0},
  };
  NewVersion().Cpu(0, 8).Loop(0, 5, 0, 0).Input(0, 1, 257, 1);
  OpenDb();
  CSetInputCircuits inputs;
  ASSERT_TRUE(inputs.OpenVersion(kJob, kVersion));
  for (const auto& c : reads) {
    SCOPED_TRACE(c.text);
    inputs.SetCodeCount(c.text);
    EXPECT_EQ(Count("SELECT Code FROM InputCircuits WHERE JobID = 7"), c.code);
    EXPECT_EQ(Count("SELECT CodeCycles FROM InputCircuits WHERE JobID = 7"), c.cycles);
  }
  // Numbers that are 1 or 2 modulo 65536 (or any wider type) are too large all the same.
  for (const char* bad : {"16-0-0-0(1)", "1-2(16)", "1-99999(2)", "65537-1(2)", "1-65538(1)", "4294967297(1)",
                          "18446744073709551617-1(1)"}) {
    SCOPED_TRACE(bad);
    // 15 is the largest number in either place: 4(15) is read above, while 16 is refused as a code
    // number and as cycles. 4294967297 is 2^32 + 1 and would pass as 1 if it were cut to 32 bits
    // before the check.
    EXPECT_ZQERROR(inputs.SetCodeCount(bad), 329, "");
  }
  struct { int16_t code; uint8_t cycles; const char* text; } writes[] = {
      {0x1234, 5, "1-2-3-4(5)"}, {0x0123, 2, "1-2-3(2)"}, {0, 3, ""}, {0x0001, 2, "1(2)"}, {0x1020, 1, "1-0-2(1)"}};
  // Zeros at both ends of the code are left out and inner ones stay, so 0x1020 gives 1-0-2. A code
  // of 0 gives an empty text even when cycles are set.
  for (const auto& w : writes) EXPECT_EQ(CSetInputCircuits::FormatCode(w.code, w.cycles), w.text);
  inputs.SetCodeCount("3-1(4)");
  inputs.Requery();
  EXPECT_EQ(inputs.GetCodeCount(), "3-1(4)");
}

TEST_F(SetCircuitsTest, AddressTextsAndContactIDs) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Loop(0, 5, 0, 0).Loop(1, 5, 0, 0);
  CZQSqliteDb& raw = m_fx.Db();
  // The last value, PrimDevAddr, has two meanings: in a primary it is the base, the address of the
  // device's second point; in a point it is the address of the primary. -1 stands for neither. The
  // primary itself is point 1, so the number of a point is its address - base + 2: 259 - 249 + 2 =
  // 12.
  auto add = [&](int ckt, int loop, int addr, int type, int prim) {
    raw.Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, RemoteSw, "
             "PrimDevAddr) VALUES (7, 1, ?1, ?2, ?3, ?4, 1, 0, ?5)",
             {(long long)ckt, (long long)loop, (long long)addr, (long long)type, (long long)prim});
  };
  add(0, 1, 17, 2304, 249);   // primary at 17, base 249
  add(1, 1, 249, 2311, 17);   // point 2
  add(2, 1, 250, 2311, 17);   // point 3
  add(3, 1, 259, 2311, 17);   // point 12
  add(4, 1, 30, 2315, 251);   // class-A module, base 251
  add(5, 1, 252, 2311, 30);   // its point 3
  add(6, 1, 253, 2311, 99);   // primary missing
  add(7, 1, 40, 257, -1);     // single point
  add(8, 0, 41, 2315, -1);    // single point of a class-A module type
  add(9, 1, 60, 2304, -1);    // a primary without a base
  add(10, 1, 254, 2311, 60);  // its point
  OpenDb();
  // Points of a type 2315 device are written with two digits, 30.03 against 17.3. When the primary
  // is missing or has no base, the address text says so, but the point number falls back to 2. The
  // contact ID still ends in the primary's address as stored in the point's own row, as in 12 099.
  struct Case {
    int ckt;
    const char* address;
    int subAddr;
    const char* contactID;
  } cases[] = {
      {0, "17.1", 1, "11 017"}, {1, "17.2", 2, "12 017"}, {2, "17.3", 3, "13 017"}, {3, "17.12", 12, "52 017"},
      {5, "30.03", 3, "13 030"}, {6, "Invalid Address", 2, "12 099"}, {7, "40.1", 1, "11 040"},
      {8, "41.01", 1, "01 041"}, {10, "Invalid Address", 2, "12 060"},
  };
  CSetInputCircuitsSYS circuits;
  ASSERT_TRUE(circuits.OpenVersion(kJob, kVersion, "CktNo"));
  // Each point asks the database for its primary, or a list's fill reads the
  // primaries a loop at a time: the same texts.
  for (const bool kept : {false, true}) {
    CZQDevicePrimaries primaries(nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.ckt) + (kept ? " kept" : ""));
      ASSERT_TRUE(circuits.FindFirstInt("CktNo", c.ckt));
      EXPECT_EQ(circuits.GetAddress(kept ? &primaries : nullptr), c.address);
      EXPECT_EQ(circuits.GetSubAddr(kept ? &primaries : nullptr), c.subAddr);
      EXPECT_EQ(circuits.GetContactID(kept ? &primaries : nullptr), c.contactID);
    }
  }
}

// A point below its primary's base is shown counted from the device's lowest
// point, as the base would be repaired; the address text only reads, the
// stored base stays as it is.
TEST_F(SetCircuitsTest, APointBelowItsPrimarysBaseCountsFromTheLowestPointAndNothingIsWritten) {
  CZQVersionBuilder v = NewVersion();
  v.Cpu(0, 8).Loop(0, 5, 0, 0).Loop(1, 5, 0, 0);
  m_fx.AddJob(8, "Other job", 5).AddVersion(1).Cpu(0, 8).Loop(0, 5, 0, 0);
  CZQSqliteDb& raw = m_fx.Db();
  // The primary at 20 has base 250, but its points lie at 245 and 246. Counted from 250 they would
  // come out as -3 and -2; counted from the lowest point, 245, they are 2 and 3.
  raw.Exec("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, PrimDevAddr) "
           "VALUES (7, 1, 0, 0, 20, 2307, 15, 250), (7, 1, 1, 0, 245, 2322, 15, 20), (7, 1, 2, 0, 246, 2322, 15, 20)");
  // A point of a device at the same address on another loop, and in another
  // job; a point another program left at a negative address is no base.
  raw.Exec("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, PrimDevAddr) "
           "VALUES (7, 1, 3, 1, 243, 2322, 15, 20), (8, 1, 0, 0, 243, 2322, 15, 20), (7, 1, 4, 0, -3, 2322, 15, 20)");
  // An input device whose only point below the base is at a negative address.
  raw.Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, RemoteSw, "
           "PrimDevAddr) VALUES (7, 1, 0, 0, 30, 2304, 1, 0, 250), (7, 1, 1, 0, -2, 2311, 1, 0, 30)");
  OpenDb();
  CSetOutputCircuitsSYS outputs;
  ASSERT_TRUE(outputs.OpenVersion(kJob, kVersion, "CktNo"));
  CSetInputCircuitsSYS inputs;
  ASSERT_TRUE(inputs.OpenVersion(kJob, kVersion, "CktNo"));
  // Each point asks the database, or a list's fill reads a loop at a time.
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept" : "read");
    CZQDevicePrimaries primaries(nullptr);
    CZQDevicePrimaries* p = kept ? &primaries : nullptr;
    ASSERT_TRUE(outputs.FindFirstInt("CktNo", 2));
    // Had 243 of the other loop or the other job been taken as the lowest point, this would read
    // 20.5, from 246 - 243 + 2.
    EXPECT_EQ(outputs.GetAddress(p), "20.3");
    ASSERT_TRUE(outputs.FindFirstInt("CktNo", 1));
    EXPECT_EQ(outputs.GetAddress(p), "20.2");
    ASSERT_TRUE(outputs.FindFirstInt("CktNo", 4));
    EXPECT_EQ(outputs.GetAddress(p), "20.2");
    ASSERT_TRUE(inputs.FindFirstInt("CktNo", 1));
    EXPECT_EQ(inputs.GetAddress(p), "30.2");
  }
  EXPECT_EQ(Count("SELECT PrimDevAddr FROM OutputCircuits WHERE JobID = 7 AND CktNo = 0"), 250);
  EXPECT_EQ(Count("SELECT PrimDevAddr FROM InputCircuits WHERE JobID = 7 AND CktNo = 0"), 250);
  // total_changes() counts per connection, so the rows inserted earlier through the fixture's
  // handle do not show up here.
  EXPECT_EQ(Count("SELECT total_changes()"), 0);  // the program's connection wrote nothing
  ASSERT_TRUE(outputs.FindFirstInt("CktNo", 0));
  // Only points on the primary's own loop are listed: circuit 3 names address 20 as well but is on
  // loop 1.
  EXPECT_EQ(outputs.GetSubDeviceCkts(), "1,2,4");
  OpenJob(8, 1);  // the set's own job version counts, whatever job is open
  EXPECT_EQ(outputs.GetSubDeviceCkts(), "1,2,4");
  ASSERT_TRUE(outputs.FindFirstInt("CktNo", 2));
  EXPECT_EQ(outputs.GetSubDeviceCkts(), "");
}

TEST_F(SetCircuitsTest, IntervalsAreNumberedWithinTheProductLimit) {
  NewVersion();
  OpenDb();
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_INTERVALS_PLUS_ONE, 5, 0, -1);
  ASSERT_GT(limit, 2);
  CSetIntervals intervals;
  intervals.OpenVersion(kJob, kVersion);
  // The limit is one above the number of intervals: with 10, numbers 0 to 8 are given and the
  // tenth add is refused with the text 9. The types alternate, so even numbers have type 0 and odd
  // ones type 1.
  for (int i = 0; i < limit - 1; ++i) EXPECT_EQ(intervals.AddInterval(static_cast<uint8_t>(i % 2)), i);
  EXPECT_ZQERROR(intervals.AddInterval(1), 337, std::to_string(limit - 1));
  CSetIntervals::DeleteInterval(kJob, kVersion, 0);
  EXPECT_EQ(Count("SELECT MAX(IntervalNo) FROM Intervals WHERE JobID = 7"), limit - 3);
  EXPECT_EQ(Count("SELECT Type FROM Intervals WHERE JobID = 7 AND IntervalNo = 0"), 1);
  CSetIntervals ofType;
  ASSERT_TRUE(ofType.OpenType(kJob, kVersion, 1));
  ofType.MoveLast();
  // The deleted interval had type 0, so those of type 1 all remain: of 9 intervals they were
  // numbers 1, 3, 5 and 7 before the delete, which is 9 / 2 = 4.
  EXPECT_EQ(ofType.GetRecordCount(), (limit - 1) / 2);
}

}  // namespace
