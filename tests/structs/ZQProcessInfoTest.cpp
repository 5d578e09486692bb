// The input, output and status process tables: bytes built from the
// circuits and options of the sample job, their checks, extraction into a
// new version and back, and the C-source text.
#include "core/ZQDumpFile.h"
#include "structs/ZQSCU640FeatureFlags.h"
#include "structs/ZQSCU640IptProcessInfo.h"
#include "structs/ZQSCU640OptProcessInfo.h"
#include "structs/ZQSCUIptProcessInfo.h"
#include "structs/ZQSCUOptProcessInfo.h"
#include "structs/ZQSCUStatProcessInfo.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kFw = 0x01080000;

class ProcessInfo : public ZQSettingsDbTest {
protected:
  int Count(const std::string& table) {
    return static_cast<int>(Int("SELECT count(*) FROM [" + table + "] WHERE [JobID] = 1 AND [VersionNo] = 1"));
  }
  // The circuit rows of version 1 copied into version 2 as the device tables
  // leave them: process type 255, silenceable, every other flag off (the
  // proving groups come from their own table).
  void CopyCircuits() {
    // The temporary table lets the version number change without naming the columns. It is dropped
    // in each round because the next table uses the same name.
    for (const char* table : {"InputCircuits", "OutputCircuits", "Options", "ProvingCtrl"}) {
      Exec(std::string("CREATE TEMP TABLE [Copy] AS SELECT * FROM [") + table +
           "] WHERE [JobID] = 1 AND [VersionNo] = 1");
      Exec("UPDATE [Copy] SET [VersionNo] = 2");
      Exec(std::string("INSERT INTO [") + table + "] SELECT * FROM [Copy]");
      Exec("DROP TABLE [Copy]");
    }
    // The flags are cleared so that an extraction has to set them; as plain copies they would
    // already hold the expected values. The [Code] of an input is left as copied.
    Exec("UPDATE [InputCircuits] SET [ProcessType] = 255, [Silenceable] = 1, [2ndStage] = 0, [EnableRqd] = 0,"
         " [PosAlmSeq] = 0 WHERE [JobID] = 1 AND [VersionNo] = 2");
    Exec("UPDATE [OutputCircuits] SET [ProcessType] = 255, [Silenceable] = 1, [NonCoded] = 0, [AuxReset] = 0"
         " WHERE [JobID] = 1 AND [VersionNo] = 2");
  }
};

TEST_F(ProcessInfo, InputBytesFollowTheOptionsAndTheCircuit) {
  const int n = Count("InputCircuits");
  struct Case {
    const char* options;
    Bytes first;
  } cases[] = {
      // Ckt 0 has PosAlmSeq, ckt 1 2ndStage, a code and EnableRqd.
      {"[TwoStage] = 0, [CodedSystem] = 0, [PosAlmSeqGlobalFlag] = 0", {0x10, 0x90, 0x10, 0x1C}},
      {"[TwoStage] = 1, [CodedSystem] = 1, [PosAlmSeqGlobalFlag] = 0", {0x10, 0xF0, 0x10, 0x1C}},
      {"[TwoStage] = 0, [CodedSystem] = 0, [PosAlmSeqGlobalFlag] = 1", {0x30, 0x90, 0x10, 0x1C}},
  };
  Exec("UPDATE [InputCircuits] SET [2ndStage] = 1, [Code] = 5, [EnableRqd] = 1"
       " WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 1");
  for (const Case& c : cases) {
    Exec(std::string("UPDATE [Options] SET ") + c.options + " WHERE [JobID] = 1 AND [VersionNo] = 1");
    CZQSCU640IptProcessInfo p(kJob, kVersion, 5, kFw, 6);
    p.BuildData();
    // One more than the circuits, for the end entry 0xFF.
    ASSERT_EQ(n + 1, p.GetEntryCount());
    const Bytes image = Image(p);
    EXPECT_EQ(c.first, Bytes(image.begin(), image.begin() + 4)) << c.options;
    EXPECT_EQ(0xFF, image.back());
    EXPECT_EQ(36, p.GetCfgID());
    EXPECT_EQ("gSCUIptProcessInfo", p.GetName());

    // The plain form gives the same bytes without the end entry, so its image must equal the other
    // one less its last byte.
    CZQSCUIptProcessInfo plain(kJob, kVersion, 0, 0x02090000, 0);
    plain.BuildData();
    EXPECT_EQ(n, plain.GetEntryCount());
    EXPECT_EQ(Bytes(image.begin(), image.end() - 1), Image(plain));
  }
}

TEST_F(ProcessInfo, GapsStayEmptyAndBadRowsStopTheBuild) {
  const int n = Count("InputCircuits");
  Exec("DELETE FROM [InputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 2");
  CZQSCU640IptProcessInfo p(kJob, kVersion, 5, kFw, 6);
  p.BuildData();
  // An entry's position is its circuit number, so a deleted circuit leaves 0xFF in its place and
  // the later ones do not move up. The count stays at n + 1, with n taken before the row was
  // deleted.
  EXPECT_EQ(0xFF, Image(p)[2]);
  EXPECT_EQ(n + 1, p.GetEntryCount());

  Exec("UPDATE [InputCircuits] SET [DevType] = 260, [ProcessType] = 0"
       " WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 3");
  EXPECT_EQ(235, Thrown([&] { p.BuildData(); }).GetCode());
  // The same object was built successfully before; a failed build must take that validity away.
  EXPECT_FALSE(p.IsValid());

  // The bad row of input 3 is still there, yet the error is now 201 and not 235: the options are
  // read before the circuits are checked. The output table needs the options row as well.
  Exec("DELETE FROM [Options] WHERE [JobID] = 1 AND [VersionNo] = 1");
  const CZQError e = Thrown([&] { p.BuildData(); });
  EXPECT_EQ(201, e.GetCode());
  EXPECT_EQ("Options", e.GetInfo());
  CZQSCU640OptProcessInfo o(kJob, kVersion, 5, kFw, 6);
  EXPECT_EQ(201, Thrown([&] { o.BuildData(); }).GetCode());
}

// An input's process type past the panel's four bits (a job database of
// another release, a damaged file) is refused naming the input, as an
// output's is: it would reach the panel as another process, and the input's
// device entry would find no process entry to come back with.
TEST_F(ProcessInfo, AnInputProcessTypePastThePanelsFieldIsRefused) {
  // 16 is the first value that does not fit. Cut to four bits it would read as 0, and 127 and 255
  // would both read as 15.
  for (int processType : {16, 127, 255}) {
    SCOPED_TRACE(processType);
    Exec("UPDATE [InputCircuits] SET [ProcessType] = " + std::to_string(processType) +
         " WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 2");
    for (bool ten : {true, false}) {
      CZQSCUIptProcessInfo plain(kJob, kVersion, 0, 0x02090000, 0);
      CZQSCU640IptProcessInfo p640(kJob, kVersion, 5, kFw, 6);
      // The 640 class derives from the plain one, so one reference serves both and the checks
      // below are written once.
      CZQSCUIptProcessInfo& p = ten ? static_cast<CZQSCUIptProcessInfo&>(p640) : plain;
      const CZQError e = Thrown([&] { p.BuildData(); });
      EXPECT_EQ(ZQERR_BAD_INPUT_CIRCUIT, e.GetCode());
      EXPECT_NE(e.GetErrorMessage().find("ProcessType for input circuit number 2"), std::string::npos)
          << e.GetErrorMessage();
      EXPECT_FALSE(p.IsValid());
    }
  }
  // Type 12 fits into four bits, so the same row builds again. This shows that the process type
  // alone caused the refusals.
  Exec("UPDATE [InputCircuits] SET [ProcessType] = 12 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 2");
  CZQSCUIptProcessInfo p(kJob, kVersion, 0, 0x02090000, 0);
  p.BuildData();
  EXPECT_TRUE(p.IsValid());
}

TEST_F(ProcessInfo, ACircuitPastTheLimitOverflows) {
  CZQSCU640IptProcessInfo p(kJob, kVersion, 5, kFw, 6);
  // The maximum is a number of entries, so the highest position is max - 1 and a circuit numbered
  // max is already one too far.
  const int max = p.GetMaxEntries();
  Exec("UPDATE [InputCircuits] SET [CktNo] = " + std::to_string(max) +
       " WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 3");
  EXPECT_EQ(210, Thrown([&] { p.BuildData(); }).GetCode());
  // The last room of the 640 table belongs to its end entry.
  Exec("UPDATE [InputCircuits] SET [CktNo] = " + std::to_string(max - 1) +
       " WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = " + std::to_string(max));
  EXPECT_EQ(210, Thrown([&] { p.BuildData(); }).GetCode());
  EXPECT_FALSE(p.IsValid());
}

TEST_F(ProcessInfo, OutputBytesWithTheProvingOutput) {
  const int n = Count("OutputCircuits");
  for (int coded : {0, 1}) {
    SCOPED_TRACE(coded);
    Exec("UPDATE [Options] SET [CodedSystem] = " + std::to_string(coded) + " WHERE [JobID] = 1 AND [VersionNo] = 1");
    // Ckt 4: process type 15, not silenceable, NonCoded, output of proving
    // group 0. The proving mark only where the product has proving groups:
    // the ZQ-640 family has none, so its panel could never give it back.
    CZQSCU640OptProcessInfo p(kJob, kVersion, 5, kFw, 6);
    p.BuildData();
    ASSERT_EQ(n + 1, p.GetEntryCount());
    const Bytes image = Image(p);
    // The low four bits are again the process type: 0x1D is type 13 and 0x1E is type 14, both with
    // the silenceable bit 0x10. Ckt 4 lacks that bit and gives 0x0F. Its NonCoded flag adds 0x20,
    // but only in a coded system.
    const Bytes first = {0x1D, 0x1D, 0x1D, 0x1E, static_cast<uint8_t>(coded ? 0x2F : 0x0F)};
    EXPECT_EQ(first, Bytes(image.begin(), image.begin() + 5));
    EXPECT_EQ(0xFF, image.back());
    // The getter returns the type without the flag bits, so it gives 15 for both 0x0F and 0x2F.
    EXPECT_EQ(15, p.GetProcessType(4));
    EXPECT_EQ(37, p.GetCfgID());

    CZQSCUOptProcessInfo proving(kJob, kVersion, 0, 0x02090000, 0);
    proving.BuildData();
    // For product type 0 the proving output adds 0x80 to the same byte: 0x0F becomes 0x8F, and
    // 0x2F becomes 0xAF.
    EXPECT_EQ(coded ? 0xAF : 0x8F, Image(proving).at(4));
  }
}

TEST_F(ProcessInfo, WrongSystemTypeGivesNoImage) {
  {
    CZQExpectAsserts traps;
    CZQSCU640IptProcessInfo p(kJob, kVersion, 5, kFw, 1);  // system types 3 to 7 only
    EXPECT_EQ(nullptr, p.GetImage());
    CZQSCUOptProcessInfo o(kJob, kVersion, 0, 0x02050000, 2);  // 0 or 1 from V2.5 on
    EXPECT_EQ(nullptr, o.GetImage());
    // One internal error for each of the two tables, and no exception: the caller has to look for
    // a null image.
    EXPECT_EQ(traps.Count(), 2);
  }
  // System type 2 is accepted here because the limit to 0 or 1 starts only with V2.5, and this
  // firmware is V2.4.
  CZQSCUOptProcessInfo old(kJob, kVersion, 0, 0x02040000, 2);
  EXPECT_NE(nullptr, old.GetImage());
}

TEST_F(ProcessInfo, ExtractionWritesTheFlagsBackAndBuildsTheSame) {
  // Both options are on in version 1, otherwise the second stage and the code of input 1 would not
  // get into the image at all.
  Exec("UPDATE [Options] SET [TwoStage] = 1, [CodedSystem] = 1 WHERE [JobID] = 1 AND [VersionNo] = 1");
  Exec("UPDATE [InputCircuits] SET [2ndStage] = 1, [Code] = 5, [EnableRqd] = 1"
       " WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 1");
  Exec("UPDATE [OutputCircuits] SET [AuxReset] = 1 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 2");
  CopyCircuits();
  // CodedSystem is switched off in the target version, so the 1 found there later can only come
  // from the extraction.
  Exec("UPDATE [Options] SET [CodedSystem] = 0, [TwoStage] = 1 WHERE [JobID] = 1 AND [VersionNo] = 2");

  // The flags are built from version 1, like the images they help to read back. They are declared
  // before the input table that is given their address, and so outlive it.
  CZQSCU640FeatureFlags flags(kJob, kVersion, 0, kFw);
  flags.BuildData();
  ASSERT_TRUE(flags.IsTwoStage());

  CZQSCU640IptProcessInfo ipt(kJob, kVersion, 5, kFw, 6);
  CZQSCU640OptProcessInfo opt(kJob, kVersion, 5, kFw, 6);
  ipt.BuildData();
  opt.BuildData();
  const Bytes iptImage = Image(ipt), optImage = Image(opt);

  // Only the target changes here. The images built from version 1 stay and are what the extraction
  // writes.
  ipt.SetJob(kJob, kNewVersion);
  opt.SetJob(kJob, kNewVersion);
  {
    CZQExpectAsserts traps;
    EXPECT_EQ(213, Thrown([&] { ipt.ExtractData(); }).GetCode());  // no feature flags given
    // A damaged archive may lack them: a refusal, no program fault.
    EXPECT_EQ(traps.Count(), 0);
  }
  // The input table must be given the flags before it is extracted; the output table needs none.
  ipt.SetFeatureFlags(&flags);
  ipt.ExtractData();
  opt.ExtractData();
  EXPECT_EQ(1, Int("SELECT [CodedSystem] FROM [Options] WHERE [JobID] = 1 AND [VersionNo] = 2"));
  // Tests two flags in one query: 1 + 1 * 2 is 3 only if both are set.
  EXPECT_EQ(1, Int("SELECT [2ndStage] + [EnableRqd] * 2 = 3 FROM [InputCircuits]"
                   " WHERE [JobID] = 1 AND [VersionNo] = 2 AND [CktNo] = 1"));
  EXPECT_EQ(1, Int("SELECT [AuxReset] FROM [OutputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 2 AND [CktNo] = 2"));

  // The tables are built anew from the rows of version 2, so equal images mean that nothing these
  // bytes hold was lost on the way.
  ipt.BuildData();
  opt.BuildData();
  EXPECT_EQ(iptImage, Image(ipt));
  EXPECT_EQ(optImage, Image(opt));
}

TEST_F(ProcessInfo, StatusFlagsAndTheirDefaultsOnExtraction) {
  Exec("UPDATE [StatusFlags] SET [Silenceable] = 0 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [Status] = 3");
  Exec("UPDATE [StatusFlags] SET [2ndStage] = 1, [EnableRqd] = 1 WHERE [JobID] = 1 AND [VersionNo] = 1"
       " AND [Status] = 2");
  // A status without a row: silenceable, as the System Status list shows
  // it; the statuses the panel keeps to itself have no flags.
  Exec("DELETE FROM [StatusFlags] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [Status] IN (4, 24)");
  CZQSCUStatProcessInfo s(kJob, kVersion, 5, kFw, 6);
  s.BuildData();
  const int max = s.GetMaxEntries();
  EXPECT_EQ(max, s.GetEntryCount());
  // Silenceable is 0x10, and the second stage with EnableRqd adds 0xA0, which makes 0xB0 for
  // status 2. Status 3 has lost its only flag and gives 0. Statuses 4 and 24 both lack a row, but
  // 4 gets the default 0x10, while 24 is one the panel keeps to itself.
  const Bytes image = Image(s);
  EXPECT_EQ(0, image[0]);
  EXPECT_EQ(0xB0, image[2]);
  EXPECT_EQ(0, image[3]);
  EXPECT_EQ(0x10, image[4]);
  EXPECT_EQ(0, image[24]);
  EXPECT_EQ(38, s.GetCfgID());

  s.SetJob(kJob, kNewVersion);
  s.ExtractData();
  // In SQL the double bar joins texts, so the digits stand for second stage, silenceable and
  // EnableRqd in this order. An empty text means that the status has no row.
  const auto flags = [&](int status) {
    return Text("SELECT [2ndStage] || [Silenceable] || [EnableRqd] FROM [StatusFlags]"
                " WHERE [JobID] = 1 AND [VersionNo] = 2 AND [Status] = " + std::to_string(status));
  };
  EXPECT_EQ("111", flags(2));
  EXPECT_EQ("000", flags(3));  // all off on the panel: not silenceable, as it went
  // Status 4 had no row in version 1 but gets one here, written from the default that the build
  // had put into the image.
  EXPECT_EQ("010", flags(4));
  EXPECT_EQ("", flags(0));
  EXPECT_EQ("", flags(24));
  EXPECT_EQ("", flags(31));
  EXPECT_EQ("", flags(46));
  s.BuildData();
  EXPECT_EQ(image, Image(s));

  // Positions run from 0 to max - 1, so status max does not fit. The row goes into version 1,
  // which is why the table is set back to that version before it is built.
  Exec("INSERT INTO [StatusFlags] ([JobID], [VersionNo], [Status], [2ndStage], [Silenceable], [EnableRqd])"
       " VALUES (1, 1, " + std::to_string(max) + ", 0, 1, 0)");
  EXPECT_EQ(210, Thrown([&] { s.SetJob(kJob, kVersion), s.BuildData(); }).GetCode());
}

TEST_F(ProcessInfo, DumpTexts) {
  Exec("DELETE FROM [InputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] > 1");
  CZQSCU640IptProcessInfo p(kJob, kVersion, 5, kFw, 6);
  p.BuildData();
  ZQCollectDump dump;
  p.Dump(dump);
  // The size of 3 is made up of two circuits and the end entry, which is listed like any other.
  EXPECT_EQ("CFGDFLT WORD gSCUIptProcessInfoDfltSz = 3;\n"
            "CFGDFLT SCU_PROCESS_INFO_ENTRY gSCUIptProcessInfoDflt[ MAX_IPT_CKTS ]\n"
            " = {\n"
            "   0x10,  // 0\n"
            "   0x10,  // 1\n"
            "   0xFF,  // 2\n"
            "   };\n",
            dump.m_text);

  Exec("DELETE FROM [OutputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1");
  CZQSCUOptProcessInfo o(kJob, kVersion, 0, 0x02090000, 0);
  o.BuildData();
  ZQCollectDump empty;
  o.Dump(empty);
  // An empty table is still written with one zero between the braces, and the size of 0 is what
  // marks it as empty.
  EXPECT_EQ("CFGDFLT WORD gSCUOptProcessInfoDfltSz = 0;\n"
            "CFGDFLT SCU_PROCESS_INFO_ENTRY gSCUOptProcessInfoDflt[ MAX_OPT_CKTS ]\n"
            " = { 0 };\n",
            empty.m_text);

  // Nothing is built yet, so the text is only the invalid mark; the same object gives the full
  // table after BuildData.
  CZQSCUStatProcessInfo s(kJob, kVersion, 5, kFw, 6);
  ZQCollectDump invalid;
  s.Dump(invalid);
  EXPECT_EQ("// ****gSCUStatProcessInfo <invalid>\n", invalid.m_text);
  s.BuildData();
  ZQCollectDump stat;
  s.Dump(stat);
  // This table has a fixed length, so its text begins with the array itself and not with a line
  // for the size.
  EXPECT_EQ(0u, stat.m_text.find("CFGDFLT SCU_PROCESS_INFO_ENTRY gSCUStatProcessInfoDflt[ MAX_STAT ] = \n{\n"
                                 " 0x00,  // 0\n 0x10,  // 1\n 0x10,  // 2\n"));
  // The closing piece is five characters long with its line break, so this position puts it at the
  // very end.
  EXPECT_EQ(stat.m_text.size() - 5, stat.m_text.rfind("  };\n"));
}

}  // namespace
