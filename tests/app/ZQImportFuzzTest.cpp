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

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "platform/archive/ZQObjArchive.h"
#include "products/ZQProductLimits.h"
#include "products/ZQSystemTypes.h"
#include "structs/ZQLCUAlarmIncrement.h"
#include "structs/ZQLCUConstSS500.h"
#include "structs/ZQLCUPhotoFixedThreshold.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCULoopInfo.h"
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
    samples = ZQKrSampleVersions(copy.JobDbPath());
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

  // Job 1's archive of product 0 with `stream` as its entry, through Import
  // Job: refused as damaged (343), with no trap and the database as it was.
  void ExpectRefusedAsDamaged(CZQJobDoc& doc, CZQJobNodeTree& tree, const std::vector<uint8_t>& stream,
                              const std::string& what) {
    copy.Db().Execute("UPDATE Jobs SET ProductType = 0 WHERE JobID = 1");
    const std::string path = out.File("product0.zq7Job");
    ZQWriteJobArchive(path, 1, 1, stream, out.Path());
    copy.Db().Execute("UPDATE Jobs SET ProductType = 5 WHERE JobID = 1");
    int message = 0;
    EXPECT_FALSE(ImportCase(doc, tree, path, what, &message));
    EXPECT_EQ(message, 1343);
    ExpectDatabaseAsItWas();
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


// ---- the check of an imported version: what the later commands rely on ----

// A job database (an older file) whose loop holds circuit adders 0 and 2:
// the adder after the gap has no device addresses, so a circuit added on the
// loop would be placed at none. Refused for every loop type and product,
// naming the loop; the same loop with adders 0 and 1 imports.
TEST_F(ImportFuzz, AJobDatabaseWhoseLoopAddersHaveAGapIsRefused) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  const struct {
    const char* what;
    int product;
    int loopNo;
    int loopType;
  } cases[] = {{"a hardwired loop (type 0)", 6, 0, 0},
               {"an I/O loop (type 5) of product 0", 0, 0, 5},
               {"a KR loop (type 8)", 6, 1, 8},
               {"a hardwired loop of product 0", 0, 0, 0}};
  for (const auto& c : cases) {
    for (const int second : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + ", adders 0 and " + std::to_string(second));
      const std::string path = out.File("adders.mdb");
      fs::remove(path);
      fs::copy_file(copy.JobDbPath(), path);
      {
        CZQSqliteDb raw(path);
        raw.Exec("UPDATE LoopConfig SET LoopType = ?1 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = ?2",
                 {static_cast<long long>(c.loopType), static_cast<long long>(c.loopNo)});
        raw.Exec("INSERT OR IGNORE INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES "
                 "(2, 1, ?1, 0, 0)",
                 {static_cast<long long>(c.loopNo)});
        raw.Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (2, 1, ?1, ?2, 1)",
                 {static_cast<long long>(c.loopNo), static_cast<long long>(second)});
        if (c.product != 6) {
          // A job of product 0 of its system type 0, without the displays of
          // product 6 (their adders are none of product 0).
          raw.Exec("UPDATE Jobs SET ProductType = ?1, JobGUID = '{guid {6B1C1E2A-0000-4000-8000-0000000000A0}}' "
                   "WHERE JobID = 2",
                   {static_cast<long long>(c.product)});
          for (const char* table : {"LedLookup", "SwComCtrl", "SwManCtrl", "SwInputs", "DisplayFrames"})
            raw.Exec(std::string("DELETE FROM ") + table + " WHERE JobID = 2");
          raw.Exec("UPDATE Options SET SystemType = 0 WHERE JobID = 2");
        }
      }
      shell.chooser = ZQJobChoice{2, 1};
      CZQExpectAsserts traps;
      ZQTestPrompt().Clear();
      doc.ImportJobFile(path);
      EXPECT_EQ(traps.Count(), 0) << traps.First();
      const std::string message = LastMessage();
      const bool gap = second == 2;
      // A version of product 0 is imported but not built: its import is
      // told whole (149) or refused by another rule than the adders'.
      EXPECT_EQ(message.find("[CktAdders]") != std::string::npos, gap) << message;
      if (gap) {
        EXPECT_NE(message.find("LoopNo " + std::to_string(c.loopNo)), std::string::npos) << message;
        EXPECT_NE(message.find("AdderNo must be sequential"), std::string::npos) << message;
        ExpectDatabaseAsItWas();
      } else if (ZQTestPrompt().WasShown(149)) {
        copy.Db().DeleteJobVersion(doc.GetOpenJobID(), doc.GetOpenVersionNo());
        if (c.product != 6) copy.Db().Execute("DELETE FROM Jobs WHERE JobID > 4 AND ProductType = 0");
        doc.SetActiveJob(samples.front().first, samples.front().second);
      } else {
        ADD_FAILURE() << "adders without a gap refused: " << message;
      }
    }
  }
}


// The structure set of a sample version as Export Job builds it.
struct SBuiltSet {
  SBuiltSet(int16_t job, int16_t version) : job(job), version(version) {
    data.SetWarningsPrompt(&ok);
    const int product = CZQJobData::GetProductType(job);
    firmware = static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product));
    data.BuildStructs(job, version, firmware, CZQJobData::GetSystemType(job, version), ZQ_WARN_EXPORT, true);
  }
  // The set's CPU types and loop information as a product's without a
  // structure set holds them (such an archive may hold any class).
  void AsProduct(uint16_t product) {
    // Of a system type the product has.
    for (CZQStruct* s : {static_cast<CZQStruct*>(data.GetCPUTypes()), static_cast<CZQStruct*>(data.GetLoopInfo())})
      s->SetProduct(product, s->GetFirmwareVersion(), s->GetSystemType() == CZQStruct::NO_SYSTEM ? s->GetSystemType() : 0);
    // The access levels of the set are made as the ZQ-640's, of the set's
    // system type, which the ZQ-640 has not: as the rest of the set, product 2.
    for (CZQStruct* s : data.GetStructList())
      if (s->GetProductType() <= 6 && !ZQLimitsAnswerFor(s->GetProductType(), s->GetSystemType()))
        s->SetProduct(2, s->GetFirmwareVersion(), s->GetSystemType());
  }
  // The structure stream of the set, with `extra` records after it.
  std::vector<uint8_t> Stream(const CZQTempDir& scratch, const std::vector<CZQStruct*>& extra = {}) {
    const std::string path = scratch.File("set-stream.bin");
    data.WriteJobArchive(job, version, firmware, path);
    std::vector<uint8_t> stream = ZQReadFileBytes(path);
    for (CZQStruct* s : extra) {
      std::vector<uint8_t> record;
      CZQObjArchive ar(record);
      ar.WriteObject(s);
      stream.insert(stream.end(), record.begin(), record.end());
    }
    return stream;
  }
  int16_t job, version;
  uint32_t firmware = 0;
  SZQWarningsOk ok;
  CZQJobData data;
};


// An archive of product 0 (any class loads) holding an SS500 table of a
// shape that table never has: of a system type other than 0 and 1, of system
// type 1 on CPU 0, linked to none of the tables its reading compares, or
// (the form up to V2.0) to one of its six obscuration tables only. Its
// extraction would trap; the import refuses it as damaged (343).
TEST_F(ImportFuzz, AProduct0ArchiveWhoseSS500TableHasAShapeItNeverHasIsRefused) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  const struct {
    const char* what;
    uint8_t systemType;
    uint8_t cpuNo;
    bool linked;
  } cases[] = {{"of system type 2", 2, 1, true},
               {"of system type 1 on CPU 0", 1, 0, true},
               {"linked to no table", 0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SBuiltSet set(1, 1);
    set.AsProduct(0);
    CZQLCUAlarmIncrement* increments = nullptr;
    for (CZQStruct* s : set.data.GetStructList())
      if (!increments) increments = dynamic_cast<CZQLCUAlarmIncrement*>(s);
    ASSERT_NE(increments, nullptr);
    CZQLCUConstSS500 ss500(1, 1, c.cpuNo, 0x02040000, c.systemType, c.linked ? increments : nullptr);
    ss500.Relink(1, set.data.GetStructList());
    const std::vector<uint8_t> stream = set.Stream(out, {&ss500});
    ExpectRefusedAsDamaged(doc, tree, stream, std::string("an SS500 table ") + c.what);
  }
  {
    SCOPED_TRACE("linked to one of its six tables");
    SBuiltSet set(1, 1);
    set.AsProduct(0);
    CZQLCUPhotoFixedThreshold photo(1, 1, 1);
    CZQLCUConstSS500 ss500(1, 1, 1, 0x02000000, 0, nullptr, nullptr, nullptr, nullptr, &photo, nullptr);
    CZQStructList list = set.data.GetStructList();
    list.push_back(&photo);
    ss500.Relink(1, list);
    const std::vector<uint8_t> stream = set.Stream(out, {&photo, &ss500});
    ExpectRefusedAsDamaged(doc, tree, stream, "an SS500 table linked to one of its six tables");
  }
}

// A record whose header names a product, firmware or system type its class
// has no table for (the bypass LED lookup of firmware -1) cannot be read:
// Import Job refuses the archive as damaged (343), and the archive's report
// before the refusal names the table.
TEST_F(ImportFuzz, ARecordOfNoTableForItsHeaderIsRefusedNamingTheTable) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  SBuiltSet set(1, 1);
  std::vector<uint8_t> stream = set.Stream(out);
  bool found = false;
  for (const auto& tag : CZQStreamDamage::FindClassTags(stream)) {
    const std::string name(stream.begin() + static_cast<std::ptrdiff_t>(tag.name),
                           stream.begin() + static_cast<std::ptrdiff_t>(tag.data));
    if (name != "CZQFPU640BypLedLookup") continue;
    // The base record: byte-swap flag (4), job (2), version (2), firmware (4).
    std::fill_n(stream.begin() + static_cast<std::ptrdiff_t>(tag.data + 8), 4, uint8_t{0xFF});
    found = true;
  }
  ASSERT_TRUE(found);
  copy.Db().Execute("UPDATE Jobs SET ProductType = 5 WHERE JobID = 1");
  const std::string path = out.File("no-table.zq7Job");
  ZQWriteJobArchive(path, 1, 1, stream, out.Path());
  int message = 0;
  EXPECT_FALSE(ImportCase(doc, tree, path, "a bypass LED lookup of firmware -1", &message));
  EXPECT_EQ(message, 1343);
  std::string shown;
  for (const auto& m : ZQTestPrompt().GetShown()) shown += m.text + "\n";
  EXPECT_NE(shown.find("gFPU640BypLedLookup"), std::string::npos) << shown;
  ExpectDatabaseAsItWas();
}

// Tables cut to fewer entries than every build gives them, as an archive
// another program wrote may hold them: a one-record table without its
// record, a fixed array (an entry per access level, per loop address, per
// status) one entry short. Import Job refuses each naming the table, with
// the refusal Get Job gives a panel holding it, and changes nothing; the
// archive uncut is taken.
TEST_F(ImportFuzz, TablesHoldingFewerEntriesThanEveryBuildGivesAreRefusedNamingThem) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  const auto [job, version] = samples.front();
  doc.SetActiveJob(job, version);
  {
    SBuiltSet set(job, version);
    const std::string path = out.File("uncut.zq7Job");
    ZQWriteJobArchive(path, job, version, set.Stream(out), out.Path());
    ASSERT_TRUE(ImportCase(doc, tree, path, "the archive uncut"));
  }
  const struct {
    const char* name;
    int held;  // entries left; -1: all but the last
  } cases[] = {{"gSCUFeatureFlags", 0}, {"gALUAgencyInfo", 0},       {"gTMUClkAdjust", 0},
               {"gCMDAccessLevels", -1}, {"gSCUStatProcessInfo", -1}, {"gLCUDevInfoCP", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SBuiltSet set(job, version);
    std::vector<uint8_t> stream = set.Stream(out);
    // The first record of the table's class, which the stream names.
    const CZQStruct* table = nullptr;
    for (const CZQStruct* s : set.data.GetStructList())
      if (!table && s->GetName() == c.name) table = s;
    ASSERT_NE(table, nullptr);
    const std::string className = table->GetRuntimeClass()->m_pszClassName;
    for (const CZQStruct* s : set.data.GetStructList())
      if (std::string(s->GetRuntimeClass()->m_pszClassName) == className) {
        ASSERT_EQ(s, table) << "the table is the first record of its class";
        break;
      }
    bool cut = false;
    for (const auto& tag : CZQStreamDamage::FindClassTags(stream)) {
      if (std::string(stream.begin() + static_cast<std::ptrdiff_t>(tag.name),
                      stream.begin() + static_cast<std::ptrdiff_t>(tag.data)) != className)
        continue;
      // The base record's entry count (4 bytes at 17), then the image.
      const size_t countAt = tag.data + 17, imageAt = tag.data + 23;
      const auto count = static_cast<uint32_t>(table->GetEntryCount());
      ASSERT_EQ(stream[countAt] | stream[countAt + 1] << 8 | stream[countAt + 2] << 16, static_cast<int>(count));
      ASSERT_GT(count, 0u);
      const uint32_t held = c.held < 0 ? count - 1 : static_cast<uint32_t>(c.held);
      const size_t size = static_cast<size_t>(table->GetEntrySize());
      stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(imageAt + held * size),
                   stream.begin() + static_cast<std::ptrdiff_t>(imageAt + count * size));
      for (int i = 0; i < 4; ++i) stream[countAt + static_cast<size_t>(i)] = static_cast<uint8_t>(held >> (8 * i));
      cut = true;
      break;
    }
    ASSERT_TRUE(cut);
    const std::string path = out.File(std::string(c.name) + "-cut.zq7Job");
    ZQWriteJobArchive(path, job, version, stream, out.Path());
    int message = 0;
    EXPECT_FALSE(ImportCase(doc, tree, path, std::string(c.name) + " cut short", &message));
    EXPECT_EQ(message, 1214);
    std::string shown;
    for (const auto& m : ZQTestPrompt().GetShown()) shown += m.text + "\n";
    EXPECT_NE(shown.find(c.name), std::string::npos) << shown;
  }
  ExpectDatabaseAsItWas();
}

// The archive of a job listed with ULC parameters (device parameter type 1)
// from a product-0 set of firmware V2.1 to V2.8: its SS500 table is linked
// to the CP increments of the ULI listing, and the set carries the ULC
// increments beside them. Reading it back identifies the job's type from the
// constants and the increments of that type: the job imports with its type.
TEST_F(ImportFuzz, AProduct0ArchiveOfAULCJobIsReadWithTheIncrementsOfItsType) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  ASSERT_EQ(copy.Count("SELECT DevParamType FROM Options WHERE JobID = 3 AND VersionNo = 2"), 1);
  SBuiltSet set(3, 2);
  set.AsProduct(0);
  std::vector<CZQLCUAlarmIncrement*> increments;
  for (CZQStruct* s : set.data.GetStructList())
    if (auto* t = dynamic_cast<CZQLCUAlarmIncrement*>(s)) increments.push_back(t);
  ASSERT_EQ(increments.size(), 2u);
  ASSERT_EQ(increments[0]->GetParamType(), 0);  // ULI first, as every set writes them
  CZQLCUConstSS500 ss500(3, 2, 1, 0x02040000, 0, increments[0]);
  ss500.BuildData();
  ss500.Relink(1, set.data.GetStructList());
  const std::vector<uint8_t> stream = set.Stream(out, {&ss500});
  copy.Db().Execute("UPDATE Jobs SET ProductType = 0 WHERE JobID = 3");
  const std::string path = out.File("ulc.zq7Job");
  ZQWriteJobArchive(path, 3, 2, stream, out.Path());
  copy.Db().Execute("UPDATE Jobs SET ProductType = 5 WHERE JobID = 3");
  CZQExpectAsserts traps;
  ZQTestPrompt().Clear();
  doc.ImportJobFile(path);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  // Not "Device parameters do not correspond to any know parameter type":
  // the tables extract up to the display's frame list, whose frames form no
  // adder of product 0 (job 3's displays are no adders of it): that is the
  // rule that refuses it, naming the frame list and the frame.
  EXPECT_FALSE(ZQTestPrompt().WasShown(1218)) << LastMessage();
  EXPECT_NE(LastMessage().find("gFPUConfigFrameList"), std::string::npos) << LastMessage();
  EXPECT_NE(LastMessage().find("CPU 0, Frame"), std::string::npos) << LastMessage();
  ExpectDatabaseAsItWas();
}

// An archive of product 0 whose loop information is of a system type that
// product has not (6, the ZQ-6400's): every capacity of its loops would be
// asked for it. Refused as damaged (343), with no trap.
TEST_F(ImportFuzz, AProduct0ArchiveWhoseLoopTableIsOfASystemTypeItHasNotIsRefused) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  SBuiltSet set(1, 1);
  set.AsProduct(0);
  CZQSCULoopInfo& loops = *set.data.GetLoopInfo();
  loops.SetProduct(0, loops.GetFirmwareVersion(), 6);
  const std::vector<uint8_t> stream = set.Stream(out);
  copy.Db().Execute("UPDATE Jobs SET ProductType = 0 WHERE JobID = 1");
  const std::string path = out.File("loops-system-6.zq7Job");
  ZQWriteJobArchive(path, 1, 1, stream, out.Path());
  copy.Db().Execute("UPDATE Jobs SET ProductType = 5 WHERE JobID = 1");
  int message = 0;
  EXPECT_FALSE(ImportCase(doc, tree, path, "the loop table of product 0 and system type 6", &message));
  EXPECT_EQ(message, 1343);
  ExpectDatabaseAsItWas();
}

// Every structure class of the program, one record of it after the set of
// an archive of product 0 (where any class loads) and of product 5 (where
// the classes of its set load): each archive is refused with its error, or
// imported into a version every command can use, with no assertion trap.
// The record is made as its class makes it, of the first product, firmware
// and system type its class has a table for, with its valid flag off and
// on; for product 0 also with its system type, firmware or product unset.
// Records of a panel's own state (its CPUs, its hardware, a slave CPU, a
// loop log) are no table of a job: refused as damaged (343).
TEST_F(ImportFuzz, EveryStructureClassAfterTheSetOfEveryProductIsRefusedOrImportedWhole) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  // The base record: byte-swap flag (4), job (2), version (2), firmware (4),
  // system type (1), valid flag (4), entry count (4), product type (2).
  static const struct {
    const char* what;
    bool anyProduct;  // also after the set of product 5
    std::vector<std::pair<size_t, std::vector<uint8_t>>> bytes;
  } kVariants[] = {{"valid 0", true, {{13, {0}}}},
                   {"valid 1", true, {{13, {1}}}},
                   {"valid 1, system type 255", false, {{13, {1}}, {12, {0xFF}}}},
                   {"valid 1, firmware -1", false, {{13, {1}}, {8, {0xFF, 0xFF, 0xFF, 0xFF}}}},
                   {"valid 1, product 255", false, {{13, {1}}, {21, {0xFF, 0x00}}}}};
  static const struct {
    uint16_t product;
    int32_t firmware;
    uint8_t systemType;
  } kShapes[] = {{2, 0x02010000, 6}, {0, 0x02010000, 0}, {1, 0x01010000, 0}, {0, 0x01080000, 1}, {5, 0x02010000, 6}, {2, 0x02010000, 4}};
  std::set<std::string> panelState;
  for (const uint16_t product : {uint16_t{0}, uint16_t{5}}) {
    SBuiltSet set(1, 1);
    if (product != 5) set.AsProduct(product);
    const std::vector<uint8_t> base = set.Stream(out);
    for (const CZQStructRegistry::Entry& e : CZQStructRegistry::GetEntries()) {
      if (!e.cls) continue;
      std::unique_ptr<CZQObject> object(e.cls->CreateObject());
      auto* s = dynamic_cast<CZQStruct*>(object.get());
      ASSERT_NE(s, nullptr) << e.name;
      for (const auto& shape : kShapes) {
        if (s->HasImage()) break;
        s->SetProduct(shape.product, shape.firmware, shape.systemType);
      }
      if (!s->HasImage()) {
        ADD_FAILURE() << e.name << " has a table for none of the shapes";
        continue;
      }
      std::vector<uint8_t> record;
      {
        CZQObjArchive ar(record);
        ar.WriteObject(s);
      }
      const std::vector<CZQStreamDamage::ClassTag> tags = CZQStreamDamage::FindClassTags(record);
      ASSERT_EQ(tags.size(), 1u) << e.name;
      for (const auto& v : kVariants) {
        if (product == 5 && !v.anyProduct) continue;
        std::vector<uint8_t> damaged = record;
        for (const auto& [offset, bytes] : v.bytes)
          std::copy(bytes.begin(), bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(tags[0].data + offset));
        std::vector<uint8_t> stream = base;
        stream.insert(stream.end(), damaged.begin(), damaged.end());
        copy.Db().Execute("UPDATE Jobs SET ProductType = " + std::to_string(product) + " WHERE JobID = 1");
        const std::string path = out.File("class.zq7Job");
        ZQWriteJobArchive(path, 1, 1, stream, out.Path());
        copy.Db().Execute("UPDATE Jobs SET ProductType = 5 WHERE JobID = 1");
        int message = 0;
        ImportCase(doc, tree, path, "product " + std::to_string(product) + ": " + e.name + " " + v.what, &message);
        if (s->IsPanelState()) {
          EXPECT_EQ(message, 1343) << e.name;
          panelState.insert(e.name);
        }
      }
    }
  }
  EXPECT_EQ(panelState, (std::set<std::string>{"CZQLCULog", "CZQSCUCPUState", "CZQSCUHWInfo", "CZQSCUSlaveState",
                                                "CZQSDUActualCPUType"}));
  ExpectDatabaseAsItWas();
}

// An archive of a ZQ-7000 (product 0) whose feature-flag record names
// another product or has no firmware version, or whose timer record (of the
// product-type-0 layout) has no firmware version: the layout of either
// depends on what is missing, and nothing of it can be read. Import Job
// refuses it naming the table and the field (error 200), with no trap and
// the database as it was. The feature flags come after the set, for a CPU
// the set has none for; the timer table after the set's CPU types and loop
// information alone (the set has a timer table of its own).
TEST_F(ImportFuzz, AProduct0ArchiveWhoseFeatureFlagOrTimerHeaderIsNotItsOwnIsRefusedNamingTheTable) {
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  SBuiltSet set(1, 1);
  set.AsProduct(0);
  const std::vector<uint8_t> whole = set.Stream(out);
  std::vector<uint8_t> singles;
  {
    CZQObjArchive ar(singles);
    ar << int32_t{0};
    ar.WriteObject(set.data.GetCPUTypes());
    ar.WriteObject(set.data.GetLoopInfo());
  }
  const struct {
    const char* className;
    bool afterSet;
    uint16_t product;
    int32_t firmware;
    const char* table;
    const char* field;
  } cases[] = {
      {"CZQSCU7000FeatureFlags", true, 5, 0x02010000, "gSCUFeatureFlags", "ProductType 5"},
      {"CZQSCU7000FeatureFlags", true, 2, 0x02010000, "gSCUFeatureFlags", "ProductType 2"},
      {"CZQSCU7000FeatureFlags", true, 0, -1, "gSCUFeatureFlags", "FirmwareVersion -1"},
      {"CZQTMUTimerInfo", false, 0, -1, "gTMUCfgTimerInfo", "FirmwareVersion -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + c.field);
    std::unique_ptr<CZQObject> object(CZQStructRegistry().FindClass(c.className)->CreateObject());
    auto* s = dynamic_cast<CZQStruct*>(object.get());
    ASSERT_NE(s, nullptr);
    s->SetProduct(c.product, c.firmware, CZQStruct::NO_SYSTEM);
    s->SetJob(1, 1);
    std::vector<uint8_t> record;
    {
      CZQObjArchive ar(record);
      ar.WriteObject(s);
    }
    // Valid (the base record: firmware at 8, valid flag at 13, product type
    // at 21); a CPU table on CPU 5 (its last byte).
    const std::vector<CZQStreamDamage::ClassTag> tags = CZQStreamDamage::FindClassTags(record);
    ASSERT_EQ(tags.size(), 1u);
    record[tags[0].data + 13] = 1;
    if (dynamic_cast<CZQCPUStruct*>(s)) record.back() = 5;
    std::vector<uint8_t> stream = c.afterSet ? whole : singles;
    stream.insert(stream.end(), record.begin(), record.end());
    copy.Db().Execute("UPDATE Jobs SET ProductType = 0 WHERE JobID = 1");
    const std::string path = out.File("header.zq7Job");
    ZQWriteJobArchive(path, 1, 1, stream, out.Path());
    copy.Db().Execute("UPDATE Jobs SET ProductType = 5 WHERE JobID = 1");
    int message = 0;
    EXPECT_FALSE(ImportCase(doc, tree, path, std::string(c.className) + " " + c.field, &message));
    EXPECT_EQ(message, 1200);
    EXPECT_NE(LastMessage().find(c.table), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find(c.field), std::string::npos) << LastMessage();
  }
  ExpectDatabaseAsItWas();
}

// The record header of every table of the set (the first record of each
// class in the stream), of an archive of product 0 (where any class loads)
// and of products 5 and 6: its product type, firmware version, system type
// and entry count changed one at a time to values another product's, an
// unset or an unknown one. Each archive is refused with a message or
// imported into a version every command can use; no assertion trap.
class ImportHeaderSweep : public ImportFuzz, public ::testing::WithParamInterface<int> {};

TEST_P(ImportHeaderSweep, EveryRecordHeaderOfTheSetIsRefusedOrImportedWhole) {
  const int product = GetParam();
  const int16_t job = product == 6 ? 2 : 1;
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  doc.SetActiveJob(samples.front().first, samples.front().second);
  SBuiltSet set(job, 1);
  if (product == 0) set.AsProduct(0);
  const std::vector<uint8_t> base = set.Stream(out);
  const std::string jobProduct = std::to_string(CZQJobData::GetProductType(job));
  // The base record: byte-swap flag (4), job (2), version (2), firmware (4),
  // system type (1), valid flag (4), entry count (4), product type (2); all
  // least significant byte first.
  const auto word32 = [](int32_t v) {
    std::vector<uint8_t> b;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return b;
  };
  struct SVariant {
    std::string what;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  std::vector<SVariant> variants;
  for (int p : {0, 1, 2, 5, 0xFFFF})
    variants.push_back({"product " + std::to_string(p), 21, {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8)}});
  for (int32_t f : {-1, 0, 0x01000000, 0x7FFF0000}) variants.push_back({"firmware " + std::to_string(f), 8, word32(f)});
  for (int t : {0, 2, 6, 0xFF}) variants.push_back({"system type " + std::to_string(t), 12, {static_cast<uint8_t>(t)}});
  for (int32_t n : {0, -1, 0x7FFFFFFF}) variants.push_back({"entry count " + std::to_string(n), 17, word32(n)});

  std::map<std::string, int> refusals;  // by message id
  long imports = 0;  // archives tried
  for (const CZQStreamDamage::ClassTag& tag : CZQStreamDamage::FindClassTags(base)) {
    const std::string className(base.begin() + static_cast<std::ptrdiff_t>(tag.name),
                                base.begin() + static_cast<std::ptrdiff_t>(tag.data));
    for (const SVariant& v : variants) {
      const auto at = base.begin() + static_cast<std::ptrdiff_t>(tag.data + v.offset);
      if (std::equal(v.bytes.begin(), v.bytes.end(), at)) continue;  // the record as it is
      std::vector<uint8_t> stream = base;
      std::copy(v.bytes.begin(), v.bytes.end(), stream.begin() + static_cast<std::ptrdiff_t>(tag.data + v.offset));
      copy.Db().Execute("UPDATE Jobs SET ProductType = " + std::to_string(product) + " WHERE JobID = " + std::to_string(job));
      const std::string path = out.File("header.zq7Job");
      ZQWriteJobArchive(path, job, 1, stream, out.Path());
      copy.Db().Execute("UPDATE Jobs SET ProductType = " + jobProduct + " WHERE JobID = " + std::to_string(job));
      int message = 0;
      if (!ImportCase(doc, tree, path, "product " + std::to_string(product) + ": " + className + " " + v.what, &message))
        ++refusals[std::to_string(message)];
      ++imports;
      if (HasFailure() && !std::getenv("ZQ_FUZZ_KEEP")) break;
    }
    if (HasFailure() && !std::getenv("ZQ_FUZZ_KEEP")) break;
  }
  std::string summary;
  for (const auto& [id, n] : refusals) summary += " " + id + ": " + std::to_string(n);
  std::printf("product %d: %ld headers changed; refused by message:%s\n", product, imports, summary.c_str());
  EXPECT_GT(imports, 500);
  ExpectDatabaseAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Products, ImportHeaderSweep, ::testing::Values(0, 5, 6));

}  // namespace
