/*
 * Checks the menu bar model against the real menu resources. Each test loads its own bar from a
 * resource and then edits or searches it, so no change carries over to another test. Positions
 * count from 0 across the bar, and a refused edit or a failed search shows in the return value,
 * false or -1.
 */
#include <gtest/gtest.h>

#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"

namespace {

using Labels = std::vector<std::string>;

TEST(MenuModelTest, MainMenuWithAndWithoutTools) {
  CZQMenuBarModel bar(ZQLoadMenu(ZQMenuRes::MainFrame));
  EXPECT_EQ(bar.GetLabels(), (Labels{"File", "Job", "Insert", "Edit", "Panel", "Help"}));
  // Position 5 is where Help stands, so Tools goes in front of it and Help moves to 6.
  EXPECT_TRUE(bar.InsertMenu(ZQMenuRes::Tools, 5));
  EXPECT_EQ(bar.GetLabels(), (Labels{"File", "Job", "Insert", "Edit", "Panel", "Tools", "Help"}));
  EXPECT_TRUE(bar.DeleteMenu(bar.FindMenu("Tools")));
  EXPECT_EQ(bar.GetLabels(), (Labels{"File", "Job", "Insert", "Edit", "Panel", "Help"}));
  // With Tools gone the six menus sit at 0 to 5, so 6 is one past the end. In the next check
  // position 0 is valid, and the unknown resource 999 is what makes the insert fail.
  EXPECT_FALSE(bar.DeleteMenu(6));
  EXPECT_FALSE(bar.InsertMenu(999, 0));
}

TEST(MenuModelTest, FindMenuSearchesTheStoredTextCaseSensitive) {
  CZQMenuBarModel bar(ZQLoadMenu(ZQMenuRes::MainFrame));
  EXPECT_EQ(bar.FindMenu("Help"), 5);
  // GetLabels shows this menu as "Panel", but the search text may carry the ampersand because the
  // stored text has one.
  EXPECT_EQ(bar.FindMenu("&Panel"), 4);
  EXPECT_EQ(bar.FindMenu("help"), -1);
  EXPECT_EQ(bar.FindMenu("Tools"), -1);
  EXPECT_EQ(CZQMenuBarModel().FindMenu("File"), -1);
}

TEST(MenuModelTest, SetMenuItemTextFindsThePopupAndTheItem) {
  CZQMenuBarModel bar(ZQLoadMenu(ZQMenuRes::MainFrame));
  EXPECT_TRUE(bar.SetMenuItemText("Help", ZQCmd::About, "&About X"));
  EXPECT_EQ(bar.FindItem(ZQCmd::About)->text, "&About X");
  // The command has to lie in the popup that is named: Exit is refused under Help, and About is
  // refused when no popup has the name.
  EXPECT_FALSE(bar.SetMenuItemText("Help", ZQCmd::Exit, "x"));
  EXPECT_FALSE(bar.SetMenuItemText("Nope", ZQCmd::About, "x"));
}

TEST(MenuModelTest, ConvertJobIsGreyedAndAcceleratorsAreWxText) {
  CZQMenuBarModel bar(ZQLoadMenu(ZQMenuRes::MainFrame));
  EXPECT_TRUE(bar.FindItem(ZQCmd::ConvertJob)->grayed);
  EXPECT_EQ(bar.FindItem(ZQCmd::PasteSpecial)->text, "Paste Special...\tCtrl+Shift+V");
  EXPECT_EQ(ZQStripMenuText("&Print...\tCtrl+P"), "Print...");
  EXPECT_EQ(ZQStripMenuText("A&&B"), "A&B");
}

TEST(MenuModelTest, InsertMenuKeepsTheFixedItemsAndAddsTheViewsAddItems) {
  CZQMenuBarModel bar(ZQLoadMenu(ZQMenuRes::MainFrame));
  // A reference into the bar, so the rebuilds below change the bar's own menu in place. Position 2
  // is Insert.
  ZQMenuItem& insert = *bar.GetMenu(2);
  ASSERT_EQ(insert.items.size(), 4u);  // three items and a separator

  // A view without add items: the three fixed items, no separator.
  ZQRebuildInsertMenu(insert, {});
  EXPECT_EQ(insert.items.size(), 3u);
  // Items of a context menu that are not add items are ignored, so this one gives the same result
  // as an empty list.
  ZQRebuildInsertMenu(insert, ZQLoadMenu(ZQMenuRes::DefaultPopup).front().items);
  EXPECT_EQ(insert.items.size(), 3u);

  // The addressable loop list's context menu: a separator, then its two add
  // items in the context menu's order, with its texts.
  const std::vector<ZQMenuItem> context = ZQLoadMenu(217).front().items;
  ZQRebuildInsertMenu(insert, context);
  ASSERT_EQ(insert.items.size(), 6u);
  EXPECT_TRUE(insert.items[3].IsSeparator());
  EXPECT_EQ(insert.items[4].id, ZQCmd::AddItem);
  EXPECT_EQ(insert.items[4].text, "&Add Device");
  EXPECT_EQ(insert.items[5].id, ZQCmd::AddCorrelations);
  // Rebuilding again does not pile up items.
  ZQRebuildInsertMenu(insert, context);
  EXPECT_EQ(insert.items.size(), 6u);
}

}  // namespace
