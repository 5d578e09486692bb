// The loop table, the AP start addresses and the loop log: built from the
// loops of a job version, written back into a new one, their C-source text,
// and the log read from a panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/ZQStrings.h"
#include "structs/ZQLCUAddrStartAP.h"
#include "structs/ZQLCULog.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCULoopInfo.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

constexpr int16_t kJob = 7;
constexpr int32_t kFw6400 = 0x01080000;

struct LoopRow {
  int no;
  int type;
  int cpu;
  int apStart;
};

// A panel that answers every read with the bytes it is given and keeps what it is sent.
struct ReplyLink : IZQStructLink {
  std::vector<uint8_t> reply;
  // Counted in entries, not bytes: three start addresses of two bytes each are a reply of six
  // bytes with a count of 3.
  int replyCount = 0;
  int sends = 0;
  // Only the number of calls is kept, which is enough to show that a table sends nothing.
  void SendData(int, CFG_ID, const uint8_t*, int, int, int, int, CZQDlgAbort*) override { ++sends; }
  void GetData(int, CFG_ID, uint8_t* buffer, int, int, int& count, int first, CZQDlgAbort*) override {
    // The panel holds the reply's entries only: none past them.
    count = 0;
    // A read that starts past entry 0 gets a count of 0, so a caller that asks for more after the
    // first block finds the end.
    if (first > 0) return;
    std::copy(reply.begin(), reply.end(), buffer);
    count = replyCount;
  }
};

// Each call is kept as its own element, so a test can check how the text is split up as well as
// what it says.
class CollectText : public IZQTextSink {
public:
  void AppendText(const std::string& text) override { m_parts.push_back(text); }
  std::vector<std::string> m_parts;
};

class LoopTablesTest : public StructDbTest {
protected:
  // Job 7 of the product type with one version holding the loops.
  void MakeJob(int productType, std::initializer_list<LoopRow> loops) {
    // The database has to be closed when this runs, and it is left open at the end. A test that
    // makes a second job calls CloseDb in between.
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Loop job", productType).AddVersion(1);
    v.Options(4, 0);
    v.Cpu(0, 8);
    for (const LoopRow& l : loops) v.Loop(l.no, l.type, l.cpu, l.apStart);
    OpenDb();
  }
  // Adds an empty version 2 to a job.
  void AddVersion2(int jobId) {
    // The builder writes while the fixture's database is closed. Tables built earlier keep their
    // image in memory and can still be compared afterwards.
    CloseDb();
    CZQJobBuilder(m_fx.Db(), jobId).AddVersion(2);
    OpenDb();
  }
  // Each row is the entry index followed by its four bytes: {1, 8, 0, 0, 18} fills bytes 4 to 7.
  // Entries that are not named stay 0xFF, as the table leaves them for a missing loop.
  static std::vector<uint8_t> Entries(std::initializer_list<std::array<int, 5>> rows, int count = 4) {
    std::vector<uint8_t> image(static_cast<size_t>(count) * 4, 0xFF);
    for (const auto& r : rows)
      for (int b = 0; b < 4; ++b) image[static_cast<size_t>(r[0] * 4 + b)] = static_cast<uint8_t>(r[b + 1]);
    return image;
  }
};

// ---- loop table ----

TEST_F(LoopTablesTest, SampleJobGivesTypeCPUIndexAndTypeValuePerLoop) {
  OpenDb();
  CZQSCULoopInfo t(1, 1, 5, kFw6400, 4);
  t.BuildData();
  EXPECT_TRUE(t.IsValid());
  // The count is the product's number of loops, not the three loops of the job; entry 3 is there
  // but empty.
  EXPECT_EQ(4, t.GetEntryCount());
  // Loop 0 I/O (5) on CPU 0; loops 1 and 2 AP (8) on CPU 0: a run of two.
  // Type values: limit 35 (16) and 36 (18) of the ZQ-6400 family.
  EXPECT_EQ(Entries({{0, 5, 0, 0, 16}, {1, 8, 0, 0, 18}, {2, 8, 0, 1, 18}}), Image(t));
  EXPECT_EQ(43, t.GetCfgID());
  EXPECT_EQ("gSCULoopInfo", t.GetName());
  EXPECT_EQ(4, t.GetEntrySize());
  EXPECT_EQ(4, t.GetMaxEntries());
}

TEST_F(LoopTablesTest, LoopIndexCountsRunsOfTheSameTypeOnTheSameCPU) {
  struct Case {
    const char* what;
    std::vector<LoopRow> loops;
    std::vector<uint8_t> image;
  };
  // The third byte is the index in the run. It starts again at 0 when the type changes, when the
  // CPU changes, as between loops 2 and 3 of the first case, or when a loop number is missing,
  // even though loops 0 and 2 are alike.
  const Case cases[] = {
      {"two CP loops, then AP loops on two CPUs",
       {{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 7, 1, 1}, {3, 7, 2, 1}},
       Entries({{0, 1, 1, 0, 18}, {1, 1, 1, 1, 18}, {2, 7, 1, 0, 18}, {3, 7, 2, 0, 18}})},
      {"a missing loop breaks the run", {{0, 1, 1, 1}, {2, 1, 1, 1}}, Entries({{0, 1, 1, 0, 18}, {2, 1, 1, 0, 18}})},
      {"three of a kind, then a type-4 loop",
       {{0, 8, 0, 1}, {1, 8, 0, 1}, {2, 8, 0, 1}, {3, 4, 0, 1}},
       Entries({{0, 8, 0, 0, 18}, {1, 8, 0, 1, 18}, {2, 8, 0, 2, 18}, {3, 4, 0, 0, 18}})},
      {"type 0 has the type value of type 5", {{0, 0, 3, 1}}, Entries({{0, 0, 3, 0, 16}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseDb();
    m_fx.RemoveSampleJobs();
    // This job gets no option or CPU rows, so the table has to be built from the loops alone.
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Loop job", 5).AddVersion(1);
    for (const LoopRow& l : c.loops) v.Loop(l.no, l.type, l.cpu, l.apStart);
    OpenDb();
    CZQSCULoopInfo t(kJob, 1, 5, kFw6400, 4);
    t.BuildData();
    EXPECT_EQ(c.image, Image(t));
  }
}

TEST_F(LoopTablesTest, LoopNumberBeyondMaxLoopsAndNoLoopsStopTheBuild) {
  // Loop 4 is the first number past the four entries. Loop 0 is fine by itself, but one bad loop
  // makes the whole table invalid.
  MakeJob(5, {{0, 5, 0, 0}, {4, 8, 0, 1}});
  CZQSCULoopInfo t(kJob, 1, 5, kFw6400, 4);
  EXPECT_STRUCT_ERROR(t.BuildData(), 202, "[LoopConfig], 'LoopNo' = 4:\n\n 'LoopNo' must be less than MAX_LOOPS = 4");
  EXPECT_FALSE(t.IsValid());

  CloseDb();
  // A version without loops is an error of its own, not a table of empty entries.
  MakeJob(5, {});
  CZQSCULoopInfo none(kJob, 1, 5, kFw6400, 4);
  EXPECT_STRUCT_ERROR(none.BuildData(), 201, "");
  EXPECT_FALSE(none.IsValid());
}

TEST_F(LoopTablesTest, MaxLoopsOfTheProductAndTheMissingTable) {
  // ZQ-7000 from V2.5: system type 1 stores all 32 loops, system type 0 seven.
  EXPECT_EQ(32, CZQSCULoopInfo(1, 1, 0, 0x02050000, 1).GetMaxEntries());
  EXPECT_EQ(7, CZQSCULoopInfo(1, 1, 0, 0x02050000, 0).GetMaxEntries());
  EXPECT_EQ(4, CZQSCULoopInfo(1, 1, 1, 0x01000000, 2).GetMaxEntries());

  // From V2.5 a system type above 2 has no table; an unknown system type or
  // firmware neither.
  struct Product {
    int32_t fw;
    uint8_t systemType;
  };
  // The three cases are a system type that is too high for the firmware, an unknown firmware and
  // an unknown system type.
  for (const Product& p : {Product{0x02050000, 3}, Product{CZQStruct::NO_FIRMWARE, 0}, Product{0x02000000, CZQStruct::NO_SYSTEM}}) {
    SCOPED_TRACE(p.fw);
    CZQSCULoopInfo t(1, 1, 0, p.fw, p.systemType);
    CZQExpectAsserts traps;
    EXPECT_EQ(0, t.GetMaxEntries());
    CZQDumpText dump;
    // Without a size there is not even the line for an invalid table: the dump stays empty and an
    // assertion is raised.
    t.Dump(dump);
    EXPECT_EQ("", dump.m_text);
    EXPECT_GT(traps.Count(), 0);
  }
  // Below V2.5 the table holds nine loops.
  const int asserts = theApp.GetAssertCount();
  // System type 1 has 32 loops from V2.5 on but nine here. This is a normal answer, so the
  // assertion count must not move.
  EXPECT_EQ(9, CZQSCULoopInfo(1, 1, 0, 0x02040000, 1).GetMaxEntries());
  EXPECT_EQ(asserts, theApp.GetAssertCount());
}

TEST_F(LoopTablesTest, ExtractIntoANewVersionAndBuildTheSameTable) {
  OpenDb();
  CZQSCULoopInfo source(1, 1, 5, kFw6400, 4);
  source.BuildData();
  // Version 2 starts without loops, so the rows found later were added by the extraction.
  AddVersion2(1);

  ReplyLink link;
  // The image built from version 1 plays the panel's reply, so the data takes the path of a real
  // upload: received, extracted, then built again.
  link.reply = Image(source);
  link.replyCount = 4;
  CZQSCULoopInfo received(1, 2, 5, kFw6400, 4);
  received.ReceiveData(link);
  received.ExtractData();
  // Entry 3 was all 0xFF and must not become a row, which leaves three loops for the four entries
  // received.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"0", "5", "0"}, {"1", "8", "0"}, {"2", "8", "0"}}),
            Rows("SELECT LoopNo, LoopType, CPUNo FROM LoopConfig WHERE JobID = 1 AND VersionNo = 2 ORDER BY LoopNo"));

  CZQSCULoopInfo rebuilt(1, 2, 5, kFw6400, 4);
  rebuilt.BuildData();
  EXPECT_EQ(Image(source), Image(rebuilt));

  // This table was neither built nor received, so it has nothing to write back.
  CZQSCULoopInfo invalid(1, 2, 5, kFw6400, 4);
  EXPECT_STRUCT_ERROR(invalid.ExtractData(), 202, "Cannot ExtractData() from \"gSCULoopInfo\"\n\nData is not valid!");
}

TEST_F(LoopTablesTest, LoopTableDump) {
  MakeJob(5, {{0, 5, 0, 0}, {2, 7, 1, 1}});
  CZQSCULoopInfo t(kJob, 1, 5, kFw6400, 4);
  CZQDumpText invalid;
  t.Dump(invalid);
  EXPECT_EQ("// ****gSCULoopInfo <invalid>\n", invalid.m_text);

  t.BuildData();
  CZQDumpText dump;
  t.Dump(dump);
  // The type values 16 and 18 appear as 0x10 and 0x12. Loops 1 and 3 are missing, and their
  // entries are printed as they stand, so that the C array keeps its full length.
  EXPECT_EQ(
      "CFGDFLT SCU_LOOP_INFO_ENTRY gSCULoopInfoDflt[ MAX_LOOPS ] =\n"
      "{\n"
      "{ 0x05, 0x00, 0x00, 0x10 },  // 0\n"
      "{ 0xFF, 0xFF, 0xFF, 0xFF },  // 1\n"
      "{ 0x07, 0x01, 0x00, 0x12 },  // 2\n"
      "{ 0xFF, 0xFF, 0xFF, 0xFF }   // 3\n"
      "};",
      dump.m_text);
}

// Stored in a structure archive and loaded by class name, each table keeps
// its product, loop and image.
TEST_F(LoopTablesTest, ArchiveRecordsLoadByClassName) {
  OpenDb();
  CZQSCULoopInfo loops(1, 1, 5, kFw6400, 4);
  loops.BuildData();
  CZQLCUAddrStartAP ap(1, 1, 2);
  ap.BuildData();
  // The log is neither built nor received, so it is stored while invalid, and that state has to
  // survive the archive too.
  CZQLCULog log(1, 1, 2, 1, 3, kFw6400);
  for (CZQStruct* s : std::initializer_list<CZQStruct*>{&loops, &ap, &log}) {
    SCOPED_TRACE(s->GetName());
    std::vector<uint8_t> out;
    {
      // The writer ends with this block, before a second archive reads the same bytes.
      CZQObjArchive ar(out);
      ar.WriteObject(s);
    }
    CZQStructRegistry classes;
    CZQObjArchive ar(out, classes);
    // The object read belongs to the caller, so it goes straight into a unique_ptr.
    std::unique_ptr<CZQObject> o(ar.ReadObject(&CZQStruct::classCZQStruct));
    ASSERT_TRUE(o);
    const auto* back = static_cast<const CZQStruct*>(o.get());
    EXPECT_EQ(s->GetCfgID(), back->GetCfgID());
    EXPECT_EQ(s->GetFirmwareVersion(), back->GetFirmwareVersion());
    EXPECT_EQ(s->GetSystemType(), back->GetSystemType());
    EXPECT_EQ(s->GetCPUNo(), back->GetCPUNo());
    EXPECT_EQ(s->GetLoopNo(), back->GetLoopNo());
    EXPECT_EQ(s->IsValid(), back->IsValid());
    EXPECT_EQ(Image(*s), Image(*back));
  }
}

// ---- AP start addresses ----

TEST_F(LoopTablesTest, APStartAddressesInTheTablesByteOrder) {
  // Types 7 and 8 both count as AP loops; loop 0 with type 5 does not. Entry 0 is therefore the
  // address of loop 1.
  MakeJob(5, {{0, 5, 0, 0}, {1, 8, 0, 100}, {2, 7, 0, 140}});
  for (bool swap : {true, false}) {
    SCOPED_TRACE(swap);
    CZQByteSwapDefault byteSwap(swap ? 1 : 0);
    CZQLCUAddrStartAP t(kJob, 1, 2);
    t.BuildData();
    EXPECT_TRUE(t.IsValid());
    EXPECT_EQ(3, t.GetEntryCount());
    // There is no third AP loop, so the last of the three entries is 0.
    const std::vector<uint8_t> expected =
        swap ? std::vector<uint8_t>{0, 100, 0, 140, 0, 0} : std::vector<uint8_t>{100, 0, 140, 0, 0, 0};
    EXPECT_EQ(expected, Image(t));
    // The getter gives the address in the host's order, whichever way the bytes are stored.
    EXPECT_EQ(100, t.GetStartAddr(0));
    EXPECT_EQ(140, t.GetStartAddr(1));
  }
  CZQLCUAddrStartAP t(kJob, 1, 2);
  EXPECT_EQ(121, t.GetCfgID());
  EXPECT_EQ("gLCUAddrStartAP", t.GetName());
  EXPECT_EQ(2, t.GetEntrySize());
  EXPECT_EQ(3, t.GetMaxEntries());
  EXPECT_EQ(CZQStruct::NO_FIRMWARE, t.GetFirmwareVersion());
  EXPECT_EQ(CZQStruct::NO_SYSTEM, t.GetSystemType());
}

// The panel numbers its AP loops 1, 2, 3 in order: any other layout (from a
// damaged file or another release) is refused naming the loop.
TEST_F(LoopTablesTest, APLoopsOutOfOrderAreRefusedNamingTheLoop) {
  // Each call makes its own job and closes the database again, which MakeJob needs for the next
  // layout.
  const auto refused = [&](std::initializer_list<LoopRow> loops, const char* info) {
    SCOPED_TRACE(info);
    MakeJob(5, loops);
    CZQLCUAddrStartAP t(kJob, 1, 2);
    EXPECT_STRUCT_ERROR(t.BuildData(), ZQERR_CLASS_DATA, info);
    CloseDb();
  };
  // The first AP loop found has to be loop 1. Here it is loop 2, because loop 1 has another type.
  refused({{0, 5, 0, 0}, {1, 5, 0, 0}, {2, 8, 0, 60}},
          "[LoopConfig], 'LoopNo' = 2:\n\n The AP loops must be loops 1 to 3 in order; AP loop 1 is loop 2");
  refused({{0, 7, 0, 0}, {1, 8, 0, 60}},
          "[LoopConfig], 'LoopNo' = 0:\n\n The AP loops must be loops 1 to 3 in order; AP loop 1 is loop 0");
  // Loops 1 to 3 are in order and would pass alone; the fourth AP loop is the one refused, as the
  // table has three entries.
  refused({{0, 5, 0, 0}, {1, 8, 0, 1}, {2, 8, 0, 2}, {3, 7, 0, 3}, {4, 8, 0, 4}},
          "[LoopConfig], 'LoopNo' = 4:\n\n The AP loops must be loops 1 to 3 in order; AP loop 4 is loop 4");
  MakeJob(5, {});
  CZQLCUAddrStartAP none(kJob, 1, 2);
  EXPECT_STRUCT_ERROR(none.BuildData(), 201, "");
}

TEST_F(LoopTablesTest, APStartAddressesExtractIntoTheLoopsOfANewVersion) {
  MakeJob(5, {{0, 5, 0, 0}, {1, 8, 0, 100}, {2, 8, 0, 140}});
  CZQLCUAddrStartAP source(kJob, 1, 2);
  source.BuildData();
  // The new version's loops as the loop table writes them, loop 3 included.
  CloseDb();
  // The start address 9 marks every loop, so the query at the end shows which ones were written.
  CZQJobBuilder(m_fx.Db(), kJob).AddVersion(2).Loop(0, 5, 0, 9).Loop(1, 8, 0, 9).Loop(2, 8, 0, 9).Loop(3, 5, 0, 9);
  OpenDb();

  ReplyLink link;
  link.reply = Image(source);
  link.replyCount = 3;
  CZQLCUAddrStartAP received(kJob, 2, 2);
  received.ReceiveData(link);
  received.ExtractData();
  // Loop 0 has no entry and keeps its 9. Loop 3 gets the 0 of the third entry although its type is
  // 5: the entries go to loops 1 to 3 by number, not by type.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"0", "9"}, {"1", "100"}, {"2", "140"}, {"3", "0"}}),
            Rows("SELECT LoopNo, APStartAddr FROM LoopConfig WHERE JobID = 7 AND VersionNo = 2 ORDER BY LoopNo"));
}

TEST_F(LoopTablesTest, APStartAddressDump) {
  CZQByteSwapDefault byteSwap(0);
  // 300 needs three hex digits, 0x12C, while 0 is still printed with two, so the width is a
  // minimum.
  MakeJob(5, {{0, 5, 0, 0}, {1, 8, 0, 100}, {2, 8, 0, 300}});
  CZQLCUAddrStartAP t(kJob, 1, 2);
  CZQDumpText invalid;
  t.Dump(invalid);
  EXPECT_EQ("// ****gLCUAddrStartAP <invalid>\n", invalid.m_text);
  t.BuildData();
  CZQDumpText dump;
  t.Dump(dump);
  // Unlike the loop table's dump, this one ends with a newline after the closing brace.
  EXPECT_EQ(
      "CFGDFLT LCU_ADDR gLCUAddrStartAPDflt[ LCU_MAX_LOOPS ] =\n"
      "  {\n"
      "  0x64,  // 0\n"
      "  0x12C,  // 1\n"
      "  0x00   // 2\n"
      "  };\n",
      dump.m_text);
}

// ---- loop log ----

TEST(LoopLog, ReceivedLogListsItsCountersInTheHostsOrder) {
  // With swapping on, the panel's bytes are read high byte first. The log needs no database, so
  // these tests do without the fixture.
  CZQByteSwapDefault byteSwap(1);
  CZQLCULog log(3, 1, 2, 1, 4, 0x01000000);
  EXPECT_EQ(169, log.GetCfgID());
  EXPECT_EQ("gLCULog", log.GetName());
  EXPECT_EQ(2, log.GetCPUNo());
  EXPECT_EQ(4, log.GetLoopNo());
  EXPECT_EQ(CZQStruct::NO_PRODUCT, log.GetProductType());
  EXPECT_EQ(22, log.GetEntrySize());
  EXPECT_EQ(1, log.GetMaxEntries());

  ReplyLink link;
  // The 22 bytes are three 32-bit counters and five 16-bit ones. The bytes 0, 0, 1, 0 give 256,
  // and 0x12345678 is 305419896; read in the wrong order, the first counter would not be 5.
  link.reply = {0, 0, 0, 5, 0, 0, 1, 0, 0x12, 0x34, 0x56, 0x78, 0, 1, 0, 2, 1, 0, 0, 0, 0xFF, 0xFF};
  link.replyCount = 1;
  log.ReceiveData(link);
  CollectText text;
  log.HexDump(text);
  EXPECT_EQ((std::vector<std::string>{"\r\nAttempt[0] = 5, Attempt[1] = 256, Attempt[2] = 305419896",
                                      "\r\nErrorPW1 = 1", "\r\nErrorPW2 = 2", "\r\nErrorPW3 = 256",
                                      "\r\nErrorPW4 = 0", "\r\nErrorPW5 = 65535", "\r\n"}),
            text.m_parts);

  // Nothing is sent back.
  log.SendData(link);
  EXPECT_EQ(0, link.sends);
}

TEST(LoopLog, BuildExtractAndDumpAreInternalErrors) {
  CZQLCULog log(3, 1, 2, 0, 1, 0x01000000);
  // The counter has to exist before the three calls, as each is expected to raise one assertion
  // and then return without throwing.
  CZQExpectAsserts traps;
  CZQDumpText dump;
  log.BuildData();
  log.ExtractData();
  log.Dump(dump);
  EXPECT_EQ(traps.Count(), 3);
  EXPECT_FALSE(log.IsValid());
  EXPECT_EQ("", dump.m_text);
  // The fourth constructor argument chooses the configuration: 0 gives 168 here, 1 gave 169 in the
  // test above.
  EXPECT_EQ(168, log.GetCfgID());
}

}  // namespace
