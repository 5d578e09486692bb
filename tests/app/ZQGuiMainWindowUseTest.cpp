// The main window on sample job 2 as a user meets it, with real keys and
// clicks: the check marks of the Job menu, the Insert menu of the upper
// right view, the keyboard focus across the panes, and the placement of the
// first window and of the help window. Screenshots go to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "app/wx/ZQVwJobTree.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQScreenGrab.h"
#include "tests/app/ZQWxAssertTrap.h"
#include "tests/support/ZQTestEnv.h"
#include "views/wx/ZQVwBaseListWx.h"

std::vector<std::string> ZQStackedWindowNames();

namespace {

class MainWindowUseTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));
    OpenWindow("gui-use-", 2, "Job2-01");
    m_frame->Raise();
    ZQPump(10);
  }

  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl(); }
  std::string SelectedText() const {
    const wxTreeItemId sel = Tree()->GetSelection();
    return sel.IsOk() ? std::string(Tree()->GetItemText(sel).utf8_str()) : std::string();
  }
  // Whether the window holding the keyboard focus lies inside `w`.
  static bool HasFocusIn(wxWindow* w) {
    for (wxWindow* f = wxWindow::FindFocus(); f; f = f->GetParent())
      if (f == w) return true;
    return false;
  }
  // A key press as the keyboard gives it, with the pointer over the window.
  void Key(int key, int modifiers = wxMOD_NONE) {
    m_sim.Char(key, modifiers);
    ZQPump(8);
  }
  // Ctrl+E, Export Job, typed with the focus and the pointer in the job tree.
  void PressExportOverTheTree() {
    m_frame->Raise();
    Tree()->SetFocus();
    m_sim.MouseMove(Tree()->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
    ZQPump(3);
    Key('E', wxMOD_CONTROL);
    ZQPump(10);
  }
  void ClickAt(const wxPoint& screen) { ZQClickAt(m_sim, screen); }
  // Opens the menu at `position` of the menu bar with the keyboard (F10
  // opens the first one, Right moves along the bar).
  void OpenMenu(int position) {
    m_sim.MouseMove(m_frame->GetScreenRect().GetPosition() + wxPoint(400, 400));
    ZQPump(3);
    Key(WXK_F10);
    for (int i = 0; i < position; ++i) Key(WXK_RIGHT);
    ZQPump(10);
  }
  // A screenshot of the window's place on the screen with an open menu in
  // it (raising the window, as ZQScreenshot does, would close the menu).
  void ShootOpenMenu(const std::string& name) {
    const wxRect rect = m_frame->GetScreenRect().Intersect(wxRect(wxGetDisplaySize()));
    std::vector<unsigned char> rgb;
    if (rect.IsEmpty() || !ZQGrabScreen(rect.x, rect.y, rect.width, rect.height, rgb)) return;
    wxImage image(rect.width, rect.height, false);
    std::copy(rgb.begin(), rgb.end(), image.GetData());
    wxFileName::Mkdir("screenshots", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    image.SaveFile(wxString::FromUTF8("screenshots/" + name + ".png"), wxBITMAP_TYPE_PNG);
  }
  void CloseMenu() {
    Key(WXK_ESCAPE);
    Key(WXK_ESCAPE);
  }
  std::string StatusText() const { return std::string(m_frame->GetStatusBar()->GetStatusText(0).utf8_str()); }
  wxMenuItem* Item(int id) const { return m_frame->GetMenuBar()->FindItem(ZQWxId(id)); }
  static bool Checked(wxMenuItem* item) { return item && item->IsCheckable() && item->IsChecked(); }

  wxUIActionSimulator m_sim;
};

// Edit Job makes the version writeable and Compare Job Versions enters
// differences mode; the opened Job menu shows each check mark, and no
// toolkit assertion comes up on the way.
TEST_F(MainWindowUseTest, TheJobMenuShowsTheCheckMarksOfEditJobAndCompare) {
  CZQWxAssertTrap trap;
  wxCommandEvent tool(wxEVT_TOOL, ZQWxId(ZQCmd::EditJob));  // the tool-bar button
  m_frame->GetZQToolBar()->GetEventHandler()->ProcessEvent(tool);
  ZQPump(3);
  ASSERT_FALSE(m_doc->IsWriteProtected());
  OpenMenu(1);
  ShootOpenMenu("job-menu-writeable");
  EXPECT_TRUE(Checked(Item(ZQCmd::EditJob)));
  EXPECT_FALSE(Checked(Item(ZQCmd::CompareJobs)));
  CloseMenu();
  EXPECT_TRUE(m_frame->GetZQToolBar()->GetToolState(ZQWxId(ZQCmd::EditJob)));

  // Compare with job 4: the chooser's title has no trailing blank.
  CZQModalScript script;
  script.Expect([](wxDialog* d) -> int {
    auto* chooser = dynamic_cast<CZQDlgJobVersion*>(d);
    EXPECT_TRUE(chooser);
    if (!chooser) return wxID_CANCEL;
    EXPECT_EQ(std::string(chooser->GetTitle().utf8_str()), "Select Job to Compare");
    for (int row = 0; row < chooser->GetJobList()->Model().GetRowCount(); ++row)
      if (chooser->GetJobList()->Model().GetRow(row).data == 4) chooser->SelectJob(row);
    chooser->DoOK();
    return chooser->GetReturnCode();
  });
  ZQTestPrompt().Clear();
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::CompareJobs));
  ASSERT_TRUE(m_doc->IsDifferencesMode());
  OpenMenu(1);
  ShootOpenMenu("job-menu-differences-mode");
  EXPECT_TRUE(Checked(Item(ZQCmd::CompareJobs)));
  EXPECT_FALSE(Item(ZQCmd::EditJob)->IsEnabled());
  CloseMenu();
  EXPECT_EQ(CZQWxAssertTrap::Messages(), std::vector<std::string>{});
}

// Selecting an addressable loop puts its list's add items into the Insert
// menu; a node whose view has none leaves the three fixed items.
TEST_F(MainWindowUseTest, TheInsertMenuOffersTheAddItemsOfTheLoopList) {
  const wxTreeItemId loop = ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [](const std::string& t) { return t == "Loop 1"; });
  ASSERT_TRUE(loop.IsOk());
  Tree()->SelectItem(loop);
  ZQPump(10);
  wxMenu* insert = m_frame->GetMenuBar()->GetMenu(2);
  ASSERT_EQ(insert->GetMenuItemCount(), 6u);
  EXPECT_TRUE(insert->FindItemByPosition(3)->IsSeparator());
  EXPECT_EQ(insert->FindItemByPosition(4)->GetId(), ZQWxId(ZQCmd::AddItem));
  EXPECT_EQ(std::string(insert->FindItemByPosition(4)->GetItemLabelText().utf8_str()), "Add Device");
  EXPECT_EQ(insert->FindItemByPosition(5)->GetId(), ZQWxId(ZQCmd::AddCorrelations));
  OpenMenu(2);
  ShootOpenMenu("insert-menu-addressable-loop");
  EXPECT_TRUE(insert->FindItemByPosition(4)->IsEnabled());
  CloseMenu();

  const wxTreeItemId summary =
      ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [](const std::string& t) { return t == "Bypass Groups"; });
  ASSERT_TRUE(summary.IsOk());
  Tree()->SelectItem(summary);
  ZQPump(10);
  // The bypass groups' list adds groups and correlations.
  insert = m_frame->GetMenuBar()->GetMenu(2);
  ASSERT_EQ(insert->GetMenuItemCount(), 6u);
  EXPECT_EQ(std::string(insert->FindItemByPosition(4)->GetItemLabelText().utf8_str()), "Add Group");
  const wxTreeItemId details =
      ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [](const std::string& t) { return t.rfind("Job Details", 0) == 0; });
  Tree()->SelectItem(details);
  ZQPump(10);
  EXPECT_EQ(m_frame->GetMenuBar()->GetMenu(2)->GetMenuItemCount(), 3u);
}

// The keyboard stays in the tree while it walks through list nodes; a click
// on a device row puts it in the list, and one Delete press there deletes
// that device once, with its question, in the database.
TEST_F(MainWindowUseTest, FocusStaysWhereTheUserPutItAndDeleteRunsOnce) {
  wxTreeCtrl* tree = Tree();
  const wxTreeItemId base = ZQFindTreeItem(tree, tree->GetRootItem(), [](const std::string& t) { return t == "Base I/O"; });
  ASSERT_TRUE(base.IsOk());
  tree->SelectItem(base);
  tree->SetFocus();
  ZQPump(5);
  m_sim.MouseMove(tree->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
  ZQPump(3);
  Key(WXK_RIGHT);  // opens Base I/O
  Key(WXK_DOWN);
  ASSERT_EQ(SelectedText(), "Loop 0  (Hardwired)");
  ZQPump(20);
  EXPECT_TRUE(HasFocusIn(tree));
  Key(WXK_DOWN);
  ZQPump(20);  // the list fills and its selection reaches the correlations pane
  ASSERT_EQ(SelectedText(), "Loop 1");
  EXPECT_TRUE(HasFocusIn(tree));
  EXPECT_TRUE(m_frame->IsLowerPaneShown());
  Key(WXK_DOWN);
  ZQPump(20);
  EXPECT_EQ(SelectedText(), "Bypass Groups");
  EXPECT_TRUE(HasFocusIn(tree));
  Key(WXK_UP);
  ZQPump(20);
  ASSERT_EQ(SelectedText(), "Loop 1");
  ZQScreenshot(m_frame, "focus-tree-on-loop-1");

  // A click on the first device row (address 1: "1.1").
  auto* upper = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(upper);
  wxListCtrl* list = upper->GetList();
  ASSERT_GT(list->GetItemCount(), 1);
  ASSERT_EQ(std::string(list->GetItemText(0, 0).utf8_str()), "1.1");
  wxRect row;
  ASSERT_TRUE(list->GetItemRect(0, row));
  ClickAt(list->ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
  ZQPump(20);
  EXPECT_TRUE(HasFocusIn(upper));
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);

  const auto count = [this](const std::string& sql) { return m_db.GetValue(sql).AsInt(); };
  const std::string device = " WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND DevAddr = 1";
  const long long inputs = count("SELECT COUNT(*) FROM InputCircuits" + device);
  ASSERT_GT(inputs, 0);
  const long long corrs = count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1");
  const long long deviceCorrs = count(
      "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt IN (SELECT CktNo FROM InputCircuits" +
      device + ")");
  ASSERT_GT(deviceCorrs, 0);
  const long long circuits = count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1");

  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);  // 339: make the version writeable
  ZQTestPrompt().Answer(ZQ_IDYES);  // 746: delete the device
  Key(WXK_DELETE);
  ZQPump(10);
  std::vector<int> asked;
  for (const auto& shown : ZQTestPrompt().GetShown()) asked.push_back(shown.stringId);
  EXPECT_EQ(asked, (std::vector<int>{339, 746}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM InputCircuits" + device), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1"), circuits - inputs);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1"), corrs - deviceCorrs);
  EXPECT_EQ(std::string(list->GetItemText(0, 0).utf8_str()), "2.1");
  ZQScreenshot(m_frame, "focus-device-deleted");
}

// The Delete key deletes what is selected and asks only then. With the
// focus on a tab of the correlations pane and no correlation selected, or on
// the empty page of an input and an output device selected together (which
// has nothing to delete at all), and in the device list with no row
// selected, the key asks nothing, changes nothing and the window stays.
TEST_F(MainWindowUseTest, TheDeleteKeyWithNothingSelectedAsksNothing) {
  const auto count = [this](const std::string& sql) { return m_db.GetValue(sql).AsInt(); };
  const std::string corrs = "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1";
  const std::string devices = "SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1";
  const long long corrsBefore = count(corrs);
  const long long devicesBefore = count(devices);
  const int assertsBefore = theApp.GetAssertCount();

  wxTreeCtrl* tree = Tree();
  const wxTreeItemId loop = ZQFindTreeItem(tree, tree->GetRootItem(), [](const std::string& t) { return t == "Loop 1"; });
  ASSERT_TRUE(loop.IsOk());
  tree->SelectItem(loop);
  ZQPump(20);
  auto* upper = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(upper);
  wxListCtrl* list = upper->GetList();
  int input = -1;
  int output = -1;
  const CZQListModel& rows = upper->ListView().List();
  for (int i = 0; i < rows.GetRowCount(); ++i) {
    int& side = (rows.GetRow(i).data & 0x80000000u) ? output : input;
    if (side < 0) side = i;
  }
  ASSERT_GE(input, 0);
  ASSERT_GE(output, 0);
  const auto rowPoint = [list](int row) {
    wxRect rect;
    list->GetItemRect(row, rect);
    return list->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2));
  };
  const auto lower = [this] { return dynamic_cast<CZQVwCorrsWnd*>(m_frame->GetPane(2)); };
  // A click on the first tab of the pane puts the focus there.
  const auto pressDeleteOnTheFirstTab = [&] {
    ASSERT_TRUE(lower());
    wxNotebook* book = lower()->GetNotebook();
    ClickAt(book->GetScreenPosition() + wxPoint(12, 12));
    ZQPump(10);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    ZQTestPrompt().Answer(ZQ_IDYES);
    Key(WXK_DELETE);
    ZQPump(10);
  };

  // One input device: its pages, none of its correlations selected.
  ClickAt(rowPoint(input));
  ZQPump(20);
  pressDeleteOnTheFirstTab();
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());

  // An input and an output device: the empty page.
  m_sim.KeyDown(WXK_CONTROL);
  ClickAt(rowPoint(output));
  m_sim.KeyUp(WXK_CONTROL);
  ZQPump(20);
  ASSERT_EQ(list->GetSelectedItemCount(), 2);
  ASSERT_TRUE(lower());
  ASSERT_EQ(lower()->GetNotebook()->GetPageCount(), 1u);
  pressDeleteOnTheFirstTab();
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());

  // No device selected in the list.
  m_sim.KeyDown(WXK_CONTROL);
  ClickAt(rowPoint(input));
  ClickAt(rowPoint(output));
  m_sim.KeyUp(WXK_CONTROL);
  ZQPump(20);
  ASSERT_EQ(list->GetSelectedItemCount(), 0);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  ZQTestPrompt().Answer(ZQ_IDYES);
  Key(WXK_DELETE);
  ZQPump(10);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());

  EXPECT_EQ(theApp.GetAssertCount(), assertsBefore);
  EXPECT_TRUE(m_frame->IsShown());
  EXPECT_EQ(count(corrs), corrsBefore);
  EXPECT_EQ(count(devices), devicesBefore);
}

// Ctrl+E exports through the desktop's chooser. The user picks "Sovra Phase
// II": the offered name's ".zq7job" becomes ".xml", the second dialect is
// written under that name, and the status bar tells where the file went.
TEST_F(MainWindowUseTest, ExportTakesTheChosenTypesExtensionAndTellsWhereTheFileWent) {
  // Notes the desktop's chooser when it opens and lets it be shown.
  class CChooserSeen : public wxModalDialogHook {
  public:
    CChooserSeen() { Register(); }
    ~CChooserSeen() override { Unregister(); }
    wxFileDialog* Chooser() const { return m_chooser; }

  protected:
    int Enter(wxDialog* dialog) override {
      if (auto* f = dynamic_cast<wxFileDialog*>(dialog)) m_chooser = f;
      return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
      if (dialog == m_chooser) m_chooser = nullptr;
    }

  private:
    wxFileDialog* m_chooser = nullptr;
  } opened;
  CZQTempDir dir;
  theApp.GetProfile().WriteString("Folders", "JobFilePath", dir.Path());
  std::vector<std::string> names;
  int filter = -1;
  int step = 0;
  wxTimer user;
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxFileDialog* chooser = opened.Chooser();
    if (!chooser) return;
    ++step;
    if (step == 1) {
      names.push_back(std::string(chooser->GetFilename().utf8_str()));
      chooser->SetFilterIndex(3);  // the type list's fourth entry
    } else if (step == 5) {
      names.push_back(std::string(chooser->GetFilename().utf8_str()));
      filter = chooser->GetFilterIndex();
      chooser->EndModal(wxID_OK);
    }
  });
  user.Start(200);
  PressExportOverTheTree();
  user.Stop();
  ASSERT_EQ(names.size(), 2u) << "the chooser did not open or did not close";
  EXPECT_EQ(names[0], "Job2-01.zq7job");
  EXPECT_EQ(names[1], "Job2-01.xml");
  EXPECT_EQ(filter, 3);
  const std::string path = dir.File("Job2-01.xml");
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("ObjectConfigurations"), std::string::npos) << "not the second dialect";
  EXPECT_EQ(text.str().find("DeviceConfigurations"), std::string::npos);
  EXPECT_EQ(StatusText(), "Job2-01 exported to " + path);
  ZQScreenshot(m_frame, "export-status");
}

// Ctrl+E over an archive of the same name, for a version whose build warns:
// the warnings dialog comes up on the main window before anything is
// written, and Cancel there leaves the earlier archive as it was.
TEST_F(MainWindowUseTest, CancelAtTheExportWarningsKeepsTheFileOfTheSameName) {
  // Inputs that nothing correlates: one warning each.
  m_db.Execute("DELETE FROM [IOCorrs] WHERE [JobID] = 2 AND [VersionNo] = 1");
  m_db.Execute("DELETE FROM [IptOptZnCorrs] WHERE [JobID] = 2 AND [VersionNo] = 1");
  CZQTempDir dir;
  const std::string path = dir.File("Job2-01.zq7job");
  const std::string kept = "the archive of last week\n";
  std::ofstream(path, std::ios::binary) << kept;
  CZQChooserScript chooser([&](const ZQChooserRequest&) { return std::optional<std::string>(path); });
  CZQModalScript script;
  bool warned = false;
  script.Expect([&](wxDialog* d) -> int {
    warned = dynamic_cast<CZQDlgWarningsList*>(d) != nullptr;
    d->Show();
    ZQPump(3);
    ZQScreenshot(d, "export-warnings");
    d->Hide();
    return wxID_CANCEL;
  });
  PressExportOverTheTree();
  EXPECT_TRUE(warned) << "no warnings dialog";
  EXPECT_EQ(script.Pending(), 0u);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), kept);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(StatusText(), "Job2-01 was not exported.");
}

// Validate Job chosen in the Job menu (the menu's own event): the status
// bar says that the version was validated and what was found.
TEST_F(MainWindowUseTest, ValidateJobSaysOnTheStatusBarWhatItFound) {
  CZQModalScript script;  // a warnings list, should one come, is closed
  script.Expect([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
  wxMenuItem* validate = Item(ZQCmd::ValidateJob);
  ASSERT_TRUE(validate);
  m_frame->UpdateWindowUI();
  ASSERT_TRUE(validate->IsEnabled());
  wxCommandEvent chosen(wxEVT_MENU, validate->GetId());
  chosen.SetEventObject(validate->GetMenu());
  m_frame->GetEventHandler()->ProcessEvent(chosen);
  ZQPump(10);
  const std::string status = StatusText();
  ASSERT_EQ(status.rfind("Job2-01 ", 0), 0u) << "[" << status << "]";
  EXPECT_NE(status.find("error(s)"), std::string::npos) << status;
  EXPECT_NE(status.find("validat"), std::string::npos) << status;
}

// The first window fits the screen's work area; F1 opens the help window
// whole on that screen and in front of the main window.
TEST_F(MainWindowUseTest, TheWindowsFitTheScreenAndHelpComesToTheFront) {
  const wxRect work = wxDisplay(0u).GetClientArea();
  EXPECT_TRUE(work.Contains(m_frame->GetScreenRect())) << m_frame->GetScreenRect().GetHeight();
  m_sim.MouseMove(m_frame->GetScreenRect().GetPosition() + wxPoint(400, 400));
  ZQPump(3);
  Key(WXK_F1);
  ZQPump(20);
  wxHtmlHelpFrame* help = nullptr;
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* h = dynamic_cast<wxHtmlHelpFrame*>(w); h && h->IsShown()) help = h;
  ASSERT_TRUE(help) << "F1 opened no help window";
  EXPECT_TRUE(work.Contains(help->GetScreenRect())) << help->GetScreenRect().x << "," << help->GetScreenRect().y;
  const std::vector<std::string> stack = ZQStackedWindowNames();
  const std::string mainTitle(m_frame->GetTitle().utf8_str()), helpTitle(help->GetTitle().utf8_str());
  const auto at = [&](const std::string& title) { return std::find(stack.begin(), stack.end(), title) - stack.begin(); };
  ASSERT_LT(at(mainTitle), static_cast<long>(stack.size()));
  ASSERT_LT(at(helpTitle), static_cast<long>(stack.size()));
  EXPECT_GT(at(helpTitle), at(mainTitle)) << "the help window is behind the main window";
  ZQScreenshot(help, "help-window");
  help->Close();
  ZQPump(3);
}


// The window shrunk to 300 x 200 and back, with a loop's list above and its
// device's correlations below: every pane follows without a toolkit warning
// (a Gtk-CRITICAL fails the test), and the panes come back whole.
TEST_F(MainWindowUseTest, ShrinkingTheWindowTo300x200AndBackKeepsThePanes) {
  const wxTreeItemId loop = ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [](const std::string& t) { return t == "Loop 1"; });
  ASSERT_TRUE(loop.IsOk());
  Tree()->SelectItem(loop);
  ZQPump(20);
  ASSERT_TRUE(m_frame->IsLowerPaneShown());
  const wxSize before = m_frame->GetSize();
  for (const wxSize& size : {wxSize(300, 200), before}) {
    m_frame->SetSize(size);
    ZQPump(20);
    EXPECT_EQ(m_frame->GetSize(), size);
  }
  ZQScreenshot(m_frame, "window-shrunk-and-back");
  for (int pane : {0, 1, 2}) {
    wxWindow* view = m_frame->GetPane(pane);
    ASSERT_TRUE(view) << pane;
    EXPECT_GT(view->GetSize().GetWidth(), 100) << pane;
    EXPECT_GT(view->GetSize().GetHeight(), 100) << pane;
  }
}


}  // namespace
