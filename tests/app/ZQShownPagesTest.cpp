// A correlation page, the correlations pane and the Add Correlations dialog
// act on what they showed: another program (its own connection on the same
// file) deletes or renumbers circuits, LEDs, frames and proving inputs
// between the fill and the user's Delete, Add or click on a tab. A command
// on rows no longer as shown writes nothing and says so, every view is filled
// again, and a second try acts on the rows the user chose; a page shown again
// shows its rows as they stand. Nothing ends in an assertion.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "jobmodel/ZQClipboard.h"
#include "tests/app/ZQShownPagesFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

using Lines = std::vector<std::string>;

// Captions of the pages.
constexpr unsigned kAlarm = 640, kMon = 643, kSignal = 644, kProving = 646, kStatus = 648, kDisplay = 650;

class CShownSampleJob : public CZQShownPagesFixture {
protected:
  // Sample job 1 as a version not yet loaded on a panel, so that it takes
  // edits. Its loop 1 holds "Valve Tamper" (input 5), "Manual Station 1"
  // (6), "Door Monitor A" (7), "Door Monitor B" (8, the proving input of
  // "Elevator Recall", output 4) and "Sprinkler Flow" (4).
  void OpenSampleJob() {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1 AND VersionNo = 1");
    Open(1, 1);
  }
  CZQVersionSnapshot Snapshot() const { return CZQVersionSnapshot(Path(), 1, 1); }
  CZQVersionSnapshot OtherVersions() const { return CZQVersionSnapshot(Path(), 1, 1, true); }
  // Another program deletes "Valve Tamper": every later input moves down
  // one number, "Manual Station 1" to 5, "Door Monitor A" to 6 and "Door
  // Monitor B" to 7.
  void OtherProgramDeletesValveTamper() { CZQOtherCopy(Path()).DeleteInput(1, 1, 5); }
  long long IOCorr(int ipt, int opt) {
    return Count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 1 AND VersionNo = 1 AND IptCkt = " + std::to_string(ipt) +
                 " AND OptCkt = " + std::to_string(opt));
  }
};

class ShownPagesTest : public ::testing::Test, public CShownSampleJob {
protected:
  void SetUp() override { OpenSampleJob(); }
};

// The case of the sample job: "Door Monitor A" drives "Signals Floor 3" as
// "Manual Station 1" does. The user deletes that row from the Signal page
// of "Manual Station 1" after another program deleted an input before it:
// the stale number now names "Door Monitor A", whose correlation stays.
TEST_F(ShownPagesTest, DeleteOnThePageOfACircuitAnotherProgramRenumberedDeletesNothingAndTheSecondTryTheShownRow) {
  Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (1, 1, 7, 2)");
  ShowAndSelect("Loop 1", "Manual Station 1");
  CZQPgBase& signal = ShowPage(kSignal);
  ASSERT_EQ(Tags(signal), (Lines{"Signals Floor 3", "Strobes Atrium"})) << "the sample job changed";
  Choose(signal, "Signals Floor 3");
  OtherProgramDeletesValveTamper();
  const CZQVersionSnapshot before = Snapshot(), others = OtherVersions();
  ASSERT_EQ(IOCorr(6, 2), 1);  // now Door Monitor A's

  EXPECT_FALSE(DeleteOnPage());
  EXPECT_TRUE(SaidChanged()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot()), Lines{});
  EXPECT_EQ(others.Diff(OtherVersions()), Lines{});

  // Every view shows the job as it stands; the same row deletes the
  // correlation of "Manual Station 1" alone.
  prompt.Clear();
  SelectRow("Manual Station 1");
  CZQPgBase& again = ShowPage(kSignal);
  ASSERT_EQ(Tags(again), (Lines{"Signals Floor 3", "Strobes Atrium"}));
  Choose(again, "Signals Floor 3");
  const CZQVersionSnapshot second = Snapshot();
  EXPECT_TRUE(DeleteOnPage());
  EXPECT_FALSE(SaidChanged()) << Shown();
  EXPECT_EQ(second.Diff(Snapshot()), Lines{"[IOCorrs] - IptCkt=5, OptCkt=2"});
  EXPECT_EQ(IOCorr(6, 2), 1);
}

// Add of the candidate "Door Monitor A" to "Elevator Recall" after another
// program deleted an input before it: its stale number names "Door Monitor
// B" now, which gets nothing.
TEST_F(ShownPagesTest, AddOfACandidateAnotherProgramRenumberedLinksNothingAndTheSecondTryTheShownCircuit) {
  ShowAndSelect("Loop 1", "Elevator Recall");
  CZQAddCorrsPresenter& dialog = OpenAddDialog(kMon);
  Choose(*dialog.GetActivePage(), "Door Monitor A");
  OtherProgramDeletesValveTamper();
  const CZQVersionSnapshot before = Snapshot(), others = OtherVersions();

  EXPECT_FALSE(PressAdd());
  EXPECT_TRUE(SaidChanged()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot()), Lines{});
  EXPECT_EQ(others.Diff(OtherVersions()), Lines{});

  prompt.Clear();
  SelectRow("Elevator Recall");
  Choose(*OpenAddDialog(kMon).GetActivePage(), "Door Monitor A");
  const CZQVersionSnapshot second = Snapshot();
  EXPECT_TRUE(PressAdd());
  EXPECT_FALSE(SaidChanged()) << Shown();
  EXPECT_EQ(second.Diff(Snapshot()), Lines{"[IOCorrs] + IptCkt=6, OptCkt=4"});
}

// An LED added from the Display page of "Manual Station 1" after another
// program renumbered the circuit lands on no circuit; the second try on the
// circuit shown.
TEST_F(ShownPagesTest, AnLedAddedToACircuitAnotherProgramRenumberedLandsNowhereAndTheSecondTryOnTheCircuit) {
  ShowAndSelect("Loop 1", "Manual Station 1");
  CZQAddCorrsPresenter& dialog = OpenAddDialog(kDisplay);
  CZQListModel& leds = dialog.GetActivePage()->List().Model();
  ASSERT_GT(leds.GetRowCount(), 0) << "the sample job changed";
  const std::string led = leds.GetRow(0).texts.back();
  leds.GetRow(0).selected = true;
  OtherProgramDeletesValveTamper();
  const CZQVersionSnapshot before = Snapshot();

  EXPECT_FALSE(PressAdd());
  EXPECT_TRUE(SaidChanged()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot()), Lines{});

  prompt.Clear();
  SelectRow("Manual Station 1");
  Choose(*OpenAddDialog(kDisplay).GetActivePage(), led);
  const CZQVersionSnapshot second = Snapshot();
  EXPECT_TRUE(PressAdd());
  const Lines added = second.Diff(Snapshot());
  ASSERT_FALSE(added.empty());
  for (const std::string& line : added)
    EXPECT_EQ(line.rfind("[LedIpts] + ", 0) == 0 && line.find("IptCkt=5,") != std::string::npos, true) << line;
}

// A correlation copied from the Signal page of "Manual Station 1" is
// pasted onto "Door Monitor A" after another program deleted an input
// before it: its stale number names "Door Monitor B" now, which gets
// nothing; the second try pastes onto "Door Monitor A".
TEST_F(ShownPagesTest, PasteOntoACircuitAnotherProgramRenumberedPastesNothingAndTheSecondTryOntoTheShownCircuit) {
  ShowAndSelect("Loop 1", "Manual Station 1");
  Choose(ShowPage(kSignal), "Signals Floor 3");
  ASSERT_TRUE(pane->CopyItems());
  std::vector<uint32_t> keys;
  ASSERT_GT(CZQOleDataSource::ReadClipboard(clipboard, ZQ_CF_CORRELATIONS, keys), 0u);
  const auto paste = [&] {
    return ZQRunCommand([&] { tree.PasteCorrelations(*tree.GetTreeSelection(), keys); });
  };
  SelectRow("Door Monitor A");
  OtherProgramDeletesValveTamper();
  const CZQVersionSnapshot before = Snapshot();

  EXPECT_FALSE(paste());
  EXPECT_TRUE(SaidChanged()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot()), Lines{});

  prompt.Clear();
  SelectRow("Door Monitor A");
  const CZQVersionSnapshot second = Snapshot();
  EXPECT_TRUE(paste());
  EXPECT_FALSE(SaidChanged()) << Shown();
  EXPECT_EQ(second.Diff(Snapshot()), Lines{"[IOCorrs] + IptCkt=6, OptCkt=2"});
}

// A tab clicked again after another program deleted one of its circuits
// (and the later ones moved down): the page shows what stands.
TEST_F(ShownPagesTest, APageShownAgainAfterAnotherProgramDeletedOneOfItsCircuitsShowsTheCircuitsThatStand) {
  ShowAndSelect("Loop 1", "Elevator Recall");
  ASSERT_EQ(Tags(ShowPage(kAlarm)), (Lines{"Lobby Smoke", "Sprinkler Flow"})) << "the sample job changed";
  ShowPage(kStatus);
  CZQOtherCopy(Path()).DeleteInput(1, 1, 4);

  EXPECT_TRUE(ZQRunCommand([&] { ShowPage(kAlarm); }));
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Tags(*pane->GetPage(PageIndex(kAlarm))), Lines{"Lobby Smoke"});
}

// Add of a candidate that another program deleted (the last input: no
// number moves) writes no correlation for the missing circuit.
TEST_F(ShownPagesTest, AddOfACandidateAnotherProgramDeletedWritesNothing) {
  ShowAndSelect("Loop 1", "Elevator Recall");
  Choose(*OpenAddDialog(kAlarm).GetActivePage(), "Pull Station 2");
  CZQOtherCopy(Path()).DeleteInput(1, 1, 14);
  const CZQVersionSnapshot before = Snapshot();

  EXPECT_FALSE(PressAdd());
  EXPECT_TRUE(SaidChanged()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot()), Lines{});
  EXPECT_EQ(IOCorr(14, 4), 0);
}

// While Delete asks whether to delete the chosen row of a page, another
// program changes another job, and the window hands the pane its selection
// again (it fills every view again): the pane reads its pages anew, and the
// page the user chose the row on is gone. The delete then acts on no page:
// it writes nothing and says so, and the program goes on.
TEST_F(ShownPagesTest, DeleteAfterThePaneReadItsPagesAgainWhileItAskedDeletesNothing) {
  Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (1, 1, 7, 2)");
  ShowAndSelect("Loop 1", "Manual Station 1");
  CZQPgBase& signal = ShowPage(kSignal);
  Choose(signal, "Signals Floor 3");
  CZQScriptedPrompt asking;
  CZQPromptGuard installed(&asking);
  std::optional<CZQVersionSnapshot> before, others;
  asking.onQuestion = [&] {
    CZQOtherCopy(Path()).Exec("UPDATE CPUConfig SET Tag = 'Other' WHERE JobID = 2");
    List().SelectChanged();
    before.emplace(Snapshot());
    others.emplace(OtherVersions());
  };
  asking.Answer(ZQ_IDYES);
  EXPECT_FALSE(ZQRunCommand([&] { pane->OnKeyDelete(); }));
  ASSERT_TRUE(before.has_value()) << "no question: " << asking.ShownTexts();
  EXPECT_NE(asking.ShownTexts().find(kChanged), std::string::npos) << asking.ShownTexts();
  EXPECT_EQ(before->Diff(Snapshot()), Lines{});
  EXPECT_EQ(others->Diff(OtherVersions()), Lines{});
  EXPECT_EQ(IOCorr(6, 2), 1);
  EXPECT_EQ(IOCorr(7, 2), 1);
}

TEST_F(ShownPagesTest, DeleteOfAProvingInputAnotherProgramRemovedDeletesNothing) {
  ShowAndSelect("Loop 1", "Elevator Recall");
  CZQPgBase& proving = ShowPage(kProving);
  ASSERT_EQ(Tags(proving), Lines{"Door Monitor B"}) << "the sample job changed";
  Choose(proving, "Door Monitor B");
  CZQOtherCopy(Path()).Exec("DELETE FROM ProvingIpts WHERE JobID = 1 AND VersionNo = 1 AND IptCkt = 8");
  const CZQVersionSnapshot before = Snapshot();

  EXPECT_FALSE(DeleteOnPage());
  EXPECT_TRUE(SaidChanged()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot()), Lines{});
  prompt.Clear();
  SelectRow("Elevator Recall");
  EXPECT_EQ(Tags(ShowPage(kProving)), Lines{});
}

// The LED rows of "Lobby Smoke": on the main panel's zone frame and on
// frame 1 of the annunciator (CPU 1). Another program deletes that frame,
// or the frame before it (frame 1 becomes frame 0), while the user looks at
// another tab. The Display tab shown again lists the LEDs as they stand; a
// Delete of the annunciator's row deletes nothing.
struct SFrameChange {
  const char* name;
  long long frame;   // the frame of CPU 1 another program deletes
  bool deleteRow;    // the annunciator's row is chosen and deleted; else the tab is shown again
  Lines annunciator; // the frames of the annunciator's rows shown again
};

void PrintTo(const SFrameChange& c, std::ostream* os) { *os << c.name << (c.deleteRow ? ", deleted" : ", shown again"); }

class FrameChangeTest : public ::testing::TestWithParam<SFrameChange>, public CShownSampleJob {
protected:
  void SetUp() override { OpenSampleJob(); }
  static Lines AnnunciatorFrames(CZQPgBase& page) {
    Lines frames;
    const CZQListModel& rows = page.List().Model();
    for (int r = 0; r < rows.GetRowCount(); ++r)
      if (rows.GetText(r, 1) == "Lobby Annunciator") frames.push_back(rows.GetText(r, 6));
    return frames;
  }
};

TEST_P(FrameChangeTest, AnLedRowIsShownAsItStandsAndDeletesNothing) {
  const SFrameChange& c = GetParam();
  ShowAndSelect("Loop 1", "Lobby Smoke");
  CZQPgBase& display = ShowPage(kDisplay);
  ASSERT_EQ(AnnunciatorFrames(display), Lines{"1"}) << "the sample job changed";
  if (c.deleteRow)
    Choose(display, "Lobby Annunciator");
  else
    ShowPage(kSignal);
  CZQOtherCopy(Path()).DeleteAndRenumber({"DisplayFrames", "FrameNo", 1, 1, {{"CPUNo", 1}}, c.frame});
  const CZQVersionSnapshot before = Snapshot();
  if (c.deleteRow) {
    EXPECT_FALSE(DeleteOnPage());
    EXPECT_TRUE(SaidChanged()) << Shown();
    EXPECT_EQ(before.Diff(Snapshot()), Lines{});
    prompt.Clear();
    SelectRow("Lobby Smoke");
  } else {
    EXPECT_TRUE(ZQRunCommand([&] { ShowPage(kDisplay); }));
    EXPECT_EQ(Shown(), "");
  }
  EXPECT_EQ(AnnunciatorFrames(ShowPage(kDisplay)), c.annunciator);
}

INSTANTIATE_TEST_SUITE_P(OtherProgram, FrameChangeTest,
                         ::testing::Values(SFrameChange{"the frame went", 1, false, {}},
                                           SFrameChange{"the frame went", 1, true, {}},
                                           SFrameChange{"the frame was renumbered", 0, false, {"0"}},
                                           SFrameChange{"the frame was renumbered", 0, true, {"0"}}));

}  // namespace
