// A paste of correlations onto display items whose LED groups hold further
// LEDs, from the display adder's list through its correlations pane to the
// rows of a copy of the sample job database: the question about the linked
// display items comes once for the whole paste, not again for each pasted
// correlation, and the rows written are those of the items the user chose.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "corrpages/ZQPgBase.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQPasteChainFixture.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kLinkedQuestion = 341;
constexpr int kTagColumn = 13;
constexpr unsigned kInputsPage = 640;

// Job 2's "96 LED Frame" (CPU 1, frame 1) holds the zone items "Waiting
// Room Smoke" (LEDs 0 and 1, groups 23 and 24) and "Lab Photo/Heat/CO"
// (LEDs 2 and 3, groups 25 and 26, lit by inputs 5 and 6). Here "Waiting
// Room Smoke" is linked: LED 13 of the base frame shares its group 23; and
// a zone item of its own, "East Smoke", takes LEDs 6 and 7 (groups 31, 32).
class LinkedPasteChain : public ::testing::Test, public PasteDeleteChain {
public:
  LinkedPasteChain() {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
    Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (2, 1, 1, 0, 13, 23)");
    for (const auto& [group, from, tag] : {std::tuple{31, 23, "'East Smoke'"}, std::tuple{32, 24, "Tag"}})
      Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, AllActive, Alert, SomeActive, PreAlarm, Unbypass, "
           "ManCtrl0, ManCtrl1, ManCtrl2, Trouble, Tag, LedType) SELECT JobID, VersionNo, " +
           std::to_string(group) +
           ", AllActive, Alert, SomeActive, PreAlarm, Unbypass, ManCtrl0, ManCtrl1, ManCtrl2, Trouble, " + tag +
           ", LedType FROM LedDefinitions WHERE JobID = 2 AND VersionNo = 1 AND LedGrp = " + std::to_string(from));
    Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (2, 1, 1, 1, 6, 31), "
         "(2, 1, 1, 1, 7, 32)");
  }
};

TEST_F(LinkedPasteChain, APasteOntoLinkedItemsAsksOnceAndWritesTheChosenItemsRows) {
  Select(2, "96 LED Frame");
  ASSERT_NE(pane, nullptr);
  // The inputs that light "Lab Photo/Heat/CO", both copied.
  SelectRows({"Lab Photo/Heat/CO"}, kTagColumn);
  const int page = PageOf(kInputsPage);
  ASSERT_GE(page, 0);
  pane->ActivatePageAt(page);
  CZQListModel& rows = pane->GetPage(page)->List().Model();
  ASSERT_EQ(rows.GetRowCount(), 2) << "the sample job changed";
  for (int r = 0; r < rows.GetRowCount(); ++r) rows.GetRow(r).selected = true;
  ASSERT_TRUE(pane->CopyItems());

  // Pasted (Ctrl+V) onto the linked "Waiting Room Smoke" and "East Smoke".
  SelectRows({"Waiting Room Smoke", "East Smoke"}, kTagColumn);
  const CZQVersionSnapshot before = Snapshot(2), others = Outside(2);
  prompt.Clear();
  prompt.Answer(ZQ_IDOK);
  if (!List().OnCommand(ZQCmd::Paste)) List().GetNode()->OnEditPaste();

  std::vector<int> asked;
  for (const auto& shown : prompt.GetShown()) asked.push_back(shown.stringId);
  EXPECT_EQ(asked, std::vector<int>{kLinkedQuestion}) << prompt.ShownTexts();
  // Both inputs light both LEDs of each chosen item, and nothing else changed.
  Lines added;
  for (int group : {23, 24, 31, 32})
    for (int input : {5, 6})
      added.push_back("[LedIpts] + LedGrp=" + std::to_string(group) + ", IptCkt=" + std::to_string(input));
  Lines diff = before.Diff(Snapshot(2));
  for (std::string& line : diff) line = line.substr(0, line.find(", ChkActive="));
  std::sort(diff.begin(), diff.end());
  EXPECT_EQ(diff, added);
  EXPECT_EQ(others.Diff(Outside(2)), Lines{});

  // Cancel to the question pastes nothing.
  SelectRows({"Waiting Room Smoke"}, kTagColumn);
  Exec("DELETE FROM LedIpts WHERE JobID = 2 AND VersionNo = 1 AND LedGrp IN (23, 24) AND IptCkt IN (5, 6)");
  const CZQVersionSnapshot kept = Snapshot(2);
  prompt.Clear();
  prompt.Answer(ZQ_IDCANCEL);
  if (!List().OnCommand(ZQCmd::Paste)) List().GetNode()->OnEditPaste();
  EXPECT_TRUE(prompt.WasShown(kLinkedQuestion));
  EXPECT_EQ(kept.Diff(Snapshot(2)), Lines{});
}

}  // namespace
