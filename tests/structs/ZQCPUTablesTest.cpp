// The CPU tables: the configured CPU types built from and extracted into
// job versions, and the three tables that are only read from a panel.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ZQStrings.h"
#include "structs/ZQSCUCPUState.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUSlaveState.h"
#include "structs/ZQSDUActualCPUType.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// Checks a 64-entry table of CPU types, one byte per CPU number with 0xFF for no CPU, in both
// directions: built from the CPUConfig rows of a job version, and extracted into rows after being
// received over a link. ReplyLink plays the panel for this and for three further tables that have
// no database side and get their contents from ReceiveData(). Until a build or a receive succeeds
// a table is not valid, and the tests pin down what each accessor, dump or extraction does in that
// state.
constexpr int16_t kJob = 7;

// A panel that answers every read with the bytes it is given.
struct ReplyLink : IZQStructLink {
  std::vector<uint8_t> reply;
  // Counts entries, not bytes: the CPU state test gives 320 bytes as 64 entries, the slave state
  // test 189 bytes as one.
  int replyCount = 0;
  int askedCpu = -1;
  int askedId = -1;
  std::vector<uint8_t> sent;

  void SendData(int, CFG_ID, const uint8_t* data, int entries, int entrySize, int, int, CZQDlgAbort*) override {
    sent.assign(data, data + entries * entrySize);
  }
  void GetData(int cpu, CFG_ID id, uint8_t* buffer, int, int, int& count, int first, CZQDlgAbort*) override {
    // The panel holds the reply's entries only: none past them.
    count = 0;
    // A follow-up read gets a count of 0, and the recorded CPU and id stay those of the read that
    // was answered. The reply is copied whole, so it must not be longer than the receiving table.
    if (first > 0) return;
    askedCpu = cpu;
    askedId = id;
    std::copy(reply.begin(), reply.end(), buffer);
    count = replyCount;
  }
};

class CPUTypesTest : public StructDbTest {
protected:
  // Job 7 of the product type with one version holding the CPUs (number, type).
  void MakeJob(int productType, std::initializer_list<std::pair<int, int>> cpus) {
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "CPU job", productType).AddVersion(1);
    v.Options(0, 0);
    for (auto [no, type] : cpus) v.Cpu(no, type);
    OpenDb();
  }
  static std::vector<uint8_t> Expected(std::initializer_list<std::pair<int, int>> entries) {
    // Starts from 64 times 0xFF, so a comparison also proves that the CPU numbers not listed are
    // empty.
    std::vector<uint8_t> image(64, 0xFF);
    for (auto [n, type] : entries) image[n] = static_cast<uint8_t>(type);
    return image;
  }
};

TEST_F(CPUTypesTest, SampleJobBuildsEveryCPUAtItsNumber) {
  OpenDb();
  CZQSCUCPUTypes t(1, 1, 2);
  t.BuildData();
  EXPECT_TRUE(t.IsValid());
  EXPECT_EQ(64, t.GetEntryCount());
  EXPECT_EQ(Expected({{0, 8}, {1, 19}, {2, 16}}), Image(t));
  EXPECT_EQ(44, t.GetCfgID());
  EXPECT_EQ("gSCUCPUTypes", t.GetName());
}

TEST_F(CPUTypesTest, MasterInternalAndExternalBus) {
  // CPU 0 master (8), CPU 3 on the internal bus (16), CPU 40 on the external bus (20).
  MakeJob(5, {{0, 8}, {3, 16}, {40, 20}});
  CZQSCUCPUTypes t(kJob, 1, 2);
  t.BuildData();
  EXPECT_EQ(Expected({{0, 8}, {3, 16}, {40, 20}}), Image(t));
}

TEST_F(CPUTypesTest, BusAndMasterRulesStopTheBuild) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cpus;
    std::string info;
  };
  // Type 19 belongs to the internal bus, up to number 30, and type 20 to the external bus, 33 to
  // 63. Type 9 is a master and is refused at any number tried here but 0, while CPU 0 must be a
  // master. The four cases share error 202, so the text tells which rule stopped the build.
  const Case cases[] = {
      {"internal-bus CPU at 40",
       {{0, 8}, {40, 19}},
       "[CPUConfig] 'CPUNo' = 40 is an invalid number for \n\nINTERNAL BUS. The following must be "
       "true:\n\n'CPUNo' <= CPUNO_INT_MAX (30)"},
      {"external-bus CPU at 20",
       {{0, 8}, {20, 20}},
       "[CPUConfig] 'CPUNo' = 20 is an invalid number for \n\nEXTERNAL BUS. The following must be "
       "true:\n\nCPUNO_EXT_MIN (33) =< 'CPUNo' <= CPUNO_EXT_MAX (63)"},
      {"master type at 5", {{0, 8}, {5, 9}}, ZQFormat(ZQLoadString(2021).c_str(), 5)},
      {"CPU 0 not a master", {{0, 19}}, ZQLoadString(2020)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left the database open, so it is closed before the job is replaced.
    CloseDb();
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "CPU job", 5).AddVersion(1);
    for (auto [no, type] : c.cpus) v.Cpu(no, type);
    OpenDb();
    CZQSCUCPUTypes t(kJob, 1, 2);
    EXPECT_STRUCT_ERROR(t.BuildData(), 202, c.info);
    EXPECT_FALSE(t.IsValid());
  }
}

TEST_F(CPUTypesTest, NoCPUIsNoJobRecords) {
  // A version without CPU rows is an error of its own, 201, and does not give a table full of
  // 0xFF.
  MakeJob(5, {});
  CZQSCUCPUTypes t(kJob, 1, 2);
  EXPECT_STRUCT_ERROR(t.BuildData(), 201, "");
}

TEST_F(CPUTypesTest, ProductType1PacksTheCPUsInTypeOrder) {
  // For this product type the entry index is not the CPU number: the types are sorted and packed
  // from entry 0. Type 2 of CPU 5 comes first and type 9 of CPU 0 second.
  MakeJob(1, {{0, 9}, {5, 2}});
  CZQSCUCPUTypes t(kJob, 1, 1);
  t.BuildData();
  EXPECT_EQ(Expected({{0, 2}, {1, 9}}), Image(t));
}

// What the build can send comes back: the internal bus (CPU 12 here) and
// the external bus (a remote LCD annunciator at 33, the last CPU at 63).
TEST_F(CPUTypesTest, ExtractWritesEveryCPUOfBothBusesAndRebuildsTheSameTable) {
  OpenDb();
  CZQSCUCPUTypes source(1, 1, 2);
  source.BuildData();
  CloseDb();
  CZQJobBuilder(m_fx.Db(), 1).AddVersion(2);
  OpenDb();

  ReplyLink link;
  link.reply = Image(source);
  // Adds CPUs that the sample job lacks, at numbers inside the range of their bus, since the
  // rebuild at the end would refuse others. The 0xFF entries must give no row, which leaves six.
  link.reply[12] = 19;
  link.reply[33] = 20;
  link.reply[63] = 20;
  link.replyCount = 64;
  CZQSCUCPUTypes received(1, 2, 2);
  received.ReceiveData(link);
  received.ExtractData();

  EXPECT_EQ((std::vector<std::vector<std::string>>{{"0", "8", "0", "0", "0"},
                                                  {"1", "19", "0", "0", "0"},
                                                  {"2", "16", "0", "0", "0"},
                                                  {"12", "19", "0", "0", "0"},
                                                  {"33", "20", "0", "0", "0"},
                                                  {"63", "20", "0", "0", "0"}}),
            Rows("SELECT CPUNo, CPUType, Printer, ReportFF, ManEnableMenu FROM CPUConfig "
                 "WHERE JobID = 1 AND VersionNo = 2 ORDER BY CPUNo"));
  CZQSCUCPUTypes rebuilt(1, 2, 2);
  rebuilt.BuildData();
  EXPECT_EQ(link.reply, Image(rebuilt));
}

TEST_F(CPUTypesTest, ExtractOfAnInvalidTableNamesTheGlobal) {
  OpenDb();
  // Neither built nor received, so there is nothing to extract, and the error names the table.
  CZQSCUCPUTypes t(1, 1, 2);
  EXPECT_STRUCT_ERROR(t.ExtractData(), 202, "Cannot ExtractData() from \"gSCUCPUTypes\"\n\nData is not valid!");
}

TEST_F(CPUTypesTest, DumpListsEveryCPU) {
  MakeJob(5, {{0, 8}, {3, 16}});
  CZQSCUCPUTypes t(kJob, 1, 2);
  CZQDumpText invalid;
  t.Dump(invalid);
  EXPECT_EQ("// ****gSCUCPUTypes <invalid>\n", invalid.m_text);

  t.BuildData();
  CZQDumpText dump;
  t.Dump(dump);
  std::string expected = "CFGDFLT CPU_TYPE  gSCUCPUTypesDflt[ MAX_CPUS ] =\n  {\n";
  for (int i = 0; i < 64; ++i) {
    const int type = i == 0 ? 8 : i == 3 ? 16 : 0xFF;
    expected += ZQFormat("  0x%02X%s  // %d\n", type, i < 63 ? "," : " ", i);
  }
  expected += "  };\n";
  EXPECT_EQ(expected, dump.m_text);
  // These two literals fix the layout independently of the loop above: type 16 prints as 0x10, and
  // the last entry has a space where the others have a comma.
  EXPECT_NE(std::string::npos, dump.m_text.find("  0x10,  // 3\n  0xFF,  // 4\n"));
  EXPECT_NE(std::string::npos, dump.m_text.find("  0xFF   // 63\n  };\n"));
}

// ---- tables read from the panel ----

TEST(PanelCPUTables, CPUStateReadsByte0OfEachEntry) {
  CZQSCUCPUState s;
  EXPECT_EQ(CZQStruct::NO_JOB, s.GetJobID());
  EXPECT_EQ(0xFF, s.GetProductType());
  EXPECT_STRUCT_ERROR(s.GetCPUState(0), 213, "");

  ReplyLink link;
  // Entries are five bytes long, so byte 0 of entry n holds 5 * n cut to a byte. For CPU 63 that
  // is 315 - 256 = 59.
  link.reply.resize(64 * 5);
  for (size_t i = 0; i < link.reply.size(); ++i) link.reply[i] = static_cast<uint8_t>(i);
  link.replyCount = 64;
  s.ReceiveData(link);
  EXPECT_EQ(90, link.askedId);
  EXPECT_EQ(0, link.askedCpu);
  EXPECT_EQ(0, s.GetCPUState(0));
  EXPECT_EQ(5, s.GetCPUState(1));
  EXPECT_EQ(static_cast<uint8_t>(63 * 5), s.GetCPUState(63));
  EXPECT_STRUCT_ERROR(s.GetCPUState(64), 214, "64");
  EXPECT_STRUCT_ERROR(s.GetCPUState(-1), 214, "-1");
}

TEST(PanelCPUTables, ActualCPUTypeIsNoneWithoutValidData) {
  CZQSDUActualCPUType t;
  for (int n = 0; n < 64; ++n) EXPECT_EQ(0xFF, t.GetCPUType(n));

  ReplyLink link;
  link.reply.assign(64, 0xFF);
  link.reply[0] = 8;
  link.reply[40] = 20;
  link.replyCount = 64;
  t.ReceiveData(link);
  EXPECT_EQ(68, link.askedId);
  EXPECT_EQ(8, t.GetCPUType(0));
  EXPECT_EQ(20, t.GetCPUType(40));
  EXPECT_EQ(0xFF, t.GetCPUType(1));
  // A number outside 0 to 63 reads as no CPU here, whereas GetCPUState() raises error 214.
  EXPECT_EQ(0xFF, t.GetCPUType(64));
  EXPECT_EQ(0xFF, t.GetCPUType(-1));
}

TEST(PanelCPUTables, SlaveStateTroubleFollowsTheByteOrder) {
  for (int swap : {1, 0}) {
    SCOPED_TRACE(swap);
    CZQByteSwapDefault flag(swap);
    CZQSCUSlaveState s(3);
    uint8_t code = 0;
    uint32_t info = 0;
    EXPECT_STRUCT_ERROR(s.GetTrouble(code, info), 213, "");

    ReplyLink link;
    // The single entry is 189 bytes long, with the trouble code at 184 and its 32-bit information
    // at 185 to 188. With the swap on the bytes arrive as 12 34 56 78, with it off as 78 56 34 12,
    // and both must read as 0x12345678.
    link.reply.assign(189, 0);
    link.reply[184] = 0x2A;
    const uint8_t be[4] = {0x12, 0x34, 0x56, 0x78};
    for (int i = 0; i < 4; ++i) link.reply[185 + i] = swap ? be[i] : be[3 - i];
    link.replyCount = 1;
    s.ReceiveData(link);
    EXPECT_EQ(3, link.askedCpu);
    EXPECT_EQ(91, link.askedId);
    s.GetTrouble(code, info);
    EXPECT_EQ(0x2A, code);
    EXPECT_EQ(0x12345678u, info);

    // Sent back as received: the base operation.
    s.SendData(link);
    EXPECT_EQ(link.reply, link.sent);
  }
}

TEST(PanelCPUTables, BuildExtractAndDumpAreInternalErrors) {
  CZQSCUCPUState state;
  CZQSDUActualCPUType actual;
  CZQSCUSlaveState slave(1);
  for (CZQStruct* s : std::initializer_list<CZQStruct*>{&state, &actual, &slave}) {
    SCOPED_TRACE(s->GetName());
    // Must exist before the three calls, since it catches and counts their assertions. A new one
    // for each table starts the count at zero again.
    CZQExpectAsserts traps;
    CZQDumpText dump;
    s->BuildData();
    s->ExtractData();
    s->Dump(dump);
    EXPECT_EQ(traps.Count(), 3);
    EXPECT_FALSE(s->IsValid());
    EXPECT_EQ("", dump.m_text);
  }
}

}  // namespace
