// What the messages that name a product call it in an installation of brand
// 2: the brand's own name of the product ([SYSProdBrand]), from where the
// user starts each command: Get Job and Modify Mode of a panel whose product
// the installation does not serve, Import Job of an archive of such a
// product, Validate and Build Job of a job of a product without a structure
// set, and Get Job of a panel one of whose CPUs is of another product.
// Nothing is written by any of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "tests/app/ZQPanelDocTest.h"
#include "tests/support/ZQPanelSimIdentity.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

using Lines = std::vector<std::string>;

class ProductNameTest : public CZQPanelDocTest {
protected:
  void SetUp() override {
    Start(1, 1);  // job 1: a ZQ-6400-KR job (product type 5)
    // The sample database of an installation of brand 2.
    db.Execute("UPDATE Jobs SET Brand = 2");
    theApp.ReadBrand(std::string("2"));
    doc->SetActiveJob(1, 1);
    ASSERT_EQ(doc->GetOpenJobID(), 1);
  }
  void TearDown() override {
    CZQPanelDocTest::TearDown();
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
  }
  // Every row of every job of the database.
  CZQVersionSnapshot Everything() const { return CZQVersionSnapshot(fx.Path(), -32768, -32768, true); }
  // The one message shown, which must be `id`.
  static std::string OnlyMessage(int id) {
    const auto& shown = ZQTestPrompt().GetShown();
    if (shown.size() != 1 || shown[0].stringId != id) {
      ADD_FAILURE() << "expected message " << id << " alone, shown:\n" << Shown();
      return std::string();
    }
    return shown[0].text;
  }
};

// A panel or archive of a product this installation does not serve (every
// product but 5): message 1411 names the product as brand 2 does.
TEST_F(ProductNameTest, AProductTheInstallationDoesNotServeIsNamedAsTheBrandNamesIt) {
  const std::string archive = fx.Folder() + "/job1.zq7Job";
  ASSERT_TRUE(doc->ExportOpenVersion(archive, 1));
  theApp.ReadProductMask(std::string("95"));
  const std::string refusal = "Cannot process job. Product type TV-6400-KR is not supported.";
  const struct {
    const char* command;
    void (CZQJobDoc::*run)();
  } commands[] = {
      {"Get Job", &CZQJobDoc::OnGetJob},
      {"Modify Mode", &CZQJobDoc::OnModifyMode},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    const CZQVersionSnapshot before = Everything();
    ZQTestPrompt().Clear();
    shell.newVersion = ZQNewVersionResult{"Ann", "From the panel"};
    (doc.get()->*c.run)();
    EXPECT_EQ(OnlyMessage(1411), refusal);
    EXPECT_EQ(before.Diff(Everything()), Lines());
    EXPECT_EQ(doc->GetOpenJobID(), 1);
  }
  // The archive of a job of brand 2 names its product as brand 2 does too.
  const CZQVersionSnapshot before = Everything();
  ZQTestPrompt().Clear();
  doc->ImportJobFile(archive);
  EXPECT_EQ(OnlyMessage(1411).rfind(refusal, 0), 0u) << Shown();
  EXPECT_EQ(before.Diff(Everything()), Lines());
}

// Validate Job and Build Job of a job of product type 2, which has no
// structure set: message 1411 names it "TV-6400"; nothing is built or
// marked.
TEST_F(ProductNameTest, ABuildOfAProductWithoutStructureSetNamesItAsTheBrandDoes) {
  db.Execute("UPDATE Jobs SET ProductType = 2 WHERE JobID = 3");
  doc->SetActiveJob(3, 1);
  doc->SetWriteProtected(false);
  ASSERT_EQ(doc->GetOpenJobID(), 3);
  const struct {
    const char* command;
    void (CZQJobDoc::*run)();
  } commands[] = {
      {"Validate Job", &CZQJobDoc::OnValidateJob},
      {"Build Job", &CZQJobDoc::OnBuildJob},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    const CZQVersionSnapshot before = Everything();
    ZQTestPrompt().Clear();
    (doc.get()->*c.run)();
    EXPECT_EQ(OnlyMessage(1411), "Cannot process job. Product type TV-6400 is not supported.");
    EXPECT_EQ(before.Diff(Everything()), Lines());
    EXPECT_FALSE(std::filesystem::exists(fx.Folder() + "/Job3-01.c"));
  }
}

// Get Job of a panel whose CPU 3, configured as a loop controller, is the
// main board of another product (a ZQ-5190-KR): message 1225 names that
// product as brand 2 does; the version made for the read is taken back.
TEST_F(ProductNameTest, APanelCPUOfAnotherProductIsNamedAsTheBrandNamesIt) {
  // The panel holds the whole of job 1, as a brand-1 installation sent it.
  db.Execute("UPDATE Jobs SET Brand = 1");
  theApp.ReadBrand(std::string("1"));
  doc->SetActiveJob(1, 1);
  ASSERT_TRUE(Send()) << Shown();
  db.Execute("UPDATE Jobs SET Brand = 2");
  theApp.ReadBrand(std::string("2"));
  // The panel's configuration names a KR loop controller as CPU 3; the CPU
  // it reports there is a ZQ-5190-KR main board.
  ZQPanelIdentity other = NoPassword();
  other.product = "ZQ-5190-KR";
  ZQLoadPanelIdentity(sim, other, 3);
  for (const auto& [table, type] : {std::pair{44, 4}, std::pair{68, 9}}) {
    std::vector<uint8_t> types = Table(0, table);
    ASSERT_GT(types.size(), 3u);
    ASSERT_EQ(types[3], 0xFF);
    types[3] = static_cast<uint8_t>(type);
    SetTable(0, table, types, static_cast<int>(sim.GetTable(0, static_cast<uint8_t>(table))->active));
  }
  const CZQVersionSnapshot before = Everything();
  ASSERT_FALSE(Get());
  // Question 811 (the panel holds a version the database has), then the refusal.
  const auto& shown = ZQTestPrompt().GetShown();
  ASSERT_EQ(shown.size(), 2u) << Shown();
  EXPECT_EQ(shown[0].stringId, 811);
  EXPECT_EQ(shown[1].stringId, 1225);
  EXPECT_EQ(shown[1].text, "Job is incompatible with panel.\n(Panel is TV-5190-KR)");
  EXPECT_EQ(before.Diff(Everything()), Lines());
}

}  // namespace
