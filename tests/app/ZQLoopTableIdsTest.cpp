// Loops of two types on one CPU whose tables would travel under one
// structure id (a loop's index restarts at 0 when the loop type changes):
// sample job 2 with an AP loop beside its KR loop on CPU 0. The panel keeps
// the table sent last under an id, and Get Job gives it to both loops, so
// the KR devices would lose their settings. Validate, the C-source build,
// Export Job, Send Job and Get Job refuse such a CPU, naming it and both
// loops; job 3 version 2 (its KR loop's CP table is empty and goes first)
// builds and sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimJob.h"

namespace fs = std::filesystem;

namespace {

class CZQLoopIdsShell : public CZQTestDocShell {
public:
  CZQLink* GetLink() override { return link; }
  CZQLink* link = nullptr;
};

class LoopTableIdsTest : public CZQLinkSimTest {
protected:
  // The simulated panel holds the layout of `job`, `version` as shipped.
  void Start(int16_t job, int16_t version) {
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", fx.Folder());
    theApp.GetProfile().WriteString("Folders", "JobFilePath", fx.Folder());
    ZQLoadPanelForJob(sim, fx.Path(), job, version);
    fx.CloseDb();
    sim.Start();
    link.SetLinkActive(true);
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
    db.Open(fx.Path());
    theApp.SetDatabase(&db);
    shell.link = &link;
    shell.linkUp = true;
    doc = std::make_unique<CZQJobDoc>(&shell, &db);
    doc->SetActiveJob(job, version);
  }
  void TearDown() override {
    doc.reset();
    CZQLinkSimTest::TearDown();
    theApp.SetDatabase(nullptr);
    db.Close();
    for (const char* e : {"BuildFilePath", "JobFilePath"}) theApp.GetProfile().Remove("Folders", e);
  }
  // Job 2, version 1 with an AP loop (loop 2, type 7) on CPU 0 beside its KR
  // loop (loop 1), and a pull station on it: both loops' device tables are
  // structure 144 of CPU 0.
  void AddAPLoopToJob2() {
    db.Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (2, 1, 2, 7, 0, 1)");
    db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
               "[2ndStage], DaySens, NightSens, RemoteSw, Tag, Code, CodeCycles, EnableRqd, RateOfRise, PosAlmSeq, "
               "ClassA, AdvDayParamIdx, AdvNightParamIdx, LEDOff, PrimDevAddr, DevOptions) VALUES (2, 1, 7, 2, 1, "
               "2306, 1, 1, 0, 0, 0, 0, 'Pull Station Annex', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0)");
  }
  // The last message names the CPU and both loops.
  void ExpectClashNamed(int cpu, int first, int second) {
    const auto& shown = ZQTestPrompt().GetShown();
    ASSERT_FALSE(shown.empty());
    bool named = false;
    for (const auto& s : shown)
      named = named || (s.text.find("'CPUNo' = " + std::to_string(cpu)) != std::string::npos &&
                        s.text.find("Loop " + std::to_string(first) + " and loop " + std::to_string(second)) !=
                            std::string::npos);
    EXPECT_TRUE(named) << shown.back().text;
  }
  std::vector<uint8_t> Table(int cpu, int id) {
    const auto t = sim.GetTable(static_cast<uint8_t>(cpu), static_cast<uint8_t>(id));
    return t ? t->bytes : std::vector<uint8_t>();
  }
  long long Int(const std::string& sql) { return db.GetValue(sql).AsInt(); }

  CZQJobFixture fx;
  CZQDatabase db;
  CZQLoopIdsShell shell;
  std::unique_ptr<CZQJobDoc> doc;
};

// Validate, the C-source build and Export Job of the open version refuse it
// and write nothing.
TEST_F(LoopTableIdsTest, ValidateBuildAndExportRefuseTwoLoopsSendingOneTable) {
  Start(2, 1);
  AddAPLoopToJob2();
  doc->SetActiveJob(2, 1);

  ZQTestPrompt().Clear();
  doc->OnValidateJob();
  ExpectClashNamed(0, 1, 2);

  ZQTestPrompt().Clear();
  doc->OnBuildJob();
  ExpectClashNamed(0, 1, 2);
  EXPECT_FALSE(fs::exists(fs::path(fx.Folder()) / "Job2-01.c"));

  ZQTestPrompt().Clear();
  const std::string archive = (fs::path(fx.Folder()) / "clash.zq7Job").string();
  ZQTestPrompt().Answer(ZQ_IDOK);  // what the archive will not carry
  EXPECT_FALSE(doc->ExportOpenVersion(archive, 1));
  ExpectClashNamed(0, 1, 2);
  EXPECT_FALSE(fs::exists(archive));
}

// Send Job refuses it before the panel is put into configuration mode: the
// panel's tables stay as they were.
TEST_F(LoopTableIdsTest, SendJobRefusesTwoLoopsSendingOneTable) {
  Start(2, 1);
  const std::vector<uint8_t> before = Table(0, 144);
  const uint64_t requests = sim.GetStats().lastCfgRequest;
  AddAPLoopToJob2();
  doc->SetActiveJob(2, 1);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  EXPECT_FALSE(ZQTestPrompt().WasShown(207));
  ExpectClashNamed(0, 1, 2);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, requests);
  EXPECT_EQ(Table(0, 144), before);
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 2 AND VersionNo = 1"), 0);
}

// A panel whose loop table puts an AP loop beside the KR loop on CPU 0
// holds one table 144 for both: Get Job would give the KR loop's table to
// the AP loop too, and the version it writes would send the AP loop's
// (empty) table after the KR loop's. The received version is refused and
// nothing is written.
TEST_F(LoopTableIdsTest, GetJobRefusesAPanelWhoseTwoLoopsShareOneTable) {
  Start(2, 1);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  ASSERT_TRUE(ZQTestPrompt().WasShown(207));
  // Loop 2 of type 7 on CPU 0 with loop index 0 in the panel's loop table.
  auto loops = *sim.GetTable(0, 43);
  ASSERT_GE(loops.bytes.size(), 12u);
  ASSERT_EQ(loops.bytes[8], 0xFF);
  const uint8_t apType = loops.bytes[4 + 3];  // loop 1's type value (types 7 and 8 share it)
  loops.bytes[8] = 7;
  loops.bytes[9] = 0;
  loops.bytes[10] = 0;
  loops.bytes[11] = apType;
  sim.SetTable(0, 43, loops);
  const long long versions = Int("SELECT COUNT(*) FROM JobVersions");
  doc->SetActiveJob(2, 1);
  ZQTestPrompt().Clear();
  shell.newVersion = ZQNewVersionResult{"Ann", "From the panel"};
  doc->OnGetJob();
  EXPECT_FALSE(ZQTestPrompt().WasShown(206));
  ExpectClashNamed(0, 1, 2);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions"), versions);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM LoopConfig WHERE LoopNo = 2 AND JobID = 2"), 0);
}

// Job 3 version 2: its KR loop (loop 1) and its CP loop (loop 2) on CPU 0
// both have a CP table, structure 152; the KR loop's holds no circuit and
// goes first. No clash: Validate passes and Send Job sends.
TEST_F(LoopTableIdsTest, AnEmptyTableSentBeforeTheOtherIsNoClash) {
  Start(3, 2);
  ZQTestPrompt().Clear();
  doc->OnValidateJob();
  for (const auto& s : ZQTestPrompt().GetShown())
    EXPECT_EQ(s.text.find("would both be sent"), std::string::npos) << s.text;
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  EXPECT_TRUE(ZQTestPrompt().WasShown(207)) << (ZQTestPrompt().GetShown().empty() ? "" : ZQTestPrompt().GetShown().back().text);
}

}  // namespace
