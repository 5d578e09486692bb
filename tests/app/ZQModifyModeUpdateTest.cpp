// Modify Mode and the quick updates against the simulated panel: a sample
// version is sent with Send Job, Modify Mode reads the panel into the scratch
// job 0, and each Update command, without any edit, sends every table of its
// part byte for byte as the panel held it. The job document, the link's
// windowless host and the updates' own commands are the program's.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQArchiveLosses.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/panel/ZQPanelCommands.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "link/ZQDbLinkHost.h"
#include "structs/ZQSCUConfigInfo.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimJob.h"

namespace {

// The scripted document shell with the panel link.
class CZQLinkDocShell : public CZQTestDocShell {
public:
  CZQLink* GetLink() override { return link; }
  CZQLink* link = nullptr;
};

using Tables = std::map<uint32_t, CZQPanelSim::Table>;  // by node << 8 | structure id

// What differs between the tables before and after, one line a table; the
// configuration information, whose next version number every update sends
// on purpose, is left out.
std::string Differences(const Tables& before, const Tables& after) {
  std::string out;
  for (const auto& [key, was] : before) {
    if ((key & 0xFF) == CZQSCUConfigInfo::SCU_CONFIG_INFO) continue;
    const auto it = after.find(key);
    const std::string name = ZQFormat("node %u, table %u", key >> 8, key & 0xFF);
    if (it == after.end()) {
      out += name + ": gone\n";
      continue;
    }
    const CZQPanelSim::Table& now = it->second;
    if (now.active != was.active)
      out += ZQFormat("%s: %d entries in use, %d before\n", name.c_str(), now.active, was.active);
    for (size_t i = 0; i < was.bytes.size() && i < now.bytes.size(); ++i)
      if (was.bytes[i] != now.bytes[i]) {
        out += ZQFormat("%s: byte %zu of entry %zu is 0x%02X, 0x%02X before\n", name.c_str(), i % was.entrySize,
                        i / was.entrySize, now.bytes[i], was.bytes[i]);
        break;
      }
  }
  return out;
}

struct SVersion {
  int16_t job, version;
};

// A version's [Options] row, "Column=value" a line, without the keys and
// the columns whose values the archive losses of `sent` name.
std::string OptionsRow(int16_t job, int16_t version, const SVersion& sent) {
  std::set<std::string> lost;
  for (const ZQArchiveLoss* loss : ZQArchiveLossesOf(sent.job, sent.version))
    for (const std::string& column : loss->columns) lost.insert(column);
  CZQSqliteDb raw(theApp.GetDatabase()->GetPath(), true);
  const auto names = raw.Rows("SELECT [name] FROM pragma_table_info('Options')");
  const auto values =
      raw.Rows(ZQFormat("SELECT * FROM [Options] WHERE [JobID] = %d AND [VersionNo] = %d", job, version));
  if (values.size() != 1) return "no [Options] row";
  std::string text;
  for (size_t i = 0; i < names.size() && i < values[0].size(); ++i) {
    const std::string& name = names[i].at(0);
    if (name == "JobID" || name == "VersionNo" || lost.count("Options." + name)) continue;
    text += name + "=" + values[0][i] + "\n";
  }
  return text;
}

class ModifyModeUpdateTest : public CZQLinkSimTest, public ::testing::WithParamInterface<SVersion> {
protected:
  void SetUp() override {
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    {
      CZQSqliteDb raw(fx.Path());
      raw.Exec(ZQFormat("UPDATE JobVersions SET Status = 0 WHERE JobID = %d AND VersionNo = %d", GetParam().job,
                        GetParam().version));
    }
    ZQLoadPanelForJob(sim, fx.Path(), GetParam().job, GetParam().version);
    ZQOpenAppDatabase(fx, db);
    link.SetHost(&dbHost);
    sim.Start();
    link.SetLinkActive(true);
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
    shell.link = &link;
    shell.linkUp = true;
    doc = std::make_unique<CZQJobDoc>(&shell, &db);
  }
  void TearDown() override {
    doc.reset();
    CZQLinkSimTest::TearDown();
    theApp.SetDatabase(nullptr);
    db.Close();
  }

  CZQJobFixture fx;
  CZQDatabase db;
  CZQDbLinkHost dbHost;
  CZQLinkDocShell shell;
  std::unique_ptr<CZQJobDoc> doc;
};

TEST_P(ModifyModeUpdateTest, AnUpdateWithoutEditSendsWhatThePanelHeld) {
  const SVersion v = GetParam();
  doc->SetActiveJob(v.job, v.version);
  ZQTestPrompt().Answer(ZQ_IDYES);  // question 3150
  doc->OnSendJob();
  ASSERT_TRUE(ZQTestPrompt().WasShown(207)) << ZQTestPrompt().GetShown().back().text;
  const Tables sent = sim.GetTables();

  ZQTestPrompt().Clear();
  doc->OnModifyMode();
  for (const auto& shown : ZQTestPrompt().GetShown()) ADD_FAILURE() << shown.text;
  ASSERT_EQ(doc->GetOpenJobID(), 0);
  // The scratch version holds the panel's options, which its job details
  // form shows (strobes type, evacuation code, port baud rate ...): all but
  // those no table of the panel carries.
  EXPECT_EQ(OptionsRow(0, 0, v), OptionsRow(v.job, v.version, v));

  const struct {
    int id;
    const char* name;
  } updates[] = {
      {ZQPanelCommands::ID_UPDATE_CORRELATIONS, "Update Correlations"},
      {ZQPanelCommands::ID_UPDATE_OPTIONS, "Update Options"},
      {ZQPanelCommands::ID_UPDATE_PROCESS_TYPES, "Update Process Types"},
      {ZQPanelCommands::ID_UPDATE_TAGS, "Update Tags"},
  };
  std::time_t now = std::time(nullptr);
  for (const auto& update : updates) {
    SCOPED_TRACE(update.name);
    for (const auto& [key, table] : sent)
      sim.SetTable(static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key & 0xFF), table);
    ZQTestPrompt().Clear();
    now += 21;  // past the wait of the update before
    ASSERT_TRUE(ZQPanelCommands::RunQuickUpdate(
        link, update.id,
        [&](CZQLink& l) { ZQPanelCommands::SendQuickUpdatePart(l, update.id, doc->GetJobData()); }, now))
        << (ZQTestPrompt().GetShown().empty() ? "" : ZQTestPrompt().GetShown().back().text);
    EXPECT_EQ(Differences(sent, sim.GetTables()), "");
  }
}

// Every sample version Send Job sends.
INSTANTIATE_TEST_SUITE_P(SampleVersions, ModifyModeUpdateTest,
                         ::testing::Values(SVersion{1, 1}, SVersion{2, 1}, SVersion{3, 1}, SVersion{3, 2},
                                           SVersion{4, 1}),
                         [](const ::testing::TestParamInfo<SVersion>& info) {
                           return ZQFormat("Job%dVersion%d", info.param.job, info.param.version);
                         });

}  // namespace
