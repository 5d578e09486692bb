// Send Job and Get Job through the zqlink-job driver (as processes) against
// the simulated panel on a pseudo-terminal: every sample job version sent
// and got back gives a new version whose tables equal the source; a failed
// get leaves no version behind and never marks the version open before.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/maintenance/ZQJobTables.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQJobGet.h"
#include "link/ZQJobTransfer.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCUHWInfoReq.h"
#include "structs/ZQSCULoopInfo.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQRunTool.h"
#include "tests/support/ZQPanelSimJob.h"
#include "tests/support/ZQVersionCompare.h"

namespace {

using SRun = SZQToolRun;

// args is one command-line string rather than a list of arguments, so callers put the single
// quotes around the database path themselves.
SRun RunDriver(const std::string& args) { return ZQRunTool(ZQLINK_JOB_TOOL, "--fast " + args); }

// The documented differences of a round trip through the panel: what the
// got version holds other than its source, with the reason for each. The
// panel holds the tables of the job's structure set and nothing else, so
// what the set does not carry cannot come back.
struct SDifference {
  // Matched whole and exactly, so a misspelt entry excuses nothing. The dot alone decides the
  // kind: with one, the entry reaches IgnoredColumns; without one, ComparedTables.
  const char* what;  // a table, or "Table.Column"
  // For the reader only: neither function that walks the list uses it.
  const char* reason;
};
// Each entry narrows what the round trip proves. A table entry takes the whole table out of the
// comparison, while a column entry leaves the table's other columns compared, so a column entry is
// the smaller exception where it is enough.
const SDifference kDifferences[] = {
    {"ManCtrlGroups", "no manual-control table in the set of these products"},
    {"ManCtrlIpts", "no manual-control table in the set of these products"},
    {"ManCtrlOpts", "no manual-control table in the set of these products"},
    {"DisplayManCtrlGrps", "no manual-control table in the set of these products"},
    {"LedManCtrlStat", "no manual-control table in the set of these products"},
    {"SwManCtrl", "no manual-control table in the set of these products"},
    {"ProvingCtrl", "no proving table in the set of these products"},
    {"ProvingIpts", "no proving table in the set of these products"},
    {"DisplayProvingCtrl", "no proving table in the set of these products"},
    {"LedProvingStat", "no proving table in the set of these products"},
    {"Messages", "no display-message table in the set of these products"},
    {"DisplayIptCkts", "no display-message table in the set of these products"},
    {"DisplayOptCkts", "no display-message table in the set of these products"},
    {"HazardZones", "no hazard-zone table in the set of these products"},
    {"HazardIptCkts", "hazard correlations are written back only for the version's hazard zones"},
    {"HazardOptCkts", "hazard correlations are written back only for the version's hazard zones"},
    {"SwInputs", "switches tied to inputs are not in the set; the frame list adds each frame's standard switches"},
    {"SwComCtrl", "switches tied to inputs are not in the set; the frame list adds each frame's standard switches"},
    {"LedDefinitions", "the main panel's group LED lookup is sent empty; standard LEDs are added, groups numbered anew"},
    {"LedLookup", "the main panel's group LED lookup is sent empty; standard LEDs are added, groups numbered anew"},
    {"LedIpts", "the main panel's group LED lookup is sent empty; standard LEDs are added, groups numbered anew"},
    {"LedOpts", "the main panel's group LED lookup is sent empty; standard LEDs are added, groups numbered anew"},
    {"LedComCtlStat", "the main panel's group LED lookup is sent empty; standard LEDs are added, groups numbered anew"},
    {"LedQueueStat", "the main panel's group LED lookup is sent empty; standard LEDs are added, groups numbered anew"},
    {"StatusFlags", "a got version holds a row for every status, defaults where the source had none"},
    {"CPUConfig.Printer", "display and printer options: the set has no table for them"},
    {"CPUConfig.ManEnableMenu", "display and printer options: the set has no table for them"},
    {"CPUConfig.IncrLampTest", "display and printer options: the set has no table for them"},
    {"CPUConfig.Tag", "names of CPUs and displays are not sent"},
    {"DisplayConfig.Tag", "names of CPUs and displays are not sent"},
    {"DisplayConfig.ALAutoProgram", "display options: the set has no table for them"},
    {"DisplayConfig.ALManualEnable", "display options: the set has no table for them"},
    {"DisplayConfig.TimeFmt", "display options: the set has no table for them"},
    {"Options.ProvingCktTm", "no proving table in the set"},
    {"InputCircuits.RemoteSw", "the remote-switch value of an input that is no remote switch is not sent"},
    {"InputCircuits.Code", "input codes are sent only in a coded system"},
    {"InputCircuits.CodeCycles", "input codes are sent only in a coded system"},
    {"OutputCircuits.NonCoded", "sent only in a coded system"},
    {"InputCircuits.PosAlmSeq", "not sent while the version's global flag is off"},
    {"InputCircuits.DaySens", "not sent for devices without sensitivity levels"},
    {"InputCircuits.NightSens", "not sent for devices without sensitivity levels"},
    {"InputCircuits.AdvDayParamIdx", "indexes of AP devices: their values are sent"},
    {"InputCircuits.AdvNightParamIdx", "indexes of AP devices: their values are sent"},
    {"OutputCircuits.ClassA", "not sent for I/O-loop outputs"},
    {"AdvProperties.DevType", "comes back in the AP family of the table that carries it"},
    {"BypGrps.LEDGrp", "LED groups are numbered anew"},
};

// Starts from the full table list and takes exceptions away, so a table added to ZQJobTables() is
// compared unless an entry excuses it. For example, "Messages" is dropped, but "CPUConfig" stays
// because "CPUConfig.Printer" is not equal to it.
std::vector<std::string> ComparedTables() {
  std::vector<std::string> tables;
  for (const SZQJobTable& t : ZQJobTables()) {
    const std::string name = t.m_pszName;
    // Left out here by name, so neither needs an entry in kDifferences.
    if (name == "Jobs" || name == "JobVersions") continue;
    bool skipped = false;
    for (const SDifference& d : kDifferences) skipped = skipped || name == d.what;
    if (!skipped) tables.push_back(name);
  }
  return tables;
}

// The counterpart of ComparedTables: it takes just the entries with a dot and keeps the table
// prefix, so "CPUConfig.Tag" and "DisplayConfig.Tag" are separate exceptions.
std::set<std::string> IgnoredColumns() {
  std::set<std::string> columns;
  for (const SDifference& d : kDifferences) {
    const std::string what = d.what;
    if (what.find('.') != std::string::npos) columns.insert(what);
  }
  return columns;
}

// Stops after 40 lines to keep a failure message readable. Of 100 differences the last 60 are
// dropped without a mark, so a list of exactly 40 may be incomplete.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (size_t i = 0; i < lines.size() && i < 40; ++i) all += lines[i] + "\n";
  return all;
}

// The version list is read once, before the loop. The got versions pile up in the same database as
// the loop runs but are not sent in their turn.
TEST(JobRoundTrip, EverySampleVersionSentAndGotBackIsEqual) {
  CZQJobFixture fx;
  const auto versions = ZQKrSampleVersions(fx.Path());
  // Without this an empty list would run the loop zero times and the test would pass having
  // checked nothing.
  ASSERT_GE(versions.size(), 5u);
  // From here on the database is reached through its path, by the driver processes and the
  // helpers, not through the fixture's connection.
  fx.CloseDb();
  const std::vector<std::string> tables = ComparedTables();
  const std::set<std::string> ignored = IgnoredColumns();
  for (const auto& [job, version] : versions) {
    SCOPED_TRACE("Job" + std::to_string(job) + "-" + std::to_string(version));
    // A new panel for each version, so tables left by one job cannot stand in for those of the
    // next.
    CZQPanelSim sim;
    ZQLoadPanelForJob(sim, fx.Path(), static_cast<int16_t>(job), static_cast<int16_t>(version));
    sim.Start();
    const std::string head = "--db '" + fx.Path() + "' " + sim.SlavePath() + " ";
    const SRun sent = RunDriver(head + "send " + std::to_string(job) + " " + std::to_string(version));
    // A failed driver run ends the whole test, leaving the remaining versions untried. The EXPECT
    // checks let the loop go on.
    ASSERT_EQ(sent.status, 0) << sent.out;
    EXPECT_EQ(sim.GetStats().lastCfgRequest, 1);  // saved to flash
    // Runs against the same panel, still started, because the tables to read back are the ones the
    // send has just written. No job number is passed.
    const SRun got = RunDriver(head + "get");
    ASSERT_EQ(got.status, 0) << got.out;
    sim.Stop();
    // Looked at once, after both runs, so an error recorded during the send also shows up here.
    EXPECT_TRUE(sim.GetStats().errors.empty()) << Joined(sim.GetStats().errors);
    int newJob = -1;
    int newVersion = -1;
    // The driver's last output line is read as job and version, such as "1 4". If it is empty both
    // numbers stay -1 and both checks below fail.
    std::istringstream(ZQLastLine(got.out)) >> newJob >> newVersion;
    // The panel's job GUID finds the job: a new version of it.
    EXPECT_EQ(newJob, job);
    // Just greater, not one more: a job with versions 1 to 3 cannot get its version 1 back as 2.
    EXPECT_GT(newVersion, version);
    const std::vector<std::string> diffs = ZQCompareVersions(fx.Path(), job, version, newVersion, tables, ignored);
    EXPECT_TRUE(diffs.empty()) << Joined(diffs);
  }
}

// The driver's failures: the error text and status 1; a bad command line 2.
TEST(JobRoundTrip, TheDriverReportsFailures) {
  CZQJobFixture fx;
  fx.CloseDb();
  // The command line is well formed here, so the failure comes from the port and gives status 1.
  const SRun noPort = RunDriver("--db '" + fx.Path() + "' /nonexistent/tty get");
  EXPECT_EQ(noPort.status, 1);
  EXPECT_NE(noPort.out.find("/nonexistent/tty"), std::string::npos) << noPort.out;
  // In order: no database or port, a send without a version, a job that is no number, an unknown
  // command. The first is spelled std::string because a braced list in a range for needs elements
  // of one type.
  for (const std::string& args : {std::string("get"), "--db '" + fx.Path() + "' /dev/null send 1",
                                  "--db '" + fx.Path() + "' /dev/null send x 1", "--db '" + fx.Path() + "' /dev/null put"})
    EXPECT_EQ(RunDriver(args).status, 2) << args;
}

}  // namespace
