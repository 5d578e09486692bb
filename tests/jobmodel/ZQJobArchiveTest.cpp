// Job archives: every sample job version exported and imported again (by
// the zqjob-archive driver, as processes, which fail on an assertion trap)
// gives a version equal to its source less what an archive cannot carry;
// damaged and forged structure streams, and streams of more structures
// than a job holds, give 343 and leave the database as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/maintenance/ZQJobTables.h"
#include "database/archive/ZQArchFileJob.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCULoopInfo.h"
#include "structs/ZQStructRegistry.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQRunTool.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionCompare.h"

namespace {

using SRun = SZQToolRun;

SRun RunTool(const std::string& args) { return ZQRunTool(ZQ_JOB_ARCHIVE_TOOL, args); }

// What an archive cannot bring back. A job archive carries the tables the
// panel of the job's product is sent, and nothing else: the ZQ-6400-KR and
// ZQ-5190-KR structure set has no manual-control, proving, display-message
// or hazard-zone tables, so their rows (and the LED and switch links to
// them) are not in the archive. Each row below says why it differs.
const std::set<std::string> kNotCarriedTables = {
    // not in the structure set of these products
    "ManCtrlGroups", "ManCtrlIpts", "ManCtrlOpts", "DisplayManCtrlGrps", "LedManCtrlStat", "SwManCtrl",
    "ProvingCtrl", "ProvingIpts", "DisplayProvingCtrl", "LedProvingStat", "Messages", "DisplayIptCkts",
    "DisplayOptCkts", "HazardZones",
    // hazard members name hazard zones, which the set does not carry: an
    // import leaves them out
    "HazardIptCkts", "HazardOptCkts",
    // the frame list's extraction adds the standard switches of each
    // annunciator frame type, whether the source had them or not
    "SwComCtrl",
    // LEDs: the main panel's group LED lookup is sent empty, so the main
    // panel's group LEDs (definitions, positions, input and output lists) do
    // not come back; the extraction adds the standard LEDs of each frame and
    // numbers the LED groups anew (the bypass zone LED pairs do come back:
    // ZQBypassLedRoundTripTest compares them by where they are)
    "LedDefinitions", "LedLookup", "LedIpts", "LedOpts", "LedComCtlStat", "LedQueueStat",
    // an imported version holds a row for every status, defaults where the source had none
    "StatusFlags",
};

// Columns whose values the panel is never sent, so that an archive cannot
// hold them:
// - the options of the display and printer the set has no table for, and
//   the names of CPUs and displays;
// - the proving time (no proving table in the set);
// - a remote-switch value of an input that is no remote switch;
// - the input codes of the coded system and the non-coded flag of outputs
//   while the version is no coded system;
// - a circuit's positive alarm sequence while the version's global flag is off;
// - sensitivities of devices without sensitivity levels, and the
//   advanced-property indexes of AP devices (their values are sent);
// - the class A flag of I/O-loop outputs;
// - the device types of advanced properties, which come back in the AP
//   family of the table that carries them;
// - the LED group of a bypass group: LED groups are numbered anew.
const std::set<std::string> kNotCarriedColumns = {
    "CPUConfig.Printer", "CPUConfig.ManEnableMenu", "CPUConfig.IncrLampTest",
    "CPUConfig.Tag", "DisplayConfig.Tag", "DisplayConfig.ALAutoProgram", "DisplayConfig.ALManualEnable",
    "DisplayConfig.TimeFmt", "Options.ProvingCktTm", "InputCircuits.RemoteSw", "InputCircuits.Code",
    "InputCircuits.CodeCycles", "OutputCircuits.NonCoded", "InputCircuits.PosAlmSeq", "InputCircuits.DaySens",
    "InputCircuits.NightSens", "InputCircuits.AdvDayParamIdx", "InputCircuits.AdvNightParamIdx",
    "OutputCircuits.ClassA", "AdvProperties.DevType", "BypGrps.LEDGrp",
};

std::vector<std::string> ComparedTables() {
  std::vector<std::string> tables;
  for (const SZQJobTable& t : ZQJobTables()) {
    const std::string name = t.m_pszName;
    if (name == "Jobs" || name == "JobVersions" || kNotCarriedTables.count(name)) continue;
    tables.push_back(name);
  }
  return tables;
}

TEST(JobArchive, EverySampleVersionComesBackEqual) {
  CZQJobFixture fx;
  CZQTempDir dir;
  const auto versions = ZQKrSampleVersions(fx.Path());
  ASSERT_GE(versions.size(), 5u);
  fx.CloseDb();
  for (const auto& [job, version] : versions) {
    SCOPED_TRACE("Job" + std::to_string(job) + "-" + std::to_string(version));
    const std::string archive = dir.File("J" + std::to_string(job) + "-" + std::to_string(version) + ".zq7Job");
    const SRun exported = RunTool("--db '" + fx.Path() + "' export " + std::to_string(job) + " " +
                              std::to_string(version) + " '" + archive + "'");
    ASSERT_EQ(exported.status, 0) << exported.out;
    const SRun imported = RunTool("--db '" + fx.Path() + "' import '" + archive + "'");
    ASSERT_EQ(imported.status, 0) << imported.out;
    int newJob = -1;
    int newVersion = -1;
    std::istringstream(ZQLastLine(imported.out)) >> newJob >> newVersion;
    // The archive's job GUID finds the job: a new version of it.
    EXPECT_EQ(newJob, job);
    EXPECT_GT(newVersion, version);
    const std::vector<std::string> diffs = ZQCompareVersions(fx.Path(), job, version, newVersion, ComparedTables(), kNotCarriedColumns);
    EXPECT_TRUE(diffs.empty()) << [&] {
      std::string all;
      for (size_t i = 0; i < diffs.size() && i < 40; ++i) all += diffs[i] + "\n";
      return all;
    }();
  }
}

// A job database open in this process, with a structure stream of sample
// job 1 version 1 to forge.
class JobArchiveForgery : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string stream = m_dir.File("stream.bin");
    CZQJobData data;
    CZQConsoleWarningsPrompt console(stderr);
    data.SetWarningsPrompt(&console);
    ASSERT_TRUE(data.ExportJobArchive(1, 1, stream));
    std::ifstream in(stream, std::ios::binary);
    m_stream.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_GT(m_stream.size(), 100u);
  }
  // Imports an archive whose entry holds `bytes`; the error code (0: none).
  int Import(const std::vector<uint8_t>& bytes) {
    const std::string entry = m_dir.File("entry.bin");
    {
      std::ofstream out(entry, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string path = m_dir.File("forged.zq7Job");
    {
      CZQArchFileJob archive;
      archive.Create(path);
      archive.SetJob(1, 1);
      archive.AddFile(entry);
      archive.Close();
    }
    CZQJobData data;
    try {
      ZQImportJobArchiveFile(data, path, {});
    } catch (const CZQError& e) {
      return e.GetCode();
    }
    return 0;
  }
  long long Count(const char* sql) {
    CZQSqliteDb raw(m_copy.JobDbPath(), true);
    return raw.Int(sql);
  }

  CZQDbTestCopy m_copy;
  CZQTempDir m_dir;
  std::vector<uint8_t> m_stream;
};

TEST_F(JobArchiveForgery, DamagedStreamsGive343AndChangeNothing) {
  const long long versions = Count("SELECT COUNT(*) FROM JobVersions");
  const long long inputs = Count("SELECT COUNT(*) FROM InputCircuits");
  const uint32_t length = m_stream[0] | (m_stream[1] << 8);
  std::vector<std::vector<uint8_t>> forged;
  // cut after the description, inside the CPU types, inside the last structure
  for (size_t cut : {size_t(4) + length, size_t(4) + length + 30, m_stream.size() - 3, m_stream.size() / 2})
    forged.emplace_back(m_stream.begin(), m_stream.begin() + static_cast<std::ptrdiff_t>(cut));
  // a description length below 0 and one beyond the data
  for (int32_t bad : {-1, 5000}) {
    std::vector<uint8_t> b = m_stream;
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(static_cast<uint32_t>(bad) >> (8 * i));
    forged.push_back(b);
  }
  // a class the program does not have
  {
    std::vector<uint8_t> b = m_stream;
    const std::string name = "CZQSCUCPUTypes";
    auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
    ASSERT_NE(at, b.end());
    *(at + 13) = 'X';
    forged.push_back(b);
  }
  for (size_t i = 0; i < forged.size(); ++i) {
    EXPECT_EQ(Import(forged[i]), 343) << "forgery " << i;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions"), versions) << "forgery " << i;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits"), inputs) << "forgery " << i;
  }
}

TEST_F(JobArchiveForgery, LoopInformationFirstGives343) {
  const long long versions = Count("SELECT COUNT(*) FROM JobVersions");
  CZQJobData data;
  data.BuildSingles(1, 1, 5, 0x01080000, 6);
  std::vector<uint8_t> bytes;
  CZQObjArchive ar(bytes);
  ar << int32_t{0};
  ar.WriteObject(data.GetLoopInfo());
  ar.WriteObject(data.GetCPUTypes());
  EXPECT_EQ(Import(bytes), 343);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions"), versions);

  // Only the CPU types and the loop information: a version without
  // options, which no build takes, is not written.
  std::vector<uint8_t> singles;
  CZQObjArchive ok(singles);
  ok << int32_t{0};
  ok.WriteObject(data.GetCPUTypes());
  ok.WriteObject(data.GetLoopInfo());
  EXPECT_EQ(Import(singles), ZQERR_NO_JOB_RECORDS);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions"), versions);
}

TEST_F(JobArchiveForgery, MoreThanAJobHoldsGives343) {
  const long long versions = Count("SELECT COUNT(*) FROM JobVersions");
  CZQJobData data;
  data.BuildSingles(1, 1, 5, 0x01080000, 6);
  const CZQJobData::ZQArchiveBounds& bounds = CZQJobData::GetArchiveBounds(5);  // the archive's product
  // Either bound alone: one small record more than the structure set of
  // such a job with every loop holds, or few records of a class with a
  // large image, together larger than the set's images.
  const struct {
    const char* className;
    size_t count;
  } cases[] = {
      {"CZQTMUClockAdjust", bounds.structures + 1},
      {"CZQDSUMessages", bounds.images / 65535 + 1},
  };
  ASSERT_LT(cases[1].count, bounds.structures);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    const CZQRuntimeClass* cls = CZQStructRegistry().FindClass(c.className);
    ASSERT_NE(cls, nullptr);
    std::vector<std::unique_ptr<CZQObject>> many;
    for (size_t i = 0; i < c.count; ++i) many.emplace_back(cls->CreateObject());
    std::vector<uint8_t> bytes;
    CZQObjArchive ar(bytes);
    ar << int32_t{0};
    ar.WriteObject(data.GetCPUTypes());
    ar.WriteObject(data.GetLoopInfo());
    for (const auto& s : many) ar.WriteObject(s.get());
    EXPECT_EQ(Import(bytes), 343);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions"), versions);
  }
}

}  // namespace

namespace {

// The warnings dialog of the archive's build, answered as scripted.
struct SAnswerWarnings : IZQWarningsPrompt {
  explicit SAnswerWarnings(int a) : answer(a) {}
  int ShowWarnings(const CZQWarningsListModel&) override {
    ++asked;
    return answer;
  }
  int answer;
  int asked = 0;
};

// An archive written over a file of the same name replaces it only when it
// is whole: a stop at the warnings leaves the file as it was, and nothing of
// the new archive beside it.
// The stream's copy of the version's description holds its first 255
// characters as 8-bit text, one byte each, never part of a character; a
// description with a character that has no 8-bit form is refused.
TEST(JobArchive, TheStreamsDescriptionCountsCharacters) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string description;
    std::string bytes;  // empty: refused
  } cases[] = {
      {repeat("\xC3\xA9", 254), std::string(254, '\xE9')},
      {repeat("\xC3\xA9", 255), std::string(255, '\xE9')},
      {repeat("\xC3\xA9", 256), std::string(255, '\xE9')},
      {repeat("\xE2\x82\xAC", 300), std::string(255, '\x80')},  // 900 bytes
      {"Loop \xE6\xBC\xA2", ""},
  };
  CZQDbTestCopy copy;
  CZQTempDir dir;
  const std::string stream = dir.File("stream.bin");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description.size());
    copy.Db().Execute("UPDATE [JobVersions] SET [Description] = ? WHERE [JobID] = 1 AND [VersionNo] = 1",
                      {CDaoVariant(c.description)});
    CZQJobData data;
    CZQConsoleWarningsPrompt console(stderr);
    data.SetWarningsPrompt(&console);
    if (c.bytes.empty()) {
      try {
        data.ExportJobArchive(1, 1, stream);
        ADD_FAILURE() << "written";
      } catch (const CZQError& e) {
        EXPECT_EQ(e.GetCode(), 223);
      }
      continue;
    }
    ASSERT_TRUE(data.ExportJobArchive(1, 1, stream));
    std::ifstream in(stream, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(all.size(), 4 + c.bytes.size());
    const uint32_t length = static_cast<uint8_t>(all[0]) | static_cast<uint8_t>(all[1]) << 8 |
                            static_cast<uint8_t>(all[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(all[3])) << 24;
    EXPECT_EQ(length, c.bytes.size());
    EXPECT_EQ(all.substr(4, c.bytes.size()), c.bytes);
  }
}

TEST(JobArchive, AStopAtTheWarningsLeavesAFileOfTheSameNameAsItWas) {
  CZQDbTestCopy copy;
  // Inputs that nothing correlates: the build warns.
  copy.Db().Execute("DELETE FROM [IOCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  copy.Db().Execute("DELETE FROM [IptOptZnCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  CZQTempDir dir;
  const std::string path = dir.File("Job1-01.zq7Job");
  const std::string old = "an archive of last week";
  std::ofstream(path, std::ios::binary) << old;
  auto contents = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  auto entries = [&] { return std::distance(std::filesystem::directory_iterator(dir.Path()), {}); };
  {
    SAnswerWarnings cancel(ZQ_IDCANCEL);
    CZQJobData data;
    data.SetWarningsPrompt(&cancel);
    EXPECT_FALSE(ZQExportJobArchiveFile(data, 1, 1, path));
    EXPECT_EQ(cancel.asked, 1);
    EXPECT_EQ(contents(), old);
    EXPECT_EQ(entries(), 1);
  }
  SAnswerWarnings ok(ZQ_IDOK);
  CZQJobData data;
  data.SetWarningsPrompt(&ok);
  EXPECT_TRUE(ZQExportJobArchiveFile(data, 1, 1, path));
  EXPECT_EQ(entries(), 1);
  CZQArchFileJob archive;
  ASSERT_EQ(archive.Open(path), 1);
}

}  // namespace
