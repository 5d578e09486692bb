// The panel commands of the job document against the simulated panel: Send
// Job, Get Job into a new job or a new version (the decision as a table),
// Modify Mode in the scratch job 0 and back, and Validate All.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "link/ZQPasswordCode.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/ui/ZQCmdGuard.h"
#include "tests/app/ZQGetJobRetry.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/app/ZQPanelDocTest.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimJob.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

// The scripted shell with the panel link and the preset Create Job dialog.
class CZQCreateJobShell : public CZQPanelDocShell {
public:
  std::optional<ZQNewJobResult> RunNewJobNamed(const std::string& name) override {
    namedJobDialogs.push_back(name);
    return newJob;
  }
  std::vector<std::string> namedJobDialogs;
};

class JobDocPanelTest : public CZQPanelDocTestOf<CZQCreateJobShell> {
protected:
  void SetUp() override {
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    {
      CZQSqliteDb raw(fx.Path());
      raw.Exec("UPDATE Jobs SET JobGUID = ?1 WHERE JobID = 1", {panelJobGUID.Format()});
      // Version 1 as the user left it: never sent.
      raw.Exec("UPDATE JobVersions SET Status = 0, VersionGUID = ?1 WHERE JobID = 1 AND VersionNo = 1",
               {CZQGUID::Null().Format()});
    }
    ZQLoadPanelForJob(sim, fx.Path(), 1, 1);
    fx.CloseDb();
    // A panel without a configuration password and without a valid mode:
    // Send Job sends (mode 255) instead of only setting a password.
    SetPasswordMode(0xFF);
    OpenDoc(1, 1);
  }
  void SetPasswordMode(uint8_t mode) {
    auto pw = *sim.GetTable(0, 170);
    pw.bytes[5] = mode;
    sim.SetTable(0, 170, pw);
  }
  // Sends job 1, version 1 (question 3150 answered Yes).
  void SendJob1() {
    doc->SetActiveJob(1, 1);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    doc->OnSendJob();
    ASSERT_TRUE(ZQTestPrompt().WasShown(207));
  }
  std::string Text(const std::string& sql) { return db.GetValue(sql).AsText(); }

  CZQGUID panelJobGUID;
};

TEST_F(JobDocPanelTest, SendJobMarksTheVersionAndTheCancelledQuestionSendsNothing) {
  // No to question 3150: "Operation aborted.", nothing marked.
  ZQTestPrompt().Answer(ZQ_IDNO);
  const uint64_t before = sim.GetStats().lastCfgRequest;
  doc->OnSendJob();
  EXPECT_TRUE(ZQTestPrompt().WasShown(3150));
  EXPECT_TRUE(ZQTestPrompt().WasShown(1003));
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 0);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, before);

  SendJob1();
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 1);
  EXPECT_NE(Text("SELECT VersionGUID FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), CZQGUID::Null().Format());
  EXPECT_TRUE(doc->IsLocked());
  EXPECT_TRUE(doc->IsWriteProtected());
  EXPECT_EQ(doc->GetPanelOperation(), CZQJobDoc::OpIdle);
  EXPECT_EQ(link.GetAccessLevel(), 0);
}

// Another program (a connection of its own) wrote the open version's row
// anew at another place of the file, as its Restore or a compaction does,
// after this program read it. Send Job marks the version all the same: the
// row is found by its keys, not where it was read ("Record is deleted").
TEST_F(JobDocPanelTest, SendJobMarksTheVersionAnotherProgramWroteAnew) {
  doc->SetActiveJob(1, 1);
  {
    CZQSqliteDb other(fx.Path());
    other.Exec("UPDATE JobVersions SET rowid = (SELECT MAX(rowid) + 1 FROM JobVersions) WHERE JobID = 1 AND "
               "VersionNo = 1");
  }
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  EXPECT_TRUE(ZQTestPrompt().WasShown(207));
  EXPECT_FALSE(ZQTestPrompt().WasShown(1002));
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 1);
  EXPECT_NE(Text("SELECT VersionGUID FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), CZQGUID::Null().Format());
  EXPECT_TRUE(doc->IsLocked());
  EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1"), 1);
}

// A panel without a configuration password whose password record has a
// mode: Send Job gives it a password and sends no job.
TEST_F(JobDocPanelTest, SendJobToAPanelWithoutPasswordOnlySetsOne) {
  // The link reads the password record when it connects.
  link.SetLinkActive(false);
  SetPasswordMode(1);
  link.SetLinkActive(true);
  ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  ASSERT_EQ(link.GetPasswordState(), 0);
  const auto before = sim.GetTable(0, 170)->bytes;
  // The default password to enter, then the new one twice.
  prompt.answers = {ZQPasswordCode::GetDefaultPassword(), "Right1pw", "Right1pw"};
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  EXPECT_TRUE(ZQTestPrompt().WasShown(3150));
  EXPECT_FALSE(ZQTestPrompt().WasShown(207));
  EXPECT_EQ(prompt.prompts.size(), 3u);
  EXPECT_NE(sim.GetTable(0, 170)->bytes, before);  // the panel holds a password now
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 0);
  EXPECT_FALSE(doc->IsLocked());
}

// Get Job's decision between a new version of the panel's job and a new
// job, by what the database holds of the panel's GUIDs and name.
TEST_F(JobDocPanelTest, GetJobDecidesBetweenNewVersionAndNewJob) {
  SendJob1();
  const std::string name = Text("SELECT Description FROM Jobs WHERE JobID = 1");
  const std::string panelVersionGUID = Text("SELECT VersionGUID FROM JobVersions WHERE JobID = 1 AND VersionNo = 1");
  const std::string nullGUID = CZQGUID::Null().Format();
  const std::string otherGUID = CZQGUID().Format();

  enum Dialog { None, NewVersion, CreateJob };
  struct Case {
    const char* what;
    bool jobKnown;          // job 1 keeps the panel's job GUID
    bool versionKnown;      // version 1 keeps the panel's version GUID
    const char* rename;     // job 1's description (null: the panel's name)
    std::vector<int> answers;
    bool cancelDialog;
    bool asks811;
    Dialog dialog;
    std::string dialogName;  // the name the dialog shows
    bool made, newJob;
    bool keepsJobGUID, keepsVersionGUID;
    bool templateNamed = false;  // the template job (JobID -1) bears the panel's name
  };
  const Case cases[] = {
      {"version in the database, Yes", true, true, nullptr, {ZQ_IDYES}, false, true, NewVersion, name, true, false,
       true, false},
      {"version in the database, No", true, true, nullptr, {ZQ_IDNO}, false, true, None, "", false, false, false,
       false},
      {"job known, version not", true, false, nullptr, {}, false, false, NewVersion, name, true, false, true, true},
      {"job known, dialog cancelled", true, false, nullptr, {}, true, false, NewVersion, name, false, false, false,
       false},
      {"job unknown, its name taken", false, false, nullptr, {}, false, false, CreateJob, name, true, true, true,
       true},
      {"job unknown, name free", false, false, "Another name", {}, false, false, NewVersion, name, true, true, true,
       false},
      {"job unknown, only the template bears the name", false, false, "Another name", {}, false, false, NewVersion,
       name, true, true, true, false, true},
  };
  const std::string templateName = Text("SELECT Description FROM Jobs WHERE JobID = -1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.Execute("UPDATE Jobs SET JobGUID = ?, Description = ? WHERE JobID = 1",
               {CDaoVariant(c.jobKnown ? panelJobGUID.Format() : otherGUID),
                CDaoVariant(std::string(c.rename ? c.rename : name.c_str()))});
    db.Execute("UPDATE JobVersions SET VersionGUID = ? WHERE JobID = 1 AND VersionNo = 1",
               {CDaoVariant(c.versionKnown ? panelVersionGUID : nullGUID)});
    db.Execute("UPDATE Jobs SET Description = ? WHERE JobID = -1",
               {CDaoVariant(c.templateNamed ? name : templateName)});
    doc->SetActiveJob(1, 1);
    const long long versions = Int("SELECT COUNT(*) FROM JobVersions");
    ZQTestPrompt().Clear();
    for (int a : c.answers) ZQTestPrompt().Answer(a);
    shell.newVersionJobName = "-";
    shell.namedJobDialogs.clear();
    shell.newVersion = c.cancelDialog ? std::nullopt : std::optional<ZQNewVersionResult>({"getter", "from panel"});
    ZQNewJobResult job;
    job.description = "Named by the user";
    job.author = "getter";
    job.comments = "from panel";
    shell.newJob = job;

    doc->OnGetJob();

    EXPECT_EQ(ZQTestPrompt().WasShown(811), c.asks811);
    EXPECT_EQ(shell.newVersionJobName, c.dialog == NewVersion ? c.dialogName : std::string("-"));
    EXPECT_EQ(shell.namedJobDialogs, c.dialog == CreateJob ? std::vector<std::string>{c.dialogName}
                                                           : std::vector<std::string>{});
    EXPECT_EQ(doc->GetPanelOperation(), CZQJobDoc::OpIdle);
    if (!c.made) {
      EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions"), versions);
      EXPECT_FALSE(ZQTestPrompt().WasShown(206));
      EXPECT_FALSE(ZQTestPrompt().WasShown(1003));  // a cancel is no error
      continue;
    }
    ASSERT_TRUE(ZQTestPrompt().WasShown(206));
    const int16_t jobID = doc->GetOpenJobID(), versionNo = doc->GetOpenVersionNo();
    const std::string keys = " WHERE JobID = " + std::to_string(jobID) + " AND VersionNo = " + std::to_string(versionNo);
    EXPECT_EQ(jobID != 1, c.newJob);
    // The report names what of the job's last version the panel does not
    // hold (job 1 names its CPUs); a new job has no version to compare.
    std::string report;
    for (const auto& shown : ZQTestPrompt().GetShown())
      if (shown.stringId == 206) report = shown.text;
    EXPECT_EQ(report.find("A panel does not hold everything of Job1-") != std::string::npos, !c.newJob) << report;
    EXPECT_EQ(report.find("- the names of the CPUs and displays\n") != std::string::npos, !c.newJob) << report;
    EXPECT_EQ(Int("SELECT COUNT(*) FROM InputCircuits" + keys),
              Int("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1"));
    EXPECT_EQ(Text("SELECT ChangedBy FROM JobVersions" + keys), "getter");
    EXPECT_EQ(Text("SELECT VersionGUID FROM JobVersions" + keys) == panelVersionGUID, c.keepsVersionGUID);
    if (c.newJob) {
      EXPECT_EQ(Text("SELECT JobGUID FROM Jobs WHERE JobID = " + std::to_string(jobID)) == panelJobGUID.Format(),
                c.keepsJobGUID);
      EXPECT_EQ(Text("SELECT Description FROM Jobs WHERE JobID = " + std::to_string(jobID)),
                c.dialog == CreateJob ? std::string("Named by the user") : name);
    }
    // The version open before the get is left as it was.
    EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 1);
    db.DeleteJobVersion(jobID, versionNo);
  }
}

// A panel without a job name: the Create Job dialog, and a new job with both
// of the panel's GUIDs.
TEST_F(JobDocPanelTest, GetJobOfAPanelWithoutNameAsksForTheNewJob) {
  db.Execute("UPDATE Jobs SET Description = '' WHERE JobID = 1");
  SendJob1();
  const std::string panelVersionGUID = Text("SELECT VersionGUID FROM JobVersions WHERE JobID = 1 AND VersionNo = 1");
  db.Execute("UPDATE Jobs SET JobGUID = ?, Description = 'Kept' WHERE JobID = 1", {CDaoVariant(CZQGUID().Format())});
  ZQNewJobResult job;
  job.description = "Named by the user";
  job.author = "getter";
  shell.newJob = job;
  ZQTestPrompt().Clear();
  doc->OnGetJob();
  ASSERT_TRUE(ZQTestPrompt().WasShown(206));
  EXPECT_EQ(shell.namedJobDialogs, std::vector<std::string>{""});
  const std::string id = std::to_string(doc->GetOpenJobID());
  EXPECT_NE(doc->GetOpenJobID(), 1);
  EXPECT_EQ(Text("SELECT Description FROM Jobs WHERE JobID = " + id), "Named by the user");
  EXPECT_EQ(Text("SELECT JobGUID FROM Jobs WHERE JobID = " + id), panelJobGUID.Format());
  EXPECT_EQ(Text("SELECT VersionGUID FROM JobVersions WHERE JobID = " + id), panelVersionGUID);
}

// Get Job of a panel that holds version 1 of job 1 while the window shows a
// later version, whose CPUs and displays have no names: question 811 names
// version 1, and so does the report of what the version read from the panel
// lacks (the names version 1 gave its CPUs), not the version in the window.
// The versions of the job before the new one keep their rows.
TEST_F(JobDocPanelTest, GetJobNamesWhatTheVersionThePanelHeldLacks) {
  SendJob1();  // the panel holds version 1, with its version GUID
  const int16_t later = db.CreateJobVersion(1, 0, CZQGUID::Null(), "named nothing", "Ann", 1);
  for (const char* table : {"CPUConfig", "DisplayConfig"})
    db.Execute(std::string("UPDATE ") + table + " SET Tag = '' WHERE JobID = 1 AND VersionNo = ?",
               {CDaoVariant(later)});
  doc->SetActiveJob(1, later);
  ASSERT_EQ(doc->GetOpenVersionNo(), later);
  const CZQVersionSnapshot held(fx.Path(), 1, 1), shown(fx.Path(), 1, later);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  shell.newVersion = ZQNewVersionResult{"getter", "from panel"};
  doc->OnGetJob();
  ASSERT_TRUE(ZQTestPrompt().WasShown(206)) << ZQTestPrompt().ShownTexts();
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 2u) << ZQTestPrompt().ShownTexts();
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
            ZQFormat(ZQLoadString(811).c_str(), Text("SELECT Description FROM Jobs WHERE JobID = 1").c_str(), 1, 1));
  const int16_t received = doc->GetOpenVersionNo();
  EXPECT_EQ(doc->GetOpenJobID(), 1);
  EXPECT_GT(received, later);
  const std::string report = ZQTestPrompt().GetShown()[1].text;
  EXPECT_EQ(report.rfind(ZQFormat(ZQLoadString(206).c_str(), 1, received), 0), 0u) << report;
  EXPECT_NE(report.find("A panel does not hold everything of Job1-01; the version read from it lacks:\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("- the names of the CPUs and displays\n"), std::string::npos) << report;
  EXPECT_EQ(report.find(CZQJobInfo::FormatJobName(1, later)), std::string::npos) << report;
  EXPECT_EQ(held.Diff(CZQVersionSnapshot(fx.Path(), 1, 1)), std::vector<std::string>());
  EXPECT_EQ(shown.Diff(CZQVersionSnapshot(fx.Path(), 1, later)), std::vector<std::string>());
}

TEST_F(JobDocPanelTest, ModifyModeReadsTheScratchJobAndLeavesItAgain) {
  // A panel that holds a job: modify mode reads its whole configuration.
  SendJob1();
  theApp.GetProfile().WriteInt("Jobs", "LastSelected", 1);
  ZQTestPrompt().Clear();
  doc->OnModifyMode();
  for (const auto& shown : ZQTestPrompt().GetShown()) ADD_FAILURE() << shown.text;
  ASSERT_EQ(doc->GetOpenJobID(), 0);
  EXPECT_EQ(doc->GetOpenVersionNo(), 0);
  EXPECT_FALSE(doc->IsWriteProtected());
  EXPECT_EQ(Int("SELECT Model FROM Options WHERE JobID = 0 AND VersionNo = 0"),
            Int("SELECT Model FROM Options WHERE JobID = 1 AND VersionNo = 1"));
  // The panel's status flags are among the tables modify mode reads.
  EXPECT_GT(Int("SELECT COUNT(*) FROM StatusFlags WHERE JobID = 0"), 0);
  // Leaving, answered No: still in modify mode.
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDNO);
  doc->OnModifyMode();
  EXPECT_EQ(doc->GetOpenJobID(), 0);
  // Yes, then No to the backup: the last selected job is open again, job 0
  // stays in the database until the next entry.
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  ZQTestPrompt().Answer(ZQ_IDNO);
  doc->OnModifyMode();
  EXPECT_EQ(doc->GetOpenJobID(), 1);
  EXPECT_EQ(ZQTestPrompt().GetShown().size(), 2u);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 0"), 1);
  // Entering again replaces the scratch job.
  doc->OnModifyMode();
  EXPECT_EQ(doc->GetOpenJobID(), 0);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 0"), 1);
}

// Get Job takes back the version it made whatever fails while it is filled:
// the panel link (a table in another layout) or the database (a row it
// refuses). The error is shown, the job open before stays open.
TEST_F(JobDocPanelTest, AFailedGetLeavesNoVersionBehind) {
  SendJob1();
  const struct {
    const char* what;
    const char* breakIt;
    const char* mendIt;
  } failures[] = {
      {"the database refuses a row",
       "CREATE TRIGGER zq_refuse BEFORE INSERT ON InputCircuits WHEN NEW.JobID <> 1 OR NEW.VersionNo <> 1 "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END",
       "DROP TRIGGER zq_refuse"},
      {"the panel holds a table in another layout", nullptr, nullptr},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    std::optional<CZQPanelSim::Table> map;
    if (f.breakIt) {
      db.Execute(f.breakIt);
    } else {
      map = sim.GetTable(0, 34);
      ASSERT_TRUE(map);
      sim.AddTable(0, 34, static_cast<uint16_t>(map->entrySize + 1), map->maxEntries, 1);
    }
    doc->SetActiveJob(1, 1);
    const long long versions = Int("SELECT COUNT(*) FROM JobVersions");
    const long long cpus = Int("SELECT COUNT(*) FROM CPUConfig");
    ZQTestPrompt().Clear();
    shell.newVersion = ZQNewVersionResult{"getter", "from panel"};
    doc->OnGetJob();
    EXPECT_FALSE(ZQTestPrompt().WasShown(206));
    EXPECT_FALSE(ZQTestPrompt().GetShown().empty());  // the failure is shown
    EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions"), versions);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM CPUConfig"), cpus);
    EXPECT_EQ(doc->GetOpenJobID(), 1);
    EXPECT_EQ(doc->GetOpenVersionNo(), 1);
    EXPECT_EQ(doc->GetPanelOperation(), CZQJobDoc::OpIdle);
    if (f.mendIt) db.Execute(f.mendIt);
    if (map) sim.SetTable(0, 34, *map);
  }
}

// The rows a read writes go into the database in one transaction, not one
// commit a row (each commit waits for the file to reach the disk): the
// database file's change counter, which every committed write transaction
// moves on, moves by a few, while hundreds of rows are written.
TEST_F(JobDocPanelTest, AReadWritesItsRowsInOneTransaction) {
  SendJob1();
  const auto commits = [&] {
    std::ifstream file(fx.Path(), std::ios::binary);
    uint8_t header[28] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    return (uint32_t{header[24]} << 24) | (uint32_t{header[25]} << 16) | (uint32_t{header[26]} << 8) | header[27];
  };
  const struct {
    const char* command;
    void (CZQJobDoc::*run)();
  } commands[] = {{"Get Job", &CZQJobDoc::OnGetJob}, {"Modify Mode", &CZQJobDoc::OnModifyMode}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    doc->SetActiveJob(1, 1);
    ZQTestPrompt().Clear();
    shell.newVersion = ZQNewVersionResult{"getter", "from panel"};
    const long long rows = Int("SELECT COUNT(*) FROM InputCircuits") + Int("SELECT COUNT(*) FROM IOCorrs");
    const uint32_t before = commits();
    (doc.get()->*c.run)();
    const uint32_t after = commits();
    ASSERT_FALSE(doc->GetOpenJobID() == 1 && doc->GetOpenVersionNo() == 1) << "nothing was read";
    EXPECT_GT(Int("SELECT COUNT(*) FROM InputCircuits") + Int("SELECT COUNT(*) FROM IOCorrs") - rows, 20);
    EXPECT_LE(after - before, 12u);
  }
}

// What Get Job and Modify Mode read from a panel names no missing row: the
// panel's correlation list names the members of a hazard zone by the zone's
// position, but no table of the set carries the zone itself.
TEST_F(JobDocPanelTest, WhatAReadWritesNamesNoMissingRow) {
  db.Execute("DELETE FROM HazardOptCkts WHERE JobID = 1 AND VersionNo = 1");
  db.Execute("DELETE FROM HazardZones WHERE JobID = 1 AND VersionNo = 1");
  db.Execute("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag) VALUES (1, 1, 0, 'Server room')");
  db.Execute("INSERT INTO HazardOptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (1, 1, 0, 1, 3)");
  SendJob1();
  const struct {
    const char* command;
    void (CZQJobDoc::*run)();
  } commands[] = {{"Get Job", &CZQJobDoc::OnGetJob}, {"Modify Mode", &CZQJobDoc::OnModifyMode}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    doc->SetActiveJob(1, 1);
    ZQTestPrompt().Clear();
    shell.newVersion = ZQNewVersionResult{"getter", "from panel"};
    (doc.get()->*c.run)();
    ASSERT_TRUE(doc->IsJobOpen());
    const int16_t job = doc->GetOpenJobID(), version = doc->GetOpenVersionNo();
    ASSERT_FALSE(job == 1 && version == 1) << "nothing was read";
    const std::string keys = " WHERE JobID = " + std::to_string(job) + " AND VersionNo = " + std::to_string(version);
    EXPECT_GT(Int("SELECT COUNT(*) FROM IOCorrs" + keys), 0);  // the correlations came
    EXPECT_EQ(CZQReferenceMap::Get().FindDanglingReferences(db, job, version), std::vector<std::string>{});
  }
}

// The panel commands that write the job database, on a read-only database
// and on one another program holds locked: the command ends with a message
// that names what is wrong, nothing of the database changed, no transaction
// stays open, and the document is back to no panel operation with the job
// open before.
TEST_F(JobDocPanelTest, APanelCommandThatCannotWriteIsRolledBackAndShown) {
  SendJob1();
  struct Case {
    const char* command;
    void (CZQJobDoc::*run)();
    bool unsent;  // the open version has not been sent (Send Job marks it)
  };
  const Case commands[] = {
      {"Get Job", &CZQJobDoc::OnGetJob, false},
      {"Send Job", &CZQJobDoc::OnSendJob, true},
      {"Modify Mode", &CZQJobDoc::OnModifyMode, false},
  };
  // The rows of every table, as text.
  const auto rows = [&] {
    std::string all;
    CZQSqliteDb file(fx.Path(), true);
    for (const auto& table : file.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
      for (const auto& row : file.Rows("SELECT * FROM [" + table[0] + "] ORDER BY rowid")) {
        all += table[0];
        for (const std::string& value : row) all += '|' + value;
        all += '\n';
      }
    return all;
  };
  for (const bool locked : {false, true})
    for (const Case& c : commands) {
      SCOPED_TRACE(std::string(c.command) + (locked ? " on a locked database" : " on a read-only database"));
      const std::string sentGUID = Text("SELECT VersionGUID FROM JobVersions WHERE JobID = 1 AND VersionNo = 1");
      if (c.unsent) db.Execute("UPDATE JobVersions SET Status = 0 WHERE JobID = 1 AND VersionNo = 1");
      doc->SetActiveJob(1, 1);
      shell.newVersion = ZQNewVersionResult{"getter", "from panel"};
      const std::string before = rows();
      const int depth = CDaoWorkspace::GetDefault().GetTransactionDepth();
      std::unique_ptr<CZQSqliteDb> locker;
      if (locked) {
        db.Execute("PRAGMA busy_timeout = 20");
        locker = std::make_unique<CZQSqliteDb>(fx.Path());
        locker->Exec("BEGIN IMMEDIATE");
      } else {
        db.Execute("PRAGMA query_only = ON");
      }
      ZQTestPrompt().Clear();
      for (int i = 0; i < 4; ++i) ZQTestPrompt().Answer(ZQ_IDYES);
      EXPECT_NO_THROW(ZQRunCommand([&] { (doc.get()->*c.run)(); }));
      if (locker) locker->Exec("ROLLBACK");
      locker.reset();
      db.Execute("PRAGMA query_only = OFF");

      const char* cause = locked ? "database is locked" : "readonly database";
      std::string shown;
      for (const auto& s : ZQTestPrompt().GetShown()) {
        shown += s.text + "\n---\n";
        EXPECT_EQ(s.text.find("Unknown error"), std::string::npos) << s.text;
      }
      EXPECT_NE(shown.find(cause), std::string::npos) << shown;
      EXPECT_EQ(rows(), before);
      EXPECT_EQ(CDaoWorkspace::GetDefault().GetTransactionDepth(), depth);
      EXPECT_EQ(doc->GetPanelOperation(), CZQJobDoc::OpIdle);
      EXPECT_EQ(doc->GetOpenJobID(), 1);
      if (c.unsent)
        db.Execute("UPDATE JobVersions SET Status = 1, VersionGUID = ? WHERE JobID = 1 AND VersionNo = 1",
                   {CDaoVariant(sentGUID)});
    }
}

// From V2.5 the loop table has no entry for the system types of the job's
// product: a panel that reports V2.5.0, V2.9.0 or V3.0.0 (or V3.0.1, past
// the range) takes no Send Job (300 naming the version, before
// configuration mode or any table), and
// Validate All and Build for such a firmware write no C file: each refuses
// with 300 before anything is built, without an assertion trap.
TEST_F(JobDocPanelTest, AFirmwareWithoutALoopTableForTheJobBuildsAndSendsNothing) {
  const long long system = Int("SELECT SystemType FROM Options WHERE JobID = 1 AND VersionNo = 1");
  CZQTempDir folder;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", folder.Path());
  // The refusal, and in Validate All the job it was met in after it.
  const auto shownText = [](const std::string& text) {
    for (const auto& shown : ZQTestPrompt().GetShown())
      if (shown.text == text || shown.text.rfind(text + "\n\nJobID ", 0) == 0) return true;
    return false;
  };
  // V3.0.1 is past the range by its build number alone.
  for (const uint32_t firmware : {0x02050000u, 0x02090000u, 0x03000000u, 0x03000001u}) {
    std::string refusal = ZQFormat("Unsupported product version: V%u.%u.%u", firmware >> 24, (firmware >> 16) & 0xFF,
                                   firmware & 0xFFFF);
    if (firmware <= 0x03000000u) refusal += ZQFormat(" (no loop table for system type %lld)", system);
    SCOPED_TRACE(refusal);
    // The panel reports the firmware in its code version when the link
    // connects.
    link.SetLinkActive(false);
    auto code = *sim.GetTable(0, 32);
    for (int i = 0; i < 4; ++i) code.bytes[static_cast<size_t>(56 + i)] = static_cast<uint8_t>(firmware >> (24 - 8 * i));
    sim.SetTable(0, 32, code);
    link.SetLinkActive(true);
    ASSERT_EQ(static_cast<uint32_t>(link.GetVersNo()), firmware);

    const int setData = sim.State().GetSetDataCount();
    const int cfgRequests = sim.GetStats().cfgRequests;
    doc->SetActiveJob(1, 1);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    doc->OnSendJob();
    EXPECT_TRUE(ZQTestPrompt().WasShown(1300));
    EXPECT_TRUE(shownText(refusal));
    EXPECT_EQ(sim.GetStats().cfgRequests, cfgRequests) << "configuration mode was asked for";
    EXPECT_EQ(sim.State().GetSetDataCount(), setData) << "a table was written";
    EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 0);

    ZQBuildChoice build;
    build.firmwareVersion = firmware;
    shell.buildType = build;
    ZQTestPrompt().Clear();
    doc->OnValidateAll();
    EXPECT_TRUE(ZQTestPrompt().WasShown(1300));
    EXPECT_TRUE(shownText(refusal));
    ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
    EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "0 jobs validated");
    doc->SetActiveJob(1, 1);
    ZQTestPrompt().Clear();
    doc->OnBuildJobOld();
    EXPECT_TRUE(shownText(refusal));
    EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "a C file was written";
  }
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
}

// Validate All writes the C-source file of the latest version of every job
// but the scratch job 0, once each, and counts them; a job whose product the
// program was not started for is skipped and not counted.
TEST_F(JobDocPanelTest, ValidateAllCountsTheLatestVersionOfEveryJob) {
  ZQBuildChoice build;
  build.firmwareVersion = 0x0201000C;
  shell.buildType = build;
  const struct {
    const char* mask;  // Jobs/PAC: the product types enabled
    std::vector<std::string> files;
  } cases[] = {
      {"127", {"Job1-01.c", "Job2-01.c", "Job3-02.c", "Job4-01.c"}},
      {"32", {"Job1-01.c", "Job3-02.c"}},  // product type 5 only
      {"1", {}},                            // product type 0 only: no sample job
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    CZQTempDir folder;
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", folder.Path());
    theApp.ReadProductMask(std::string(c.mask));
    ZQTestPrompt().Clear();
    doc->OnValidateAll();
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, c.files);
    // No job failed, so no question; the count names the files.
    const auto shown = ZQTestPrompt().GetShownButLabelCuts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().text, std::to_string(c.files.size()) + " jobs validated");
  }
  theApp.ReadProductMask(std::string("127"));
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
}

// A build names the group labels it cuts in one message, each label with
// its item; Validate All builds four jobs and shows one such message for
// each build that cuts a label not named before in the program run, and a
// second Validate All names none again.
TEST_F(JobDocPanelTest, ValidateAllNamesTheCutLabelsOfABuildInOneMessage) {
  ZQBuildChoice build;
  build.firmwareVersion = 0x0201000C;
  shell.buildType = build;
  CZQTempDir folder;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", folder.Path());
  theApp.ReadProductMask(std::string("127"));
  theApp.ForgetLabelWarnings();
  const auto labelMessages = [] {
    std::vector<std::string> texts;
    for (const auto& shown : ZQTestPrompt().GetShown())
      if (CZQScriptedPrompt::IsLabelCutWarning(shown)) texts.push_back(shown.text);
    return texts;
  };
  ZQTestPrompt().Clear();
  doc->OnValidateAll();
  const std::vector<std::string> first = labelMessages();
  EXPECT_GE(first.size(), 1u);
  EXPECT_LE(first.size(), 4u);  // one a build at most
  std::set<std::string> named;
  for (const std::string& text : first) {
    EXPECT_EQ(text.rfind("Warning: the labels below will be automatically truncated", 0), 0u) << text;
    size_t lines = 0;
    for (size_t at = text.find("'s label '"); at != std::string::npos; at = text.find("'s label '", at + 1)) {
      const std::string line = text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at) - 1);
      EXPECT_TRUE(named.insert(line).second) << "named twice: " << line;
      EXPECT_NE(line.find(" exceeds the Max Length - 15 chars! It will be truncated to '"), std::string::npos) << line;
      ++lines;
    }
    EXPECT_GE(lines, 1u) << text;
  }
  // Job 1 alone cuts six labels: they are named, with their items.
  EXPECT_GE(named.size(), 6u);
  ZQTestPrompt().Clear();
  doc->OnValidateAll();
  EXPECT_EQ(labelMessages(), std::vector<std::string>{});
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
  theApp.ForgetLabelWarnings();
}

// A Get Job the panel fails (it refuses a block, or falls silent) writes
// nothing and leaves the link off line; Connect brings the link back at
// once, and the next Get Job writes the panel's job as a new version.
TEST_F(JobDocPanelTest, ConnectAfterAFailedGetJobBringsTheLinkBackForTheNextGet) {
  SendJob1();
  for (const SZQGetJobFailure& f : ZQGetJobFailures()) {
    SCOPED_TRACE(f.what);
    doc->SetActiveJob(1, 1);
    CZQGetJobRows rows(db);
    ZQTestPrompt().Clear();
    shell.newVersion = ZQNewVersionResult{"getter", "from panel"};
    f.damage(sim);
    doc->OnGetJob();
    EXPECT_FALSE(ZQTestPrompt().WasShown(206));
    rows.ExpectUnchanged();
    EXPECT_FALSE(link.IsConnected());
    f.mend(sim);

    link.SetLinkActive(true);  // what the window's Connect runs on a link that is not connected
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
    ZQTestPrompt().Clear();
    doc->OnGetJob();
    ASSERT_TRUE(ZQTestPrompt().WasShown(206)) << (ZQTestPrompt().GetShown().empty() ? std::string()
                                                                                    : ZQTestPrompt().GetShown().back().text);
    const int16_t job = doc->GetOpenJobID(), version = doc->GetOpenVersionNo();
    rows.ExpectOneCopyOfJob1(job, version);
    db.DeleteJobVersion(job, version);
  }
}

}  // namespace
