// The fixture of the tests of LEDs that the panel's LED tables cannot
// carry: the sample version sent to the simulated panel, changes made to it
// as another program (or an edit of a group's type) makes them, and the
// check that Send Job and Export Job refuse it naming the LED while the
// panel and the folder keep what they held.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/ZQPanelDocTest.h"

class CZQPanelLedsTest : public CZQPanelDocTest {
protected:
  void SetUp() override {
    Start(1, 1);
    ASSERT_TRUE(Send()) << Shown();
  }
  void Exec(const std::string& sql) {
    CZQSqliteDb other(fx.Path());
    other.ExecScript(sql);
  }
  // The bytes and counts of every table the panel holds.
  std::map<uint32_t, std::pair<uint16_t, std::vector<uint8_t>>> PanelTables() const {
    std::map<uint32_t, std::pair<uint16_t, std::vector<uint8_t>>> out;
    for (const auto& [key, t] : sim.GetTables()) out[key] = {t.active, t.bytes};
    return out;
  }
  // Send Job and Export Job (to `archive` in the folder) of version 1 both
  // refuse, showing `table` and `led`; the panel keeps the tables it held
  // and no archive is written.
  void ExpectRefused(const std::string& table, const std::string& led, const std::string& archive) {
    const auto panel = PanelTables();
    const auto names = [&] {
      EXPECT_NE(Shown().find(table), std::string::npos) << Shown();
      EXPECT_NE(Shown().find(led), std::string::npos) << led << "\n" << Shown();
    };
    doc->SetActiveJob(1, 1);
    EXPECT_FALSE(Send());
    names();
    EXPECT_TRUE(PanelTables() == panel) << "the panel keeps the tables it held";

    const std::string path = fx.Folder() + "/" + archive + ".zq7Job";
    ZQTestPrompt().Clear();
    EXPECT_FALSE(doc->ExportOpenVersion(path, 1));
    names();
    EXPECT_FALSE(std::filesystem::exists(path));
  }
};
