// Get Job (the job document's command) against a simulated panel whose
// replies carry damaged tables that pass the link layer: each get is refused
// with its error, no assertion trap and the database as it was, or writes a
// version that every command can use. A get that loses the link is followed
// by the window's Connect, which brings the link back for the next get. A panel whose firmware or system type
// no structure set is made for is refused with error 300 before any of its
// tables is read.
//
// The damaged gets run in shards, tests of their own that CTest runs side by
// side, each with its own seed. ZQ_FUZZ_CASES and ZQ_FUZZ_SECONDS bound each
// shard (at most so many cases, no new case after so many seconds);
// ZQ_FUZZ_SEED changes the seeds; ZQ_FUZZ_KEEP goes on after a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/panel/ZQPanelCommands.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "database/maintenance/ZQJobTables.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/app/ZQPanelDocTest.h"
#include "tests/app/ZQVersionUse.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQDamage.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQFuzzBounds.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimIdentity.h"
#include "tests/support/ZQPanelSimJob.h"

namespace {

class CZQPanelFuzzShell : public CZQPanelDocShell {
public:
  std::optional<ZQNewJobResult> RunNewJobNamed(const std::string&) override { return newJob; }
};

// Job 1 sent to the simulated panel, so that the panel holds its tables.
class GetJobFuzz : public CZQPanelDocTestOf<CZQPanelFuzzShell> {
protected:
  void SetUp() override {
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    ZQLoadPanelForJob(sim, fx.Path(), 1, 1);
    fx.CloseDb();
    auto pw = *sim.GetTable(0, 170);
    pw.bytes[5] = 0xFF;  // no configuration password
    sim.SetTable(0, 170, pw);
    theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path());
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.Path());
    shell.newVersion = ZQNewVersionResult{"getter", "from a damaged panel"};
    ZQNewJobResult job;
    job.description = "From a damaged panel";
    shell.newJob = job;
    OpenDoc(1, 1);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    doc->OnSendJob();
    ASSERT_TRUE(ZQTestPrompt().WasShown(207));
    // The tables the panel now holds, by node.
    for (int node = 0; node < 64; ++node)
      for (int id = 0; id < 256; ++id)
        if (std::optional<CZQPanelSim::Table> t = sim.GetTable(static_cast<uint8_t>(node), static_cast<uint8_t>(id)))
          if (id != 32 && id != 33 && id != 117 && id != 170 && !t->bytes.empty())
            tables.push_back({static_cast<uint8_t>(node), static_cast<uint8_t>(id)});
    ASSERT_GT(tables.size(), 20u);
  }
  // The rows of every job table, whatever their version.
  long long JobRows() {
    std::string sql = "SELECT 0";
    for (const SZQJobTable& t : ZQJobTables()) sql += std::string(" + (SELECT COUNT(*) FROM [") + t.m_pszName + "])";
    return Int(sql);
  }
  static std::string LastMessage() {
    const auto& shown = ZQTestPrompt().GetShown();
    return shown.empty() ? std::string() : shown.back().text;
  }

  // One Get Job; the faults found, none when it was refused cleanly or
  // wrote a usable version (which is then deleted).
  std::vector<std::string> GetJobCase(bool* made = nullptr) {
    std::vector<std::string> faults;
    const long long versions = Int("SELECT COUNT(*) FROM JobVersions");
    const long long rows = JobRows();
    CZQExpectAsserts traps;
    doc->SetActiveJob(1, 1);
    ZQTestPrompt().Clear();
    doc->OnGetJob();
    const bool got = ZQTestPrompt().WasShown(206);
    if (made) *made = got;
    const std::string message = LastMessage();
    if (traps.Count()) faults.push_back("trap at " + traps.First() + " getting");
    if (message.find("Unknown error") != std::string::npos) faults.push_back("message: " + message);
    if (!got) {
      if (Int("SELECT COUNT(*) FROM JobVersions") != versions) faults.push_back("the refusal left a version");
      if (JobRows() != rows) faults.push_back("the refusal left rows");
      if (message.empty()) faults.push_back("refused without a message");
    } else {
      CZQJobNodeTree tree(*doc);
      const int16_t job = doc->GetOpenJobID(), version = doc->GetOpenVersionNo();
      for (const std::string& f : ZQVersionUseFaults(*doc, tree, db, job, version, out)) faults.push_back(f);
      if (traps.Count()) faults.push_back("trap at " + traps.First() + " using the version");
      doc->SetActiveJob(1, 1);
      db.DeleteJobVersion(job, version);
    }
    if (doc->GetPanelOperation() != CZQJobDoc::OpIdle) faults.push_back("the panel operation did not end");
    return faults;
  }

  CZQTempDir out;
  std::vector<std::pair<uint8_t, uint8_t>> tables;  // node, structure id
};

// One table damaged (now and then a second one), where the panel's entries
// are in use mostly; what was done, for the failure message.
std::string DamageTables(CZQDamage& d, CZQPanelSim& sim, const std::vector<std::pair<uint8_t, uint8_t>>& tables,
                         std::vector<std::pair<std::pair<uint8_t, uint8_t>, CZQPanelSim::Table>>& originals) {
  std::string what;
  for (int n = d.Chance(20) ? 2 : 1; n > 0; --n) {
    const auto [node, id] = tables[d.PickIndex(tables.size())];
    const CZQPanelSim::Table original = *sim.GetTable(node, id);
    originals.push_back({{node, id}, original});
    CZQPanelSim::Table damaged = original;
    what += " table " + std::to_string(id) + " of node " + std::to_string(node) + ":";
    const size_t used = static_cast<size_t>(damaged.active) * damaged.entrySize;
    if (d.Chance(15)) {
      damaged.active = static_cast<uint16_t>(d.Chance(50) ? damaged.maxEntries : d.Pick(0, damaged.maxEntries));
      what += " active " + std::to_string(damaged.active);
    } else if (used > 0 && d.Chance(80)) {
      std::vector<uint8_t> in(damaged.bytes.begin(), damaged.bytes.begin() + static_cast<std::ptrdiff_t>(used));
      what += " " + (d.Chance(40) ? d.FlipBits(in) : d.ChangeBytes(in));
      std::copy(in.begin(), in.end(), damaged.bytes.begin());
    } else {
      what += " " + d.ChangeBytes(damaged.bytes);
    }
    sim.SetTable(node, id, damaged);
  }
  return what;
}

class GetJobFuzzShard : public GetJobFuzz, public ::testing::WithParamInterface<int> {};

TEST_P(GetJobFuzzShard, DamagedRepliesAreRefusedOrGiveAUsableVersion) {
  int blocksOfAGet = 0;
  {
    const long long before = sim.GetStats().blockRequests;
    bool made = false;
    const std::vector<std::string> faults = GetJobCase(&made);
    ASSERT_TRUE(faults.empty()) << faults.front();
    ASSERT_TRUE(made) << "the undamaged panel: " << LastMessage();
    blocksOfAGet = static_cast<int>(sim.GetStats().blockRequests - before);
    ASSERT_GT(blocksOfAGet, 0);
  }
  CZQDamage d(ZQFuzzSeed(2 + 1000 * static_cast<uint64_t>(GetParam())));
  const SZQFuzzBounds bounds(1000, 20);
  long done = 0, made = 0, reconnectsRunning = 0, reconnectsStopped = 0;
  std::map<std::string, int> refusals;  // by the first line of their message
  for (; bounds.More(done); ++done) {
    std::vector<std::pair<std::pair<uint8_t, uint8_t>, CZQPanelSim::Table>> originals;
    std::string what = "get " + std::to_string(done) + DamageTables(d, sim, tables, originals);
    // Now and then the panel also refuses a block request on the way: the
    // get fails and takes the link off line.
    if (d.Chance(10)) {
      const int after = d.Pick(0, blocksOfAGet - 1);
      sim.FailBlocks(1, after);
      what += " block request " + std::to_string(after) + " refused";
    }
    bool got = false;
    const std::vector<std::string> faults = GetJobCase(&got);
    sim.FailBlocks(0);
    for (auto it = originals.rbegin(); it != originals.rend(); ++it)
      sim.SetTable(it->first.first, it->first.second, it->second);
    if (got)
      ++made;
    else
      ++refusals[LastMessage().substr(0, LastMessage().find('\n'))];
    if (!faults.empty()) {
      std::string all;
      for (const std::string& f : faults) all += "\n  " + f;
      ADD_FAILURE() << what << " (" << (got ? "got" : "refused: " + LastMessage()) << "):" << all;
      if (!std::getenv("ZQ_FUZZ_KEEP")) break;
    }
    // A get that fails leaves the link as it was; one that lost it (a
    // failed command takes the link off line while its worker still runs)
    // connects again with the window's Connect, as the user would.
    if (link.GetLinkStatus() != LINK_ONLINE) {
      const int status = link.GetLinkStatus();
      const bool running = link.IsRunning();
      ASSERT_TRUE(ZQPanelCommands::RunConnect(link, false, nullptr, std::time(nullptr), nullptr))
          << what << ": Connect did not connect (link status " << status << ")";
      ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE) << what << ": the panel cannot be connected again";
      ++(running ? reconnectsRunning : reconnectsStopped);
    }
  }
  std::printf("shard %d: %ld damaged gets, %ld versions written, Connect after %ld gets that lost the link "
              "(%ld of them with its worker still running)\n",
              GetParam(), done, made, reconnectsRunning + reconnectsStopped, reconnectsRunning);
  for (const auto& [message, n] : refusals) std::printf("  %5d refused: %s\n", n, message.c_str());
  EXPECT_GE(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Shards, GetJobFuzzShard, ::testing::Range(0, 4));

// The firmware and system type the link reads when it connects decide which
// tables a get reads: a panel of a firmware no structure set is made for,
// or without a loop table for its system type, is refused with 300 before
// any table of it is read.
TEST_F(GetJobFuzz, APanelOfFirmwareWithoutAStructureSetIsRefusedWith300) {
  const struct {
    uint32_t firmware;
    uint8_t system;
    const char* text;
    const char* product = "ZQ-6400-KR";
  } cases[] = {
      {0x02050000, 6, "V2.5.0 (no loop table for system type 6)"},
      {0x03000000, 7, "V3.0.0 (no loop table for system type 7)"},
      {0x03000001, 6, "V3.0.1"},
      {0xFFFFFFFF, 6, "V255.255.65535"},
      // A product whose firmware has no range: all ones is still no panel's.
      {0xFFFFFFFF, 1, "V255.255.65535", "ZQ-640"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " " + c.text);
    link.SetLinkActive(false);
    ZQPanelIdentity id;
    id.product = c.product;
    id.firmware = c.firmware;
    id.systemType = c.system;
    id.passwordMode = 0xFF;
    ZQLoadPanelIdentity(sim, id);
    link.SetLinkActive(true);
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
    const long long blocks = sim.GetStats().blockRequests;
    bool made = true;
    const std::vector<std::string> faults = GetJobCase(&made);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_FALSE(made);
    EXPECT_TRUE(ZQTestPrompt().WasShown(1300)) << LastMessage();
    EXPECT_NE(LastMessage().find(c.text), std::string::npos) << LastMessage();
    EXPECT_EQ(sim.GetStats().blockRequests, blocks) << "a table was read";
  }
}

// Entries of the loop table and the input device table that no build
// makes: refused with the table's data error, nothing written.
TEST_F(GetJobFuzz, DamagedEntriesAreRefusedWithTheirDataError) {
  const struct {
    const char* what;
    uint8_t id;
    size_t offset;
    std::vector<uint8_t> bytes;
    int message;
  } cases[] = {
      {"loop 0 on CPU 197", 43, 1, {197}, 1000 + ZQERR_INVALID_VALUE},
      {"loop 0 of a loop type without tables", 43, 0, {3}, 1000 + ZQERR_INVALID_VALUE},
      {"input device 0 of type 0xFFFF", 39, 0, {0xFF, 0xFF}, 1000 + ZQERR_EXTRACT_INVALID_ENTRY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CZQPanelSim::Table original = *sim.GetTable(0, c.id);
    ASSERT_GT(original.active, 0);
    CZQPanelSim::Table damaged = original;
    std::copy(c.bytes.begin(), c.bytes.end(), damaged.bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    sim.SetTable(0, c.id, damaged);
    bool made = true;
    const std::vector<std::string> faults = GetJobCase(&made);
    sim.SetTable(0, c.id, original);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_FALSE(made);
    EXPECT_TRUE(ZQTestPrompt().WasShown(c.message)) << LastMessage();
  }
}

// The job the panel's job GUID finds is of another product than the panel
// (a database where job 1 was made a job of the ZQ-7000 or the ZQ-640): the
// panel's tables cannot be read as that product's (its model, its display
// adders), and a version holding them could not be shown. Get Job refuses
// before anything is read or written, naming both products, without a
// trap, and leaves no version and no row.
TEST_F(GetJobFuzz, APanelsTablesAreNotReadIntoAJobOfAnotherProduct) {
  for (const int product : {0, 1}) {
    SCOPED_TRACE(product);
    db.Execute("UPDATE Jobs SET ProductType = ? WHERE JobID = 1", {CDaoVariant(product)});
    const long long blocks = sim.GetStats().blockRequests;
    bool made = true;
    const std::vector<std::string> faults = GetJobCase(&made);
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_FALSE(made);
    EXPECT_TRUE(ZQTestPrompt().WasShown(1000 + ZQERR_INVALID_VALUE)) << LastMessage();
    EXPECT_NE(LastMessage().find("[Jobs] of Job 1"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find("ProductType " + std::to_string(product) + " (the panel's is 5)"), std::string::npos)
        << LastMessage();
    EXPECT_EQ(sim.GetStats().blockRequests, blocks) << "a table was read";
  }
  // The job of the panel's product again: its tables are got.
  db.Execute("UPDATE Jobs SET ProductType = 5 WHERE JobID = 1");
  bool made = false;
  const std::vector<std::string> faults = GetJobCase(&made);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_TRUE(made) << LastMessage();
}

}  // namespace
