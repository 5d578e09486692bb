// Import Job from job archives, as the user starts it: the archive of every
// sample version comes back as a version that every command can use (built,
// exported, listed) without an assertion trap and without a row naming a
// missing row; what the archive cannot carry is left out and named in the
// message; archives that are no job (a product not served, no regular file,
// data without bound) are refused before anything changes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "core/ZQError.h"
#include "database/archive/ZQArchFileJob.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/app/ZQVersionUse.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQDamage.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQKeptDamage.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"

namespace fs = std::filesystem;

namespace {

struct ImportArchiveTest : ::testing::Test {
  ImportArchiveTest() {
    theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path());
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.Path());
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    shell.newVersion = ZQNewVersionResult{"Ann", "From archive"};
    ZQTestPrompt().Clear();
  }
  ~ImportArchiveTest() override {
    for (const char* e : {"JobFilePath", "BuildFilePath"}) theApp.GetProfile().Remove("Folders", e);
    theApp.ReadProductMask(std::string("127"));
  }
  long long Count(const std::string& sql) { return copy.Count(sql); }
  long long Versions() { return Count("SELECT COUNT(*) FROM [JobVersions]"); }
  // The text of the last message shown, empty when none.
  std::string LastMessage() {
    const auto& shown = ZQTestPrompt().GetShown();
    return shown.empty() ? std::string() : shown.back().text;
  }

  CZQDbTestCopy copy;
  CZQTempDir out;
  CZQTestDocShell shell;
};

TEST_F(ImportArchiveTest, EverySampleVersionImportsIntoAVersionEveryCommandCanUse) {
  const auto versions = ZQKrSampleVersions(copy.JobDbPath());
  ASSERT_GE(versions.size(), 5u);
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  const int traps = theApp.GetAssertCount();
  for (const auto& [job, version] : versions) {
    const std::string name = CZQJobInfo::FormatJobName(job, version);
    SCOPED_TRACE(name);
    doc.SetActiveJob(job, version);
    const std::string archive = out.File(name + ".zq7Job");
    ASSERT_TRUE(doc.ExportOpenVersion(archive, 1));
    // Export Job in every format (the file name's extension and the
    // filter): the imported version exports wherever its source does.
    const struct {
      const char* ext;
      int filter;
    } formats[] = {{"zq7job", 1}, {"mdb", 2}, {"xml", 3}, {"xml", 4}, {"json", 5}};
    std::vector<bool> sourceExports;
    for (const auto& f : formats)
      sourceExports.push_back(
          doc.ExportOpenVersion(out.File(name + "-source-" + std::to_string(f.filter) + "." + f.ext), f.filter));

    ZQTestPrompt().Clear();
    doc.ImportJobFile(archive);
    ASSERT_TRUE(ZQTestPrompt().WasShown(149)) << LastMessage();
    const int16_t newJob = doc.GetOpenJobID(), newVersion = doc.GetOpenVersionNo();
    ASSERT_EQ(newJob, job);
    ASSERT_GT(newVersion, version);
    EXPECT_EQ(theApp.GetAssertCount(), traps) << "importing trapped";
    // No row of the new version names a row that is not there.
    const std::vector<std::string> dangling =
        CZQReferenceMap::Get().FindDanglingReferences(copy.Db(), newJob, newVersion);
    EXPECT_TRUE(dangling.empty()) << dangling.front();
    const std::string of = " WHERE [JobID] = " + std::to_string(newJob) + " AND [VersionNo] = " +
                           std::to_string(newVersion);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits]" + of +
                    " AND [DevType] = 1024 AND [CktNo] NOT IN (SELECT [IptCkt] FROM [SwInputs]" + of + ")"),
              0);

    // Build Job: the version is built and marked.
    ZQTestPrompt().Clear();
    doc.SetWriteProtected(false);
    doc.OnBuildJob();
    EXPECT_TRUE(doc.IsLocked()) << LastMessage();
    for (size_t i = 0; i < std::size(formats); ++i) {
      const auto& f = formats[i];
      const std::string path = out.File(name + "-imported-" + std::to_string(f.filter) + "." + f.ext);
      ZQTestPrompt().Clear();
      EXPECT_EQ(doc.ExportOpenVersion(path, f.filter), sourceExports[i]) << path << ": " << LastMessage();
    }
    // The archive, the job database and the device simulator's file.
    EXPECT_TRUE(sourceExports[0] && sourceExports[1] && sourceExports[4]);
    // The rows of every view of the job tree.
    doc.RefreshAll();
    ASSERT_NE(tree.GetModel(), nullptr);
    EXPECT_GT(ZQListEveryView(*tree.GetModel(), nullptr), 0);
    EXPECT_EQ(theApp.GetAssertCount(), traps) << "building, exporting or listing trapped";
  }
}

// The clinic job's archive carries the hazard zone's output member but not
// the zone, and a drill switch's input but not its display switch: the new
// version holds neither, and the message names both. The drill switch sits on
// a spare switch of the annunciator's display, as a job made by an earlier
// release could hold it (this one offers no zone switch on a ZQ-5190-KR).
TEST_F(ImportArchiveTest, RowsNamingWhatTheArchiveDoesNotCarryAreLeftOutAndNamed) {
  // A hazard zone that a version of the ZQ-5190-KR may hold from an older
  // database (no view of the product shows it) and a switch input.
  for (const char* sql :
       {"INSERT INTO [HazardZones] ([JobID], [VersionNo], [ZoneNo], [Tag], [Type], [CrossZoneType], [AbortType], "
        "[Delay], [SoakDelay], [ManReleaseDelay], [ManOverAbort]) VALUES (2, 1, 0, 'Lab Suppression', 1, 0, 1, 30, "
        "300, 10, 0)",
        "INSERT INTO [HazardIptCkts] ([JobID], [VersionNo], [ZoneNo], [CktNo], [CorrType]) VALUES (2, 1, 0, 5, 1)",
        "INSERT INTO [HazardOptCkts] ([JobID], [VersionNo], [ZoneNo], [CktNo], [CorrType]) VALUES (2, 1, 0, 4, 3)",
        "INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType], "
        "[Silenceable], [Tag]) VALUES (2, 1, 7, 0, 0, 1024, 1, 1, 'Drill Switch')",
        "INSERT INTO [SwInputs] ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo], [IptCkt]) VALUES (2, 1, 1, 0, "
        "18, 7)",
        "INSERT INTO [IptOptZnCorrs] ([JobID], [VersionNo], [IptCkt], [OptZnCkt]) VALUES (2, 1, 7, 0)"})
    copy.Db().Execute(sql);
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  const std::string archive = out.File("clinic.zq7Job");
  ZQTestPrompt().Clear();
  ASSERT_TRUE(doc.ExportOpenVersion(archive, 1));
  ASSERT_EQ(Count("SELECT COUNT(*) FROM [HazardOptCkts] WHERE [JobID] = 2 AND [VersionNo] = 1 AND [ZoneNo] = 0"), 1);
  // The product's panel takes no hazard zone: the export names them among
  // what the archive does not carry, before it writes.
  bool hazardNamed = false;
  for (const auto& shown : ZQTestPrompt().GetShown())
    hazardNamed = hazardNamed || shown.text.find("- hazard zones\n") != std::string::npos;
  EXPECT_TRUE(hazardNamed);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = 2 AND [VersionNo] = 1 AND [Tag] = "
                  "'Drill Switch'"),
            1);
  const long long inputs = Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = 2 AND [VersionNo] = 1");

  doc.ImportJobFile(archive);
  ASSERT_TRUE(ZQTestPrompt().WasShown(149));
  const int16_t version = doc.GetOpenVersionNo();
  ASSERT_EQ(doc.GetOpenJobID(), 2);
  ASSERT_GT(version, 1);
  const std::string of = " WHERE [JobID] = 2 AND [VersionNo] = " + std::to_string(version);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [HazardOptCkts]" + of), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [HazardIptCkts]" + of), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits]" + of + " AND [Tag] = 'Drill Switch'"), 0);
  // Every other input came back, under its own number.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits]" + of), inputs - 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits] a JOIN [InputCircuits] b ON b.[CktNo] = a.[CktNo] AND "
                  "b.[Tag] = a.[Tag] AND b.[JobID] = 2 AND b.[VersionNo] = 1 WHERE a.[JobID] = 2 AND a.[VersionNo] = " +
                  std::to_string(version)),
            inputs - 1);
  const std::string message = LastMessage();
  EXPECT_NE(message.find(ZQFormat(ZQLoadString(149).c_str(), 2, version)), std::string::npos) << message;
  EXPECT_NE(message.find("Drill Switch"), std::string::npos) << message;
}

// Switch inputs without a display switch, each followed by ordinary inputs:
// the import leaves out exactly the switch inputs, every ordinary input comes
// back in its order, and the message names the left-out ones in ascending
// order. (Leaving them out from the lowest number up would lose an ordinary
// input and name the wrong one.)
TEST_F(ImportArchiveTest, SeveralSwitchInputsWithoutDisplaySwitchAreLeftOutAndTheOthersKeepTheirOrder) {
  const std::string v1 = " WHERE [JobID] = 2 AND [VersionNo] = 1";
  const long long first = Count("SELECT COUNT(*) FROM [InputCircuits]" + v1);
  ASSERT_GT(first, 0);
  // After the existing inputs: switch, ordinary, ordinary, switch, ordinary.
  // The switch inputs sit on spare switches of the annunciator's display (as
  // a job of an earlier release could hold them); the ordinary ones are
  // smoke detectors at free addresses of loop 1.
  const char* added[] = {"S:Drill A", "O:Lobby", "O:Stairs", "S:Drill B", "O:Roof"};
  int cktNo = static_cast<int>(first);
  int address = 30, spareSwitch = 18;
  for (const char* a : added) {
    const auto ckt = CDaoVariant(static_cast<int16_t>(cktNo++));
    const auto tag = CDaoVariant(std::string(a + 2));
    if (a[0] == 'S') {
      copy.Db().Execute("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], "
                        "[ProcessType], [Silenceable], [Tag]) VALUES (2, 1, ?, 0, 0, 1024, 1, 1, ?)",
                        {ckt, tag});
      copy.Db().Execute("INSERT INTO [SwInputs] ([JobID], [VersionNo], [CPUNo], [FrameNo], [SwitchNo], [IptCkt]) "
                        "VALUES (2, 1, 1, 0, ?, ?)",
                        {CDaoVariant(static_cast<uint8_t>(spareSwitch++)), ckt});
    } else {
      copy.Db().Execute("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], "
                        "[ProcessType], [Silenceable], [Tag]) SELECT 2, 1, ?, [LoopNo], ?, [DevType], [ProcessType], "
                        "[Silenceable], ? FROM [InputCircuits]" + v1 + " AND [CktNo] = 0",
                        {ckt, CDaoVariant(static_cast<int16_t>(address++)), tag});
    }
  }
  auto tags = [&](int16_t version) {
    return copy.Db()
        .GetValue("SELECT GROUP_CONCAT([Tag], '|') FROM (SELECT [Tag] FROM [InputCircuits] WHERE [JobID] = 2 AND "
                  "[VersionNo] = " +
                  std::to_string(version) + " ORDER BY [CktNo])")
        .AsText();
  };
  const std::string before = tags(1);
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  const std::string archive = out.File("switches.zq7Job");
  ASSERT_TRUE(doc.ExportOpenVersion(archive, 1)) << LastMessage();

  doc.ImportJobFile(archive);
  ASSERT_TRUE(ZQTestPrompt().WasShown(149));
  const int16_t version = doc.GetOpenVersionNo();
  ASSERT_EQ(doc.GetOpenJobID(), 2);
  ASSERT_GT(version, 1);
  std::string expected = before;
  for (const char* gone : {"|Drill A", "|Drill B"}) expected.erase(expected.find(gone), std::strlen(gone));
  EXPECT_EQ(tags(version), expected);
  EXPECT_EQ(Count("SELECT MAX([CktNo]) + 1 - COUNT(*) FROM [InputCircuits] WHERE [JobID] = 2 AND [VersionNo] = " +
                  std::to_string(version)),
            0);  // numbered without gaps
  EXPECT_EQ(tags(1), before);  // the exported version is left as it was

  std::vector<std::string> named;
  const std::string message = LastMessage();
  for (size_t at = message.find("Input circuit "); at != std::string::npos;
       at = message.find("Input circuit ", at + 1))
    named.push_back(message.substr(at, message.find(" was left out", at) - at));
  EXPECT_EQ(named, (std::vector<std::string>{"Input circuit " + std::to_string(first) + " \"Drill A\"",
                                             "Input circuit " + std::to_string(first + 3) + " \"Drill B\""}))
      << message;
}

// An archive whose output device table names a loop the archive does not
// carry, for two outputs each followed by others: the import leaves out
// exactly those two, numbers the rest down without gaps in their order
// (every table built from the outputs counts them), and their delays and
// correlations follow them.
TEST_F(ImportArchiveTest, OutputsOfAMissingLoopAreLeftOutAndTheOthersAreNumberedWithoutGaps) {
  const std::string v1 = " WHERE [JobID] = 1 AND [VersionNo] = 1";
  // Outputs 5 and 9 of sample job 1 are on loop 1: their address words get
  // loop 9, which the job has not.
  ASSERT_EQ(Count("SELECT COUNT(*) FROM [LoopConfig]" + v1 + " AND [LoopNo] = 9"), 0);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM [OutputCircuits]" + v1 + " AND [CktNo] IN (5, 9) AND [LoopNo] = 1"), 2);
  auto outputs = [&](const std::string& of, const std::string& except) {
    return copy.Db()
        .GetValue("SELECT GROUP_CONCAT(x, '|') FROM (SELECT [LoopNo] || '.' || [DevAddr] || '.' || [DevType] || "
                  "'.' || [Delay] AS x FROM [OutputCircuits]" +
                  of + except + " ORDER BY [CktNo])")
        .AsText();
  };
  auto correlations = [&](const std::string& version, const std::string& except) {
    return copy.Db()
        .GetValue("SELECT GROUP_CONCAT(x, '|') FROM (SELECT c.[IptCkt] || '>' || o.[LoopNo] || '.' || o.[DevAddr] AS "
                  "x FROM [IOCorrs] c JOIN [OutputCircuits] o ON o.[JobID] = c.[JobID] AND o.[VersionNo] = "
                  "c.[VersionNo] AND o.[CktNo] = c.[OptCkt] WHERE c.[JobID] = 1 AND c.[VersionNo] = " +
                  version + except + " ORDER BY 1)")
        .AsText();
  };
  const std::string before = outputs(v1, " AND [CktNo] NOT IN (5, 9)");
  const std::string correlated = correlations("1", " AND o.[CktNo] NOT IN (5, 9)");
  const long long count = Count("SELECT COUNT(*) FROM [OutputCircuits]" + v1);
  ASSERT_GT(count, 10);
  ASSERT_NE(correlated, "");

  std::vector<uint8_t> stream = ZQExportArchiveStream(1, 1, out.Path());
  ASSERT_FALSE(stream.empty());
  size_t image = 0;
  for (const CZQStreamDamage::ClassTag& t : CZQStreamDamage::FindClassTags(stream))
    if (std::string(stream.begin() + static_cast<std::ptrdiff_t>(t.name),
                    stream.begin() + static_cast<std::ptrdiff_t>(t.data)) == "CZQSCU640OptDevInfo")
      image = t.data + 23;  // after the base record
  ASSERT_NE(image, 0u);
  // Entries of 4 bytes: device type, then the address word (loop in its
  // top four bits), most significant byte first.
  for (const size_t ckt : {5u, 9u}) {
    uint8_t& high = stream[image + 4 * ckt + 2];
    ASSERT_EQ(high >> 4, 1) << ckt;
    high = static_cast<uint8_t>(0x90 | (high & 0x0F));
  }
  const std::string archive = out.File("missing-loop.zq7Job");
  ZQWriteJobArchive(archive, 1, 1, stream, out.Path());

  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);
  doc.ImportJobFile(archive);
  ASSERT_TRUE(ZQTestPrompt().WasShown(149)) << LastMessage();
  const int16_t version = doc.GetOpenVersionNo();
  ASSERT_EQ(doc.GetOpenJobID(), 1);
  const std::string of = " WHERE [JobID] = 1 AND [VersionNo] = " + std::to_string(version);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [OutputCircuits]" + of), count - 2);
  EXPECT_EQ(Count("SELECT MAX([CktNo]) + 1 - COUNT(*) FROM [OutputCircuits]" + of), 0);  // no gaps
  EXPECT_EQ(outputs(of, ""), before);
  EXPECT_EQ(correlations(std::to_string(version), ""), correlated);
  EXPECT_TRUE(CZQReferenceMap::Get().FindDanglingReferences(copy.Db(), 1, version).empty());
  EXPECT_EQ(outputs(v1, " AND [CktNo] NOT IN (5, 9)"), before);  // the exported version is left as it was
  const std::string message = LastMessage();
  EXPECT_NE(message.find("[OutputCircuits] row(s) were left out"), std::string::npos) << message;
  EXPECT_NE(message.find("[OutputCircuits] rows after those left out were numbered down"), std::string::npos)
      << message;
}

TEST_F(ImportArchiveTest, ProductNotServedIsRefusedBeforeTheNewVersionDialog) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);  // a ZQ-6400-KR job (product type 5)
  const std::string archive = out.File("job1.zq7Job");
  ASSERT_TRUE(doc.ExportOpenVersion(archive, 1));
  const long long versions = Versions();
  theApp.ReadProductMask(std::string("95"));  // every product but 5
  ZQTestPrompt().Clear();
  doc.ImportJobFile(archive);
  EXPECT_TRUE(ZQTestPrompt().WasShown(1411));
  EXPECT_NE(LastMessage().find("ZQ-6400-KR"), std::string::npos) << LastMessage();
  EXPECT_TRUE(shell.newVersionJobName.empty()) << "the New Job Version dialog opened";
  EXPECT_EQ(Versions(), versions);
}

TEST_F(ImportArchiveTest, ParameterTypeWithoutLevelsIsRefusedByTheExportNotByItsImport) {
  // Another program stored a device parameter type that the reference holds
  // no sensitivity levels for: an archive of it could never be imported
  // again, so the export refuses it and names why.
  for (const char* type : {"1000", "255", "32767"}) {
    SCOPED_TRACE(type);
    {
      CZQSqliteDb other(copy.JobDbPath());
      other.Exec(std::string("UPDATE [Options] SET [DevParamType] = ") + type + " WHERE JobID = 4 AND VersionNo = 1");
    }
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(4, 1);
    const std::string archive = out.File(std::string("job4-") + type + ".zq7Job");
    ZQTestPrompt().Clear();
    EXPECT_FALSE(doc.ExportOpenVersion(archive, 1));
    EXPECT_NE(LastMessage().find("SYSDevLevels"), std::string::npos) << LastMessage();
    EXPECT_FALSE(fs::exists(archive));
  }
  // A parameter type with levels goes out and comes back.
  {
    CZQSqliteDb other(copy.JobDbPath());
    other.Exec("UPDATE [Options] SET [DevParamType] = 1 WHERE JobID = 4 AND VersionNo = 1");
  }
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(4, 1);
  const std::string archive = out.File("job4.zq7Job");
  ASSERT_TRUE(doc.ExportOpenVersion(archive, 1)) << LastMessage();
  ZQTestPrompt().Clear();
  doc.ImportJobFile(archive);
  EXPECT_TRUE(ZQTestPrompt().WasShown(149)) << LastMessage();
}

TEST_F(ImportArchiveTest, CpuOfATypeTheReferenceLacksIsRefusedByTheExportNotLeftOut) {
  // Another program stored a CPU type that [SYSCPUTypes] does not hold, or
  // 255, which the CPU table holds as no CPU: the CPU would drop out of the
  // CPU table, and an archive without CPU 0 could never be imported again (an
  // annunciator's frames came back without their CPU), nor a panel be sent
  // the CPU. The export refuses and names the CPU; no file is written.
  const struct {
    int cpu;
    const char* type;
  } cases[] = {{0, "200"}, {0, "65535"}, {1, "200"}, {1, "255"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cpu) + " " + c.type);
    const std::string row = " WHERE JobID = 4 AND VersionNo = 1 AND CPUNo = " + std::to_string(c.cpu);
    const long long stored = Count("SELECT [CPUType] FROM [CPUConfig]" + row);
    {
      CZQSqliteDb other(copy.JobDbPath());
      other.Exec(std::string("UPDATE [CPUConfig] SET [CPUType] = ") + c.type + row);
    }
    const long long versions = Versions();
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(4, 1);
    const std::string archive = out.File("job4-cpu" + std::to_string(c.cpu) + "-" + c.type + ".zq7Job");
    ZQTestPrompt().Clear();
    EXPECT_FALSE(doc.ExportOpenVersion(archive, 1));
    EXPECT_NE(LastMessage().find("gSCUCPUTypes"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("CPUNo " + std::to_string(c.cpu)), std::string::npos) << LastMessage();
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(Versions(), versions);
    CZQSqliteDb other(copy.JobDbPath());
    other.Exec("UPDATE [CPUConfig] SET [CPUType] = " + std::to_string(stored) + row);
  }
}

TEST_F(ImportArchiveTest, LedGroupOfATypeTheReferenceLacksIsRefusedByTheExportNotLeftOut) {
  // Another program stored an LED type that [SYSLedTypes] does not hold, or
  // one the byte column cannot hold: the LED tables pick what they send for
  // an LED by its group's type, so the group's LEDs would drop out of the
  // panel's tables and of the archive (job 1 came back with two LEDs fewer,
  // every later LED index shifted). The export refuses and names the group;
  // no file is written.
  const struct {
    int group;  // of job 1, version 1
    const char* type;
    const char* table;
  } cases[] = {
      {0, "32767", "gFPULedLookup"},        // a group LED of the main panel
      {0, "255", "gFPULedLookup"},          // a byte, but no type
      {0, "344", "gFPULedLookup"},          // read as a byte it would be 88
      {0, "-1", "gFPULedLookup"},           //
      {1, "32767", "gFPULedLookup"},        // the second LED of that pair
      {6, "32767", "gFPULedLookup"},        // a bypass zone LED pair
      {21, "32767", "gRAU640GrpLedLookup"}, // a group LED of an annunciator
  };
  const auto setType = [&](int group, const std::string& type) {
    CZQSqliteDb other(copy.JobDbPath());
    other.Exec("UPDATE [LedDefinitions] SET [LedType] = " + type +
               " WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = " + std::to_string(group));
  };
  const std::string ofGroup = " FROM [LedDefinitions] WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = ";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + " " + c.type);
    const long long stored = Count("SELECT [LedType]" + ofGroup + std::to_string(c.group));
    setType(c.group, c.type);
    const long long versions = Versions();
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(1, 1);
    const std::string archive = out.File("job1-led" + std::to_string(c.group) + "-" + c.type + ".zq7Job");
    ZQTestPrompt().Clear();
    EXPECT_FALSE(doc.ExportOpenVersion(archive, 1));
    EXPECT_NE(LastMessage().find(c.table), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("LedGrp " + std::to_string(c.group) + " "), std::string::npos) << LastMessage();
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(Versions(), versions);
    setType(c.group, std::to_string(stored));
  }

  // A type the reference holds goes out and comes back with every LED.
  setType(0, "89");
  const std::string cpu0 = " FROM [LedLookup] WHERE JobID = 1 AND CPUNo = 0 AND VersionNo = ";
  const long long leds = Count("SELECT COUNT(*)" + cpu0 + "1");
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);
  const std::string archive = out.File("job1-led0-89.zq7Job");
  ASSERT_TRUE(doc.ExportOpenVersion(archive, 1)) << LastMessage();
  ZQTestPrompt().Clear();
  doc.ImportJobFile(archive);
  ASSERT_TRUE(ZQTestPrompt().WasShown(149)) << LastMessage();
  ASSERT_EQ(doc.GetOpenJobID(), 1);
  const std::string version = std::to_string(doc.GetOpenVersionNo());
  EXPECT_EQ(Count("SELECT COUNT(*)" + cpu0 + version), leds);
  EXPECT_EQ(Count("SELECT d.[LedType] FROM [LedLookup] l JOIN [LedDefinitions] d ON d.JobID = l.JobID AND "
                  "d.VersionNo = l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = 1 AND l.CPUNo = 0 AND "
                  "l.FrameNo = 0 AND l.LedNo = 0 AND l.VersionNo = " + version),
            89);
}

// Opens `path` for writing once the test has waited long enough for an
// import that should have refused it: a FIFO that an import opened for
// reading would hold it until then.
void Unblock(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
}

TEST_F(ImportArchiveTest, ArchivesThatAreNoRegularFileAreRefused) {
  const std::string fifo = out.File("fifo.zq7Job");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = out.File("folder.zq7Job");
  fs::create_directory(folder);
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  const long long versions = Versions();
  for (const std::string& path : {fifo, folder, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    ZQTestPrompt().Clear();
    auto done = std::async(std::launch::async, [&] { doc.ImportJobFile(path); });
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the import waits for a writer";
      Unblock(path);
    }
    done.get();
    EXPECT_TRUE(ZQTestPrompt().WasShown(1000 + ZQERR_FILE_ACCESS)) << LastMessage();
    EXPECT_NE(LastMessage().find("not a regular file"), std::string::npos) << LastMessage();
    EXPECT_TRUE(shell.newVersionJobName.empty());
    EXPECT_EQ(Versions(), versions);
  }
}

TEST_F(ImportArchiveTest, DataBeyondWhatAJobCanHoldAreRefused) {
  // An archive of job 1 (a ZQ-6400-KR job) whose entry expands to one byte
  // more than the largest structure stream of such a job (zeros: a few
  // kilobytes packed).
  const uint64_t bound = CZQJobData::GetArchiveBounds(5).bytes;
  ASSERT_GT(bound, 0u);
  const std::string entry = out.File("entry.bin");
  {
    std::ofstream data(entry, std::ios::binary);
    const std::vector<char> zeros(1 << 20, '\0');
    for (uint64_t left = bound + 1; left > 0;) {
      const auto n = static_cast<std::streamsize>(std::min<uint64_t>(left, zeros.size()));
      data.write(zeros.data(), n);
      left -= static_cast<uint64_t>(n);
    }
  }
  const std::string archive = out.File("bomb.zq7Job");
  {
    CZQArchFileJob writer;
    writer.Create(archive);
    writer.SetJob(1, 1);
    writer.AddFile(entry);
    writer.Close();
  }
  fs::remove(entry);
  ASSERT_LT(fs::file_size(archive), bound / 100);
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  const long long versions = Versions();
  doc.ImportJobFile(archive);
  EXPECT_TRUE(ZQTestPrompt().WasShown(1000 + ZQERR_FILE_ACCESS)) << LastMessage();
  EXPECT_NE(LastMessage().find("more than a job can hold"), std::string::npos) << LastMessage();
  EXPECT_FALSE(ZQTestPrompt().WasShown(149));
  EXPECT_EQ(Versions(), versions);
  EXPECT_EQ(doc.GetOpenJobID(), 3);
}

}  // namespace
