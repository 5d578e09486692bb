// The correlation job of CZQCorrTestEnv with the circuit types, bypass
// groups, hazard zones and display LEDs of the bypass and hazard zone pages,
// and a host that stands for the Add Correlations dialog.
//
// Circuit types ([SYSProcTypes].LedCktType) of the private database: process
// type 2 (inputs 1-9) is type 4 "Alarm", 3 type 5, 9 type 10 (abort switch),
// 10 type 11 (manual release); 15 (outputs 1-4) type 9 "Relay", 13 type 8
// "Signal", 18 type 12 "Release".
// Both versions: bypass groups 1 {inputs 3, 5; output 1}, 2 {inputs 5, 8;
// outputs 1, 2} and 3 (empty); CPU 0 has frame 0 (zone LED frame) with LEDs
// 2, 4, 6, 8 in LED groups 10-13 of the bypass-zone type (94) and LED 10 in
// group 14 of another type; group 1 shows LED 4 (group 11). Hazard zones 0 (Type 2) and 1 (Type 1).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQPgBase.h"
#include "tests/corrpages/ZQCorrTestEnv.h"

// The Add dialog as its pages see it: the exclusion lists come from a table.
class CZQFakeAddDlgHost : public CZQPgParent, public IZQCorrPageHost {
public:
  ZQRect GetPageRect() const override { return {0, 0, 400, 200}; }
  bool IsAddDialog() const override { return true; }
  void OnPageActivated(CZQPgBase&) override {}
  void DeleteItems() override {}
  std::string GetExclusionList(uint8_t kind) const override {
    asked.push_back(kind);
    return exclusion;
  }
  std::string exclusion;
  mutable std::vector<uint8_t> asked;
};

class CZQZonePageTestEnv : public CZQCorrTestEnv {
public:
  CZQZonePageTestEnv() {
    Exec("UPDATE SYSProcTypes SET LedCktType = CASE ProcessType WHEN 2 THEN 4 WHEN 3 THEN 5 WHEN 9 THEN 10 WHEN 10 "
         "THEN 11 WHEN 15 THEN 9 WHEN 13 THEN 8 WHEN 18 THEN 12 ELSE LedCktType END");
    for (int v : {1, 2}) {
      const std::string jv = "30, " + std::to_string(v);
      for (int g : {1, 2, 3})
        Exec("INSERT INTO BypGrps (JobID, VersionNo, BypGrpNo, Tag, LEDGrp) VALUES (" + jv + ", " + std::to_string(g) +
             ", 'Group " + std::to_string(g) + "', -1)");
      for (auto [g, c] : {std::pair{1, 3}, {1, 5}, {2, 5}, {2, 8}})
        Exec("INSERT INTO BypIptCkts (JobID, VersionNo, BypGrpNo, CktNo) VALUES (" + jv + ", " + std::to_string(g) +
             ", " + std::to_string(c) + ")");
      for (auto [g, c] : {std::pair{1, 1}, {2, 1}, {2, 2}})
        Exec("INSERT INTO BypOptCkts (JobID, VersionNo, BypGrpNo, CktNo) VALUES (" + jv + ", " + std::to_string(g) +
             ", " + std::to_string(c) + ")");
      Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (" + jv + ", 0, 0, 0)");
      for (int zone : {0, 1})
        Exec("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type, CrossZoneType, AbortType) VALUES (" + jv +
             ", " + std::to_string(zone) + ", 'Zone " + std::to_string(zone) + "', " + std::to_string(2 - zone) +
             ", 1, 3)");
    }
    // LED groups: 10-13 bypass-zone LEDs 2-8, 14 a zone LED on LED 10.
    for (int v : {1, 2})
      for (int led = 1; led <= 5; ++led) {
        const std::string jv = "30, " + std::to_string(v);
        const int grp = 9 + led;
        Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, LedType, Tag) VALUES (" + jv + ", " +
             std::to_string(grp) + ", " + (led == 5 ? "1" : "94") + ", 'Led " + std::to_string(led) + "')");
        Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (" + jv + ", 0, 0, " +
             std::to_string(2 * led) + ", " + std::to_string(grp) + ")");
      }
    Exec("UPDATE BypGrps SET LEDGrp = 11 WHERE JobID = 30 AND BypGrpNo = 1");
  }

  long long Count(const std::string& table, const std::string& where, int version = 1) {
    return Value("SELECT COUNT(*) FROM " + table + " WHERE JobID = 30 AND VersionNo = " + std::to_string(version) +
                 " AND " + where);
  }
};

// The CktNo column (4) of a page's rows, in row order.
inline std::vector<std::string> ZQPageColumn(CZQPgBase& page, int column) {
  std::vector<std::string> texts;
  const CZQListModel& rows = page.List().Model();
  for (int i = 0; i < rows.GetRowCount(); ++i) texts.push_back(rows.GetText(i, column));
  return texts;
}

// The texts of a column of the rows the page lists for the selection, in
// text order.
inline std::vector<std::string> ZQPageShows(CZQPgBase& page, const std::vector<uint32_t>& selection, int column) {
  page.SetItems(selection, ZQ_CORRMODE_OPEN);
  page.FillList();
  std::vector<std::string> texts = ZQPageColumn(page, column);
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A test on the environment that fails when a page reported an internal error.
class CZQZonePageTest : public ::testing::Test {
public:
  void TearDown() override { EXPECT_EQ(theApp.GetAssertCount(), m_nAsserts) << "internal errors"; }

  CZQZonePageTestEnv env;

private:
  int m_nAsserts = theApp.GetAssertCount();
};
