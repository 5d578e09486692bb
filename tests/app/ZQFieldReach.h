// The tests of what a form, a list or a dialog lets the user enter: one
// field is changed as the user changes it, the version is built again, and
// the tables whose bytes differ from the build before are named. A field
// reaches the panel when exactly the tables it travels in differ.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "jobmodel/ZQJobData.h"
#include "products/ZQProductLimits.h"
#include "tests/support/ZQBuildCompare.h"

// A build of a version of the application's database, for its product's
// default firmware.
inline std::unique_ptr<CZQJobData> ZQFieldBuild(int16_t job, int16_t version) {
  auto data = std::make_unique<CZQJobData>();
  const int product = CZQJobData::GetProductType(job);
  ZQBuildForCompare(*data, job, version, static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product)));
  return data;
}

// What became of the user's change.
enum class EZQFieldChange { Stored, Refused, Disabled };

// The tables of two builds that differ, by name, and every difference.
struct SZQFieldDiff {
  std::set<std::string> tables;
  std::vector<std::string> lines;
};

inline SZQFieldDiff ZQFieldDiff(const CZQJobData& before, const CZQJobData& after) {
  SZQFieldDiff diff;
  diff.lines = ZQCompareBuilds(before, after);
  for (const std::string& line : diff.lines) diff.tables.insert(line.substr(0, line.find(' ')));
  return diff;
}

// "a b c" as a set of names.
inline std::set<std::string> ZQFieldTables(const char* names) {
  std::set<std::string> set;
  std::string name;
  for (const char* p = names; p && *p; ++p) {
    if (*p != ' ') {
      name += *p;
    } else if (!name.empty()) {
      set.insert(name);
      name.clear();
    }
  }
  if (!name.empty()) set.insert(name);
  return set;
}

inline std::string ZQFieldJoined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out.empty() ? "(none)" : out;
}

// Checks that the change of one field made exactly `tables` differ (none for
// a field the job database alone keeps, for `reason`).
inline void ZQExpectFieldReaches(const CZQJobData& before, const CZQJobData& after, const char* tables,
                                 const char* reason) {
  const SZQFieldDiff diff = ZQFieldDiff(before, after);
  const std::set<std::string> expected = ZQFieldTables(tables);
  if (expected.empty())
    EXPECT_TRUE(diff.tables.empty()) << reason << ", yet sent:\n" << ZQJoinedDiffs(diff.lines);
  else
    EXPECT_EQ(ZQFieldJoined(diff.tables), ZQFieldJoined(expected)) << ZQJoinedDiffs(diff.lines);
}
