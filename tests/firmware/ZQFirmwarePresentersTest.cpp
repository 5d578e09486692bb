// The presenters of the BDM load dialog (against the fake pod library) and
// of the ZQ-640 boot-loader wizard (against the simulated boot loader).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/ZQConfigApp.h"
#include "core/ZQFields.h"
#include "core/ZQFirmwareUtil.h"
#include "core/ZQStrings.h"
#include "firmware/ZQ640WizardPresenter.h"
#include "firmware/ZQBDMUpgradePresenter.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/support/ZQBootSim.h"
#include "tests/support/ZQSRecordLines.h"
#include "tests/support/ZQTestEnv.h"

namespace fs = std::filesystem;

namespace {

std::string Tag(int type) { return ZQFormat("Node%i", type); }

std::string S3(uint32_t address, const std::vector<uint8_t>& data) { return ZQSRecordS3(address, data); }

class BDMDialog : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName("ZQFirmwarePresenters");
    theApp.GetProfile().WriteString("BDM", "Library", ZQ_FAKEBDM);
    ZQTestPrompt().Clear();
    // Two large-build images (CPU types 2 and 0) and one compact-build image.
    const std::string text = S3(0x10000, {1, 2, 3, 4}) + "S70500010000F9\n";
    m_path = m_dir.File("fw.zq7");
    CZQFirmwareFile arch;
    arch.Create(m_path);
    for (const char* name : {"zq7000big-2030001-s500_lc-english-base-1000000.s",
                             "zq7000big-2030001-s500_master-english-base-1020000.s",
                             "zq7000base-2030001-s500_master-english-base-1020000.s"}) {
      WriteBytes(m_dir.File(name), Bytes(text.begin(), text.end()));
      arch.AddEntry(m_dir.File(name));
    }
    arch.Close();
  }
  void TearDown() override {
    theApp.GetProfile().Remove("BDM", "Library");
    EXPECT_EQ(ListFolder(ZQGetTempFolder()), std::vector<std::string>{});
  }
  CZQTempDir m_dir;
  std::string m_path;
};

TEST_F(BDMDialog, ListsImagesBySystemTypeAndLoadsAfterTheQuestion) {
  CZQBDMUpgradePresenter dlg(m_path, Tag);
  ASSERT_TRUE(dlg.Open());
  EXPECT_EQ(dlg.GetSystemTypes(), (std::vector<std::string>{"Compact Build", "Large Build"}));
  ASSERT_EQ(dlg.GetRows().size(), 1u);
  EXPECT_EQ(dlg.GetRows()[0].itemData, 2u << 16 | 0);
  dlg.SetSystemType(1);
  ASSERT_EQ(dlg.GetRows().size(), 2u);
  EXPECT_EQ(dlg.GetRows()[0].columns[1], "Node0");  // sorted by CPU type
  EXPECT_EQ(dlg.GetRows()[1].columns[2], "");       // a loop controller has no language

  EXPECT_FALSE(dlg.Upgrade(-1, nullptr));  // no row selected
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  ZQTestPrompt().Answer(ZQ_IDCANCEL);
  EXPECT_FALSE(dlg.Upgrade(0, nullptr));
  EXPECT_FALSE(dlg.GetLink().IsLoaded());
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, ZQBDMReadyText("Node0", 0));

  ZQTestPrompt().Answer(ZQ_IDOK);
  EXPECT_TRUE(dlg.Upgrade(0, nullptr));
  EXPECT_TRUE(dlg.GetLink().IsLoaded());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text, ZQBDMLoadedText(0));
}

TEST_F(BDMDialog, PodErrorIsShownAsMessage1016AndTheDialogStays) {
  ::setenv("FAKEBDM_NO_BACKGROUND", "1", 1);
  CZQBDMUpgradePresenter dlg(m_path, Tag);
  ASSERT_TRUE(dlg.Open());
  ZQTestPrompt().Answer(ZQ_IDOK);
  EXPECT_FALSE(dlg.Upgrade(0, nullptr));
  ::unsetenv("FAKEBDM_NO_BACKGROUND");
  EXPECT_TRUE(ZQTestPrompt().WasShown(1016));
}

// An image whose records carry nothing for the flash (a header, S1 and S2
// data, the start address, S3 records that hold an address and no data
// byte) is refused before the pod is used: loading it would erase the CPU's
// flash and write nothing back.
TEST_F(BDMDialog, AnImageWithNothingForTheFlashIsRefusedBeforeTheFlashIsErased) {
  const std::string others = "S00600004844521B\nS107100001020304DE\nS207010000010203F1\n";
  const struct {
    const char* name;
    std::string records;
  } cases[] = {
      {"no S3 record", others},
      {"S3 records without data bytes", S3(0x10000, {}) + S3(0x10010, {})},
      {"both", others + S3(0x20000, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.records + ZQSRecordS7(0x10000);
    const std::string name = "zq7000big-2030001-s500_master-english-base-1020000.s";
    WriteBytes(m_dir.File(name), Bytes(text.begin(), text.end()));
    const std::string path = m_dir.File("empty.zq7");
    fs::remove(path);
    CZQFirmwareFile arch;
    arch.Create(path);
    arch.AddEntry(m_dir.File(name));
    arch.Close();

    CZQBDMUpgradePresenter dlg(path, Tag);
    ASSERT_TRUE(dlg.Open());
    dlg.SetSystemType(1);
    ASSERT_EQ(dlg.GetRows().size(), 1u);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDOK);
    EXPECT_FALSE(dlg.Upgrade(0, nullptr));
    EXPECT_FALSE(dlg.GetLink().IsLoaded());  // the pod was never opened
    EXPECT_TRUE(ZQTestPrompt().WasShown(1014));
    EXPECT_FALSE(ZQTestPrompt().WasShown(417));
  }
}

// ---- the boot-loader wizard ----

// Takes the writer's records on its thread; the test hands them to the page.
class Mailbox : public IZQWriterTarget {
public:
  void PostProgress(std::unique_ptr<ZQWriterProgress> record) override {
    std::lock_guard lock(m_lock);
    m_records.push_back(*record);
    m_cv.notify_all();
  }
  // Hands records to the presenter until one of state 7 (true) or time out.
  bool DeliverUntilFinished(CZQ640WizardPresenter& wizard, int seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::unique_lock lock(m_lock);
    while (m_cv.wait_until(lock, end, [this] { return !m_records.empty(); })) {
      const ZQWriterProgress r = m_records.front();
      m_records.pop_front();
      lock.unlock();
      wizard.OnProgress(r);
      lock.lock();
      if (r.state == CZQFirmwareWriter640::kFinished) return true;
    }
    return false;
  }

private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  std::deque<ZQWriterProgress> m_records;
};

ZQWriterTimings Fast() {
  ZQWriterTimings t;
  t.readMs = 40;
  t.openRetryMs = 10;
  return t;
}

class Wizard640 : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName("ZQ640Wizard");
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_dir.File(""));
    theApp.GetProfile().WriteString("Misc", "FirmwareFile", "");
    theApp.GetProfile().WriteString("Link", "FileName", "");
    ZQTestPrompt().Clear();
  }
  std::string Firmware(const std::string& name) {
    std::string plain;
    for (int i = 0; i < 4; ++i) plain += S3(0x1000 + 4 * i, {1, 2, 3, uint8_t(i)});
    plain += "S70500001000EA\n";
    const std::string scrambled = ZQScrambleFirmwareText(plain);
    WriteBytes(m_dir.File(name), Bytes(scrambled.begin(), scrambled.end()));
    return m_dir.File(name);
  }
  CZQTempDir m_dir;
};

TEST_F(Wizard640, FirstPageRefusesEmptyPathsAndUnsupportedVersions) {
  CZQ640WizardPresenter wizard;
  EXPECT_EQ(wizard.ActivatePage0(), "");
  EXPECT_TRUE(wizard.IsCoreBoard());  // an empty name counts as the core board
  EXPECT_EQ(wizard.GetBitmapId(), 482);
  EXPECT_FALSE(wizard.NextFromPage0(""));
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Please select the firmware file");
  EXPECT_FALSE(wizard.NextFromPage0(m_dir.File("ZQ640-PN100-MB-V2_0_9.s")));
  EXPECT_TRUE(ZQTestPrompt().WasShown(2037));
  EXPECT_FALSE(wizard.IsCoreBoard());
  EXPECT_EQ(wizard.GetBitmapId(), 238);
  EXPECT_EQ(wizard.GetPage1Texts().first, "");  // the main board keeps the template texts
  const std::string path = m_dir.File("ZQ640-PN617-ZQ-V2_3_1.s");
  EXPECT_TRUE(wizard.NextFromPage0(path));
  EXPECT_EQ(theApp.GetProfile().GetString("Misc", "FirmwareFile"), path);
  EXPECT_TRUE(wizard.IsCoreBoard());
  EXPECT_EQ(wizard.GetPage3Texts().first, "5. Disconnect the micro-USB cable.");
  theApp.GetProfile().WriteString("Link", "FileName", "TUSB3410 USB Serial Port");
  EXPECT_EQ(wizard.GetPage3Texts().first, "");
}

// A firmware file whose path holds a line break is refused on the first
// page, and the profile keeps what it held: stored with a blank in place of
// the break, the next page would make its image of another file, here one
// that exists.
TEST_F(Wizard640, AFirmwareFileWhosePathHoldsALineBreakIsRefused) {
  for (const char* folder : {"fw\nnew", "fw new"}) fs::create_directories(m_dir.File(folder));
  const std::string broken = Firmware("fw\nnew/ZQ640-PN617-ZQ-V2_3_1.s");
  Firmware("fw new/ZQ640-PN617-ZQ-V2_3_1.s");
  CZQ640WizardPresenter wizard;
  wizard.ActivatePage0();
  EXPECT_FALSE(wizard.NextFromPage0(broken));
  ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            "The path of the firmware file holds a line break, which the settings cannot keep.\nPlease choose another file.");
  EXPECT_EQ(theApp.GetProfile().GetString("Misc", "FirmwareFile"), "");
}

TEST_F(Wizard640, UpgradeRunsOnPageTwoAndRemovesTheImage) {
  CZQBootSim sim;
  sim.Start();
  theApp.GetProfile().WriteString("Link", "Port", sim.SlavePath());
  int linkStops = 0;
  CZQ640WizardPresenter wizard([&] { ++linkStops; }, Fast());
  wizard.ActivatePage0();
  ASSERT_TRUE(wizard.NextFromPage0(Firmware("ZQ640-PN617-ZQ-V2_3_1.s")));
  ASSERT_TRUE(wizard.NextFromPage1());
  ASSERT_TRUE(fs::exists(ZQGetTempFirmwarePath()));
  Mailbox mail;
  wizard.ActivatePage2(&mail);
  EXPECT_EQ(linkStops, 1);
  EXPECT_EQ(wizard.GetPage2().instruction, "4. The firmware file will be sent to the panel immediately");
  ASSERT_TRUE(mail.DeliverUntilFinished(wizard));
  EXPECT_EQ(wizard.GetPage2().status, ZQLoadString(328));
  EXPECT_EQ(wizard.GetPage2().percent, 100);
  EXPECT_EQ(wizard.GetPage2().result, ZQLoadString(294));
  EXPECT_TRUE(wizard.GetPage2().next);
  EXPECT_FALSE(fs::exists(ZQGetTempFirmwarePath()));
  EXPECT_TRUE(sim.Confirmed());
  // Finished: leaving asks nothing.
  EXPECT_TRUE(wizard.LeavePage2());
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  EXPECT_FALSE(wizard.HasWriter());
}

TEST_F(Wizard640, LeavingAnUnfinishedUpgradeAsksAndTheImageGoesOnEveryPath) {
  ZQBootSimOptions silent;
  silent.showMenu = false;
  silent.answerTwo = false;
  CZQBootSim sim(silent);
  sim.Start();
  theApp.GetProfile().WriteString("Link", "Port", sim.SlavePath());
  Mailbox mail;
  {
    CZQ640WizardPresenter wizard(nullptr, Fast());
    ASSERT_TRUE(wizard.NextFromPage0(Firmware("ZQ640-PN617-ZQ-V2_3_1.s")));
    ASSERT_TRUE(wizard.NextFromPage1());
    wizard.ActivatePage2(&mail);
    ZQTestPrompt().Answer(ZQ_IDNO);
    EXPECT_FALSE(wizard.LeavePage2());
    EXPECT_TRUE(ZQTestPrompt().WasShown(293));
    EXPECT_TRUE(wizard.HasWriter());
    EXPECT_TRUE(fs::exists(ZQGetTempFirmwarePath()));
    ZQTestPrompt().Answer(ZQ_IDYES);
    EXPECT_TRUE(wizard.LeavePage2());
    EXPECT_FALSE(wizard.HasWriter());
    EXPECT_FALSE(fs::exists(ZQGetTempFirmwarePath()));
    // Back to page 1 and forward again, then the wizard is closed while
    // the writer still waits for the boot loader.
    ASSERT_TRUE(wizard.NextFromPage1());
    wizard.ActivatePage2(&mail);
  }
  EXPECT_FALSE(fs::exists(ZQGetTempFirmwarePath()));
}

}  // namespace
