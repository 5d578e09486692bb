// Damaged job archives and job databases imported as the user imports them
// (Import Job of the job document): thousands of damaged inputs made by a
// seeded generator from the sample versions. Each is refused with its error,
// no assertion trap and the database as it was, or imported into a version
// that every command can use (views, print, "/b", exports).
//
// ZQ_FUZZ_CASES and ZQ_FUZZ_SECONDS raise the number of cases and the time
// bound of a run; ZQ_FUZZ_SEED changes the seed; ZQ_FUZZ_KEEP names a folder
// that keeps every input that failed, for the set of damaged archives kept as
// test data.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/archive/ZQArchFileJob.h"
#include "database/maintenance/ZQJobTables.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "structs/ZQStructRegistry.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/app/ZQVersionUse.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQDamage.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQFuzzBounds.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQKeptDamage.h"

namespace fs = std::filesystem;

namespace {

class ImportFuzz : public ::testing::Test {
protected:
  ImportFuzz() {
    theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path());
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.Path());
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    shell.newVersion = ZQNewVersionResult{"Fuzz", "Damaged input"};
    ZQTestPrompt().Clear();
    for (const auto& row : copy.Rows("SELECT v.JobID, v.VersionNo FROM JobVersions v JOIN Jobs j ON j.JobID = "
                                     "v.JobID WHERE j.ProductType IN (5, 6) AND v.JobID > 0 ORDER BY 1, 2"))
      samples.emplace_back(static_cast<int16_t>(std::stoi(row[0])), static_cast<int16_t>(std::stoi(row[1])));
    for (const auto& row : copy.Rows("SELECT JobID, VersionNo FROM JobVersions"))
      keysBefore += std::string(keysBefore.empty() ? "" : ",") + "(" + row[0] + "," + row[1] + ")";
    versionsBefore = Versions();
    jobsBefore = copy.Count("SELECT COUNT(*) FROM [Jobs]");
    rowsBefore = RowsOfSampleVersions();
  }
  ~ImportFuzz() override {
    for (const char* e : {"JobFilePath", "BuildFilePath"}) theApp.GetProfile().Remove("Folders", e);
  }

  long long Versions() { return copy.Count("SELECT COUNT(*) FROM [JobVersions]"); }
  // The row count of every job table in the versions the sample holds.
  std::map<std::string, long long> RowsOfSampleVersions() {
    std::map<std::string, long long> rows;
    for (const SZQJobTable& t : ZQJobTables())
      rows[t.m_pszName] = copy.Count(std::string("SELECT COUNT(*) FROM [") + t.m_pszName +
                                     "] WHERE ([JobID], [VersionNo]) IN (VALUES " + keysBefore + ")");
    return rows;
  }
  // Rows of a job table whose version is not in [JobVersions].
  std::vector<std::string> OrphanRows() {
    std::vector<std::string> orphans;
    for (const SZQJobTable& t : ZQJobTables()) {
      const long long n = copy.Count(std::string("SELECT COUNT(*) FROM [") + t.m_pszName +
                                     "] r WHERE NOT EXISTS (SELECT 1 FROM [JobVersions] v WHERE v.[JobID] = "
                                     "r.[JobID] AND v.[VersionNo] = r.[VersionNo])");
      if (n) orphans.push_back(std::string(t.m_pszName) + ": " + std::to_string(n));
    }
    return orphans;
  }

  // The text of the last message shown, empty when none.
  static std::string LastMessage() {
    const auto& shown = ZQTestPrompt().GetShown();
    return shown.empty() ? std::string() : shown.back().text;
  }

  // One damaged input imported by Import Job; a failure names `what` and
  // keeps the input when asked to. Returns whether it was imported, and the
  // string id of the import's last message in `message`.
  bool ImportCase(CZQJobDoc& doc, CZQJobNodeTree& tree, const std::string& path, const std::string& what,
                  int* messageId = nullptr) {
    const long long versions = Versions();
    const int16_t openJob = doc.GetOpenJobID(), openVersion = doc.GetOpenVersionNo();
    CZQExpectAsserts traps;
    ZQTestPrompt().Clear();
    doc.ImportJobFile(path);
    const bool imported = ZQTestPrompt().WasShown(149);
    const std::string message = LastMessage();
    if (messageId) *messageId = ZQTestPrompt().GetShown().empty() ? 0 : ZQTestPrompt().GetShown().back().stringId;
    std::vector<std::string> faults;
    if (traps.Count()) faults.push_back("trap at " + traps.First() + " importing");
    if (message.find("Unknown error") != std::string::npos) faults.push_back("message: " + message);
    if (!imported) {
      if (Versions() != versions) faults.push_back("the refusal changed [JobVersions]");
      if (message.empty()) faults.push_back("refused without a message");
    } else {
      const int16_t job = doc.GetOpenJobID(), version = doc.GetOpenVersionNo();
      for (const std::string& f : ZQVersionUseFaults(doc, tree, copy.Db(), job, version, out))
        faults.push_back(f);
      if (traps.Count()) faults.push_back("trap at " + traps.First() + " using the version");
      doc.SetActiveJob(openJob, openVersion);
      copy.Db().DeleteJobVersion(job, version);
    }
    // One input of each outcome, for the kept set of damaged inputs.
    if (const char* sample = std::getenv("ZQ_FUZZ_SAMPLE")) {
      const auto& shown = ZQTestPrompt().GetShown();
      const std::string outcome = imported ? std::string("imported")
                                           : "refused-" + std::to_string(shown.empty() ? 0 : shown.back().stringId);
      if (outcomes.insert(outcome + what.substr(0, 3)).second)
        fs::copy_file(path, fs::path(sample) / (outcome + "-" + fs::path(path).filename().string()),
                      fs::copy_options::overwrite_existing);
    }
    if (!faults.empty()) {
      std::string all;
      for (const std::string& f : faults) all += "\n  " + f;
      ADD_FAILURE() << what << " (" << (imported ? "imported" : "refused: " + message) << "):" << all;
      if (const char* keep = std::getenv("ZQ_FUZZ_KEEP"))
        fs::copy_file(path, fs::path(keep) / fs::path(path).filename(), fs::copy_options::overwrite_existing);
    }
    return imported;
  }

  void ExpectDatabaseAsItWas() {
    EXPECT_EQ(Versions(), versionsBefore);
    EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM [Jobs]"), jobsBefore);
    EXPECT_EQ(RowsOfSampleVersions(), rowsBefore);
    const std::vector<std::string> orphans = OrphanRows();
    EXPECT_TRUE(orphans.empty()) << orphans.front();
  }

  CZQDbTestCopy copy;
  CZQTempDir out;
  CZQTestDocShell shell;
  std::vector<std::pair<int16_t, int16_t>> samples;
  std::set<std::string> outcomes;  // of the inputs sampled
  std::string keysBefore;  // the versions of the sample, as SQL row values
  long long versionsBefore = 0, jobsBefore = 0;
  std::map<std::string, long long> rowsBefore;
};

TEST_F(ImportFuzz, DamagedJobArchivesAreRefusedOrImportedWhole) {
  ASSERT_GE(samples.size(), 5u);
  std::vector<std::vector<uint8_t>> streams;
  for (const auto& [job, version] : samples) streams.push_back(ZQExportArchiveStream(job, version, out.Path()));
  for (const auto& s : streams) ASSERT_GT(s.size(), 100u);
  std::vector<std::string> classNames;
  for (const CZQStructRegistry::Entry& e : CZQStructRegistry::GetEntries()) classNames.emplace_back(e.name);

  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  CZQDamage d(ZQFuzzSeed(0));
  const SZQFuzzBounds bounds(2500, 25, 100);
  long done = 0, imported = 0;
  for (; bounds.More(done); ++done) {
    const size_t n = d.PickIndex(samples.size());
    std::vector<uint8_t> stream = streams[n];
    std::string what = "archive " + std::to_string(done) + " of " + CZQJobInfo::FormatJobName(samples[n].first, samples[n].second) + ":";
    // Most damage is done to the structure stream; some to the archive
    // file around it.
    const bool container = d.Chance(10);
    for (int k = d.Pick(1, 2); k > 0 && !container; --k)
      what += " " + CZQStreamDamage::Damage(d, stream, streams[d.PickIndex(streams.size())], classNames);
    const std::string path = out.File("damaged-" + std::to_string(done) + ".zq7Job");
    ZQWriteJobArchive(path, samples[n].first, samples[n].second, stream, out.Path());
    if (container) {
      std::vector<uint8_t> file = ZQReadFileBytes(path);
      what += " archive file " + (d.Chance(50) ? d.FlipBits(file) : d.ChangeBytes(file));
      ZQWriteFileBytes(path, file);
    }
    if (ImportCase(doc, tree, path, what)) ++imported;
    fs::remove(path);
    if (HasFailure() && !std::getenv("ZQ_FUZZ_KEEP")) break;
  }
  std::printf("%ld damaged archives, %ld imported\n", done, imported);
  EXPECT_GE(done, 100);
  ExpectDatabaseAsItWas();
}

// Every structure class the sample archives hold, its record read with a
// product, firmware or system type the program never writes (the unset
// values): each archive is refused with
// its error, or imported into a version every command can use, with no
// assertion trap on the way.
TEST_F(ImportFuzz, EveryStructureOfUnsetProductFirmwareOrSystemTypeIsRefusedOrImportedWhole) {
  ASSERT_GE(samples.size(), 5u);
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  static const struct {
    const char* what;
    size_t offset;  // in the base record
    std::vector<uint8_t> bytes;
  } kFields[] = {{"system type 255", 12, {0xFF}},
                 {"firmware -1", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
                 {"product 255", 21, {0xFF, 0x00}}};
  std::set<std::string> classesDone;
  long cases = 0;
  for (const auto& [job, version] : samples) {
    const std::vector<uint8_t> stream = ZQExportArchiveStream(job, version, out.Path());
    ASSERT_GT(stream.size(), 100u);
    for (const CZQStreamDamage::ClassTag& t : CZQStreamDamage::FindClassTags(stream)) {
      const std::string name(stream.begin() + static_cast<std::ptrdiff_t>(t.name),
                             stream.begin() + static_cast<std::ptrdiff_t>(t.data));
      if (!classesDone.insert(name).second) continue;
      for (const auto& f : kFields) {
        if (t.data + f.offset + f.bytes.size() > stream.size()) continue;
        std::vector<uint8_t> damaged = stream;
        std::copy(f.bytes.begin(), f.bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(t.data + f.offset));
        const std::string path = out.File("unset-" + std::to_string(cases) + ".zq7Job");
        ZQWriteJobArchive(path, job, version, damaged, out.Path());
        ImportCase(doc, tree, path, CZQJobInfo::FormatJobName(job, version) + ": " + name + " of " + f.what);
        fs::remove(path);
        ++cases;
      }
    }
  }
  EXPECT_GT(classesDone.size(), 50u);
  ExpectDatabaseAsItWas();
}

// A job table's column damaged in one row of the version the import copies.
std::string DamageRow(CZQDamage& d, CZQSqliteDb& raw, int16_t job, int16_t version) {
  const auto tables = ZQJobTables();
  for (int tries = 0; tries < 20; ++tries) {
    const std::string table = tables[d.PickIndex(tables.size())].m_pszName;
    const std::string of = " FROM [" + table + "] WHERE [JobID] = " + std::to_string(job) + " AND [VersionNo] = " +
                           std::to_string(version);
    const auto count = raw.Rows("SELECT COUNT(*)" + of);
    const long long rows = std::stoll(count[0][0]);
    if (rows == 0) continue;
    std::vector<std::string> columns;
    for (const auto& c : raw.Rows("SELECT name FROM pragma_table_info('" + table + "')")) columns.push_back(c[0]);
    const std::string column = columns[d.PickIndex(columns.size())];
    const std::string rowid = raw.Rows("SELECT rowid" + of + " LIMIT 1 OFFSET " +
                                       std::to_string(d.PickIndex(static_cast<size_t>(rows))))[0][0];
    const ZQSqlValue values[] = {nullptr, -1LL, 0LL, 1LL, 2LL, 7LL, 63LL, 64LL, 255LL, 256LL, 32767LL,
                                 -32768LL, 65535LL, 2147483647LL, std::string(""), std::string(300, 'Z'),
                                 std::string("\xC3\x28"), static_cast<long long>(d.Pick(0, 1 << 16))};
    const size_t v = d.PickIndex(std::size(values));
    try {
      // Foreign keys hold in the source database too: a value they refuse
      // is no damage this test can make.
      raw.Exec("UPDATE [" + table + "] SET [" + column + "] = ?1 WHERE rowid = " + rowid, {values[v]});
    } catch (const std::exception&) {
      continue;
    }
    return table + "." + column + " row " + rowid + " value " + std::to_string(v);
  }
  return "no row damaged";
}

TEST_F(ImportFuzz, DamagedJobDatabasesAreRefusedOrImportedWhole) {
  ASSERT_GE(samples.size(), 5u);
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  CZQDamage d(ZQFuzzSeed(1));
  const SZQFuzzBounds bounds(300, 20, 20);
  const std::string pristine = out.File("pristine.mdb");
  fs::copy_file(copy.JobDbPath(), pristine);
  long done = 0, imported = 0;
  for (; bounds.More(done); ++done) {
    const auto& [job, version] = samples[d.PickIndex(samples.size())];
    const std::string path = out.File("damaged-" + std::to_string(done) + ".mdb");
    fs::copy_file(pristine, path, fs::copy_options::overwrite_existing);
    std::string what = "mdb " + std::to_string(done) + " " + CZQJobInfo::FormatJobName(job, version) + ":";
    if (d.Chance(10)) {
      std::vector<uint8_t> file = ZQReadFileBytes(path);
      what += " file " + d.ChangeBytes(file, 100);
      ZQWriteFileBytes(path, file);
    } else {
      CZQSqliteDb raw(path);
      for (int k = d.Pick(1, 3); k > 0; --k) what += " " + DamageRow(d, raw, job, version);
    }
    shell.chooser = ZQJobChoice{job, version};
    if (ImportCase(doc, tree, path, what)) ++imported;
    fs::remove(path);
    if (HasFailure() && !std::getenv("ZQ_FUZZ_KEEP")) break;
  }
  std::printf("%ld damaged job databases, %ld imported\n", done, imported);
  EXPECT_GE(done, 20);
  ExpectDatabaseAsItWas();
}

// The frame of a one-frame adder changed into the first frame of a remote
// frame pair (type 7) whose second frame is not there: the tree would
// still find an adder by its first frame, but the adder's view could not
// show it. The import refuses the version, naming the frame.
TEST_F(ImportFuzz, AJobDatabaseWhoseAdderHasAFrameOfAnotherTypeIsRefused) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  const std::string path = out.File("frame-type.mdb");
  fs::copy_file(copy.JobDbPath(), path);
  {
    CZQSqliteDb raw(path);
    raw.Exec("UPDATE DisplayFrames SET FrameType = 7 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1");
  }
  shell.chooser = ZQJobChoice{2, 1};
  EXPECT_FALSE(ImportCase(doc, tree, path, "frame 1 of CPU 1 of type 7"));
  EXPECT_NE(LastMessage().find("[DisplayFrames]"), std::string::npos) << LastMessage();
  EXPECT_NE(LastMessage().find("CPU 1, Frame 2"), std::string::npos) << LastMessage();
  ExpectDatabaseAsItWas();
}

// A job database (an older file) holding sample job 2 as a job of a product
// whose adders its display frames are not: imported, the job would be one
// whose displays its tree cannot show. The import refuses it, naming the CPU
// and frame, and the database stays as it was.
TEST_F(ImportFuzz, AJobDatabaseWhoseDisplaysAreAddersOfAnotherProductIsRefused) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  const struct {
    int product;
    const char* where;
  } cases[] = {{0, "CPU 0, Frame 2, AdderType 3"}, {1, "CPU 0, Frame 2, AdderType 20"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    const std::string path = out.File("product-" + std::to_string(c.product) + ".mdb");
    fs::copy_file(copy.JobDbPath(), path);
    {
      CZQSqliteDb raw(path);
      // A job this database does not hold: imported as a new job of the file's product.
      raw.Exec("UPDATE Jobs SET ProductType = ?1, JobGUID = '{guid {6B1C1E2A-0000-4000-8000-00000000000" +
                   std::to_string(c.product) + "}}' WHERE JobID = 2",
               {static_cast<long long>(c.product)});
    }
    shell.chooser = ZQJobChoice{2, 1};
    EXPECT_FALSE(ImportCase(doc, tree, path, "job 2 of another product"));
    EXPECT_NE(LastMessage().find("[DisplayFrames]"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find(c.where), std::string::npos) << LastMessage();
    ExpectDatabaseAsItWas();
  }
}

// A job database (an older file) holding sample job 2, without its displays,
// as a job of a product that has no such system type (or no [Options] row
// at all): every capacity of such a job would be asked for a system type
// its product's limits do not answer for. The import refuses it, naming the
// system type, and the database stays as it was.
TEST_F(ImportFuzz, AJobDatabaseWhoseSystemTypeIsNoneOfItsProductIsRefused) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  const struct {
    int product;
    const char* options;  // the change of job 2's [Options]
    const char* named;    // what the refusal names
  } cases[] = {{0, "UPDATE Options SET SystemType = 2 WHERE JobID = 2", "SystemType 2"},
               {1, "UPDATE Options SET SystemType = 7 WHERE JobID = 2", "SystemType 7"},
               {2, "UPDATE Options SET SystemType = 0 WHERE JobID = 2", "SystemType 0"},
               {0, "DELETE FROM Options WHERE JobID = 2", "[Options]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.product) + ": " + c.options);
    const std::string path = out.File("system-type.mdb");
    fs::remove(path);
    fs::copy_file(copy.JobDbPath(), path);
    {
      CZQSqliteDb raw(path);
      // A job this database does not hold: imported as a new job of the file's product.
      raw.Exec("UPDATE Jobs SET ProductType = ?1, JobGUID = '{guid {6B1C1E2A-0000-4000-8000-00000000000" +
                   std::to_string(c.product) + "}}' WHERE JobID = 2",
               {static_cast<long long>(c.product)});
      for (const char* table : {"LedLookup", "SwComCtrl", "SwManCtrl", "SwInputs", "DisplayFrames"})
        raw.Exec(std::string("DELETE FROM ") + table + " WHERE JobID = 2");
      raw.Exec(c.options);
    }
    shell.chooser = ZQJobChoice{2, 1};
    EXPECT_FALSE(ImportCase(doc, tree, path, "job 2 of a system type its product has not"));
    EXPECT_NE(LastMessage().find(c.named), std::string::npos) << LastMessage();
    ExpectDatabaseAsItWas();
  }
}

// An archive of a product without a structure set (any class loads) whose
// timer table is of the ZQ-7000 and of a system type that product does not
// have: its extraction would ask the capacity tables for that system type.
// The import refuses it as damaged (343), and the database stays as it was.
TEST_F(ImportFuzz, AnArchiveTableOfASystemTypeItsProductHasNotIsRefused) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  std::vector<uint8_t> stream = ZQExportArchiveStream(1, 1, out.Path());
  ASSERT_FALSE(stream.empty());
  // The header of an object: its product type at 21 (16-bit), its system type at 12.
  const auto patch = [&](const std::string& className, size_t offset, std::vector<uint8_t> bytes) {
    for (const CZQStreamDamage::ClassTag& t : CZQStreamDamage::FindClassTags(stream))
      if (std::string(stream.begin() + static_cast<std::ptrdiff_t>(t.name),
                      stream.begin() + static_cast<std::ptrdiff_t>(t.data)) == className) {
        std::copy(bytes.begin(), bytes.end(), stream.begin() + static_cast<std::ptrdiff_t>(t.data + offset));
        return;
      }
    ADD_FAILURE() << "no " << className;
  };
  for (const char* single : {"CZQSCUCPUTypes", "CZQSCULoopInfo"}) patch(single, 21, {0, 0});
  patch("CZQTMU640TimerInfo", 21, {0, 0});
  patch("CZQTMU640TimerInfo", 12, {2});
  // The archive's index names the product of the job it is written from.
  copy.Db().Execute("UPDATE Jobs SET ProductType = 0 WHERE JobID = 1");
  const std::string path = out.File("timers-7000-system-2.zq7Job");
  ZQWriteJobArchive(path, 1, 1, stream, out.Path());
  copy.Db().Execute("UPDATE Jobs SET ProductType = 5 WHERE JobID = 1");
  int message = 0;
  EXPECT_FALSE(ImportCase(doc, tree, path, "a ZQ-7000 timer table of system type 2", &message));
  EXPECT_EQ(message, 1343);
  ExpectDatabaseAsItWas();
}

// Damaged archives the runs above found, kept: each is refused with its
// error, or imported into a version every command can use. The first were
// found by the seeded runs (damaged-N: case N of the archive run of seed
// 45); those made on purpose (made-*) aim at one check each, written by
// zqkept-damage from the table of tests/support/ZQKeptDamage.cpp.
TEST_F(ImportFuzz, KeptDamagedArchivesAreRefusedWithTheirErrorOrImportedWhole) {
  struct SKept {
    std::string file;
    int message;  // the import's last message: 149 imported, else the error's
  };
  std::vector<SKept> kept = {
#include "tests/app/data/damaged/kept.inc"
  };
  for (const SZQKeptDamage& k : ZQKeptDamages()) kept.push_back({k.file, k.message});
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  for (const auto& k : kept) {
    SCOPED_TRACE(k.file);
    const std::string path = out.File(k.file);
    fs::copy_file(fs::path(ZQ_DAMAGED_DIR) / k.file, path, fs::copy_options::overwrite_existing);
    int message = -1;
    const bool imported = ImportCase(doc, tree, path, k.file, &message);
    EXPECT_EQ(imported, k.message == 149);
    EXPECT_EQ(message, k.message) << LastMessage();
  }
  ExpectDatabaseAsItWas();
}

}  // namespace
