// The firmware upgrade over the panel link against the simulated panel on a
// pseudo-terminal: the plan read from the panel's CPU tables, a whole run
// (flash of every CPU, restarts, CPU 0 last and the link stopped), and a
// fault in the first pass that leaves configuration mode saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "core/ZQStrings.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQFields.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "firmware/ZQFWUpgradePresenter.h"
#include "firmware/ZQFirmwareFile.h"
#include "firmware/ZQLinkFirmware.h"
#include "link/ZQLinkDefs.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQSRecordLines.h"

namespace {

// S3 gives one whole record with its line end, so images are built by joining strings.
std::string S3(uint32_t address, const std::vector<uint8_t>& data) { return ZQSRecordS3(address, data); }

std::string S7(uint32_t address) { return ZQSRecordS7(address); }

// Firmware images go to flash at 0x1000 (image n holds bytes n, n+1, ...);
// download programs run from working memory at 0x80000 + n.
std::string Firmware(uint8_t n) { return S3(0x1000, {n, uint8_t(n + 1), uint8_t(n + 2), uint8_t(n + 3)}) + S7(0x1000); }
// The number picks both address and content: Download(5) loads four bytes 05 at 0x80500 and names
// the same address in its end record. CPU 5 is expected to start there, so a start address shows
// whose program was run.
std::string Download(uint8_t n) { return S3(0x80000 + n * 0x100, {n, n, n, n}) + S7(0x80000 + n * 0x100); }

// Writes the high byte first, as the version stands in table 32: 0x01020005 becomes 01 02 00 05.
void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

class FirmwareOverLink : public CZQLinkSimTest {
protected:
  // The base class goes first, then the temp folder is checked. m_archive still exists at this
  // point, so an archive that is open may not keep a file there either.
  void TearDown() override {
    CZQLinkSimTest::TearDown();
    EXPECT_EQ(ListFolder(ZQGetTempFolder()), std::vector<std::string>{});
  }

  // The panel: CPU 0 a large-build master V2.3.1 on hardware V1.2, CPU 5 a
  // loop controller on hardware V1.0.
  void LoadPanel() {
    // The order counts: SetHardwareVersion changes a table that ZQLoadPanelIdentity has to have
    // loaded for that CPU, and the simulator must be running with its tables before the link goes
    // active.
    ZQPanelIdentity id = NoPassword();
    id.firmware = 0x02030001;
    id.systemType = 1;
    ZQLoadPanelIdentity(sim, id, 0);
    SetHardwareVersion(0, 0x01020005);
    ZQLoadPanelIdentity(sim, id, 5);
    SetHardwareVersion(5, 0x01000003);
    // These are pairs of CPU number and type. CPU 31 is listed too, yet the plan is expected to
    // have two rows, for CPU 0 and CPU 5.
    ZQLoadActualCPUTypes(sim, {{0, 0}, {5, 2}, {31, 0}});
    sim.Start();
    link.SetLinkActive(true);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  }
  void SetHardwareVersion(uint8_t node, uint32_t version) {
    // Works on a copy and hands it back whole. The table must exist already, since the pointer is
    // used at once.
    CZQPanelSim::Table code = *sim.GetTable(node, 32);
    // The version fills bytes 63 to 66.
    PutBe32(&code.bytes[63], version);
    sim.SetTable(node, 32, code);
  }

  // An archive of the named images with their texts.
  void Build(const std::vector<std::pair<std::string, std::string>>& images) {
    m_path = m_dir.File("fw.zq7");
    CZQFirmwareFile arch;
    arch.Create(m_path);
    // The position in the list becomes the entry number, which the messages about damaged records
    // quote.
    for (const auto& [name, text] : images) {
      WriteBytes(m_dir.File(name), Bytes(text.begin(), text.end()));
      arch.AddEntry(m_dir.File(name));
    }
    arch.Close();
    // Leaves m_archive open for the test. The test that builds several archives closes it before
    // each call.
    ASSERT_EQ(m_archive.Open(m_path), static_cast<int>(images.size()));
  }

  CZQTempDir m_dir;
  std::string m_path;
  CZQFirmwareFile m_archive;
};

// The hardware version 1020000 fits the panel's 0x01020005 because the low 16 bits are not
// compared. Master firmware starts with byte 0x10 and loop firmware with 0x50, so a byte read back
// from flash tells which image it came from.
const std::pair<std::string, std::string> kMaster = {"zq7000big-2030001-s500_master-english-base-1020000.s",
                                                     Firmware(0x10)};
const std::pair<std::string, std::string> kMasterDl = {
    "zq7000big-2030001-s500_master-english-base-1020000-updatefw.s", Download(1)};
const std::pair<std::string, std::string> kLoop = {"zq7000big-2030001-s500_lc-english-base-1000000.s",
                                                   Firmware(0x50)};
const std::pair<std::string, std::string> kLoopDl = {"zq7000big-2030001-s500_lc-english-base-1000000-updatefw.s",
                                                     Download(5)};

TEST_F(FirmwareOverLink, PlanForCpus0And5WithoutLoopDownloadProgramGivesNote409) {
  Build({kMaster, kMasterDl, kLoop});
  LoadPanel();
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(link, nullptr);
  ASSERT_EQ(plan.GetRows().size(), 2u);
  EXPECT_EQ(plan.GetRows()[0].cpuNo, 0);
  EXPECT_EQ(plan.GetRows()[0].note, 0);
  EXPECT_EQ(plan.GetRows()[1].cpuNo, 5);
  EXPECT_EQ(plan.GetRows()[1].note, 409);
  // One row with a note is enough to rule out the whole upgrade, though CPU 0 has both its image
  // and its download program.
  EXPECT_FALSE(plan.IsUpgradePossible());
  EXPECT_EQ(plan.GetSystemType(), 1);
}

TEST_F(FirmwareOverLink, FullRunFlashesEveryCpuThenStartsCpu0LastAndStopsTheLink) {
  Build({kMaster, kMasterDl, kLoop, kLoopDl});
  LoadPanel();
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(link, nullptr);
  ASSERT_TRUE(plan.IsUpgradePossible());
  CZQLinkFirmware fw(link);
  EXPECT_TRUE(ZQRunFirmwareUpgrade(m_archive, plan.MakeSteps(), fw, nullptr, nullptr));
  // A good run shows no message. Adding each text as a failure puts it into the test's output,
  // which a bare count would not do.
  for (const auto& shown : ZQTestPrompt().GetShown()) ADD_FAILURE() << shown.text;
  EXPECT_FALSE(link.IsRunning());
  EXPECT_EQ(link.GetLinkStatus(), LINK_OFFLINE);
  // Starting CPU 0 ends the link, so no request to leave configuration mode follows and ENTER
  // remains the last one sent.
  EXPECT_EQ(sim.GetStats().lastCfgRequest, CFGREQ_ENTER);
  // Both flashes hold their images (flash base 0x50000 of memory map 0).
  for (int i = 0; i < 4; ++i) {
    // Record address 0x1000 on top of the base gives 0x51000. The last byte checked for CPU 5 is
    // 0x50 + 3 = 0x53.
    EXPECT_EQ(sim.State().ReadFlash(0, 0x51000 + i), 0x10 + i);
    EXPECT_EQ(sim.State().ReadFlash(5, 0x51000 + i), 0x50 + i);
  }
  // The run may return before the simulator has noted the last start, so the count is waited for
  // and not read at once.
  ASSERT_TRUE(sim.WaitFor([&](const auto&) { return sim.State().GetExecs().size() >= 2; }, 8000));
  const auto execs = sim.State().GetExecs();
  ASSERT_EQ(execs.size(), 2u);
  // CPU 5 starts first, at 0x80000 + 5 * 0x100. CPU 0 has to be last, because the link to the
  // other CPUs goes down with it.
  EXPECT_EQ(execs[0].node, 5);
  EXPECT_EQ(execs[0].address, 0x80500u);
  EXPECT_EQ(execs[1].node, 0);
  EXPECT_EQ(execs[1].address, 0x80100u);
  EXPECT_EQ(execs[1].flags, 0x0E);
}

// A progress window whose Cancel is pressed once the text names CPU `cpu`.
class CancellingWindows : public IZQWindowFactory {
public:
  // The windows keep a reference to this factory, so it must outlive them.
  explicit CancellingWindows(std::string text) : m_text(std::move(text)) {}
  std::unique_ptr<IZQProgressWindow> CreateProgress(wxWindow*) override {
    struct Window : IZQProgressWindow {
      explicit Window(CancellingWindows& f) : owner(f) {}
      void Start(const std::string& t, int, int, int, bool) override { text = t; }
      void SetText(const std::string& t) override { text = t; }
      void SetPos(int) override {}
      void StepIt(int) override {}
      // Cancel counts as pressed for as long as the text matches. Start and SetText both replace
      // the text, so a later text without the match would release it.
      bool PumpAndCheckCancel() override { return text.find(owner.m_text) != std::string::npos; }
      CancellingWindows& owner;
      std::string text;
    };
    return std::make_unique<Window>(*this);
  }

private:
  std::string m_text;
};

TEST_F(FirmwareOverLink, CancelInPassOneLeavesConfigurationModeSaving) {
  Build({kMaster, kMasterDl, kLoop, kLoopDl});
  LoadPanel();
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(link, nullptr);
  ASSERT_TRUE(plan.IsUpgradePossible());
  CZQLinkFirmware fw(link);
  // Cancel once CPU 0's flash is written, as CPU 5's begins.
  CancellingWindows windows(ZQFormat(ZQLoadString(272).c_str(), 5, ""));
  IZQWindowFactory* const saved = theApp.GetWindowFactory();
  // The factory is set for the whole application, but windows is a local, so the old one has to be
  // put back before the test ends. An ASSERT between here and that line could skip the restore.
  theApp.SetWindowFactory(&windows);
  int parent = 0;  // the window factory never looks at it
  bool done = true;
  {
    // The block destroys the progress dialog while the cancelling factory is still installed and
    // alive.
    CZQDlgAbort progress(true, true, reinterpret_cast<wxWindow*>(&parent));
    done = ZQRunFirmwareUpgrade(m_archive, plan.MakeSteps(), fw, &progress, nullptr);
  }
  theApp.SetWindowFactory(saved);
  EXPECT_FALSE(done);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, static_cast<int>(ZQ_IDS_ERROR_BASE) + ZQERR_ABORTED);
  // This cancelled run leaves configuration mode saving, unlike the completed run without CPU 0 in
  // DialogUpgradeAsksFirstAndRunsSelectedRowsOnly, which leaves it discarding.
  EXPECT_EQ(sim.GetStats().lastCfgRequest, CFGREQ_LEAVE_SAVE);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_EQ(sim.State().ReadFlash(0, 0x51000), 0x10);
  // Flash that was not written reads 0xFF here: CPU 0's image had arrived, CPU 5's had not.
  EXPECT_EQ(sim.State().ReadFlash(5, 0x51000), 0xFF);
  // The restarts come after the flashes of both CPUs, so a cancel at this point finds none done.
  EXPECT_TRUE(sim.State().GetExecs().empty());
}

TEST_F(FirmwareOverLink, RefusedFlashWriteTakesTheLinkDownAndStartsNothing) {
  Build({kMaster, kMasterDl, kLoop, kLoopDl});
  LoadPanel();
  CZQFirmwareUpgradePlan plan(m_archive);
  plan.Collect(link, nullptr);
  CZQLinkFirmware fw(link);
  // Armed after Collect, which talks to the panel as well; set earlier, the failure could hit the
  // reading of the plan instead.
  sim.FailBlocks(1);  // the panel refuses CPU 0's first flash write
  EXPECT_FALSE(ZQRunFirmwareUpgrade(m_archive, plan.MakeSteps(), fw, nullptr, nullptr));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, static_cast<int>(ZQ_IDS_ERROR_BASE) + ZQERR_COMMAND_ERROR);
  // Asks only that configuration mode is over, not which state the link ends in.
  EXPECT_NE(link.GetLinkStatus(), LINK_CONFIG);
  EXPECT_TRUE(sim.State().GetExecs().empty());
}

}  // namespace

// ---- the upgrade dialog's presenter on the same panel ----

namespace {

// Names a CPU type by its number, so the expected rows do not depend on the real type names.
std::string Tag(int type) { return ZQFormat("Type %i", type); }

TEST_F(FirmwareOverLink, DialogShowsThePlanAndRefusesAnImpossibleUpgrade) {
  Build({kMaster, kMasterDl, kLoop});
  LoadPanel();
  // The presenter gets the path and opens the archive for itself, while m_archive has it open too.
  CZQFWUpgradePresenter dlg(m_path, link, Tag);
  ASSERT_TRUE(dlg.Open(nullptr));
  EXPECT_EQ(dlg.GetHeader().fileName, "fw.zq7");
  EXPECT_EQ(dlg.GetHeader().version, "V2.3.1");
  EXPECT_EQ(dlg.GetMessage(), ZQLoadString(184));
  EXPECT_EQ(dlg.GetSystemTypeText(), "Large Build");
  const auto rows = dlg.GetRows();
  ASSERT_EQ(rows.size(), 2u);
  // The third column is the CPU's firmware version, the sixth its hardware version, with
  // 0x01000003 shown as V1.0.3, and the last the text of the note. The language in the fourth is
  // empty for the loop controller.
  EXPECT_EQ(rows[1].columns, (std::vector<std::string>{"5", "Type 2", "V2.3.1", "", ZQLoadField(504, 0), "V1.0.3",
                                                       ZQLoadString(409)}));
  EXPECT_FALSE(dlg.IsUpgradePossible());
  // With a note in the plan Upgrade returns before it asks, so no prompt may have been shown.
  EXPECT_FALSE(dlg.Upgrade(false, {}, nullptr));
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

TEST_F(FirmwareOverLink, DialogUpgradeAsksFirstAndRunsSelectedRowsOnly) {
  Build({kMaster, kMasterDl, kLoop, kLoopDl});
  LoadPanel();
  CZQFWUpgradePresenter dlg(m_path, link, Tag);
  ASSERT_TRUE(dlg.Open(nullptr));
  ASSERT_EQ(dlg.GetMessage(), ZQLoadString(183));
  // The language column of the master: English only in this archive.
  EXPECT_TRUE(dlg.IsItemEditable(0, 3));
  EXPECT_FALSE(dlg.IsItemEditable(0, 2));
  // The language can be chosen in the master's row, but not in the loop controller's.
  EXPECT_FALSE(dlg.IsItemEditable(1, 3));
  // The second value of a pair is the language number, 0 for the english of the image name.
  EXPECT_EQ(dlg.FillCombo(0, 3), (std::vector<std::pair<std::string, int>>{{ZQLoadField(500, 0), 0}}));

  // Answering no has to stop the run before configuration mode is requested.
  ZQTestPrompt().Answer(ZQ_IDNO);
  EXPECT_FALSE(dlg.Upgrade(false, {}, nullptr));
  EXPECT_EQ(sim.GetStats().cfgRequests, 0);
  EXPECT_FALSE(dlg.Upgrade(true, {}, nullptr));  // nothing selected: nothing to do
  ZQTestPrompt().Answer(ZQ_IDYES);
  // The true limits the run to the listed rows, and row 1 is CPU 5. With false the list is left
  // empty and the run takes both CPUs.
  EXPECT_TRUE(dlg.Upgrade(true, {1}, nullptr));
  EXPECT_TRUE(ZQTestPrompt().WasShown(182));
  // Without CPU 0 the link stays up and configuration mode is left discarding.
  EXPECT_TRUE(link.IsRunning());
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, CFGREQ_LEAVE_DISCARD);
  // CPU 5's flash holds its image, while CPU 0's was not touched and still reads 0xFF.
  EXPECT_EQ(sim.State().ReadFlash(5, 0x51000), 0x50);
  EXPECT_EQ(sim.State().ReadFlash(0, 0x51000), 0xFF);
}

TEST_F(FirmwareOverLink, AnImageWithNothingForTheFlashIsRefusedBeforeAnythingIsErased) {
  // The master's image holds S1 records and an end only: nothing the
  // upload writes.
  const std::pair<std::string, std::string> empty = {kMaster.first, "S107100001020304DE\nS9030000FC\n"};
  // Both records are well formed: 07+10+00+01+02+03+04 is 21 in hex, and its complement is the
  // checksum DE. The refusal therefore rests on the kind of record, not on damage.
  Build({empty, kMasterDl, kLoop, kLoopDl});
  LoadPanel();
  CZQFWUpgradePresenter dlg(m_path, link, Tag);
  ASSERT_TRUE(dlg.Open(nullptr));
  // The plan does not look into the images, so the upgrade is still offered; the refusal comes
  // from Upgrade.
  ASSERT_TRUE(dlg.IsUpgradePossible());
  ZQTestPrompt().Answer(ZQ_IDYES);
  EXPECT_FALSE(dlg.Upgrade(false, {}, nullptr));
  EXPECT_FALSE(ZQTestPrompt().WasShown(182));
  EXPECT_TRUE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + 14));
  // The images are checked after the user's yes but before configuration mode: no request, no
  // wiped sector and no start may be seen.
  EXPECT_EQ(sim.GetStats().cfgRequests, 0);
  EXPECT_TRUE(sim.State().GetWipedSectors().empty());
  EXPECT_TRUE(sim.State().GetExecs().empty());
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
}

TEST_F(FirmwareOverLink, FirmwareImagesOfDataRecordsWithoutAnEndRecordAreUpgraded) {
  // The upload needs no end record: images of data records alone go to the
  // flash as they stand.
  const std::pair<std::string, std::string> master = {kMaster.first, S3(0x1000, {0x10, 0x11, 0x12, 0x13})};
  // Two adjoining records, 0x1000 to 0x1001 and 0x1002 to 0x1003, must leave the same four bytes
  // in flash as a single one would.
  const std::pair<std::string, std::string> loop = {kLoop.first,
                                                    S3(0x1000, {0x50, 0x51}) + S3(0x1002, {0x52, 0x53})};
  // The download programs keep their end records; just the firmware images go without.
  Build({master, kMasterDl, loop, kLoopDl});
  LoadPanel();
  CZQFWUpgradePresenter dlg(m_path, link, Tag);
  ASSERT_TRUE(dlg.Open(nullptr));
  ZQTestPrompt().Answer(ZQ_IDYES);
  EXPECT_TRUE(dlg.Upgrade(false, {}, nullptr));
  EXPECT_TRUE(ZQTestPrompt().WasShown(182));
  // Error 11 is the one a damaged record brings in the next test.
  EXPECT_FALSE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + 11));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sim.State().ReadFlash(0, 0x51000 + i), 0x10 + i);
    EXPECT_EQ(sim.State().ReadFlash(5, 0x51000 + i), 0x50 + i);
  }
}

TEST_F(FirmwareOverLink, ADamagedRecordIsNamedByItsEntryAndLine) {
  const std::string good = S3(0x1000, {1, 2, 3, 4});
  std::string badSum = S3(0x1004, {5, 6});
  // The last character is the line end, so size() - 2 is the last digit of the checksum. It is
  // swapped for a digit it is not, which makes the sum wrong whatever it was.
  badSum[badSum.size() - 2] = badSum[badSum.size() - 2] == '0' ? '1' : '0';
  // The record itself is well formed; its address is what gets it refused.
  const std::string pastMap = S3(0x40000, {1});
  struct Case {
    const char* what;
    size_t image;  // 0 master firmware, 1 its download program, 2 loop firmware, 3 its download program
    std::string text;
    std::string where;  // what the message names
  };
  const Case cases[] = {
      {"a checksum that does not match", 2, good + badSum + S7(0x1000),
       "Entry 2 (firmware image for CPU 5), line 2: " + badSum.substr(0, badSum.size() - 1)},
      {"a blank line", 3, good + "\n" + S7(0x80500), "Entry 3 (download program for CPU 5), line 2: "},
      {"a record the memory map has no room for", 0, good + good + pastMap,
       "Entry 0 (firmware image for CPU 0), line 3: " + pastMap.substr(0, pastMap.size() - 1)},
  };
  LoadPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Prompts pile up over the rounds; without this a message of the round before could satisfy
    // WasShown.
    ZQTestPrompt().Clear();
    std::vector<std::pair<std::string, std::string>> images = {kMaster, kMasterDl, kLoop, kLoopDl};
    images[c.image].second = c.text;
    // Build opens m_archive again, so the archive of the round before is closed first. In the
    // first round none is open, and Close has to put up with that.
    m_archive.Close();
    Build(images);
    CZQFWUpgradePresenter dlg(m_path, link, Tag);
    ASSERT_TRUE(dlg.Open(nullptr));
    ZQTestPrompt().Answer(ZQ_IDYES);
    EXPECT_FALSE(dlg.Upgrade(false, {}, nullptr));
    ASSERT_TRUE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + 11));
    std::string text;
    // Picks the text by its id, since other prompts may have been shown in the same round.
    for (const auto& shown : ZQTestPrompt().GetShown())
      if (shown.stringId == static_cast<int>(ZQ_IDS_ERROR_BASE) + 11) text = shown.text;
    EXPECT_NE(text.find("fw.zq7"), std::string::npos) << text;
    // The quotation mark in front ties the match to the start of the quoted place.
    EXPECT_NE(text.find("\"" + c.where), std::string::npos) << text;
    // The same simulator serves all three rounds, so a request made in an earlier one would show
    // here too.
    EXPECT_EQ(sim.GetStats().cfgRequests, 0);
    EXPECT_TRUE(sim.State().GetWipedSectors().empty());
  }
}

TEST_F(FirmwareOverLink, ACPUReportingNoVersionOfNoKnownProductIsShownAndNotOffered) {
  Build({kMaster, kMasterDl, kLoop, kLoopDl});
  LoadPanel();
  // The loop controller reports no version and a product of no known name.
  CZQPanelSim::Table code = *sim.GetTable(5, 32);
  // Clearing bytes 1 to 15 first leaves zeros behind the four new characters, so nothing of the
  // old product name remains.
  std::fill(code.bytes.begin() + 1, code.bytes.begin() + 16, 0);
  std::memcpy(code.bytes.data() + 1, "XR-9", 4);
  // Bytes 56 to 59 hold the firmware version; four zeros are shown as V0.0.0.
  std::fill(code.bytes.begin() + 56, code.bytes.begin() + 60, 0);
  // The change has to be in place before Open, which reads the panel.
  sim.SetTable(5, 32, code);
  CZQFWUpgradePresenter dlg(m_path, link, Tag);
  ASSERT_TRUE(dlg.Open(nullptr));
  const auto rows = dlg.GetRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].columns[0], "5");
  EXPECT_EQ(rows[1].columns[2], "V0.0.0");
  // The note is 407 and not 409, as the archive does hold a download program for the loop
  // controller.
  EXPECT_EQ(rows[1].columns[6], ZQLoadString(407));
  EXPECT_FALSE(dlg.IsUpgradePossible());
  EXPECT_EQ(dlg.GetMessage(), ZQLoadString(184));
}

TEST_F(FirmwareOverLink, AnArchiveOfAFirmwareThePanelsJobsCannotTakeIsRefusedBeforeThePanel) {
  // A ZQ-6400 of system type 3 has no loop table from V2.5 on.
  const std::pair<std::string, std::string> master = {"zq7000big-2050000-s500_master-english-base-1020000.s",
                                                      Firmware(0x10)};
  const std::pair<std::string, std::string> masterDl = {
      "zq7000big-2050000-s500_master-english-base-1020000-updatefw.s", Download(1)};
  Build({master, masterDl});
  // LoadPanel would give system type 1 and a second CPU, so this panel is loaded by hand.
  ZQPanelIdentity id = NoPassword();
  id.product = "ZQ-6400";
  // The panel itself runs V2.3.1; the version that crosses the limit is the archive's 2050000,
  // which is V2.5.0.
  id.firmware = 0x02030001;
  id.systemType = 3;
  ZQLoadPanelIdentity(sim, id, 0);
  ZQLoadActualCPUTypes(sim, {{0, 0}});
  sim.Start();
  link.SetLinkActive(true);
  // Makes sure the link has taken type 3 from the panel; otherwise the refusal below would prove
  // nothing.
  ASSERT_EQ(link.GetSystemType(), 3);
  CZQFWUpgradePresenter dlg(m_path, link, Tag);
  EXPECT_FALSE(dlg.Open(nullptr));
  EXPECT_TRUE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + 300));
  EXPECT_EQ(sim.GetStats().cfgRequests, 0);
  EXPECT_TRUE(sim.State().GetWipedSectors().empty());
}

TEST_F(FirmwareOverLink, DialogEndsOnABadArchive) {
  LoadPanel();
  CZQFWUpgradePresenter dlg(m_dir.File("none.zq7"), link, Tag);
  EXPECT_FALSE(dlg.Open(nullptr));
  // The missing file brings one message, counted before the second presenter runs.
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  // This presenter takes no link and must fail on the missing file as well.
  CZQFWArchivePresenter contents(m_dir.File("none.zq7"), Tag);
  EXPECT_FALSE(contents.Open());
}

}  // namespace
