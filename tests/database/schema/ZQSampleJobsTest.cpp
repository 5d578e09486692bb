// The template job and the sample jobs of the generated job database are
// consistent: numbers without gaps, valid references, LEDs and switches that
// their frame types have, and the rows the ZQ-6400-KR and ZQ-5190-KR
// structures read.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/recordsets/ZQReferenceMap.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct SVersion {
  int job, version;
};

class SampleJobsTest : public ::testing::Test {
protected:
  long long Count(const std::string& sql, const std::vector<ZQSqlValue>& values = {}) {
    return m_db.Int(sql, values, 0);
  }
  std::vector<SVersion> Versions() {
    std::vector<SVersion> versions;
    for (const auto& r : m_db.Rows("SELECT JobID, VersionNo FROM JobVersions ORDER BY JobID, VersionNo"))
      versions.push_back({std::stoi(r[0]), std::stoi(r[1])});
    return versions;
  }
  // The values of a column of one version (and scope), sorted.
  std::vector<int> Numbers(const std::string& table, const std::string& column, const SVersion& v,
                           const std::string& extra = "") {
    std::vector<int> numbers;
    for (const auto& r : m_db.Rows("SELECT [" + column + "] FROM [" + table +
                                       "] WHERE JobID = ?1 AND VersionNo = ?2" + extra + " ORDER BY [" + column + "]",
                                   {v.job, v.version}))
      numbers.push_back(std::stoi(r[0]));
    return numbers;
  }
  CZQSqliteDb m_db{ZQGeneratedJobDb(), true};
};

std::vector<int> Range(int first, size_t count) {
  std::vector<int> r;
  for (size_t i = 0; i < count; ++i) r.push_back(first + static_cast<int>(i));
  return r;
}

TEST_F(SampleJobsTest, JobsAndVersions) {
  EXPECT_EQ(m_db.Rows("SELECT JobID, ProductType, Brand FROM Jobs ORDER BY JobID"),
            (Rows{{"-104", "6", "1"},
                  {"-103", "5", "1"},
                  {"-102", "6", "1"},
                  {"-101", "5", "1"},
                  {"-1", "0", "1"},
                  {"0", "5", "1"},
                  {"1", "5", "1"},
                  {"2", "6", "1"},
                  {"3", "5", "1"},
                  {"4", "6", "1"}}));
  // Job 0 is the scratch version 0 of modify mode.
  EXPECT_EQ(m_db.Rows("SELECT VersionNo, Type FROM JobVersions WHERE JobID = 0"), (Rows{{"0", "2"}}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = -1 AND VersionNo = 1"), 1);
  // GUIDs in the text form; a version sent to a panel (Status 1) has a GUID of its own.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Jobs WHERE JobGUID NOT LIKE '{guid {________-____-____-____-____________}}'"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions WHERE VersionGUID NOT LIKE "
                  "'{guid {________-____-____-____-____________}}'"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions WHERE Status = 1 AND VersionGUID LIKE '%00000000-0000-0000%'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions WHERE CreationDate NOT LIKE '____-__-__ __:__:__'"), 0);
}

// The templates of New Job are kept apart from the sample jobs a user edits:
// job -100 - N holds every row of the latest version of template job N as
// shipped, its own job GUID and no version GUID, so that no panel, archive
// or job list names it.
TEST_F(SampleJobsTest, TheTemplatesAreKeptApartAsShipped) {
  const Rows templates = m_db.Rows("SELECT JobID FROM SYSTemplates ORDER BY JobID");
  ASSERT_EQ(templates.size(), 4u);
  for (const auto& t : templates) {
    const int job = std::stoi(t[0]), copy = -100 - job;
    SCOPED_TRACE(job);
    const long long latest = Count("SELECT MAX(VersionNo) FROM JobVersions WHERE JobID = ?1", {job});
    EXPECT_EQ(m_db.Rows("SELECT VersionNo, Status, VersionGUID FROM JobVersions WHERE JobID = ?1", {copy}),
              (Rows{{std::to_string(latest), "0", "{guid {00000000-0000-0000-0000-000000000000}}"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Jobs a JOIN Jobs b ON a.JobGUID = b.JobGUID WHERE a.JobID = ?1", {copy}),
              1);
    EXPECT_EQ(m_db.Rows("SELECT Description, ProductType, Brand FROM Jobs WHERE JobID = ?1", {copy}),
              m_db.Rows("SELECT Description, ProductType, Brand FROM Jobs WHERE JobID = ?1", {job}));
    auto shipped = CZQVersionSnapshot(ZQGeneratedJobDb(), job, static_cast<int>(latest)).Tables();
    auto kept = CZQVersionSnapshot(ZQGeneratedJobDb(), copy, static_cast<int>(latest)).Tables();
    shipped.erase("JobVersions");
    kept.erase("JobVersions");
    size_t rows = 0;
    for (const auto& [table, texts] : shipped) rows += texts.size();
    EXPECT_GT(rows, 20u);
    EXPECT_EQ(kept, shipped);
  }
}

TEST_F(SampleJobsTest, TemplateJobHoldsTheStandardLedsAndSwitchesOfFrameZero) {
  for (const char* table : {"LedDefinitions", "LedComCtlStat", "LedQueueStat", "LedLookup", "SwComCtrl"})
    EXPECT_GT(Count(std::string("SELECT COUNT(*) FROM [") + table + "] WHERE JobID = -1 AND VersionNo = 1"), 0)
        << table;
  for (const char* table : {"LedLookup", "SwComCtrl"})
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM [") + table +
                    "] WHERE JobID = -1 AND VersionNo = 1 AND (CPUNo <> 0 OR FrameNo <> 0)"),
              0)
        << table;
}

// Numbered rows count from their first number without gaps.
TEST_F(SampleJobsTest, NumbersHaveNoGaps) {
  struct Numbered {
    const char* table;
    const char* column;
    int first;
  } numbered[] = {
      {"InputCircuits", "CktNo", 0},  {"OutputCircuits", "CktNo", 0}, {"OutputZones", "CktNo", 0},
      {"LoopConfig", "LoopNo", 0},    {"Intervals", "IntervalNo", 0}, {"LedDefinitions", "LedGrp", 0},
      {"ManCtrlGroups", "CtrlGrp", 0}, {"HazardZones", "ZoneNo", 0},  {"BypGrps", "BypGrpNo", 1},
      {"Messages", "MsgNo", 0},       {"ProvingCtrl", "ProvingGrp", 0}, {"AdvProperties", "Index", 100},
  };
  for (const SVersion& v : Versions()) {
    for (const auto& n : numbered) {
      SCOPED_TRACE(std::to_string(v.job) + "-" + std::to_string(v.version) + " " + n.table);
      std::vector<int> numbers = Numbers(n.table, n.column, v);
      EXPECT_EQ(numbers, Range(n.first, numbers.size()));
    }
    for (const auto& cpu : m_db.Rows("SELECT CPUNo FROM CPUConfig WHERE JobID = ?1 AND VersionNo = ?2", {v.job, v.version})) {
      std::vector<int> frames = Numbers("DisplayFrames", "FrameNo", v, " AND CPUNo = " + cpu[0]);
      EXPECT_EQ(frames, Range(0, frames.size())) << "frames of CPU " << cpu[0];
    }
    for (const auto& loop : m_db.Rows("SELECT LoopNo FROM LoopConfig WHERE JobID = ?1 AND VersionNo = ?2", {v.job, v.version})) {
      std::vector<int> adders = Numbers("CktAdders", "AdderNo", v, " AND LoopNo = " + loop[0]);
      EXPECT_EQ(adders, Range(0, adders.size())) << "adders of loop " << loop[0];
    }
  }
}

// Every reference of the map resolves, apart from its sentinels and the rows
// its except leaves out.
TEST_F(SampleJobsTest, ReferencesInsideAVersionResolve) {
  int references = 0;
  for (const SZQReference& r : CZQReferenceMap::Get().GetReferences()) {
    std::string condition;
    for (const std::string& s : r.scope) condition += "r.[" + s + "] = x.[" + s + "] AND ";
    std::string notSentinel;
    for (int v : r.sentinels) notSentinel += " AND x.[" + r.column + "] <> " + std::to_string(v);
    auto broken = m_db.Rows("SELECT x.JobID, x.VersionNo, x.[" + r.column + "] FROM [" + r.table + "] AS x WHERE NOT "
                            "EXISTS (SELECT 1 FROM [" + r.refTable + "] AS r WHERE " + condition + "r.[" + r.refColumn +
                            "] = x.[" + r.column + "])" + notSentinel + r.ReferringRows("x."));
    EXPECT_TRUE(broken.empty()) << r.table << "." << r.column << ": job " << broken[0][0] << "-" << broken[0][1]
                                << " refers to " << broken[0][2];
    ++references;
  }
  EXPECT_GT(references, 50);
}

// Rows that name reference rows name existing ones: the joins of the circuit
// record sets hold every circuit.
TEST_F(SampleJobsTest, CircuitJoinsHoldEveryCircuit) {
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits, LoopConfig, SYSDevTypes, SYSLoopTypes, SYSProcTypes, SYSSwitchTypes "
                  "WHERE InputCircuits.JobID = LoopConfig.JobID AND InputCircuits.VersionNo = LoopConfig.VersionNo "
                  "AND InputCircuits.LoopNo = LoopConfig.LoopNo AND LoopConfig.LoopType = SYSLoopTypes.LoopType "
                  "AND InputCircuits.DevType = SYSDevTypes.DevType AND InputCircuits.ProcessType = "
                  "SYSProcTypes.ProcessType AND InputCircuits.RemoteSw = SYSSwitchTypes.Switch AND "
                  "SYSSwitchTypes.SwType = 64"),
            Count("SELECT COUNT(*) FROM InputCircuits"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig, OutputCircuits, SYSDevTypes, SYSLoopTypes, SYSProcTypes "
                  "WHERE OutputCircuits.JobID = LoopConfig.JobID AND OutputCircuits.VersionNo = LoopConfig.VersionNo "
                  "AND OutputCircuits.LoopNo = LoopConfig.LoopNo AND LoopConfig.LoopType = SYSLoopTypes.LoopType "
                  "AND OutputCircuits.DevType = SYSDevTypes.DevType AND OutputCircuits.ProcessType = "
                  "SYSProcTypes.ProcessType"),
            Count("SELECT COUNT(*) FROM OutputCircuits"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig c LEFT JOIN SYSCPUTypes t ON c.CPUType = t.CPUType "
                  "WHERE t.CPUType IS NULL"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CktAdders a LEFT JOIN SYSIOAdderTypes t ON a.AdderType = t.AdderType "
                  "WHERE t.AdderType IS NULL"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames f LEFT JOIN SYSFrameTypes t ON f.FrameType = t.FrameType "
                  "WHERE t.FrameType IS NULL"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayConfig d LEFT JOIN SYSTimeFormats t ON d.TimeFmt = t.TimeFmt "
                  "WHERE t.TimeFmt IS NULL"),
            0);
  for (const char* table : {"StatusCorrs", "StatusOptZnCorrs", "StatusFlags", "LedComCtlStat"})
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM [") + table + "] WHERE Status NOT IN (SELECT Status FROM SYSStatusTypes)"),
              0)
        << table;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedQueueStat q LEFT JOIN SYSQueueStat s ON s.Type = q.Type AND "
                  "s.Status = q.Status WHERE s.Status IS NULL"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwComCtrl c LEFT JOIN SYSSwitchTypes s ON s.SwType = c.SwType AND "
                  "s.Switch = c.Switch WHERE s.Switch IS NULL"),
            0);
  // LED groups carry the states of their LED type.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedDefinitions d JOIN SYSLedTypes t ON d.LedType = t.LedType WHERE "
                  "d.AllActive <> t.AllActive OR d.Alert <> t.Alert OR d.SomeActive <> t.SomeActive OR "
                  "d.PreAlarm <> t.PreAlarm OR d.Unbypass <> t.Unbypass OR d.ManCtrl0 <> t.ManCtrl0 OR "
                  "d.ManCtrl1 <> t.ManCtrl1 OR d.ManCtrl2 <> t.ManCtrl2 OR d.Trouble <> t.Trouble"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedDefinitions"),
            Count("SELECT COUNT(*) FROM LedDefinitions d JOIN SYSLedTypes t ON d.LedType = t.LedType"));
}

TEST_F(SampleJobsTest, CircuitsFitTheirDeviceTypes) {
  // Inputs are not outputs and outputs are; addresses within the type's range.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits c JOIN SYSDevTypes d ON c.DevType = d.DevType JOIN SYSProcTypes p "
                  "ON c.ProcessType = p.ProcessType WHERE d.Output = TRUE OR p.Output = TRUE OR "
                  "c.DevAddr NOT BETWEEN d.MinAddress AND d.MaxAddress"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OutputCircuits c JOIN SYSDevTypes d ON c.DevType = d.DevType JOIN SYSProcTypes p "
                  "ON c.ProcessType = p.ProcessType WHERE d.Output = FALSE OR p.Output = FALSE OR "
                  "c.DevAddr NOT BETWEEN d.MinAddress AND d.MaxAddress"),
            0);
  // A further point names its primary, and the primary its lowest point.
  for (const char* table : {"InputCircuits", "OutputCircuits"}) {
    const std::string t = table;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [" + t + "] p WHERE p.DevType IN (2311, 2318, 2319, 2320, 2322, 2323) AND "
                    "NOT EXISTS (SELECT 1 FROM [" + t + "] m WHERE m.JobID = p.JobID AND m.VersionNo = p.VersionNo "
                    "AND m.LoopNo = p.LoopNo AND m.DevAddr = p.PrimDevAddr AND m.PrimDevAddr = (SELECT MIN(q.DevAddr) "
                    "FROM [" + t + "] q WHERE q.JobID = p.JobID AND q.VersionNo = p.VersionNo AND q.LoopNo = p.LoopNo "
                    "AND q.PrimDevAddr = m.DevAddr))"),
              0)
        << table;
  }
  // Dual-address partners: 265 at 264 + 200, 268 at 267 + 200 (outputs).
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits s WHERE s.DevType = 265 AND NOT EXISTS (SELECT 1 FROM "
                  "InputCircuits f WHERE f.JobID = s.JobID AND f.VersionNo = s.VersionNo AND f.LoopNo = s.LoopNo AND "
                  "f.DevAddr = s.DevAddr - 200 AND f.DevType = 264)"),
            0);
  // Advanced settings only on the types that have them.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AdvProperties WHERE DevType NOT IN (2048, 2049, 2050, 2054, 2062, 2304, 2305, "
                  "2306, 2312, 2313, 2314, 2321, 2323, 2324, 2325) OR Mode NOT BETWEEN 1 AND 4"),
            0);
}

// Input circuits pass the address layout that adding them checks: on a loop
// with an AP start address S above 0, AP detectors lie in S..159 or
// S + 200..359, further points in 242..1023 and all others in 1..240.
TEST_F(SampleJobsTest, InputAddressesFitTheLoopLayout) {
  for (const auto& c : m_db.Rows("SELECT i.JobID, i.VersionNo, i.CktNo, i.DevType, i.DevAddr, l.APStartAddr FROM "
                                 "InputCircuits i JOIN LoopConfig l ON l.JobID = i.JobID AND l.VersionNo = i.VersionNo "
                                 "AND l.LoopNo = i.LoopNo")) {
    SCOPED_TRACE(c[0] + "-" + c[1] + " input " + c[2]);
    const int type = std::stoi(c[3]), a = std::stoi(c[4]), start = std::stoi(c[5]);
    if (start <= 0) continue;
    const bool point = type == 2311 || (type >= 2318 && type <= 2320) || type == 2322 || type == 2323;
    if (point) {
      EXPECT_TRUE(a >= 242 && a <= 1023);
      continue;
    }
    if (type >= 2048 && type <= 2303) {
      EXPECT_TRUE((a >= start && a <= 159) || (a >= start + 200 && a <= 359));
    }
    EXPECT_TRUE(a <= 240 && a >= 1);
  }
  // Switch inputs (address 0) sit on a loop that accepts any address.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits i JOIN LoopConfig l ON l.JobID = i.JobID AND l.VersionNo = "
                  "i.VersionNo AND l.LoopNo = i.LoopNo WHERE i.DevType = 1024 AND l.APStartAddr <> 0"),
            0);
}

// The rules the ZQ-6400-KR and ZQ-5190-KR structures build by.
TEST_F(SampleJobsTest, KrJobsFollowTheStructureRules) {
  for (const auto& r : m_db.Rows("SELECT v.JobID, v.VersionNo, j.ProductType FROM JobVersions v JOIN Jobs j ON "
                                 "j.JobID = v.JobID WHERE j.ProductType IN (5, 6) AND v.Type <> 2")) {
    const SVersion v{std::stoi(r[0]), std::stoi(r[1])};
    const int product = std::stoi(r[2]);
    SCOPED_TRACE(r[0] + "-" + r[1]);
    const std::vector<ZQSqlValue> key{v.job, v.version};
    // Options: system type and model of the product; timers in order.
    auto options = m_db.Rows("SELECT SystemType, Model, SigSilInhibTm, AutoSigSilTm, AutoGATm FROM Options WHERE "
                             "JobID = ?1 AND VersionNo = ?2",
                             key);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0][0], product == 5 ? "6" : "7");
    EXPECT_EQ(options[0][1], product == 5 ? "21" : "22");
    const int inhibit = std::stoi(options[0][2]), autoSil = std::stoi(options[0][3]), autoGA = std::stoi(options[0][4]);
    if (autoSil != -1) {
      EXPECT_TRUE(inhibit == -1 || inhibit <= autoSil);
      EXPECT_TRUE(autoGA == -1 || autoGA < autoSil);
    }
    // CPU 0 is the master (type 8 or 9); other CPUs on their bus.
    EXPECT_EQ(Count("SELECT CPUType FROM CPUConfig WHERE JobID = ?1 AND VersionNo = ?2 AND CPUNo = 0", key),
              product == 5 ? 8 : 9);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig c JOIN SYSCPUTypes t ON c.CPUType = t.CPUType WHERE c.JobID = ?1 "
                    "AND c.VersionNo = ?2 AND NOT ((t.[Master CPU] = TRUE AND c.CPUNo = 0) OR (t.[Master CPU] = FALSE "
                    "AND t.[External Bus] = FALSE AND c.CPUNo BETWEEN 1 AND 30) OR (t.[Master CPU] = FALSE AND "
                    "t.[External Bus] = TRUE AND c.CPUNo BETWEEN 33 AND 63))",
                    key),
              0);
    // Loop 0 is the I/O loop with the base adder, whose circuits sit at 1..4;
    // AP and KR loops are numbered 1, 2, 3 in order; at most 4 loops.
    EXPECT_EQ(m_db.Rows("SELECT LoopType FROM LoopConfig WHERE JobID = ?1 AND VersionNo = ?2 AND LoopNo = 0", key),
              (Rows{{"5"}}));
    EXPECT_EQ(m_db.Rows("SELECT AdderNo, AdderType FROM CktAdders WHERE JobID = ?1 AND VersionNo = ?2 AND LoopNo = 0",
                        key),
              (Rows{{"0", "0"}}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = ?1 AND VersionNo = ?2 AND LoopNo = 0 AND "
                    "DevType BETWEEN 512 AND 767 AND DevAddr BETWEEN 1 AND 4",
                    key),
              4);
    auto apLoops = Numbers("LoopConfig", "LoopNo", v, " AND LoopType IN (7, 8)");
    EXPECT_EQ(apLoops, Range(1, apLoops.size()));
    EXPECT_LE(Count("SELECT MAX(LoopNo) FROM LoopConfig WHERE JobID = ?1 AND VersionNo = ?2", key), 3);
    // Every alarm input follows an output, a zone or a hazard zone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits i WHERE i.JobID = ?1 AND i.VersionNo = ?2 AND i.ProcessType "
                    "IN (0, 1, 2, 5) AND NOT EXISTS (SELECT 1 FROM IOCorrs c WHERE c.JobID = i.JobID AND c.VersionNo "
                    "= i.VersionNo AND c.IptCkt = i.CktNo) AND NOT EXISTS (SELECT 1 FROM IptOptZnCorrs z WHERE "
                    "z.JobID = i.JobID AND z.VersionNo = i.VersionNo AND z.IptCkt = i.CktNo) AND NOT EXISTS (SELECT 1 "
                    "FROM HazardIptCkts h WHERE h.JobID = i.JobID AND h.VersionNo = i.VersionNo AND h.CktNo = i.CktNo)",
                    key),
              0);
    // An output in an output zone follows no input and no status.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OptZnCorrs z WHERE z.JobID = ?1 AND z.VersionNo = ?2 AND (EXISTS (SELECT 1 "
                    "FROM IOCorrs c WHERE c.JobID = z.JobID AND c.VersionNo = z.VersionNo AND c.OptCkt = z.OptCkt) OR "
                    "EXISTS (SELECT 1 FROM StatusCorrs s WHERE s.JobID = z.JobID AND s.VersionNo = z.VersionNo AND "
                    "s.OptCkt = z.OptCkt))",
                    key),
              0);
    // The main display: access levels up to 4, passcodes of 4 to 10 digits,
    // banners of three lines of 20 characters as the main display form
    // stores them (padded with blanks), the first line of 2 to 20.
    auto display = m_db.Rows("SELECT PassCode1, PassCode2, PassCode3, SysNormalMsg, MAX(ALReports, ALAuxBypass, "
                             "ALDevBypass, ALLoopBypass, ALWalkTest, ALSetAfterHrs, ALSetTimeDate, ALClrEventLog, "
                             "ALClrVerifCnt, ALAutoProgram, ALManualEnable) FROM DisplayConfig WHERE JobID = ?1 AND "
                             "VersionNo = ?2 AND CPUNo = 8",
                             key);
    ASSERT_EQ(display.size(), 1u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(display[0][i].size(), 4u);
      EXPECT_LE(display[0][i].size(), 10u);
      EXPECT_EQ(display[0][i].find_first_not_of("0123"), std::string::npos);
    }
    const std::string& banner = display[0][3];
    EXPECT_EQ(banner.size(), 60u);
    const std::string line1 = banner.substr(0, banner.find_last_not_of(' ', 19) + 1);
    EXPECT_GE(line1.size(), 2u);
    EXPECT_EQ(banner.find_first_not_of(' ', 20), std::string::npos) << banner;
    EXPECT_LE(std::stoi(display[0][4]), 4);
  }
}

// LEDs and switches lie within their frame type and every switch shows its LED.
TEST_F(SampleJobsTest, LedsAndSwitchesFollowTheirFrameTypes) {
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup l JOIN DisplayFrames f ON f.JobID = l.JobID AND f.VersionNo = "
                  "l.VersionNo AND f.CPUNo = l.CPUNo AND f.FrameNo = l.FrameNo JOIN SYSFrameTypes t ON t.FrameType = "
                  "f.FrameType WHERE l.LedNo >= t.LedCount"),
            0);
  // The first LED of a switch by frame type (frame type 12 uses the common
  // control layout of type 3 for switches 8 to 17).
  auto switchLed = [](int frameType, int sw) -> int {
    static const int led3[] = {0, 4, 5, 6, 8, 1, 9, 10, 11, 12, 13, 14};
    static const int led4[] = {2, 3, 4, 5, 9, 10, 11};
    switch (frameType) {
      case 1: case 8: case 14: case 15: return sw * 2;
      case 2: case 5: return sw * 3;
      case 3: return sw >= 8 && sw <= 19 ? led3[sw - 8] : 255;
      case 12: return sw >= 8 && sw <= 17 ? led3[sw - 8] : 255;
      case 4: return sw >= 0 && sw <= 6 ? led4[sw] : 255;
      case 9: return sw == 6 ? 1 : 255;
      default: return 255;
    }
  };
  int switches = 0;
  for (const char* table : {"SwComCtrl", "SwInputs", "SwManCtrl"}) {
    for (const auto& s : m_db.Rows(std::string("SELECT s.JobID, s.VersionNo, s.CPUNo, s.FrameNo, s.SwitchNo, "
                                               "f.FrameType, t.SwitchCount FROM [") +
                                   table + "] s JOIN DisplayFrames f ON f.JobID = s.JobID AND f.VersionNo = "
                                           "s.VersionNo AND f.CPUNo = s.CPUNo AND f.FrameNo = s.FrameNo JOIN "
                                           "SYSFrameTypes t ON t.FrameType = f.FrameType")) {
      SCOPED_TRACE(std::string(table) + " " + s[0] + "-" + s[1] + " CPU " + s[2] + " frame " + s[3] + " switch " + s[4]);
      EXPECT_LT(std::stoi(s[4]), std::stoi(s[6]));
      int led = switchLed(std::stoi(s[5]), std::stoi(s[4]));
      ASSERT_NE(led, 255);
      EXPECT_GE(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = ?1 AND VersionNo = ?2 AND CPUNo = ?3 AND FrameNo = "
                      "?4 AND LedNo = ?5",
                      {std::stoll(s[0]), std::stoll(s[1]), std::stoll(s[2]), std::stoll(s[3]), led}),
                1);
      ++switches;
    }
  }
  EXPECT_GT(switches, 30);
  // Manual-control switches only on frame types that carry them.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwManCtrl s JOIN DisplayFrames f ON f.JobID = s.JobID AND f.VersionNo = "
                  "s.VersionNo AND f.CPUNo = s.CPUNo AND f.FrameNo = s.FrameNo WHERE f.FrameType NOT IN "
                  "(1, 2, 3, 5, 8, 9, 14, 15)"),
            0);
  // Bypass LED pairs (94, 95) belong to a bypass group; zone LEDs (88 to 93)
  // are followed by their partner of type 10 in the next LED group.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedDefinitions d WHERE d.LedType = 94 AND NOT EXISTS (SELECT 1 FROM BypGrps b "
                  "WHERE b.JobID = d.JobID AND b.VersionNo = d.VersionNo AND b.LEDGrp = d.LedGrp)"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedDefinitions d WHERE d.LedType BETWEEN 88 AND 95 AND d.LedType <> 95 AND "
                  "NOT EXISTS (SELECT 1 FROM LedDefinitions n WHERE n.JobID = d.JobID AND n.VersionNo = d.VersionNo "
                  "AND n.LedGrp = d.LedGrp + 1 AND n.LedType = (CASE d.LedType WHEN 94 THEN 95 ELSE 10 END))"),
            0);
  // One LED group per status of a version.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM (SELECT JobID, VersionNo, Status FROM LedComCtlStat GROUP BY JobID, VersionNo, "
                  "Status HAVING COUNT(*) > 1)"),
            0);
}

// Jobs 1 (ZQ-6400-KR) and 2 (ZQ-5190-KR) hold every kind of row of a job
// version but the switches of a zone or a manual control and their LED:
// their displays hold only the kinds their CPUs take. No structure of these
// products reads switch inputs or manual-control switches ([SwInputs],
// [SwManCtrl]); only the ZQ-7000 frame lookups do (the structure-reads test
// builds both jobs without those tables).
// The ZQ-6400-KR and ZQ-5190-KR samples hold every kind of row that a view of
// their products shows, and no row of a part that none shows: hazard zones
// (not part of these products), custom messages (no CPU of type 1), manual-
// control groups (no switch of these displays drives one) with their display
// texts. Proving shows only where a frame can carry manual-control switches:
// job 1's 24-switch frame; job 2 has none.
TEST_F(SampleJobsTest, KrSamplesHoldEveryKindOfRowTheirProductsShow) {
  const char* shown[] = {
      "Options",       "Intervals",      "DialerConfig",    "CPUConfig",      "LoopConfig",     "CktAdders",
      "InputCircuits", "OutputCircuits", "IOCorrs",         "StatusFlags",    "StatusCorrs",    "DisplayConfig",
      "DisplayFrames", "LedDefinitions", "LedLookup",       "LedIpts",        "LedOpts",        "LedQueueStat",
      "LedComCtlStat", "SwComCtrl",      "BypGrps",         "BypIptCkts",     "BypOptCkts",     "AdvProperties",
      "OutputZones",   "OptZnCorrs",     "IptOptZnCorrs",   "StatusOptZnCorrs",
  };
  const char* notShown[] = {
      "HazardZones",   "HazardIptCkts",  "HazardOptCkts",   "Messages",       "DisplayIptCkts", "DisplayOptCkts",
      "ManCtrlGroups", "ManCtrlIpts",    "ManCtrlOpts",     "DisplayManCtrlGrps", "DisplayProvingCtrl",
      "LedManCtrlStat", "SwInputs",      "SwManCtrl",
  };
  const char* proving[] = {"ProvingCtrl", "ProvingIpts", "LedProvingStat"};
  for (int job : {1, 2}) {
    for (const char* table : shown)
      EXPECT_GT(Count(std::string("SELECT COUNT(*) FROM [") + table + "] WHERE JobID = ?1", {job}), 0)
          << "job " << job << " " << table;
    for (const char* table : notShown)
      EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM [") + table + "] WHERE JobID = ?1", {job}), 0)
          << "job " << job << " " << table;
    for (const char* table : proving)
      EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM [") + table + "] WHERE JobID = ?1", {job}) > 0, job == 1)
          << "job " << job << " " << table;
    // Annunciators, a KR loop, multi-point devices; no switch input (no
    // display of these products has a switch to put one on).
    EXPECT_GT(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = ?1 AND CPUType = 19", {job}), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = ?1 AND LoopType = 8", {job}), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = ?1 AND DevType = 2323", {job}), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = ?1 AND DevType = 2322", {job}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = ?1 AND DevType = 1024", {job}), 0);
  }
  EXPECT_GT(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND CPUType = 16"), 0);
  EXPECT_GT(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 3 AND LoopType = 1"), 0);
  EXPECT_GT(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND FrameType = 14"), 0);
}

}  // namespace
