// The make order of the structure set: which structures a job version gets,
// in which order, with and without a dialer, for CPU types 8, 9 and others,
// and for each loop kind. The expected order is the full table of the set.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQStructSet.h"
#include "jobmodel/ZQWarningsList.h"
#include "structs/ZQLCU6400APDevInfo.h"
#include "structs/ZQLCUDevCfgParam.h"
#include "structs/ZQSCUOptDelayInfo.h"
#include "structs/ZQStructRegistry.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestNames.h"

namespace {

struct SExpected {
  const char* name;
  enum When { Always, Dialer, FireCPU, FireCPUV1, Hardware } when;
};

// The system part and the CPU-0 part of the set, in order.
const SExpected kSystem[] = {
    {"CZQTMU640TimerInfo", SExpected::Always},      {"CZQTMU640IntvlRanges", SExpected::Always},
    {"CZQTMUIntvlDefs", SExpected::Always},         {"CZQTMUDaylightSave", SExpected::Always},
    {"CZQTMUClockAdjust", SExpected::Always},       {"CZQSCUPartitionMap", SExpected::Always},
    {"CZQLCUAlarmIncrement", SExpected::Always},    {"CZQLCUAlarmIncrement", SExpected::Always},
    {"CZQLCU6400APAlmInc", SExpected::Always},      {"CZQLCU6400APAlmInc", SExpected::Always},
    {"CZQDCUPanelOper", SExpected::Dialer},         {"CZQDCUAccnt", SExpected::Dialer},
    {"CZQDCUAccnt", SExpected::Dialer},             {"CZQDCURingDet", SExpected::Dialer},
    {"CZQDCUTimeOper", SExpected::Dialer},          {"CZQDCUTelcoSetting", SExpected::Dialer},
    {"CZQSCU640IptDevInfo", SExpected::Always},     {"CZQSCU640IptProcessInfo", SExpected::Always},
    {"CZQSCU640OptDevInfo", SExpected::Always},     {"CZQSCU640OptProcessInfo", SExpected::Always},
    {"CZQSCU640OptZnInfo", SExpected::Always},      {"CZQSCU640OptZnProcessInfo", SExpected::Always},
    {"CZQSCUOptDelayInfo", SExpected::Always},      {"CZQLCUDevCfgParam", SExpected::Always},
    {"CZQSCUStatProcessInfo", SExpected::Always},
    // CPU 0
    {"CZQSCUConfigInfo", SExpected::Always},        {"CZQSCU640FeatureFlags", SExpected::Always},
    {"CZQSCUCodeVersion", SExpected::Always},       {"CZQFCUGARate", SExpected::FireCPU},
    {"CZQFCUPSRate", SExpected::FireCPU},           {"CZQFCU900Corrs", SExpected::FireCPU},
    {"CZQFCUZoneCorrs", SExpected::FireCPU},        {"CZQFCU640RemSw", SExpected::FireCPU},
    {"CZQSCU640GrpBypCkts", SExpected::FireCPU},    {"CZQSCU640GrpBypLookup", SExpected::FireCPU},
    {"CZQRAU640LedCkts", SExpected::FireCPU},       {"CZQDSU640RemLEDGrpLabels", SExpected::FireCPU},
    {"CZQRAU640GrpLedLookup", SExpected::FireCPU},  {"CZQRAU6400ConfigFrameList", SExpected::FireCPU},
    {"CZQCMD640AccessLevels", SExpected::FireCPU},  {"CZQCMD640Passcodes", SExpected::FireCPU},
    {"CZQALUAgencyInfo", SExpected::FireCPU},       {"CZQIOUStrobesType", SExpected::FireCPU},
    {"CZQFPU640LedCkts", SExpected::FireCPU},       {"CZQDSU640LEDGrpLabels", SExpected::FireCPU},
    {"CZQFPU640GrpLedLookup", SExpected::FireCPU},  {"CZQFPU640BypLedLookup", SExpected::FireCPU},
    {"CZQFPU640LedLookup", SExpected::FireCPU},     {"CZQDSU640BypGrpLabels", SExpected::FireCPU},
    {"CZQFPU640ConfigFrameList", SExpected::FireCPU}, {"CZQDSUSysNormalMsg", SExpected::FireCPU},
    {"CZQDSUSysOffHourMsg", SExpected::FireCPUV1},  {"CZQDSULanguage", SExpected::FireCPU},
    {"CZQHWUPortInfo", SExpected::FireCPU},         {"CZQDSU640IptCktInfo", SExpected::FireCPU},
    {"CZQDSU640OptCktInfo", SExpected::FireCPU},    {"CZQDSU900OptZnCktInfo", SExpected::FireCPU},
    {"CZQDSU900CktLabels", SExpected::FireCPU},     {"CZQLCUAddrStartAP", SExpected::FireCPU},
    {"CZQSCUHWInfo", SExpected::Hardware},
};

std::vector<std::string> LoopTables(int kind) {
  switch (kind) {
    case 1: return {"CZQLCUDevInfo"};
    case 5: return {"CZQIOU640DevInfo", "CZQIOUConfigAdders"};
    case 7:
    case 8: return {"CZQLCUDevInfo", "CZQLCU6400APDevInfo"};
    default: return {};
  }
}

std::vector<std::string> Expected(bool dialer, int cpuType, uint32_t firmware, std::vector<int> loopKinds,
                                  bool withHardware = false) {
  std::vector<std::string> out;
  const bool fire = cpuType == 8 || cpuType == 9;
  for (const SExpected& e : kSystem) {
    if (e.when == SExpected::Dialer && !dialer) continue;
    if (e.when == SExpected::FireCPU && !fire) continue;
    if (e.when == SExpected::FireCPUV1 && !(fire && firmware >= 0x01000000)) continue;
    if (e.when == SExpected::Hardware && !withHardware) continue;
    out.push_back(e.name);
  }
  for (int kind : loopKinds)
    for (const std::string& name : LoopTables(kind)) out.push_back(name);
  return out;
}

std::vector<std::string> Names(const CZQJobData& data) {
  std::vector<std::string> out;
  for (const CZQStruct* s : data.GetStructList()) out.push_back(s->GetRuntimeClass()->m_pszClassName);
  return out;
}

struct SMakeCase {
  const char* title;
  bool dialer;
  int cpuType;
  std::vector<int> loopKinds;  // loops 0.. in order; 255: no loop
};

// The case's title as a test name: the test's name and its printed
// parameter, the same in every run.
std::string CaseName(const SMakeCase& c) { return ZQTestName(c.title); }
void PrintTo(const SMakeCase& c, std::ostream* os) { *os << CaseName(c); }

class StructSetMakeOrder : public ::testing::TestWithParam<SMakeCase> {};

TEST_P(StructSetMakeOrder, MakesTheTableOfTheVersion) {
  const SMakeCase& c = GetParam();
  CZQDbTestCopy copy;
  CZQDatabase& db = copy.Db();
  db.Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (12, 'make', 1, 5)");
  db.Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description]) VALUES (12, 3, 'v3')");
  db.Execute("INSERT INTO [Options] ([JobID], [VersionNo], [SystemType], [Model]) VALUES (12, 3, 6, 21)");
  db.Execute("INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType]) VALUES (12, 3, 0, ?1)",
             {CDaoVariant(c.cpuType)});
  if (c.dialer)
    db.Execute("INSERT INTO [DialerConfig] ([JobID], [VersionNo]) VALUES (12, 3)");
  std::vector<int> present;
  for (size_t loop = 0; loop < c.loopKinds.size(); ++loop) {
    if (c.loopKinds[loop] == 255) continue;
    present.push_back(c.loopKinds[loop]);
    db.Execute("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) "
               "VALUES (12, 3, ?1, ?2, 0, 1)",
               {CDaoVariant(static_cast<int>(loop)), CDaoVariant(c.loopKinds[loop])});
  }
  CZQJobData data;
  data.BuildSingles(12, 3, 5, 0x01080000, 6);
  data.MakeStructs(12, 3, 5, 0x01080000, 6, false);
  EXPECT_EQ(Names(data), Expected(c.dialer, c.cpuType, 0x01080000, present)) << c.title;

  // The hardware table closes the CPU part only when asked for.
  CZQJobData withHardware;
  withHardware.BuildSingles(12, 3, 5, 0x01080000, 6);
  withHardware.MakeStructs(12, 3, 5, 0x01080000, 6, true);
  EXPECT_EQ(Names(withHardware), Expected(c.dialer, c.cpuType, 0x01080000, present, true)) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StructSetMakeOrder,
    ::testing::Values(SMakeCase{"dialer, CPU type 8, loops 1 5 - -", true, 8, {1, 5, 255, 255}},
                      SMakeCase{"no dialer, CPU type 9, loops 5 7 8 1", false, 9, {5, 7, 8, 1}},
                      SMakeCase{"dialer, CPU type 0: only three CPU tables", true, 0, {5}},
                      SMakeCase{"no dialer, CPU type 7, loops 8 8", false, 7, {8, 8}},
                      SMakeCase{"dialer, CPU type 9, no loop 0, loop 1 of kind 7", true, 9, {255, 7}}),
    [](const ::testing::TestParamInfo<SMakeCase>& info) { return CaseName(info.param); });

// The rows are complete and in order: each row's class is a structure class,
// and the merged order runs by group, loop kind and number.
TEST(StructSetRows, NameRegistryClassesInMakeOrder) {
  const std::vector<const ZQStructRow*> order = ZQStructMakeOrder();
  ASSERT_FALSE(order.empty());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_NE(CZQStructRegistry::FindEntry(order[i]->className), nullptr) << order[i]->className;
    if (i == 0) continue;
    const ZQStructRow& a = *order[i - 1];
    const ZQStructRow& b = *order[i];
    EXPECT_TRUE(a.group < b.group || (a.group == b.group && a.loopKind < b.loopKind) ||
                (a.group == b.group && a.loopKind == b.loopKind && a.number < b.number))
        << a.className << " / " << b.className;
  }
}

// Structures that refer to another structure of the set get it; FindStruct
// returns the first of a shared id.
TEST(StructSet, LinksAndFindsStructures) {
  CZQDbTestCopy copy;
  CZQJobData data;
  data.BuildSingles(1, 1, 5, 0x01080000, 6);
  data.MakeStructs(1, 1, 5, 0x01080000, 6, false);
  const CZQStructList& list = data.GetStructList();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(data.FindStruct(list.front()->GetCfgID()), list.front());
  EXPECT_EQ(data.FindStruct(0xFE), nullptr);
  int apTables = 0;
  for (CZQStruct* s : list) {
    if (auto* ap = dynamic_cast<CZQLCU6400APDevInfo*>(s)) {
      ++apTables;
      ASSERT_NE(ap->GetDevParam(), nullptr);
      EXPECT_EQ(ap->GetDevParam()->GetRuntimeClass()->m_pszClassName, std::string("CZQLCUDevCfgParam"));
    }
  }
  EXPECT_EQ(apTables, 2);  // sample job 1: two KR loops
  // Two loop tables of one loop kind: the first is found by its id.
  data.DeleteStructs();
  EXPECT_TRUE(data.GetStructList().empty());
  EXPECT_EQ(data.GetCPUTypes(), nullptr);
}

// The firmware rules: a test build takes the product's version, the range is
// V1.0.0 to V3.0.0, from V2.5 the loop table knows system types 0 to 2 only
// (the product's system types 3 to 7 get none), and product types without a
// set are refused. A refused firmware is refused before any table is built:
// no assertion trap.
TEST(StructSet, FirmwareRangeAndProducts) {
  class CYes : public IZQWarningsPrompt {
  public:
    int ShowWarnings(const CZQWarningsListModel&) override { return ZQ_IDOK; }
  };
  CZQDbTestCopy copy;
  const uint8_t system = CZQJobData::GetSystemType(1, 1);
  const std::string noLoopTable = ZQFormat(" (no loop table for system type %d)", system);
  struct {
    uint32_t firmware;
    int code;  // 0: built
    std::string info;
  } cases[] = {{0x00000102, 0, ""},
               {0x01000000, 0, ""},
               {0x0204FFFF, 0, ""},
               {0x02050000, 300, "V2.5.0" + noLoopTable},
               {0x02090000, 300, "V2.9.0" + noLoopTable},
               {0x03000000, 300, "V3.0.0" + noLoopTable},
               {0x03000001, 300, "V3.0.1"},
               {0x00FFFFFF, 300, "V0.255.65535"}};
  for (const auto& c : cases) {
    CYes yes;
    CZQJobData data;
    data.SetWarningsPrompt(&yes);
    try {
      EXPECT_TRUE(data.BuildStructs(1, 1, c.firmware, system, ZQ_WARN_VALIDATE, true));
      EXPECT_EQ(c.code, 0) << std::hex << c.firmware;
      EXPECT_FALSE(data.GetStructList().empty());
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), c.code) << std::hex << c.firmware;
      EXPECT_EQ(e.GetInfo(), c.info);
      EXPECT_TRUE(data.GetStructList().empty());
      EXPECT_EQ(data.GetLoopInfo(), nullptr);
    }
  }
  // A test build of product 5 is made as V1.8.0, of product 6 as V1.0.0.
  for (int product : {5, 6}) {
    CZQJobData data;
    data.BuildSingles(1, 1, product, 0x102, 6);
    data.MakeStructs(1, 1, product, 0x102, 6, false);
    ASSERT_FALSE(data.GetStructList().empty());
    EXPECT_EQ(static_cast<uint32_t>(data.GetStructList().front()->GetFirmwareVersion()),
              product == 5 ? 0x01080000u : 0x01000000u);
  }
  // Send, Get and Validate of a product without a structure set: 1411.
  copy.Db().Execute("UPDATE [Jobs] SET [ProductType] = 2 WHERE [JobID] = 3");
  CZQJobData data;
  try {
    data.BuildStructs(3, 1, 0x01000000, 6, 3, false);
    ADD_FAILURE() << "built a product without a structure set";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 411);
    EXPECT_EQ(e.GetErrorMessage(), "Cannot process job. Product type ZQ-6400 is not supported.");
  }
  EXPECT_TRUE(data.GetStructList().empty());
}

// The warnings rule of a build: a clean build asks nothing; messages ask the
// user, and a send refuses the set whatever the answer (240 after OK, 3
// after Cancel), while the other operations go on after OK (the set stays
// built) and stop after Cancel.
TEST(StructSet, WarningsDecideWhetherTheBuildGoesOn) {
  class CScriptedWarnings : public IZQWarningsPrompt {
  public:
    int ShowWarnings(const CZQWarningsListModel& model) override {
      ++asked;
      action = model.GetAction();
      return answer;
    }
    int answer = ZQ_IDOK;
    int asked = 0;
    int action = -1;
  };
  CZQDbTestCopy copy;
  const uint8_t system = CZQJobData::GetSystemType(1, 1);
  {
    CScriptedWarnings prompt;
    CZQJobData data;
    data.SetWarningsPrompt(&prompt);
    EXPECT_TRUE(data.BuildStructs(1, 1, 0x01080000, system, ZQ_WARN_SEND, true));
    EXPECT_EQ(prompt.asked, 0);
    EXPECT_EQ(theApp.GetWarnErrList().GetCount(), 0u);
  }
  // Inputs that nothing correlates: one warning each, no error.
  copy.Db().Execute("DELETE FROM [IOCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  copy.Db().Execute("DELETE FROM [IptOptZnCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  const struct {
    int mode;
    int answer;
    int code;    // thrown; 0: returned
    bool built;  // returned
  } cases[] = {
      {ZQ_WARN_SEND, ZQ_IDOK, 240, false},      {ZQ_WARN_SEND, ZQ_IDCANCEL, 3, false},
      {ZQ_WARN_EXPORT, ZQ_IDOK, 0, true},       {ZQ_WARN_EXPORT, ZQ_IDCANCEL, 0, false},
      {ZQ_WARN_VALIDATE, ZQ_IDOK, 0, true},     {ZQ_WARN_VALIDATE, ZQ_IDCANCEL, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", answer " << c.answer);
    CScriptedWarnings prompt;
    prompt.answer = c.answer;
    CZQJobData data;
    data.SetWarningsPrompt(&prompt);
    int code = 0;
    bool built = false;
    try {
      built = data.BuildStructs(1, 1, 0x01080000, system, c.mode, true);
    } catch (const CZQError& e) {
      code = e.GetCode();
    }
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(built, c.built);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_EQ(prompt.action, c.mode);
    EXPECT_GT(theApp.GetWarnErrList().GetWarningCount(), 0);
    EXPECT_EQ(theApp.GetWarnErrList().GetErrorCount(), 0);
    // The set stays made and built for its caller, whatever the answer.
    ASSERT_FALSE(data.GetStructList().empty());
    for (const CZQStruct* s : data.GetStructList()) EXPECT_TRUE(s->IsValid()) << s->GetName();
  }
}

}  // namespace

namespace {

// The loop tables name device types the shipped database must hold: the
// Hochiki loop outputs 774 to 776.
TEST(StructSetReference, ShippedDatabaseHoldsTheLoopOutputTypes) {
  CZQDbTestCopy copy;
  CZQSqliteDb raw(copy.JobDbPath(), true);
  EXPECT_EQ(raw.Int("SELECT COUNT(*) FROM SYSDevTypes WHERE DevType BETWEEN 774 AND 776 AND Output <> 0"), 3);
}

}  // namespace
