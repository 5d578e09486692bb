// The firmware windows as the commands of the application open them: the
// upgrade over the link (with the archive contents) against the simulated
// panel, the BDM load against the fake pod library and the ZQ-640 wizard
// against the simulated boot loader. Each writes its screenshots.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/wx/ZQDlg640UpgFirmware.h"
#include "app/wx/ZQDlgBDMUpgrade.h"
#include "app/wx/ZQDlgFWArchive.h"
#include "app/wx/ZQDlgFWUpgrade.h"
#include "app/wx/ZQFirmwareCommands.h"
#include "platform/ui/ZQCmdIds.h"
#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "core/ZQConfigApp.h"
#include "core/ZQFirmwareUtil.h"
#include "core/ZQStrings.h"
#include "firmware/ZQFirmwareFile.h"
#include "link/ZQLinkDefs.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "tests/app/ZQGuiCellInput.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQSRecordLines.h"
#include "tests/support/ZQBootSim.h"

namespace fs = std::filesystem;

namespace {

// These tests drive the application's firmware commands from the main frame down to the bytes that
// reach simulated hardware. A fixture gives each test its own profile name, temporary folder and
// main window. Helpers build small S-record images, pack them into an archive and load a two-CPU
// panel. Handlers are registered before the command is routed, because the dialogs open inside
// that call. Some handlers call the dialog's methods directly, while others click its controls and
// press Escape to prove that input comes back after a progress window. The results are then read
// from the simulators, the recorded prompts and the profile.
std::string S3(uint32_t address, const std::vector<uint8_t>& data) { return ZQSRecordS3(address, data); }

std::string S7(uint32_t address) { return ZQSRecordS7(address); }

// An archive of a large-build master and loop controller with their
// download programs, and a French master image.
std::string MakeArchive(CZQTempDir& dir) {
  // The first data byte tells the images apart once they are in flash: 1 for the English master, 5
  // for the French one, 9 for the loop controller. Of the six entries, five belong to the large
  // build, two of them download programs, and one to the compact build. The item counts in the
  // tests depend on this mix.
  const std::pair<const char*, std::string> images[] = {
      {"zq7000big-2030001-s500_master-english-base-1020000.s", S3(0x1000, {1, 2, 3, 4}) + S7(0x1000)},
      {"zq7000big-2030001-s500_master-french-base-1020000.s", S3(0x1000, {5, 6, 7, 8}) + S7(0x1000)},
      {"zq7000big-2030001-s500_master-english-base-1020000-updatefw.s", S3(0x80100, {1, 1}) + S7(0x80100)},
      {"zq7000big-2030001-s500_lc-english-base-1000000.s", S3(0x1000, {9, 9, 9, 9}) + S7(0x1000)},
      {"zq7000big-2030001-s500_lc-english-base-1000000-updatefw.s", S3(0x80500, {5, 5}) + S7(0x80500)},
      {"zq7000base-2030001-s500_master-english-base-1020000.s", S3(0x1000, {1, 2, 3, 4}) + S7(0x1000)},
  };
  const std::string path = dir.File("release.zq7");
  CZQFirmwareFile arch;
  arch.Create(path);
  // Each image is written to the folder first, because AddEntry takes a path. The archive is
  // closed before its path is handed out, so the windows open a finished file.
  for (const auto& [name, text] : images) {
    WriteBytes(dir.File(name), Bytes(text.begin(), text.end()));
    arch.AddEntry(dir.File(name));
  }
  arch.Close();
  return path;
}

// Stores the high byte first: for i = 0 the shift is 24, for i = 3 it is 0, so 0x01020005 becomes
// 01 02 00 05. The caller must provide four writable bytes.
void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// A panel with CPU 0 (master) and CPU 5 (loop controller) on V2.3.1.
void LoadPanel(CZQPanelSim& sim) {
  ZQPanelIdentity id;
  id.passwordMode = 0xFF;
  id.firmware = 0x02030001;
  for (uint8_t node : {0, 5}) {
    ZQLoadPanelIdentity(sim, id, node);
    // Table 32 is copied, changed and set back, so this has to follow ZQLoadPanelIdentity for the
    // same node. The four bytes from offset 63 then differ per CPU: 01 02 00 05 for CPU 0 and 01
    // 00 00 03 for CPU 5.
    CZQPanelSim::Table code = *sim.GetTable(node, 32);
    PutBe32(&code.bytes[63], node == 0 ? 0x01020005 : 0x01000003);
    sim.SetTable(node, 32, code);
  }
  ZQLoadActualCPUTypes(sim, {{0, 0}, {5, 2}});
}

// Shared setup for the tests here. Those that need a panel call PlugPanel, then start the
// simulator and activate the link themselves, because the state before that is also tested.
class FirmwareWindows : public ::testing::Test {
protected:
  void SetUp() override {
    // A profile named after the running test keeps the settings one test writes out of the next
    // one.
    theApp.GetProfile().SetProfileName(std::string("gui-fw-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_dir.File(""));
    // Messages recorded earlier would satisfy or break the WasShown checks of this test.
    ZQTestPrompt().Clear();
    m_frame = ZQTestGuiApp().CreateMainFrame("Job1-01");
  }
  void TearDown() override {
    // The getter hands out the address of m_link, a member of this fixture, so it is taken back
    // before the fixture goes away. This also covers a test that an ASSERT ended early.
    ZQTestGuiApp().SetPanelLinkGetter(nullptr);
    m_frame->Destroy();
    // Destroy on a frame only schedules its deletion; pumping events lets it happen before the
    // next test makes a window.
    ZQPump(3);
    // Holds for each test, failed and cancelled upgrades included: no unpacked or unscrambled
    // firmware may stay in the temporary folder.
    EXPECT_EQ(ListFolder(ZQGetTempFolder()), std::vector<std::string>{});
  }
  // Answers the file chooser with the given path after checking its title and filter. The path is
  // captured by value, since callers pass the temporary string returned by MakeArchive.
  CZQChooserScript Choose(const std::string& path) {
    return CZQChooserScript([path](const ZQChooserRequest& r) -> std::optional<std::string> {
      EXPECT_EQ(r.title, ZQLoadString(270));
      EXPECT_EQ(r.filter, "ZQ-7000 Firmware Files (*.zq7)|*.zq7|All Files (*.*)|*.*");
      return path;
    });
  }

  // The main window moved off the screen's middle, so that a window centred
  // on the screen is not taken for one centred on the main window.
  void MoveOffTheMiddle() {
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // On a client area 1600 wide starting at 0, the frame covers 20 to 1220 and its middle is 620,
    // against 800 for the screen. That gap of 180 is far beyond the tolerance of 16 in
    // ExpectOverTheMainWindow. The separation is horizontal; the vertical middles coincide.
    m_frame->SetSize(screen.x + 20, screen.y, screen.width * 3 / 4, screen.height);
    ZQPump(5);
  }
  // A firmware window opens over the main window, centred on it.
  void ExpectOverTheMainWindow(wxDialog* d) {
    EXPECT_EQ(d->GetParent(), m_frame);
    // Pending move and size events are handled first, so that both rectangles are the settled
    // ones.
    ZQPump(3);
    const wxRect r = d->GetScreenRect(), owner = m_frame->GetScreenRect();
    EXPECT_NEAR(r.x + r.width / 2, owner.x + owner.width / 2, 16) << "at " << r.x << "," << r.y;
    EXPECT_NEAR(r.y + r.height / 2, owner.y + owner.height / 2, 16) << "at " << r.x << "," << r.y;
  }

  // The panel of LoadPanel on the program's link, the panel not yet started.
  void PlugPanel() {
    LoadPanel(m_sim);
    m_link.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
    m_link.SetHost(&m_host);
    m_link.SetPortName(m_sim.SlavePath());
    m_link.SetPauses(0, 0);
    // From here on the application reaches the panel through this fixture's link, so the getter
    // must be reset before m_link is destroyed.
    ZQTestGuiApp().SetPanelLinkGetter([this] { return &m_link; });
  }

  CZQTempDir m_dir;
  CZQMainFrame* m_frame = nullptr;
  CZQPanelSim m_sim;
  CZQTestLinkHost m_host;
  // Declared last and therefore destroyed first, while the host it points to and the simulator
  // whose port it uses still exist.
  CZQLink m_link;
};

// Two handlers are queued in the order in which the windows open: the upgrade window first, then
// the archive window, which the first handler opens through DoViewArchive. RouteCommand returns
// once both have run.
TEST_F(FirmwareWindows, UpgradeOverTheLinkShowsThePlanAndTheArchiveThenUpgrades) {
  PlugPanel();
  CZQPanelSim& sim = m_sim;
  CZQLink& link = m_link;
  EXPECT_FALSE(m_frame->QueryCommand(ZQCmd::UpgradeFirmware).enabled);  // no link up
  sim.Start();
  link.SetLinkActive(true);
  ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_TRUE(m_frame->QueryCommand(ZQCmd::UpgradeFirmware).enabled);

  const std::string archive = MakeArchive(m_dir);
  auto chooser = Choose(archive);
  MoveOffTheMiddle();
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgFWUpgrade*>(d);
    EXPECT_TRUE(dlg);
    // A wrong window is reported and cancelled rather than dereferenced. The ASSERT macros of
    // GoogleTest cannot be used here, because they need a function that returns void.
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ExpectOverTheMainWindow(dlg);
    EXPECT_EQ(dlg->GetId(), 1547);
    // One row per CPU of the panel, 0 and 5, and not one per archive entry.
    EXPECT_EQ(dlg->GetList()->GetItemCount(), 2);
    EXPECT_EQ(std::string(dlg->FindWindow(1360)->GetLabel().utf8_str()), ZQLoadString(183));
    EXPECT_EQ(std::string(dlg->FindWindow(1362)->GetLabel().utf8_str()), "Large Build");
    EXPECT_TRUE(dlg->FindWindow(wxID_OK)->IsEnabled());
    EXPECT_TRUE(dlg->FindWindow(1361)->IsEnabled());  // View Panel Info
    // French for the master: the language cell's drop-down list.
    ZQPump(5);
    EXPECT_TRUE(ZQDoubleClickCell(*dlg->GetList(), 0, 3));
    auto* combo = dynamic_cast<CZQCtlLstCombo*>(dlg->GetList()->GetEditor());
    EXPECT_TRUE(combo);
    if (combo) {
      // The archive holds two large-build images for the master, English and French. Index 1 is
      // French, which the cell text confirms below.
      EXPECT_EQ(combo->GetCount(), 2u);
      ZQScreenshot(dlg, "fw_upgrade_language");
      combo->SetSelection(1);
      combo->Finish();
    }
    ZQPump(3);
    EXPECT_EQ(std::string(dlg->GetList()->GetItemText(0, 3).utf8_str()), "French");
    ZQScreenshot(dlg, "fw_upgrade");
    // Runs the second handler nested inside this one; its wxID_OK is the result expected here.
    EXPECT_EQ(dlg->DoViewArchive(), wxID_OK);
    // The answer has to be in place beforehand, because the question comes up inside DoUpgrade.
    ZQTestPrompt().Answer(ZQ_IDYES);
    EXPECT_TRUE(dlg->DoUpgrade());
    // Any message other than these two fails the test with its text, so an error during the
    // upgrade is not hidden by the later check for 182.
    for (const auto& shown : ZQTestPrompt().GetShown())
      if (shown.stringId != 185 && shown.stringId != 182) ADD_FAILURE() << shown.text;
    dlg->Hide();
    return dlg->GetReturnCode();
  });
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgFWArchive*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    // The archive window shows all six entries, including the download programs and the compact
    // build that the upgrade list leaves out.
    EXPECT_EQ(dlg->GetList()->GetItemCount(), 6);
    ZQScreenshot(dlg, "fw_archive");
    dlg->Hide();
    return wxID_OK;
  });
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::UpgradeFirmware));
  // Nothing pending means that both windows really opened; a handler that was never called would
  // otherwise pass unnoticed.
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(ZQTestPrompt().WasShown(182));
  EXPECT_FALSE(link.IsRunning());  // CPU 0 restarted last, the link shut down
  // The image's record at 0x1000 is read back at 0x51000. A 5 there proves that the language
  // picked in the list decided the image, since the English one would have left a 1.
  EXPECT_EQ(sim.State().ReadFlash(0, 0x51000), 5);  // the French image
  // The restarts may be recorded after the command returns, so they are waited for. It is an
  // ASSERT because back() on an empty list would be undefined.
  ASSERT_TRUE(sim.WaitFor([&](const auto&) { return sim.State().GetExecs().size() >= 2; }, 8000));
  EXPECT_EQ(sim.State().GetExecs().back().node, 0);
  ZQTestGuiApp().SetPanelLinkGetter(nullptr);
  sim.Stop();
}

// View Panel Info clicked in the upgrade window, the list of the panel's
// CPUs closed again: the upgrade window still takes its keys (the list's
// progress window closed every window to input meanwhile), and Escape
// cancels it at once.
TEST_F(FirmwareWindows, TheUpgradeWindowTakesItsKeysAgainAfterViewPanelInfo) {
  PlugPanel();
  m_sim.Start();
  m_link.SetLinkActive(true);
  ASSERT_EQ(m_link.GetLinkStatus(), LINK_ONLINE);
  auto chooser = Choose(MakeArchive(m_dir));
  bool listed = false, closedByEscape = false;
  // Unlike the scripted handlers above, these steps work on the open window with real clicks and
  // keys, so a window left closed to input shows up as a failure.
  CZQModalSteps steps(1547, [&](wxDialog& dlg) {
    // Registered before the click that opens window 199, and nested because that window opens
    // while the upgrade window is still modal.
    CZQModalSteps advanced(199, [&](wxDialog& adv) {
      listed = true;
      ZQUserClickOn(adv.FindWindow(wxID_OK));
      // The steps for the inner window end only when it has left its modal state, so that the
      // Escape sent later goes to the upgrade window.
      ZQPumpUntil([&] { return !adv.IsModal(); }, 5000);
    });
    ZQUserClickOn(dlg.FindWindow(1361));  // View Panel Info...
    ZQPumpUntil([&] { return advanced.done; });
    ZQPump(10);
    closedByEscape = ZQEscapeClosesDialog(dlg, "fw_upgrade_after_view_panel_info");
  });
  m_frame->RouteCommand(ZQCmd::UpgradeFirmware);
  EXPECT_TRUE(steps.done);
  EXPECT_TRUE(listed) << "the panel's CPUs were not listed";
  EXPECT_TRUE(closedByEscape) << "Escape left the upgrade window open after View Panel Info";
  ZQTestGuiApp().SetPanelLinkGetter(nullptr);
  m_sim.Stop();
}

// Upgrade clicked, the panel refusing its first flash write: the upgrade
// window stays open with the error shown, takes its keys again (the
// upgrade's progress window closed every window to input meanwhile), and
// Escape cancels it at once.
TEST_F(FirmwareWindows, TheUpgradeWindowTakesItsKeysAgainAfterAFailedUpgrade) {
  PlugPanel();
  m_sim.Start();
  m_link.SetLinkActive(true);
  ASSERT_EQ(m_link.GetLinkStatus(), LINK_ONLINE);
  auto chooser = Choose(MakeArchive(m_dir));
  // The text of a link error is found under the error base plus the error code, which gives the
  // message number to wait for.
  const int refused = static_cast<int>(ZQ_IDS_ERROR_BASE) + ZQERR_COMMAND_ERROR;
  bool failed = false, closedByEscape = false;
  CZQModalSteps steps(1547, [&](wxDialog& dlg) {
    // Armed only now, with the link online and the window open, so that the refusal hits the
    // upgrade and not the traffic that set up the connection.
    m_sim.FailBlocks(1);  // the panel refuses the first flash write
    ZQTestPrompt().Answer(ZQ_IDYES);
    ZQUserClickOn(dlg.FindWindow(wxID_OK));  // Upgrade
    failed = ZQPumpUntil([&] { return ZQTestPrompt().WasShown(refused); });
    ZQPump(10);
    EXPECT_TRUE(dlg.IsModal()) << "the failed upgrade closed the window";
    closedByEscape = ZQEscapeClosesDialog(dlg, "fw_upgrade_after_failed_upgrade");
  });
  m_frame->RouteCommand(ZQCmd::UpgradeFirmware);
  EXPECT_TRUE(steps.done);
  EXPECT_TRUE(failed) << "the refused flash write was not reported";
  // Message 182 marks a completed upgrade in the other tests, so it must be absent after a refused
  // write.
  EXPECT_FALSE(ZQTestPrompt().WasShown(182));
  EXPECT_TRUE(closedByEscape) << "Escape left the upgrade window open after the failed upgrade";
  ZQTestGuiApp().SetPanelLinkGetter(nullptr);
  m_sim.Stop();
}

// Guards the mapping from list rows to CPUs: once the list is sorted, the row number no longer
// follows the panel's order, and an edit or a selection must still reach the CPU shown in that
// row.
TEST_F(FirmwareWindows, TheSortedUpgradeListEditsAndUpgradesTheCPUsTheUserChose) {
  PlugPanel();
  CZQPanelSim& sim = m_sim;
  CZQLink& link = m_link;
  sim.Start();
  link.SetLinkActive(true);
  ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);

  auto chooser = Choose(MakeArchive(m_dir));
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgFWUpgrade*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ZQPump(5);
    CZQCtlFWUpgrade& list = *dlg->GetList();
    // Reads the column afresh on each call, because clicks and finished edits can reorder the
    // rows.
    auto cpuColumn = [&] {
      std::vector<std::string> cpus;
      for (int i = 0; i < list.GetItemCount(); ++i) cpus.push_back(std::string(list.GetItemText(i, 0).utf8_str()));
      return cpus;
    };
    // Two clicks on the CPU header: CPU 5 above CPU 0.
    wxUIActionSimulator mouse;
    ZQClickAt(mouse, ZQListHeaderPoint(list, 0));
    wxMilliSleep(800);  // two clicks, not a double click
    ZQClickAt(mouse, ZQListHeaderPoint(list, 0));
    EXPECT_EQ(cpuColumn(), (std::vector<std::string>{"5", "0"}));

    // The master's language, on the second row now.
    EXPECT_TRUE(ZQDoubleClickCell(list, 1, 3));
    auto* combo = dynamic_cast<CZQCtlLstCombo*>(list.GetEditor());
    EXPECT_TRUE(combo);
    if (combo) {
      EXPECT_EQ(combo->GetCount(), 2u);
      combo->SetSelection(1);
      combo->Finish();
    }
    ZQPump(3);
    // The master's row, wherever the finished edit left it, shows French.
    const auto rowOf = [&](const char* cpu) {
      for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0) == cpu) return i;
      return -1;
    };
    EXPECT_EQ(std::string(list.GetItemText(rowOf("0"), 3).utf8_str()), "French");
    // The edit must not spill over to the other CPU, whose language cell stays empty.
    EXPECT_EQ(std::string(list.GetItemText(rowOf("5"), 3).utf8_str()), "");
    // Sorted with CPU 5 on top again.
    for (int click = 0; click < 2 && cpuColumn() != std::vector<std::string>{"5", "0"}; ++click) {
      wxMilliSleep(800);
      ZQClickAt(mouse, ZQListHeaderPoint(list, 0));
    }
    EXPECT_EQ(cpuColumn(), (std::vector<std::string>{"5", "0"}));
    // The loop controller alone: its row, then Selected CPUs Only, then Upgrade.
    const wxRect row = list.GetCellRect(0, 1);
    // The cell rectangle is relative to the list, while the simulated mouse works in screen
    // coordinates.
    ZQClickAt(mouse, list.ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2)));
    // A point near the top left corner, where the check box itself is, rather than the middle of
    // the control.
    ZQClickAt(mouse, dlg->GetSelectedOnly()->GetScreenRect().GetPosition() + wxPoint(8, 8));
    EXPECT_TRUE(dlg->GetSelectedOnly()->GetValue());
    ZQScreenshot(dlg, "fw_upgrade_sorted");
    ZQTestPrompt().Answer(ZQ_IDYES);
    const wxRect upgrade = dlg->FindWindow(wxID_OK)->GetScreenRect();
    ZQClickAt(mouse, upgrade.GetPosition() + wxPoint(upgrade.width / 2, upgrade.height / 2), wxMOUSE_BTN_LEFT, 30);
    // Checked straight after the click, so the whole upgrade has to run within the ZQClickAt call.
    EXPECT_TRUE(ZQTestPrompt().WasShown(182));
    dlg->Hide();
    return dlg->GetReturnCode();
  });
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::UpgradeFirmware));
  EXPECT_EQ(script.Pending(), 0u);
  // Only the loop controller's flash is written; the link stays up.
  EXPECT_EQ(sim.State().ReadFlash(5, 0x51000), 9);
  EXPECT_EQ(sim.State().ReadFlash(0, 0x51000), 0xFF);
  // The master was not restarted here, so the link survives, unlike in the test that upgrades both
  // CPUs.
  EXPECT_TRUE(link.IsRunning());
  EXPECT_EQ(sim.GetStats().lastCfgRequest, CFGREQ_LEAVE_DISCARD);
  ZQTestGuiApp().SetPanelLinkGetter(nullptr);
  sim.Stop();
}

TEST_F(FirmwareWindows, BDMLoadListsBySystemTypeAndLoadsThroughThePod) {
  // Names the fake library before the command runs, so the load goes to it and needs no pod.
  theApp.GetProfile().WriteString("BDM", "Library", ZQ_FAKEBDM);
  const std::string archive = MakeArchive(m_dir);
  auto chooser = Choose(archive);
  MoveOffTheMiddle();
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgBDMUpgrade*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ExpectOverTheMainWindow(dlg);
    EXPECT_EQ(dlg->GetList()->GetItemCount(), 1);  // the compact build
    ZQScreenshot(dlg, "bdm_load_compact");
    dlg->DoSystemType(1);
    // The large build has three loadable images: the English master, the French master and the
    // loop controller. Its two download programs are not listed.
    EXPECT_EQ(dlg->GetList()->GetItemCount(), 3);
    ZQScreenshot(dlg, "bdm_load");
    ZQTestPrompt().Answer(ZQ_IDCANCEL);
    // Cancel at the prompt gives up the load and reports false; the same window can then start it
    // again with OK.
    EXPECT_FALSE(dlg->DoUpgrade());
    ZQTestPrompt().Answer(ZQ_IDOK);
    EXPECT_TRUE(dlg->DoUpgrade());
    dlg->Hide();
    return wxID_CANCEL;
  });
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::BDMLoad));
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(ZQTestPrompt().WasShown(414));
  EXPECT_TRUE(ZQTestPrompt().WasShown(417));
  theApp.GetProfile().Remove("BDM", "Library");
}

// Upgrade clicked in the BDM load window, the pod's read-back differing from
// the image: the window stays open with the error shown, takes its keys
// again after the load's progress window, and Escape closes it at once.
TEST_F(FirmwareWindows, TheBDMLoadWindowTakesItsKeysAgainAfterAFailedLoad) {
  theApp.GetProfile().WriteString("BDM", "Library", ZQ_FAKEBDM);
  ::setenv("FAKEBDM_VERIFY_MISMATCH", "1", 1);
  auto chooser = Choose(MakeArchive(m_dir));
  bool failed = false, closedByEscape = false;
  CZQModalSteps steps(1549, [&](wxDialog& dlg) {
    ZQTestPrompt().Answer(ZQ_IDOK);
    ZQUserClickOn(dlg.FindWindow(1365));  // Upgrade
    // The error is recognised by part of its text, so whatever else the message says does not
    // matter.
    failed = ZQPumpUntil([&] {
      for (const auto& shown : ZQTestPrompt().GetShown())
        if (shown.text.find("Unable to access CPU via BDM.") != std::string::npos) return true;
      return false;
    });
    ZQPump(10);
    EXPECT_TRUE(dlg.IsModal()) << "the failed load closed the window";
    closedByEscape = ZQEscapeClosesDialog(dlg, "bdm_load_after_failed_load");
  });
  // The mismatch variable must stay set until this returns, because the load runs inside the call.
  // It is removed straight afterwards, as the environment is shared by the whole process.
  m_frame->RouteCommand(ZQCmd::BDMLoad);
  ::unsetenv("FAKEBDM_VERIFY_MISMATCH");
  theApp.GetProfile().Remove("BDM", "Library");
  EXPECT_TRUE(steps.done);
  EXPECT_TRUE(failed) << "the failed load was not reported";
  EXPECT_FALSE(ZQTestPrompt().WasShown(417));
  EXPECT_TRUE(closedByEscape) << "Escape left the BDM load window open after the failed load";
}

TEST_F(FirmwareWindows, Wizard640RunsThroughItsFourPages) {
  CZQBootSim boot;
  boot.Start();
  theApp.GetProfile().WriteString("Link", "Port", boot.SlavePath());
  // With the remembered file emptied, the wizard starts without a path, which the first refused
  // GoNext relies on.
  theApp.GetProfile().WriteString("Link", "FileName", "");
  theApp.GetProfile().WriteString("Misc", "FirmwareFile", "");
  std::string plain;
  // Twenty records of four bytes at 0x1000, 0x1004 and so on up to 0x104C, 80 bytes in all. The
  // last byte of each is its index, so no two records are alike.
  for (int i = 0; i < 20; ++i) plain += S3(0x1000 + 4 * i, {1, 2, 3, uint8_t(i)});
  plain += S7(0x1000);
  const std::string firmware = m_dir.File("ZQ640-PN617-ZQ-V2_3_1.s");
  const std::string scrambled = ZQScrambleFirmwareText(plain);
  WriteBytes(firmware, Bytes(scrambled.begin(), scrambled.end()));

  MoveOffTheMiddle();
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* wizard = dynamic_cast<CZQDlg640UpgFirmware*>(d);
    EXPECT_TRUE(wizard);
    if (!wizard) return wxID_CANCEL;
    wizard->Show();
    ExpectOverTheMainWindow(wizard);
    EXPECT_EQ(wizard->GetPageIndex(), 0);
    EXPECT_FALSE(wizard->GoNext());  // no file yet
    EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Please select the firmware file");
    {
      // The chooser script lives only in this block, around the one call that opens a file
      // chooser.
      CZQChooserScript chooser([&](const ZQChooserRequest& r) -> std::optional<std::string> {
        EXPECT_EQ(r.title, ZQLoadString(292));
        EXPECT_EQ(r.filter, ZQLoadString(291));
        return firmware;
      });
      wizard->DoBrowse();
    }
    ZQScreenshot(wizard, "fw640_page0");
    EXPECT_TRUE(wizard->GoNext());
    EXPECT_EQ(wizard->GetPageIndex(), 1);
    ZQPump(3);
    ZQScreenshot(wizard, "fw640_page1");
    EXPECT_TRUE(wizard->GoNext());
    EXPECT_EQ(wizard->GetPageIndex(), 2);
    // The transfer goes on while events are pumped. The loop ends when the page allows Next, or
    // after 1500 rounds, in which case the checks below fail instead of the test hanging.
    for (int i = 0; i < 1500 && !wizard->Presenter().GetPage2().next; ++i) ZQPump(1);
    EXPECT_EQ(wizard->Presenter().GetPage2().result, ZQLoadString(294));
    EXPECT_TRUE(wizard->FindWindow(wxID_FORWARD)->IsEnabled());
    // The temporary firmware file must be gone as soon as the transfer is finished, not only when
    // the wizard closes.
    EXPECT_FALSE(fs::exists(ZQGetTempFirmwarePath()));
    ZQScreenshot(wizard, "fw640_page2");
    EXPECT_TRUE(wizard->GoNext());
    EXPECT_EQ(wizard->GetPageIndex(), 3);
    ZQPump(3);
    // On the last page the upgrade is done, so there is nothing left to cancel.
    EXPECT_FALSE(wizard->FindWindow(wxID_CANCEL)->IsEnabled());
    ZQScreenshot(wizard, "fw640_page3");
    wizard->Hide();
    return wxID_OK;
  });
  // Enabled although no panel link was plugged in: this command talks to the boot loader on the
  // configured port.
  EXPECT_TRUE(m_frame->QueryCommand(ZQCmd::UpgradeFirmware640).enabled);
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::UpgradeFirmware640));
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(boot.Confirmed());
  // The chosen path is remembered; the next test starts from such a stored path.
  EXPECT_EQ(theApp.GetProfile().GetString("Misc", "FirmwareFile"), firmware);
}

TEST_F(FirmwareWindows, Wizard640CancelOnTheUpgradePageAsksFirst) {
  ZQBootSimOptions quiet;
  // With no menu and no answer the boot loader never lets the transfer start, so the wizard stays
  // on its upgrade page long enough to be cancelled there.
  quiet.showMenu = false;
  quiet.answerTwo = false;
  CZQBootSim boot(quiet);
  boot.Start();
  theApp.GetProfile().WriteString("Link", "Port", boot.SlavePath());
  std::string plain;
  for (int i = 0; i < 4; ++i) plain += S3(0x1000 + 4 * i, {1, 2, 3, uint8_t(i)});
  const std::string firmware = m_dir.File("ZQ640-PN617-ZQ-V2_3_1.s");
  const std::string scrambled = ZQScrambleFirmwareText(plain + S7(0x1000));
  WriteBytes(firmware, Bytes(scrambled.begin(), scrambled.end()));
  // Stored before the wizard is made, so the path is already filled in and the first GoNext
  // succeeds without a file chooser.
  theApp.GetProfile().WriteString("Misc", "FirmwareFile", firmware);

  CZQDlg640UpgFirmware wizard(nullptr, nullptr);
  CZQModalScript script;
  script.Expect([&](wxDialog*) -> int {
    wizard.Show();
    EXPECT_EQ(std::string(wizard.GetPathEdit()->GetValue().utf8_str()), firmware);
    // Two steps lead from the file page to the upgrade page, where Next stays disabled while the
    // wizard waits.
    EXPECT_TRUE(wizard.GoNext());
    EXPECT_TRUE(wizard.GoNext());
    ZQPump(5);
    EXPECT_FALSE(wizard.FindWindow(wxID_FORWARD)->IsEnabled());
    ZQScreenshot(&wizard, "fw640_page2_waiting");
    ZQTestPrompt().Answer(ZQ_IDNO);
    // No keeps the wizard open and the wait going; only after Yes does DoCancel report true and
    // set the return code that DoModal passes on.
    EXPECT_FALSE(wizard.DoCancel());
    EXPECT_TRUE(ZQTestPrompt().WasShown(293));
    ZQTestPrompt().Answer(ZQ_IDYES);
    EXPECT_TRUE(wizard.DoCancel());
    wizard.Hide();
    return wizard.GetReturnCode();
  });
  EXPECT_EQ(wizard.DoModal(), wxID_CANCEL);
  // Cancelling in the middle of the upgrade has to remove the temporary firmware file as well.
  EXPECT_FALSE(fs::exists(ZQGetTempFirmwarePath()));
}

}  // namespace
