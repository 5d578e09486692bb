// The main window over copies of sample jobs 1 and 2 as a user works in it
// with the X server's keys and mouse: Validate Job stopped by an error, the
// bypass LED it names, the Holidays dialog and the number of copies of
// Paste Special refusing numbers with letters or beyond their range, the
// job tree keeping the user's place across Validate, Import Tags and a
// refused Import Job, the job chooser's Return and sort, question 811 of
// Import Job, and a paste after another job was opened. Every box is a real
// one, answered with a click. Shots go to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "app/jobdoc/ZQJobChooserPresenter.h"
#include "app/jobdoc/ZQJobDlgPresenters.h"
#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQDlgPasteSpecial.h"
#include "app/wx/ZQDlgSmallJob.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiListWindow.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/app/ZQXWindowManager.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwJobDetailsBase.h"
#include "views/wx/ZQVwBaseListWx.h"

namespace {

class WindowWorkTest : public CZQGuiJobWindowTest {
protected:
  void Open(int jobID, const std::string& title, const std::function<void(CZQJobFixture&)>& prepare = nullptr) {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));
    OpenWindow("gui-work-", jobID, title, [&](CZQJobFixture& fx) {
      // The test's own profile is in place now.
      theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_out.Path());
      theApp.GetProfile().WriteString("Folders", "JobFilePath", m_out.Path());
      theApp.GetProfile().WriteString("User", "UserName", "Ann");
      if (prepare) prepare(fx);
    });
    m_frame->Raise();
    ZQPump(10);
  }
  // Edit Job, the Job menu's last item, its question answered Yes: the
  // version may be changed.
  void EditJob() {
    CZQMessageBoxWatch yes(wxID_YES);
    ZQUserMenuByKeys(m_frame, 'j', {kZQXUp, kZQXReturn});
    ASSERT_TRUE(ZQPumpUntil([&] { return !m_doc->IsWriteProtected(); })) << "the version stayed write-protected";
  }
  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl(); }
  wxTreeItemId TreeItem(const std::string& text) const {
    return ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [&](const std::string& t) { return t == text; });
  }
  std::string SelectedNode() const {
    const wxTreeItemId sel = Tree()->GetSelection();
    return sel.IsOk() ? std::string(Tree()->GetItemText(sel).utf8_str()) : std::string();
  }
  // A click on the tree item with the text, its branch opened first as a
  // user opens it: a click on each closed item above it and the Right key.
  void ClickNode(const std::string& text) {
    const wxTreeItemId item = TreeItem(text);
    ASSERT_TRUE(item.IsOk()) << text;
    std::vector<wxTreeItemId> above;
    for (wxTreeItemId p = Tree()->GetItemParent(item); p.IsOk() && p != Tree()->GetRootItem();
         p = Tree()->GetItemParent(p))
      above.insert(above.begin(), p);
    for (const wxTreeItemId& p : above)
      if (!Tree()->IsExpanded(p)) {
        ZQUserClickAt(Tree(), ItemPoint(p));
        ASSERT_TRUE(ZQPumpUntil([&] { return Tree()->GetSelection() == p; }, 5000)) << "the tree took no click";
        wxUIActionSimulator sim;
        sim.Char(WXK_RIGHT);
        ASSERT_TRUE(ZQPumpUntil([&] { return Tree()->IsExpanded(p); }, 5000)) << "Right did not open the item";
      }
    ZQUserClickAt(Tree(), ItemPoint(item));
    ASSERT_TRUE(ZQPumpUntil([&] { return SelectedNode() == text; }, 5000)) << text;
    ZQPump(5);
  }
  wxPoint ItemPoint(const wxTreeItemId& item) const {
    Tree()->EnsureVisible(item);
    ZQPump(3);
    wxRect rect;
    Tree()->GetBoundingRect(item, rect, true);
    return Tree()->ClientToScreen(rect.GetPosition() + wxPoint(std::min(rect.width / 2, 20), rect.height / 2));
  }
  CZQVwBaseListWx* UpperList() const { return dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1)); }
  std::string Status() const { return std::string(m_frame->GetStatusBar()->GetStatusText(0).utf8_str()); }
  long long Count(const std::string& sql) { return CZQSqliteDb(m_fixture.Path(), true).Int(sql); }
  // The row of the list whose column (of the model's numbering) holds the
  // text; -1 when none.
  static int RowWith(CZQCtlBaseList* list, int column, const std::string& text) {
    for (int row = 0; row < list->Model().GetRowCount(); ++row)
      if (list->Model().GetText(row, column) == text) return row;
    return -1;
  }
  // A click on the row of the list, which selects it and gives the list the
  // keys.
  static void ClickRow(CZQCtlBaseList* list, long row) {
    ZQUserClickAt(list, RowPoint(list, row));
    const auto inList = [list] {
      for (wxWindow* f = wxWindow::FindFocus(); f; f = f->GetParent())
        if (f == list) return true;
      return false;
    };
    ASSERT_TRUE(ZQPumpUntil([&] { return inList() && list->GetItemState(row, wxLIST_STATE_SELECTED) != 0; }, 5000))
        << "the list took no click";
  }
  static wxPoint RowPoint(wxListCtrl* list, long row) {
    list->EnsureVisible(row);
    ZQPump(3);
    wxRect rect;
    list->GetItemRect(row, rect);
    return list->ClientToScreen(wxPoint(30, rect.y + rect.height / 2));
  }
  // The user clicks into the edit, selects its text with Ctrl+A and types
  // over it. When the click leaves the keyboard elsewhere (a dialog that
  // has just come up moves its focus once more), the edit is given it as
  // the click would (as ZQTypeInto does).
  static void TypeOver(wxTextCtrl* edit, const std::string& text) {
    ZQUserClickAt(edit, edit->GetScreenRect().GetPosition() + wxPoint(6, edit->GetSize().y / 2));
    if (!ZQPumpUntil([&] { return wxWindow::FindFocus() == edit; }, 1500)) {
      edit->SetFocus();
      ZQPumpUntil([&] { return wxWindow::FindFocus() == edit; }, 1500);
    }
    ZQXPressKey('a', false, true);
    ZQPump(3);
    ZQXTypeText(text);
    ZQPumpUntil([&] { return std::string(edit->GetValue().utf8_str()) == text; }, 3000);
  }

  // The focus rules of a desktop: a window that comes up takes the keys.
  CZQXWindowManager m_wm;
  CZQTempDir m_out;
  CZQWxPrompt m_boxes;
  CZQPromptGuard m_realBoxes{&m_boxes};
};

// Sample job 2 whose bypass group shows no LED group: its bypass zone LED
// ("Lab Bypass", LED 4 of frame 1 of CPU 1) belongs to no group, which stops
// the build with error 231.
void BypassLedWithoutGroup(CZQJobFixture& fx) {
  fx.Db().Exec("UPDATE BypGrps SET LEDGrp = -1 WHERE JobID = 2 AND VersionNo = 1 AND BypGrpNo = 1");
}

// Validate Job from the Job menu, stopped by an error box: the status line
// counts that error.
TEST_F(WindowWorkTest, ValidateJobStoppedByAnErrorCountsItOnTheStatusLine) {
  Open(2, "Job2-01", BypassLedWithoutGroup);
  CZQMessageBoxWatch boxes;
  ZQUserMenuByKeys(m_frame, 'j', {'v'});
  ASSERT_TRUE(boxes.WaitFor(1));
  ZQPump(5);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text.rfind("A Bypass Zone Led is not assigned to any bypass group", 0), 0u)
      << boxes.Shown()[0].text;
  EXPECT_EQ(Status(), "Job2-01 did not pass validation: 1 error(s), 0 warning(s).");
  ZQScreenshot(m_frame, "validate-job-stopped-by-an-error");
}

// The same error names the LED by the Idx that the display adder's list
// shows on its row, and the adder by its first frame.
TEST_F(WindowWorkTest, TheBypassLedErrorNamesTheIdxTheAdderListShows) {
  Open(2, "Job2-01", BypassLedWithoutGroup);
  ClickNode("96 LED Frame");
  CZQVwBaseListWx* view = UpperList();
  ASSERT_TRUE(view);
  const int row = RowWith(view->GetList(), ZQAdderCol::Tag, "Lab Bypass");
  ASSERT_GE(row, 0);
  const std::string idx = view->GetList()->Model().GetText(row, ZQAdderCol::Idx);
  EXPECT_EQ(idx, "2");
  ZQScreenshot(m_frame, "bypass-led-row-idx");
  CZQMessageBoxWatch boxes;
  ZQUserMenuByKeys(m_frame, 'j', {'v'});
  ASSERT_TRUE(boxes.WaitFor(1));
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Shown()[0].text,
            "A Bypass Zone Led is not assigned to any bypass group (Display Adder Frame 1 for CPU 1, Led " + idx +
                ")");
}

// The Holidays dialog of the job details form (Modify...): a duration typed
// "2x" is refused with the message of every number field, the focus back on
// it and nothing stored; "2" then adds the two-day holiday.
TEST_F(WindowWorkTest, AHolidayDurationWithALetterIsRefused) {
  Open(1, "Job1-01", ZQEditableJob1);
  EditJob();
  ClickNode("Job Details: ZQ-6400-KR");
  const long long before = Count("SELECT COUNT(*) FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 3");
  bool focusBack = false;
  CZQMessageBoxWatch boxes;
  CZQModalSteps steps(ZQHolidayId::Dialog, [&](wxDialog& d) {
    auto& dlg = static_cast<CZQDlgEditHolidays&>(d);
    TypeOver(dlg.GetField(ZQHolidayId::Year), "2030");
    TypeOver(dlg.GetField(ZQHolidayId::Month), "07");
    TypeOver(dlg.GetField(ZQHolidayId::Day), "04");
    TypeOver(dlg.GetField(ZQHolidayId::Duration), "2x");
    ZQUserClickOn(dlg.FindWindow(ZQHolidayId::Add));
    boxes.WaitFor(1);
    focusBack = ZQPumpUntil([&] { return wxWindow::FindFocus() == dlg.GetField(ZQHolidayId::Duration); }, 3000);
    ZQScreenshot(&dlg, "holidays-duration-with-a-letter");
    TypeOver(dlg.GetField(ZQHolidayId::Duration), "2");
    ZQUserClickOn(dlg.FindWindow(ZQHolidayId::Add));
    ZQPumpUntil([&] { return dlg.GetList()->GetItemCount() > 0 && dlg.GetList()->GetItemText(0, 0) == "2030-07-04"; },
                5000);
    ZQUserClickOn(dlg.FindWindow(wxID_OK));
    ZQPumpUntil([&] { return !dlg.IsModal(); });
  });
  const wxWindow* modify = m_frame->GetPane(1)->FindWindow(CZQVwJobDetailsBase::IDC_MODIFY);
  ZQUserClickOn(const_cast<wxWindow*>(modify));
  ASSERT_TRUE(ZQPumpUntil([&] { return steps.done; }, 60000)) << "the Holidays dialog did not come and go";
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Please enter an integer.");
  EXPECT_TRUE(focusBack) << "the focus did not go back to the duration";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 3"), before + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 3 AND StartYr = 2030 "
                  "AND StartMon = 7 AND StartDay = 4 AND EndMon = 7 AND EndDay = 5"),
            1);
}

// Delete Selected Holiday in the Holidays dialog (Modify...), clicked and
// confirmed: the holiday is gone, the button greyed, and the keyboard is on
// Add Holiday, not nowhere.
TEST_F(WindowWorkTest, AfterADeleteTheHolidaysKeyboardIsOnAdd) {
  // No holiday but the one the user adds: none is selected after the delete.
  Open(1, "Job1-01", [](CZQJobFixture& fx) {
    ZQEditableJob1(fx);
    fx.Db().Exec("DELETE FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 3");
  });
  EditJob();
  ClickNode("Job Details: ZQ-6400-KR");
  const std::string holidays = "SELECT COUNT(*) FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 3";
  const long long before = Count(holidays);
  long long added = -1, deleted = -1;
  int focused = 0;
  bool greyed = false;
  CZQMessageBoxWatch boxes(wxID_YES);
  CZQModalSteps steps(ZQHolidayId::Dialog, [&](wxDialog& d) {
    auto& dlg = static_cast<CZQDlgEditHolidays&>(d);
    TypeOver(dlg.GetField(ZQHolidayId::Year), "2030");
    TypeOver(dlg.GetField(ZQHolidayId::Month), "07");
    TypeOver(dlg.GetField(ZQHolidayId::Day), "04");
    TypeOver(dlg.GetField(ZQHolidayId::Duration), "2");
    ZQUserClickOn(dlg.FindWindow(ZQHolidayId::Add));
    wxListCtrl* list = dlg.GetList();
    long row = -1;
    ZQPumpUntil([&] {
      row = list->FindItem(-1, "2030-07-04");
      return row >= 0;
    }, 5000);
    added = Count(holidays);
    ASSERT_GE(row, 0) << "the holiday was not added";
    ZQUserClickAt(list, RowPoint(list, row));
    wxWindow* del = dlg.FindWindow(ZQHolidayId::Delete);
    ASSERT_TRUE(ZQPumpUntil([&] { return del->IsEnabled(); }, 5000)) << "the row click selected nothing";
    ZQUserClickOn(del);
    ZQPumpUntil([&] { return Count(holidays) == before && !del->IsEnabled(); }, 5000);
    ZQPump(10);
    deleted = Count(holidays);
    greyed = !del->IsEnabled();
    wxWindow* focus = wxWindow::FindFocus();
    focused = focus ? focus->GetId() : 0;
    ZQScreenshot(&dlg, "holidays-after-delete");
    ZQUserClickOn(dlg.FindWindow(wxID_OK));
    ZQPumpUntil([&] { return !dlg.IsModal(); });
  });
  const wxWindow* modify = m_frame->GetPane(1)->FindWindow(CZQVwJobDetailsBase::IDC_MODIFY);
  ZQUserClickOn(const_cast<wxWindow*>(modify));
  ASSERT_TRUE(ZQPumpUntil([&] { return steps.done; }, 60000)) << "the Holidays dialog did not come and go";
  EXPECT_EQ(added, before + 1);
  EXPECT_EQ(deleted, before);
  EXPECT_TRUE(greyed);
  EXPECT_EQ(focused, ZQHolidayId::Add) << "the keyboard is not on Add Holiday after the delete";
}

// Paste Special of a device (Ctrl+Shift+V in the loop list) with 500 copies
// typed: the number is refused with the range the arrows keep, the dialog
// stays; 2 copies then paste two devices, no more.
TEST_F(WindowWorkTest, PasteSpecialRefusesMoreCopiesThanItTakes) {
  Open(2, "Job2-01", [](CZQJobFixture& fx) { fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2"); });
  EditJob();
  ClickNode("Loop 1");
  CZQVwBaseListWx* view = UpperList();
  ASSERT_TRUE(view);
  CZQCtlBaseList* list = view->GetList();
  const int row = RowWith(list, ZQLoopCol::Tag1, "Reception Smoke");
  ASSERT_GE(row, 0);
  ClickRow(list, row);
  ZQXPressKey('c', false, true);
  ZQPump(5);
  const long long inputs = Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1");
  bool stayedOpen = false;
  CZQMessageBoxWatch boxes;
  CZQModalSteps steps(1540, [&](wxDialog& d) {
    auto& dlg = static_cast<CZQDlgPasteSpecial&>(d);
    TypeOver(dlg.GetCopies(), "500");
    ZQUserKey(&dlg, kZQXReturn);
    boxes.WaitFor(1);
    ZQPump(5);
    stayedOpen = dlg.IsModal();
    ZQScreenshot(&dlg, "paste-special-500-copies");
    TypeOver(dlg.GetCopies(), "2");
    ZQUserKey(&dlg, kZQXReturn);
    ZQPumpUntil([&] { return !dlg.IsModal(); }, 5000);
  });
  // The list keeps the selected device and the keys: a second click on the
  // selected row would open its cell's editor.
  ZQXPressKey('v', false, true, true);
  ASSERT_TRUE(ZQPumpUntil([&] { return steps.done; }, 60000)) << "Paste Special did not come and go";
  ZQPump(20);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Please enter an integer between 1 and 99.");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1"), inputs + 2);
}

// The job tree keeps the user's place: a node deep in the tree selected,
// its branch open, then Validate Job, Import Tags and an Import Job that is
// refused. After each the same node is selected with its list in the upper
// pane and the branch still open.
TEST_F(WindowWorkTest, TheTreeKeepsTheUsersPlaceAcrossCommandsThatRefreshIt) {
  Open(2, "Job2-01", [](CZQJobFixture& fx) { fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2"); });
  EditJob();
  ClickNode("96 LED Frame");
  const wxTreeItemId cpu = TreeItem("DLM-6400");
  ASSERT_TRUE(cpu.IsOk());
  ASSERT_TRUE(Tree()->IsExpanded(cpu));
  // The tags of the job as Export Tags writes them, for Import Tags.
  const std::string tags = m_out.File("Job2-01.csv");
  {
    CZQChooserScript save([&](const ZQChooserRequest&) { return std::optional<std::string>(tags); });
    CZQMessageBoxWatch boxes;
    ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::ExportTags));
    ZQPumpUntil([&] { return std::filesystem::exists(tags); }, 10000);
    ZQPump(10);
  }
  ASSERT_TRUE(std::filesystem::exists(tags)) << "Export Tags wrote nothing";
  const std::string bad = m_out.File("Job9-01.zq7job");
  std::ofstream(bad) << "no job archive";

  // Each command chosen from the Job menu with its keys (Down from the
  // first item, New Job: Import Job is the third, Import Tags, which has no
  // letter, the fifth); the file chooser is answered with the file.
  const struct {
    const char* what;
    std::initializer_list<unsigned long> keys;
    std::string file;
    std::string filter;  // the chooser's filter, which tells the command
  } commands[] = {
      {"Validate Job", {'v'}, "", ""},
      {"Import Tags", {kZQXDown, kZQXDown, kZQXDown, kZQXDown, kZQXReturn}, tags, ZQLoadString(280)},
      {"Import Job refused", {kZQXDown, kZQXDown, kZQXReturn}, bad, ""},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.what);
    {
      std::string filter;
      CZQChooserScript open([&](const ZQChooserRequest& r) {
        filter = r.filter;
        return c.file.empty() ? std::nullopt : std::optional<std::string>(c.file);
      });
      // A warnings list, should one come, is answered as the user does.
      CZQModalSteps warnings(ZQWarnId::Dialog, [](wxDialog& d) {
        wxWindow* yes = d.FindWindow(ZQWarnId::Yes);
        ZQUserClickOn(yes && yes->IsShown() ? yes : d.FindWindow(ZQWarnId::OK));
        ZQPumpUntil([&] { return !d.IsModal(); });
      });
      CZQMessageBoxWatch boxes;
      ZQUserMenuByKeys(m_frame, 'j', c.keys);
      ZQPump(40);
      boxes.WaitFor(boxes.Opened());
      if (!c.filter.empty()) {
        EXPECT_NE(filter.find(c.filter.substr(0, 12)), std::string::npos) << filter;
      }
    }
    ZQPump(10);
    EXPECT_EQ(SelectedNode(), "96 LED Frame");
    const wxTreeItemId again = TreeItem("DLM-6400");
    ASSERT_TRUE(again.IsOk());
    EXPECT_TRUE(Tree()->IsExpanded(again));
    CZQVwBaseListWx* view = UpperList();
    ASSERT_TRUE(view) << "the upper pane shows no list";
    EXPECT_GE(RowWith(view->GetList(), ZQAdderCol::Tag, "Lab Bypass"), 0) << "the upper pane shows another node's view";
  }
  ZQScreenshot(m_frame, "tree-keeps-the-users-place");
}

// Open Job (Ctrl+O): a click on a job's row and Return choose it, as OK
// does; no header was clicked, so the sort column kept is the list's own
// (the job number), and the next chooser lists the jobs by number again.
TEST_F(WindowWorkTest, ReturnInTheJobListChoosesTheJobAndNoSortIsKeptUnasked) {
  Open(1, "Job1-01");
  theApp.GetProfile().Remove("Jobs", "LastSort");
  bool closedByReturn = false;
  CZQModalSteps steps(ZQChooserId::JobVersionDialog, [&](wxDialog& d) {
    auto& dlg = static_cast<CZQDlgJobVersion&>(d);
    CZQCtlJobList* jobs = dlg.GetJobList();
    int row = -1;
    for (int r = 0; r < jobs->GetItemCount(); ++r)
      if (jobs->GetItemText(r, 0) == "2") row = r;
    ASSERT_GE(row, 0);
    ZQUserClickAt(jobs, RowPoint(jobs, row));
    ZQPumpUntil([&] { return dlg.GetVersionList()->GetCount() > 0 && dlg.Presenter().Versions()[0].versionNo == 1; });
    ZQScreenshot(&dlg, "open-job-row-clicked");
    ZQUserKey(&dlg, kZQXReturn);
    closedByReturn = ZQPumpUntil([&] { return !dlg.IsModal(); }, 5000);
  });
  ZQUserKey(m_frame, 'o', false, true);
  ASSERT_TRUE(ZQPumpUntil([&] { return steps.done; }, 60000)) << "the chooser did not come and go";
  EXPECT_TRUE(closedByReturn) << "Return left the chooser open";
  EXPECT_EQ(m_doc->GetOpenJobID(), 2);
  EXPECT_EQ(theApp.GetProfile().GetInt("Jobs", "LastSort", -1), 0);
  CZQDlgJobVersion again(m_frame, nullptr);
  EXPECT_EQ(again.GetJobList()->Model().GetSortKey(0), 0);
}

// Import Job of a version the database holds already (its archive, and the
// job database it came from): question 811 names the job by its
// description, not by the version's comments with their line break.
TEST_F(WindowWorkTest, TheImportQuestionNamesTheJobByItsDescription) {
  Open(2, "Job2-01", [](CZQJobFixture& fx) {
    fx.Db().Exec("UPDATE JobVersions SET Description = 'Commissioned' || char(10) || 'second line' WHERE JobID = 1 "
                 "AND VersionNo = 1");
  });
  const std::string archive = m_out.File("Job1-01.zq7job");
  {
    CZQMessageBoxWatch labelsCut;  // the export tells of labels it cuts
    CZQJobData data;
    ASSERT_TRUE(ZQExportJobArchiveFile(data, 1, 1, archive));
  }
  const std::string database = m_out.File("Job1-01.mdb");
  std::filesystem::copy_file(m_fixture.Path(), database);
  for (const std::string& path : {archive, database}) {
    SCOPED_TRACE(path);
    CZQChooserScript open([&](const ZQChooserRequest&) { return std::optional<std::string>(path); });
    // The job chooser of a job database: job 1, its latest version.
    CZQModalSteps chooser(ZQChooserId::JobVersionDialog, [](wxDialog& d) {
      auto& dlg = static_cast<CZQDlgJobVersion&>(d);
      CZQCtlJobList* jobs = dlg.GetJobList();
      for (int r = 0; r < jobs->GetItemCount(); ++r)
        if (jobs->GetItemText(r, 0) == "1") ClickRow(jobs, r);
      ZQPumpUntil([&] { return dlg.GetVersionList()->GetCount() > 0; });
      ZQUserClickOn(d.FindWindow(wxID_OK));
      ZQPumpUntil([&] { return !d.IsModal(); });
    });
    CZQModalSteps version(ZQJobDlgId::NewVersionDialog, [](wxDialog& d) {
      auto* comments = dynamic_cast<wxTextCtrl*>(d.FindWindow(ZQJobDlgId::Comments));
      TypeOver(comments, "Imported again");
      ZQUserClickOn(d.FindWindow(wxID_OK));
      ZQPumpUntil([&] { return !d.IsModal(); });
    });
    const long long versions = Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1");
    CZQMessageBoxWatch no(wxID_NO, ZQBoxAnswer::Click, 5, wxID_OK);
    ZQUserMenuByKeys(m_frame, 'j', {kZQXDown, kZQXDown, kZQXReturn});  // Import Job, the third item
    ASSERT_TRUE(ZQPumpUntil([&] { return !no.Shown().empty(); }, 60000)) << "no question came";
    no.WaitFor(no.Opened());
    EXPECT_EQ(no.Shown()[0].text,
              "Job Harbour View Tower (JobID 1 / Version 1) already on database.\nIt does not need to be fetched or "
              "imported.\nIf you continue it will be saved as a new, writeable version.\nContinue?");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1"), versions);
  }
}

// Copy in job 2, open job 1 (Ctrl+O), Ctrl+V on its loop list: nothing is
// pasted, and the status line says that opening the job emptied the
// clipboard, and of which job's items.
TEST_F(WindowWorkTest, APasteAfterOpeningAnotherJobSaysTheClipboardWasEmptied) {
  Open(2, "Job2-01");
  ClickNode("Loop 1");
  CZQCtlBaseList* list = UpperList()->GetList();
  const int row = RowWith(list, ZQLoopCol::Tag1, "Reception Smoke");
  ASSERT_GE(row, 0);
  ClickRow(list, row);
  ZQXPressKey('c', false, true);
  ZQPump(5);
  CZQModalSteps steps(ZQChooserId::JobVersionDialog, [&](wxDialog& d) {
    auto& dlg = static_cast<CZQDlgJobVersion&>(d);
    CZQCtlJobList* jobs = dlg.GetJobList();
    for (int r = 0; r < jobs->GetItemCount(); ++r)
      if (jobs->GetItemText(r, 0) == "1") ZQUserClickAt(jobs, RowPoint(jobs, r));
    ZQPump(5);
    ZQUserClickOn(dlg.FindWindow(wxID_OK));
    ZQPumpUntil([&] { return !dlg.IsModal(); });
  });
  ZQUserKey(m_frame, 'o', false, true);
  ASSERT_TRUE(ZQPumpUntil([&] { return steps.done; }, 60000));
  ASSERT_EQ(m_doc->GetOpenJobID(), 1);
  ClickNode("Loop 1");
  CZQCtlBaseList* target = UpperList()->GetList();
  // A row other than the one selected (a click on a selected row would open
  // its cell's editor, which takes Ctrl+V for itself).
  ClickRow(target, target->GetItemState(0, wxLIST_STATE_SELECTED) ? 1 : 0);
  const long long inputs = Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1");
  ZQXPressKey('v', false, true);
  ZQPump(10);
  EXPECT_EQ(Status(),
            "The clipboard was emptied when Job1-01 was opened: the items copied in Job2-01 can no longer be pasted. "
            "Copy them again.");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1"), inputs);
  ZQScreenshot(m_frame, "paste-after-another-job-opened");
}

}  // namespace
