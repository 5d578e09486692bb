// The C-source file: its frame (header, includes, pragmas, the build script
// of every CPU) and, for every sample job version, a file that a C compiler
// takes against the entry types of the structures' layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQJobData.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQWarningsList.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQTestEnv.h"

namespace {

const std::string kScriptStart =
    "// -------------------------------------------------------------------------\n"
    "//\n"
    "// The balance of the file defines the makeld2.bat program to build this job\n"
    "//\n"
    "/* __Makeld2.bat__\n"
    "echo.  > make.log\n\n";
const std::string kScriptEnd =
    "echo.\n"
    "echo *** All CPU's built successfully! ***\n"
    "echo. >> make.log\n"
    "echo *** All CPU's built successfully! *** >> make.log\n\n";

std::string ScriptHead(const std::string& job) {
  return kScriptStart + "echo Build file for " + job + " >> make.log\n" +
         "echo created by ZQConfig Version 2.1.5 on DATE >> make.log\n" + "echo.  >> make.log\n\n" +
         "set zqerr=1\n\n";
}

std::string ScriptTail(const char* system) {
  return kScriptEnd + "set zqsystype=" + system + "\n" + "set zqerr=0\n\n" + ":END\n" + "rem ** end ** */ \n";
}

class CFileFrame : public ::testing::Test {
protected:
  // Job 12 version 3 (product 5) with the given system type and CPU types.
  void AddJob(int systemType, std::vector<int> cpuTypes) {
    CZQDatabase& db = m_copy.Db();
    db.Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (12, 'frame', 1, 5)");
    db.Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description]) VALUES (12, 3, 'v3')");
    db.Execute("INSERT INTO [Options] ([JobID], [VersionNo], [SystemType], [Model]) VALUES (12, 3, ?1, 21)",
               {CDaoVariant(systemType)});
    db.Execute("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) "
               "VALUES (12, 3, 0, 5, 0, 0)");
    for (size_t cpu = 0; cpu < cpuTypes.size(); ++cpu)
      db.Execute("INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType]) VALUES (12, 3, ?1, ?2)",
                 {CDaoVariant(static_cast<int>(cpu)), CDaoVariant(cpuTypes[cpu])});
  }
  // The file's text for the frame only (no structure list).
  std::string Frame(uint32_t firmware, uint8_t systemType) {
    CZQJobData data;
    data.BuildSingles(12, 3, 5, firmware, systemType);
    CZQDumpText text;
    data.WriteCFile(text, 12, 3, firmware, false, 4, 1, 2, "DATE");
    return text.m_text;
  }
  static std::string Header(const char* firmware) {
    return "// ZQConfig Version 2.1.5, Built " + ZQProgramBuildTime() + ", Database Version 154\n" +
           "// Dump of Job: 12, Version: 3 on DATE\n" + "// For ZQ7000 Firmware Version: " + firmware + "\n" +
           "// Hardware Revisions - Master CPU: 4, DLW-LCD: 1, Conventional Adder: 2\n\n" +
           "#include \"scucfg.h\"\n#include \"fcucfg.h\"\n#include \"raucfg.h\"\n#include \"tmucfg.h\"\n"
           "#include \"ioucfg.h\"\n#include \"lcucfg.h\"\n#include \"fpucfg.h\"\n#include \"dsucfg.h\"\n"
           "#include \"cmdcfg.h\"\n#include \"sducfg.h\"\n";
  }
  static std::string Script(const std::string& text) {
    const size_t at = text.find(kScriptStart);
    return at == std::string::npos ? std::string() : text.substr(at);
  }

  CZQDbTestCopy m_copy;
};

TEST_F(CFileFrame, FirmwareBelowV23) {
  AddJob(0, {0});
  const std::string text = Frame(0x01080000, 0);
  EXPECT_EQ(text.rfind(Header("1.8.0") + "#include \"hlucfg.h\"\n", 0), 0u) << text.substr(0, 800);
  EXPECT_EQ(text.find("#pragma"), std::string::npos);
  EXPECT_EQ(Script(text), ScriptHead("Job12-03") + "echo.\n" + "echo Building CPU_00...\n" +
                              "make PRODUCT=ss500_main HWREV=4 CONFIG=%1 CPU_NO=CPU_00 BUILD_VERS=0x01080000 >> make.log\n" +
                              "if not exist %1\\exe\\s19\\CPU_00.1 goto END\n\n" + ScriptTail("zq7000base"));
}

TEST_F(CFileFrame, FirmwareFromV23OnABigSystem) {
  AddJob(1, {0, 1, 4, 3, 2, 16});
  const std::string text = Frame(0x02030000, 1);
  EXPECT_EQ(text.rfind(Header("2.3.0") + "#include \"hlucfg.h\"\n#pragma section {cfgdflt}\n", 0), 0u);
  EXPECT_NE(text.find("#pragma section {}\n" + kScriptStart), std::string::npos);
  const auto block = [](const char* cpu, const char* type, const char* hw) {
    return std::string("echo.\necho Building ") + cpu + "...\nmake CPU_NO=" + cpu + " CPUTYPE=" + type +
           " CONFIG=%1 FWVER=0x02030000 HWTYPE=" + hw + " SYSTYPE=zq7000big LANGTYPE=english >> make.log\n" +
           "if not exist %1\\zq7000big\\exe\\s19\\" + cpu + ".1 goto END\n\n";
  };
  // CPU types 3 and 16 have no build lines.
  EXPECT_EQ(Script(text), ScriptHead("Job12-03") + block("CPU_00", "s500_master", "expmaster") +
                              block("CPU_01", "sd_annun", "base") + block("CPU_02", "convckt_lc", "base") +
                              block("CPU_04", "s500_lc", "base") + ScriptTail("zq7000big"));
}

// The conventional master: revision 0 below V2.3, "expmaster" on a big system.
TEST_F(CFileFrame, ConventionalMaster) {
  AddJob(1, {6});
  EXPECT_NE(Frame(0x02030000, 1).find("CPUTYPE=conv_master CONFIG=%1 FWVER=0x02030000 HWTYPE=expmaster"),
            std::string::npos);
  EXPECT_NE(Frame(0x01080000, 1).find("make PRODUCT=conv_main HWREV=0 CONFIG=%1"), std::string::npos);
}

TEST_F(CFileFrame, FireCPUsOnlyGiveNoCPUBlocks) {
  AddJob(6, {8, 16});
  EXPECT_EQ(Script(Frame(0x01080000, 6)), ScriptHead("Job12-03") + ScriptTail("zq7000big"));
}

TEST_F(CFileFrame, OldFirmwareNamesTheProduct) {
  AddJob(0, {5, 2});
  EXPECT_EQ(Script(Frame(0x00070007, 0)),
            ScriptHead("Job12-03") + "echo.\necho Building CPU_00...\n" +
                "make PRODUCT=hochiki_main HWREV=4 CONFIG=%1 CPU_NO=CPU_00 BUILD_VERS=0x00070007 >> make.log\n" +
                "if not exist %1\\exe\\s19\\CPU_00.1 goto END\n\n" + "echo.\necho Building CPU_01...\n" +
                "make PRODUCT=ss500_adder HWREV=1 CONFIG=%1 CPU_NO=CPU_01 BUILD_VERS=0x00070007 >> make.log\n" +
                "if not exist %1\\exe\\s19\\CPU_01.1 goto END\n\n" + ScriptTail("zq7000base"));
  // Below 0.7.7 the first texts, and no hlucfg.h.
  const std::string old = Frame(0x00070006, 0);
  EXPECT_NE(old.find("make PRODUCT=ss500_adder HWREV=1"), std::string::npos);
  EXPECT_EQ(old.find("hlucfg.h"), std::string::npos);
}

// The test dump: firmware 0.0.0, no hlucfg.h, no pragmas, no script; the file
// is Job0-01.c in the build folder, written with CR LF.
TEST_F(CFileFrame, TestDumpFile) {
  AddJob(6, {8});
  CZQTempDir build;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", build.Path());
  CZQJobData data;
  data.BuildSingles(12, 3, 5, 0x01080000, 6);
  data.MakeStructs(12, 3, 5, 0x01080000, 6, false);
  data.WriteTestDump(1);
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
  std::ifstream in(build.File("Job0-01.c"), std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  EXPECT_NE(text.find("// Dump of Job: 0, Version: 1 on "), std::string::npos);
  EXPECT_NE(text.find("// For ZQ7000 Firmware Version: 0.0.0\r\n"), std::string::npos);
  EXPECT_EQ(text.find("hlucfg.h"), std::string::npos);
  EXPECT_EQ(text.find("#pragma"), std::string::npos);
  EXPECT_EQ(text.find("makeld2"), std::string::npos);
  // every line ends in CR LF
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare line feed at " << at;
  // a structure of CPU 0 is wrapped in #ifdef CPU_00, one of no CPU is not
  EXPECT_NE(text.find("\r\n#ifdef CPU_00\r\n"), std::string::npos);
  EXPECT_EQ(data.GetStructList().size() > 0, true);
}

// Every sample job version builds without an error and its C-source file
// passes the C compiler in strict C99 mode (trigraphs read) against the
// entry types of tests/support/cfgstubs.
TEST(CFileSamples, EverySampleVersionCompiles) {
  CZQDbTestCopy copy;
  CZQTempDir build;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", build.Path());
  const auto versions = ZQKrSampleVersions(copy.JobDbPath());
  ASSERT_GE(versions.size(), 5u);
  // Texts between quotes are escaped, each special character of a C string
  // literal in some text of every file: job names, circuit tags and LED
  // group tags with a quote, a backslash, a control character and question
  // marks that would make trigraphs ("??/" a backslash, "??=" a '#', "??'"
  // a '^', "??-" a '~').
  copy.Db().Execute("UPDATE [Jobs] SET [Description] = CASE [JobID] WHEN 1 THEN 'Tower?\?/' "
                    "ELSE 'Harbour \"View\" \\ Tower' END");
  copy.Db().Execute("UPDATE [InputCircuits] SET [Tag] = 'Smoke ?\?= 1' WHERE [CktNo] = 0");
  copy.Db().Execute("UPDATE [InputCircuits] SET [Tag] = 'Pull' || char(9) || '\"B\"' WHERE [CktNo] = 1");
  copy.Db().Execute("UPDATE [OutputCircuits] SET [Tag] = 'Bell?\?'' B' WHERE [CktNo] = 0");
  copy.Db().Execute("UPDATE [LedDefinitions] SET [Tag] = 'Door \"A\" \\ B?\?-' WHERE [LedGrp] = "
                    "(SELECT MIN(d.[LedGrp]) FROM [LedDefinitions] d WHERE d.[JobID] = [LedDefinitions].[JobID] "
                    "AND d.[VersionNo] = [LedDefinitions].[VersionNo])");
  for (const auto& [job, version] : versions) {
    SCOPED_TRACE("Job" + std::to_string(job) + "-" + std::to_string(version));
    ZQTestPrompt().Clear();
    CZQJobData data;
    CZQConsoleWarningsPrompt console(stderr);
    data.SetWarningsPrompt(&console);
    ASSERT_TRUE(data.ValidateLatest(static_cast<int16_t>(job), static_cast<int16_t>(version), true, false));
    EXPECT_EQ(theApp.GetWarnErrList().GetErrorCount(), 0);
    // The one message a sample may show: the group labels longer than the
    // panel's 15 characters (they are cut, named once per program run), all
    // in one message for the build.
    EXPECT_LE(ZQTestPrompt().GetShown().size(), 1u);
    for (const auto& shown : ZQTestPrompt().GetShown())
      EXPECT_NE(shown.text.find("exceeds the Max Length"), std::string::npos) << shown.text;
    const std::string file = build.File(CZQJobInfo::FormatJobName(static_cast<int16_t>(job), static_cast<int16_t>(version)) + ".c");
    ASSERT_TRUE(std::filesystem::exists(file));
    // Compiled once per CPU of the file, as the firmware build does.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // CPU 0 of every sample is a fire CPU: its correlation, LED, frame and
    // label tables are in the file.
    for (const char* table : {"gFCU640Corrs[", "gFCUZnCorrs[", "gRAUGrpLedLookupDflt[", "gRAUConfigFrameListDflt[",
                              "gFPUGrpLedLookupDflt[", "gFPUConfigFrameListDflt[", "gDSULedGrpLabelsDflt [",
                              "gDSUCktLabelsDflt [", "gPTRDSUSysNormal", "gSCUOptZnProcessInfoDflt["})
      EXPECT_NE(text.find(table), std::string::npos) << table;
    // The texts as the literals hold them: the first output's tag in every
    // file, the inputs' labels and the first LED group's label in those of
    // jobs 1 and 2.
    std::vector<std::string> literals = {"\"Bell\\?\\?' B\""};
    if (job <= 2) {
      literals.push_back("\"Smoke \\?\\?= 1\"");
      literals.push_back("\"Pull\\011\\\"B\\\"\"");
      literals.push_back("\"Door \\\"A\\\" \\\\ B\\?\\?-\"");
    }
    for (const std::string& literal : literals) EXPECT_NE(text.find(literal), std::string::npos) << literal;
    EXPECT_NE(text.find(job == 1 ? "\"Tower\\?\\?/" : "\"Harbour \\\"View\\\" \\\\ Tower"), std::string::npos);
    std::set<std::string> cpus;
    for (size_t at = text.find("#ifdef CPU_"); at != std::string::npos; at = text.find("#ifdef CPU_", at + 1))
      cpus.insert(text.substr(at + 7, 6));
    cpus.insert("NO_CPU");
    for (const std::string& cpu : cpus) {
      const std::string command = "gcc -fsyntax-only -std=c99 -Wall -Werror -x c -D" + cpu + " -I '" +
                                  std::string(ZQ_CFG_STUB_DIR) + "' '" + file + "' 2>&1";
      std::FILE* pipe = popen(command.c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      std::string output;
      char chunk[4096];
      while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
      EXPECT_EQ(pclose(pipe), 0) << cpu << "\n" << output.substr(0, 4000);
    }
  }
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
}

}  // namespace

namespace {

// A job name with question-mark pairs stays the same text under a C compiler
// that reads trigraphs: a pair before a slash would end the literal early,
// one before a "!" would become a bar.
TEST(CFileSamples, QuestionMarkPairsStayAsWritten) {
  CZQDbTestCopy copy;
  CZQTempDir build;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", build.Path());
  int version = 0;
  {
    CZQSqliteDb raw(copy.JobDbPath(), true);
    version = std::stoi(raw.Rows("SELECT MAX(VersionNo) FROM JobVersions WHERE JobID = 1")[0][0]);
  }
  copy.Db().Execute("UPDATE [Jobs] SET [Description] = 'Fire?\?/ Hall?\?!' WHERE [JobID] = 1");
  CZQJobData data;
  CZQConsoleWarningsPrompt console(stderr);
  data.SetWarningsPrompt(&console);
  ASSERT_TRUE(data.ValidateLatest(1, static_cast<int16_t>(version), true, false));
  const std::string file = build.File(CZQJobInfo::FormatJobName(1, static_cast<int16_t>(version)) + ".c");
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"Fire\\?\\?/ Hall\\?\\?!\""), std::string::npos);
  // C99 reads trigraphs: the file still compiles, without a trigraph warning.
  const std::string command = "gcc -std=c99 -fsyntax-only -Wall -Werror -x c -DCPU_00 -I '" +
                              std::string(ZQ_CFG_STUB_DIR) + "' '" + file + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[4096];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  EXPECT_EQ(pclose(pipe), 0) << output.substr(0, 4000);
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
}

}  // namespace
