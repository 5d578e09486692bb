// The reference rows that the program names by number or text are in the
// generated job database, with the properties the program relies on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ZQJobFixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ReferenceRowsTest : public ::testing::Test {
protected:
  long long Count(const std::string& sql, const std::vector<ZQSqlValue>& values = {}) {
    return m_db.Int(sql, values, 0);
  }
  CZQSqliteDb m_db{ZQGeneratedJobDb(), true};
};

TEST_F(ReferenceRowsTest, CpuTypesWithTheirBusAndRoles) {
  // A loop controller is a CPU that Add Loop Controllers adds: never a
  // main CPU, whose number 0 every version holds already.
  struct Case {
    int type;
    bool master, externalBus, annunciator, loopController;
  } cases[] = {
      {0, true, false, false, false},   {1, false, false, true, false},  {2, false, false, false, true},
      {3, false, false, false, true},   {4, false, false, false, true},  {5, true, false, false, false},
      {6, true, false, false, false},   {7, true, false, false, false},  {8, true, false, false, false},
      {9, true, false, false, false},   {16, false, false, true, false}, {17, false, false, true, false},
      {18, false, true, true, false},   {19, false, false, true, false}, {20, false, true, true, false},
      {255, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(m_db.Rows("SELECT [Master CPU], [External Bus], Annunciator, LoopController FROM SYSCPUTypes WHERE "
                        "CPUType = ?1",
                        {c.type}),
              (Rows{{c.master ? "1" : "0", c.externalBus ? "1" : "0", c.annunciator ? "1" : "0",
                     c.loopController ? "1" : "0"}}));
  }
  // The annunciators the CPU counts and lists ask for, per product.
  for (int product = 2; product <= 6; ++product)
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSCPUTypes t JOIN SYSProdCPUTypes p ON t.CPUType = p.CPUType "
                    "WHERE t.Annunciator = TRUE AND p.ProductType = ?1 AND p.CPUType IN (16, 19, 20)",
                    {product}),
              3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSProdCPUTypes WHERE ProductType = 1 AND CPUType IN (17, 18)"), 2);
  // Every product offers a loop controller.
  for (int product = 0; product <= 6; ++product) {
    SCOPED_TRACE(product);
    EXPECT_GE(Count("SELECT COUNT(*) FROM SYSCPUTypes t JOIN SYSProdCPUTypes p ON t.CPUType = p.CPUType "
                    "WHERE t.LoopController = TRUE AND p.ProductType = ?1",
                    {product}),
              1);
  }
}

TEST_F(ReferenceRowsTest, DeviceTypesOfEveryGroupAndRule) {
  // The interchangeable groups of the device-type lists, the I/O and switch
  // input types, and the multi-point and dual-address types.
  const std::vector<int> types = {257,  258,  259,  260,  261,  262,  263,  264,  265,  266,  267,  268,  513,
                                  514,  515,  770,  1024, 1537, 1538, 1539, 1540, 1541, 1542, 1543, 1544, 1545,
                                  1546, 1547, 2048, 2049, 2050, 2051, 2052, 2053, 2054, 2055, 2056, 2057, 2058,
                                  2059, 2060, 2061, 2062, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312,
                                  2313, 2314, 2315, 2316, 2317, 2318, 2319, 2320, 2321, 2322, 2323, 2324, 2325,
                                  2326};
  for (int t : types) EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSDevTypes WHERE DevType = ?1", {t}), 1) << t;

  // Outputs among the types the rules name.
  for (int t : {262, 263, 268, 514, 515, 2307, 2308, 2316, 2318, 2319, 2320, 2322})
    EXPECT_EQ(Count("SELECT Output FROM SYSDevTypes WHERE DevType = ?1", {t}), 1) << t;
  for (int t : {257, 259, 264, 265, 267, 513, 1024, 2048, 2062, 2304, 2305, 2310, 2311, 2315, 2317, 2323})
    EXPECT_EQ(Count("SELECT Output FROM SYSDevTypes WHERE DevType = ?1", {t}), 0) << t;

  // Further points of multi-point devices live above 241; primaries below 241.
  for (int t : {2311, 2318, 2319, 2320, 2322, 2323})
    EXPECT_EQ(m_db.Rows("SELECT MinAddress, MaxAddress FROM SYSDevTypes WHERE DevType = ?1", {t}),
              (Rows{{"242", "1023"}}))
        << t;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSDevTypes WHERE MaxAddress > 240 AND DevType NOT IN "
                  "(2311, 2318, 2319, 2320, 2322, 2323)"),
            0);
  // Second addresses lie 200 above their first (265, 268, 2062) or 1 (2058).
  for (int t : {265, 268, 2062}) EXPECT_EQ(Count("SELECT MinAddress FROM SYSDevTypes WHERE DevType = ?1", {t}), 201);
  EXPECT_EQ(Count("SELECT MinAddress FROM SYSDevTypes WHERE DevType = 2058"), 2);
  EXPECT_EQ(m_db.Rows("SELECT MinAddress, MaxAddress FROM SYSDevTypes WHERE DevType = 1024"), (Rows{{"0", "0"}}));
}

TEST_F(ReferenceRowsTest, LoopTypesAndTheirDefaultDeviceTypes) {
  struct Case {
    int loopType, defaultDevType;
  } cases[] = {{1, 259}, {3, 770}, {4, 1538}, {7, 2049}, {8, 2304}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loopType);
    EXPECT_EQ(Count("SELECT LoopType FROM SYSDevTypes WHERE DevType = ?1", {c.defaultDevType}), c.loopType);
  }
  // The loop table knows loop types 0, 1, 4, 5, 7 and 8.
  for (int t : {0, 1, 3, 4, 5, 7, 8}) EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSLoopTypes WHERE LoopType = ?1", {t}), 1);
  // The I/O adders' circuit types belong to a loop type that exists (the I/O unit join).
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSIOAdderTypes a JOIN SYSDevTypes d ON d.DevType = a.CktType "
                  "JOIN SYSLoopTypes l ON l.LoopType = d.LoopType"),
            4);
}

TEST_F(ReferenceRowsTest, IOAdderTypes) {
  EXPECT_EQ(m_db.Rows("SELECT AdderType, CktType, CktCount FROM SYSIOAdderTypes ORDER BY AdderType"),
            (Rows{{"0", "514", "4"}, {"1", "513", "8"}, {"2", "514", "4"}, {"3", "515", "4"}}));
}

TEST_F(ReferenceRowsTest, ProcessTypes) {
  // Inputs: the alarm types 0, 1, 2, 5, the switch input types 1, 4, 6, 7, the
  // remote switch 8 and 9, 10; outputs 13 and 15.
  for (int p : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10})
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSProcTypes WHERE ProcessType = ?1 AND Output = FALSE", {p}), 1) << p;
  for (int p : {13, 15})
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSProcTypes WHERE ProcessType = ?1 AND Output = TRUE", {p}), 1) << p;
  // Default LED types of zones are LED types.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSProcTypes p LEFT JOIN SYSLedTypes l ON l.LedType = p.LedTypeDflt "
                  "WHERE l.LedType IS NULL"),
            0);
}

// Frame types 0 to 15 and counts that hold every LED and switch number the
// frame-type rules give.
TEST_F(ReferenceRowsTest, FrameTypesHoldTheirLedsAndSwitches) {
  struct Case {
    int frameType;
    int highestLed;     // of the counting order, with the LEDs of the last item
    int highestSwitch;  // -1: no switches
  } cases[] = {
      {0, 31, -1}, {1, 23, 11},  {2, 23, 7},   {3, 14, 19}, {4, 75, 6},  {5, 11, 3},  {6, 47, -1},
      {7, 47, -1}, {8, 23, 11},  {9, 20, 6},   {12, 31, 19}, {13, 95, -1}, {14, 47, 23}, {15, 95, 47},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameType);
    auto row = m_db.Rows("SELECT LedCount, SwitchCount FROM SYSFrameTypes WHERE FrameType = ?1", {c.frameType});
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(std::stoi(row[0][0]), c.highestLed + 1);
    EXPECT_EQ(std::stoi(row[0][1]), c.highestSwitch + 1);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSFrameTypes WHERE FrameType BETWEEN 0 AND 15"), 16);
  // The annunciators' own frame types are annunciator frames; the base frame a CPU frame.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSFrameTypes WHERE FrameType IN (4, 12) AND RAFrame = TRUE"), 2);
  EXPECT_EQ(Count("SELECT CPUFrame FROM SYSFrameTypes WHERE FrameType = 0"), 1);
  EXPECT_EQ(Count("SELECT CPUFrame FROM SYSFrameTypes WHERE FrameType = 12"), 0);
}

TEST_F(ReferenceRowsTest, DisplayAdderTypes) {
  // The adder types of the LED counting rules.
  for (int a : {0, 1, 13, 16, 19, 21, 22, 24})
    EXPECT_GE(Count("SELECT COUNT(*) FROM SYSAdderTypes WHERE AdderType = ?1", {a}), 1) << a;
  // Adder type 3 for CPU type 16 sorts before its generic row.
  EXPECT_EQ(m_db.Rows("SELECT CPUType FROM SYSAdderTypes WHERE AdderType = 3 AND ( CPUType = 16 OR CPUType = 255 ) "
                      "ORDER BY CPUType"),
            (Rows{{"16"}, {"255"}}));
  // Every adder type starts with a known frame type and holds frames.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSAdderTypes a LEFT JOIN SYSFrameTypes f ON f.FrameType = a.FrameType "
                  "WHERE f.FrameType IS NULL OR a.FrameCount < 1"),
            0);
  // The walk of the displays finds an adder for each frame type the products
  // 5 and 6 put on their CPUs, with one answer per CPU type.
  for (int product : {5, 6}) {
    for (int cpuType : {8, 9, 16, 19, 20}) {
      for (int frameType : {0, 1, 2, 4, 5, 6, 7, 8, 12, 14, 15}) {
        auto found = m_db.Rows(
            "SELECT a.AdderType FROM SYSAdderTypes a JOIN SYSFrameTypes f ON a.FrameType = f.FrameType "
            "JOIN SYSProdAdderTypes p ON a.AdderType = p.AdderType WHERE p.ProductType = ?1 AND "
            "(a.CPUType = ?2 OR a.CPUType = 255) AND a.FrameType = ?3 ORDER BY a.CPUType",
            {product, cpuType, frameType});
        if ((frameType == 4 && cpuType != 16) || (frameType == 12 && cpuType < 19)) continue;
        EXPECT_FALSE(found.empty()) << product << " " << cpuType << " " << frameType;
      }
    }
  }
}

TEST_F(ReferenceRowsTest, LedTypesTheLedOperationsUse) {
  std::vector<int> types = {0, 10, 60, 61, 62, 63, 65, 66, 67, 68, 72, 73, 74, 75, 76, 77, 80, 81, 82, 83};
  for (int t = 20; t <= 29; ++t) types.push_back(t);
  for (int t = 88; t <= 97; ++t) types.push_back(t);
  // The display items of the other panel families (input and output zones,
  // bypass switches and their LEDs, auto/manual push switches, master phone).
  for (int t = 1; t <= 9; ++t) types.push_back(t);
  for (int t = 30; t <= 36; ++t) types.insert(types.end(), {t, t + 10, t + 20});
  types.insert(types.end(), {70, 71, 86, 87});
  for (int t : types) EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSLedTypes WHERE LedType = ?1", {t}), 1) << t;
  // The custom type 0 shows nothing by itself.
  EXPECT_EQ(m_db.Rows("SELECT AllActive + Alert + SomeActive + PreAlarm + Unbypass + ManCtrl0 + ManCtrl1 + ManCtrl2 "
                      "+ Trouble FROM SYSLedTypes WHERE LedType = 0"),
            (Rows{{"0"}}));
  // LED states are the states of [SYSLedStates].
  for (const char* column :
       {"AllActive", "Alert", "SomeActive", "PreAlarm", "Unbypass", "ManCtrl0", "ManCtrl1", "ManCtrl2", "Trouble"})
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM SYSLedTypes WHERE ") + column +
                    " NOT IN (SELECT Condition FROM SYSLedStates)"),
              0)
        << column;
}

// Queries join reference tables on columns of one name; each such pair must
// mean the same numbers by it. The LED types name the circuit type
// ([SYSProcTypes].LedCktType) whose circuits their groups take, as the
// correlation pages of a display item list them, or a general kind: 1 every
// output, 2 every input, 3 every circuit, 0 none.
TEST_F(ReferenceRowsTest, JoinedReferenceColumnsMeanTheSameNumbers) {
  struct Join {
    const char* from;  // "table.column" whose values the join looks up
    const char* to;    // "table.column" that holds them
  } joins[] = {
      {"SYSProdAdderTypes.AdderType", "SYSAdderTypes.AdderType"},
      {"SYSAdderTypes.FrameType", "SYSFrameTypes.FrameType"},
      {"SYSProdCPUTypes.CPUType", "SYSCPUTypes.CPUType"},
      {"SYSProdIOAdderTypes.AdderType", "SYSIOAdderTypes.AdderType"},
      {"SYSProdSwitchTypes.SwType", "SYSSwitchTypes.SwType"},
      {"SYSProdSwitchTypes.Switch", "SYSSwitchTypes.Switch"},
      {"SYSDevTypes.LoopType", "SYSLoopTypes.LoopType"},
      {"SYSIOAdderTypes.CktType", "SYSDevTypes.DevType"},
  };
  const auto split = [](const std::string& s) {
    const size_t dot = s.find('.');
    return std::pair<std::string, std::string>{s.substr(0, dot), s.substr(dot + 1)};
  };
  for (const Join& j : joins) {
    const auto [fromTable, fromColumn] = split(j.from);
    const auto [toTable, toColumn] = split(j.to);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + fromTable + " WHERE [" + fromColumn + "] NOT IN (SELECT [" + toColumn +
                    "] FROM " + toTable + ")"),
              0)
        << j.from << " = " << j.to;
  }
  // Circuit types of the LED types whose display items have circuit pages.
  const std::map<int, std::vector<int>> circuitTypes = {
      {4, {2, 88, 30, 40, 50}}, {5, {3, 89, 31, 41, 51}}, {6, {4, 90, 32, 42, 52}}, {7, {5, 6, 91, 33, 43, 53}},
      {8, {7, 92, 34, 44, 54}}, {9, {8, 9, 93, 35, 45, 55, 83}}, {2, {1}},
      {1, {60, 61, 62, 63, 65, 66, 67, 68, 70, 71, 73, 74}}, {3, {10, 94, 36, 46, 56}},
  };
  for (const auto& [type, ledTypes] : circuitTypes)
    for (int ledType : ledTypes)
      EXPECT_EQ(m_db.Rows("SELECT LedCktType FROM SYSLedTypes WHERE LedType = ?1", {ledType}),
                (Rows{{std::to_string(type)}}))
          << "LED type " << ledType;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSLedTypes WHERE LedCktType > 3 AND LedCktType NOT IN (SELECT LedCktType "
                  "FROM SYSProcTypes)"),
            0);
  // The zone LED of each process type is of the process type's circuit type.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSProcTypes p JOIN SYSLedTypes l ON l.LedType = p.LedTypeDflt WHERE "
                  "l.LedCktType <> p.LedCktType"),
            0);
}

TEST_F(ReferenceRowsTest, StatusTypesAndQueueStatuses) {
  for (int s = 0; s <= 55; ++s) EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSStatusTypes WHERE Status = ?1", {s}), 1) << s;
  // Status LEDs are common-control status LEDs (types 20 to 27); statuses the
  // panel keeps to itself have none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSStatusTypes WHERE LedType NOT BETWEEN 20 AND 29 AND NOT (Status = 24 OR "
                  "Status BETWEEN 30 AND 44 OR Status = 46)"),
            0);
  // Linked statuses exist and every chain ends.
  auto links = m_db.Rows("SELECT Status, LinkedStatus FROM SYSStatusTypes WHERE LinkedStatus IS NOT NULL");
  EXPECT_FALSE(links.empty());
  std::map<int, int> next;
  for (const auto& l : links) next[std::stoi(l[0])] = std::stoi(l[1]);
  for (const auto& [status, linked] : next) {
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSStatusTypes WHERE Status = ?1", {linked}), 1);
    std::set<int> seen{status};
    for (int s = linked; next.count(s); s = next[s]) ASSERT_TRUE(seen.insert(s).second) << "cycle at " << status;
  }
  // The queue statuses of type 44 in their four pairs.
  EXPECT_EQ(m_db.Rows("SELECT Status FROM SYSQueueStat WHERE Type = 44 ORDER BY Status"),
            (Rows{{"1"}, {"2"}, {"4"}, {"8"}, {"16"}, {"32"}, {"64"}, {"128"}}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSQueueStat q LEFT JOIN SYSLedTypes l ON l.LedType = q.LedType "
                  "WHERE l.LedType IS NULL"),
            0);
}

TEST_F(ReferenceRowsTest, SwitchTypes) {
  // Remote switch functions (SwType 64) from "none" (0) on, and the display
  // control switches (SwType 65) 8 to 13.
  for (int s = 0; s <= 15; ++s)
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSSwitchTypes WHERE SwType = 64 AND Switch = ?1", {s}), 1) << s;
  for (int s = 8; s <= 13; ++s)
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSSwitchTypes WHERE SwType = 65 AND Switch = ?1", {s}), 1) << s;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSSwitchTypes WHERE StatusLed IS NOT NULL AND StatusLed NOT IN "
                  "(SELECT Status FROM SYSStatusTypes)"),
            0);
  // The remote switch list of the products 5 and 6 offers the functions but not "none".
  for (int product : {5, 6}) {
    EXPECT_GT(Count("SELECT COUNT(*) FROM SYSProdSwitchTypes WHERE ProductType = ?1 AND SwType = 64", {product}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSProdSwitchTypes WHERE ProductType = ?1 AND SwType = 64 AND Switch = 0",
                    {product}),
              0);
  }
}

TEST_F(ReferenceRowsTest, StandardItemsOfTheAnnunciators) {
  // Switches of frame type 4 (CPU type 16) and, for the others, the common
  // control layout (frame type 3); their LEDs stay within the standard LEDs.
  auto switchLed = [](int frameType, int sw) {
    static const int led3[] = {0, 4, 5, 6, 8, 1, 9, 10, 11, 12, 13, 14};
    static const int led4[] = {2, 3, 4, 5, 9, 10, 11};
    if (frameType == 4) return sw >= 0 && sw <= 6 ? led4[sw] : 255;
    return sw >= 8 && sw <= 19 ? led3[sw - 8] : 255;
  };
  for (int cpuType : {16, 19}) {
    SCOPED_TRACE(cpuType);
    const int frameType = cpuType == 16 ? 4 : 3;
    const int highestStandardLed = cpuType == 16 ? 11 : 12;
    auto switches = m_db.Rows("SELECT SwitchNo, SwType, Switch FROM SYSStandardSwitches WHERE CPUType = ?1 AND Frame = 0",
                              {cpuType});
    EXPECT_FALSE(switches.empty());
    std::set<int> leds;
    for (const auto& s : switches) {
      int led = switchLed(frameType, std::stoi(s[0]));
      EXPECT_LE(led, highestStandardLed) << "switch " << s[0];
      EXPECT_TRUE(leds.insert(led).second);
      EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSSwitchTypes WHERE SwType = ?1 AND Switch = ?2",
                      {std::stoll(s[1]), std::stoll(s[2])}),
                1);
    }
    for (const auto& l : m_db.Rows("SELECT LED, Status FROM SYSStandardLEDs WHERE CPUType = ?1", {cpuType})) {
      EXPECT_LE(std::stoi(l[0]), highestStandardLed);
      EXPECT_TRUE(leds.insert(std::stoi(l[0])).second) << "LED " << l[0] << " used twice";
      EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSStatusTypes WHERE Status = ?1", {std::stoll(l[1])}), 1);
    }
  }
}

TEST_F(ReferenceRowsTest, ProductsBrandsAndModels) {
  EXPECT_EQ(m_db.Rows("SELECT ProductType, Tag FROM SYSProducts ORDER BY ProductType"),
            (Rows{{"0", "ZQ-7000"},
                  {"1", "ZQ-640"},
                  {"2", "ZQ-6400"},
                  {"3", "ZQ-6400-AP"},
                  {"4", "ZQ-5190-AP"},
                  {"5", "ZQ-6400-KR"},
                  {"6", "ZQ-5190-KR"}}));
  // Products 5 and 6 have status correlations and a dialer.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSProducts WHERE ProductType IN (5, 6) AND SupportsStatusCorrs = TRUE "
                  "AND SupportsDialer = TRUE"),
            2);
  // Every product with the default brand 1.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSProdBrand WHERE Brand = 1 AND ProductType BETWEEN 0 AND 6"), 7);
  EXPECT_EQ(m_db.Rows("SELECT Model, ProductType, Brand, SystemType FROM SYSModels WHERE Model IN (21, 22) "
                      "ORDER BY Model"),
            (Rows{{"21", "5", "1", "6"}, {"22", "6", "1", "7"}}));
  // The Create Job list sorts model 22 before model 21.
  EXPECT_LT(m_db.Rows("SELECT Tag FROM SYSModels WHERE Model = 22")[0][0],
            m_db.Rows("SELECT Tag FROM SYSModels WHERE Model = 21")[0][0]);
  // Old jobs and archives find their ZQ-7000 model (system type 1 looks up as 2).
  for (int brand : {0, 1})
    for (int systemType : {0, 2})
      EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSModels WHERE ProductType = 0 AND SystemType = ?1 AND Brand = ?2",
                      {systemType, brand}),
                1);
  // Where several models share product, system type and brand, the panel's
  // hardware decides by their features: each of them has feature rows.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSModels m WHERE (SELECT COUNT(*) FROM SYSModels o WHERE o.ProductType = "
                  "m.ProductType AND o.SystemType = m.SystemType AND o.Brand = m.Brand) > 1 AND NOT EXISTS (SELECT 1 "
                  "FROM SYSModelFeatures f WHERE f.Model = m.Model)"),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSModels WHERE ProductType = 3 AND SystemType = 3 AND Brand = 1"), 2);
  // Every product and brand combination that exists has a model of the
  // product's system type (the model of a panel received or a job made).
  EXPECT_EQ(m_db.Rows("SELECT pb.ProductType, pb.Brand FROM SYSProdBrand pb JOIN SYSProducts p ON "
                      "p.ProductType = pb.ProductType WHERE NOT EXISTS (SELECT 1 FROM SYSModels m WHERE "
                      "m.ProductType = pb.ProductType AND m.Brand = pb.Brand AND m.SystemType = p.SystemType)"),
            Rows{});
  // Features are dialer (1) and remote annunciator frames (2), of known models.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSModelFeatures WHERE Feature NOT IN (1, 2) OR Min > Max OR "
                  "Model NOT IN (SELECT Model FROM SYSModels)"),
            0);
}

TEST_F(ReferenceRowsTest, SensitivityLevelsAreCompleteForTheAlarmIncrementTables) {
  for (int paramType : {0, 1}) {
    for (int drift : {0, 1}) {
      for (int devType : {257, 258, 259, 264, 266, 2048, 2049, 2050, 2054}) {
        SCOPED_TRACE(std::to_string(paramType) + "/" + std::to_string(drift) + "/" + std::to_string(devType));
        EXPECT_EQ(Count("SELECT COUNT(DISTINCT Level) FROM SYSDevLevels WHERE DevParamType = ?1 AND DriftEnabled = ?2 "
                        "AND DevType = ?3 AND Level BETWEEN 0 AND 39",
                        {paramType, drift, devType}),
                  40);
        // Values and increments grow with the level.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSDevLevels a JOIN SYSDevLevels b ON a.DevParamType = b.DevParamType "
                        "AND a.DriftEnabled = b.DriftEnabled AND a.DevType = b.DevType AND b.Level = a.Level + 1 "
                        "WHERE a.DevParamType = ?1 AND a.DriftEnabled = ?2 AND a.DevType = ?3 AND "
                        "(b.Value < a.Value OR b.Increment <= a.Increment)",
                        {paramType, drift, devType}),
                  0);
      }
    }
    // The panel requires the redaverar and acclimate increments of level 22 below level 29.
    for (int devType : {264, 2048})
      EXPECT_LT(Count("SELECT Increment FROM SYSDevLevels WHERE DevParamType = ?1 AND DriftEnabled = 0 AND DevType = ?2 "
                      "AND Level = 22",
                      {paramType, devType}),
                Count("SELECT Increment FROM SYSDevLevels WHERE DevParamType = ?1 AND DriftEnabled = 0 AND DevType = ?2 "
                      "AND Level = 29",
                      {paramType, devType}));
  }
  // AP increments are bytes.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSDevLevels WHERE DevType >= 2048 AND Increment > 255"), 0);
}

TEST_F(ReferenceRowsTest, CircuitLevels) {
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSCktLevels WHERE [Default] = TRUE"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSCktLevels WHERE Level BETWEEN 0 AND 39"), 40);
  // Every value the panel reports between 175 and 325 has its level.
  for (int value = 175; value <= 325; value += 5)
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSCktLevels WHERE Value = ?1", {value}), 1) << value;
  EXPECT_EQ(Count("SELECT Value FROM SYSCktLevels WHERE Level = 0"), 0);
}

TEST_F(ReferenceRowsTest, DetectorConstants) {
  EXPECT_EQ(m_db.Rows("SELECT DevParamType, Tag FROM SYSDevParams ORDER BY DevParamType"),
            (Rows{{"0", "ULI"}, {"1", "ULC"}}));
  for (int p : {0, 1}) {
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSDevThresholds WHERE DevParamType = ?1 AND Obscuration < 40", {p}), 40);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSHochParams WHERE DevParamType = ?1 AND SensorType <= 3", {p}), 4);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSDevThresholds WHERE Obscuration >= 40"), 0);
}

TEST_F(ReferenceRowsTest, TimersIntervalsTokensRatesAndTimeFormats) {
  EXPECT_GT(Count("SELECT COUNT(*) FROM SYSTimers WHERE VersionFlag = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSTimers WHERE TimerNo > 42"), 0);
  EXPECT_EQ(m_db.Rows("SELECT Type FROM SYSIntervalTypes ORDER BY Type"), (Rows{{"0"}, {"1"}, {"2"}, {"3"}, {"4"}}));
  for (int product = 0; product <= 6; ++product)
    EXPECT_GT(Count("SELECT COUNT(*) FROM SYSProdIntervalTypes WHERE ProductType = ?1", {product}), 0) << product;
  // Tokens 1 to 6 in every language, each a format of exactly one text.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSTagTokens WHERE Language = 0 AND ID BETWEEN 1 AND 6"), 6);
  for (const auto& t : m_db.Rows("SELECT Text FROM SYSTagTokens")) {
    const std::string& text = t[0];
    size_t percents = 0;
    for (char c : text) percents += c == '%';
    EXPECT_EQ(percents, 1u) << text;
    EXPECT_NE(text.find("s"), std::string::npos);
  }
  EXPECT_GE(Count("SELECT COUNT(*) FROM SYSSigRates"), 2);
  // Time formats are found again by their panel text.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSTimeFormats"), Count("SELECT COUNT(DISTINCT FmtString) FROM SYSTimeFormats"));
}

TEST_F(ReferenceRowsTest, TemplatesAreSampleJobsOfTheirModelAndAgency) {
  auto templates = m_db.Rows("SELECT JobID, Model, Agency FROM SYSTemplates ORDER BY JobID");
  EXPECT_EQ(templates.size(), 4u);
  for (const auto& t : templates) {
    SCOPED_TRACE(t[0]);
    auto options = m_db.Rows("SELECT o.Model, o.DevParamType FROM Options o WHERE o.JobID = ?1 AND o.VersionNo = "
                             "(SELECT MAX(VersionNo) FROM JobVersions WHERE JobID = ?1)",
                             {std::stoll(t[0])});
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0][0], t[1]);
    EXPECT_EQ(options[0][1], t[2]);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SYSDevParams WHERE DevParamType = ?1", {std::stoll(t[2])}), 1);
  }
}

}  // namespace
