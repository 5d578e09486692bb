// The output delay table: timers reserved in the ZQ-640 timer table for the
// delayed outputs of the sample job, the shortage of timers, extraction into
// a new version, the archive link and the C-source text.
#include "core/ZQDumpFile.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUOptDelayInfo.h"
#include "structs/ZQStructRegistry.h"
#include "structs/ZQTMU640TimerInfo.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/structs/ZQStructArchiveRoundTrip.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kFw = 0x01080000;

class OptDelayInfo : public ZQSettingsDbTest {
protected:
  void SetUp() override {
    ZQSettingsDbTest::SetUp();
    theApp.GetWarnErrList().Reset();
    m_nOutputs = static_cast<int>(Int("SELECT count(*) FROM [OutputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1"));
    Exec("UPDATE [OutputCircuits] SET [Delay] = CASE WHEN [CktNo] IN (1, 3) THEN 30 ELSE 0 END"
         " WHERE [JobID] = 1 AND [VersionNo] = 1");
    m_timers.BuildData();
  }
  void TearDown() override {
    theApp.GetWarnErrList().Reset();
    ZQSettingsDbTest::TearDown();
  }

  CZQTMU640TimerInfo m_timers{kJob, kVersion, 5, kFw, 6};
  int m_nOutputs = 0;
};

TEST_F(OptDelayInfo, EachDelayedOutputGetsATimerOfItsOwn) {
  CZQSCUOptDelayInfo d(kJob, kVersion, 5, kFw, 6, &m_timers);
  d.BuildData();
  ASSERT_TRUE(d.IsValid());
  ASSERT_GT(m_nOutputs, 4);
  EXPECT_EQ(m_nOutputs + 1, d.GetEntryCount());
  Bytes expected(static_cast<size_t>(m_nOutputs + 1), 0xFF);
  expected[1] = 10;
  expected[3] = 11;  // equal delays are not shared
  EXPECT_EQ(expected, Image(d));
  EXPECT_EQ(30, m_timers.GetOptDelay(10));
  EXPECT_EQ(30, m_timers.GetOptDelay(11));
  EXPECT_EQ(243, d.GetCfgID());
  EXPECT_EQ(0, d.GetCPUNo());
  EXPECT_EQ(0u, theApp.GetWarnErrList().GetCount());
}

TEST_F(OptDelayInfo, NoFreeTimerIsReportedAndLeavesTheTableInvalid) {
  for (int n = 0; n < 15; ++n) ASSERT_NE(CZQTMU640TimerInfo::NO_TIMER, m_timers.AddOptDelay(5));
  CZQSCUOptDelayInfo d(kJob, kVersion, 5, kFw, 6, &m_timers);
  d.BuildData();  // ckt 1 takes the last timer, ckt 3 finds none
  EXPECT_FALSE(d.IsValid());
  const auto& list = theApp.GetWarnErrList().GetEntries();
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ(0, list[0].kind);
  EXPECT_NE(std::string::npos, list[0].text.find("(Limit = 16)")) << list[0].text;
  ZQCollectDump dump;
  d.Dump(dump);
  EXPECT_EQ("// gSCUOptDlyInfo\n <invalid>\n", dump.m_text);
}

// Output circuits numbered with a gap (a version written by another program,
// or a row deleted without renumbering) are refused as such: the entries
// are the circuits' numbers, and the delay after the gap would land on
// another circuit.
TEST_F(OptDelayInfo, OutputsNumberedWithAGapAreRefusedByTheBuild) {
  Exec("DELETE FROM [OutputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 2");
  CZQSCUOptDelayInfo d(kJob, kVersion, 5, kFw, 6, &m_timers);
  const CZQError e = Thrown([&] { d.BuildData(); });
  EXPECT_EQ(7, e.GetCode());
  EXPECT_EQ("[OutputCircuits]", e.GetLocation());
  EXPECT_EQ("CktNo", e.GetInfo());
}

TEST_F(OptDelayInfo, ExtractionSetsTheDelaysOfTheNewVersion) {
  Exec("CREATE TEMP TABLE [Copy] AS SELECT * FROM [OutputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1");
  Exec("UPDATE [Copy] SET [VersionNo] = 2, [Delay] = 0");
  Exec("INSERT INTO [OutputCircuits] SELECT * FROM [Copy]");
  CZQSCUOptDelayInfo d(kJob, kVersion, 5, kFw, 6, &m_timers);
  d.BuildData();
  d.SetJob(kJob, kNewVersion);
  d.ExtractData();
  EXPECT_EQ("0,30,0,30", Text("SELECT group_concat([Delay]) FROM (SELECT [Delay] FROM [OutputCircuits]"
                              " WHERE [JobID] = 1 AND [VersionNo] = 2 AND [CktNo] < 4 ORDER BY [CktNo])"));

  CZQSCUOptDelayInfo none(kJob, kNewVersion, 5, kFw, 6, &m_timers);
  EXPECT_EQ(213, Thrown([&] { none.ExtractData(); }).GetCode());

  // A received entry that names no delay timer is a data error, not an assertion.
  const int asserts = theApp.GetAssertCount();
  d.GetImage()[1] = 0x07;
  const CZQError e = Thrown([&] { d.ExtractData(); });
  EXPECT_EQ(200, e.GetCode());
  EXPECT_EQ("SCUOptDelayInfo[1] = 7", e.GetInfo());
  EXPECT_EQ(asserts, theApp.GetAssertCount());
}

TEST_F(OptDelayInfo, DumpAndArchiveLink) {
  Exec("DELETE FROM [OutputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] > 1");
  CZQSCUOptDelayInfo d(kJob, kVersion, 5, kFw, 6, &m_timers);
  d.BuildData();
  ZQCollectDump dump;
  d.Dump(dump);
  EXPECT_EQ("CFGDFLT TIMER_NO gSCUOptDlyInfo[ MAX_OPT_CKTS + 1 ]\n"
            " = {\n"
            "  0xFF ,  // Opt Ckt# 0\n"
            "  0x0A ,  // Opt Ckt# 1\n"
            "  0xFF ,  // Opt Ckt# 2\n"
            "};\n",
            dump.m_text);

  CZQStructList list{&m_timers, &d};
  const Bytes out = ZQStoreStructs(list);
  EXPECT_EQ(Bytes(out.end() - 4, out.end()), (Bytes{0, 0, 0, 0}));
  const std::vector<std::unique_ptr<CZQStruct>> loaded = ZQLoadStructs(out);
  const CZQStructList back = ZQStructListOf(loaded);
  ASSERT_EQ(back.size(), 2u);
  auto* delays = dynamic_cast<CZQSCUOptDelayInfo*>(back[1]);
  ASSERT_NE(delays, nullptr);
  EXPECT_EQ(back[0], delays->GetTimers());
  EXPECT_EQ(Image(d), Image(*delays));
}

}  // namespace
