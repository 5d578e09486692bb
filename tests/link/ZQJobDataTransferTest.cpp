// Send Job and Get Job on the job data, in this process against the
// simulated panel: the model and hazard checks of a send, Get Job into a new
// job, a failed get that leaves nothing behind and never marks the version
// open before, and the partial sends.
#include "link/ZQJobDataTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "database/recordsets/ZQDatabase.h"
#include "core/ZQGUID.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "link/ZQJobGet.h"
#include "link/ZQJobSend.h"
#include "structs/ZQDSU640CktInfo.h"
#include "structs/ZQDSU640CktLabels.h"
#include "structs/ZQFCU900Corrs.h"
#include "structs/ZQSCU640FeatureFlags.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCUPasswordInfo.h"
#include "structs/ZQSCU640IptProcessInfo.h"
#include "structs/ZQSCU640OptProcessInfo.h"
#include "structs/ZQSCUPartitionMap.h"
#include "tests/jobmodel/ZQBypassLedsCheck.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQGroupsJob.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimJob.h"

namespace {

constexpr int16_t kJob = 1;
constexpr int16_t kVersion = 1;

class JobDataTransferTest : public CZQLinkSimTest {
protected:
  void SetUp() override {
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    panel = ZQLoadPanelForJob(sim, fx.Path(), kJob, kVersion);
    fx.CloseDb();
  }
  void ConnectAndOpen() {
    sim.Start();
    link.SetLinkActive(true);
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
    ZQOpenAppDatabase(fx, db);
  }
  uint8_t System() {
    return static_cast<uint8_t>(Count("SELECT SystemType FROM Options WHERE JobID = 1 AND VersionNo = 1"));
  }
  void Send() {
    CZQJobInfo info(kJob, kVersion);
    CZQJobInfoContext context(info);
    theApp.SetJobContext(&context);
    CZQJobData data;
    CZQJobDataTransfer source(data);
    try {
      CZQJobTransfer::SendData(kJob, kVersion, link, source);
    } catch (...) {
      theApp.SetJobContext(nullptr);
      throw;
    }
    theApp.SetJobContext(nullptr);
  }
  void TearDown() override {
    CZQLinkSimTest::TearDown();
    theApp.SetJobContext(nullptr);
    theApp.SetDatabase(nullptr);
    db.Close();
  }
  long long Count(const std::string& sql) {
    CZQSqliteDb raw(fx.Path(), true);
    return raw.Int(sql);
  }
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    CZQSqliteDb raw(fx.Path(), true);
    return raw.Rows(sql);
  }

  CZQJobFixture fx;
  CZQDatabase db;
  ZQPanelSimJobInfo panel;
};

TEST_F(JobDataTransferTest, SendWritesTheJobsSetAndSavesIt) {
  ConnectAndOpen();
  ASSERT_NO_THROW(Send());
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 1);
  // The panel now holds the job's name and GUIDs.
  const auto info = sim.GetTable(0, CZQSCUConfigInfo::SCU_CONFIG_INFO);
  ASSERT_TRUE(info);
  EXPECT_NE(info->bytes, std::vector<uint8_t>(info->bytes.size(), 0));
}

// Test/DumpSend and Test/DumpGet write the C-source file of the set sent
// (job 0, version 1) and of the set received (job 0, version 0).
TEST_F(JobDataTransferTest, TheTestDumpsWriteTheSetsSentAndReceived) {
  CZQTempDir build;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", build.Path());
  theApp.GetProfile().WriteInt("Test", "DumpSend", 1);
  theApp.GetProfile().WriteInt("Test", "DumpGet", 1);
  ConnectAndOpen();
  EXPECT_NO_THROW(Send());
  CZQJobData data;
  EXPECT_NO_THROW(ZQGetJob(data, link, ZQGetJobOptions()));
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
  theApp.GetProfile().Remove("Test", "DumpSend");
  theApp.GetProfile().Remove("Test", "DumpGet");
  for (const char* name : {"Job0-01.c", "Job0-00.c"}) {
    std::ifstream in(build.File(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("// Dump of Job: 0"), std::string::npos) << name;
  }
}

// The job's model is not the panel's: 228 naming both, before anything is
// written; a job with hazard zones needs a panel with hazard support.
TEST_F(JobDataTransferTest, AnotherModelOrMissingHazardSupportIs228) {
  {
    CZQSqliteDb raw(fx.Path());
    raw.Exec("UPDATE Options SET Model = (SELECT MIN(Model) FROM SYSModels WHERE Model <> "
             "(SELECT Model FROM Options WHERE JobID = 1 AND VersionNo = 1)) WHERE JobID = 1 AND VersionNo = 1");
  }
  ConnectAndOpen();
  try {
    Send();
    FAIL() << "the send went ahead";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 228);
    EXPECT_FALSE(e.GetLocation().empty());
    EXPECT_FALSE(e.GetInfo().empty());
  }
  EXPECT_EQ(sim.GetStats().lastCfgRequest, -1);
}

// A job's model that no model row names (an archive's index carries any
// byte) is "Unknown" in the refusal, as a panel's would be.
TEST_F(JobDataTransferTest, AJobModelOfNoModelRowIs228NamingItUnknown) {
  {
    CZQSqliteDb raw(fx.Path());
    raw.Exec("UPDATE Options SET Model = 250 WHERE JobID = 1 AND VersionNo = 1");
    ASSERT_EQ(raw.Int("SELECT COUNT(*) FROM SYSModels WHERE Model = 250"), 0);
  }
  ConnectAndOpen();
  try {
    Send();
    FAIL() << "the send went ahead";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 228);
    EXPECT_FALSE(e.GetLocation().empty());
    EXPECT_EQ(e.GetInfo(), "Unknown");
  }
  EXPECT_EQ(sim.GetStats().lastCfgRequest, -1);
}

// Hazard zones are part of the jobs of product types 0 to 3 only: a job of
// such a product with a hazard zone needs a panel with hazard support (228
// with " RCU" before a send); a hazard zone that a ZQ-6400-KR version holds
// from an older database goes to no table of its build, and its send goes
// ahead on a panel without hazard support, whatever job is open.
TEST_F(JobDataTransferTest, OnlyHazardZonesOfAProductWithHazardZonesNeedHazardSupport) {
  {
    CZQSqliteDb raw(fx.Path());
    ZQAddGroupsJob(raw, 1);
    raw.Exec("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type) VALUES (1, 1, 0, 'Server Room', 1)");
    raw.Exec("INSERT INTO HazardIptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (1, 1, 0, 10, 1)");
  }
  {
    CZQDatabase rules;
    ZQOpenAppDatabase(fx, rules);
    // The rule looks at the job's own product, not at the open job's.
    for (const int16_t open : {int16_t(1), int16_t(kZQGroupsJob)}) {
      CZQJobInfo info(open, 1);
      CZQJobInfoContext context(info);
      theApp.SetJobContext(&context);
      EXPECT_FALSE(CZQJobData::HasHazardZones(1, 1)) << "open job " << open;
      EXPECT_TRUE(CZQJobData::HasHazardZones(kZQGroupsJob, kZQGroupsVersion)) << "open job " << open;
      theApp.SetJobContext(nullptr);
    }
    theApp.SetDatabase(nullptr);
  }
  // The panel reports everything it did but hazard support (the flags are
  // big-endian at byte 5; hazard support is bit 2).
  auto hw = *sim.GetTable(0, 117);
  hw.bytes[8] = static_cast<uint8_t>(hw.bytes[8] & ~CZQSCUHWInfo::HW_HAZARD_SUPPORT);
  sim.SetTable(0, 117, hw);
  ConnectAndOpen();
  ASSERT_FALSE(link.GetHWInfo().HasHazardSupport());
  EXPECT_NO_THROW(Send());
  EXPECT_NE(sim.GetStats().lastCfgRequest, -1);
}

// A panel whose configuration password the program set after a master
// reset (password set, mode 2) gets its password record again at the end of
// a send: in mode 1, or in mode 2 while the open job's master-reset flag is
// set (the flag is then cleared). A panel in mode 1 gets no record.
TEST_F(JobDataTransferTest, ASendEndsWithThePasswordRecordOfALockedPanel) {
  const int32_t code = CZQLink::PasswordToCode("Right1pw");
  const struct {
    uint8_t panelMode;
    bool masterReset;
    int sentMode;  // -1: no record sent
  } cases[] = {{1, false, -1}, {2, false, 1}, {2, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.panelMode) << ", master reset " << c.masterReset);
    auto record = *sim.GetTable(0, CZQSCUPasswordInfo::SCU_PASSWORD_INFO);
    std::memcpy(&record.bytes[1], &code, 4);
    record.bytes[5] = c.panelMode;
    sim.SetTable(0, CZQSCUPasswordInfo::SCU_PASSWORD_INFO, record);
    if (link.GetLinkStatus() == LINK_OFFLINE) {
      ConnectAndOpen();
    } else {  // the link reads the record when it connects
      link.SetLinkActive(false);
      link.SetLinkActive(true);
    }
    ASSERT_EQ(link.GetPasswordState(), 1);
    // The configuration password, as Send Job asks it first.
    prompt.answers = {"Right1pw"};
    ASSERT_EQ(ZQErrorCode([&] { link.CheckPanelAccess(); }), 0);
    host.masterReset = c.masterReset;
    const auto before = sim.GetTable(0, CZQSCUPasswordInfo::SCU_PASSWORD_INFO)->bytes;
    ASSERT_EQ(ZQErrorCode([&] { Send(); }), 0);
    const auto after = sim.GetTable(0, CZQSCUPasswordInfo::SCU_PASSWORD_INFO)->bytes;
    if (c.sentMode < 0) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_FALSE(host.masterReset);
    // What the panel holds now, as the link reads it when it connects.
    link.SetLinkActive(false);
    link.SetLinkActive(true);
    EXPECT_EQ(link.GetPasswordInfo().GetMode(), c.sentMode);
    EXPECT_EQ(link.GetPanelPasswordCode(), code);  // the job holds no password text: the panel's stays
  }
}

// Send Job marks the version it sends; a failure takes back a mark that the
// send made, and leaves one that was there before.
TEST_F(JobDataTransferTest, AFailedSendTakesBackItsOwnMarkOnly) {
  // The panel holds its partition map in another layout: the send fails
  // inside configuration mode.
  auto map = *sim.GetTable(0, 34);
  map.entrySize = static_cast<uint16_t>(map.entrySize + 1);
  sim.SetTable(0, 34, map);
  ConnectAndOpen();
  const auto mark = [&] { return Rows("SELECT Status, VersionGUID FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"); };
  {
    CZQJobInfo open(kJob, kVersion);
    open.SetStatus(0);
  }
  const auto unmarked = mark();
  ASSERT_EQ(unmarked[0][0], "0");
  {
    CZQJobInfo open(kJob, kVersion);
    CZQJobData data;
    EXPECT_NE(ZQErrorCode([&] { ZQSendJob(data, link, open, false); }), 0);
  }
  EXPECT_EQ(mark(), unmarked);
  {
    CZQJobInfo open(kJob, kVersion);
    open.SetStatus(1);
    CZQJobData data;
    EXPECT_NE(ZQErrorCode([&] { ZQSendJob(data, link, open, true); }), 0);
  }
  ASSERT_EQ(mark().size(), 1u);
  EXPECT_EQ(mark()[0][0], "1");
  EXPECT_NE(mark()[0][1], "NULL");
}

// Send Job failing midway, with the panel in configuration mode holding
// part of the job: the panel refuses a block, or the line drops while a
// block is under way and the panel synchronises again. Either takes the link
// off line until the panel is in step again; the send then leaves
// configuration mode without saving, and the panel holds every table as it
// held it before, on every node.
TEST_F(JobDataTransferTest, ASendFailingMidwayLeavesThePanelAsItWas) {
  auto tables = [&] {
    std::map<int, std::pair<uint16_t, std::vector<uint8_t>>> all;
    for (int node = 0; node < 64; ++node)
      for (int cfg = 0; cfg < 256; ++cfg)
        if (const auto t = sim.GetTable(static_cast<uint8_t>(node), static_cast<uint8_t>(cfg)))
          all[node << 8 | cfg] = {t->active, t->bytes};
    return all;
  };
  ConnectAndOpen();
  ASSERT_GT(panel.tables, 20);
  const int midway = panel.tables / 2;
  const struct {
    const char* what;
    std::function<void()> damage;  // while the send runs
  } cases[] = {
      {"the panel refuses a block", [] {}},
      {"the line drops and the panel synchronises again",
       [&] {
         const int from = sim.State().GetSetDataCount();
         ASSERT_TRUE(sim.WaitFor([&](const auto&) { return sim.State().GetSetDataCount() >= from + midway; }, 60000));
         sim.HoldBlocks(true);
         // A block request the panel holds unanswered: the line drops under it.
         ASSERT_TRUE(sim.WaitFor([](const auto& st) { return st.blockRequests > st.blockReplies + st.blockFails; },
                                 60000));
         sim.Resync();
         sim.HoldBlocks(false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = tables();
    const int setData = sim.State().GetSetDataCount();
    const int cfgRequests = sim.GetStats().cfgRequests;
    if (std::string(c.what) == "the panel refuses a block") sim.State().FailSetDataAfter(midway);
    ZQTestPrompt().Clear();
    auto send = std::async(std::launch::async, [&] {
      return ZQErrorCode([&] {
        CZQJobInfo open(kJob, kVersion);
        CZQJobData data;
        ZQSendJob(data, link, open, false);
      });
    });
    c.damage();
    const int code = send.get();
    EXPECT_TRUE(code == 108 || code == 109) << code;
    EXPECT_GT(sim.State().GetSetDataCount(), setData + 1) << "the failure came midway";
    EXPECT_EQ(sim.GetStats().cfgRequests, cfgRequests + 2);
    EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
    EXPECT_EQ(sim.GetStats().mode, 1) << "the panel stayed in configuration mode";
    EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
    EXPECT_TRUE(tables() == before) << "the panel holds part of the job";
  }
}

// A get that fails on a structure deletes the version it made; the version
// open before keeps its Status and VersionGUID.
TEST_F(JobDataTransferTest, AFailedGetLeavesNoVersionAndMarksNothing) {
  ConnectAndOpen();
  ASSERT_NO_THROW(Send());
  const long long versions = Count("SELECT COUNT(*) FROM JobVersions");
  const auto before = Rows("SELECT Status, VersionGUID FROM JobVersions WHERE JobID = 1 AND VersionNo = 1");
  // The partition map of the panel in another layout.
  const auto map = sim.GetTable(0, 34);
  ASSERT_TRUE(map);
  sim.AddTable(0, 34, static_cast<uint16_t>(map->entrySize + 1), map->maxEntries, 1);
  ZQTestPrompt().Clear();
  CZQJobInfo open(kJob, kVersion);
  CZQJobInfoContext context(open);
  theApp.SetJobContext(&context);
  CZQJobData data;
  EXPECT_EQ(ZQErrorCode([&] { ZQGetJob(data, link, ZQGetJobOptions()); }), 107);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions"), versions);
  EXPECT_EQ(Rows("SELECT Status, VersionGUID FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), before);
}

// Modify mode's read takes its tables into a version, with the panel's model;
// the display-structure dialog's set stays made and unreceived, with the
// hardware information.
TEST_F(JobDataTransferTest, BasicReadAndDisplaySetWorkOnTheJobData) {
  ConnectAndOpen();
  ASSERT_NO_THROW(Send());
  const int16_t version = db.CreateJobVersion(kJob, 1, CZQGUID::Null(), "basic", "test");
  CZQJobData data;
  CZQJobDataTransfer source(data);
  ASSERT_NO_THROW(CZQJobTransfer::GetBasicData(kJob, version, link, source, nullptr));
  EXPECT_TRUE(data.GetStructList().empty());
  EXPECT_EQ(Count("SELECT Model FROM Options WHERE JobID = 1 AND VersionNo = " + std::to_string(version)),
            Count("SELECT Model FROM Options WHERE JobID = 1 AND VersionNo = 1"));
  ASSERT_NO_THROW(CZQJobTransfer::ReadyDisplayData(kJob, version, link, source));
  ASSERT_FALSE(data.GetStructList().empty());
  const auto& list = data.GetStructList();
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](CZQStruct* s) { return s->GetCfgID() == CZQSCUHWInfo::SCU_HW_INFO; }));
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](CZQStruct* s) { return s->IsValid(); }));
}

// The panel's correlation list names the members of a hazard zone by the
// zone's position, but no table of the set carries the zone: a Get Job
// keeps no member without its zone, and the version it made can be sent.
TEST_F(JobDataTransferTest, GetJobKeepsNoHazardMemberWithoutItsZone) {
  {
    CZQSqliteDb raw(fx.Path());
    raw.Exec("DELETE FROM HazardOptCkts WHERE JobID = 1 AND VersionNo = 1");
    raw.Exec("DELETE FROM HazardZones WHERE JobID = 1 AND VersionNo = 1");
    raw.Exec("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag) VALUES (1, 1, 0, 'Server room')");
    raw.Exec("INSERT INTO HazardOptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (1, 1, 0, 1, 3)");
  }
  ConnectAndOpen();
  ASSERT_NO_THROW(Send());
  CZQJobInfo open(kJob, kVersion);
  CZQJobInfoContext context(open);
  theApp.SetJobContext(&context);
  CZQJobData data;
  ZQGetJobResult r;
  ASSERT_NO_THROW(r = ZQGetJob(data, link, ZQGetJobOptions()));
  const std::string got = " WHERE JobID = " + std::to_string(r.jobID) + " AND VersionNo = " + std::to_string(r.versionNo);
  EXPECT_GT(Count("SELECT COUNT(*) FROM IOCorrs" + got), 0);  // the correlations came
  for (const char* table : {"HazardOptCkts", "HazardIptCkts"})
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + got +
                    " AND ZoneNo NOT IN (SELECT ZoneNo FROM HazardZones" + got + ")"),
              0)
        << table;
  // The version got sends again.
  theApp.SetJobContext(nullptr);
  CZQJobInfo gotInfo(r.jobID, r.versionNo);
  CZQJobInfoContext gotContext(gotInfo);
  theApp.SetJobContext(&gotContext);
  CZQJobData again;
  CZQJobDataTransfer source(again);
  EXPECT_EQ(ZQErrorCode([&] { CZQJobTransfer::SendData(r.jobID, r.versionNo, link, source); }), 0);
  theApp.SetJobContext(nullptr);
}

// Get Job brings every bypass LED back: each bypass group shows on the LEDs
// it showed (sample job 1 has a pair on the main panel, one on an
// annunciator), and the version got builds the same bypass LED table.
TEST_F(JobDataTransferTest, GetJobKeepsEveryBypassLed) {
  ConnectAndOpen();
  ASSERT_NO_THROW(Send());
  CZQJobData data;
  ZQGetJobResult r;
  ASSERT_NO_THROW(r = ZQGetJob(data, link, ZQGetJobOptions()));
  using zqtest_bypass::Lines;
  const Lines sent = zqtest_bypass::BypassLeds(fx.Path(), kJob, kVersion);
  EXPECT_EQ(sent, (Lines{"bypass 1: 0/0/6 type 94", "bypass 2: 2/1/0 type 94", "second 0/0/7", "second 2/1/1"}));
  EXPECT_EQ(zqtest_bypass::BypassLeds(fx.Path(), r.jobID, r.versionNo), sent);
  const Lines table = zqtest_bypass::BypassTable(kJob, kVersion);
  EXPECT_EQ(table, (Lines{"entries 3", "0: 1/6 1/7", "1: - -"}));
  EXPECT_EQ(zqtest_bypass::BypassTable(r.jobID, r.versionNo), table);
}

// A panel whose GUIDs match no job gives a new job named after the panel.
TEST_F(JobDataTransferTest, APanelOfNoKnownJobGivesANewJob) {
  ConnectAndOpen();
  ASSERT_NO_THROW(Send());
  link.SetLinkActive(false);
  auto info = *sim.GetTable(0, CZQSCUConfigInfo::SCU_CONFIG_INFO);
  std::fill(info.bytes.begin(), info.bytes.end(), 0);
  sim.SetTable(0, CZQSCUConfigInfo::SCU_CONFIG_INFO, info);
  link.SetLinkActive(true);
  ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  const long long jobs = Count("SELECT COUNT(*) FROM Jobs");
  CZQJobData data;
  ZQGetJobResult r;
  ASSERT_NO_THROW(r = ZQGetJob(data, link, ZQGetJobOptions()));
  EXPECT_TRUE(r.newJob);
  EXPECT_NE(r.jobID, kJob);
  EXPECT_EQ(r.versionNo, 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Jobs"), jobs + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = " + std::to_string(r.jobID)),
            Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1"));
}

// Each partial send writes its own tables to CPU 0, and nothing else, and
// ends with the configuration information; each table it writes holds what
// Send Job wrote into it, entry for entry (the process tables with their end
// entry).
TEST_F(JobDataTransferTest, PartialSendsWriteTheTablesSendJobWrites) {
  const uint8_t system = System();
  const int32_t firmware = 0x0201000C;
  // The structure ids of the tables each update writes, from their classes.
  CZQSCUPartitionMap map(kJob, kVersion, 2, firmware, system);
  const struct {
    const char* name;
    void (*send)(CZQLink&, IZQJobTransferSource&);
    std::vector<int> written;
  } sends[] = {
      {"correlations", &CZQJobTransfer::SendCorrelations,
       {map.GetCfgID(), CZQFCU900Corrs(kJob, kVersion, 0, &map, firmware, system).GetCfgID()}},
      {"process types", &CZQJobTransfer::SendProcessTypes,
       {map.GetCfgID(), CZQFCU900Corrs(kJob, kVersion, 0, &map, firmware, system).GetCfgID(),
        CZQSCU640IptProcessInfo(kJob, kVersion, 2, firmware, system).GetCfgID(),
        CZQSCU640OptProcessInfo(kJob, kVersion, 2, firmware, system).GetCfgID()}},
      {"tags", &CZQJobTransfer::SendTags,
       {CZQDSU640IptCktInfo(kJob, kVersion, 2, 0, firmware, system).GetCfgID(),
        CZQDSU640OptCktInfo(kJob, kVersion, 2, 0, firmware, system).GetCfgID(),
        CZQDSU900OptZnCktInfo(kJob, kVersion, 2, 0, firmware, system).GetCfgID(),
        CZQDSU900CktLabels().GetCfgID()}},
      {"feature flags", &CZQJobTransfer::SendFeatureFlags, {CZQSCU640FeatureFlags(kJob, kVersion, 0, firmware).GetCfgID()}},
  };
  const int configInfo = CZQSCUConfigInfo::SCU_CONFIG_INFO;
  auto tables = [&] {
    std::map<int, std::pair<uint16_t, std::vector<uint8_t>>> all;
    for (int cfg = 0; cfg < 256; ++cfg)
      if (const auto t = sim.GetTable(0, static_cast<uint8_t>(cfg))) all[cfg] = {t->active, t->bytes};
    return all;
  };
  ConnectAndOpen();
  ASSERT_NO_THROW(Send());
  const auto sent = tables();
  CZQJobInfo info(kJob, kVersion);
  CZQJobInfoContext context(info);
  theApp.SetJobContext(&context);
  CZQJobData data;
  CZQJobDataTransfer source(data);
  link.SetConfigMode();
  for (const auto& send : sends) {
    SCOPED_TRACE(send.name);
    // The tables the update writes in a state no send leaves: the
    // simulator's pattern, no entry in use; the configuration information
    // zeros.
    for (int cfg : send.written) {
      const auto& [active, bytes] = sent.at(cfg);
      ASSERT_GT(active, 0) << cfg;
      const auto table = *sim.GetTable(0, static_cast<uint8_t>(cfg));
      sim.AddTable(0, static_cast<uint8_t>(cfg), table.entrySize, table.maxEntries, 0);
    }
    auto config = *sim.GetTable(0, configInfo);
    std::fill(config.bytes.begin(), config.bytes.end(), 0);
    sim.SetTable(0, configInfo, config);
    const auto before = tables();
    ASSERT_NO_THROW(send.send(link, source));
    const auto after = tables();
    std::set<int> changed;
    for (const auto& [cfg, table] : after)
      if (!before.count(cfg) || before.at(cfg) != table) changed.insert(cfg);
    std::set<int> expected(send.written.begin(), send.written.end());
    expected.insert(configInfo);
    EXPECT_EQ(changed, expected);
    for (int cfg : send.written) EXPECT_TRUE(after.at(cfg) == sent.at(cfg)) << "table " << cfg;
    // The configuration information now names the job.
    EXPECT_NE(after.at(configInfo).second, std::vector<uint8_t>(after.at(configInfo).second.size(), 0));
  }
  link.ExitConfigMode(true);
}

}  // namespace
