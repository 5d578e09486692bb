// The Compact Database command: a failed compaction is shown and the
// program goes on; only a database that cannot be opened again ends it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/ZQCompactCommand.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQJobFixture.h"

namespace {

class CompactCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZQTestPrompt().Clear();
    fx.CloseDb();
    db.Open(fx.Path());
  }
  bool Run() {
    return ZQCompactDatabase(db, [&] { ++suspended; }, [&] { ++resumed; });
  }
  CZQJobFixture fx;
  CZQDatabase db;
  int suspended = 0, resumed = 0;
};

TEST_F(CompactCommandTest, CompactsAndResumesEdits) {
  EXPECT_TRUE(Run());
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(suspended, 1);
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

TEST_F(CompactCommandTest, AFailureIsShownAndTheProgramGoesOn) {
  db.SetMaintenanceHook([](const char* step) {
    if (std::string(step) == "compact.compacted") throw CZQError(2, "test", "injected");
  });
  EXPECT_TRUE(Run());
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(resumed, 1);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
}

TEST_F(CompactCommandTest, ADatabaseThatCannotBeReopenedEndsTheProgram) {
  const std::string away = fx.Path() + ".away";
  db.SetMaintenanceHook([&](const char* step) {
    if (std::string(step) == "replace.closed") {
      std::rename(fx.Path().c_str(), away.c_str());
      throw CZQError(2, "test", "injected");
    }
  });
  EXPECT_FALSE(Run());
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(resumed, 0);
  std::rename(away.c_str(), fx.Path().c_str());
}

}  // namespace
