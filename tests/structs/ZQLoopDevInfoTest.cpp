// The device tables of the loops: the CP table (with the DAVO load check),
// the Hochiki table and the ALU table, built from the circuits of a loop,
// checked, written back into a job version and dumped as C source.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetSYSDevLevels.h"
#include "database/recordsets/ZQJobInfo.h"
#include "structs/ZQALUDevInfo.h"
#include "structs/ZQHLUDevInfo.h"
#include "structs/ZQLCUDevInfo.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQTestEnv.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kFw = 0x01080000;
constexpr int kJob = 7;

// With swap set the high byte goes first: 0x412C becomes 41 2C, without it 2C 41. The expected
// images below are put together with this, apart from the code under test.
void Word(Bytes& out, uint16_t v, bool swap) {
  out.push_back(static_cast<uint8_t>(swap ? v >> 8 : v));
  out.push_back(static_cast<uint8_t>(swap ? v : v >> 8));
}

// The version is the open job while it is built, as in the window.
class COpenJob {
public:
  // The application gets the address of a member, so the object has to outlive the work done on
  // the open job.
  COpenJob(int16_t jobID, int16_t versionNo) : m_info(jobID, versionNo), m_context(m_info) {
    theApp.SetJobContext(&m_context);
  }
  // The pointer is set to null, not to a former context, so two of these must not be nested: the
  // inner one would leave the outer one's job closed.
  ~COpenJob() { theApp.SetJobContext(nullptr); }
  // A copy would clear the application's context when it ended, while the first object still
  // counted on it.
  COpenJob(const COpenJob&) = delete;
  COpenJob& operator=(const COpenJob&) = delete;

private:
  // Members are built in the order they are declared, and m_context is constructed from m_info, so
  // m_info has to stay first.
  CZQJobInfo m_info;
  CZQJobInfoContext m_context;
};

class LoopDevInfoTest : public StructDbTest {
protected:
  // The prompts shown are kept outside the fixture, so a list left by an earlier test would spoil
  // the counts in the load check test.
  LoopDevInfoTest() { ZQTestPrompt().Clear(); }

  // A job of its own, product type 5, with options and loops 1 (DAVO) and 2.
  // Products 0 and 1 know system types 0 to 1 and 0 to 2 only: they get 0.
  CZQVersionBuilder NewJob(int productType = 5, int versionNo = 1) {
    // Only version 1 creates the job. Another version number is added to job 7 as it stands, so a
    // test has to call this for version 1 first.
    CZQVersionBuilder v = versionNo == 1 ? m_fx.AddJob(kJob, "Loops", productType).AddVersion(1)
                                         : CZQJobBuilder(m_fx.Db(), kJob).AddVersion(versionNo);
    v.Options(productType <= 1 ? 0 : 6, 0);
    // The arguments are the loop number, its type, its CPU and its AP start address.
    v.Loop(1, 8, 0, 1).Loop(2, 8, 0, 1);
    return v;
  }
  // Adds one input circuit row. The tests add their rows through the builder first and call OpenDb
  // afterwards; later changes go through SQL on m_db.
  static void In(CZQVersionBuilder& v, int cktNo, int loopNo, int devAddr, int devType, int day, int night,
                 bool ledOff = false, int processType = 0, bool classA = false, bool rateOfRise = false) {
    v.Row("InputCircuits", {{"CktNo", cktNo},
                            {"LoopNo", loopNo},
                            {"DevAddr", devAddr},
                            {"DevType", devType},
                            {"ProcessType", processType},
                            {"DaySens", day},
                            {"NightSens", night},
                            {"LEDOff", ledOff ? 1 : 0},
                            {"ClassA", classA ? 1 : 0},
                            {"RateOfRise", rateOfRise ? 1 : 0},
                            {"Tag", "In"}});
  }
  // Output rows have no sensitivities and no rate of rise, so a table entry made from one is
  // expected with zero level bytes.
  static void Out(CZQVersionBuilder& v, int cktNo, int loopNo, int devAddr, int devType, bool ledOff = false,
                  int processType = 13, bool classA = false) {
    v.Row("OutputCircuits", {{"CktNo", cktNo},
                             {"LoopNo", loopNo},
                             {"DevAddr", devAddr},
                             {"DevType", devType},
                             {"ProcessType", processType},
                             {"LEDOff", ledOff ? 1 : 0},
                             {"ClassA", classA ? 1 : 0},
                             {"Tag", "Out"}});
  }
  static std::string DumpOf(const CZQStruct& s) {
    CZQDumpText dc;
    s.Dump(dc);
    return dc.m_text;
  }
  // The text after the last newline is added as well, even when there is none. A dump that ends in
  // "};" without a newline therefore gives exactly one element for that line.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(text.substr(start, nl - start));
    lines.push_back(text.substr(start));
    return lines;
  }
};

// ---- CP table ----

TEST_F(LoopDevInfoTest, CPEntriesInBothByteOrders) {
  CZQVersionBuilder v = NewJob();
  In(v, 300, 2, 5, 257, 15, 20, true);  // with levels
  In(v, 301, 2, 8, 267, 15, 20);        // no levels: 0 and 0
  In(v, 302, 2, 9, 2304, 29, 22);       // AP device: not of this table
  Out(v, 40, 2, 7, 300, false);
  Out(v, 41, 2, 240, 300, true);
  OpenDb();
  // The same rows are built in both byte orders. Only the 16-bit word changes with the order; the
  // two level bytes behind it stay where they are.
  for (int swap : {1, 0}) {
    CZQByteSwapDefault bs(swap);
    CZQLCUDevInfo cp(kJob, 1, 5, 0, 1, 2, kFw);
    cp.BuildData();
    ASSERT_TRUE(cp.IsValid());
    // Addresses 0 to 240 index the table directly, which makes 241 entries of four bytes each.
    EXPECT_EQ(241, cp.GetMaxEntries());
    EXPECT_EQ(241, cp.GetEntryCount());
    EXPECT_EQ(153, cp.GetCfgID());
    EXPECT_EQ("gLCUDevInfoCP", cp.GetName());
    Bytes expected;
    // An address without a device of this table keeps 0x3FFF and two zero bytes. That includes
    // address 9, where the AP device was skipped.
    for (int n = 0; n < 241; ++n) {
      uint16_t word = 0x3FFF;
      uint8_t day = 0, night = 0;
      // Circuit 300 is 0x012C, and LED off adds 0x4000, which gives 0x412C.
      if (n == 5) word = 0x412C, day = 15, night = 20;
      if (n == 8) word = 301;
      // An output sets 0x8000: circuit 40 is 0x28, so the word is 0x8028. At address 240, circuit
      // 41 with its LED off has both bits, 0x8000 + 0x4000 + 0x29 = 0xC029.
      if (n == 7) word = 0x8028;
      if (n == 240) word = 0xC029;
      Word(expected, word, swap);
      expected.push_back(day);
      expected.push_back(night);
    }
    EXPECT_EQ(expected, Image(cp)) << "swap " << swap;
  }
}

TEST_F(LoopDevInfoTest, CPRefusals) {
  struct Case {
    int devAddr, devType, day, night;
    int code;
    const char* info;
  };
  // Day 30 and night 9 are refused, while the round trip test below stores 29 and 10. Address 241
  // is one past the last entry. The case with address -1 uses type 267, which has no levels, so
  // that the address is what gets refused.
  const Case cases[] = {
      {5, 257, 30, 20, 200, "DaySens/NightSens"},
      {5, 257, 15, 9, 200, "DaySens/NightSens"},
      {241, 257, 15, 20, 200, "DevAddr"},
      {-1, 267, 0, 0, 200, "DevAddr"},
  };
  CZQVersionBuilder v = NewJob();
  In(v, 300, 2, 0, 257, 15, 20);
  OpenDb();
  for (const Case& c : cases) {
    // The job has a single circuit, so each case rewrites that row instead of building a new job.
    m_db->Execute("UPDATE InputCircuits SET DevAddr = ?, DevType = ?, DaySens = ?, NightSens = ? WHERE JobID = 7",
                  {c.devAddr, c.devType, c.day, c.night});
    CZQLCUDevInfo cp(kJob, 1, 5, 0, 1, 2, kFw);
    EXPECT_STRUCT_ERROR(cp.BuildData(), c.code, c.info);
    EXPECT_FALSE(cp.IsValid());
  }
  // The circuit still has the bad address -1 of the last case, yet the error is the one for the
  // missing options: they are needed before the circuits are judged.
  m_db->Execute("DELETE FROM Options WHERE JobID = 7");
  CZQLCUDevInfo cp(kJob, 1, 5, 0, 1, 2, kFw);
  EXPECT_STRUCT_ERROR(cp.BuildData(), 201, "Options");
}

TEST_F(LoopDevInfoTest, CPRoundTripIntoNewVersion) {
  CZQVersionBuilder v1 = NewJob();
  In(v1, 300, 2, 5, 257, 15, 20, true);
  In(v1, 301, 2, 6, 258, 29, 10, false);
  Out(v1, 40, 2, 7, 300, true);
  // Version 2 has the same circuits at the same addresses, but other levels and the opposite LED
  // settings. Equal images at the end can then only come from the extraction.
  CZQVersionBuilder v2 = NewJob(5, 2);
  In(v2, 300, 2, 5, 257, 22, 22, false);
  In(v2, 301, 2, 6, 258, 22, 22, true);
  Out(v2, 40, 2, 7, 300, false);
  OpenDb();
  CZQLCUDevInfo cp(kJob, 1, 5, 0, 1, 2, kFw);
  cp.BuildData();
  const Bytes image = Image(cp);
  // The table keeps the image built from version 1 and is merely pointed at version 2, so the
  // extraction writes old data into the new rows.
  cp.SetJob(kJob, 2);
  cp.ExtractData();
  CZQLCUDevInfo again(kJob, 2, 5, 0, 1, 2, kFw);
  again.BuildData();
  EXPECT_EQ(image, Image(again));
}

TEST_F(LoopDevInfoTest, CPExtractOfOldProductsMapsBytesToLevels) {
  CZQVersionBuilder v = NewJob(0);
  In(v, 300, 2, 5, 257, 22, 22, true);
  OpenDb();
  // NewJob gave the job its usual option row; this test needs both of these columns at 0.
  m_db->Execute("UPDATE Options SET DevParamType = 0, DriftComp = 0 WHERE JobID = 7");
  COpenJob open(kJob, 1);
  CZQLCUDevInfo cp(kJob, 1, 0, 0, 1, 2, kFw);
  cp.BuildData();
  // The LED-off bit is clear: these products keep the circuit's setting.
  cp.SetEntry(5, 300, 14, 20);
  cp.ExtractData();
  CSetSYSDevLevels levels;
  levels.OpenLevels(0, false);
  // The entry bytes 14 and 20 are looked up as 140 and 200, ten times their value. The expected
  // levels come from the level table itself, so the test does not depend on what that table holds.
  const int day = levels.GetMaxLevel(257, 140), night = levels.GetMaxLevel(257, 200);
  CloseDb();
  EXPECT_EQ((std::vector<std::vector<std::string>>{{std::to_string(day), std::to_string(night), "1"}}),
            Rows("SELECT DaySens, NightSens, LEDOff FROM InputCircuits WHERE JobID = 7 AND CktNo = 300"));
}

TEST_F(LoopDevInfoTest, CPExtractErrors) {
  CZQVersionBuilder v = NewJob();
  In(v, 300, 2, 5, 257, 15, 20);
  OpenDb();
  CZQLCUDevInfo cp(kJob, 1, 5, 0, 1, 2, kFw);
  // Nothing has been built yet, so there is no valid image to write back, and the extraction has
  // to stop with 213.
  EXPECT_STRUCT_ERROR(cp.ExtractData(), 213, "");
  cp.BuildData();
  // The word 40 lacks the 0x8000 bit and so means input circuit 40, while the version has only
  // circuit 300.
  cp.SetEntry(12, 40, 0, 0);  // no input circuit 40 in the version
  // The error is caught by hand because its text is only searched for the address 12, not compared
  // as a whole.
  try {
    cp.ExtractData();
    ADD_FAILURE() << "no error 216";
  } catch (const CZQError& e) {
    EXPECT_EQ(216, e.GetCode());
    EXPECT_NE(std::string::npos, e.GetInfo().find("12")) << e.GetInfo();
  }
}

TEST_F(LoopDevInfoTest, DavoLoadCheckWarnsOnceAndBuildGoesOn) {
  CZQVersionBuilder v = m_fx.AddJob(kJob, "Davo", 5).AddVersion(1);
  v.Options(6, 0);
  // Three of the four loops have the high start address 1500, yet building the table of loop 1 is
  // expected to show a single prompt.
  v.Loop(1, 8, 0, 60).Loop(2, 7, 0, 1500).Loop(3, 8, 0, 1500).Loop(4, 1, 0, 1500);
  In(v, 1, 1, 1, 257, 15, 15, false, 2);
  In(v, 2, 1, 2, 257, 15, 15, false, 5);
  In(v, 3, 1, 3, 257, 15, 15, false, 0);
  In(v, 4, 1, 4, 2304, 29, 29, false, 2);  // AP device: not counted
  Out(v, 1, 1, 5, 300, false, 12);
  OpenDb();
  CZQLCUDevInfo cp(kJob, 1, 5, 0, 0, 1, kFw);
  // ((2 * 60 - 4) / 120 + 1/3 + 0.2 + 0.125 + 0.0125) * 80
  EXPECT_NEAR(131.0, cp.CalcClipPollConstant(1, 60), 1e-9);
  // Loop 2 has no circuits, so no device is subtracted and no weight is added: 2 * 1500 / 120 * 80
  // = 2000.
  EXPECT_NEAR(2000.0, cp.CalcClipPollConstant(2, 1500), 1e-9);
  // The load warning has to be a prompt and not an assertion, so the count is taken before the
  // build and compared after it.
  const int asserts = theApp.GetAssertCount();
  cp.BuildData();
  EXPECT_TRUE(cp.IsValid());
  EXPECT_EQ(asserts, theApp.GetAssertCount());
  ASSERT_EQ(1u, ZQTestPrompt().GetShown().size());
  EXPECT_EQ(1363, ZQTestPrompt().GetShown()[0].stringId);

  // Other loops than loop 1 never run the check; a process type outside the
  // weights (tamper) adds nothing, but the device is counted and no trap ends
  // the program.
  ZQTestPrompt().Clear();
  // Loop 3 has the start address 1500, so an empty prompt list here does not come from a light
  // load.
  CZQLCUDevInfo second(kJob, 1, 5, 0, 1, 3, kFw);
  second.BuildData();
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  m_db->Execute("UPDATE InputCircuits SET ProcessType = 11 WHERE JobID = 7 AND CktNo = 3");
  CZQExpectAsserts traps;
  // Circuit 3 had process type 0 and the weight 0.125. With type 11 that weight is gone, and the
  // result falls by 0.125 * 80 = 10, from 131 to 121. The 116 stays, because the device is still
  // one of the four subtracted from 120.
  EXPECT_NEAR((116.0 / 120 + 1.0 / 3 + 0.2 + 0.0125) * 80, cp.CalcClipPollConstant(1, 60), 1e-9);
  EXPECT_EQ(traps.Count(), 0);
}

TEST_F(LoopDevInfoTest, CPDumpAndInvalidDump) {
  // The version has no circuits, so the table is built with empty entries throughout, and the one
  // device in the dump comes from SetEntry.
  NewJob();
  OpenDb();
  // The dump prints the words as they are stored, so the byte order is fixed here to get 0x412C
  // and not 0x2C41.
  CZQByteSwapDefault bs(0);
  CZQLCUDevInfo cp(kJob, 1, 5, 1, 2, 3, kFw);
  EXPECT_EQ("// ****gLCUDevInfoCP <invalid>\n", DumpOf(cp));
  cp.BuildData();
  cp.SetEntry(5, 0x412C, 15, 20);
  const std::vector<std::string> lines = Lines(DumpOf(cp));
  ASSERT_EQ(2u + 1 + 241 + 1, lines.size());
  EXPECT_EQ("// CPUNo = 1, LoopIdx = 2, LoopNo = 3", lines[0]);
  EXPECT_EQ("CFGDFLT LCU_DEVINFO_ENTRY_CP gLCUDevInfoCPDflt3[LCU_MAX_DEVICES_AP] =", lines[1]);
  EXPECT_EQ("{", lines[2]);
  EXPECT_EQ("{ 0x3FFF,  0,   0 },  // Sensor 0", lines[3]);
  EXPECT_EQ("{ 0x412C, 15,  20 },  // Sensor 5", lines[8]);
  EXPECT_EQ("{ 0x3FFF,  0,   0 },  // Module 100", lines[103]);
  // The last entry has a space in place of the comma, so that the C initializer ends cleanly and
  // the comments stay aligned.
  EXPECT_EQ("{ 0x3FFF,  0,   0 }   // Module 240", lines[243]);
  EXPECT_EQ("};", lines[244]);
}

// ---- Hochiki table ----

TEST_F(LoopDevInfoTest, HochikiEntriesAndRoundTrip) {
  CZQVersionBuilder v = NewJob();
  In(v, 10, 2, 1, 769, 60, 70);
  In(v, 11, 2, 2, 770, 9, 39);
  In(v, 12, 2, 127, 771, 5, 200);  // no range rule
  In(v, 13, 2, 4, 257, 15, 15);    // not a Hochiki device
  Out(v, 10, 2, 3, 774);
  Out(v, 11, 2, 5, 300);
  OpenDb();
  CZQHLUDevInfo hlu(kJob, 1, 0, 3, 2);
  EXPECT_EQ(147, hlu.GetCfgID());
  // The constructor takes neither a product nor a firmware version, so the table reports the
  // values for unknown ones.
  EXPECT_EQ(0xFF, hlu.GetProductType());
  EXPECT_EQ(-1, hlu.GetFirmwareVersion());
  hlu.BuildData();
  ASSERT_TRUE(hlu.IsValid());
  EXPECT_EQ(128, hlu.GetEntryCount());
  Bytes expected;
  // The empty word is 0x7FFF here, not the 0x3FFF of the CP table. Address 4 and address 5 stay
  // empty because their device types belong to another protocol.
  for (int n = 0; n < 128; ++n) {
    uint16_t word = 0x7FFF;
    uint8_t day = 0, night = 0;
    if (n == 1) word = 10, day = 60, night = 70;
    if (n == 2) word = 11, day = 9, night = 39;
    if (n == 127) word = 12, day = 5, night = 200;
    // Output circuit 10 is 0x8000 + 0x0A. Input circuit 10 stands at address 1 with the plain word
    // 10, so only the top bit tells them apart.
    if (n == 3) word = 0x800A;
    // This test sets no byte order of its own, so the expected words follow the one the table
    // reports.
    Word(expected, word, hlu.GetByteSwap());
    expected.push_back(day);
    expected.push_back(night);
  }
  EXPECT_EQ(expected, Image(hlu));

  // The levels are overwritten in the database, so the rebuilt table can match only if the
  // extraction puts the old ones back.
  m_db->Execute("UPDATE InputCircuits SET DaySens = 99, NightSens = 98 WHERE JobID = 7");
  hlu.ExtractData();
  CZQHLUDevInfo again(kJob, 1, 0, 3, 2);
  again.BuildData();
  EXPECT_EQ(expected, Image(again));

  const std::vector<std::string> lines = Lines(DumpOf(again));
  ASSERT_EQ(3u + 128 + 1, lines.size());
  // The suffix 3 is the fourth constructor argument, not the number of loop 2, whose circuits fill
  // the table.
  EXPECT_EQ("CFGDFLT HLU_DEVINFO_ENTRY gHLUDevInfoDflt3[HLU_MAX_DEVICES] =", lines[1]);
  EXPECT_EQ("{ 0x" + std::string(again.GetByteSwap() ? "FF7F" : "7FFF") +
                ",  0,   0 },  // Hochiki Devices are addressed 01 - 127 (0 is invalid) ",
            lines[3]);
  // Address 127 is the last of 128 entries and has circuit 12, which is 0x000C, or 0C00 when
  // swapped.
  EXPECT_EQ("{ 0x" + std::string(again.GetByteSwap() ? "0C00" : "000C") + ",  5,  200 }   // Sensor 127",
            lines[130]);
}

TEST_F(LoopDevInfoTest, HochikiRefusals) {
  struct Case {
    const char* table;
    int devAddr, devType, day, night;
    std::string info;
  };
  const std::string head = "[InputCircuits], 'CktNo' = 10:\n\n ";
  // Types 769 and 770 or 772 have different ranges, and day and night are checked separately. The
  // last two cases use types that are not Hochiki devices: an address of 128 is refused even for a
  // row the table would otherwise skip.
  const Case cases[] = {
      {"InputCircuits", 1, 769, 60, 49, head + "'NightSens' for ION detector must be  50  to  100"},
      {"InputCircuits", 1, 769, 101, 60, head + "'DaySens' for ION detector must be  50  to  100"},
      {"InputCircuits", 1, 772, 40, 20, head + "'DaySens' for PHOTO detector must be  9  to  39"},
      {"InputCircuits", 1, 770, 20, 8, head + "'NightSens' for PHOTO detector must be  9  to  39"},
      {"InputCircuits", 128, 257, 0, 0, head + "'DevAddr' must be less than HLU_MAX_CKTS = 128"},
      {"OutputCircuits", 128, 300, 0, 0, "[OutputCircuits], 'CktNo' = 10:\n\n 'DevAddr' must be < HLU_MAX_CKTS = 128"},
  };
  for (const Case& c : cases) {
    // Each case builds job 7 again, so the job of the pass before has to go first.
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = NewJob();
    if (std::string(c.table) == "InputCircuits") {
      In(v, 10, 2, c.devAddr, c.devType, c.day, c.night);
    } else {
      Out(v, 10, 2, c.devAddr, c.devType);
    }
    OpenDb();
    CZQHLUDevInfo hlu(kJob, 1, 0, 0, 2);
    EXPECT_STRUCT_ERROR(hlu.BuildData(), 202, c.info);
    EXPECT_FALSE(hlu.IsValid());
    CloseDb();
  }
}

// ---- ALU table ----

TEST_F(LoopDevInfoTest, ALUEntriesLimitsAndRoundTrip) {
  CZQVersionBuilder v = NewJob(1);
  In(v, 1, 2, 1, 1543, 10, 29, false, 0, true, true);  // no levels, no option
  In(v, 2, 2, 2, 1539, 12, 13, false, 0, false, true);   // rate of rise
  In(v, 3, 2, 3, 1541, 0, 0, false, 0, true, false);     // class A
  // Addresses start at 1 in this table, so address 60 is the last one allowed and lands in entry
  // 59.
  Out(v, 1, 2, 60, 0x640, false, 13, true);
  OpenDb();
  for (int swap : {1, 0}) {
    CZQByteSwapDefault bs(swap);
    CZQALUDevInfo alu(kJob, 1, 1, 0, 0, 2, 2, kFw);
    EXPECT_EQ(185, alu.GetCfgID());
    EXPECT_EQ("gALUDevInfo", alu.GetName());
    EXPECT_EQ(60, alu.GetMaxEntries());
    alu.BuildData();
    Bytes expected;
    // An entry is five bytes: the word, the day and night levels and an option byte. Either rate
    // of rise or class A alone gives the option byte 1 here, depending on the device type.
    for (int n = 0; n < 60; ++n) {
      uint16_t word = 0x7FFF;
      Bytes rest = {0, 0, 0};
      // Type 1543 has levels 10 and 29 and both options in its row, but the entry keeps only the
      // circuit number.
      if (n == 0) word = 1;
      if (n == 1) word = 2, rest = {12, 13, 1};
      if (n == 2) word = 3, rest = {0, 0, 1};
      if (n == 59) word = 0x8001, rest = {0, 0, 1};
      Word(expected, word, swap);
      expected.insert(expected.end(), rest.begin(), rest.end());
    }
    EXPECT_EQ(expected, Image(alu)) << "swap " << swap;
  }
  CZQALUDevInfo big(kJob, 1, 1, 1, 0, 0, 2, kFw);
  // The only changed argument that matters to the size is the fourth: 0 gives 60 entries and 1
  // gives 126.
  EXPECT_EQ(126, big.GetMaxEntries());

  CZQALUDevInfo alu(kJob, 1, 1, 0, 0, 2, 2, kFw);
  alu.BuildData();
  const Bytes image = Image(alu);
  // Levels and options are changed in the rows so that the rebuilt image shows what the extraction
  // restored.
  m_db->Execute("UPDATE InputCircuits SET DaySens = 20, NightSens = 20, RateOfRise = 0, ClassA = 0 WHERE JobID = 7");
  m_db->Execute("UPDATE OutputCircuits SET ClassA = 0 WHERE JobID = 7");
  alu.ExtractData();
  CZQALUDevInfo again(kJob, 1, 1, 0, 0, 2, 2, kFw);
  again.BuildData();
  EXPECT_EQ(image, Image(again));

  const std::vector<std::string> lines = Lines(DumpOf(again));
  ASSERT_EQ(3u + 60 + 1, lines.size());
  EXPECT_EQ("// CPUNo = 0, LoopIdx = 2, LoopNo = 2", lines[0]);
  EXPECT_EQ("CFGDFLT ALU_DEVINFO_ENTRY gALUDevInfoDflt2[ALU_MAX_DEVICES] =", lines[1]);
  EXPECT_EQ("{ 0x" + std::string(again.GetByteSwap() ? "0200" : "0002") + ", 12,  13, 0x01 },  // Sensor 1",
            lines[4]);
  EXPECT_EQ("};", lines[63]);
}

TEST_F(LoopDevInfoTest, ALURefusals) {
  struct Case {
    int devAddr, devType, day, night;
    const char* info;
  };
  // Addresses 61 and 0 lie just outside 1 to 60. Type 1537 is 0x601 in decimal, here with a day
  // level of 9 that is too low.
  const Case cases[] = {
      {1, 0x100, 0, 0, "DevType"},
      {61, 0x601, 0, 0, "DevAddr"},
      {0, 0x601, 0, 0, "DevAddr"},
      {1, 1537, 9, 20, "DaySens/NightSens"},
  };
  CZQVersionBuilder v = NewJob(1);
  In(v, 1, 2, 1, 0x601, 0, 0);
  OpenDb();
  for (const Case& c : cases) {
    m_db->Execute("UPDATE InputCircuits SET DevAddr = ?, DevType = ?, DaySens = ?, NightSens = ? WHERE JobID = 7",
                  {c.devAddr, c.devType, c.day, c.night});
    CZQALUDevInfo alu(kJob, 1, 1, 0, 0, 0, 2, kFw);
    EXPECT_STRUCT_ERROR(alu.BuildData(), 200, c.info);
    EXPECT_FALSE(alu.IsValid());
    // A refused build leaves no valid image behind, so writing back is refused too and cannot
    // damage the circuits.
    EXPECT_STRUCT_ERROR(alu.ExtractData(), 213, "");
  }
}

// ---- every table ----

// A loop device table has one entry an address: a second device of the
// table's protocol where one stands (another program's rows: an output on an
// input, an input on an input) is refused naming the address, where the
// build wrote one over the other and the panel never heard of the first.
// Devices that are not the table's (another protocol) are skipped as ever,
// and a dual-address device has an entry at each of its addresses.
TEST_F(LoopDevInfoTest, EveryTableRefusesASecondDeviceAtAnAddress) {
  using Make = std::function<std::unique_ptr<CZQStruct>()>;
  // The three tables have different constructors, so each is wrapped in a function that the cases
  // below can hold and call once the database is open.
  const Make cp = [] { return std::make_unique<CZQLCUDevInfo>(kJob, 1, 5, 0, 1, 2, kFw); };
  const Make hochiki = [] { return std::make_unique<CZQHLUDevInfo>(kJob, 1, 0, 3, 2); };
  const Make alu = [] { return std::make_unique<CZQALUDevInfo>(kJob, 1, 1, 0, 0, 0, 2, kFw); };
  struct Device {
    bool output;
    int devAddr, devType, sens;
  };
  // The product in a case has to suit its table: 5 for the CP maker and 1 for the ALU maker, as in
  // their constructor calls. The dual-address detector is stored as two circuits, at 2 and 202,
  // which do not collide.
  const struct {
    const char* what;
    int product;
    Make make;
    std::vector<Device> devices;
    const char* refused;  // empty: built
  } cases[] = {
      {"CP: a relay module on a detector", 5, cp, {{false, 7, 257, 15}, {true, 7, 263, 0}}, "DevAddr 7 of two devices"},
      {"CP: a detector on a detector", 5, cp, {{false, 7, 257, 15}, {false, 7, 259, 15}}, "DevAddr 7 of two devices"},
      {"CP: an AP detector beside a detector", 5, cp, {{false, 7, 257, 15}, {false, 7, 2304, 0}}, ""},
      {"CP: a dual-address detector", 5, cp, {{false, 2, 264, 15}, {false, 202, 265, 15}}, ""},
      {"Hochiki: a relay on a detector", 5, hochiki, {{false, 7, 769, 60}, {true, 7, 774, 0}},
       "DevAddr 7 of two devices"},
      {"Hochiki: a CP detector beside a detector", 5, hochiki, {{false, 7, 769, 60}, {false, 7, 257, 15}}, ""},
      {"ALU: a detector on a detector", 1, alu, {{false, 7, 0x601, 15}, {false, 7, 0x601, 15}},
       "DevAddr 7 of two devices"},
      {"ALU: an output on a detector", 1, alu, {{false, 7, 0x601, 15}, {true, 7, 0x601, 0}},
       "DevAddr 7 of two devices"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = NewJob(c.product);
    int cktNo = 0;
    // One counter numbers inputs and outputs alike, so the two devices of a case never share a
    // circuit number and only the address can clash.
    for (const Device& d : c.devices) {
      if (d.output) {
        Out(v, cktNo++, 2, d.devAddr, d.devType);
      } else {
        In(v, cktNo++, 2, d.devAddr, d.devType, d.sens, d.sens);
      }
    }
    OpenDb();
    const std::unique_ptr<CZQStruct> table = c.make();
    if (*c.refused) {
      EXPECT_STRUCT_ERROR(table->BuildData(), 200, c.refused);
      EXPECT_FALSE(table->IsValid());
    } else {
      table->BuildData();
      EXPECT_TRUE(table->IsValid());
    }
    CloseDb();
  }
}

TEST_F(LoopDevInfoTest, TablesAreInTheRegistry) {
  // The registry finds a class by the name stored with it; an archived table can be loaded only if
  // its class is listed there.
  for (const char* name : {"CZQLCUDevInfo", "CZQHLUDevInfo", "CZQALUDevInfo"})
    EXPECT_NE(nullptr, CZQStructRegistry().FindClass(name)) << name;
}

}  // namespace
