// The bypass LEDs of a job version as the round-trip tests compare them:
// in the rows of the job database and in the main panel's bypass LED table
// that a build of the version sends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "structs/ZQFPU640BypLedLookup.h"
#include "structs/ZQFPU640LedLookup.h"
#include "tests/support/ZQJobFixture.h"

namespace zqtest_bypass {

using Lines = std::vector<std::string>;

inline Lines Column(const std::vector<std::vector<std::string>>& rows) {
  Lines out;
  for (const auto& r : rows) out.push_back(r[0]);
  return out;
}

// Each bypass group with the LED of its LED group (CPU/frame/LED and LED
// type), then every second LED of a bypass zone LED pair. Group numbers are
// left out: an import numbers the LED groups anew.
inline Lines BypassLeds(const std::string& path, int job, int version) {
  CZQSqliteDb db(path, true);
  Lines out = Column(db.Rows(
      "SELECT 'bypass ' || b.BypGrpNo || ': ' || COALESCE((SELECT GROUP_CONCAT(x, ' ') FROM (SELECT l.CPUNo || '/' ||"
      " l.FrameNo || '/' || l.LedNo || ' type ' || d.LedType AS x FROM LedLookup l JOIN LedDefinitions d ON"
      " d.JobID = l.JobID AND d.VersionNo = l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = b.JobID AND"
      " l.VersionNo = b.VersionNo AND l.LedGrp = b.LEDGrp ORDER BY 1)), 'no LED') FROM BypGrps b"
      " WHERE b.JobID = ?1 AND b.VersionNo = ?2 ORDER BY b.BypGrpNo",
      {job, version}));
  const Lines seconds = Column(db.Rows(
      "SELECT 'second ' || l.CPUNo || '/' || l.FrameNo || '/' || l.LedNo FROM LedLookup l JOIN LedDefinitions d ON"
      " d.JobID = l.JobID AND d.VersionNo = l.VersionNo AND d.LedGrp = l.LedGrp"
      " WHERE l.JobID = ?1 AND l.VersionNo = ?2 AND d.LedType = 95 ORDER BY l.CPUNo, l.FrameNo, l.LedNo",
      {job, version}));
  out.insert(out.end(), seconds.begin(), seconds.end());
  return out;
}

// What the main panel is sent for its bypass LEDs: per bypass position the
// frame and LED of the two LED indexes the pair names ("-" for none).
inline Lines BypassTable(int16_t job, int16_t version) {
  CZQJobData data;
  const uint8_t system = CZQJobData::GetSystemType(job, version);
  EXPECT_TRUE(data.BuildStructs(job, version, 0x01080000, system, ZQ_WARN_VALIDATE, true));
  auto* byp = dynamic_cast<CZQFPU640BypLedLookup*>(data.FindStruct(CZQFPU640BypLedLookup::FPU640_BYP_LED_LKUP));
  const auto* leds = dynamic_cast<const CZQFPU640LedLookup*>(data.FindStruct(CZQFPU640LedLookup::FPU_LED_LOOKUP_ID));
  if (!byp || !leds) {
    ADD_FAILURE() << "no main panel LED tables";
    return {};
  }
  const auto led = [&](uint16_t index) {
    if (index == CZQFPU640BypLedLookup::NO_LED) return std::string("-");
    if (index >= leds->GetEntryCount()) return "index " + std::to_string(index) + " past the LED table";
    const FPU_LED_LOOKUP e = leds->GetEntry(index);
    return std::to_string(e.FrameNo) + "/" + std::to_string(e.LedNo);
  };
  Lines out{"entries " + std::to_string(byp->GetEntryCount())};
  for (int j = 0; j + 1 < byp->GetEntryCount(); ++j) {
    const uint8_t* entry = byp->GetImage() + j * byp->GetEntrySize();
    out.push_back(std::to_string(j) + ": " + led(byp->GetWord(entry)) + " " + led(byp->GetWord(entry + 2)));
  }
  return out;
}

}  // namespace zqtest_bypass
