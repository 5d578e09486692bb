// Send Job and Get Job control flow against the simulated panel, with a
// structure set built from structure classes of sample job 1 (a ZQ-6400-KR:
// CPU 0 of type 8, CPU 1 of type 19 and CPU 2 of type 16).
#include "link/ZQJobTransfer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/recordsets/ZQDatabase.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCULoopInfo.h"
#include "structs/ZQSCUPartitionMap.h"
#include "structs/ZQSDUActualCPUType.h"
#include "structs/ZQTMUClockAdjust.h"
#include "structs/ZQTMUDaylightSave.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"

namespace {

constexpr int16_t kJob = 1;
constexpr int16_t kVersion = 1;
constexpr uint16_t kProduct = 5;
constexpr uint8_t kSystem = 6;

// The set: CPU types, loop information, and a list of one system-wide
// structure and two of CPU 0.
class CZQTestStructSet : public IZQJobTransferSource {
public:
  uint16_t GetProductType(int16_t) override { return kProduct; }
  uint8_t GetSystemType(int16_t, int16_t) override { return kSystem; }
  void CheckJob(int16_t, int16_t, CZQLink&, uint8_t) override { ++checks; }
  void BuildStructs(int16_t job, int16_t version, int32_t firmware, uint8_t system) override {
    Make(job, version, kProduct, firmware, system);
    cpuTypes->BuildData();
    loopInfo->BuildData();
    for (CZQStruct* s : list) s->BuildData();
  }
  void MakeStructs(int16_t job, int16_t version, uint16_t product, int32_t firmware, uint8_t system, bool,
                   const CZQSCUCPUTypes&, const CZQSCULoopInfo&, const CZQSCUHWInfo&) override {
    Make(job, version, product, firmware, system);
  }
  void BuildPart(int16_t, int16_t, int32_t, uint8_t, const std::vector<std::string>&) override {}
  CZQSCUCPUTypes& GetCPUTypes() override { return *cpuTypes; }
  CZQStruct& GetLoopInfo() override { return *loopInfo; }
  const CZQStructList& GetStructList() override { return list; }
  void DeleteStructs() override {
    received.clear();
    for (CZQStruct* s : list)
      if (s->IsValid()) received.push_back(s->GetName());
    list.clear();
    owned.clear();
    ++deletes;
  }
  void SetModel(int16_t, int16_t, const CZQSCUHWInfo&) override { ++models; }

  std::vector<std::string> received;  // valid structures at the last deletion
  int checks = 0;
  int deletes = 0;
  int models = 0;
  std::unique_ptr<CZQSCUCPUTypes> cpuTypes;
  std::unique_ptr<CZQSCULoopInfo> loopInfo;
  std::vector<std::unique_ptr<CZQStruct>> owned;
  CZQStructList list;

private:
  void Make(int16_t job, int16_t version, uint16_t product, int32_t firmware, uint8_t system) {
    DeleteStructs();
    cpuTypes = std::make_unique<CZQSCUCPUTypes>(job, version, product);
    loopInfo = std::make_unique<CZQSCULoopInfo>(job, version, product, firmware, system);
    owned.push_back(std::make_unique<CZQSCUPartitionMap>(job, version, product, firmware, system));
    owned.push_back(std::make_unique<CZQTMUClockAdjust>(job, version, product, 0));
    owned.push_back(std::make_unique<CZQTMUDaylightSave>(job, version, product, 0));
    for (auto& s : owned) {
      s->SetByteSwap(true);
      list.push_back(s.get());
    }
    cpuTypes->SetByteSwap(true);
    loopInfo->SetByteSwap(true);
  }
};

std::vector<uint8_t> Image(CZQStruct& s) {
  return std::vector<uint8_t>(s.GetImage(), s.GetImage() + static_cast<long>(s.GetEntrySize()) * s.GetEntryCount());
}

class JobTransferTest : public CZQLinkSimTest {
protected:
  void SetUp() override {
    ZQOpenAppDatabase(fx, db);
    // The panel's tables, sized from the job's own, holding other contents.
    CZQTestStructSet shape;
    shape.BuildStructs(kJob, kVersion, 0x0201000C, kSystem);
    std::vector<CZQStruct*> all{shape.cpuTypes.get(), shape.loopInfo.get()};
    all.insert(all.end(), shape.list.begin(), shape.list.end());
    for (CZQStruct* s : all) {
      sim.AddTable(0, s->GetCfgID(), static_cast<uint16_t>(s->GetEntrySize()),
                   static_cast<uint16_t>(s->GetMaxEntries()), static_cast<uint16_t>(s->GetEntryCount()));
      ids.push_back(s->GetCfgID());
    }
    // The CPUs the panel reports.
    CZQPanelSim::Table actual;
    actual.entrySize = 1;
    actual.maxEntries = 64;
    actual.active = 64;
    actual.bytes.assign(64, 0xFF);
    actual.bytes[0] = 8;
    actual.bytes[1] = 19;
    actual.bytes[2] = 16;
    sim.SetTable(0, 68, actual);
    ZQPanelIdentity id = NoPassword();
    id.product = "ZQ-6400-KR";
    id.systemType = kSystem;
    id.hwFlags = CZQSCUHWInfo::HW_DIALER;  // the sample job programs a dialer
    Connect(id);
    for (uint8_t cfg : ids) before[cfg] = sim.GetTable(0, cfg)->bytes;
  }
  // Get Job fills an empty version: the CPU and loop rows go, the others
  // are updated.
  void EmptyVersion() {
    theApp.SetDatabase(nullptr);
    db.Close();
    fx.Db().Exec("PRAGMA foreign_keys = OFF");
    fx.Db().Exec("DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1");
    fx.Db().Exec("DELETE FROM LoopConfig WHERE JobID = 1 AND VersionNo = 1");
    ZQOpenAppDatabase(fx, db);
  }
  void TearDown() override {
    CZQLinkSimTest::TearDown();
    theApp.SetDatabase(nullptr);
    db.Close();
  }

  CZQJobFixture fx;
  CZQDatabase db;
  CZQTestStructSet set;
  std::vector<uint8_t> ids;
  std::map<uint8_t, std::vector<uint8_t>> before;
};

TEST_F(JobTransferTest, SendWritesEveryTableAndSavesToFlash) {
  CZQJobTransfer::SendData(kJob, kVersion, link, set);
  EXPECT_EQ(set.checks, 1);
  EXPECT_EQ(set.deletes, 2);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 1);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  // Rebuilt, the job's tables equal the panel's; system-wide ones went to
  // CPU 0 alone (the panel has no tables on CPUs 1 and 2).
  CZQTestStructSet again;
  again.BuildStructs(kJob, kVersion, link.GetVersNo(), kSystem);
  std::vector<CZQStruct*> all{again.cpuTypes.get(), again.loopInfo.get()};
  all.insert(all.end(), again.list.begin(), again.list.end());
  for (CZQStruct* s : all) {
    const auto table = sim.GetTable(0, s->GetCfgID());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->active, s->GetEntryCount()) << s->GetName();
    const auto image = Image(*s);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), table->bytes.begin())) << s->GetName();
  }
}

// A table whose panel layout does not fit the job's (102) in the middle of the
// list: configuration mode is left discarding, every table stays as it was.
TEST_F(JobTransferTest, AFaultInTheMiddleLeavesWithoutSavingAndNamesTheStructure) {
  CZQTestStructSet shape;
  shape.BuildStructs(kJob, kVersion, link.GetVersNo(), kSystem);
  const CZQStruct& victim = *shape.list[1];
  sim.AddTable(0, victim.GetCfgID(), static_cast<uint16_t>(victim.GetEntrySize() + 1), 4, 1);
  before[victim.GetCfgID()] = sim.GetTable(0, victim.GetCfgID())->bytes;
  ZQTestPrompt().Clear();
  try {
    CZQJobTransfer::SendData(kJob, kVersion, link, set);
    FAIL() << "the send succeeded";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 109);
    EXPECT_EQ(e.GetLocation(), victim.GetName());
    EXPECT_EQ(e.GetInfo(), "0");
  }
  // The caught error was shown first.
  ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
  EXPECT_NE(ZQTestPrompt().GetShown().back().text.find("Data structure incompatibility"), std::string::npos);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  for (uint8_t cfg : ids) EXPECT_EQ(sim.GetTable(0, cfg)->bytes, before[cfg]) << int(cfg);
}

TEST_F(JobTransferTest, AFailureOfASystemWideStructureIs108) {
  CZQTestStructSet shape;
  shape.BuildStructs(kJob, kVersion, link.GetVersNo(), kSystem);
  const CZQStruct& victim = *shape.list[0];
  sim.AddTable(0, victim.GetCfgID(), static_cast<uint16_t>(victim.GetEntrySize() + 1), 4, 1);
  try {
    CZQJobTransfer::SendData(kJob, kVersion, link, set);
    FAIL() << "the send succeeded";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 108);
    EXPECT_EQ(e.GetLocation(), victim.GetName());
  }
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
}

// A panel that refuses a write ends the command and takes the link off line
// (104) while the panel stays in configuration mode: the send waits for the
// link to synchronise again and leaves configuration mode without saving, so
// the panel holds none of the tables written before, and names the structure.
TEST_F(JobTransferTest, ARefusedWriteLeavesConfigurationModeWithoutSaving) {
  CZQTestStructSet shape;
  shape.BuildStructs(kJob, kVersion, link.GetVersNo(), kSystem);
  sim.State().FailSetDataOf(0, shape.list[2]->GetCfgID());
  EXPECT_EQ(ZQErrorCode([&] { CZQJobTransfer::SendData(kJob, kVersion, link, set); }), 109);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
  EXPECT_EQ(sim.GetStats().mode, 1);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  for (uint8_t cfg : ids) EXPECT_EQ(sim.GetTable(0, cfg)->bytes, before[cfg]) << int(cfg);
}

TEST_F(JobTransferTest, SentThenGotBackGivesTheSameTables) {
  CZQJobTransfer::SendData(kJob, kVersion, link, set);
  EmptyVersion();
  try {
    CZQJobTransfer::GetData(kJob, kVersion, link, set);
  } catch (const CZQError& e) {
    FAIL() << e.GetErrorMessage();
  }
  EXPECT_EQ(set.models, 1);
  // What the panel held went into the version: rebuilt, it equals the panel.
  CZQTestStructSet again;
  again.BuildStructs(kJob, kVersion, link.GetVersNo(), kSystem);
  std::vector<CZQStruct*> all{again.cpuTypes.get(), again.loopInfo.get()};
  all.insert(all.end(), again.list.begin(), again.list.end());
  for (CZQStruct* s : all) {
    const auto image = Image(*s);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), sim.GetTable(0, s->GetCfgID())->bytes.begin()))
        << s->GetName();
  }
}

TEST_F(JobTransferTest, SendChecksTheJobsCPUsAndHardwareAgainstThePanel) {
  // A panel without the dialer the job programs.
  ZQPanelIdentity bare = NoPassword();
  bare.product = "ZQ-6400-KR";
  bare.systemType = kSystem;
  ZQLoadPanelIdentity(sim, bare);
  EXPECT_EQ(ZQErrorCode([&] { CZQJobTransfer::SendData(kJob, kVersion, link, set); }), 224);
  // The panel's CPU 0 is of another build.
  ZQPanelIdentity id = NoPassword();
  id.product = "ZQ-6400-KR";
  id.systemType = kSystem + 1;
  id.hwFlags = CZQSCUHWInfo::HW_DIALER;
  ZQLoadPanelIdentity(sim, id);
  EXPECT_EQ(ZQErrorCode([&] { CZQJobTransfer::SendData(kJob, kVersion, link, set); }), 116);
  EXPECT_EQ(sim.GetStats().cfgRequests, 0);
}

TEST_F(JobTransferTest, GetRefusesAPanelWithoutModelAndAJobCPUMissing) {
  CZQJobTransfer::SendData(kJob, kVersion, link, set);
  host.model = 255;
  EXPECT_EQ(ZQErrorCode([&] { CZQJobTransfer::GetData(kJob, kVersion, link, set); }), 227);
  host.model = 1;
  // The panel's configuration names CPU 5, which it does not report.
  CZQSCUCPUTypes types(kJob, kVersion, kProduct);
  types.SetByteSwap(true);
  types.BuildData();
  types.GetImage()[5] = 8;
  EXPECT_EQ(ZQErrorCode([&] { CZQJobTransfer::CheckCPUs(link, types, false, 255); }), 4);
}

// Modify mode reads the whole set, as Get Job does: the updates rebuild
// whole tables from the scratch version (the partition map among them).
TEST_F(JobTransferTest, ModifyModeReadsTheWholeSet) {
  CZQJobTransfer::SendData(kJob, kVersion, link, set);
  EmptyVersion();
  CZQJobTransfer::GetBasicData(kJob, kVersion, link, set, nullptr);
  EXPECT_EQ(set.received, (std::vector<std::string>{"gSCUPartitionMap", "gTMUClkAdjust", "gTMUDaylightSave"}));
  EXPECT_EQ(set.models, 1);
}

TEST_F(JobTransferTest, DisplayDataStaysMadeAndUnreceived) {
  CZQJobTransfer::SendData(kJob, kVersion, link, set);
  CZQJobTransfer::ReadyDisplayData(kJob, kVersion, link, set);
  ASSERT_EQ(set.list.size(), 3u);
  for (CZQStruct* s : set.list) EXPECT_FALSE(s->IsValid()) << s->GetName();
}

// The open job as the partial sends see it.
class CZQOpenJob : public CZQNoJobContext {
public:
  bool IsJobSelected() const override { return true; }
  int GetProductType() const override { return kProduct; }
  int GetSystemType() const override { return kSystem; }
  int16_t GetJobID() const override { return kJob; }
  int16_t GetVersionNo() const override { return kVersion; }
};

TEST_F(JobTransferTest, ConfigInfoNamesTheNextVersionOfThePanelsJob) {
  CZQOpenJob open;
  theApp.SetJobContext(&open);
  link.SetConfigMode();
  CZQJobTransfer::SendConfigInfo(link, false, set);
  link.ExitConfigMode(true);
  theApp.SetJobContext(nullptr);
  // The panel held version 0: the record names version 1, by this program.
  EXPECT_EQ(link.GetConfigInfo().GetVersionNo(), 1);
  EXPECT_EQ(link.GetConfigInfo().GetProgramVersion(), static_cast<int32_t>(CZQSCUConfigInfo::PROGRAM_VERSION));
}

}  // namespace
