// The correlation, display-text, remote-switch and rate tables of the
// ZQ-6400-KR structure set, built from sample jobs 1 and 2 and extracted into
// a new version that holds only what other tables extract first (circuits
// without their tags and switch values, the option, CPU and display rows
// without the values these tables carry): the version then holds the same
// rows as the source, but for the differences listed below.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "products/ZQProductLimits.h"
#include "structs/ZQDSU640CktInfo.h"
#include "structs/ZQDSU640CktLabels.h"
#include "structs/ZQDSU640LEDGrpLabels.h"
#include "structs/ZQDSUDisplayTexts.h"
#include "structs/ZQFCU900Corrs.h"
#include "structs/ZQFCURates.h"
#include "structs/ZQFCURemSw.h"
#include "structs/ZQFCUZoneCorrs.h"
#include "structs/ZQSCUOptZnProcessInfo.h"
#include "structs/ZQSCUPartitionMap.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQVersionCompare.h"
#include "tests/support/ZQTestNames.h"

namespace {

constexpr int kSource = 1;
constexpr int kTarget = 2;

// The rows other tables of the set extract first, each with the columns
// that the tables under test write reset to their defaults.
struct CopiedTable {
  const char* table;
  const char* resets;  // "Column = value, ..." of the copy
};
const CopiedTable kCopied[] = {
    {"Options", "[GARate] = 0, [PSRate] = 0"},
    {"CPUConfig", "[Language] = 0"},
    {"DisplayConfig", "[SysNormalMsg] = '', [AfterHrsMsg] = ''"},
    {"LoopConfig", ""},
    {"InputCircuits", "[Tag] = '', [RemoteSw] = 0"},
    {"OutputCircuits", "[Tag] = ''"},
    {"OutputZones", "[Tag] = '', [ProcessType] = 255, [Silenceable] = 0, [AuxReset] = 0"},
    {"BypGrps", "[Tag] = ''"},
};

// The tables these structures write, compared source against target.
const std::vector<std::string> kCompared = {
    "IOCorrs",       "StatusCorrs",    "OptZnCorrs",    "IptOptZnCorrs", "StatusOptZnCorrs",
    "InputCircuits", "OutputCircuits", "OutputZones",   "Options",       "CPUConfig",     "DisplayConfig",
    "BypGrps"};

// The documented differences of the round trip, one per row:
// - [InputCircuits].[RemoteSw]: only inputs of process type 8 (remote
//   switches) send their value; another input's value is not read back
//   (the test compares the switches' values on their own).
// The samples are of product types 5 and 6, whose jobs have no hazard
// zones: their builds send none, so no hazard outputs come back.
const std::set<std::string> kIgnored = {"InputCircuits.RemoteSw"};

class CorrDisplayRoundTrip : public StructDbTest, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    const int job = GetParam();
    CZQSqliteDb& db = m_fx.Db();
    CZQJobBuilder(db, job).AddVersion(kTarget, "Read from panel");
    for (const CopiedTable& t : kCopied) {
      std::string columns, values;
      for (const auto& row : db.Rows("SELECT [name] FROM pragma_table_info(?1)", {std::string(t.table)})) {
        columns += (columns.empty() ? "[" : ", [") + row[0] + "]";
        values += (values.empty() ? "" : ", ") + (row[0] == "VersionNo" ? std::to_string(kTarget) : "[" + row[0] + "]");
      }
      db.Exec("INSERT INTO [" + std::string(t.table) + "] (" + columns + ") SELECT " + values + " FROM [" + t.table +
              "] WHERE [JobID] = ?1 AND [VersionNo] = ?2",
              {static_cast<long long>(job), static_cast<long long>(kSource)});
      if (*t.resets)
        db.Exec("UPDATE [" + std::string(t.table) + "] SET " + t.resets + " WHERE [JobID] = ?1 AND [VersionNo] = ?2",
                {static_cast<long long>(job), static_cast<long long>(kTarget)});
    }
    m_systemType = static_cast<uint8_t>(db.Int("SELECT [SystemType] FROM [Options] WHERE [JobID] = ?1 AND [VersionNo] = 1",
                                               {static_cast<long long>(job)}));
    OpenDb();
  }

  uint8_t m_systemType = 6;
};

TEST_P(CorrDisplayRoundTrip, BuildThenExtractGivesTheSameRows) {
  CZQByteSwapDefault swap(1);
  const auto job = static_cast<int16_t>(GetParam());
  const int32_t fw = CZQProductLimits::GetDefaultFirmware(5);
  const uint8_t s = m_systemType;
  constexpr uint16_t P = 2;  // the product type the structure set gives

  auto map = std::make_unique<CZQSCUPartitionMap>(job, kSource, P, fw, s);
  map->BuildData();
  auto ipt = std::make_unique<CZQDSU640IptCktInfo>(job, kSource, P, 0, fw, s);
  auto opt = std::make_unique<CZQDSU640OptCktInfo>(job, kSource, P, 0, fw, s);
  auto zn = std::make_unique<CZQDSU900OptZnCktInfo>(job, kSource, P, 0, fw, s);
  std::vector<std::unique_ptr<CZQStruct>> set;
  set.push_back(std::make_unique<CZQSCU640OptZnProcessInfo>(job, kSource, P, fw, s));
  set.push_back(std::make_unique<CZQFCUGARate>(job, kSource, 0));
  set.push_back(std::make_unique<CZQFCUPSRate>(job, kSource, 0));
  set.push_back(std::make_unique<CZQFCU900Corrs>(job, kSource, 0, map.get(), fw, s));
  set.push_back(std::make_unique<CZQFCUZoneCorrs>(job, kSource, 0, map.get(), fw, s));
  set.push_back(std::make_unique<CZQFCU640RemSw>(job, kSource, P, 0, fw, s));
  set.push_back(std::make_unique<CZQDSU640RemLEDGrpLabels>(job, kSource, P, 0, s));
  set.push_back(std::make_unique<CZQDSU640LEDGrpLabels>(job, kSource, P, 0, s));
  set.push_back(std::make_unique<CZQDSU640BypGrpLabels>(job, kSource, P, 0, s));
  set.push_back(std::make_unique<CZQDSUSysNormalMsg>(job, kSource, P, 0));
  set.push_back(std::make_unique<CZQDSUSysOffHourMsg>(job, kSource, P, 0));
  set.push_back(std::make_unique<CZQDSULanguage>(job, kSource, P, 0));
  set.push_back(std::make_unique<CZQDSU900CktLabels>(job, kSource, P, 0, s, ipt.get(), opt.get(), zn.get()));

  theApp.GetWarnErrList().Reset();
  for (CZQStruct* info : {static_cast<CZQStruct*>(ipt.get()), static_cast<CZQStruct*>(opt.get()),
                          static_cast<CZQStruct*>(zn.get())})
    info->BuildData();
  for (auto& st : set) {
    SCOPED_TRACE(st->GetName());
    st->BuildData();
    EXPECT_TRUE(st->IsValid());
  }
  // Every alarm input of the samples is correlated.
  EXPECT_EQ(0u, theApp.GetWarnErrList().GetCount());

  for (CZQStruct* info : {static_cast<CZQStruct*>(ipt.get()), static_cast<CZQStruct*>(opt.get()),
                          static_cast<CZQStruct*>(zn.get())})
    info->SetJob(job, kTarget);
  for (auto& st : set) {
    SCOPED_TRACE(st->GetName());
    st->SetJob(job, kTarget);
    st->ExtractData();
  }
  CloseDb();
  const std::vector<std::string> diffs = ZQCompareVersions(m_fx.Path(), job, kSource, kTarget, kCompared, kIgnored);
  for (const std::string& d : diffs) ADD_FAILURE() << d;
  // The round trip really carried rows.
  CZQSqliteDb raw(m_fx.Path(), true);
  const std::string switches =
      "SELECT GROUP_CONCAT([CktNo] || ':' || [RemoteSw], ',') FROM (SELECT * FROM [InputCircuits] WHERE [JobID] = ?1"
      " AND [VersionNo] = ?2 AND [ProcessType] = 8 ORDER BY [CktNo])";
  EXPECT_EQ(raw.Rows(switches, {static_cast<long long>(job), 1LL}), raw.Rows(switches, {static_cast<long long>(job), 2LL}));
  EXPECT_GT(raw.Int("SELECT COUNT(*) FROM [IOCorrs] WHERE [JobID] = ?1 AND [VersionNo] = 2", {static_cast<long long>(job)}), 0);
}

INSTANTIATE_TEST_SUITE_P(SampleJobs, CorrDisplayRoundTrip, ::testing::Values(1, 2),
                         [](const auto& info) { return "Job" + std::to_string(info.param); });

}  // namespace
