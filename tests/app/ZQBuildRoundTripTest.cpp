// What comes back is what went out: every sample job version, and the job
// grown to a quarter of the product's limits and to the limits, sent to the
// simulated panel and got back (Send Job, Get Job), and exported to a job
// archive and imported again (Export Job, Import Job), each through the job
// document's commands, gives a new version whose build is byte-equal to the
// original's. Only the configuration information's time stamps, version
// number and version GUID (the new version is another version of the job)
// may differ.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQArchiveLosses.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQStrings.h"
#include "database/maintenance/ZQJobTables.h"
#include "database/recordsets/SetStatusFlags.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQTreeModel.h"
#include "structs/ZQTMUIntvlDefs.h"
#include "structs/ZQTMUIntvlRanges.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQBuildCompare.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimJob.h"
#include "tests/support/ZQScaleJob.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640JobDetails.h"
#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "app/jobdoc/ZQAddConvCkt.h"
#include "app/jobdoc/ZQAddDev.h"
#include "jobmodel/ZQNodeBase.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQVwDevLoop.h"

namespace {

constexpr uint32_t kFirmware = 0x0201000C;

// The shell of the job document with the panel link of the case.
class CZQRoundTripShell : public CZQTestDocShell {
public:
  CZQLink* GetLink() override { return link; }
  CZQLink* link = nullptr;
};

// A simulated panel loaded for one job version, and the program's link to it.
struct SPanel {
  SPanel(const std::string& dbPath, int16_t job, int16_t version) {
    ZQLoadPanelForJob(sim, dbPath, job, version, kFirmware);
    // Without a configuration password and a valid mode: Send Job sends.
    auto pw = *sim.GetTable(0, 170);
    pw.bytes[5] = 0xFF;
    sim.SetTable(0, 170, pw);
    link.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
    link.SetHost(&host);
    link.SetPasscodePrompt(&prompt);
    link.SetPortName(sim.SlavePath());
    link.SetPauses(0, 0);
    sim.Start();
    link.SetLinkActive(true);
  }
  ~SPanel() {
    try {
      link.SetLinkActive(false);
    } catch (const CZQError&) {
    }
    sim.Stop();
  }
  SPanel(const SPanel&) = delete;
  SPanel& operator=(const SPanel&) = delete;

  CZQPanelSim sim;
  CZQTestLinkHost host;
  CZQTestPasscodePrompt prompt;
  CZQLink link;
};

class BuildRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    ZQOpenAppDatabase(fx, db);
    doc = std::make_unique<CZQJobDoc>(&shell, &db);
  }
  void TearDown() override {
    tree.reset();
    doc.reset();
    theApp.SetDatabase(nullptr);
    db.Close();
    ZQTestPrompt().Clear();
  }

  // Send Job of the version to the panel, the document connected to it:
  // whether the send reported its success (message 207).
  bool Send(SPanel& panel, int16_t job, int16_t version) {
    theApp.SetDatabase(&db);  // the panel's loader had a database of its own
    EXPECT_EQ(panel.link.GetLinkStatus(), LINK_ONLINE);
    shell.link = &panel.link;
    shell.linkUp = true;
    doc->SetActiveJob(job, version);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);  // send
    doc->OnSendJob();
    return ZQTestPrompt().WasShown(207);
  }
  // Get Job from the panel into a new version of the job, then the document
  // disconnected: whether the get reported its success (message 206).
  bool Get() {
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);  // the version is in the database: a new one
    shell.newVersion = ZQNewVersionResult{"getter", "from panel"};
    doc->OnGetJob();
    shell.link = nullptr;
    shell.linkUp = false;
    return ZQTestPrompt().WasShown(206);
  }

  // Send Job, then Get Job into a new version of the job: that version.
  int16_t SendAndGet(int16_t job, int16_t version) {
    SPanel panel(fx.Path(), job, version);
    EXPECT_TRUE(Send(panel, job, version)) << Shown();
    EXPECT_TRUE(Get()) << Shown();
    EXPECT_TRUE(panel.sim.GetStats().errors.empty());
    EXPECT_EQ(doc->GetOpenJobID(), job);
    return doc->GetOpenVersionNo();
  }

  // Export Job to a job archive, then Import Job of it: the new version.
  int16_t ExportAndImport(int16_t job, int16_t version) {
    doc->SetActiveJob(job, version);
    shell.file = ZQFileChoice{dir.File("J" + std::to_string(job) + "-" + std::to_string(version) + ".zq7job"), 1};
    ZQTestPrompt().Clear();
    doc->OnExportJob();
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);  // the version is in the database: a new one
    shell.newVersion = ZQNewVersionResult{"importer", "from archive"};
    doc->OnImportJob();
    EXPECT_TRUE(ZQTestPrompt().WasShown(149)) << Shown();
    EXPECT_EQ(doc->GetOpenJobID(), job);
    return doc->GetOpenVersionNo();
  }

  // Export Job to a job database, then Import Job of it: the new version.
  int16_t ExportAndImportDatabase(int16_t job, int16_t version) {
    doc->SetActiveJob(job, version);
    const std::string path = dir.File("J" + std::to_string(job) + "-" + std::to_string(version) + ".mdb");
    shell.file = ZQFileChoice{path, 2};
    ZQTestPrompt().Clear();
    doc->OnExportJob();
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);  // the version is in the database: a new one
    shell.newVersion = ZQNewVersionResult{"importer", "from job database"};
    shell.chooser = ZQJobChoice{job, version};  // the version the export holds
    doc->ImportJobFile(path);
    EXPECT_EQ(doc->GetOpenJobID(), job) << Shown();
    EXPECT_NE(doc->GetOpenVersionNo(), version) << Shown();
    return doc->GetOpenVersionNo();
  }

  // The differences between the builds of the two versions.
  std::vector<std::string> Differences(int16_t job, int16_t original, int16_t copy) {
    CZQJobData a, b;
    ZQBuildForCompare(a, job, original, kFirmware);
    EXPECT_EQ(ZQEntriesBeyondCapacity(a), std::vector<std::string>{});
    ZQBuildForCompare(b, job, copy, kFirmware);
    ZQBuildCompareOptions options;
    options.ignoreVersionGUID = true;
    return ZQCompareBuilds(a, b, options);
  }

  // Both round trips of one version.
  void RoundTrips(int16_t job, int16_t version) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double>(b - a).count();
    };
    const auto t0 = Clock::now();
    const int16_t imported = ExportAndImport(job, version);
    ASSERT_NE(imported, version);
    const auto t1 = Clock::now();
    EXPECT_EQ(Differences(job, version, imported), std::vector<std::string>{}) << "Export Job, Import Job";
    const auto t2 = Clock::now();
    const int16_t got = SendAndGet(job, version);
    ASSERT_NE(got, version);
    const auto t3 = Clock::now();
    EXPECT_EQ(Differences(job, version, got), std::vector<std::string>{}) << "Send Job, Get Job";
    const auto t4 = Clock::now();
    std::printf("job %d version %d: archive %.1f s, send and get %.1f s, comparisons %.1f s\n", job, version,
                seconds(t0, t1), seconds(t2, t3), seconds(t1, t2) + seconds(t3, t4));
  }

  // The job grown with the program's own code (the Add Devices dialog's
  // model), then both round trips.
  void GrowAndRoundTrip(const SZQJobScale& scale) {
    const auto start = std::chrono::steady_clock::now();
    ZQGrowScaleJob(db, scale);
    const auto grown = std::chrono::steady_clock::now();
    RoundTrips(kZQScaleJobID, kZQScaleVersionNo);
    const auto end = std::chrono::steady_clock::now();
    std::printf("%s job: grown in %.1f s, both round trips in %.1f s\n", scale.name,
                std::chrono::duration<double>(grown - start).count(), std::chrono::duration<double>(end - grown).count());
  }

  // The job details form as the job tree shows it: the version open in the
  // document, changeable, its tree built, and the form of the tree's "Job
  // Details" item made as the node table makes it.
  std::unique_ptr<CZQVw640JobDetails> JobDetailsForm(int16_t job, int16_t version) {
    db.Execute(ZQFormat("UPDATE JobVersions SET Status = 0 WHERE JobID = %d AND VersionNo = %d", job, version));
    if (!tree) tree = std::make_unique<CZQJobNodeTree>(*doc);
    doc->SetActiveJob(job, version);
    doc->SetWriteProtected(false);
    doc->RefreshAll();
    CZQNodeBase* node = FindNode(tree->GetModel(), nullptr, "Job Details: ");
    EXPECT_NE(node, nullptr);
    if (!node) return nullptr;
    std::unique_ptr<CZQVwBase> view = ZQFindNodeView(*node)->make(*node);
    view->CreateOffScreen(node);
    auto* form = dynamic_cast<CZQVw640JobDetails*>(view.release());
    EXPECT_NE(form, nullptr);
    return std::unique_ptr<CZQVw640JobDetails>(form);
  }
  static CZQNodeBase* FindNode(CZQTreeModel* m, IZQTreeSink::Item parent, const std::string& prefix) {
    for (IZQTreeSink::Item item = m ? m->GetFirstChild(parent) : nullptr; item; item = m->GetNextSibling(item)) {
      if (m->GetText(item).rfind(prefix, 0) == 0) return m->GetNode(item);
      if (CZQNodeBase* found = FindNode(m, item, prefix)) return found;
    }
    return nullptr;
  }

  // The loop list of an AP loop added to the main CPU of sample job 2
  // (product type 6), as Get Job brings one from a panel: its loop number,
  // or -1 when the tree has no such loop.
  int ShowApLoopOfJob2(CZQVwDevLoop& view) {
    db.Execute(
        "INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (2, 1, 2, 7, 0, 60)");
    const int loopNo = static_cast<int>(
        db.GetValue("SELECT MIN(LoopNo) FROM LoopConfig WHERE JobID = 2 AND VersionNo = 1 AND LoopType = 7").AsInt());
    return ShowLoop(view, 2, 1, loopNo) ? loopNo : -1;
  }
  // The loop list of a loop of a version, the version changeable and its
  // tree built: whether the tree has the loop.
  bool ShowLoop(CZQVwDevLoop& view, int16_t job, int16_t version, int loopNo) {
    db.Execute(ZQFormat("UPDATE JobVersions SET Status = 0 WHERE JobID = %d", job));
    tree = std::make_unique<CZQJobNodeTree>(*doc);
    doc->SetActiveJob(job, version);
    doc->SetWriteProtected(false);
    doc->RefreshAll();
    CZQNodeBase* node = FindNode(tree->GetModel(), nullptr, "Loop " + std::to_string(loopNo));
    if (!node) return false;
    view.SetNode(node);
    view.InitView(&loopPane, nullptr);
    return true;
  }
  // One device of the type with the process type, added through Add Devices
  // on the view's loop at the first free address.
  void AddDevice(CZQVwDevLoop& view, int devType, int processType) {
    CZQAddDev p(view);
    for (size_t i = 0; i < p.DevTypes().entries.size(); ++i)
      if (p.DevTypes().entries[i].data == static_cast<uint32_t>(devType)) p.SelectDevType(static_cast<int>(i));
    ASSERT_EQ(p.SelectedDevType(), devType);
    for (size_t i = 0; i < p.ProcessTypes().entries.size(); ++i)
      if (p.ProcessTypes().entries[i].data == static_cast<uint32_t>(processType)) p.SelectProcess(static_cast<int>(i));
    ASSERT_EQ(p.ProcessTypes().entries.at(static_cast<size_t>(p.ProcessTypes().selected)).data,
              static_cast<uint32_t>(processType));
    p.SelectAddress(0);
    ASSERT_TRUE(p.Add(1)) << Shown();
  }

  std::string Shown() { return ZQTestPrompt().ShownTexts(); }

  CZQJobFixture fx;
  CZQTempDir dir;
  CZQDatabase db;
  CZQRoundTripShell shell;
  std::unique_ptr<CZQJobDoc> doc;
  std::unique_ptr<CZQJobNodeTree> tree;
  CZQFakeCorrsPane loopPane;  // the pane of ShowApLoopOfJob2's list
};

// One case: a sample version, or job 2 grown to a scale first.
struct SRoundTripCase {
  const char* name;
  int16_t job, version;
  const SZQJobScale* scale;
};
const SRoundTripCase kCases[] = {
    {"Job1_1", 1, 1, nullptr},
    {"Job2_1", 2, 1, nullptr},
    {"Job3_1", 3, 1, nullptr},
    {"Job3_2", 3, 2, nullptr},
    {"Job4_1", 4, 1, nullptr},
    {"QuarterOfTheLimits", kZQScaleJobID, kZQScaleVersionNo, &kZQScaleQuarter},
    {"AtTheLimits", kZQScaleJobID, kZQScaleVersionNo, &kZQScaleLimit},
};

class BuildRoundTripOf : public BuildRoundTrip, public ::testing::WithParamInterface<SRoundTripCase> {};

TEST_P(BuildRoundTripOf, SendAndGetAndArchiveAndImportGiveTheSameBuild) {
  const SRoundTripCase& c = GetParam();
  if (c.scale) {
    GrowAndRoundTrip(*c.scale);
  } else {
    RoundTrips(c.job, c.version);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, BuildRoundTripOf, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases are every sample version of the products with a structure set.
TEST_F(BuildRoundTrip, TheCasesAreEverySampleVersion) {
  const std::vector<std::pair<int16_t, int16_t>> versions = ZQKrSampleVersions(fx.Path());
  std::vector<std::pair<int16_t, int16_t>> cases;
  for (const SRoundTripCase& c : kCases)
    if (!c.scale) cases.emplace_back(c.job, c.version);
  EXPECT_EQ(cases, versions);
}

// What no view of the job's product shows, and no table of its panel can
// bring back, does not reach the panel either: sample job 1 (product type
// 5) builds the same tables with and without each of these rows.
TEST_F(BuildRoundTrip, RowsTheProductCannotCarryDoNotReachThePanel) {
  const struct {
    const char* what;
    const char* without;  // the version as the views leave it
    const char* with;     // the same with the rows no view shows
  } cases[] = {
      {"a hazard zone with an output",
       "DELETE FROM HazardOptCkts WHERE JobID = 1 AND VersionNo = 1;"
       "DELETE FROM HazardIptCkts WHERE JobID = 1 AND VersionNo = 1;"
       "DELETE FROM HazardZones WHERE JobID = 1 AND VersionNo = 1",
       "INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag) VALUES (1, 1, 0, 'Server room');"
       "INSERT INTO HazardOptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (1, 1, 0, 1, 3)"},
      {"a proving group",
       "DELETE FROM ProvingIpts WHERE JobID = 1 AND VersionNo = 1;"
       "DELETE FROM DisplayProvingCtrl WHERE JobID = 1 AND VersionNo = 1;"
       "DELETE FROM LedProvingStat WHERE JobID = 1 AND VersionNo = 1;"
       "DELETE FROM ProvingCtrl WHERE JobID = 1 AND VersionNo = 1",
       "INSERT INTO ProvingCtrl (JobID, VersionNo, ProvingGrp, OptCkt, Tag) VALUES (1, 1, 0, 1, 'Sprinkler')"},
      {"sensitivities of a heat detector without sensitivity levels",
       "UPDATE InputCircuits SET DaySens = 0, NightSens = 0 WHERE JobID = 1 AND VersionNo = 1 AND DevType = 2326",
       "UPDATE InputCircuits SET DaySens = 29, NightSens = 29 WHERE JobID = 1 AND VersionNo = 1 AND DevType = 2326"},
  };
  ASSERT_GT(db.GetValue("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND DevType = 2326")
                .AsInt(),
            0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = [&](const std::string& statements) {
      size_t start = 0;
      while (start < statements.size()) {
        const size_t end = std::min(statements.find(';', start), statements.size());
        db.Execute(statements.substr(start, end - start));
        start = end + 1;
      }
    };
    run(c.without);
    CZQJobData without, with;
    ZQBuildForCompare(without, 1, 1, kFirmware);
    run(c.with);
    ZQBuildForCompare(with, 1, 1, kFirmware);
    EXPECT_EQ(ZQCompareBuilds(without, with), std::vector<std::string>{});
  }
}

// Items that share their LED groups put several LEDs on one group: a copy
// of the DLM-6400's "96 LED Frame" (CPU 1, frame 1) as frame 2 shows the
// common status of LED 4 (LED group 15) there too. A job database written
// elsewhere, or imported, may store those LEDs in another order: the version
// builds the same tables either way, each group's LEDs by frame and LED.
TEST_F(BuildRoundTrip, LedsSharingAGroupBuildAlikeWhateverOrderTheyAreStoredIn) {
  db.Execute("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) SELECT JobID, VersionNo, CPUNo, "
             "2, FrameType FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1");
  db.Execute("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, 1, 1, 2, 4, 15)");
  ASSERT_EQ(db.GetValue("SELECT COUNT(*) FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND "
                        "FrameNo > 0 AND LedGrp = 15")
                .AsInt(),
            2);
  CZQJobData stored, reversed;
  ZQBuildForCompare(stored, 1, 1, kFirmware);
  db.Execute("CREATE TEMP TABLE Leds AS SELECT * FROM LedLookup WHERE JobID = 1 AND VersionNo = 1");
  db.Execute("DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1");
  db.Execute("INSERT INTO LedLookup SELECT * FROM Leds ORDER BY CPUNo DESC, FrameNo DESC, LedNo DESC");
  db.Execute("DROP TABLE Leds");
  ZQBuildForCompare(reversed, 1, 1, kFirmware);
  EXPECT_EQ(ZQCompareBuilds(stored, reversed), std::vector<std::string>{});
}

// An AP loop of the main CPU of sample job 2 (product type 6), as Get Job
// brings one from a panel, and on it CP devices added through Add Devices,
// a detector with a process type that has no polling weight of its own
// (heat alarm): Validate Job checks the DAVO load without a trap, and the
// loop's device tables come back from an archive.
TEST_F(BuildRoundTrip, CpDevicesOnAnApLoopBuildAndComeBack) {
  CZQVwDevLoop view;
  const int loopNo = ShowApLoopOfJob2(view);
  ASSERT_GE(loopNo, 0);
  AddDevice(view, 259, 12);  // CP photo detector, heat alarm
  AddDevice(view, 263, 15);  // CP relay module, relay
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(db.GetValue(ZQFormat("SELECT (SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND "
                                 "LoopNo = %d AND ProcessType = 12) + (SELECT COUNT(*) FROM OutputCircuits WHERE "
                                 "JobID = 2 AND VersionNo = 1 AND LoopNo = %d AND ProcessType = 15)",
                                 loopNo, loopNo))
                .AsInt(),
            2);

  ZQTestPrompt().Clear();
  doc->OnValidateJob();
  EXPECT_EQ(theApp.GetWarnErrList().GetErrorCount(), 0) << Shown();
  const int16_t imported = ExportAndImport(2, 1);
  ASSERT_NE(imported, 1);
  EXPECT_EQ(Differences(2, 1, imported), std::vector<std::string>{});
}

// A second I/O loop (loop type 5) of the main CPU of sample job 3 version 1
// (product type 5), as Get Job brings one from a panel, and on it the
// circuits of an adder added through Add circuit adders: the panel counts
// the addresses of every output on such a loop from 0, relays as well as
// signals, so Get Job and Import Job bring each output back at the address
// it was sent from; a relay at address 1 no longer comes back at 0, which
// refused the whole version ("Bad DevAddr for output circuit number ...").
class IOLoopRoundTripOf : public BuildRoundTrip, public ::testing::WithParamInterface<int> {};

TEST_P(IOLoopRoundTripOf, OutputsOfAnAdderComeBackAtTheirAddresses) {
  const int adderType = GetParam();
  db.Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (3, 1, 1, 5, 0, 0)");
  CZQVwDevLoop view;
  ASSERT_TRUE(ShowLoop(view, 3, 1, 1));
  CZQAddConvCkt p(view);
  for (size_t i = 0; i < p.Types().size(); ++i)
    if (p.Types()[i].data == adderType) p.SetSelection(static_cast<int>(i));
  ASSERT_TRUE(p.CanAdd() && p.Types()[static_cast<size_t>(p.GetSelection())].data == adderType);
  ASSERT_TRUE(p.Add()) << Shown();
  ASSERT_EQ(db.GetValue("SELECT COUNT(*) || ':' || MIN(DevAddr) FROM OutputCircuits WHERE JobID = 3 AND VersionNo = 1 "
                        "AND LoopNo = 1")
                .AsText(),
            "4:1");
  RoundTrips(3, 1);
}

INSTANTIATE_TEST_SUITE_P(AdderTypes, IOLoopRoundTripOf, ::testing::Values(3, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 3 ? "Relays" : "Signals");
                         });

// The ZQ-640 panel counts the addresses of the outputs on a loop of type 5
// from 0: the build sends DevAddr - 1 there. Sample job 4's signal circuits
// (514, at 1 to 4) on its loop 0 made a loop of type 1, as a version from
// outside may hold it: sent at their own addresses, they come back at them
// from a job archive and from the panel, not one address up.
TEST_F(BuildRoundTrip, OutputsComeBackAtTheirAddressesWhateverTheirLoopsType) {
  const auto addresses = [&](int16_t version) {
    std::string at;
    CZQSqliteDb raw(fx.Path(), true);
    for (const auto& row : raw.Rows(ZQFormat("SELECT DevAddr FROM OutputCircuits WHERE JobID = 4 AND VersionNo = %d "
                                             "AND LoopNo = 0 ORDER BY DevAddr",
                                             version)))
      at += row[0] + " ";
    return at;
  };
  for (const int loopType : {5, 1}) {
    SCOPED_TRACE(loopType);
    db.Execute(ZQFormat("UPDATE LoopConfig SET LoopType = %d WHERE JobID = 4 AND VersionNo = 1 AND LoopNo = 0", loopType));
    ASSERT_EQ(addresses(1), "1 2 3 4 ");
    const int16_t imported = ExportAndImport(4, 1);
    ASSERT_NE(imported, 1);
    EXPECT_EQ(addresses(imported), "1 2 3 4 ");
    EXPECT_EQ(Differences(4, 1, imported), std::vector<std::string>{}) << "Export Job, Import Job";
    const int16_t got = SendAndGet(4, 1);
    ASSERT_NE(got, 1);
    EXPECT_EQ(addresses(got), "1 2 3 4 ");
    EXPECT_EQ(Differences(4, 1, got), std::vector<std::string>{}) << "Send Job, Get Job";
  }
}

// Output process types past the panel's four bits (auxiliary relay, general
// alarm signal, releasing solenoid) of a relay module added through Add
// Devices on an AP loop of sample job 2: Validate Job refuses the job naming
// the circuit, where the build used to send them as types 0-2.
TEST_F(BuildRoundTrip, OutputProcessTypesPastThePanelsFieldAreRefused) {
  CZQVwDevLoop view;
  const int loopNo = ShowApLoopOfJob2(view);
  ASSERT_GE(loopNo, 0);
  AddDevice(view, 263, 17);  // CP relay module, general alarm signal
  ASSERT_FALSE(HasFatalFailure());
  const std::string where = ZQFormat("JobID = 2 AND VersionNo = 1 AND LoopNo = %d AND DevType = 263", loopNo);
  const int cktNo = static_cast<int>(db.GetValue("SELECT CktNo FROM OutputCircuits WHERE " + where).AsInt());
  // Add Devices offers 17 and 18, the loop list's Type cell 16 to 18 too.
  for (const int processType : {17, 16, 18, 15}) {
    SCOPED_TRACE(processType);
    db.Execute(ZQFormat("UPDATE OutputCircuits SET ProcessType = %d WHERE ", processType) + where);
    ZQTestPrompt().Clear();
    doc->OnValidateJob();
    const bool refused = Shown().find(ZQFormat("Bad ProcessType for output circuit number %d", cktNo)) != std::string::npos;
    EXPECT_EQ(refused, processType > 15) << Shown();
  }
}

// Another program stored an output zone's process type past the four bits
// of the panel's entry (sample job 1's zone 0): Export Job refuses the
// version naming the table and the zone and writes no file, where it wrote
// the type's other bits as the zone's flags (auxiliary reset among them)
// and Import Job of the file then refused it. 15 and 255 (no process, as a
// panel may give a zone) build and come back.
TEST_F(BuildRoundTrip, OutputZoneProcessTypesPastThePanelsFieldAreRefused) {
  const std::string zone = "FROM OutputZones WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0";
  ASSERT_EQ(db.GetValue("SELECT COUNT(*) " + zone).AsInt(), 1);
  for (const int processType : {16, 1000, 232, 15, 255}) {
    SCOPED_TRACE(processType);
    db.Execute(ZQFormat("UPDATE OutputZones SET ProcessType = %d, Silenceable = 0, AuxReset = 0 ", processType) +
               zone.substr(zone.find("WHERE")));
    doc->SetActiveJob(1, 1);
    const std::string file = dir.File("zone-" + std::to_string(processType) + ".zq7job");
    shell.file = ZQFileChoice{file, 1};
    ZQTestPrompt().Clear();
    doc->OnExportJob();
    const bool refused = (processType > 15 && processType != 255);
    EXPECT_EQ(Shown().find("[OutputZones].ProcessType of output zone 0") != std::string::npos, refused) << Shown();
    EXPECT_EQ(std::filesystem::exists(file), !refused);
    if (refused) continue;
    const int16_t imported = ExportAndImport(1, 1);
    EXPECT_EQ(
        db.GetValue(ZQFormat("SELECT ProcessType FROM OutputZones WHERE JobID = 1 AND VersionNo = %d AND CktNo = 0",
                             imported))
            .AsInt(),
        processType);
  }
}

// Another program put a second device of a loop's protocol at an address a
// device holds: a detector at the address of job 1's elevator recall (AP
// devices, loop 1, address 20), and a relay module at the address of job 3
// version 2's input module (CP devices, loop 2, address 3). The loop's
// device table has one entry an address, so Export Job and Send Job refuse
// the version naming the table and the address, and write no file and send
// nothing, where they sent one of the two devices only. Devices that take
// two addresses (job 3 version 2's detector at 2 and 202) each have their
// own entry: the sample versions build.
TEST_F(BuildRoundTrip, TwoDevicesAtOneAddressOfALoopAreRefused) {
  const struct {
    const char* what;
    int16_t job, version;
    const char* second;  // the other program's row
    const char* table;
    const char* address;
  } cases[] = {
      {"a detector at an AP output's address", 1, 1,
       "INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
       "SELECT 1, 1, MAX(CktNo) + 1, 1, 20, 2304, 0, 'Filled' FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1",
       "gLCUDevInfoAP", "DevAddr 20 of two devices"},
      {"a relay module at a CP input's address", 3, 2,
       "INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
       "SELECT 3, 2, MAX(CktNo) + 1, 2, 3, 263, 15, 'Filled' FROM OutputCircuits WHERE JobID = 3 AND VersionNo = 2",
       "gLCUDevInfoCP", "DevAddr 3 of two devices"},
  };
  // The device the second one would have hidden stands there.
  ASSERT_EQ(db.GetValue("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 1 AND "
                        "DevAddr = 20 AND DevType / 256 = 9")
                .AsInt(),
            1);
  ASSERT_EQ(db.GetValue("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 3 AND VersionNo = 2 AND LoopNo = 2 AND "
                        "DevAddr = 3 AND DevType / 256 = 1")
                .AsInt(),
            1);
  const auto tablesOf = [](const CZQPanelSim& sim) {
    std::map<uint32_t, std::pair<uint16_t, std::vector<uint8_t>>> held;
    for (const auto& [key, t] : sim.GetTables()) held[key] = {t.active, t.bytes};
    return held;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto refusedNaming = [&] {
      EXPECT_NE(Shown().find(c.table), std::string::npos) << Shown();
      EXPECT_NE(Shown().find(c.address), std::string::npos) << Shown();
    };
    {
      // The panel holds the version as it was; then the second device.
      SPanel panel(fx.Path(), c.job, c.version);
      const auto before = tablesOf(panel.sim);
      db.Execute(c.second);
      EXPECT_FALSE(Send(panel, c.job, c.version));
      refusedNaming();
      EXPECT_EQ(panel.sim.GetStats().cfgRequests, 0);
      EXPECT_TRUE(tablesOf(panel.sim) == before);
      shell.link = nullptr;
      shell.linkUp = false;
    }
    doc->SetActiveJob(c.job, c.version);
    const std::string path = dir.File(ZQFormat("two-at-%d-%d.zq7job", c.job, c.version));
    shell.file = ZQFileChoice{path, 1};
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDOK);  // what the archive cannot carry: write it
    doc->OnExportJob();
    refusedNaming();
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// A coded system whose inputs have no code yet still reaches the panel as
// one: its outputs' not-coded mark is built only for a coded system. What
// comes back is a coded system with that mark, for Get Job as for Import
// Job (both extract the same tables).
TEST_F(BuildRoundTrip, ACodedSystemWithoutCodedInputsComesBackCoded) {
  db.Execute("UPDATE Options SET CodedSystem = 1 WHERE JobID = 1 AND VersionNo = 1");
  db.Execute("UPDATE InputCircuits SET Code = 0 WHERE JobID = 1 AND VersionNo = 1");
  db.Execute("UPDATE OutputCircuits SET NonCoded = (CktNo = 0) WHERE JobID = 1 AND VersionNo = 1");
  const int16_t imported = ExportAndImport(1, 1);
  ASSERT_NE(imported, 1);
  EXPECT_EQ(Differences(1, 1, imported), std::vector<std::string>{});
  EXPECT_EQ(
      db.GetValue(ZQFormat("SELECT CodedSystem FROM Options WHERE JobID = 1 AND VersionNo = %d", imported)).AsInt(), 1);
}

// The remote-switch table carries an input's switch function as a 16-bit
// word. A remote switch comes back whole from an archive (the extraction of
// Get Job);
// a word that names no switch function (0x0102) is refused as it stands,
// naming it, and nothing is written: it is never taken for function 2.
TEST_F(BuildRoundTrip, ARemoteSwitchComesBackAndAWordOfNoFunctionIsRefused) {
  // Input 1 of sample job 3 version 2 (a module) made a remote switch of
  // function 2, Signal Silence.
  db.Execute("UPDATE InputCircuits SET ProcessType = 8, RemoteSw = 2 WHERE JobID = 3 AND VersionNo = 2 AND CktNo = 1");
  const auto remoteSw = [&](int16_t version) {
    return db.GetValue(ZQFormat("SELECT RemoteSw FROM InputCircuits WHERE JobID = 3 AND VersionNo = %d AND CktNo = 1",
                                version))
        .AsInt();
  };
  const int16_t imported = ExportAndImport(3, 2);
  ASSERT_NE(imported, 2);
  EXPECT_EQ(remoteSw(imported), 2);
  EXPECT_EQ(Differences(3, 2, imported), std::vector<std::string>{});

  // Sent to the panel, then the panel's word damaged and the job got back.
  SPanel panel(fx.Path(), 3, 2);
  ASSERT_TRUE(Send(panel, 3, 2)) << Shown();
  int node = 0;
  while (node < 64 && !(panel.sim.GetTable(static_cast<uint8_t>(node), 48) &&
                        panel.sim.GetTable(static_cast<uint8_t>(node), 48)->active > 0))
    ++node;
  ASSERT_LT(node, 64);
  CZQPanelSim::Table table = *panel.sim.GetTable(static_cast<uint8_t>(node), 48);
  // Entry 0: the input's CktNo, then the word of function 2 in the panel's
  // byte order; its other byte becomes 1.
  ASSERT_TRUE((table.bytes[2] == 0 && table.bytes[3] == 2) || (table.bytes[2] == 2 && table.bytes[3] == 0));
  table.bytes[table.bytes[2] == 0 ? 2 : 3] = 1;
  panel.sim.SetTable(static_cast<uint8_t>(node), 48, table);
  const long long versions = db.GetValue("SELECT COUNT(*) FROM JobVersions WHERE JobID = 3").AsInt();
  const long long inputs = db.GetValue("SELECT COUNT(*) FROM InputCircuits").AsInt();
  EXPECT_FALSE(Get()) << Shown();
  EXPECT_NE(Shown().find("Invalid value in RemoteSw 258 of input 1"), std::string::npos) << Shown();
  EXPECT_EQ(db.GetValue("SELECT COUNT(*) FROM JobVersions WHERE JobID = 3").AsInt(), versions);
  EXPECT_EQ(db.GetValue("SELECT COUNT(*) FROM InputCircuits").AsInt(), inputs);
}

// ---------------------------------------------------------------- the Add dialogs

// What the Add dialogs of the job tree add to a sample version, as the user
// adds it there: annunciators of every type the product offers (the LCD
// annunciators beside the one the job has, five of them on the internal
// and five on the external bus), every display adder type the
// annunciators' Add Display Adder offers, input and output messages, and
// a 96 LED frame on the main display of CPU 8 when the seventh DL5000
// annunciator took that CPU (its display starts with that frame: it has no
// standard switches and LEDs, and none come back).
enum class EAdded {
  Annunciators,
  FiveLcdAnnunciators,
  FiveRemoteLcdAnnunciators,
  DisplayAdders,
  Messages,
  FrameOnTheMainDisplayOfADL5000
};

struct SAddedCase {
  const char* name;
  int16_t job;
  EAdded added;
};

class AddedPartsRoundTripOf : public BuildRoundTrip, public ::testing::WithParamInterface<SAddedCase> {
protected:
  // The version open in the document, changeable, with its tree.
  void OpenChangeable(int16_t job, int16_t version) {
    db.Execute(ZQFormat("UPDATE JobVersions SET Status = 0 WHERE JobID = %d AND VersionNo = %d", job, version));
    if (!tree) tree = std::make_unique<CZQJobNodeTree>(*doc);
    doc->SetActiveJob(job, version);
    doc->SetWriteProtected(false);
    doc->RefreshAll();
  }
  // The display nodes of the annunciators the tree shows.
  std::vector<CZQNodeBase*> Displays() {
    std::vector<CZQNodeBase*> displays;
    CZQTreeModel* m = tree->GetModel();
    for (IZQTreeSink::Item job = m->GetFirstChild(nullptr); job; job = m->GetNextSibling(job))
      for (IZQTreeSink::Item item = m->GetFirstChild(job); item; item = m->GetNextSibling(item))
        if (CZQNodeBase* node = m->GetNode(item); node && node->GetCPUNo() != 0 && node->GetCPUType() >= 16 &&
                                                  node->GetCPUType() <= 20)
          displays.push_back(node);
    return displays;
  }
  void AddAnnunciators(uint8_t cpuType, int number) {
    CZQAddAnnunciatorPresenter p(nullptr, cpuType);
    ASSERT_EQ(p.SelectedCPUType(), cpuType);
    p.number = std::to_string(number);
    int added = 0;
    ASSERT_TRUE(p.OnAdd(nullptr, &added));
    EXPECT_EQ(added, number) << "CPU type " << int{cpuType} << ": " << Shown();
  }
  void Add(EAdded what) {
    ZQTestPrompt().Clear();
    switch (what) {
      case EAdded::Annunciators: {
        std::vector<int> types;
        const CZQAddAnnunciatorPresenter dialog(nullptr, 0);
        for (const ZQAddTypeEntry& e : dialog.Types()) types.push_back(e.data);
        ASSERT_FALSE(types.empty());
        // Two of each type, as far as the panel's eight places hold them:
        // seven annunciators and the main display, which the fire CPU
        // drives on CPU 8.
        int room = 8 - static_cast<int>(
                           db.GetValue(ZQFormat("SELECT COUNT(*) FROM CPUConfig WHERE JobID = %d AND VersionNo = 1 "
                                                "AND CPUType IN (16, 19, 20)",
                                                doc->GetOpenJobID()))
                               .AsInt()) -
                   1;
        for (int type : types) {
          const int number = std::min(2, room);
          if (number > 0) AddAnnunciators(static_cast<uint8_t>(type), number);
          room -= number;
        }
        break;
      }
      case EAdded::FiveLcdAnnunciators:
        AddAnnunciators(19, 5);
        break;
      case EAdded::FiveRemoteLcdAnnunciators:
        AddAnnunciators(20, 5);
        break;
      case EAdded::DisplayAdders: {
        // Each type offered on the first annunciator, spread over the
        // annunciators where they fit.
        const std::vector<CZQNodeBase*> displays = Displays();
        ASSERT_FALSE(displays.empty());
        std::vector<int> types;
        const CZQAddDispFramePresenter dialog(displays[0], displays[0]->GetCPUType());
        for (const ZQAddTypeEntry& e : dialog.Types()) types.push_back(e.data);
        ASSERT_FALSE(types.empty());
        size_t next = 0;
        for (int type : types) {
          bool added = false;
          for (size_t tries = 0; tries < displays.size() && !added; ++tries, ++next) {
            CZQNodeBase* display = displays[next % displays.size()];
            CZQAddDispFramePresenter p(display, display->GetCPUType());
            for (size_t i = 0; i < p.Types().size(); ++i)
              if (p.Types()[i].data == type) p.SelectType(static_cast<int>(i));
            if (p.GetTypeSelection() < 0 || p.Types()[static_cast<size_t>(p.GetTypeSelection())].data != type)
              continue;
            ZQTestPrompt().Clear();
            added = p.OnAdd();
          }
          EXPECT_TRUE(added) << "adder type " << type << ": " << Shown();
        }
        ZQTestPrompt().Clear();
        break;
      }
      case EAdded::FrameOnTheMainDisplayOfADL5000: {
        // A DL-5000 on CPU 8, the main display's number, as an earlier
        // release added it (Add Annunciators no longer gives that number).
        db.Execute(ZQFormat("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (%d, 1, 8, 16, '')",
                            doc->GetOpenJobID()));
        doc->RefreshAll();
        ASSERT_EQ(db.GetValue(ZQFormat("SELECT CPUType FROM CPUConfig WHERE JobID = %d AND VersionNo = 1 AND CPUNo = 8",
                                       doc->GetOpenJobID()))
                      .AsInt(),
                  16);
        // The tree keeps the main display's item: the user right-clicks it.
        CZQNodeBase* display = FindNode(tree->GetModel(), nullptr, "Main Display");
        ASSERT_NE(display, nullptr);
        ASSERT_EQ(display->GetCPUNo(), 8);
        CZQAddDispFramePresenter p(display, 16);
        for (size_t i = 0; i < p.Types().size(); ++i)
          if (p.Types()[i].text == "96 LED Frame") p.SelectType(static_cast<int>(i));
        ASSERT_GE(p.GetTypeSelection(), 0);
        ASSERT_TRUE(p.OnAdd()) << Shown();
        ASSERT_EQ(db.GetValue(ZQFormat("SELECT GROUP_CONCAT(FrameNo || ':' || FrameType) FROM DisplayFrames WHERE "
                                       "JobID = %d AND VersionNo = 1 AND CPUNo = 8",
                                       doc->GetOpenJobID()))
                      .AsText(),
                  "0:13");
        break;
      }
      case EAdded::Messages: {
        for (CZQNodeBase* display : Displays()) {
          for (int type : {0, 1}) {
            CZQAddMessagePresenter p(display->GetCPUNo(), type);
            p.line1 = ZQFormat("CPU %d", display->GetCPUNo());
            p.line2 = type == 0 ? "Input" : "Output";
            EXPECT_TRUE(p.OnAdd()) << Shown();
          }
        }
        break;
      }
    }
    EXPECT_EQ(Shown(), "");
  }
  // What the panel's tables carry of the CPUs and their displays, as rows:
  // each CPU with its type, and on the CPUs whose displays the annunciator
  // frame list holds (1 to 8) each display frame with its type, each
  // common-control switch and each LED's place.
  std::vector<std::vector<std::string>> Carried(int16_t job, int16_t version) {
    std::vector<std::vector<std::string>> rows;
    CZQSqliteDb raw(fx.Path(), true);
    const std::string of = ZQFormat(" WHERE JobID = %d AND VersionNo = %d AND CPUNo <= 8 ORDER BY 1, 2, 3", job,
                                    version);
    for (auto& row : raw.Rows(ZQFormat("SELECT 'CPU', CPUNo, CPUType FROM CPUConfig WHERE JobID = %d AND "
                                       "VersionNo = %d ORDER BY 2",
                                       job, version)))
      rows.push_back(row);
    for (const char* select : {"SELECT 'Frame', CPUNo, FrameNo, FrameType FROM DisplayFrames",
                               "SELECT 'Switch', CPUNo, FrameNo, SwitchNo, SwType, Switch FROM SwComCtrl",
                               "SELECT 'LED', CPUNo, FrameNo, LedNo FROM LedLookup"})
      for (auto& row : raw.Rows(select + of)) rows.push_back(row);
    return rows;
  }
};

// The version grown with the Add dialogs comes back from the panel (Send
// Job, Get Job) and from a job archive (Export Job, Import Job) with the
// same CPUs, display frames, switches and LEDs, and builds the same tables
// byte for byte.
TEST_P(AddedPartsRoundTripOf, WhatTheAddDialogsAddComesBackWhole) {
  const SAddedCase& c = GetParam();
  OpenChangeable(c.job, 1);
  Add(c.added);
  tree.reset();
  const int16_t imported = ExportAndImport(c.job, 1);
  ASSERT_NE(imported, 1);
  EXPECT_EQ(Differences(c.job, 1, imported), std::vector<std::string>{}) << "Export Job, Import Job";
  EXPECT_EQ(Carried(c.job, imported), Carried(c.job, 1)) << "Export Job, Import Job";
  const int16_t got = SendAndGet(c.job, 1);
  ASSERT_NE(got, 1);
  EXPECT_EQ(Differences(c.job, 1, got), std::vector<std::string>{}) << "Send Job, Get Job";
  EXPECT_EQ(Carried(c.job, got), Carried(c.job, 1)) << "Send Job, Get Job";
}

const SAddedCase kAddedCases[] = {
    {"Job1_Annunciators", 1, EAdded::Annunciators},
    {"Job1_FiveLcdAnnunciators", 1, EAdded::FiveLcdAnnunciators},
    {"Job1_FiveRemoteLcdAnnunciators", 1, EAdded::FiveRemoteLcdAnnunciators},
    {"Job1_DisplayAdders", 1, EAdded::DisplayAdders},
    {"Job1_Messages", 1, EAdded::Messages},
    {"Job2_Annunciators", 2, EAdded::Annunciators},
    {"Job2_FiveLcdAnnunciators", 2, EAdded::FiveLcdAnnunciators},
    {"Job2_FiveRemoteLcdAnnunciators", 2, EAdded::FiveRemoteLcdAnnunciators},
    {"Job2_DisplayAdders", 2, EAdded::DisplayAdders},
    {"Job2_Messages", 2, EAdded::Messages},
    {"Job2_FrameOnTheMainDisplayOfADL5000", 2, EAdded::FrameOnTheMainDisplayOfADL5000},
};

INSTANTIATE_TEST_SUITE_P(Added, AddedPartsRoundTripOf, ::testing::ValuesIn(kAddedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ranges of the day (interval type 1) in a build: (hour, minute) of
// the start and of the end, -1 for any value.
using SDayRange = std::pair<std::pair<int, int>, std::pair<int, int>>;
std::vector<SDayRange> DayRanges(const CZQJobData& data) {
  std::vector<SDayRange> ranges;
  const auto* defs = dynamic_cast<const CZQTMUIntvlDefs*>(data.FindStruct(CZQTMUIntvlDefs::TMU_INTVL_DEFS));
  EXPECT_NE(defs, nullptr);
  if (!defs) return ranges;
  const CZQTMUIntvlRanges* table = defs->GetRanges();
  using R = CZQTMUIntvlRanges;
  for (int n = defs->GetFirstRange(1); n < defs->GetFirstRange(1) + defs->GetRangeCount(1); ++n) {
    // A type without rows points at range 0, which holds no time.
    if (n == 0) break;
    ranges.push_back({{table->GetField(n, true, R::FIELD_HR), table->GetField(n, true, R::FIELD_MIN)},
                      {table->GetField(n, false, R::FIELD_HR), table->GetField(n, false, R::FIELD_MIN)}});
  }
  return ranges;
}

// Every field of the job details form that the user can leave.
const int kJobDetailsFields[] = {
    CZQVw640JobDetails::IDC_COMMENTS,        CZQVw640JobDetails::IDC_LANGUAGE,
    CZQVw640JobDetails::IDC_MANSIGSIL,       CZQVw640JobDetails::IDC_FIREDRILL,
    CZQVw640JobDetails::IDC_WATERFLOW,       CZQVw640JobDetails::IDC_AUXDISCONNECT,
    CZQVw640JobDetails::IDC_ALMXMITSIL,      CZQVw640JobDetails::IDC_SUBSEQUENT,
    CZQVw640JobDetails::IDC_STROBES,         CZQVw640JobDetails::IDC_COMSUPVRELAY,
    CZQVw640JobDetails::IDC_SIGNALISO,       CZQVw640JobDetails::IDC_TWOSTAGE,
    CZQVw640JobDetails::IDC_GARELAY,         CZQVw640JobDetails::IDC_PAS,
    CZQVw640JobDetails::IDC_EVACCODE,        CZQVw640JobDetails::IDC_MONALERT,
    CZQVw640JobDetails::IDC_LCUDEVFLASH,     CZQVw640JobDetails::IDC_CLASSALOOP,
    CZQVw640JobDetails::IDC_DISABLEAUTOTEST, CZQVw640JobDetails::IDC_ARBUZZSILENCE,
    CZQVw640JobDetails::IDC_AGENCY,          CZQVw640JobDetails::IDC_INHIBIT,
    CZQVw640JobDetails::IDC_AUTOSIGSIL,      CZQVw640JobDetails::IDC_GENERALALARM,
    CZQVw640JobDetails::IDC_POWERFAIL,       CZQVw640JobDetails::IDC_NEWALARM,
    CZQVw640JobDetails::IDC_RESOUND,         CZQVw640JobDetails::IDC_DAYLIGHT,
    CZQVw640JobDetails::IDC_CLOCK,           CZQVw640JobDetails::IDC_PORTPROTOCOL,
    CZQVw640JobDetails::IDC_PORTBAUD,        CZQVw640JobDetails::IDC_AUTOAFTHRS,
    CZQVw640JobDetails::IDC_DAY_STARTHH,     CZQVw640JobDetails::IDC_DAY_STARTMM,
    CZQVw640JobDetails::IDC_DAY_ENDHH,       CZQVw640JobDetails::IDC_DAY_ENDMM,
    CZQVw640JobDetails::IDC_WEEKEND_STARTDAY, CZQVw640JobDetails::IDC_WEEKEND_ENDDAY,
    CZQVw640JobDetails::IDC_WEEKEND_STARTHH, CZQVw640JobDetails::IDC_WEEKEND_STARTMM,
    CZQVw640JobDetails::IDC_WEEKEND_ENDHH,   CZQVw640JobDetails::IDC_WEEKEND_ENDMM,
};

std::vector<SRoundTripCase> SampleCases() {
  std::vector<SRoundTripCase> cases;
  for (const SRoundTripCase& c : kCases)
    if (!c.scale) cases.push_back(c);
  return cases;
}

class JobDetailsRoundTripOf : public BuildRoundTrip, public ::testing::WithParamInterface<SRoundTripCase> {
protected:
  // Leaves every field of the version's job details form as it shows,
  // without a message; no row of any job table changes.
  void LeaveUnchanged(int16_t job, int16_t version) {
    auto form = JobDetailsForm(job, version);
    ASSERT_NE(form, nullptr);
    const CZQVersionSnapshot rows(fx.Path(), job, version), others(fx.Path(), job, version, true);
    ZQTestPrompt().Clear();
    for (int id : kJobDetailsFields) {
      if (form->IsControlEnabled(id) && form->IsControlShown(id)) {
        EXPECT_TRUE(form->EditDone(static_cast<unsigned>(id))) << id;
      }
    }
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(rows.Diff(CZQVersionSnapshot(fx.Path(), job, version)), std::vector<std::string>());
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(fx.Path(), job, version, true)), std::vector<std::string>());
  }
  // The user types a day start of 05 (after ticking "Enable Auto After
  // Hours" where it is off): only the version's day rows change with it.
  void ChangeDayStart(int16_t job, int16_t version) {
    auto form = JobDetailsForm(job, version);
    ASSERT_NE(form, nullptr);
    if (!form->GetCheck(CZQVw640JobDetails::IDC_AUTOAFTHRS)) {
      form->SetCheck(CZQVw640JobDetails::IDC_AUTOAFTHRS, true);
      EXPECT_TRUE(form->EditDone(CZQVw640JobDetails::IDC_AUTOAFTHRS));
      form->OnUpdate(1);
    }
    const CZQVersionSnapshot rows(fx.Path(), job, version), others(fx.Path(), job, version, true);
    form->SetControlText(CZQVw640JobDetails::IDC_DAY_STARTHH, "05");
    EXPECT_TRUE(form->EditDone(CZQVw640JobDetails::IDC_DAY_STARTHH));
    const std::vector<std::string> changed = rows.Diff(CZQVersionSnapshot(fx.Path(), job, version));
    EXPECT_FALSE(changed.empty());
    for (const std::string& line : changed)
      EXPECT_TRUE(line.rfind("[Intervals] ", 0) == 0 && line.find(", Type=1, ") != std::string::npos) << line;
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(fx.Path(), job, version, true)), std::vector<std::string>());
  }
};

// The job details form of every sample version, on the job document with
// its tree: left unchanged, it writes no row of any job table, on the
// version and on its copies got back from the panel (Send Job, Get Job) and
// from a job archive (Export Job, Import Job), which build the original's
// bytes. A day start typed on the original and on a copy alike changes only
// their day rows, and both build the same bytes again, whose day ranges
// carry the new start and keep the day's end.
TEST_P(JobDetailsRoundTripOf, TheFormKeepsWhatComesBackAndChangesItAlike) {
  const SRoundTripCase& c = GetParam();
  LeaveUnchanged(c.job, c.version);
  const int16_t copies[] = {SendAndGet(c.job, c.version), ExportAndImport(c.job, c.version)};
  for (const int16_t copy : copies) {
    SCOPED_TRACE(ZQFormat("copy %d", copy));
    ASSERT_NE(copy, c.version);
    LeaveUnchanged(c.job, copy);
    EXPECT_EQ(Differences(c.job, c.version, copy), std::vector<std::string>{});
  }
  // What the panel got of the day: the night's start (the range with a
  // start, else the form's default 23:59) and the day start's minute.
  CZQJobData before;
  ZQBuildForCompare(before, c.job, c.version, kFirmware);
  int nightHr = 23, nightMin = 59, dayMin = 0;
  for (const auto& [start, end] : DayRanges(before)) {
    if (start.first != -1) std::tie(nightHr, nightMin) = start;
    if (end.first != -1) dayMin = end.second;
  }
  ChangeDayStart(c.job, c.version);
  CZQJobData original;
  ZQBuildForCompare(original, c.job, c.version, kFirmware);
  const std::vector<SDayRange> changed = {{{-1, -1}, {5, dayMin}}, {{nightHr, nightMin}, {-1, -1}}};
  EXPECT_EQ(DayRanges(original), changed);
  for (const int16_t copy : copies) {
    SCOPED_TRACE(ZQFormat("copy %d", copy));
    ChangeDayStart(c.job, copy);
    EXPECT_EQ(Differences(c.job, c.version, copy), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, JobDetailsRoundTripOf, ::testing::ValuesIn(SampleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- a version edited as a user edits it ----

namespace {

// The rows of every job table of a version, table by table, each row as
// "Column=value, ..." over every column but JobID, VersionNo and the columns
// `named` holds ("Table.Column"; a table name leaves the whole table out).
// The panel's tables number LED groups anew: a group is named by the LEDs
// that show it ("CPU/frame/LED ..."). A tag that the warning says is cut to
// the panel's 15 characters is compared by those. A status row with the
// status's default flags stands for no row, as the System Status list,
// the build and Get Job take it (its list fills such rows in when it opens).
std::map<std::string, std::vector<std::string>> JobRows(const std::string& path, int job, int version,
                                                        const std::set<std::string>& named) {
  CZQSqliteDb raw(path, true);
  std::string offered;
  for (int status : CSetStatusFlags::OfferedStatuses(static_cast<int>(
           raw.Int("SELECT ProductType FROM Jobs WHERE JobID = ?1", {static_cast<long long>(job)}))))
    offered += (offered.empty() ? "" : ", ") + std::to_string(status);
  const std::string notDefault = " AND NOT (t.[2ndStage] = 0 AND t.[EnableRqd] = 0 AND t.[Silenceable] = "
                                 "(t.[Status] IN (" + offered + ")))";
  std::map<std::string, std::vector<std::string>> tables;
  for (const SZQJobTable& t : ZQJobTables()) {
    const std::string table = t.m_pszName;
    if (table == "Jobs" || table == "JobVersions" || named.count(table)) continue;
    std::vector<std::string> columns;
    std::string select;
    for (const auto& c : raw.Rows("SELECT [name] FROM pragma_table_info(?1)", {table})) {
      const std::string& column = c.at(0);
      const std::string key = table + "." + column;
      if (column == "JobID" || column == "VersionNo" || named.count(key)) continue;
      std::string value = "t.[" + column + "]";
      if (column == "LedGrp" || column == "LEDGrp")
        value = "(SELECT COALESCE(group_concat(l.[CPUNo] || '/' || l.[FrameNo] || '/' || l.[LedNo], ' '), "
                "'no LED ' || t.[" + column + "]) FROM [LedLookup] l WHERE l.[JobID] = t.[JobID] AND "
                "l.[VersionNo] = t.[VersionNo] AND l.[LedGrp] = t.[" + column + "])";
      else if (named.count(key + " cut to 15"))
        value = "substr(rtrim(t.[" + column + "]), 1, 15)";
      columns.push_back(column);
      select += (select.empty() ? "" : ", ") + value;
    }
    std::vector<std::string>& rows = tables[table];
    for (const auto& row : raw.Rows("SELECT " + select + " FROM [" + table +
                                        "] t WHERE t.[JobID] = ?1 AND t.[VersionNo] = ?2" +
                                        (table == "StatusFlags" ? notDefault : std::string()),
                                    {static_cast<long long>(job), static_cast<long long>(version)})) {
      std::string text;
      for (size_t i = 0; i < columns.size(); ++i) text += (i ? ", " : "") + columns[i] + "=" + row.at(i);
      rows.push_back(text);
    }
    std::sort(rows.begin(), rows.end());
  }
  return tables;
}

// One line per row that only one of the two versions holds.
std::vector<std::string> RowDifferences(const std::string& path, int job, int original, int copy,
                                        const std::set<std::string>& named) {
  const auto a = JobRows(path, job, original, named), b = JobRows(path, job, copy, named);
  std::vector<std::string> lines;
  for (const auto& [table, rows] : a) {
    const std::vector<std::string>& other = b.at(table);
    std::vector<std::string> gone, added;
    std::set_difference(rows.begin(), rows.end(), other.begin(), other.end(), std::back_inserter(gone));
    std::set_difference(other.begin(), other.end(), rows.begin(), rows.end(), std::back_inserter(added));
    for (const std::string& r : gone) lines.push_back("[" + table + "] only in the original: " + r);
    for (const std::string& r : added) lines.push_back("[" + table + "] only in the copy: " + r);
  }
  return lines;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

class EditedRoundTrip : public BuildRoundTrip {
protected:
  // Job 2 as a user edits it: a new version of version 1, a smoke detector
  // pasted at address 7 (with the advanced sensitivities of the one it was
  // copied from, its night one changed to a property of its own), the new
  // detector added to the zone LEDs 1/1/2 and 1/1/3 in the correlations
  // pane (checked active), and an LED tag longer than the panel's 15
  // characters. The new version.
  int16_t EditJob2() {
    db.Execute("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
    doc->SetActiveJob(2, 1);
    shell.newVersion = ZQNewVersionResult{"editor", "edited"};
    doc->OnNewVersion();
    const int16_t v = doc->GetOpenVersionNo();
    EXPECT_EQ(v, 2);
    const std::string version = std::to_string(v);
    const int ckt = static_cast<int>(
        db.GetValue("SELECT MAX(CktNo) + 1 FROM InputCircuits WHERE JobID = 2 AND VersionNo = " + version).AsInt());
    for (const std::string& sql :
         {"CREATE TEMP TABLE Pasted AS SELECT * FROM InputCircuits WHERE JobID = 2 AND VersionNo = " + version +
              " AND CktNo = 0",
          ZQFormat("UPDATE Pasted SET CktNo = %d, DevAddr = 7, Tag = 'Corridor Smoke North East', "
                   "AdvNightParamIdx = 102",
                   ckt),
          std::string("INSERT INTO InputCircuits SELECT * FROM Pasted"), std::string("DROP TABLE Pasted"),
          // the copy's correlations, as the paste makes them
          ZQFormat("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) SELECT JobID, VersionNo, %d, OptCkt "
                   "FROM IOCorrs WHERE JobID = 2 AND VersionNo = %d AND IptCkt = 0",
                   ckt, v),
          "INSERT INTO AdvProperties (JobID, VersionNo, [Index], DevType, Mode, Threshold) VALUES (2, " + version +
              ", 102, 2304, 2, 25)",
          ZQFormat("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) SELECT 2, %d, LedGrp, %d, 1 "
                   "FROM LedLookup WHERE JobID = 2 AND VersionNo = %d AND CPUNo = 1 AND FrameNo = 1 "
                   "AND LedNo IN (2, 3)",
                   v, ckt, v),
          ZQFormat("UPDATE LedDefinitions SET Tag = 'Reception and Corridor Smoke' WHERE JobID = 2 AND VersionNo = %d "
                   "AND LedGrp = (SELECT LedGrp FROM LedLookup WHERE JobID = 2 AND VersionNo = %d AND CPUNo = 0 "
                   "AND FrameNo = 0 AND LedNo = 0)",
                   v, v)})
      db.Execute(sql);
    EXPECT_EQ(db.GetValue("SELECT COUNT(*) FROM LedIpts WHERE ChkActive <> 0 AND JobID = 2 AND VersionNo = " + version)
                  .AsInt(),
              2);
    return v;
  }

  // Export Job of the version, cancelled at its question: what was shown.
  std::string AskedByExport(int16_t job, int16_t version) {
    doc->SetActiveJob(job, version);
    shell.file = ZQFileChoice{dir.File("asked.zq7job"), 1};
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDCANCEL);
    doc->OnExportJob();
    return Shown();
  }

  // What the warnings name for the version: the tables and columns that may
  // differ in a copy.
  std::set<std::string> Named(int16_t job, int16_t version) {
    std::set<std::string> named;
    for (const ZQArchiveLoss* loss : ZQArchiveLossesOf(job, version, &db))
      named.insert(loss->columns.begin(), loss->columns.end());
    return named;
  }
};

// Job 2 edited as a user edits it, sent to the panel and got back, and
// exported to an archive and imported again: each copy builds the edited
// version's bytes, and every row of every job table comes back as it was,
// but where the question of Export Job and the report of Get Job say it
// cannot: the tags of group LEDs beyond 15 characters, their circuits'
// active check, the advanced sensitivities of the KR detectors and the
// printer flag the port protocol sets.
TEST_F(EditedRoundTrip, EveryRowComesBackOrIsNamed) {
  const int16_t edited = EditJob2();
  const std::vector<const ZQArchiveLoss*> held = ZQArchiveLossesOf(2, edited, &db);
  const std::string lines = ZQArchiveLossLines(held);
  for (const char* text : {"- the tags of zone and output group LEDs beyond their first 15 characters\n",
                           "- the active check of the circuits of zone and output group LEDs",
                           "- the advanced sensitivities of devices other than those of the advanced detector",
                           "- the printer flag of the main CPU while its port protocol is a printer's"})
    EXPECT_NE(lines.find(text), std::string::npos) << text;
  const std::set<std::string> named = Named(2, edited);

  EXPECT_NE(AskedByExport(2, edited).find(lines), std::string::npos) << Shown();

  const int16_t got = SendAndGet(2, edited);
  ASSERT_NE(got, edited);
  EXPECT_NE(Shown().find(lines), std::string::npos) << Shown();
  EXPECT_EQ(Differences(2, edited, got), std::vector<std::string>{}) << "Send Job, Get Job";
  EXPECT_EQ(Lines(RowDifferences(fx.Path(), 2, edited, got, named)), "") << "Send Job, Get Job";

  const int16_t imported = ExportAndImport(2, edited);
  ASSERT_NE(imported, edited);
  EXPECT_EQ(Differences(2, edited, imported), std::vector<std::string>{}) << "Export Job, Import Job";
  EXPECT_EQ(Lines(RowDifferences(fx.Path(), 2, edited, imported, named)), "") << "Export Job, Import Job";
}

}  // namespace

namespace {

// Every sample version as it stands, sent and got back, and exported and
// imported again: every row of every job table comes back, but where the
// warnings of Export Job and Get Job say it cannot. What a copy holds in
// addition are the standard LEDs and switches of the display frames, which
// the frame lists add where a version lacks them.
class SampleRowsRoundTripOf : public EditedRoundTrip,
                              public ::testing::WithParamInterface<std::pair<int16_t, int16_t>> {
protected:
  static std::string Lost(const std::vector<std::string>& differences) {
    std::vector<std::string> lost;
    for (const std::string& line : differences) {
      bool added = false;
      for (const char* table : {"LedLookup", "LedDefinitions", "LedComCtlStat", "LedQueueStat", "SwComCtrl"})
        added = added || line.rfind(std::string("[") + table + "] only in the copy: ", 0) == 0;
      if (!added) lost.push_back(line);
    }
    return Lines(lost);
  }
};

TEST_P(SampleRowsRoundTripOf, EveryRowComesBackOrIsNamed) {
  const auto [job, version] = GetParam();
  const std::set<std::string> named = Named(job, version);
  const int16_t got = SendAndGet(job, version);
  ASSERT_NE(got, version);
  EXPECT_EQ(Lost(RowDifferences(fx.Path(), job, version, got, named)), "") << "Send Job, Get Job";
  const int16_t imported = ExportAndImport(job, version);
  ASSERT_NE(imported, version);
  EXPECT_EQ(Lost(RowDifferences(fx.Path(), job, version, imported, named)), "") << "Export Job, Import Job";
}

// The warnings name the two of sample job 1: the sensitivities of its heat
// detector, and the tag of the main panel's bypass LED. Export Job asks
// with them before it writes the archive, and Get Job reports them.
TEST_F(EditedRoundTrip, SampleJob1NamesItsHeatDetectorsSensitivitiesAndItsBypassLedsTag) {
  const std::string lines = ZQArchiveLossLines(ZQArchiveLossesOf(1, 1, &db));
  for (const char* text : {"- the sensitivities the panel's device tables have no room for",
                           "- the tags of the main panel's bypass LEDs"})
    EXPECT_NE(lines.find(text), std::string::npos) << text << "\n" << lines;
  EXPECT_NE(AskedByExport(1, 1).find(lines), std::string::npos) << Shown();
  // Get Job names what the version read from the panel lacks.
  SendAndGet(1, 1);
  EXPECT_NE(Shown().find(lines), std::string::npos) << Shown();
}

// The status LEDs of the remote annunciators. The annunciators' group LED
// lookup carries a status LED as its status alone and leaves the standard
// LEDs of an annunciator's first frame to the annunciator: a read of the
// tables puts the standard LEDs back as standard, and makes the groups with
// the tag of their status (or queue), the states of their LED type, and no
// circuits. Each case is a new version of
// sample job 1 as a user or an older database leaves it: Export Job names
// what will not come back exactly when the version holds it, the version
// exported and imported again comes back equal but for the columns of the
// losses named, and what is named really is lost.
TEST_F(EditedRoundTrip, AnnunciatorStatusLedsComeBackOrAreNamed) {
  const std::string tagsAndStates = "- the tags and LED states of the remote annunciators' status LEDs";
  const std::string ties = "- the circuits, manual-control groups and proving groups of the remote annunciators' "
                           "status LEDs";
  const std::string standard = "- the standard LEDs of the remote annunciators that show another status than the "
                               "standard one";
  const auto ledGroup = [](int cpu, int frame, int led) {
    return ZQFormat("(SELECT LedGrp FROM LedLookup WHERE JobID = 1 AND VersionNo = ?1 AND CPUNo = %d AND "
                    "FrameNo = %d AND LedNo = %d)",
                    cpu, frame, led);
  };
  const auto setGroup = [&](const std::string& set, int cpu, int frame, int led) {
    return "UPDATE LedDefinitions SET " + set + " WHERE JobID = 1 AND VersionNo = ?1 AND LedGrp = " +
           ledGroup(cpu, frame, led);
  };
  const std::string repeated = "- the frames, standard switches and standard LEDs of a remote annunciator whose "
                               "frames repeat those of an annunciator before it";
  const std::string newGroup = "(SELECT MAX(LedGrp) FROM LedDefinitions WHERE JobID = 1 AND VersionNo = ?1)";
  // A status LED as the display adder's list assigns one: a group of the
  // status's LED type, tag and states, on an LED off the standard LEDs.
  const auto statusLed = [&](int status, int cpu, int frame, int led) {
    return std::vector<std::string>{
        ZQFormat("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, AllActive, Alert, SomeActive, PreAlarm, "
                 "Unbypass, ManCtrl0, ManCtrl1, ManCtrl2, Trouble, Tag, LedType) SELECT 1, ?1, (SELECT MAX(LedGrp) + 1 "
                 "FROM LedDefinitions WHERE JobID = 1 AND VersionNo = ?1), t.AllActive, t.Alert, t.SomeActive, "
                 "t.PreAlarm, t.Unbypass, t.ManCtrl0, t.ManCtrl1, t.ManCtrl2, t.Trouble, s.Tag, s.LedType FROM "
                 "SYSStatusTypes s JOIN SYSLedTypes t ON t.LedType = s.LedType WHERE s.Status = %d",
                 status),
        ZQFormat("INSERT INTO LedComCtlStat (JobID, VersionNo, LedGrp, Status) SELECT 1, ?1, %s, %d",
                 newGroup.c_str(), status),
        ZQFormat("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) SELECT 1, ?1, %d, %d, %d, %s",
                 cpu, frame, led, newGroup.c_str())};
  };
  const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Job 1, CPU 1 (CPU type 19): AC Power on standard LED 1/0/2, System
  // Trouble on 1/0/3, Ground Fault on the configurable standard LED 1/0/7,
  // Switch Default on 1/0/0, the Alarm Queue on 1/0/1; CPU 2 (CPU type 16)
  // has its own standard LEDs up to 2/0/11.
  // A third annunciator, CPU 3, of CPU 1's kind (CPU type 19): as the
  // program adds one, with CPU 1's frames, standard switches and standard
  // LEDs as its own, or with none of its own.
  const std::string cpu3 = "INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Printer, ReportFF, Tag, "
                           "ManEnableMenu, IncrLampTest, Language) SELECT JobID, VersionNo, 3, CPUType, Printer, "
                           "ReportFF, 'Stair Annunciator', ManEnableMenu, IncrLampTest, Language FROM CPUConfig "
                           "WHERE JobID = 1 AND VersionNo = ?1 AND CPUNo = 1";
  const std::vector<std::string> cpu3AsCpu1 = {
      cpu3,
      "INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) SELECT JobID, VersionNo, 3, FrameNo, "
      "FrameType FROM DisplayFrames WHERE JobID = 1 AND VersionNo = ?1 AND CPUNo = 1",
      "INSERT INTO SwComCtrl (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, SwType, Switch) SELECT JobID, VersionNo, 3, "
      "FrameNo, SwitchNo, SwType, Switch FROM SwComCtrl WHERE JobID = 1 AND VersionNo = ?1 AND CPUNo = 1",
      "INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) SELECT JobID, VersionNo, 3, FrameNo, "
      "LedNo, LedGrp FROM LedLookup WHERE JobID = 1 AND VersionNo = ?1 AND CPUNo = 1 AND FrameNo = 0 AND LedNo <= 12"};
  const std::string unled7 = "DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = ?1 AND CPUNo = 1 AND "
                             "FrameNo = 0 AND LedNo = 7";
  const struct {
    const char* what;
    std::vector<std::string> change;  // SQL, ?1 the new version
    const std::string* lost;          // the loss named, none for a version that loses nothing of its status LEDs
  } cases[] = {
      {"the sample's status LEDs", {}, nullptr},
      {"a standard LED's tag", {setGroup("Tag = 'Mains'", 1, 0, 2)}, &tagsAndStates},
      {"a standard LED's tag in other letters' case", {setGroup("Tag = 'AC POWER'", 1, 0, 2)}, &tagsAndStates},
      {"a standard LED's tag with a trailing blank", {setGroup("Tag = 'AC Power '", 1, 0, 2)}, &tagsAndStates},
      {"a Switch Default LED's tag", {setGroup("Tag = 'Spare'", 1, 0, 0)}, &tagsAndStates},
      {"a standard LED's trouble state", {setGroup("Trouble = 0", 1, 0, 3)}, &tagsAndStates},
      {"the queue LED's state", {setGroup("Alert = 0", 1, 0, 1)}, &tagsAndStates},
      {"status LEDs off the standard LEDs as the list assigns them",
       with(statusLed(13, 1, 1, 60), statusLed(27, 2, 1, 27)), nullptr},
      {"a status LED off the standard LEDs on the queue LED's group",
       {"INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) SELECT 1, ?1, 1, 1, 20, " +
        ledGroup(1, 0, 1)},
       nullptr},
      {"the tag of a status LED off the standard LEDs",
       with(statusLed(13, 1, 1, 60), {setGroup("Tag = 'Printer'", 1, 1, 60)}), &tagsAndStates},
      {"the states of a status LED off the standard LEDs",
       with(statusLed(27, 2, 1, 27), {setGroup("AllActive = 2, ManCtrl1 = 1", 2, 1, 27)}), &tagsAndStates},
      {"an input on a status LED off the standard LEDs",
       with(statusLed(13, 1, 1, 60),
            {"INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) SELECT 1, ?1, " + newGroup + ", 3, 0"}),
       &ties},
      {"an output on a standard LED",
       {"INSERT INTO LedOpts (JobID, VersionNo, LedGrp, OptCkt, ChkActive) SELECT 1, ?1, " + ledGroup(1, 0, 2) +
        ", 1, 0"},
       &ties},
      {"a queue status on a status LED off the standard LEDs",
       with(statusLed(27, 2, 1, 27),
            {"INSERT INTO LedQueueStat (JobID, VersionNo, LedGrp, Status, Type) SELECT 1, ?1, " + newGroup +
             ", 64, 44"}),
       &ties},
      {"a configurable standard LED given another status", with({unled7}, statusLed(13, 1, 0, 7)), &standard},
      {"a configurable standard LED on another standard LED's group",
       {unled7, "INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) SELECT 1, ?1, 1, 0, 7, " +
                    ledGroup(1, 0, 2)},
       &standard},
      {"an annunciator without frames of its own, shown from the first of its kind's", {cpu3}, nullptr},
      {"an annunciator with frames of its own equal to the first of its kind's", cpu3AsCpu1, &repeated},
  };
  for (const auto& [job, version] :
       std::vector<std::pair<int16_t, int16_t>>{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 1}}) {
    const std::string lines = ZQArchiveLossLines(ZQArchiveLossesOf(job, version, &db));
    for (const std::string* loss : {&tagsAndStates, &ties, &standard, &repeated})
      EXPECT_EQ(lines.find(*loss), std::string::npos) << job << "/" << version << "\n" << lines;
  }
  db.Execute("UPDATE JobVersions SET Status = 0 WHERE JobID = 1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doc->SetActiveJob(1, 1);
    shell.newVersion = ZQNewVersionResult{"editor", c.what};
    doc->OnNewVersion();
    const int16_t v = doc->GetOpenVersionNo();
    ASSERT_NE(v, 1);
    // Without the main panel's bypass LED's tag, which no table carries
    // either, and with the group LEDs' tags the panel's 15 characters take:
    // the tags of the status LEDs are then the only ones lost.
    for (const char* sql : {"UPDATE LedDefinitions SET Tag = '' WHERE JobID = 1 AND VersionNo = ?1 AND LedType = 94",
                            "UPDATE LedDefinitions SET Tag = substr(Tag, 1, 15) WHERE JobID = 1 AND VersionNo = ?1 "
                            "AND LedType BETWEEN 88 AND 93"})
      db.Execute(sql, {CDaoVariant(static_cast<int>(v))});
    for (const std::string& sql : c.change) db.Execute(sql, {CDaoVariant(static_cast<int>(v))});

    const std::vector<const ZQArchiveLoss*> held = ZQArchiveLossesOf(1, v, &db);
    const std::string lines = ZQArchiveLossLines(held);
    for (const std::string* loss : {&tagsAndStates, &ties, &standard, &repeated})
      EXPECT_EQ(lines.find(*loss) != std::string::npos, c.lost == loss) << *loss << "\n" << lines;
    // Export Job asks with the lines before it writes the archive.
    EXPECT_NE(AskedByExport(1, v).find(lines), std::string::npos) << Shown();

    const int16_t imported = ExportAndImport(1, v);
    ASSERT_NE(imported, v);
    EXPECT_EQ(Differences(1, v, imported), std::vector<std::string>{}) << "Export Job, Import Job";
    EXPECT_EQ(Lines(RowDifferences(fx.Path(), 1, v, imported, Named(1, v))), "") << "Export Job, Import Job";
    if (!c.lost) continue;
    // Without the columns of the loss named, the copy differs.
    std::set<std::string> others;
    for (const ZQArchiveLoss* loss : held)
      if (("- " + std::string(loss->text)).rfind(*c.lost, 0) != 0)
        others.insert(loss->columns.begin(), loss->columns.end());
    EXPECT_NE(Lines(RowDifferences(fx.Path(), 1, v, imported, others)), "") << "the loss named is lost";
  }
}

INSTANTIATE_TEST_SUITE_P(SampleVersions, SampleRowsRoundTripOf,
                         ::testing::Values(std::pair<int16_t, int16_t>{1, 1}, std::pair<int16_t, int16_t>{2, 1},
                                           std::pair<int16_t, int16_t>{3, 1}, std::pair<int16_t, int16_t>{3, 2},
                                           std::pair<int16_t, int16_t>{4, 1}),
                         [](const auto& info) {
                           return ZQFormat("Job%dVersion%d", info.param.first, info.param.second);
                         });

// Sample job 1's "Kitchen Bypass" shows on two LEDs of the DL-5000 (CPU 2,
// frame 1: LEDs 0 and 2, each followed by its partner LED). The panel's
// bypass LED table lists a group's LEDs in frame and LED order, whatever
// order the rows are stored in: a job-database round trip (Export Job,
// Import Job) stores them anew, and the original, with the rows stored
// backwards, and the copy, with them stored forwards, build the same bytes.
TEST_F(BuildRoundTrip, BypassLedsOfOneGroupBuildInFrameAndLedOrderWhateverTheirStoredOrder) {
  db.Execute("UPDATE JobVersions SET Status = 0 WHERE JobID = 1 AND VersionNo = 1");
  db.Execute("DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2 AND FrameNo = 1");
  db.Execute("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, 1, 2, 1, 2, 25), "
             "(1, 1, 2, 1, 3, 26), (1, 1, 2, 1, 0, 25), (1, 1, 2, 1, 1, 26)");
  const int16_t copy = ExportAndImportDatabase(1, 1);
  // The copy's rows of the frame stored forwards.
  const std::string frame =
      "LedLookup WHERE JobID = 1 AND VersionNo = " + std::to_string(copy) + " AND CPUNo = 2 AND FrameNo = 1";
  ASSERT_EQ(db.GetValue("SELECT COUNT(*) FROM " + frame).AsInt(), 4);
  db.Execute("DELETE FROM " + frame);
  db.Execute("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, ?1, 2, 1, 0, 25), "
             "(1, ?1, 2, 1, 1, 26), (1, ?1, 2, 1, 2, 25), (1, ?1, 2, 1, 3, 26)",
             {CDaoVariant(static_cast<int>(copy))});
  EXPECT_EQ(Differences(1, 1, copy), std::vector<std::string>{});
}

}  // namespace
