// A job document connected to a simulated panel that holds the tables of a
// sample version: the fixture of tests that run Validate, Send Job and Get
// Job as the user starts them, and change the panel's tables in between.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimJob.h"

class CZQPanelDocShell : public CZQTestDocShell {
public:
  CZQLink* GetLink() override { return link; }
  CZQLink* link = nullptr;
};

// The fixture of a job document on a simulated panel, with the document
// shell `TShell` (a CZQPanelDocShell).
template <class TShell>
class CZQPanelDocTestOf : public CZQLinkSimTest {
protected:
  // The simulated panel holds the layout of `job`, `version` as shipped; the
  // document has that version open.
  void Start(int16_t job, int16_t version) {
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", fx.Folder());
    theApp.GetProfile().WriteString("Folders", "JobFilePath", fx.Folder());
    ZQLoadPanelForJob(sim, fx.Path(), job, version);
    fx.CloseDb();
    OpenDoc(job, version);
  }
  // The panel, loaded, started and the link online; the document, connected
  // to it on the program's database, has `job`, `version` open.
  void OpenDoc(int16_t job, int16_t version) {
    sim.Start();
    link.SetLinkActive(true);
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
    ZQOpenAppDatabase(fx, db);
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
  // Send Job of the open version: whether it reported its success.
  bool Send() {
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    doc->OnSendJob();
    return ZQTestPrompt().WasShown(207);
  }
  // Get Job into a new version of the open job: whether it reported its
  // success; the document then has that version open.
  bool Get() {
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    shell.newVersion = ZQNewVersionResult{"Ann", "From the panel"};
    doc->OnGetJob();
    return ZQTestPrompt().WasShown(206);
  }
  std::vector<uint8_t> Table(int cpu, int id) {
    const auto t = sim.GetTable(static_cast<uint8_t>(cpu), static_cast<uint8_t>(id));
    return t ? t->bytes : std::vector<uint8_t>();
  }
  // The panel's table `id` of `cpu` holds `bytes` (zeros after them) and
  // `active` entries in use.
  void SetTable(int cpu, int id, const std::vector<uint8_t>& bytes, int active) {
    auto t = *sim.GetTable(static_cast<uint8_t>(cpu), static_cast<uint8_t>(id));
    ASSERT_LE(bytes.size(), t.bytes.size());
    std::fill(t.bytes.begin(), t.bytes.end(), 0);
    std::copy(bytes.begin(), bytes.end(), t.bytes.begin());
    t.active = static_cast<uint16_t>(active);
    sim.SetTable(static_cast<uint8_t>(cpu), static_cast<uint8_t>(id), t);
  }
  long long Int(const std::string& sql) { return db.GetValue(sql).AsInt(); }
  static std::string Shown() {
    std::string all;
    for (const auto& s : ZQTestPrompt().GetShown()) all += s.text + "\n";
    return all;
  }

  CZQJobFixture fx;
  CZQDatabase db;
  TShell shell;
  std::unique_ptr<CZQJobDoc> doc;
};

using CZQPanelDocTest = CZQPanelDocTestOf<CZQPanelDocShell>;

// A 16-bit word as the panel holds it, most significant byte first.
inline void ZQPutPanelWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
  out.push_back(static_cast<uint8_t>(value));
}
