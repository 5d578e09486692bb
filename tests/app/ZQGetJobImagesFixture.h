// Get Job of a sample version from the simulated panel after it was sent
// there, as the tests of the panel's table images start it: one table of the
// panel damaged at a time, Get Job run as the user starts it, and the
// refusal checked to name the table with nothing written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/ZQPanelDocTest.h"

class CZQGetJobImagesTest : public CZQPanelDocTest {
public:
  using Table = CZQPanelSim::Table;
  using Rows = std::vector<std::vector<int>>;

protected:

  // The firmware of the simulated panel, for which a build lays out its tables.
  static constexpr uint32_t kPanelFirmware = 0x0201000C;

  void SetUp() override {
    Start(job, version);
    ASSERT_TRUE(Send()) << Shown();
  }
  long long Versions() { return Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = " + std::to_string(job)); }
  // The node of the first CPU whose panel holds table `id`; -1 for none.
  int NodeOf(int id) const {
    for (const auto& [key, t] : sim.GetTables())
      if ((key & 0xFF) == static_cast<uint32_t>(id)) return static_cast<int>(key >> 8);
    return -1;
  }
  // The message of a refusal is one of `codes` (any where none is given) and
  // names each of `names`.
  static void ExpectRefusalNamed(const std::vector<const char*>& names, const std::vector<int>& codes) {
    if (!codes.empty()) {
      EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](int code) { return ZQTestPrompt().WasShown(code); }))
          << Shown();
    }
    for (const char* name : names) EXPECT_NE(Shown().find(name), std::string::npos) << Shown();
  }
  // Get Job of the version from the panel as it stands: refused naming each
  // of `names` with one of `codes`, and no version written.
  void ExpectGetRefused(const std::vector<const char*>& names, const std::vector<int>& codes = {}) {
    const long long versions = Versions();
    doc->SetActiveJob(job, version);
    EXPECT_FALSE(Get());
    ExpectRefusalNamed(names, codes);
    EXPECT_EQ(Versions(), versions);
  }
  // Get Job of the version from a panel whose table `id`, of the first CPU
  // that holds it, `damage` changes: whether it reported its success. The
  // table as sent is put back for the next case.
  bool GetWith(int id, const std::function<void(Table&)>& damage) {
    const int node = NodeOf(id);
    if (node < 0) {
      ADD_FAILURE() << "no CPU holds table " << id;
      return false;
    }
    const auto sent = *sim.GetTable(static_cast<uint8_t>(node), static_cast<uint8_t>(id));
    auto held = sent;
    damage(held);
    if (HasFatalFailure()) return false;
    sim.SetTable(static_cast<uint8_t>(node), static_cast<uint8_t>(id), held);
    doc->SetActiveJob(job, version);
    const bool got = Get();
    sim.SetTable(static_cast<uint8_t>(node), static_cast<uint8_t>(id), sent);
    return got;
  }
  // The same refused naming each of `names` with one of `codes`, and no
  // version written.
  void ExpectGetRefused(int id, const std::function<void(Table&)>& damage, const std::vector<const char*>& names,
                        const std::vector<int>& codes = {}) {
    const long long versions = Versions();
    EXPECT_FALSE(GetWith(id, damage));
    ExpectRefusalNamed(names, codes);
    EXPECT_EQ(Versions(), versions);
  }
  // The same from a panel that holds `held` in place of table `id`.
  void ExpectGetRefused(int id, const Table& held, const std::vector<const char*>& names,
                        const std::vector<int>& codes = {}) {
    ExpectGetRefused(id, [&](Table& t) { t = held; }, names, codes);
  }
  // The same where `damage` changes the bytes of the table's entries, and
  // must change them.
  void ExpectGetRefusedBytes(int id, const std::function<void(std::vector<uint8_t>&)>& damage,
                             const std::vector<const char*>& names, const std::vector<int>& codes = {}) {
    ExpectGetRefused(
        id,
        [&](Table& held) {
          const auto sent = held.bytes;
          damage(held.bytes);
          ASSERT_NE(held.bytes, sent);
        },
        names, codes);
  }
  // The rows of a query, read by a connection of its own.
  Rows Query(const std::string& sql) {
    Rows rows;
    CZQSqliteDb raw(fx.Path(), true);
    for (const auto& row : raw.Rows(sql)) {
      std::vector<int> values;
      for (const std::string& v : row) values.push_back(std::stoi(v));
      rows.push_back(values);
    }
    return rows;
  }

  int16_t job = 1;
  int16_t version = 1;
};

// The sample version whose panel holds a loop of CP devices (loop 2 of
// job 3, beside an AP loop of the same CPU).
class CZQGetJobLoopDevicesTest : public CZQGetJobImagesTest {
protected:
  void SetUp() override {
    job = 3;
    version = 2;
    CZQGetJobImagesTest::SetUp();
  }
};

// The sample job whose panel holds an I/O loop.
class CZQGetJobDevicesTest : public CZQGetJobImagesTest {
protected:
  void SetUp() override {
    job = 2;
    CZQGetJobImagesTest::SetUp();
  }
};
