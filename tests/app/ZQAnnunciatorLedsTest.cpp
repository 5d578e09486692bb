// LEDs of the remote annunciators of a ZQ-640 family job. The annunciators'
// group LED lookup names an LED pair by the position of its first LED and
// takes the LED on the next position as its second: a group LED with its
// type-10 LED, a bypass zone LED with its 95. Status LEDs show their
// common-control status; the standard LEDs on an annunciator's first frame
// are the annunciator's own. Any other LED (a second LED alone or away from
// its first, a status LED with no status or of a type only standard LEDs
// show, a Custom LED, an LED standing between a pair's two LEDs) would reach
// the panel nowhere or on another LED's place: Send Job and Export Job
// refuse the version naming the LED, and the panel and the folder keep what
// they held. The layouts the tables carry come back from Get Job as a
// version that builds the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "jobmodel/ZQJobData.h"
#include "tests/app/ZQPanelLedsTest.h"
#include "tests/support/ZQBuildCompare.h"

namespace {

constexpr uint8_t kGrpLedLookup = 219;

// Job 1, version 1: annunciator CPU 1 (CPU type 19, frames of 32 and 96
// LEDs) has group LEDs 21/22 (88, 10) and 23/24 (89, 10) on LEDs 0-3 of
// frame 1 and status LED group 15 (22, status 4) on LED 4 of frame 1;
// annunciator CPU 2 (CPU type 16, frames of 76 and 48 LEDs) has the bypass
// zone LED pair 25/26 (94, 95, bypass group 2) on LEDs 0-1 of frame 1 and
// group LED 27/28 (88, 10) on LEDs 12-13 of frame 0.
class AnnunciatorLedsTest : public CZQPanelLedsTest {
protected:
  int GroupLedEntries() { return sim.GetTable(0, kGrpLedLookup)->active; }
  // The rows of job 1's `version` that tie the annunciators' LEDs to their
  // groups, each group named by its LEDs ("CPU/frame/LED ..."): the LEDs,
  // the groups with their type, tag (as far as the panel's 15 characters
  // take it) and states, their statuses and circuits.
  std::vector<std::string> AnnunciatorRows(int16_t version) {
    CZQSqliteDb db(fx.Path(), true);
    const std::string leds =
        "(SELECT group_concat(c || '/' || f || '/' || n, ' ') FROM (SELECT l.CPUNo c, l.FrameNo f, l.LedNo n FROM "
        "LedLookup l WHERE l.JobID = 1 AND l.VersionNo = ?1 AND l.LedGrp = t.LedGrp ORDER BY 1, 2, 3))";
    const std::string shown = " WHERE t.JobID = 1 AND t.VersionNo = ?1 AND EXISTS (SELECT 1 FROM LedLookup a "
                              "WHERE a.JobID = 1 AND a.VersionNo = ?1 AND a.LedGrp = t.LedGrp AND a.CPUNo > 0)";
    std::vector<std::string> rows;
    for (const std::string& sql :
         {"SELECT 'group ' || " + leds + " || ': type ' || t.LedType || ', tag ' || substr(rtrim(t.Tag), 1, 15) || ', states ' || "
          "t.AllActive || t.Alert || t.SomeActive || t.PreAlarm || t.Unbypass || t.ManCtrl0 || t.ManCtrl1 || "
          "t.ManCtrl2 || t.Trouble FROM LedDefinitions t" + shown,
          "SELECT 'status ' || t.Status || ' on ' || " + leds + " FROM LedComCtlStat t" + shown,
          "SELECT 'queue ' || t.Type || '/' || t.Status || ' on ' || " + leds + " FROM LedQueueStat t" + shown,
          "SELECT 'input ' || t.IptCkt || ' on ' || " + leds + " FROM LedIpts t" + shown,
          "SELECT 'output ' || t.OptCkt || ' on ' || " + leds + " FROM LedOpts t" + shown,
          "SELECT 'bypass group ' || b.BypGrpNo || ' on ' || " + leds +
              " FROM BypGrps b JOIN LedDefinitions t ON t.JobID = b.JobID AND t.VersionNo = b.VersionNo AND "
              "t.LedGrp = b.LEDGrp" + shown})
      for (const auto& row : db.Rows(sql, {static_cast<long long>(version)})) rows.push_back(row.at(0));
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The differences between the builds of two versions of job 1.
  static std::vector<std::string> Differences(int16_t original, int16_t copy) {
    CZQJobData a, b;
    ZQBuildForCompare(a, 1, original, 0x0201000C);
    ZQBuildForCompare(b, 1, copy, 0x0201000C);
    ZQBuildCompareOptions options;
    options.ignoreVersionGUID = true;  // Get Job gives the new version a GUID of its own
    return ZQCompareBuilds(a, b, options);
  }
};

// An LED group of job 1, version 1 of `type` with an LED on `cpu`, `frame`, `led`.
std::string Led(int group, int type, int cpu, int frame, int led) {
  return "INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, AllActive, Alert, SomeActive, PreAlarm, Unbypass, "
         "ManCtrl0, ManCtrl1, ManCtrl2, Trouble, LedType) SELECT 1, 1, " + std::to_string(group) +
         ", AllActive, Alert, SomeActive, PreAlarm, Unbypass, ManCtrl0, ManCtrl1, ManCtrl2, Trouble, LedType FROM "
         "SYSLedTypes WHERE LedType = " + std::to_string(type) + ";\nINSERT INTO LedLookup VALUES (1, 1, " +
         std::to_string(cpu) + ", " + std::to_string(frame) + ", " + std::to_string(led) + ", " +
         std::to_string(group) + ");\n";
}
std::string Unled(int group) {
  const std::string key = " WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = " + std::to_string(group) + ";\n";
  return "DELETE FROM LedLookup" + key + "DELETE FROM LedDefinitions" + key;
}
std::string MoveLed(int group, int frame, int led) {
  return "UPDATE LedLookup SET FrameNo = " + std::to_string(frame) + ", LedNo = " + std::to_string(led) +
         " WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = " + std::to_string(group) + ";\n";
}
std::string SetType(int group, int type) {
  return "UPDATE LedDefinitions SET LedType = " + std::to_string(type) +
         " WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = " + std::to_string(group) + ";\n";
}

// A status LED group `group` of job 1, version 1 as the program makes one:
// the status type's LED type and tag, the LED type's states, one row of
// `status`; its LED on `cpu`, `frame`, `led`.
std::string StatusLed(int group, int status, int cpu, int frame, int led) {
  const std::string g = std::to_string(group);
  return "INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, AllActive, Alert, SomeActive, PreAlarm, Unbypass, "
         "ManCtrl0, ManCtrl1, ManCtrl2, Trouble, Tag, LedType) SELECT 1, 1, " + g +
         ", t.AllActive, t.Alert, t.SomeActive, t.PreAlarm, t.Unbypass, t.ManCtrl0, t.ManCtrl1, t.ManCtrl2, "
         "t.Trouble, s.Tag, s.LedType FROM SYSStatusTypes s JOIN SYSLedTypes t ON t.LedType = s.LedType WHERE "
         "s.Status = " + std::to_string(status) + ";\nINSERT INTO LedComCtlStat VALUES (1, 1, " + g + ", " +
         std::to_string(status) + ");\nINSERT INTO LedLookup VALUES (1, 1, " + std::to_string(cpu) + ", " +
         std::to_string(frame) + ", " + std::to_string(led) + ", " + g + ");\n";
}
std::string Stat(int group, int status) {
  return "INSERT INTO LedComCtlStat VALUES (1, 1, " + std::to_string(group) + ", " + std::to_string(status) + ");\n";
}
std::string Unstat(int group) {
  return "DELETE FROM LedComCtlStat WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = " + std::to_string(group) +
         ";\n" + Unled(group);
}
// An LED on `cpu`, `frame`, `led` put on the existing group `group`.
std::string OnGroup(int group, int cpu, int frame, int led) {
  return "INSERT INTO LedLookup VALUES (1, 1, " + std::to_string(cpu) + ", " + std::to_string(frame) + ", " +
         std::to_string(led) + ", " + std::to_string(group) + ");\n";
}

TEST_F(AnnunciatorLedsTest, LedsTheTablesCannotCarryAreRefusedBySendAndExportNamingTheLed) {
  const struct {
    const char* what;
    std::string change;  // SQL on job 1, version 1
    std::string undo;
    int group, type, cpu;  // the LED named
    const char* why;
  } cases[] = {
      {"a second LED with no group LED before it", Led(140, 10, 1, 1, 50),
       Unled(140), 140, 10, 1,
       "is a second LED without a group LED before it"},
      {"a group LED's second LED on another than the next LED", MoveLed(22, 1, 5), MoveLed(22, 1, 1), 22, 10, 1,
       "is the second LED of LED"},
      {"a group LED without its second LED", "DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 24;",
       "INSERT INTO LedLookup VALUES (1, 1, 1, 1, 3, 24);", 23, 89, 1, "is a group LED without its second LED"},
      {"a bypass pair between a group LED and its second LED",
       Led(141, 88, 1, 1, 30) + Led(142, 94, 1, 1, 31) + Led(143, 95, 1, 1, 32) + Led(144, 10, 1, 1, 33) +
           "UPDATE BypGrps SET LEDGrp = 142 WHERE JobID = 1 AND VersionNo = 1 AND BypGrpNo = 2;",
       Unled(141) + Unled(142) + Unled(143) + Unled(144) +
           "UPDATE BypGrps SET LEDGrp = 25 WHERE JobID = 1 AND VersionNo = 1 AND BypGrpNo = 2;",
       142, 94, 1, "follows a group LED but is not its second LED"},
      {"a status LED between a group LED and its second LED", SetType(22, 21) + SetType(23, 10),
       SetType(22, 10) + SetType(23, 89), 22, 21, 1, "follows a group LED but is not its second LED"},
      // An entry carries one status, and a read of it places the LED on the
      // version's one group of that status, of the status's LED type, and
      // on the groups of the statuses it links.
      {"a status LED whose group shows two statuses", Led(171, 22, 1, 1, 64) + Stat(171, 13) + Stat(171, 14),
       Unstat(171), 171, 22, 1, "is a status LED whose group shows more than one common-control status"},
      {"a status LED of another LED type than its status's", Led(172, 21, 2, 1, 30) + Stat(172, 13), Unstat(172),
       172, 21, 2, "is a status LED of status 13, which shows as LED type 22"},
      {"a status LED of a status another group shows as well", StatusLed(173, 4, 1, 1, 66), Unstat(173), 15, 22,
       1, "is a status LED of status 4, which LED Group 173 shows as well"},
      {"a status LED showing a status without the status it links", StatusLed(174, 12, 1, 1, 67), Unstat(174), 174,
       22, 1, "shows status 12 but not the status 11 it links"},
      {"a status LED whose group shows no status", Led(145, 22, 1, 1, 50),
       Unled(145), 145, 22, 1,
       "is a status LED whose group shows no common-control status"},
      {"a Switch Default status LED off the standard LEDs", Led(146, 28, 1, 1, 50),
       Unled(146), 146, 28, 1,
       "is of a status type an annunciator shows on its standard LEDs only"},
      {"a Service Status LED off the standard LEDs", Led(147, 29, 2, 0, 40),
       Unled(147), 147, 29, 2,
       "is of a status type an annunciator shows on its standard LEDs only"},
      {"a Custom LED", Led(148, 0, 2, 0, 40),
       Unled(148), 148, 0, 2,
       "is of a type an annunciator shows neither as a group LED, a status LED nor as a bypass zone LED"},
      // An annunciator whose first frame is a 96 LED frame has no standard
      // LEDs: a status LED on the place they take on the DL5000 and the LCD
      // display would be sent as one of them, which the annunciator shows
      // itself, and a read of the tables, which makes none there, loses it.
      {"a status LED on the standard LEDs' place of an annunciator whose first frame has none",
       "INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 19, 'Stair Annunciator');\n"
       "INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 3, 0, 13);\n" +
           StatusLed(175, 13, 3, 0, 5),
       Unstat(175) + "DELETE FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3;\n"
                     "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3;\n",
       175, 22, 3, "is a status LED on the place of a standard LED of an annunciator whose first frame has none"},
      {"a bypass zone LED's second LED on another than the next LED", MoveLed(26, 1, 5), MoveLed(26, 1, 1), 25, 94,
       2, "is a bypass zone LED without the second LED of its pair after it"},
      {"a bypass zone LED followed by another LED than its second", "DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 26;",
       "INSERT INTO LedLookup VALUES (1, 1, 2, 1, 1, 26);", 25, 94, 2,
       "is a bypass zone LED without the second LED of its pair after it"},
      {"a bypass zone LED last without its second LED", Led(149, 94, 1, 1, 50), Unled(149), 149, 94, 1,
       "is a bypass zone LED without the second LED of its pair after it"},
      {"a second bypass zone LED without its first", "DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 25;",
       "INSERT INTO LedLookup VALUES (1, 1, 2, 1, 0, 25);", 26, 95, 2,
       "is a second bypass zone LED without a first one before it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(c.change);
    ExpectRefused("gRAU640GrpLedLookup",
                  "for CPU " + std::to_string(c.cpu) + " (LED Group " + std::to_string(c.group) + ", LED type " +
                      std::to_string(c.type) + ") " + c.why,
                  "job1-" + std::to_string(c.group));
    Exec(c.undo);
  }
  // Put back, the version goes to the panel again.
  doc->SetActiveJob(1, 1);
  EXPECT_TRUE(Send()) << Shown();
}

// Layouts the tables carry, each added to the sample version: sent, got
// back into a new version, that version holds the annunciators' LED rows of
// the original and builds the bytes the original builds.
TEST_F(AnnunciatorLedsTest, LayoutsTheTablesCarryComeBackFromGetJobAsTheyWere) {
  const struct {
    const char* what;
    std::string change;  // SQL on job 1, version 1
    int entries;         // entries it adds to the group LED lookup
  } cases[] = {
      {"the sample's annunciator LEDs", "", 0},
      {"group LEDs of every type with their circuits",
       Led(150, 90, 1, 1, 10) + Led(151, 10, 1, 1, 11) + Led(152, 91, 1, 1, 12) + Led(153, 10, 1, 1, 13) +
           Led(154, 92, 1, 1, 14) + Led(155, 10, 1, 1, 15) + Led(156, 93, 2, 1, 20) + Led(157, 10, 2, 1, 21) +
           "INSERT INTO LedIpts VALUES (1, 1, 150, 3, 0), (1, 1, 151, 3, 0), (1, 1, 150, 4, 0), (1, 1, 151, 4, 0);"
           "INSERT INTO LedOpts VALUES (1, 1, 154, 1, 0), (1, 1, 155, 1, 0), (1, 1, 156, 4, 0), (1, 1, 157, 4, 0);",
       4},
      {"a group LED on its frame's last LED with its second LED on the next frame",
       Led(160, 88, 1, 0, 31) + Led(161, 10, 1, 1, 0) + MoveLed(21, 1, 40) + MoveLed(22, 1, 41) +
           "INSERT INTO LedIpts VALUES (1, 1, 160, 2, 0), (1, 1, 161, 2, 0);",
       1},
      {"status LEDs on the groups of statuses the standard LEDs show, on both annunciators",
       OnGroup(12, 1, 1, 20) + OnGroup(15, 2, 1, 25) + OnGroup(19, 2, 1, 26), 3},
      {"status LEDs of statuses no other LED shows, one per group", StatusLed(165, 27, 2, 1, 27) +
           StatusLed(166, 13, 1, 1, 60) + StatusLed(167, 18, 1, 1, 61) + OnGroup(166, 1, 1, 62), 4},
      {"an LED showing a status and the status it links",
       StatusLed(168, 12, 1, 1, 63) + StatusLed(169, 11, 1, 1, 64) + OnGroup(169, 1, 1, 63), 3},
      {"a bypass zone LED pair and a group LED on the same annunciator",
       MoveLed(25, 1, 30) + MoveLed(26, 1, 31) +
           "UPDATE LedLookup SET CPUNo = 1 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp IN (25, 26);",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = GroupLedEntries();
    Exec(c.change);
    doc->SetActiveJob(1, 1);
    ASSERT_TRUE(Send()) << Shown();
    EXPECT_EQ(GroupLedEntries(), before + c.entries);
    ASSERT_TRUE(Get()) << Shown();
    const int16_t got = doc->GetOpenVersionNo();
    ASSERT_NE(got, 1);
    EXPECT_EQ(AnnunciatorRows(got), AnnunciatorRows(1));
    EXPECT_EQ(Differences(1, got), std::vector<std::string>{});
    // Every LED comes back on a frame that has it.
    EXPECT_EQ(0, Int("SELECT COUNT(*) FROM LedLookup l JOIN DisplayFrames f ON f.JobID = l.JobID AND f.VersionNo = "
                     "l.VersionNo AND f.CPUNo = l.CPUNo AND f.FrameNo = l.FrameNo JOIN SYSFrameTypes t ON t.FrameType "
                     "= f.FrameType WHERE l.JobID = 1 AND l.VersionNo = " +
                     std::to_string(got) + " AND l.LedNo >= t.LedCount"));
  }
}

// Get Job of a status LED entry no build sends: one on a standard LED of
// its annunciator (the annunciator shows those itself, and the build leaves
// them to it), or a status of more than 8 bits. Refused naming the table,
// and no version is written.
TEST_F(AnnunciatorLedsTest, StatusLedEntriesNoBuildSendsAreRefusedByGetJobNamingTheTable) {
  const auto sent = *sim.GetTable(0, kGrpLedLookup);
  size_t entry = 0;
  while (entry + 1 < sent.active && sent.bytes[entry * 7] != 9) ++entry;
  ASSERT_LT(entry + 1, sent.active) << "the sample sends a status LED";
  const auto put = [](std::vector<uint8_t>& b, size_t at, int value) {
    b[at] = static_cast<uint8_t>(value >> 8);
    b[at + 1] = static_cast<uint8_t>(value);
  };
  const int code = sent.bytes[entry * 7 + 1] & 0xFC;  // the annunciator code, bits 10-15
  const struct {
    const char* what;
    int first;   // position of the first LED
    int status;  // word 5
  } cases[] = {
      {"a status LED on standard LED 5 of frame 0", 5, 4},
      {"a status of more than 8 bits", 36, 0x104},
  };
  const long long versions = Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto held = sent;
    put(held.bytes, entry * 7 + 1, code << 8 | c.first);
    put(held.bytes, entry * 7 + 3, code << 8 | (c.first + 1));
    put(held.bytes, entry * 7 + 5, c.status);
    sim.SetTable(0, kGrpLedLookup, held);
    doc->SetActiveJob(1, 1);
    EXPECT_FALSE(Get());
    EXPECT_NE(Shown().find("gRAU640GrpLedLookup"), std::string::npos) << Shown();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1"), versions);
  }
  // The table as sent comes back.
  sim.SetTable(0, kGrpLedLookup, sent);
  doc->SetActiveJob(1, 1);
  EXPECT_TRUE(Get()) << Shown();
}

}  // namespace
