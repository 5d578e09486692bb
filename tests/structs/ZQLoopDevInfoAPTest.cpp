// The AP loop's device table: entries of the sample job's DAVO loop with
// sensitivity values, class A, primary addresses and the outputs' entries of
// the device-parameter table; extraction into a job version.

#include <string>
#include <vector>

#include "structs/ZQLCU6400APDevInfo.h"
#include "structs/ZQLCU6400KRDevInfo.h"
#include "structs/ZQLCUDevCfgParam.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQStructDbTest.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Rowset = std::vector<std::vector<std::string>>;

constexpr int32_t kFw = 0x01080000;

// Tests edit the sample rows through m_fx before OpenDb and read them back with Rows after
// CloseDb, so the tables under test work on the database in between.
class LoopDevInfoAPTest : public StructDbTest {
protected:
  // Version 2 of sample job 1: a copy of version 1.
  void CopyVersion() {
    // Each table's version 1 rows pass through a temp table, where VersionNo can be changed before
    // they are inserted again. The temp name is reused for all five tables, hence the DROP first.
    // Edits made before this call land in both versions, later ones can make the two differ.
    CZQJobBuilder(m_fx.Db(), 1).AddVersion(2);
    for (const char* table : {"Options", "LoopConfig", "InputCircuits", "OutputCircuits", "AdvProperties"})
      m_fx.Db().ExecScript(std::string("DROP TABLE IF EXISTS temp.t; CREATE TEMP TABLE t AS SELECT * FROM ") +
                           table + " WHERE JobID = 1 AND VersionNo = 1; UPDATE t SET VersionNo = 2; INSERT INTO " +
                           table + " SELECT * FROM t;");
  }
  // Builds the expected 9 bytes of an AP entry: three 16-bit words, the class A byte, then the
  // primary address, which so starts at odd offset 7. With swap the high byte comes first: 315
  // (0x013B) gives 01 3B, without it 3B 01.
  static Bytes Entry(uint16_t word, uint16_t day, uint16_t night, uint8_t classA, uint16_t prim, bool swap) {
    Bytes out;
    for (uint16_t v : {word, day, night}) {
      out.push_back(static_cast<uint8_t>(swap ? v >> 8 : v));
      out.push_back(static_cast<uint8_t>(swap ? v : v >> 8));
    }
    out.push_back(classA);
    out.push_back(static_cast<uint8_t>(swap ? prim >> 8 : prim));
    out.push_back(static_cast<uint8_t>(swap ? prim : prim >> 8));
    return out;
  }
  // The entry's index is its device address. n is not checked, so it has to lie within a table
  // that has been built.
  static Bytes At(const CZQStruct& s, int n) {
    const uint8_t* p = s.GetImage() + n * s.GetEntrySize();
    return Bytes(p, p + s.GetEntrySize());
  }
};

TEST_F(LoopDevInfoAPTest, SampleLoopEntriesInBothByteOrders) {
  OpenDb();
  for (int swap : {1, 0}) {
    CZQByteSwapDefault bs(swap);
    CZQLCUDevCfgParam param(1, 1, 3);
    // The parameter table is built before the device table, because the outputs' entries hold
    // positions in it.
    param.BuildData();
    CZQLCU6400APDevInfo ap(1, 1, 3, 0, 1, 1, kFw, &param);
    EXPECT_EQ(145, ap.GetCfgID());
    EXPECT_EQ("gLCUDevInfoAP", ap.GetName());
    EXPECT_EQ(1024, ap.GetMaxEntries());
    ap.BuildData();
    ASSERT_TRUE(ap.IsValid());
    EXPECT_EQ(1024, ap.GetEntryCount());
    // Level 29 is value 315, level 22 value 280; type 2317 keeps its 25s; day 0 keeps 0xFFFF.
    EXPECT_EQ(Entry(0, 315, 280, 0, 0xFFFF, swap), At(ap, 1));
    // Addresses 3 and 244 name each other as primary address, so this entry ends in 244 and the
    // one at 244 ends in 3.
    EXPECT_EQ(Entry(2, 315, 315, 0, 244, swap), At(ap, 3));
    EXPECT_EQ(Entry(9, 25, 25, 0, 0xFFFF, swap), At(ap, 10));
    EXPECT_EQ(Entry(3, 0xFFFF, 0xFFFF, 0, 3, swap), At(ap, 244));
    // An address without a device holds 0x3FFF and 0xFFFF in its words, but 0 in the class A byte.
    EXPECT_EQ(Entry(0x3FFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, swap), At(ap, 0));
    const uint16_t p20 = param.GetOutputParamIndex(1, 20), p262 = param.GetOutputParamIndex(1, 262);
    // An output's first word is its circuit number with bit 0x8000 set, here circuit 4. Both
    // sensitivity words carry the same position in the parameter table.
    EXPECT_EQ(Entry(0x8004, p20, p20, 0, 0xFFFF, swap), At(ap, 20));
    EXPECT_EQ(Entry(0xC006, p262, p262, 0, 21, swap), At(ap, 262));
  }
}

TEST_F(LoopDevInfoAPTest, OutputWithoutParameterEntryKeepsFFFF) {
  // Moves output circuit 4 from address 20 to 300, for which the parameter table has no entry.
  m_fx.Db().Exec("UPDATE OutputCircuits SET DevAddr = 300 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 4");
  OpenDb();
  CZQLCUDevCfgParam param(1, 1, 3);
  param.BuildData();
  // Secures the premise: if the parameter table did know address 300, the check of the entry below
  // would be about something else.
  ASSERT_EQ(0xFFFF, param.GetOutputParamIndex(1, 300));
  CZQLCU6400APDevInfo ap(1, 1, 3, 0, 1, 1, kFw, &param);
  ap.BuildData();
  EXPECT_EQ(Entry(0x8004, 0xFFFF, 0xFFFF, 0, 0xFFFF, ap.GetByteSwap()), At(ap, 300));
}

TEST_F(LoopDevInfoAPTest, RoundTripIntoNewVersion) {
  // Done before the copy, so the version 1 image holds primary address 5 for this output. Version
  // 2 is set to 7 further down, and the final check at address 5 depends on extraction bringing
  // the 5 back.
  m_fx.Db().Exec("UPDATE OutputCircuits SET PrimDevAddr = 5 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 13");
  CopyVersion();
  m_fx.Db().Exec(
      "UPDATE InputCircuits SET DaySens = 22, NightSens = 25, LEDOff = 1, ClassA = 1, PrimDevAddr = 9 "
      "WHERE JobID = 1 AND VersionNo = 2 AND CktNo IN (0, 9)");
  m_fx.Db().Exec("UPDATE OutputCircuits SET LEDOff = 0, PrimDevAddr = 7 WHERE JobID = 1 AND VersionNo = 2");
  OpenDb();
  CZQLCUDevCfgParam param(1, 1, 3);
  param.BuildData();
  CZQLCU6400APDevInfo ap(1, 1, 3, 0, 1, 1, kFw, &param);
  ap.BuildData();
  const Bytes image = Image(ap);
  // Only the target version changes here. The image still holds version 1's data, which
  // ExtractData then writes over the altered rows of version 2.
  ap.SetJob(1, 2);
  ap.ExtractData();
  // A fresh table built from version 2's rows must match the saved image byte for byte, which
  // shows that the altered values were overwritten.
  CZQLCU6400APDevInfo again(1, 2, 3, 0, 1, 1, kFw, &param);
  again.BuildData();
  EXPECT_EQ(image, Image(again));
  CloseDb();
  // Outputs of types 2318 to 2320 set the options of the input at their primary address.
  EXPECT_EQ((Rowset{{"5", "3"}}),
            Rows("SELECT DevAddr, DevOptions FROM InputCircuits WHERE JobID = 1 AND VersionNo = 2 AND LoopNo = 1 "
                 "AND DevAddr = 5"));
}

// A detector that takes sensitivity levels but has none (0: a device type
// changed in the loop list keeps the 0 of the module it was) is sent as "no
// value" and comes back without one, not as a level of its own.
TEST_F(LoopDevInfoAPTest, DetectorWithoutSensitivityComesBackWithout) {
  m_fx.Db().Exec("UPDATE InputCircuits SET DaySens = 0, NightSens = 0 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0");
  CopyVersion();
  // Version 2 gets real levels, so an extraction that merely skipped the 0xFFFF words would leave
  // 29 and 22 behind and fail the last check.
  m_fx.Db().Exec("UPDATE InputCircuits SET DaySens = 29, NightSens = 22 WHERE JobID = 1 AND VersionNo = 2 AND CktNo = 0");
  OpenDb();
  CZQLCUDevCfgParam param(1, 1, 3);
  param.BuildData();
  CZQLCU6400APDevInfo ap(1, 1, 3, 0, 1, 1, kFw, &param);
  ap.BuildData();
  EXPECT_EQ(Entry(0, 0xFFFF, 0xFFFF, 0, 0xFFFF, ap.GetByteSwap()), At(ap, 1));
  const Bytes image = Image(ap);
  ap.SetJob(1, 2);
  ap.ExtractData();
  CZQLCU6400APDevInfo again(1, 2, 3, 0, 1, 1, kFw, &param);
  again.BuildData();
  EXPECT_EQ(image, Image(again));
  CloseDb();
  EXPECT_EQ((Rowset{{"0", "0"}}),
            Rows("SELECT DaySens, NightSens FROM InputCircuits WHERE JobID = 1 AND VersionNo = 2 AND CktNo = 0"));
}

TEST_F(LoopDevInfoAPTest, ExtractErrors) {
  OpenDb();
  CZQLCUDevCfgParam param(1, 1, 3);
  param.BuildData();
  CZQLCU6400APDevInfo ap(1, 1, 3, 0, 1, 1, kFw, &param);
  // Extraction needs a built table: before BuildData it ends with error 213.
  EXPECT_STRUCT_ERROR(ap.ExtractData(), 213, "");
  ap.BuildData();
  // The word is 0x8063, an output entry at address 30 that names circuit 99.
  ap.SetEntry(30, 0x8000 | 99, 0, 0, 0, 0);  // no output circuit 99
  try {
    ap.ExtractData();
    // Without this a call that throws nothing would pass unnoticed.
    ADD_FAILURE() << "no error 216";
  } catch (const CZQError& e) {
    EXPECT_EQ(216, e.GetCode());
    // The error has to name the entry's address, 30, not just the missing circuit.
    EXPECT_NE(std::string::npos, e.GetInfo().find("30")) << e.GetInfo();
  }
}

TEST_F(LoopDevInfoAPTest, ArchiveRecordKeepsTheParameterTablePosition) {
  OpenDb();
  CZQLCUDevCfgParam param(1, 1, 3);
  param.BuildData();
  CZQLCU6400APDevInfo ap(1, 1, 3, 0, 1, 1, kFw, &param);
  ap.BuildData();
  CZQStructList list = {&param, &ap};
  // With 1 the pointer to the parameter table is turned into its position in the list, here 0.
  // With 0, as below, the position is turned back into a pointer.
  ap.Relink(1, list);
  // The position stands for the table that the loaded list holds there.
  CZQLCUDevCfgParam loaded(1, 1, 3);
  ap.Relink(0, CZQStructList{&loaded, &ap});
  EXPECT_EQ(&loaded, ap.GetDevParam());
  CZQLCU6400APDevInfo none(1, 1, 3, 0, 1, 1, kFw, &param);
  // An empty list has no table to offer, so the pointer given to the constructor must not survive.
  none.Relink(0, CZQStructList{});
  EXPECT_EQ(nullptr, none.GetDevParam());
  EXPECT_NE(nullptr, CZQStructRegistry().FindClass("CZQLCU6400APDevInfo"));
}

// ---- KR table ----

Bytes KREntry(std::initializer_list<uint16_t> words, uint8_t classA, uint16_t last, bool swap) {
  // With the five words the tests pass, a KR entry has 13 bytes: ten for the words, one for class
  // A and two for the last word.
  Bytes out;
  const auto put = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(swap ? v >> 8 : v));
    out.push_back(static_cast<uint8_t>(swap ? v : v >> 8));
  };
  for (uint16_t v : words) put(v);
  out.push_back(classA);
  put(last);
  return out;
}

// The KR table holds addresses below 240 only.
void DropHighAddresses(CZQSqliteDb& db) {
  // There is no condition on VersionNo, so this reaches all versions of job 1. Without it the
  // sample's circuit at address 244 makes the KR build fail with error 200.
  for (const char* table : {"InputCircuits", "OutputCircuits"})
    db.Exec(std::string("DELETE FROM ") + table + " WHERE JobID = 1 AND DevAddr >= 240");
}

TEST_F(LoopDevInfoAPTest, KREntriesAndRoundTrip) {
  DropHighAddresses(m_fx.Db());
  CopyVersion();
  m_fx.Db().Exec(
      "UPDATE InputCircuits SET DaySens = 10, NightSens = 11, AdvDayParamIdx = -1, ClassA = 1, LEDOff = 1 "
      "WHERE JobID = 1 AND VersionNo = 2 AND CktNo = 0");
  OpenDb();
  CZQLCUDevCfgParam param(1, 1, 3);
  param.BuildData();
  CZQLCU6400KRDevInfo kr(1, 1, 3, 0, 1, 1, kFw, &param);
  EXPECT_EQ(145, kr.GetCfgID());
  EXPECT_EQ("gLCUDevInfoKR", kr.GetName());
  EXPECT_EQ(240, kr.GetMaxEntries());  // the storage, below the product's 241
  kr.BuildData();
  ASSERT_TRUE(kr.IsValid());
  const bool swap = kr.GetByteSwap();
  const uint16_t p100 = param.GetPropertyPosition(100), p101 = param.GetPropertyPosition(101);
  // If the property had no position, the entry of address 1 would look like one without
  // properties, and the comparison below would prove little.
  ASSERT_NE(0xFFFF, p100);
  EXPECT_EQ(KREntry({0, 1, 0, p100, p101}, 0, 1, swap), At(kr, 1));
  // Circuit 9 has no properties, so both position words stay 0xFFFF.
  EXPECT_EQ(KREntry({9, 1, 0, 0xFFFF, 0xFFFF}, 0, 1, swap), At(kr, 10));
  const uint16_t p20 = param.GetOutputParamIndex(1, 20);
  EXPECT_EQ(KREntry({0x8004, 1, 0, p20, p20}, 0, 1, swap), At(kr, 20));
  EXPECT_EQ(KREntry({0x3FFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 0, 0xFFFF, swap), At(kr, 0));

  const Bytes image = Image(kr);
  // Version 2 holds 10 and 11 as sensitivities at this point, so the 29 and 22 found at the end
  // can only come from the extraction.
  kr.SetJob(1, 2);
  kr.ExtractData();
  CZQLCU6400KRDevInfo again(1, 2, 3, 0, 1, 1, kFw, &param);
  again.BuildData();
  EXPECT_EQ(image, Image(again));
  CloseDb();
  // The thresholds of the properties become the sensitivities.
  EXPECT_EQ((Rowset{{"29", "22", "100", "101", "0", "0"}}),
            Rows("SELECT DaySens, NightSens, AdvDayParamIdx, AdvNightParamIdx, ClassA, LEDOff FROM InputCircuits "
                 "WHERE JobID = 1 AND VersionNo = 2 AND CktNo = 0"));
}

// A detector another program put at the address of the sample loop's
// output at 20: the AP table and the KR table (one entry an address each)
// refuse it naming the address, where their builds wrote the detector over
// the output.
TEST_F(LoopDevInfoAPTest, ASecondDeviceAtAnAddressIsRefused) {
  // Removes the addresses beyond the KR table first, so that its build fails on the duplicate and
  // not on address 244.
  DropHighAddresses(m_fx.Db());
  // MAX(CktNo) + 1 yields one row with an unused circuit number, so the new detector clashes with
  // the output by address alone.
  m_fx.Db().Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
                 "SELECT 1, 1, MAX(CktNo) + 1, 1, 20, 2304, 0, 'Filled' FROM InputCircuits WHERE JobID = 1 AND "
                 "VersionNo = 1");
  OpenDb();
  CZQLCUDevCfgParam param(1, 1, 3);
  param.BuildData();
  CZQLCU6400APDevInfo ap(1, 1, 3, 0, 1, 1, kFw, &param);
  EXPECT_STRUCT_ERROR(ap.BuildData(), 200, "DevAddr 20 of two devices");
  EXPECT_FALSE(ap.IsValid());
  CZQLCU6400KRDevInfo kr(1, 1, 3, 0, 1, 1, kFw, &param);
  EXPECT_STRUCT_ERROR(kr.BuildData(), 200, "DevAddr 20 of two devices");
  EXPECT_FALSE(kr.IsValid());
}

TEST_F(LoopDevInfoAPTest, KRDumpAndExtractOfInvalidTable) {
  OpenDb();
  CZQByteSwapDefault bs(0);
  CZQLCUDevCfgParam param(1, 1, 3);
  param.BuildData();
  CZQLCU6400KRDevInfo kr(1, 1, 3, 0, 1, 1, kFw, &param);
  EXPECT_STRUCT_ERROR(kr.ExtractData(), 213, "");
  EXPECT_STRUCT_ERROR(kr.BuildData(), 200, "DevAddr");  // circuit at address 244
  EXPECT_FALSE(kr.IsValid());
  CloseDb();
  DropHighAddresses(m_fx.Db());
  OpenDb();
  // The same object is built again after its failed build, so a failure must not keep it from
  // being used once the rows are in order.
  kr.BuildData();
  CZQDumpText dc;
  kr.Dump(dc);
  const std::string& text = dc.m_text;
  EXPECT_EQ(0u, text.find("// CPUNo = 0, LoopIdx = 1, LoopNo = 1\nCFGDFLT LCU_DEVINFO_ENTRY_KR "
                          "gLCUDevInfoKRDflt1[LCU_MAX_DEVICES_KR] =\n{\n"
                          "{ 0x3FFF, -1,  -1, -1,  -1, 0, -1  },  // Sensor 0\n"));
  // The dump shows 0xFFFF words as -1 and the circuit word in hex.
  EXPECT_NE(std::string::npos, text.find("{ 0x0009,  1,   0, -1,  -1, 0,  1  },  // Sensor 10\n"));
  EXPECT_NE(std::string::npos, text.find("  // Module 100\n"));
  // The last entry, 239 of 240, has no comma after it; a space keeps its comment aligned with the
  // others.
  const std::string tail = "\n{ 0x3FFF, -1,  -1, -1,  -1, 0, -1  }   // Module 239\n};";
  // The subtraction below is unsigned: a text shorter than the tail would wrap to a huge offset
  // and make substr throw.
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
}

}  // namespace
