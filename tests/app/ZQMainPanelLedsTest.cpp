// LEDs on the main panel's display frames of a ZQ-640 family job that the
// panel's LED tables cannot show: the main panel shows an LED only as a
// group LED with its second LED after it, or as a bypass zone LED pair.
// Any other LED (a second LED with no group LED before it, a group LED
// without its second LED right after it, a group LED of another type such as
// Custom, a status LED) would reach the panel only as
// an entry of its LED index that nothing names, and an archive or a panel
// read would come back without it. Send Job and Export Job refuse the
// version, naming the LED and its group; the panel and the folder keep what
// they held.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/ZQPanelLedsTest.h"

namespace {

using MainPanelLedsTest = CZQPanelLedsTest;

// Job 1, version 1, CPU 0: LEDs 0-9 of frame 0 show groups 0-9: group LED
// pairs 0/1 and 2/3 (88, 10), 4/5 (92, 10), 8/9 (93, 10), and the bypass
// zone LED pair 6/7 (94, 95).
TEST_F(MainPanelLedsTest, LedsTheTablesCannotShowAreRefusedBySendAndExportNamingTheLed) {
  const struct {
    const char* what;
    const char* change;  // SQL on job 1, version 1
    const char* undo;
    int group;  // the LED group named
  } cases[] = {
      {"a group LED turned to Custom",
       "UPDATE LedDefinitions SET LedType = 0 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 0",
       "UPDATE LedDefinitions SET LedType = 88 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 0", 0},
      {"a second LED with no group LED before it",
       "UPDATE LedDefinitions SET LedType = 10 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 2",
       "UPDATE LedDefinitions SET LedType = 88 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 2", 2},
      {"a status LED on a frame of the main panel",
       "INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, 1, 0, 0, 10, 12)",
       "DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 0 AND LedGrp = 12", 12},
      {"a bypass zone LED followed by another LED than its second",
       "UPDATE LedDefinitions SET LedType = 21 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 7",
       "UPDATE LedDefinitions SET LedType = 95 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 7", 7},
      {"a bypass zone LED between a group LED and its second LED",
       "UPDATE LedDefinitions SET LedType = 94 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 5",
       "UPDATE LedDefinitions SET LedType = 10 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 5", 5},
      {"a group LED without its second LED",
       "DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 0 AND LedGrp = 9",
       "INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, 1, 0, 0, 9, 9)", 8},
      {"a second bypass zone LED without its first",
       "UPDATE LedDefinitions SET LedType = 95 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 6",
       "UPDATE LedDefinitions SET LedType = 94 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 6", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(c.change);
    ExpectRefused("gFPULedLookup", "(LED Group " + std::to_string(c.group) + ",", "job1-" + std::to_string(c.group));
    Exec(c.undo);
  }
  // Put back, the version goes to the panel again.
  doc->SetActiveJob(1, 1);
  EXPECT_TRUE(Send()) << Shown();
}

}  // namespace
