// Every command of the main window that writes a file the user names, with
// a FIFO at that name, started as the user starts it (the menus from the
// keyboard, the buttons clicked) and the desktop's chooser answered with its
// keys: a command that writes into the file it opens refuses the FIFO and
// says why; one that writes a new file beside and renames it in place
// replaces the FIFO with the file. The program never waits on the pipe: a
// program frozen there ends the test program with a failure.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/treectrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/model/ZQWarningsPresenter.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQGuiSaveChooser.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQXInput.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"
#include "views/ZQVwDialer.h"

namespace {

bool PumpUntil(const std::function<bool()>& done, int ms = 30000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    ZQPump(1);
    wxMilliSleep(10);
  }
  return done();
}

bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class SaveOntoFifoTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));
    // Job 1 not yet sent, so that its forms take input in Edit Job; inputs
    // that nothing correlates, so that Validate Job warns of each.
    OpenWindow("gui-fifo-", 1, "Job1-01", [](CZQJobFixture& fx) {
      fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1");
      fx.Db().Exec("DELETE FROM IOCorrs WHERE JobID = 1");
      fx.Db().Exec("DELETE FROM IptOptZnCorrs WHERE JobID = 1");
    });
    for (const char* folder : {"BackupPath", "JobFilePath", "BuildFilePath"})
      theApp.GetProfile().WriteString("Folders", folder, m_out.Path());
    theApp.GetProfile().WriteInt("Misc", "KeepLatestVer", 0);
    ASSERT_TRUE(m_frame->InsertMenu(ZQMenuRes::Tools, 5));  // as the preferences do
    m_frame->Raise();
    ZQPump(5);
  }

  // What the user does to save, and what the file at the name must be after.
  struct SaveCase {
    std::string what;
    std::function<void()> save;  // the chooser comes up in it or in the events that follow
    std::string name;            // typed in the chooser, where the FIFO is
    bool replaced = false;       // false: the FIFO is refused; true: a file of the command replaces it
    std::string starts;          // how that file starts (empty: any bytes)
  };

  // Saves onto a FIFO of the name: the chooser asks before the name is
  // replaced and the user replaces it; then the file, and what was said.
  void SaveOntoAFifo(const SaveCase& c) {
    SCOPED_TRACE(c.what);
    const std::string path = m_out.File(c.name);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ZQTestPrompt().Clear();
    {
      CZQFreezeWatch watch(c.what + " onto a FIFO", std::chrono::seconds(120));
      CZQSaveChooserUser user(CZQSaveChooserUser::Answer::Replace, c.name, "");
      c.save();
      EXPECT_TRUE(PumpUntil([&] { return user.chooserClosed; }, 60000)) << "the chooser did not close";
      PumpUntil([&] { return !ZQTestPrompt().GetShown().empty() || !IsFifo(path); });
      ZQPump(10);
      watch.Done();
    }
    if (c.replaced)
      ExpectReplaced(path, c.starts);
    else
      ExpectRefused(path);
    std::filesystem::remove(path);
  }
  // The FIFO is as it was, and one message named it and why it was refused.
  static void ExpectRefused(const std::string& path) {
    EXPECT_TRUE(IsFifo(path)) << "the FIFO was not left as it was";
    ASSERT_EQ(ZQTestPrompt().GetShownButLabelCuts().size(), 1u) << ZQTestPrompt().ShownTexts();
    const std::string said = ZQTestPrompt().GetShownButLabelCuts()[0].text;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find("It is not a regular file."), std::string::npos) << said;
  }
  // A file of the command took the FIFO's place.
  static void ExpectReplaced(const std::string& path, const std::string& starts) {
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "the FIFO was not replaced by a file";
    const std::string bytes = ZQReadFileText(path);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.rfind(starts, 0), 0u) << "the file holds [" << bytes.substr(0, 40) << "]";
  }

  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl(); }
  // A click on the tree's item with the text, which selects it.
  void ClickNode(const std::string& text) {
    const wxTreeItemId node =
        ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [&](const std::string& t) { return t == text; });
    ASSERT_TRUE(node.IsOk()) << text;
    Tree()->EnsureVisible(node);
    ZQPump(3);
    wxRect rect;
    ASSERT_TRUE(Tree()->GetBoundingRect(node, rect, true));
    ASSERT_TRUE(ZQXClickAt(Tree(), Tree()->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2)));
    EXPECT_TRUE(PumpUntil([&] { return Tree()->GetSelection() == node; })) << "the tree took no click";
  }

  CZQTempDir m_out;
};

// The commands of the menus: Export Tags and the comms log (switched on,
// then off, when it asks for its text file) write into the file they open
// and refuse the FIFO; Export Job and Backup Database write beside and
// replace it.
TEST_F(SaveOntoFifoTest, TheMenusSaveCommandsNeverWriteIntoAFifo) {
  const SaveCase cases[] = {
      {"Export Tags", [&] { m_frame->RouteCommand(ZQCmd::ExportTags); }, "tags.csv", false, ""},
      {"Log Comms",
       [&] {
         EXPECT_TRUE(ZQMenuByKeys(m_frame, 't', {'c'}));  // on
         ZQPump(5);
         EXPECT_TRUE(ZQMenuByKeys(m_frame, 't', {'c'}));  // off: the text file is asked for
       },
       "proto.log", false, ""},
      {"Export Job", [&] { EXPECT_TRUE(ZQMenuByKeys(m_frame, 'j', {'e'})); }, "job.zq7job", true, ""},
      {"Backup Database", [&] { EXPECT_TRUE(ZQMenuByKeys(m_frame, 'f', {'b'})); }, "backup.mdb", true, "SQLite format 3"},
  };
  CZQWarningsCloser warnings;  // the export's build warns of the inputs nothing correlates
  for (const SaveCase& c : cases) SaveOntoAFifo(c);
  ZQScreenshot(m_frame, "after-save-onto-fifo");
}

// Save List of the warnings of Validate Job, clicked in the warnings
// dialog: refused with its reason; the error leaves the dialog to Validate
// Job, which shows it.
TEST_F(SaveOntoFifoTest, SaveListOfTheWarningsNeverWritesIntoAFifo) {
  const std::string path = m_out.File("warnings.txt");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  ZQTestPrompt().Clear();
  CZQFreezeWatch watch("Save List onto a FIFO", std::chrono::seconds(120));
  CZQSaveChooserUser user(CZQSaveChooserUser::Answer::Replace, "warnings.txt", "");
  CZQModalSteps steps(
      ZQWarnId::Dialog,
      [&](wxDialog& dlg) {
        ZQScreenshot(&dlg, "warnings-before-save-list-onto-fifo");
        EXPECT_TRUE(ZQXClickOn(dlg.FindWindow(ZQWarnId::SaveList)));
      },
      true);
  EXPECT_TRUE(ZQMenuByKeys(m_frame, 'j', {'v'}));
  EXPECT_TRUE(PumpUntil([&] { return steps.done; }, 100000)) << "the warnings dialog did not come and go";
  ZQPump(10);
  watch.Done();
  EXPECT_TRUE(user.chooserClosed);
  ExpectRefused(path);
}

// The Advanced CID Report of the dialer's form, its button clicked in Edit
// Job: refused.
TEST_F(SaveOntoFifoTest, TheDialersReportNeverWritesIntoAFifo) {
  EXPECT_TRUE(ZQMenuByKeys(m_frame, 'j', {'i', 'i', kZQXReturn}));  // Import Job, then Edit Job
  ASSERT_TRUE(PumpUntil([&] { return !m_doc->IsWriteProtected(); })) << "Edit Job did not start";
  ClickNode("Dialer");
  wxWindow* button = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    button = wxWindow::FindWindowById(CZQVwDialer::IDC_CID_REPORT, m_frame);
    return button != nullptr;
  })) << "no report button in the pane";
  SaveOntoAFifo({"Dialer CID Report", [&] { EXPECT_TRUE(ZQXClickOn(button)); }, "cid-report.csv", false, ""});
}

}  // namespace
