// The file commands of the job document: Build Job, Export Job in each
// format, Extract All Db, Import Job from an archive and from a job database
// (question 811 the second time), and the folder and print commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"
#include "database/archive/ZQArchFileJob.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "resources/ZQStringIds.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace fs = std::filesystem;

namespace {

struct FileCmdsTest : ::testing::Test {
  FileCmdsTest() {
    theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path());
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.Path());
    theApp.GetProfile().WriteString("Folders", "BackupPath", "/tmp/backups");
    // The brand and products a started program has read.
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
  }
  ~FileCmdsTest() override {
    for (const char* e : {"JobFilePath", "BuildFilePath", "BackupPath"}) theApp.GetProfile().Remove("Folders", e);
  }
  long long Count(const std::string& sql) { return copy.Count(sql); }
  // Import Job of the job database at `path` with job 3 version 2 open, the
  // chooser taking the file's version `choice`: whether the import reported
  // its success (149).
  bool ImportFromJob3(CZQJobDoc& doc, const std::string& path, ZQJobChoice choice) {
    doc.SetActiveJob(3, 2);
    ZQTestPrompt().Clear();
    shell.chooser = choice;
    shell.newVersion = ZQNewVersionResult{"Ann", "From db"};
    doc.ImportJobFile(path);
    return ZQTestPrompt().WasShown(149);
  }
  CZQDbTestCopy copy;
  CZQTempDir out;
  CZQTestDocShell shell;
};

TEST_F(FileCmdsTest, ExportWritesTheFormatOfExtensionOrFilter) {
  // A built version (the XML dialects then ask nothing) of what they export.
  CZQDatabase& db = copy.Db();
  db.Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (7, 'Seven', 1, 5)");
  db.Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description], [Status], [VersionGUID]) VALUES "
             "(7, 1, 'v', 1, '{guid {8B4D2E6F-1A3C-4E5D-9F70-A1B2C3D4E5F7}}')");
  db.Execute("INSERT INTO [Options] ([JobID], [VersionNo], [SystemType], [Model]) VALUES (7, 1, 0, 0)");
  db.Execute("INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Tag]) VALUES (7, 1, 0, 0, 'Main')");
  db.Execute("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) VALUES "
             "(7, 1, 0, 0, 0, 0), (7, 1, 1, 7, 0, 1)");
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(7, 1);
  // Job 3 for the archive and the job database, job 7 for the XML and JSON files.
  struct Row {
    int16_t job;
    const char* name;
    int filter;
    bool written;
    const char* starts;  // the file's first bytes
  } rows[] = {
      {3, "a.zq7Job", 2, true, nullptr}, {3, "b.MDB", 1, true, "SQLite format 3"},
      {7, "c.xml", 3, true, "<?xml"},    {7, "d.xml", 4, true, "<?xml"},
      {7, "e.json", 1, true, "{"},       {7, "x.XML", 1, false, nullptr},
      {7, "f.txt", 5, true, "{"},        {3, "g.txt", 2, true, "SQLite format 3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = out.File(r.name);
    doc.SetActiveJob(r.job, ZQ_NO_VERSION);
    ZQTestPrompt().Clear();
    EXPECT_EQ(doc.ExportOpenVersion(path, r.filter), r.written);
    // Only an archive names what it does not carry of the version.
    for (const auto& shown : ZQTestPrompt().GetShownButLabelCuts())
      if (std::string(r.name) != "a.zq7Job" || shown.text.rfind("A job archive does not carry", 0) != 0)
        ADD_FAILURE() << shown.stringId << ": " << shown.text;
    EXPECT_EQ(fs::exists(path), r.written);
    if (r.starts && r.written) {
      std::ifstream in(path, std::ios::binary);
      std::string head(std::string(r.starts).size(), '\0');
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      EXPECT_EQ(head, r.starts);
    }
  }
  // The command: the dialog's request, then the writer.
  doc.SetActiveJob(3, 2);
  shell.file = ZQFileChoice{out.File("Job3-02.zq7job"), 1};
  EXPECT_TRUE(doc.OnCommand(ZQCmd::ExportJob));
  ASSERT_EQ(shell.fileRequests.size(), 1u);
  EXPECT_EQ(shell.fileRequests[0].defaultName, "Job3-02");
  EXPECT_EQ(shell.fileRequests[0].folder, out.Path());
  EXPECT_EQ(shell.fileRequests[0].title, ZQLoadString(137));
  EXPECT_EQ(shell.fileRequests[0].filter, ZQJobDocExportFilter());
  EXPECT_TRUE(fs::exists(out.File("Job3-02.zq7job")));
}

// The names in a folder, in order.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The warnings dialog of the job data's builds, answered by the test.
struct SScriptedWarnings : IZQWarningsPrompt {
  int ShowWarnings(const CZQWarningsListModel&) override {
    ++asked;
    return answer;
  }
  int answer = ZQ_IDCANCEL;
  int asked = 0;
};

// Export Job over a file of the same name: the new file takes its place only
// once it is whole. A Cancel at the warnings dialog, a writer that fails and
// a name that cannot be replaced leave the file there byte for byte, and
// nothing of the new file beside it; a name taken by a folder is refused
// before the version is built.
TEST_F(FileCmdsTest, ExportReplacesAFileOfTheSameNameOnlyWhenItSucceeds) {
  // Job 1's inputs correlate to nothing: its build for an archive warns.
  copy.Db().Execute("DELETE FROM [IOCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  copy.Db().Execute("DELETE FROM [IptOptZnCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);
  SScriptedWarnings warnings;
  doc.GetJobData().SetWarningsPrompt(&warnings);
  const std::string kept = "the export of last week\n";
  enum EFault { kNone, kCancelAtWarnings, kWriterFails, kFolderAtName };
  const struct {
    const char* name;
    int filter;
    EFault fault;
    const char* starts;  // the new file's first bytes
  } rows[] = {
      {"Job1-01.zq7job", 1, kCancelAtWarnings, nullptr},
      {"Job1-01.zq7job", 1, kFolderAtName, nullptr},
      {"Job1-01.zq7job", 1, kNone, nullptr},
      {"Job1-01.mdb", 2, kWriterFails, nullptr},
      {"Job1-01.mdb", 2, kFolderAtName, nullptr},
      {"Job1-01.mdb", 2, kNone, "SQLite format 3"},
      {"Job1-01.xml", 3, kWriterFails, nullptr},  // the first dialect has no type for its 2326
      {"Job1-01.xml", 4, kNone, "<?xml"},
      {"Job1-01.json", 5, kFolderAtName, nullptr},
      {"Job1-01.json", 5, kNone, "{"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.name) + ", fault " + std::to_string(r.fault));
    fs::remove_all(out.Path());
    fs::create_directories(out.Path());
    const std::string path = out.File(r.name);
    if (r.fault == kFolderAtName) {
      fs::create_directories(path + "/kept");
      ZQWriteFileText(path + "/kept/file", kept);
    } else {
      ZQWriteFileText(path, kept);
    }
    warnings = SScriptedWarnings();
    warnings.answer = r.fault == kCancelAtWarnings ? ZQ_IDCANCEL : ZQ_IDOK;
    bool hookRan = false;
    copy.Db().SetMaintenanceHook([&](const char* step) {
      if (r.fault == kWriterFails && std::string(step) == "export.imported") {
        hookRan = true;
        throw CZQError(13, "test", "injected failure");
      }
    });
    ZQTestPrompt().Clear();
    shell.file = ZQFileChoice{path, r.filter};
    EXPECT_TRUE(doc.OnCommand(ZQCmd::ExportJob));
    copy.Db().SetMaintenanceHook(nullptr);

    // An archive of job 1 first names what it does not carry (OK goes on),
    // once the name may take the file.
    std::vector<std::string> shown;
    int lossQuestions = 0;
    for (const auto& m : ZQTestPrompt().GetShown()) {
      if (m.text.rfind("A job archive does not carry everything of Job1-01.", 0) == 0) ++lossQuestions;
      else shown.push_back(m.text);
    }
    EXPECT_EQ(lossQuestions, r.filter == 1 && r.fault != kFolderAtName ? 1 : 0);
    EXPECT_EQ(FolderNames(out.Path()), std::vector<std::string>{r.name});
    switch (r.fault) {
      case kNone:
        EXPECT_EQ(shown, std::vector<std::string>{});
        ASSERT_TRUE(fs::is_regular_file(path));
        if (r.starts) {
          EXPECT_EQ(ZQReadFileText(path).rfind(r.starts, 0), 0u);
        }
        if (r.filter == 1) {
          // The archive is of the version the user has open.
          CZQArchFileJob archive;
          ASSERT_EQ(archive.Open(path), 1);
          archive.GetEntry(0);
          const std::string guid =
              copy.Db().GetValue("SELECT [VersionGUID] FROM [JobVersions] WHERE [JobID] = 1 AND [VersionNo] = 1").AsText();
          EXPECT_EQ(archive.GetJobIndex().GetVersionGUID(), CZQGUID(guid, true));
        }
        if (r.filter == 2) {
          // The job database written holds the version the user has open.
          CZQSqliteDb written(path, true);
          EXPECT_EQ(written.Rows("SELECT [JobID], [VersionNo] FROM [JobVersions]"),
                    (std::vector<std::vector<std::string>>{{"1", "1"}}));
        }
        break;
      case kCancelAtWarnings:
        EXPECT_EQ(warnings.asked, 1);
        EXPECT_EQ(ZQReadFileText(path), kept);
        break;
      case kWriterFails:
        EXPECT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
        EXPECT_EQ(ZQReadFileText(path), kept);
        break;
      case kFolderAtName:
        // Refused where the old file would have been deleted, before the
        // version is built or asked about.
        EXPECT_EQ(warnings.asked, 0);
        EXPECT_EQ(shown, std::vector<std::string>{CZQErrWinAPI(ZQERR_DELETE_FAILED, path, EISDIR).GetErrorMessage()});
        EXPECT_EQ(ZQReadFileText(path + "/kept/file"), kept);
        break;
    }
    EXPECT_EQ(hookRan, r.fault == kWriterFails && r.filter == 2);
  }
}

// The document opens only jobs of the product types the program was started
// for (Jobs/PAC or "/p"): the sample jobs are of types 5 (jobs 1 and 3) and
// 6 (jobs 2 and 4).
// Export Job in each format and Export Tags, with the file chosen onto the
// open job database: refused and shown with the path; the job database
// keeps every byte and goes on taking changes.
TEST_F(FileCmdsTest, ExportsAreNeverWrittenOverTheOpenJobDatabase) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);
  const std::string path = copy.JobDbPath();
  const auto size = fs::file_size(path);
  const struct {
    int command;
    int filter;
  } rows[] = {{ZQCmd::ExportJob, 1}, {ZQCmd::ExportJob, 2}, {ZQCmd::ExportJob, 3},
              {ZQCmd::ExportJob, 4}, {ZQCmd::ExportJob, 5}, {ZQCmd::ExportTags, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.command) + ", filter " + std::to_string(r.filter));
    ZQTestPrompt().Clear();
    shell.file = ZQFileChoice{path, r.filter};
    EXPECT_TRUE(doc.OnCommand(r.command));
    EXPECT_EQ(fs::file_size(path), size);
    ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
    EXPECT_NE(ZQTestPrompt().GetShown().back().text.find(path), std::string::npos)
        << ZQTestPrompt().GetShown().back().text;
  }
  copy.Db().Execute("UPDATE [Jobs] SET [Description] = 'Still here' WHERE [JobID] = 1");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [Jobs] WHERE [Description] = 'Still here'"), 1);
}

TEST_F(FileCmdsTest, OnlyJobsOfTheEnabledProductTypesOpen) {
  struct Case {
    const char* mask;
    int16_t job;        // asked for (ZQ_NO_JOB: the default job)
    int16_t opened;     // ZQ_NO_JOB: none
  } cases[] = {
      {"64", 3, 4},                 // type 6 only: job 3 is not offered, the fallback job 4 is
      {"64", 2, 2},
      {"64", ZQ_NO_JOB, 4},         // the last job of an enabled type
      {"32", 4, ZQ_NO_JOB},         // type 5 only: neither job 4 nor its fallback
      {"32", ZQ_NO_JOB, 3},
      {"96", 4, 4},
      {"1", 1, ZQ_NO_JOB},          // type 0 only: no sample job
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + ": job " + std::to_string(c.job));
    theApp.ReadProductMask(std::string(c.mask));
    CZQJobDoc doc(&shell);  // a document that has opened no job yet
    doc.SetActiveJob(c.job, ZQ_NO_VERSION);
    EXPECT_EQ(doc.IsJobOpen(), c.opened != ZQ_NO_JOB);
    if (c.opened != ZQ_NO_JOB) {
      EXPECT_EQ(doc.GetOpenJobID(), c.opened);
    }
  }
  theApp.ReadProductMask(std::string("127"));
}

// Export Job writes both XML dialects of the sample versions whose main CPU
// is a ZQ-6400-KR (type 8) or a ZQ-5190-KR (type 9), with one object per
// circuit. Only the first dialect's missing type for the photo duct detector
// (jobs 1 and 4) refuses, naming the circuit.
TEST_F(FileCmdsTest, ExportWritesTheXmlDialectsOfTheSampleVersions) {
  CZQJobDoc doc(&shell);
  auto occurrences = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return static_cast<long long>(n);
  };
  const struct {
    int16_t job, version;
    int filter;
    const char* circuitMark;  // one per circuit object of the dialect
    bool written;
  } rows[] = {
      {1, 1, 3, "<Analog>", false},  {1, 1, 4, "<Placeable>true</Placeable>", true},
      {3, 1, 3, "<Analog>", true},   {3, 1, 4, "<Placeable>true</Placeable>", true},
      {3, 2, 3, "<Analog>", true},   {3, 2, 4, "<Placeable>true</Placeable>", true},
      {4, 1, 3, "<Analog>", false},  {4, 1, 4, "<Placeable>true</Placeable>", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.job) + "-" + std::to_string(r.version) + " filter " + std::to_string(r.filter));
    const std::string where = " WHERE JobID = " + std::to_string(r.job) + " AND VersionNo = " +
                              std::to_string(r.version);
    const long long circuits = Count("SELECT (SELECT COUNT(*) FROM InputCircuits" + where +
                                     " AND DevType <> 1024) + (SELECT COUNT(*) FROM OutputCircuits" + where + ")");
    const std::string path = out.File("export.xml");
    fs::remove(path);
    doc.SetActiveJob(r.job, r.version);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);  // question 123 for a version never built
    EXPECT_EQ(doc.ExportOpenVersion(path, r.filter), r.written);
    std::vector<std::string> errors;
    for (const auto& shown : ZQTestPrompt().GetShown())
      if (shown.stringId != 123) errors.push_back(shown.text);
    if (r.written) {
      EXPECT_EQ(errors, std::vector<std::string>{});
      std::ifstream in(path, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(occurrences(text, r.circuitMark), circuits);
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(" (DevType 2326, address "), std::string::npos) << errors[0];
      EXPECT_FALSE(fs::exists(path));
    }
  }
}

TEST_F(FileCmdsTest, ImportingTheSameArchiveTwiceAsks811) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);  // loaded on a panel: it has a version GUID
  const std::string path = out.File("job1.zq7job");
  ASSERT_TRUE(doc.ExportOpenVersion(path, 1));
  copy.Db().Execute("DELETE FROM [Jobs] WHERE [JobID] = 1");
  const long long jobs = Count("SELECT COUNT(*) FROM [Jobs]");

  shell.newVersion = ZQNewVersionResult{"Ann", "From archive"};
  doc.ImportJobFile(path);
  EXPECT_FALSE(ZQTestPrompt().WasShown(811));
  EXPECT_TRUE(ZQTestPrompt().WasShown(149));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [Jobs]"), jobs + 1);
  const int16_t job = doc.GetOpenJobID();
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
  EXPECT_TRUE(doc.IsWriteProtected());
  EXPECT_EQ(shell.suspends, (std::vector<bool>{true, false}));

  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDNO);
  doc.ImportJobFile(path);
  EXPECT_TRUE(ZQTestPrompt().WasShown(811));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = " + std::to_string(job)), 1);

  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.ImportJobFile(path);
  EXPECT_TRUE(ZQTestPrompt().WasShown(811));
  EXPECT_EQ(doc.GetOpenJobID(), job);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = " + std::to_string(job)), 2);

  // The job of the archive's GUID is now of another product: the archive
  // becomes a job of its own, without question.
  copy.Db().Execute("UPDATE [Jobs] SET [ProductType] = 6 WHERE [JobID] = " + std::to_string(job));
  const long long jobsBefore = Count("SELECT COUNT(*) FROM [Jobs]");
  ZQTestPrompt().Clear();
  doc.ImportJobFile(path);
  EXPECT_FALSE(ZQTestPrompt().WasShown(811));
  EXPECT_TRUE(ZQTestPrompt().WasShown(149));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [Jobs]"), jobsBefore + 1);
  EXPECT_NE(doc.GetOpenJobID(), job);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = " + std::to_string(job)), 2);
  EXPECT_EQ(Count("SELECT [ProductType] FROM [Jobs] WHERE [JobID] = " + std::to_string(doc.GetOpenJobID())), 5);
}

TEST_F(FileCmdsTest, ImportingTheSameJobDatabaseTwiceAsks811) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);
  const std::string path = out.File("Job1-01.mdb");
  ASSERT_TRUE(doc.ExportOpenVersion(path, 2));
  const long long inputs = Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = 1");
  ASSERT_GT(inputs, 0);
  copy.Db().Execute("DELETE FROM [Jobs] WHERE [JobID] = 1");
  doc.SetActiveJob(3, 2);

  shell.chooser = ZQJobChoice{1, 1};
  shell.newVersion = ZQNewVersionResult{"Ann", "From db"};
  doc.ImportJobFile(path);
  EXPECT_NE(shell.chooserDb, nullptr);
  EXPECT_FALSE(ZQTestPrompt().WasShown(811));
  const int16_t job = doc.GetOpenJobID();
  ASSERT_NE(job, 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = " + std::to_string(job)), inputs);

  ZQTestPrompt().Answer(ZQ_IDNO);
  doc.ImportJobFile(path);
  EXPECT_TRUE(ZQTestPrompt().WasShown(811));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = " + std::to_string(job)), 1);

  // Cancel in the chooser imports nothing.
  shell.chooser.reset();
  ZQTestPrompt().Clear();
  doc.ImportJobFile(path);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

// A job database whose job has no GUID is imported as a new version of the
// job of the same name, letter case aside as the panel's character set
// pairs its letters (accented ones too); a name that differs in a letter
// makes a job of its own. Nothing but the new version's rows (or the new
// job's) is written.
TEST_F(FileCmdsTest, AJobWithoutGuidIsImportedIntoTheJobOfItsNameWhateverTheLetterCase) {
  copy.Db().Execute("UPDATE [Jobs] SET [Description] = 'Clinique M\xC3\xA9" "dicale' WHERE [JobID] = 2");
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  const std::string path = out.File("Job2-01.mdb");
  ASSERT_TRUE(doc.ExportOpenVersion(path, 2));
  CZQDbTestCopy::ExecOn(path, "UPDATE [Jobs] SET [JobGUID] = NULL");
  CZQDbTestCopy::ExecOn(path, "UPDATE [JobVersions] SET [VersionGUID] = NULL");
  const struct {
    const char* description;
    bool intoJob2;
  } cases[] = {
      {"CLINIQUE M\xC3\x89" "DICALE", true},  // É for é
      {"clinique m\xC3\xA9" "dicale", true},
      {"Clinique Medicale", false},  // e for é: another name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    CZQDbTestCopy::ExecOn(path, std::string("UPDATE [Jobs] SET [Description] = '") + c.description + "'");
    const long long jobs = Count("SELECT COUNT(*) FROM [Jobs]");
    const long long versions = Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 2");
    const int16_t next = static_cast<int16_t>(Count("SELECT MAX([VersionNo]) FROM [JobVersions] WHERE [JobID] = 2") + 1);
    const CZQVersionSnapshot others(copy.JobDbPath(), 2, next, true);
    EXPECT_TRUE(ImportFromJob3(doc, path, ZQJobChoice{2, 1}));
    if (c.intoJob2) {
      EXPECT_EQ(doc.GetOpenJobID(), 2);
      EXPECT_EQ(doc.GetOpenVersionNo(), next);
      EXPECT_EQ(Count("SELECT COUNT(*) FROM [Jobs]"), jobs);
      EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 2"), versions + 1);
      EXPECT_GT(Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = 2 AND [VersionNo] = " +
                      std::to_string(next)),
                0);
      // No row of another job or version changed.
      EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, next, true)), std::vector<std::string>{});
    } else {
      EXPECT_NE(doc.GetOpenJobID(), 2);
      EXPECT_EQ(Count("SELECT COUNT(*) FROM [Jobs]"), jobs + 1);
      EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 2"), versions);
      const auto made = copy.Rows("SELECT [Description] FROM [Jobs] WHERE [JobID] = " +
                                  std::to_string(doc.GetOpenJobID()));
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(made[0][0], c.description);
    }
  }
}

// A job database whose job is of another product than the job of its GUID
// or of its name (ZQ-6400-KR job 1 against the ZQ-5190-KR job 2 "Maple
// Street Clinic"): the version is no version of that job, whose builds and
// sends are of its own product. It becomes a job of its own, of the file's
// product, as a job archive of another product does; job 2 and every other
// job keep their rows.
TEST_F(FileCmdsTest, AJobDatabaseOfAnotherProductThanTheJobItNamesBecomesAJobOfItsOwn) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);
  const std::string path = out.File("Job1-01.mdb");
  ASSERT_TRUE(doc.ExportOpenVersion(path, 2));
  ASSERT_EQ(Count("SELECT [ProductType] FROM [Jobs] WHERE [JobID] = 1"), 5);
  ASSERT_EQ(Count("SELECT [ProductType] FROM [Jobs] WHERE [JobID] = 2"), 6);
  const std::string job2GUID = copy.Rows("SELECT [JobGUID] FROM [Jobs] WHERE [JobID] = 2")[0][0];
  const struct {
    const char* what;
    std::string guid;  // empty: none
    const char* description;
  } cases[] = {
      {"by name, letter case aside", "", "MAPLE STREET CLINIC"},
      {"by GUID", job2GUID, "Harbour View Tower"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CZQDbTestCopy::ExecOn(path, c.guid.empty() ? std::string("UPDATE [Jobs] SET [JobGUID] = NULL")
                                               : "UPDATE [Jobs] SET [JobGUID] = '" + c.guid + "'");
    CZQDbTestCopy::ExecOn(path, "UPDATE [JobVersions] SET [VersionGUID] = NULL");
    CZQDbTestCopy::ExecOn(path, std::string("UPDATE [Jobs] SET [Description] = '") + c.description + "'");
    const long long versions2 = Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 2");
    const int16_t made = static_cast<int16_t>(Count("SELECT MAX([JobID]) FROM [Jobs]") + 1);
    const CZQVersionSnapshot others(copy.JobDbPath(), made, 1, true);
    ASSERT_TRUE(ImportFromJob3(doc, path, ZQJobChoice{1, 1})) << ZQTestPrompt().ShownTexts();
    EXPECT_EQ(doc.GetOpenJobID(), made);
    EXPECT_EQ(doc.GetOpenVersionNo(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 2"), versions2);
    EXPECT_EQ(Count("SELECT [ProductType] FROM [Jobs] WHERE [JobID] = " + std::to_string(made)), 5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = " + std::to_string(made)),
              Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1"));
    // No row of another job or version changed.
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), made, 1, true)), std::vector<std::string>{});
  }
}

// A job database whose job has no GUID, named as the scratch job of modify
// mode (job 0) is named, letter case aside: job 0 is no job of the user's.
// The chooser never offers it and the next Modify Mode deletes it whole, so a
// version imported into it would be lost. Modify Mode names job 0 after the
// panel's job, so the name the file shares is often that of the user's own
// job too (job 1 "Harbour View Tower"): the version goes to that job; a name
// that only job 0 holds makes a job of its own. Job 0 keeps its rows and no
// row outside the version written changes.
TEST_F(FileCmdsTest, AJobDatabaseNamedAsTheScratchJobIsNeverImportedIntoIt) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);
  const std::string path = out.File("Job1-01.mdb");
  ASSERT_TRUE(doc.ExportOpenVersion(path, 2));
  CZQDbTestCopy::ExecOn(path, "UPDATE [JobVersions] SET [VersionGUID] = NULL");
  const struct {
    const char* job0;  // job 0's name, as the last Modify Mode left it
    const char* file;  // the file's job name
    bool intoJob1;     // else a job of its own
  } cases[] = {
      {"Modify Mode", "MODIFY MODE", false},
      {"Harbour View Tower", "HARBOUR VIEW TOWER", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    copy.Db().Execute(std::string("UPDATE [Jobs] SET [Description] = '") + c.job0 + "' WHERE [JobID] = 0");
    CZQDbTestCopy::ExecOn(path, std::string("UPDATE [Jobs] SET [JobGUID] = NULL, [Description] = '") + c.file + "'");
    const int16_t job = c.intoJob1 ? 1 : static_cast<int16_t>(Count("SELECT MAX([JobID]) FROM [Jobs]") + 1);
    const int16_t version =
        c.intoJob1 ? static_cast<int16_t>(Count("SELECT MAX([VersionNo]) FROM [JobVersions] WHERE [JobID] = 1") + 1)
                   : 1;
    const CZQVersionSnapshot others(copy.JobDbPath(), job, version, true);
    ASSERT_TRUE(ImportFromJob3(doc, path, ZQJobChoice{1, 1})) << ZQTestPrompt().ShownTexts();
    EXPECT_EQ(doc.GetOpenJobID(), job);
    EXPECT_EQ(doc.GetOpenVersionNo(), version);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 0"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = " + std::to_string(job) +
                    " AND [VersionNo] = " + std::to_string(version)),
              Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1"));
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), job, version, true)), std::vector<std::string>{});
  }
}

// A job database whose job names a product of another family than its
// system type (a damaged or foreign file): the import refuses it, as a build
// would, before any view reads the product's limits with that system type;
// nothing is written.
TEST_F(FileCmdsTest, AJobDatabaseWithASystemTypeOfAnotherProductIsNotImported) {
  CZQJobDoc doc(&shell);
  // The template job is of product 0, whose system types are 0 and 1; the
  // import puts the file's version beside it.
  doc.SetActiveJob(-1, 1);
  const std::string path = out.File("Job-1-01.mdb");
  ASSERT_TRUE(doc.ExportOpenVersion(path, 2));
  doc.SetActiveJob(3, 2);
  for (int systemType : {2, 6}) {
    SCOPED_TRACE(systemType);
    CZQDbTestCopy::ExecOn(path, "UPDATE [Options] SET [SystemType] = " + std::to_string(systemType));
    const long long versions = Count("SELECT COUNT(*) FROM [JobVersions]");
    const long long options = Count("SELECT COUNT(*) FROM [Options]");
    ZQTestPrompt().Clear();
    shell.chooser = ZQJobChoice{-1, 1};
    shell.newVersion = ZQNewVersionResult{"Ann", "From db"};
    doc.ImportJobFile(path);
    EXPECT_FALSE(ZQTestPrompt().WasShown(149));
    EXPECT_TRUE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_INVALID_VALUE)));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions]"), versions);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [Options]"), options);
    EXPECT_EQ(doc.GetOpenJobID(), 3);
  }
}

// A ZQ-640 job of system type 1 is imported as system type 2, within the
// import's one change: when that change of the system type fails, nothing
// of the version stays and no success is said; otherwise the new version,
// and no other, holds system type 2 once success is said.
TEST_F(FileCmdsTest, AZQ640VersionOfSystemType1IsImportedAsSystemType2InOneChange) {
  // Snapshots of every version: no version is left out.
  const int kNoSuchJob = 32000;
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(-1, 1);
  const std::string path = out.File("Job-1-01.mdb");
  ASSERT_TRUE(doc.ExportOpenVersion(path, 2));
  CZQDbTestCopy::ExecOn(path, "UPDATE [Jobs] SET [ProductType] = 1");
  CZQDbTestCopy::ExecOn(path, "UPDATE [Options] SET [SystemType] = 1");
  // The main panel of a ZQ-640: its display adder is frames of types 4 and 0.
  CZQDbTestCopy::ExecOn(path, "UPDATE [CPUConfig] SET [CPUType] = 5 WHERE [CPUNo] = 0");
  CZQDbTestCopy::ExecOn(path, "UPDATE [DisplayFrames] SET [FrameType] = 4 WHERE [CPUNo] = 0 AND [FrameNo] = 0");
  const auto import = [&] {
    doc.SetActiveJob(3, 2);
    ZQTestPrompt().Clear();
    shell.chooser = ZQJobChoice{-1, 1};
    shell.newVersion = ZQNewVersionResult{"Ann", "From db"};
    doc.ImportJobFile(path);
    return ZQTestPrompt().WasShown(149);
  };

  // The database refuses the change of the system type.
  copy.Db().Execute("CREATE TRIGGER [RefuseSystemType2] BEFORE UPDATE OF [SystemType] ON [Options] "
                    "WHEN NEW.[SystemType] = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const long long versions = Count("SELECT COUNT(*) FROM [JobVersions]");
  const long long jobs = Count("SELECT COUNT(*) FROM [Jobs]");
  {
    const CZQVersionSnapshot all(copy.JobDbPath(), kNoSuchJob, 1, true);
    EXPECT_FALSE(import());
    EXPECT_FALSE(ZQTestPrompt().GetShown().empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions]"), versions);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [Jobs]"), jobs);
    EXPECT_EQ(all.Diff(CZQVersionSnapshot(copy.JobDbPath(), kNoSuchJob, 1, true)), std::vector<std::string>{});
  }

  copy.Db().Execute("DROP TRIGGER [RefuseSystemType2]");
  const CZQVersionSnapshot all(copy.JobDbPath(), kNoSuchJob, 1, true);
  ASSERT_TRUE(import()) << ZQTestPrompt().ShownTexts();
  const int16_t job = doc.GetOpenJobID(), version = doc.GetOpenVersionNo();
  EXPECT_EQ(Count("SELECT [ProductType] FROM [Jobs] WHERE [JobID] = " + std::to_string(job)), 1);
  EXPECT_EQ(Count("SELECT [SystemType] FROM [Options] WHERE [JobID] = " + std::to_string(job) +
                  " AND [VersionNo] = " + std::to_string(version)),
            2);
  // Only the new version's rows were added.
  const CZQVersionSnapshot others(copy.JobDbPath(), job, version, true);
  EXPECT_EQ(all.Diff(others), std::vector<std::string>{});
}

// The panel numbers its AP loops 1, 2, 3 in order. A job database from
// outside whose job 4 has its loop 0 (base I/O) made an AP loop beside AP
// loop 1: the import refuses it with the data error of the AP start-address
// table naming loop 0, writes nothing and traps nothing; so do Validate and
// Build of such a version in the open database.
TEST_F(FileCmdsTest, AVersionWhoseAPLoopsAreNotLoopsOneToThreeIsRefusedNamingTheLoop) {
  const int dataError = static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_CLASS_DATA);
  const auto namesLoop0 = [&] {
    for (const auto& shown : ZQTestPrompt().GetShown())
      if (shown.stringId == dataError && shown.text.find("gLCUAddrStartAP") != std::string::npos &&
          shown.text.find("'LoopNo' = 0") != std::string::npos)
        return true;
    return false;
  };
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(4, 1);
  const std::string path = out.File("Job4-01.mdb");
  ASSERT_TRUE(doc.ExportOpenVersion(path, 2));
  for (int apType : {7, 8}) {
    SCOPED_TRACE(apType);
    CZQDbTestCopy::ExecOn(path, "UPDATE [LoopConfig] SET [LoopType] = " + std::to_string(apType) +
                                    " WHERE [LoopNo] = 0");
    const long long versions = Count("SELECT COUNT(*) FROM [JobVersions]");
    const long long loops = Count("SELECT COUNT(*) FROM [LoopConfig]");
    ZQTestPrompt().Clear();
    shell.chooser = ZQJobChoice{4, 1};
    shell.newVersion = ZQNewVersionResult{"Ann", "From db"};
    doc.ImportJobFile(path);
    EXPECT_FALSE(ZQTestPrompt().WasShown(149));
    EXPECT_TRUE(namesLoop0()) << (ZQTestPrompt().GetShown().empty() ? "" : ZQTestPrompt().GetShown().back().text);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions]"), versions);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [LoopConfig]"), loops);
  }

  copy.Db().Execute("UPDATE [LoopConfig] SET [LoopType] = 7 WHERE [JobID] = 4 AND [VersionNo] = 1 AND [LoopNo] = 0");
  doc.SetActiveJob(4, 1);
  ZQTestPrompt().Clear();
  doc.OnValidateJob();
  EXPECT_TRUE(namesLoop0());
  ZQTestPrompt().Clear();
  doc.OnBuildJob();
  EXPECT_TRUE(namesLoop0());
  EXPECT_FALSE(fs::exists(fs::path(out.Path()) / "Job4-01.c"));
}

TEST_F(FileCmdsTest, BuildJobWritesTheCFileAndMarksTheVersion) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  doc.SetWriteProtected(false);
  doc.OnBuildJob();
  bool cFile = false;
  for (const auto& e : fs::directory_iterator(out.Path())) cFile |= e.path().extension() == ".c";
  EXPECT_TRUE(cFile);
  EXPECT_TRUE(doc.IsLocked());
  EXPECT_TRUE(doc.IsWriteProtected());
  EXPECT_EQ(Count("SELECT [Status] FROM [JobVersions] WHERE [JobID] = 3 AND [VersionNo] = 2"), 1);
}

// Sample job 2 has a dialer with one account: account 2 is empty and every
// report goes to account 1. A version whose report priorities send reports
// to that empty account (a database from elsewhere, a panel's job) would
// have the panel call no one for them: Validate Job and Build Job refuse
// it, naming the priority and account 2, and write no C file. An account 2
// with an ID takes the reports.
TEST_F(FileCmdsTest, ReportsSentToAnAccount2WithoutAnIDAreRefusedByValidateAndBuild) {
  struct Case {
    const char* set;       // the change to job 2's dialer row, or none
    const char* refusal;   // the error that names it; none: the job builds
  };
  const Case cases[] = {
      {nullptr, nullptr},
      {"AlarmReport = 2", "Dialer, Report Priority Alarm: reports go to Account 2, which has no Account ID."},
      {"SupvReport = 2", "Dialer, Report Priority Supervisory: reports go to Account 2, which has no Account ID."},
      {"TrblReport = 2, AccountID2 = '   '",
       "Dialer, Report Priority Trouble: reports go to Account 2, which has no Account ID."},
      {"AlarmReport = 2, SupvReport = 2, TrblReport = 2, AccountID2 = '2208'", nullptr},
  };
  const fs::path cFile = fs::path(out.Path()) / "Job2-01.c";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set ? c.set : "as stored");
    copy.Db().Execute("UPDATE [DialerConfig] SET [AlarmReport] = 1, [SupvReport] = 1, [TrblReport] = 1, "
                      "[AccountID2] = '' WHERE [JobID] = 2 AND [VersionNo] = 1");
    if (c.set) copy.Db().Execute(std::string("UPDATE [DialerConfig] SET ") + c.set + " WHERE [JobID] = 2 AND [VersionNo] = 1");
    const auto errors = [] {
      std::vector<std::string> texts;
      for (const auto& entry : theApp.GetWarnErrList().GetEntries())
        if (entry.kind == CZQWarnErrList::Error) texts.push_back(entry.text);
      return texts;
    };
    const std::vector<std::string> expected = c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{};
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(2, 1);
    doc.SetWriteProtected(false);
    ZQTestPrompt().Clear();
    doc.OnValidateJob();
    EXPECT_EQ(errors(), expected) << "Validate Job";
    fs::remove(cFile);
    doc.OnBuildJob();
    EXPECT_EQ(errors(), expected) << "Build Job";
    EXPECT_EQ(fs::exists(cFile), c.refusal == nullptr);
    EXPECT_EQ(Count("SELECT [Status] FROM [JobVersions] WHERE [JobID] = 2 AND [VersionNo] = 1"), c.refusal ? 0 : 1);
    copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 2 AND [VersionNo] = 1");
  }
}

// A build that fails takes back the mark it made (Status 0, no version
// GUID, the earlier write protection); a version marked before keeps its
// mark.
TEST_F(FileCmdsTest, AFailedBuildTakesBackItsOwnMarkOnly) {
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.File("no such folder"));
  const std::string keys = " FROM [JobVersions] WHERE [JobID] = 3 AND [VersionNo] = 2";
  for (int status : {0, 1}) {
    SCOPED_TRACE(status);
    CZQJobInfo version(3, 2);
    version.SetStatus(status);
    const std::string guid = copy.Db().GetValue("SELECT [VersionGUID]" + keys).AsText();
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(3, 2);
    doc.SetWriteProtected(false);
    ZQTestPrompt().Clear();
    doc.OnBuildJob();
    EXPECT_TRUE(ZQTestPrompt().WasShown(1018));  // the C file cannot be written
    EXPECT_EQ(Count("SELECT [Status]" + keys), status);
    EXPECT_EQ(copy.Db().GetValue("SELECT [VersionGUID]" + keys).AsText(), guid);
    EXPECT_EQ(doc.IsLocked(), status != 0);
    EXPECT_EQ(doc.IsWriteProtected(), status != 0);
  }
}

// Extract All Db writes the latest version of every job the user has, the
// sample jobs and job 0 included, and counts them; the program's own hidden
// template jobs (the template and its copies, below job 0), which no chooser
// lists, are neither written nor counted.
TEST_F(FileCmdsTest, ExtractAllWritesTheLatestVersionOfEveryJob) {
  ASSERT_GT(Count("SELECT COUNT(*) FROM [Jobs] WHERE [JobID] < 0"), 0);  // the hidden templates are there
  const CZQVersionSnapshot before(copy.JobDbPath(), -32768, -32768, true);
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  ZQTestPrompt().Answer(ZQ_IDNO);
  doc.OnExtractAllDb();
  EXPECT_TRUE(fs::is_empty(out.Path()));
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnExtractAllDb();
  EXPECT_EQ(FolderNames(out.Path()),
            (std::vector<std::string>{"Job0-00.mdb", "Job1-01.mdb", "Job2-01.mdb", "Job3-02.mdb", "Job4-01.mdb"}));
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            ZQFormat("5 jobs extracted to the folder %s", out.Path().c_str()));
  // Each file holds its job's latest version; the database is as it was.
  for (const auto& [job, version] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 1}}) {
    const std::string file =
        out.File(CZQJobInfo::FormatJobName(static_cast<int16_t>(job), static_cast<int16_t>(version)) + ".mdb");
    EXPECT_EQ(CZQVersionSnapshot(file, job, version).Tables(),
              CZQVersionSnapshot(copy.JobDbPath(), job, version).Tables())
        << file;
  }
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(copy.JobDbPath(), -32768, -32768, true)), std::vector<std::string>());
}

TEST_F(FileCmdsTest, ExtractAllCountsOnlyTheJobsItWrote) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  // A folder holds the name of job 3's file: that export fails and is reported.
  fs::create_directories(out.File("Job3-02.mdb") + "/kept");
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnExtractAllDb();
  long long written = 0;
  for (const auto& e : fs::directory_iterator(out.Path())) written += e.is_regular_file() && e.path().extension() == ".mdb";
  const long long jobs = Count("SELECT COUNT(DISTINCT [JobID]) FROM [JobVersions] WHERE [JobID] >= 0");
  EXPECT_EQ(written, jobs - 1);
  EXPECT_TRUE(fs::exists(out.File("Job3-02.mdb") + "/kept"));
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            ZQFormat("%lld jobs extracted to the folder %s", written, out.Path().c_str()));
}

// Extract All Db into a folder that takes no file (missing, or a file in its
// place) would fail every job alike: after the question one message names
// the folder and why, and nothing is extracted or counted.
TEST_F(FileCmdsTest, ExtractAllIntoAFolderThatTakesNoFileSaysSoOnce) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  ZQWriteFileText(out.File("a file"), "not a folder");
  for (const std::string& folder : {out.File("missing"), out.File("missing/deeper"), out.File("a file")}) {
    SCOPED_TRACE(folder);
    theApp.GetProfile().WriteString("Folders", "JobFilePath", folder);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    doc.OnExtractAllDb();
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 2u) << ZQTestPrompt().ShownTexts();
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 3149);
    const std::string error = ZQTestPrompt().GetShown()[1].text;
    EXPECT_NE(error.find(folder), std::string::npos) << error;
    EXPECT_EQ(error.find("jobs extracted"), std::string::npos) << error;
  }
  EXPECT_EQ(FolderNames(out.Path()), std::vector<std::string>{"a file"});
}

// Extract All Db over the files of an earlier extract: an export that fails
// leaves its job's file as it was; one that succeeds replaces it.
TEST_F(FileCmdsTest, ExtractAllReplacesAFileOnlyWithAWholeExport) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  std::vector<std::string> names;
  {
    CZQSqliteDb db(copy.JobDbPath(), true);
    for (const auto& row :
         db.Rows("SELECT [JobID], max([VersionNo]) FROM [JobVersions] WHERE [JobID] >= 0 GROUP BY [JobID]"))
      names.push_back(CZQJobInfo::FormatJobName(static_cast<int16_t>(std::stoi(row[0])),
                                                static_cast<int16_t>(std::stoi(row[1]))) + ".mdb");
  }
  ASSERT_GT(names.size(), 1u);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) ZQWriteFileText(out.File(name), "extracted last week: " + name);
  // A file named as a hidden template job's would be is no file of this
  // command: it stays as it is.
  const std::string other = "Job-101-01.mdb";
  ZQWriteFileText(out.File(other), "the user's own file");
  std::vector<std::string> inFolder = names;
  inFolder.push_back(other);
  std::sort(inFolder.begin(), inFolder.end());
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "failing" : "succeeding");
    int exports = 0;
    copy.Db().SetMaintenanceHook([&](const char* step) {
      if (std::string(step) != "export.imported") return;
      ++exports;
      if (fails) throw CZQError(13, "test", "injected failure");
    });
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    doc.OnExtractAllDb();
    copy.Db().SetMaintenanceHook(nullptr);
    EXPECT_EQ(exports, static_cast<int>(names.size()));
    EXPECT_EQ(FolderNames(out.Path()), inFolder);
    EXPECT_EQ(ZQReadFileText(out.File(other)), "the user's own file");
    for (const std::string& name : names) {
      const std::string bytes = ZQReadFileText(out.File(name));
      if (fails) {
        EXPECT_EQ(bytes, "extracted last week: " + name);
      } else {
        EXPECT_EQ(bytes.rfind("SQLite format 3", 0), 0u) << name;
      }
    }
    EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
              ZQFormat("%i jobs extracted to the folder %s", fails ? 0 : static_cast<int>(names.size()),
                       out.Path().c_str()));
  }
}

TEST_F(FileCmdsTest, FolderAndPrintCommandsGoToTheShell) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  EXPECT_TRUE(doc.OnCommand(ZQCmd::OpenBackups));
  EXPECT_TRUE(doc.OnCommand(ZQCmd::OpenMdbFiles));
  EXPECT_TRUE(doc.OnCommand(ZQCmd::OpenCFiles));
  EXPECT_EQ(shell.folders, (std::vector<std::string>{"/tmp/backups", out.Path(), out.Path()}));
  EXPECT_TRUE(doc.OnCommand(ZQCmd::Print));
  EXPECT_TRUE(doc.OnCommand(ZQCmd::PrintPreview));
  EXPECT_EQ(shell.prints, (std::vector<bool>{false, true}));
}

}  // namespace

namespace {

TEST_F(FileCmdsTest, CorrelateAllAddsTheMissingPairsOfAlarmInputs) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  const std::string corrs = "SELECT COUNT(*) FROM [IOCorrs] WHERE [JobID] = 3 AND [VersionNo] = 2";
  const long long before = Count(corrs);
  const long long alarms = Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [JobID] = 3 AND [VersionNo] = 2 AND "
                                 "[ProcessType] IN (0, 1, 11)");
  const long long present = Count(corrs + " AND [OptCkt] < 4 AND [IptCkt] IN (SELECT [CktNo] FROM [InputCircuits] "
                                          "WHERE [JobID] = 3 AND [VersionNo] = 2 AND [ProcessType] IN (0, 1, 11))");
  ASSERT_GT(alarms, 0);
  doc.OnCorrelateAll();  // No is the default answer
  EXPECT_EQ(Count(corrs), before);
  ZQTestPrompt().Answer(ZQ_IDYES);
  EXPECT_TRUE(doc.OnCommand(ZQCmd::CorrelateAll));
  EXPECT_EQ(Count(corrs), before + alarms * 4 - present);
  CZQCmdUI ui;
  ui.id = ZQCmd::CorrelateAll;
  ASSERT_TRUE(doc.OnUpdateCmdUI(ui));
  EXPECT_FALSE(ui.enabled);
}

// The warnings dialog of an export, answered Yes whatever it offers: what it
// was shown is kept.
struct SYesWarnings : IZQWarningsPrompt {
  int ShowWarnings(const CZQWarningsListModel& model) override {
    canContinue = model.CanContinue();
    rows = model.GetRows();
    return ZQ_IDOK;
  }
  bool canContinue = true;
  std::vector<CZQWarningsListModel::Row> rows;
};

// More delayed outputs than the panel has delay timers (16): the build of
// the delay table stops with a warning and leaves the table without valid
// data. Export Job refuses the archive, naming the shortage and the table,
// even when the answer to its warnings is Yes; nothing is written. With 16
// delayed outputs the archive is written and Import Job reads back every
// delay.
TEST_F(FileCmdsTest, ExportRefusesAnArchiveOfATableItsBuildLeftWithoutValidData) {
  // Job 1 has 16 outputs: a 17th, a sounder beside the one on loop 2.
  copy.Db().Execute("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                    "Silenceable, Tag, NonCoded, AuxReset, Delay, ClassA, LEDOff, PrimDevAddr, DevOptions) VALUES "
                    "(1, 1, 16, 2, 21, 2308, 13, 1, 'Sounder Floor 3', 0, 0, 0, 0, 0, -1, 0)");
  for (const int delayed : {17, 16}) {
    SCOPED_TRACE(std::to_string(delayed) + " delayed outputs");
    copy.Db().Execute("UPDATE OutputCircuits SET Delay = CASE WHEN CktNo < " + std::to_string(delayed) +
                      " THEN 30 + CktNo ELSE 0 END WHERE JobID = 1 AND VersionNo = 1");
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(1, 1);
    SYesWarnings warnings;
    doc.GetJobData().SetWarningsPrompt(&warnings);
    const std::string path = out.File("delays-" + std::to_string(delayed) + ".zq7job");
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDOK);  // what a job archive does not carry
    shell.file = ZQFileChoice{path, 1};
    EXPECT_TRUE(doc.OnCommand(ZQCmd::ExportJob));
    std::string rows;
    for (const auto& r : warnings.rows) rows += r.type + ": " + r.text + "\n";
    if (delayed > 16) {
      EXPECT_FALSE(fs::exists(path));
      EXPECT_FALSE(warnings.canContinue);
      EXPECT_NE(rows.find("Warning: Maximum number of delay timers exceeded (Limit = 16)."), std::string::npos) << rows;
      EXPECT_NE(rows.find("Error: Error accessing gSCUOptDlyInfo"), std::string::npos) << rows;
      continue;
    }
    ASSERT_TRUE(fs::exists(path)) << rows;
    EXPECT_EQ(rows.find("delay timers"), std::string::npos) << rows;
    ZQTestPrompt().Clear();
    shell.newVersion = ZQNewVersionResult{"Ann", "From archive"};
    doc.ImportJobFile(path);
    ASSERT_TRUE(ZQTestPrompt().WasShown(149)) << ZQTestPrompt().GetShown().back().text;
    const std::string back = std::to_string(doc.GetOpenVersionNo());
    ASSERT_EQ(doc.GetOpenJobID(), 1);
    const auto delays = [&](const std::string& version) {
      std::string text;
      for (const auto& row : copy.Rows("SELECT CktNo || ':' || Delay FROM OutputCircuits WHERE JobID = 1 AND "
                                      "VersionNo = " + version + " ORDER BY CktNo"))
        text += row[0] + " ";
      return text;
    };
    EXPECT_EQ(delays(back), delays("1"));
  }
}

}  // namespace
