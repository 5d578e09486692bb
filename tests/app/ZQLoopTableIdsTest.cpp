// Loops of two types on one CPU whose tables would travel under one
// structure id (a loop's index restarts at 0 when the loop type changes):
// sample job 2 with an AP loop beside its KR loop on CPU 0. The panel keeps
// the table sent last under an id, and Get Job gives it to both loops, so
// the KR devices would lose their settings. Validate, the C-source build,
// Export Job, Send Job and Get Job refuse such a CPU, naming it and both
// loops, when both tables name circuits; a table that names none (job 3
// version 2's KR loop has an empty CP table) gives way to the other and is
// not sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/app/ZQPanelDocTest.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimJob.h"

namespace fs = std::filesystem;

namespace {

class LoopTableIdsTest : public CZQPanelDocTest {
protected:
  // The rows of an AP loop of job 2, version 1 (loop 2, of `loopType`) on
  // `cpu`, and of a pull station on it: on CPU 0, beside its KR loop (loop
  // 1), both loops' device tables are structure 144 of CPU 0.
  static std::vector<std::string> APLoopRows(int loopType, int cpu) {
    return {"INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (2, 1, 2, " +
                std::to_string(loopType) + ", " + std::to_string(cpu) + ", 1)",
            "INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
            "[2ndStage], DaySens, NightSens, RemoteSw, Tag, Code, CodeCycles, EnableRqd, RateOfRise, PosAlmSeq, "
            "ClassA, AdvDayParamIdx, AdvNightParamIdx, LEDOff, PrimDevAddr, DevOptions) VALUES (2, 1, 7, 2, 1, "
            "2306, 1, 1, 0, 0, 0, 0, 'Pull Station Annex', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0)"};
  }
  void AddAPLoopToJob2() {
    for (const std::string& sql : APLoopRows(7, 0)) db.Execute(sql);
  }
  // Validate of the open version names no clash.
  void ExpectNoClash() {
    ZQTestPrompt().Clear();
    doc->OnValidateJob();
    for (const auto& s : ZQTestPrompt().GetShown())
      EXPECT_EQ(s.text.find("would both be sent"), std::string::npos) << s.text;
  }
  // The last message names the CPU and both loops.
  void ExpectClashNamed(int cpu, int first, int second) {
    const auto& shown = ZQTestPrompt().GetShown();
    ASSERT_FALSE(shown.empty());
    bool named = false;
    for (const auto& s : shown)
      named = named || (s.text.find("'CPUNo' = " + std::to_string(cpu)) != std::string::npos &&
                        s.text.find("Loop " + std::to_string(first) + " and loop " + std::to_string(second)) !=
                            std::string::npos);
    EXPECT_TRUE(named) << shown.back().text;
  }
};

// Validate, the C-source build and Export Job of the open version refuse it
// and write nothing.
TEST_F(LoopTableIdsTest, ValidateBuildAndExportRefuseTwoLoopsSendingOneTable) {
  Start(2, 1);
  AddAPLoopToJob2();
  doc->SetActiveJob(2, 1);

  ZQTestPrompt().Clear();
  doc->OnValidateJob();
  ExpectClashNamed(0, 1, 2);

  ZQTestPrompt().Clear();
  doc->OnBuildJob();
  ExpectClashNamed(0, 1, 2);
  EXPECT_FALSE(fs::exists(fs::path(fx.Folder()) / "Job2-01.c"));

  ZQTestPrompt().Clear();
  const std::string archive = (fs::path(fx.Folder()) / "clash.zq7Job").string();
  ZQTestPrompt().Answer(ZQ_IDOK);  // what the archive will not carry
  EXPECT_FALSE(doc->ExportOpenVersion(archive, 1));
  ExpectClashNamed(0, 1, 2);
  EXPECT_FALSE(fs::exists(archive));
}

// Send Job refuses it before the panel is put into configuration mode: the
// panel's tables stay as they were.
TEST_F(LoopTableIdsTest, SendJobRefusesTwoLoopsSendingOneTable) {
  Start(2, 1);
  const std::vector<uint8_t> before = Table(0, 144);
  const uint64_t requests = sim.GetStats().lastCfgRequest;
  AddAPLoopToJob2();
  doc->SetActiveJob(2, 1);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  EXPECT_FALSE(ZQTestPrompt().WasShown(207));
  ExpectClashNamed(0, 1, 2);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, requests);
  EXPECT_EQ(Table(0, 144), before);
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 2 AND VersionNo = 1"), 0);
}

// A panel whose loop table puts an AP loop (loop 2) beside the KR loop on
// CPU 0, and whose pull station (circuit 2, at address 3) is on loop 2: it
// holds one table 144 for both loops, and Get Job gives it to both. The
// version it would write sends the KR devices and the pull station in two
// different tables 144. The received version is refused, nothing is
// written.
TEST_F(LoopTableIdsTest, GetJobRefusesAPanelWhoseTwoLoopsShareOneTable) {
  Start(2, 1);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  ASSERT_TRUE(ZQTestPrompt().WasShown(207));
  // Loop 2 of type 7 on CPU 0 with loop index 0 in the panel's loop table.
  auto loops = *sim.GetTable(0, 43);
  ASSERT_GE(loops.bytes.size(), 12u);
  ASSERT_EQ(loops.bytes[8], 0xFF);
  const uint8_t apType = loops.bytes[4 + 3];  // loop 1's type value (types 7 and 8 share it)
  loops.bytes[8] = 7;
  loops.bytes[9] = 0;
  loops.bytes[10] = 0;
  loops.bytes[11] = apType;
  sim.SetTable(0, 43, loops);
  // Input circuit 2 moves to loop 2 in the input device table (its address
  // word, most significant byte first: loop in the high nibble or byte).
  auto inputs = *sim.GetTable(0, 39);
  ASSERT_GE(inputs.bytes.size(), 12u);
  uint8_t& high = inputs.bytes[2 * 4 + 2];
  ASSERT_TRUE(high == 0x10 || high == 0x01) << int(high);
  high = high == 0x10 ? 0x20 : 0x02;
  sim.SetTable(0, 39, inputs);
  const long long versions = Int("SELECT COUNT(*) FROM JobVersions");
  doc->SetActiveJob(2, 1);
  ZQTestPrompt().Clear();
  shell.newVersion = ZQNewVersionResult{"Ann", "From the panel"};
  doc->OnGetJob();
  EXPECT_FALSE(ZQTestPrompt().WasShown(206));
  ExpectClashNamed(0, 1, 2);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions"), versions);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM LoopConfig WHERE LoopNo = 2 AND JobID = 2"), 0);
}

// An AP loop beside the KR loop of CPU 0 with no AP device: its table 144
// names no circuit and gives way to the KR loop's. Send Job sends the KR
// loop's table alone under 144, and the panel keeps the KR devices.
TEST_F(LoopTableIdsTest, AnEmptyTableUnderTheIdOfAnotherIsNotSent) {
  Start(2, 1);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  ASSERT_TRUE(ZQTestPrompt().WasShown(207));
  const std::vector<uint8_t> sent = Table(0, 144);
  db.Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (2, 1, 2, 7, 0, 1)");
  db.Execute("UPDATE JobVersions SET Status = 0 WHERE JobID = 2 AND VersionNo = 1");
  // An empty table in its place first, to see what the send writes there.
  auto cleared = *sim.GetTable(0, 144);
  std::fill(cleared.bytes.begin(), cleared.bytes.end(), 0);
  sim.SetTable(0, 144, cleared);
  doc->SetActiveJob(2, 1);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  ASSERT_TRUE(ZQTestPrompt().WasShown(207)) << ZQTestPrompt().GetShown().back().text;
  EXPECT_EQ(Table(0, 144), sent);
}

// Job 3 version 2: its KR loop (loop 1) and its CP loop (loop 2) on CPU 0
// both have a CP table, structure 152; the KR loop's holds no circuit and
// goes first. No clash: Validate passes and Send Job sends.
TEST_F(LoopTableIdsTest, AnEmptyTableSentBeforeTheOtherIsNoClash) {
  Start(3, 2);
  ExpectNoClash();
  EXPECT_TRUE(Send()) << Shown();
}

// A second I/O loop (loop 2, type 5) on CPU 0 after the AP loop of job 2:
// its index restarts at 0, so its adder table travels under structure 132
// as loop 0's does. Loop 0 keeps the base adder alone (its table all
// zeros), loop 2 has adder 0 of type 1. Every adder table is sent, one of
// zeros too: the two clash, and Validate and Send Job refuse naming CPU 0
// and both loops; the panel keeps its table.
TEST_F(LoopTableIdsTest, AnAdderTableOfZerosIsSentAndClashesWithAnother) {
  Start(2, 1);
  const std::vector<uint8_t> before = Table(0, 132);
  ASSERT_FALSE(before.empty());
  db.Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (2, 1, 2, 5, 0, 1)");
  db.Execute("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (2, 1, 2, 0, 1)");
  ASSERT_EQ(Int("SELECT COUNT(*) FROM CktAdders WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 AND AdderNo > 0"), 0);
  doc->SetActiveJob(2, 1);

  ZQTestPrompt().Clear();
  doc->OnValidateJob();
  ExpectClashNamed(0, 0, 2);

  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc->OnSendJob();
  EXPECT_FALSE(ZQTestPrompt().WasShown(207));
  ExpectClashNamed(0, 0, 2);
  EXPECT_EQ(Table(0, 132), before);
}

// Loops of one type on two CPUs: job 2's AP loop 1 on CPU 0 and a new AP
// loop 2 on the loop controller CPU 9, each the first of its type on its
// CPU, so both device tables are structure 144, each on its own CPU. Tables
// of two CPUs never clash: Validate names no clash, and Send Job writes
// each loop's table to its own CPU.
TEST_F(LoopTableIdsTest, LoopsOfOneTypeOnTwoCPUsDoNotClash) {
  // The panel has the loop controller and its loop too.
  fx.Db().Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 9, 3, 'Loop Controller')");
  for (const std::string& sql : APLoopRows(8, 9)) fx.Db().Exec(sql);
  fx.Db().Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (2, 1, 7, 0)");  // it sounds the signals
  Start(2, 1);
  ExpectNoClash();
  ASSERT_TRUE(Send()) << Shown();
  const std::vector<uint8_t> main = Table(0, 144), controller = Table(9, 144);
  ASSERT_FALSE(main.empty());
  ASSERT_FALSE(controller.empty());
  EXPECT_NE(main, controller);
}

}  // namespace
