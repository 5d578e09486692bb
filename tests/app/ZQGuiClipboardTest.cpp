// The job tree's clipboard on the real window-system clipboard, and the two
// Paste Special dialogs.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "app/wx/ZQDlgPasteSpecial.h"
#include "app/wx/ZQWxClipboard.h"
#include "core/ZQError.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeRegistry.h"
#include "tests/app/ZQGuiTestEnv.h"

namespace {

// A document with an open job version and the window system's clipboard.
class CClipboardDoc : public IZQNodeDocument {
public:
  // Nodes reach their document through one pointer shared by the whole class, so a test creates
  // this object before its nodes. Locals are destroyed in reverse order, so the node goes first
  // and the destructor then clears the pointer.
  CClipboardDoc() { CZQNodeBase::SetDocument(this); }
  ~CClipboardDoc() override { CZQNodeBase::SetDocument(nullptr); }
  // The test finds this pair again in the copied block's header, as jobID 4 and versionNo 1.
  SZQJobVersionKey GetJobVersion(bool) const override { return {4, 1}; }
  int GetProductType() const override { return 6; }
  bool CheckEditable() override { return true; }
  bool IsDiffMode() const override { return false; }
  bool ShowIdenticalItems() const override { return true; }
  CZQNodeBase* GetTreeSelection() const override { return nullptr; }
  // The getter is const but must hand out a clipboard that can be written to, hence the cast on
  // the member.
  IZQClipboard* GetClipboard() const override { return const_cast<CZQWxClipboard*>(&clipboard); }
  void UpdateAllViews(long, CZQNodeBase*) override {}
  CZQWxClipboard clipboard;
};

TEST(GuiClipboard, ATreeNodeGoesOnTheRealClipboardAndComesBack) {
  ZQTestGuiApp();
  CClipboardDoc doc;
  CZQNodeLoopCont node(255, false);  // CPU 255: reads no job data
  ASSERT_TRUE(node.CopyToClipboard());
  ZQPump();
  EXPECT_TRUE(doc.clipboard.Offers(ZQ_CF_TREE_NODE));
  EXPECT_FALSE(doc.clipboard.Offers(ZQ_CF_CUSTOM_MESSAGES));
  std::vector<uint8_t> block;
  ASSERT_TRUE(doc.clipboard.GetData(ZQ_CF_TREE_NODE, block));
  CZQOleClipBoardHdr header;
  std::vector<uint32_t> keys;
  ASSERT_TRUE(ZQDecodeClipData(block.data(), block.size(), header, keys));
  EXPECT_EQ(header.instance, CZQNodeRegistry::InstanceId());
  EXPECT_EQ(header.jobID, 4);
  EXPECT_EQ(header.versionNo, 1);
  // The read must give exactly one key. ResolveNodes then turns it back into a pointer, and
  // comparing with &node shows that the very same object comes back, not an equal copy.
  ASSERT_EQ(CZQOleDataSource::ReadClipboard(doc.clipboard, ZQ_CF_TREE_NODE, keys), 1u);
  EXPECT_EQ(CZQOleDataSource::ResolveNodes(keys), std::vector<CZQNodeBase*>{&node});

  // Marked deleted on the real clipboard: the next read gives 323.
  CZQOleDataSource::SetDataSourceDeleted(doc.clipboard, &node);
  ZQPump();
  EXPECT_THROW(CZQOleDataSource::ReadClipboard(doc.clipboard, ZQ_CF_TREE_NODE, keys), CZQError);
}

TEST(GuiPasteSpecial, LoopDialogRetainAddressFollowsTheNumberOfCopies) {
  ZQTestGuiApp();
  CZQDlgPasteSpecial dlg(nullptr, 1, {1, 2, 3}, 4, true, true, true);
  dlg.Show();
  ZQPump();
  ZQScreenshot(&dlg, "paste-special-loop");
  EXPECT_EQ(dlg.GetDescription()->GetLabel().ToStdString(), "Pasting 3 device(s) to Loop 4 :");
  EXPECT_TRUE(dlg.GetRetain()->IsEnabled());
  // ReadBack follows each change of the text, before the box's state is looked at: 3 copies
  // disable it, 1 enables it again.
  dlg.GetCopies()->SetValue("3");
  dlg.ReadBack();
  EXPECT_FALSE(dlg.GetRetain()->IsEnabled());
  dlg.GetCopies()->SetValue("1");
  dlg.ReadBack();
  EXPECT_TRUE(dlg.GetRetain()->IsEnabled());
  const LoopPasteOptions options = dlg.GetOptions();
  EXPECT_EQ(options.copies, 1);
  EXPECT_EQ(options.copyDisplayCorrelations, 1);
  EXPECT_EQ(options.copyIOCorrelations, 1);
  // Being enabled again does not tick the box, so the option stays 0.
  EXPECT_EQ(options.retainAddress, 0);

  // The first argument selects the wording: 1 gave the device text above, 16 gives the node text
  // and 64 falls to the unknown text. These two dialogs are not shown, as the description is
  // already set once they are constructed.
  CZQDlgPasteSpecial node(nullptr, 16, {7}, 3, false, true, true);
  EXPECT_EQ(node.GetDescription()->GetLabel().ToStdString(), "Copying node 3:");
  CZQDlgPasteSpecial other(nullptr, 64, {7}, 3, false, true, true);
  EXPECT_EQ(other.GetDescription()->GetLabel().ToStdString(), "*** UNKNOWN DATA TYPE ***");
}

TEST(GuiPasteSpecial, DisplayDialogReferenceCopyDisablesCopyCorrelations) {
  ZQTestGuiApp();
  // The two list entries give the "2" in the description and the next argument gives the frame
  // number 5.
  CZQDlgPasteSpecialDisp dlg(nullptr, 2, {1, 2}, 5, true);
  dlg.Show();
  ZQPump();
  ZQScreenshot(&dlg, "paste-special-display");
  EXPECT_EQ(dlg.GetDescription()->GetLabel().ToStdString(), "Pasting 2 display items to frame 5:");
  EXPECT_TRUE(dlg.GetCopyCorrs()->IsEnabled());
  dlg.ChooseReference(true);
  EXPECT_FALSE(dlg.GetCopyCorrs()->IsEnabled());
  EXPECT_TRUE(dlg.IsReferenceCopy());
  EXPECT_EQ(dlg.GetOptions().copyCorrelations, 1);  // the box's value is still reported
  dlg.ChooseReference(false);
  EXPECT_TRUE(dlg.GetCopyCorrs()->IsEnabled());
  EXPECT_FALSE(dlg.IsReferenceCopy());
}

// The enable rules follow what the user does with the mouse: the up-down's
// up arrow raises the number of copies and takes "&Retain address" away;
// the radio buttons of the display dialog switch "&Copy correlations".
TEST(GuiPasteSpecial, TheUsersClicksDriveTheEnableRules) {
  ZQTestGuiApp();
  wxUIActionSimulator sim;
  auto click = [&](const wxPoint& screen) { ZQClickAt(sim, screen, wxMOUSE_BTN_LEFT, 5); };

  CZQDlgPasteSpecial loop(nullptr, 1, {1, 2, 3}, 4, true, true, true);
  loop.Show();
  // The simulated clicks go to screen positions, so the dialog has to be on top and laid out
  // before a point is computed.
  loop.Raise();
  ZQPump(10);
  ASSERT_TRUE(loop.GetRetain()->IsEnabled());
  const wxPoint up = ZQSpinArrowPoint(*loop.GetCopiesSpin(), true);
  // From 1 copy, two clicks give 2 and then 3. ReadBack is not called here, so the click's own
  // events have to update the box.
  click(up);
  click(up);
  EXPECT_EQ(loop.GetCopies()->GetValue(), "3");
  EXPECT_FALSE(loop.GetRetain()->IsEnabled());
  EXPECT_EQ(loop.GetOptions().copies, 3);
  // Hidden but still alive until the test ends, this dialog can no longer cover the next one and
  // catch its clicks.
  loop.Hide();

  CZQDlgPasteSpecialDisp disp(nullptr, 2, {1, 2}, 5, true);
  disp.Show();
  disp.Raise();
  ZQPump(10);
  wxWindow* reference = disp.FindWindow(1327);
  wxWindow* fresh = disp.FindWindow(1326);
  ASSERT_TRUE(reference && fresh);
  // The point is 8 pixels in from the left edge at half height, for example (8, 10) in a button 20
  // high, so it falls on the button's left end whatever its width.
  click(reference->GetScreenRect().GetPosition() + wxPoint(8, reference->GetSize().GetHeight() / 2));
  EXPECT_TRUE(disp.IsReferenceCopy());
  EXPECT_FALSE(disp.GetCopyCorrs()->IsEnabled());
  // A second click on a chosen radio button does not clear it, so the way back is a click on the
  // other one.
  click(fresh->GetScreenRect().GetPosition() + wxPoint(8, fresh->GetSize().GetHeight() / 2));
  EXPECT_FALSE(disp.IsReferenceCopy());
  EXPECT_TRUE(disp.GetCopyCorrs()->IsEnabled());
  disp.Hide();
}

}  // namespace
