// A display item pasted as a full copy carries what the user sees of it:
// sample job 1's "Kitchen Bypass" bypass zone item of the DL-5000's "24
// Switch Frame" (a ZQ-6400 bypass zone, whose tag is its LED's) copied and
// pasted on a free item of the same list, from the list of the job document
// on a copy of the sample job database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQPasteChainFixture.h"
#include "views/ZQAdderRows.h"

namespace {

using ::testing::Each;
using ::testing::StartsWith;

struct DisplayItemFullCopyTest : ::testing::Test, PasteDeleteChain {};

TEST_F(DisplayItemFullCopyTest, ABypassZoneItemOfTheLargePanelIsPastedWithItsTag) {
  CZQVwBaseList& list = Select(1, "24 Switch Frame");
  SelectRows({"Kitchen Bypass"}, ZQAdderCol::Tag);
  ASSERT_EQ(list.List().GetText(0, ZQAdderCol::Type), "Byp Zone");
  ASSERT_TRUE(list.OnCommand(ZQCmd::Copy));
  // The paste goes to the free item selected.
  ASSERT_EQ(list.List().GetText(1, ZQAdderCol::Type), "<unassigned>");
  for (int r = 0; r < list.List().GetRowCount(); ++r) list.List().GetRow(r).selected = r == 1;
  list.SelectChanged();
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  prompt.Clear();
  if (!List().OnCommand(ZQCmd::Paste)) List().GetNode()->OnEditPaste();
  EXPECT_TRUE(prompt.GetShown().empty()) << prompt.GetShown().front().text;

  std::vector<std::string> shown;
  for (int r = 0; r < List().List().GetRowCount(); ++r)
    if (List().List().GetText(r, ZQAdderCol::Assignment) == "Bypass Zone")
      shown.push_back(List().List().GetText(r, ZQAdderCol::Tag));
  EXPECT_EQ(shown, (std::vector<std::string>{"Kitchen Bypass", "Kitchen Bypass"}));
  // Only rows of the new item were added.
  const std::vector<std::string> changed = before.Diff(Snapshot(1));
  EXPECT_FALSE(changed.empty());
  EXPECT_THAT(changed, Each(StartsWith("[Led")));
  for (const std::string& line : changed) EXPECT_NE(line.find("] + "), std::string::npos) << line;
  EXPECT_EQ(others.Diff(Outside(1)), std::vector<std::string>{});
}

}  // namespace
