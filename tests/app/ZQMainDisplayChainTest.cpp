// The main display of the 640-series panels whose fire CPU drives it (sample
// jobs 1 to 4 have no CPU 8 of their own), from the job document's tree to
// the rows of a copy of the sample database and the tables a build sends:
// the tree shows the display, selecting it shows its form, a store writes
// exactly CPU 8's display row and the built passcode and access-level tables
// carry what was typed, and a form left unchanged changes no row.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ZQGUID.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeCpu.h"
#include "structs/ZQCMD640AccessLevels.h"
#include "structs/ZQCMD640Passcodes.h"
#include "tests/app/ZQFieldReach.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVw640Display.h"

namespace {

using Lines = std::vector<std::string>;
using V = CZQVw640Display;

struct MainDisplayChain : ::testing::Test, CZQShownViewFixture {
  // Opens the version changeable and selects its main display in the tree.
  V* Select(int16_t job) {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = " + std::to_string(job));
    Open(job, 1);
    const IZQTreeSink::Item item = Find("Main Display");
    EXPECT_NE(item, nullptr) << "job " << job;
    if (!item) return nullptr;
    EXPECT_TRUE(tree.GetModel()->GetNode(item)->IsKindOf<CZQNode640MainDisplay>());
    tree.Select(item);
    auto* form = dynamic_cast<V*>(shown.get());
    EXPECT_NE(form, nullptr) << "job " << job << ": no main display form shown";
    return form;
  }
  std::string Column(int16_t job, const std::string& column) {
    return copy.Db()
        .GetValue("SELECT " + column + " FROM DisplayConfig WHERE JobID = " + std::to_string(job) +
                  " AND VersionNo = 1 AND CPUNo = 8")
        .AsText();
  }
  CZQVersionSnapshot Snapshot(int16_t job, bool outside = false) const {
    return CZQVersionSnapshot(copy.JobDbPath(), job, 1, outside);
  }
};

TEST_F(MainDisplayChain, EachSampleJobShowsTheMainDisplayAndItsFormShowsCPU8sRow) {
  for (const int16_t job : {1, 2, 3, 4}) {
    SCOPED_TRACE("job " + std::to_string(job));
    V* form = Select(job);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetCPUNo(), 8);
    EXPECT_TRUE(CZQVwSettingsForm::IsVersionEditable());
    // The job's own fire CPU has no display row: the form shows CPU 8's.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayConfig WHERE JobID = " + std::to_string(job) + " AND CPUNo <> 8"),
              0);
    EXPECT_EQ(form->GetControlText(V::IDC_PASSCODE1), Column(job, "PassCode1"));
    EXPECT_EQ(form->GetControlText(V::IDC_PASSCODE3), Column(job, "PassCode3"));
    EXPECT_EQ(form->GetControlText(V::IDC_NORMAL1) + std::string(60 - form->GetControlText(V::IDC_NORMAL1).size(), ' '),
              Column(job, "SysNormalMsg"));
    EXPECT_EQ(form->GetControlText(V::kLevelEdits[13]), Column(job, "ALPanelConfig"));
  }
}

// What the user types on the form of one job reaches only that job's CPU 8
// row, and the build sends it in the one table that carries it.
TEST_F(MainDisplayChain, AStoredPasscodeOrLevelWritesOnlyCPU8sRowAndReachesItsTable) {
  struct Case {
    int16_t job;
    int control;
    const char* text;
    const char* column;  // and its stored value: `text`
    int passcode;        // 1-3: the built passcode; 0: the access-level entry below
    int entry;
  } cases[] = {
      {1, V::IDC_PASSCODE2, "5678901", "PassCode2", 2, 0},
      {4, V::IDC_PASSCODE3, "0123456789", "PassCode3", 3, 0},
      {2, V::kLevelEdits[5], "1", "ALWalkTest", 0, 7},
      {2, V::kLevelEdits[13], "0", "ALPanelConfig", 0, 13},  // job 2 holds 4 there
      {3, V::kLevelEdits[0], "4", "ALReports", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " of job " + std::to_string(c.job));
    V* form = Select(c.job);
    ASSERT_NE(form, nullptr);
    const CZQVersionSnapshot before = Snapshot(c.job), others = Snapshot(c.job, true);
    const std::unique_ptr<CZQJobData> built = ZQFieldBuild(c.job, 1);
    prompt.Clear();
    form->SetControlText(c.control, c.text);
    ASSERT_TRUE(form->EditDone(static_cast<unsigned>(c.control))) << Shown();
    EXPECT_EQ(Shown(), "");

    EXPECT_EQ(Column(c.job, c.column), c.text);
    const Lines diff = before.Diff(Snapshot(c.job));
    ASSERT_EQ(diff.size(), 2u) << ::testing::PrintToString(diff);
    for (const std::string& line : diff) {
      EXPECT_EQ(line.rfind("[DisplayConfig] ", 0), 0u) << line;
      EXPECT_NE(line.find("CPUNo=8"), std::string::npos) << line;
    }
    EXPECT_NE(diff[1].find(std::string(c.column) + "=" + c.text), std::string::npos) << diff[1];
    EXPECT_EQ(others.Diff(Snapshot(c.job, true)), Lines());

    const std::unique_ptr<CZQJobData> rebuilt = ZQFieldBuild(c.job, 1);
    const SZQFieldDiff tables = ZQFieldDiff(*built, *rebuilt);
    EXPECT_EQ(ZQFieldJoined(tables.tables), c.passcode ? "gCMD640Passcodes" : "gCMDAccessLevels")
        << ZQJoinedDiffs(tables.lines);
    if (c.passcode) {
      auto* passcodes = dynamic_cast<CZQCMD640Passcodes*>(rebuilt->FindStruct(221));
      ASSERT_NE(passcodes, nullptr);
      EXPECT_EQ(passcodes->GetPasscode(c.passcode), c.text);
    } else {
      auto* levels = dynamic_cast<CZQCMD640AccessLevels*>(rebuilt->FindStruct(57));
      ASSERT_NE(levels, nullptr);
      EXPECT_EQ(levels->GetWord(levels->GetImage() + 2 * c.entry), std::stoi(c.text));
    }
  }
}

// Leaving each control of the form without a change stores what the row
// holds: no row of the version changes, job 2's access level 4 included.
TEST_F(MainDisplayChain, TheFormLeftUnchangedChangesNoRow) {
  std::vector<int> controls(std::begin(V::kNormalLines), std::end(V::kNormalLines));
  controls.insert(controls.end(), std::begin(V::kAfterHoursLines), std::end(V::kAfterHoursLines));
  controls.insert(controls.end(), std::begin(V::kPasscodes), std::end(V::kPasscodes));
  controls.insert(controls.end(), std::begin(V::kLevelEdits), std::end(V::kLevelEdits));
  for (const int16_t job : {1, 2, 3, 4}) {
    SCOPED_TRACE("job " + std::to_string(job));
    V* form = Select(job);
    ASSERT_NE(form, nullptr);
    const CZQVersionSnapshot before = Snapshot(job);
    prompt.Clear();
    for (const int id : controls) EXPECT_TRUE(form->EditDone(static_cast<unsigned>(id))) << id;
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(before.Diff(Snapshot(job)), Lines());
  }
}

// Another program stored a System Normal message of one character, or none,
// in the main display's row. A store from the form keeps it, since the user
// did not touch the message; Validate Job and Build Job then refuse the
// version, naming the message and saying what it lacks, and write nothing.
TEST_F(MainDisplayChain, AMessageShorterThanItsLinesIsNamedByValidateAndBuild) {
  CZQTempDir build;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", build.Path());
  const struct Case {
    const char* stored;
    const char* holds;
  } cases[] = {{"X", "1 character"}, {"", "no character"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    {
      CZQSqliteDb other(copy.JobDbPath());
      other.Exec("UPDATE DisplayConfig SET SysNormalMsg = ?1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8",
                 {std::string(c.stored)});
    }
    V* form = Select(1);
    ASSERT_NE(form, nullptr);
    // A version never sent: a failed build leaves its marks as they were.
    Exec("UPDATE JobVersions SET VersionGUID = '" + CZQGUID::Null().Format() + "' WHERE JobID = 1");
    prompt.Clear();
    form->SetControlText(V::IDC_PASSCODE2, "5678901");
    ASSERT_TRUE(form->EditDone(V::IDC_PASSCODE2)) << Shown();
    EXPECT_EQ(Column(1, "PassCode2"), "5678901");
    EXPECT_EQ(Column(1, "SysNormalMsg"), c.stored);

    const CZQVersionSnapshot before = Snapshot(1), others = Snapshot(1, true);
    const std::string refusal =
        "Data Error in class gSTRDSUSysNormal for CPU 0\n\nThe System Normal message of the display of CPU 8 holds " +
        std::string(c.holds) +
        ": it is shorter than its 3 lines of 20 characters, and the panel cannot show it. Type the message into "
        "its lines on the display's form.";
    for (const auto& [command, run] :
         {std::pair{"Validate Job", &CZQJobDoc::OnValidateJob}, std::pair{"Build Job", &CZQJobDoc::OnBuildJob}}) {
      SCOPED_TRACE(command);
      prompt.Clear();
      (doc.*run)();
      EXPECT_EQ(Shown(), refusal + "\n");
      EXPECT_EQ(before.Diff(Snapshot(1)), Lines());
      EXPECT_EQ(others.Diff(Snapshot(1, true)), Lines());
      EXPECT_TRUE(std::filesystem::is_empty(build.Path()));
      EXPECT_FALSE(doc.IsLocked());
    }
  }
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
}

}  // namespace
