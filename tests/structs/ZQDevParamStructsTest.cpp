// The detector tables built from the sample jobs and reference rows of the
// generated database: the device-parameter table and its lookups, the CP
// and AP alarm increments, the SS500 constants with their linked tables,
// the obscuration tables, the Hochiki levels and the agency word; checked
// byte for byte in both byte orders, read back into new versions, and their
// dump texts.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQALUAgencyInfo.h"
#include "structs/ZQHLUMaintFaultLevel.h"
#include "structs/ZQLCU6400APAlmInc.h"
#include "structs/ZQLCUAlarmIncrement.h"
#include "structs/ZQLCUConstSS500.h"
#include "structs/ZQLCUDevCfgParam.h"
#include "structs/ZQLCUIon1251DriftIncrement.h"
#include "structs/ZQLCUIon1251FixedThreshold.h"
#include "structs/ZQLCUIon1551DriftIncrement.h"
#include "structs/ZQLCUIon1551FixedThreshold.h"
#include "structs/ZQLCUPhotoDriftIncrement.h"
#include "structs/ZQLCUPhotoFixedThreshold.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/structs/ZQStructArchiveRoundTrip.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The tick rate changes between 0x02030000 and 0x02040000, which is why both are needed. The sets
// with linked obscuration tables use 0x02000000.
constexpr int32_t kFwV20 = 0x02000000;
constexpr int32_t kFwV23 = 0x02030000;
constexpr int32_t kFwV24 = 0x02040000;

// Appends the low 16 bits of a value in the asked byte order: 286 is 0x011E, so it gives 1E 01
// plain and 01 1E swapped.
void Word(Bytes& b, int v, bool swap) {
  const auto w = static_cast<uint16_t>(v);
  if (swap) {
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(w));
  } else {
    b.push_back(static_cast<uint8_t>(w));
    b.push_back(static_cast<uint8_t>(w >> 8));
  }
}

std::string DumpText(const CZQStruct& s) {
  CZQDumpText dc;
  s.Dump(dc);
  return dc.m_text;
}

// Splits at line feeds. A final line feed adds no empty line, but blank lines inside the text are
// kept, and the line counts in the tests rely on both.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The six obscuration tables of one CPU and the SS500 table linked to them.
struct SObscurationSet {
  // The SS500 table keeps the addresses of the six members beside it. Copying a set would leave
  // the copy's table pointing into the original, so use a set where it was made.
  SObscurationSet(int16_t job, int16_t version, int32_t firmware)
      : ion1251Fixed(job, version, 1),
        ion1251Drift(job, version, 1),
        ion1551Fixed(job, version, 1),
        ion1551Drift(job, version, 1),
        photoFixed(job, version, 1),
        photoDrift(job, version, 1),
        ss500(job, version, 1, firmware, 0, &ion1251Fixed, &ion1251Drift, &ion1551Fixed, &ion1551Drift,
              &photoFixed, &photoDrift) {}
  void Build() {
    for (CZQStruct* s : List()) s->BuildData();
  }
  // The order is relied on: positions 0 to 5 match the numbers GetObscurationTable() takes, and
  // the SS500 table at position 6 comes after the tables it is linked to.
  CZQStructList List() {
    return {&ion1251Fixed, &ion1251Drift, &ion1551Fixed, &ion1551Drift, &photoFixed, &photoDrift, &ss500};
  }
  CZQLCUIon1251FixedThreshold ion1251Fixed;
  CZQLCUIon1251DriftIncrement ion1251Drift;
  CZQLCUIon1551FixedThreshold ion1551Fixed;
  CZQLCUIon1551DriftIncrement ion1551Drift;
  CZQLCUPhotoFixedThreshold photoFixed;
  CZQLCUPhotoDriftIncrement photoDrift;
  // Declared last, so the six tables it points to are constructed before it and destroyed after
  // it.
  CZQLCUConstSS500 ss500;
};

}  // namespace

class DevParamStructsTest : public StructDbTest {
protected:
  DevParamStructsTest() : m_swap(1) {}

  // Job 7 version 1 with its options row and the given advanced properties
  // (Index, DevType, Mode, Threshold), and an empty version 2.
  void NewJob(std::initializer_list<std::array<int, 4>> props, int devParamType = 0) {
    // The Index values are given by the caller and may have gaps, as with 3 and 7, so a test can
    // tell an Index from a position in the table.
    CZQVersionBuilder v = m_fx.AddJob(7, "Detectors", 5).AddVersion(1);
    v.Options(6, 0, devParamType);
    for (const auto& p : props)
      v.Row("AdvProperties", {{"Index", p[0]}, {"DevType", p[1]}, {"Mode", p[2]}, {"Threshold", p[3]}});
    // Version 2 gets its options row but no properties, so the property rows found there later
    // come from extraction.
    CZQJobBuilder(m_fx.Db(), 7).AddVersion(2).Options(6, 0, devParamType);
  }
  // Gives the stored type as text, hence the comparisons with "0" and "1". The version must have
  // an options row, because the first result is indexed without a check.
  std::string DevParamType(int job, int version) {
    return Rows("SELECT DevParamType FROM Options WHERE JobID = " + std::to_string(job) +
                " AND VersionNo = " + std::to_string(version))[0][0];
  }

  CZQByteSwapDefault m_swap;
};

// ---- device-parameter table ----

TEST_F(DevParamStructsTest, DevCfgParamOfSampleJobBothByteOrders) {
  OpenDb();
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    CZQLCUDevCfgParam table(1, 1, 5);
    table.BuildData();
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetCfgID(), 176);
    EXPECT_EQ(table.GetName(), "gLCUDevCfgParamTbl");
    EXPECT_EQ(table.GetMaxEntries(), 400);
    EXPECT_EQ(table.GetEntrySize(), 4);
    EXPECT_EQ(table.GetCPUNo(), 0);
    // Indexes 100 (2304, mode 2, 29), 101 (2304, 2, 22), 102 (2312, 3, 29):
    // bytes only, so the byte order changes nothing.
    const Bytes expected{2, 0, 14, 29, 255, 255, 255, 255, 2,   0,   14,  22,  255, 255,
                         255, 255, 3, 0, 14, 29, 255, 255, 255, 255, 255, 255, 255, 255};
    // A property takes two entries of four bytes, the second filled with 255, and one more 255
    // entry closes the table: three properties make 3 * 2 + 1 = 7 entries, or 28 bytes.
    EXPECT_EQ(Image(table), expected);
    // A position counts entries, not properties, so the third property is at 4. The reverse lookup
    // finds nothing at position 1, which is the second half of the first property.
    EXPECT_EQ(table.GetPropertyPosition(100), 0);
    EXPECT_EQ(table.GetPropertyPosition(101), 2);
    EXPECT_EQ(table.GetPropertyPosition(102), 4);
    EXPECT_EQ(table.FindPropertyIndex(4), 102);
    EXPECT_EQ(table.FindPropertyIndex(1), 0xFFFF);
    // The output groups add nothing.
    for (int loop : {0, 1, 5, 15})
      for (int addr : {0, 1, 99, 4095}) EXPECT_EQ(table.GetOutputParamIndex(loop, addr), 0xFFFF);
  }
}

TEST_F(DevParamStructsTest, DevCfgParamPropertiesAndExtractIntoEmptyVersion) {
  NewJob({{3, 2050, 1, 40}, {7, 2049, 2, 25}});
  // The rows are written over the fixture's own connection, which is closed before the test opens
  // its database.
  m_fx.CloseDb();
  OpenDb();
  CZQLCUDevCfgParam table(7, 1, 5);
  table.BuildData();
  EXPECT_EQ(Image(table), (Bytes{1, 0, 14, 40, 255, 255, 255, 255, 2, 0, 14, 25, 255, 255, 255, 255, 255, 255,
                                 255, 255}));
  // Positions follow the order of the Indexes and close their gaps: 3 and 7 become 0 and 2. An
  // Index without a row, such as 5, gives 0xFFFF.
  EXPECT_EQ(table.GetPropertyPosition(3), 0);
  EXPECT_EQ(table.GetPropertyPosition(7), 2);
  EXPECT_EQ(table.GetPropertyPosition(5), 0xFFFF);

  table.SetJob(7, 2);
  // The image does not hold the original Indexes, so extraction numbers the properties anew from
  // 100 in table order. Devices that named 3 or 7 have to be matched by position.
  table.ExtractData();
  EXPECT_EQ(Rows("SELECT [Index], DevType, Mode, Threshold FROM AdvProperties WHERE JobID = 7 AND VersionNo = 2 "
                 "ORDER BY [Index]"),
            (std::vector<std::vector<std::string>>{{"100", "2050", "1", "40"}, {"101", "2049", "2", "25"}}));
  // The lookup now names the new version's Indexes.
  EXPECT_EQ(table.GetPropertyPosition(100), 0);
  EXPECT_EQ(table.GetPropertyPosition(101), 2);
  EXPECT_EQ(table.GetPropertyPosition(3), 0xFFFF);

  // Round trip: the new version builds the same image.
  CZQLCUDevCfgParam back(7, 2, 5);
  back.BuildData();
  // The images agree although the Indexes differ, because only the order of the Indexes reaches
  // the table.
  EXPECT_EQ(Image(back), Image(table));
}

TEST_F(DevParamStructsTest, DevCfgParamExtractSkipsGroupEntriesAndRefusesAPropertyTwice) {
  // Three properties are built just to get an image of seven entries, the size of the panel's
  // table that is copied over it below.
  NewJob({{3, 2050, 1, 40}, {4, 2050, 1, 41}, {5, 2050, 1, 42}});
  CZQJobBuilder(m_fx.Db(), 7).AddVersion(3).Options(6, 0, 0);
  m_fx.CloseDb();
  OpenDb();
  CZQLCUDevCfgParam table(7, 1, 5);
  table.BuildData();
  // Guards the copy below: 7 entries of 4 bytes are exactly the 28 bytes of the panel's table, so
  // it neither overruns the image nor leaves old entries behind.
  ASSERT_EQ(table.GetEntryCount(), 7);
  // A panel's table: a property, an output-group entry, another property.
  const Bytes panel{1, 0, 14, 40, 255, 255, 255, 255, 9, 0, 18, 5, 255, 255, 255, 255,
                    1, 0, 14, 41, 255, 255, 255, 255, 255, 255, 255, 255};
  std::copy(panel.begin(), panel.end(), table.GetImage());
  table.SetJob(7, 2);
  table.ExtractData();
  EXPECT_EQ(Rows("SELECT [Index], DevType, Mode, Threshold FROM AdvProperties WHERE JobID = 7 AND VersionNo = 2"),
            (std::vector<std::vector<std::string>>{{"100", "2050", "1", "40"}, {"101", "2050", "1", "41"}}));
  // The group entry at position 2 uses up no Index, so the second property gets 101 while its
  // position is 4.
  EXPECT_EQ(table.GetPropertyPosition(100), 0);
  EXPECT_EQ(table.GetPropertyPosition(101), 4);
  // The same property again: one row would stand for both positions, and a
  // device naming the first would lose its property. Refused at the second.
  table.GetImage()[19] = 40;
  // Byte 19 is the last byte of entry 4 (4 * 4 + 3), the threshold. Changing it from 41 to 40
  // makes that entry equal to entry 0, and the error names position 4. Version 3 is used because
  // version 2 already holds the rows of the first extraction.
  table.SetJob(7, 3);
  EXPECT_STRUCT_ERROR(table.ExtractData(), ZQERR_EXTRACT_INVALID_OFFSET, "4");
}

TEST_F(DevParamStructsTest, DevCfgParamEmptyVersionDumpAndInvalid) {
  NewJob({});
  m_fx.CloseDb();
  OpenDb();
  CZQLCUDevCfgParam table(7, 1, 5);
  // Before the first build the dump reports size 0 and marks the table invalid. After building an
  // empty version the table is valid and holds the closing entry alone, so its size is 1.
  EXPECT_EQ(DumpText(table),
            "CFGDFLT WORD gLCUDevCfgParamTblDfltSz = 0;\n"
            "CFGDFLT LCU_AP_DEVPARAM_ENTRY gLCUDevCfgParamTbl[ LCU_MAX_AP_DEVPARAM ]\n"
            "<invalid>\n");
  EXPECT_STRUCT_ERROR(table.ExtractData(), 213, "");
  table.BuildData();
  EXPECT_EQ(Image(table), (Bytes{255, 255, 255, 255}));
  EXPECT_EQ(DumpText(table),
            "CFGDFLT WORD gLCUDevCfgParamTblDfltSz = 1;\n"
            "CFGDFLT LCU_AP_DEVPARAM_ENTRY gLCUDevCfgParamTbl[ LCU_MAX_AP_DEVPARAM ]\n"
            " = {\n"
            "   { 255, 255, 255, 255 },  //    0 \n"
            "   };\n");
}

TEST_F(DevParamStructsTest, DevCfgParamNeverExceeds400Entries) {
  NewJob({});
  // One transaction around the inserts spares a commit for each of the 205 rows.
  m_fx.Db().Exec("BEGIN");
  for (int i = 0; i < 205; ++i)
    m_fx.Version(7, 1).Row("AdvProperties",
                           {{"Index", 100 + i}, {"DevType", 2050}, {"Mode", 1}, {"Threshold", i % 250}});
  m_fx.Db().Exec("COMMIT");
  m_fx.CloseDb();
  OpenDb();
  CZQLCUDevCfgParam table(7, 1, 5);
  table.BuildData();
  // 205 properties would need 411 entries. The table stops at 400, which holds 200 properties:
  // Index 299 is the last, at 398, and 300 onwards are dropped without an error. No separate
  // closing entry fits, but entry 399, the second half of the last property, is 255 as well.
  EXPECT_EQ(table.GetEntryCount(), 400);
  EXPECT_EQ(table.GetPropertyPosition(299), 398);
  EXPECT_EQ(table.GetPropertyPosition(300), 0xFFFF);
  EXPECT_EQ(table.GetEntry(399).m_Kind, 0xFF);
}

// ---- alarm increments ----

TEST_F(DevParamStructsTest, CPAlarmIncrementOfReferenceLevels) {
  OpenDb();
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    CZQLCUAlarmIncrement uli(1, 1, 0, kFwV24, 6, 0);
    uli.BuildData();
    ASSERT_TRUE(uli.IsValid());
    EXPECT_EQ(uli.GetCfgID(), 115);
    EXPECT_EQ(uli.GetName(), "gLCUAlarmIncrementULI_CP");
    EXPECT_EQ(uli.GetEntryCount(), 40);
    // Five words for each level make 10 bytes, so 40 levels take 400 bytes and level 22 starts at
    // byte 220.
    EXPECT_EQ(uli.GetEntrySize(), 10);
    EXPECT_EQ(uli.GetProductType(), 0xFF);
    const Bytes image = Image(uli);
    ASSERT_EQ(image.size(), 400u);
    // Level 22: 1551 (258) 286, 1251 (257) 296, photo 276, redaverar 306, laser 266.
    Bytes level22;
    for (int v : {286, 296, 276, 306, 266}) Word(level22, v, swap);
    EXPECT_EQ(Bytes(image.begin() + 220, image.begin() + 230), level22);
    Bytes level0;
    for (int n = 0; n < 5; ++n) Word(level0, 0, swap);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 10), level0);
    EXPECT_TRUE(uli.MatchesParamType(0));
  }
  // The last argument selects the ULI or ULC form. It fixes the id and the name at once, so both
  // can be read before a build.
  CZQLCUAlarmIncrement ulc(1, 1, 0, kFwV24, 6, 1);
  EXPECT_EQ(ulc.GetCfgID(), 120);
  EXPECT_EQ(ulc.GetName(), "gLCUAlarmIncrementULC_CP");
  // Without data the question has no answer, so the call throws instead of returning false.
  EXPECT_STRUCT_ERROR(ulc.MatchesParamType(1), 213, "");
  ulc.BuildData();
  EXPECT_TRUE(ulc.MatchesParamType(1));
}

TEST_F(DevParamStructsTest, AlarmIncrementErrors) {
  // The redaverar increment of level 22 must stay below that of level 29.
  m_fx.Db().Exec(
      "UPDATE SYSDevLevels SET Increment = (SELECT Increment FROM SYSDevLevels WHERE DevParamType = 1 AND "
      "DevType = 264 AND Level = 29 AND DriftEnabled = 0) WHERE DevParamType = 1 AND DevType = 264 AND Level = 22 "
      "AND DriftEnabled = 0");
  // The same change for type 2048, which the AP table uses where the CP table uses 264. Equal
  // increments are already enough to be refused, since level 22 has to stay below level 29.
  m_fx.Db().Exec(
      "UPDATE SYSDevLevels SET Increment = (SELECT Increment FROM SYSDevLevels WHERE DevParamType = 1 AND "
      "DevType = 2048 AND Level = 29 AND DriftEnabled = 0) WHERE DevParamType = 1 AND DevType = 2048 AND Level = 22 "
      "AND DriftEnabled = 0");
  // This row belongs to parameter type 0 and the two changes above to type 1, so the failures do
  // not hide one another: the form argument below picks which one is met.
  m_fx.Db().Exec(
      "DELETE FROM SYSDevLevels WHERE DevParamType = 0 AND DevType = 259 AND Level = 39 AND DriftEnabled = 0");
  m_fx.Db().Exec("DELETE FROM Options WHERE JobID = 2");
  m_fx.CloseDb();
  OpenDb();
  {
    CZQLCUAlarmIncrement cp(1, 1, 0, kFwV24, 6, 1);
    EXPECT_STRUCT_ERROR(cp.BuildData(), 200, "LCU_DFLT_REDAVERAR_LEVEL");
    EXPECT_FALSE(cp.IsValid());
    CZQLCU6400APAlmInc ap(1, 1, 0, kFwV24, 6, 1);
    // The AP table reports the same level name as the CP table, although its column is the one for
    // type 2048.
    EXPECT_STRUCT_ERROR(ap.BuildData(), 200, "LCU_DFLT_REDAVERAR_LEVEL");
  }
  CZQLCUAlarmIncrement missing(1, 1, 0, kFwV24, 6, 0);
  // Code 201 stands for a missing row and carries the table's name: here a single level is gone,
  // below it is the options row of job 2.
  EXPECT_STRUCT_ERROR(missing.BuildData(), 201, "SYSDevLevels");
  CZQLCUAlarmIncrement noOptions(2, 1, 0, kFwV24, 6, 0);
  EXPECT_STRUCT_ERROR(noOptions.BuildData(), 201, "Options");
  CZQLCU6400APAlmInc apNoOptions(2, 1, 0, kFwV24, 6, 0);
  EXPECT_STRUCT_ERROR(apNoOptions.BuildData(), 201, "Options");
}

TEST_F(DevParamStructsTest, APAlarmIncrementOfReferenceLevels) {
  OpenDb();
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    CZQLCU6400APAlmInc uli(1, 1, 0, kFwV24, 6, 0);
    uli.BuildData();
    ASSERT_TRUE(uli.IsValid());
    EXPECT_EQ(uli.GetCfgID(), 118);
    EXPECT_EQ(uli.GetName(), "gLCUAlarmIncrementULI_AP");
    EXPECT_EQ(uli.GetProductType(), 3);
    // An entry is four pairs of a one-byte increment and a word, 4 * 3 = 12 bytes, and 40 levels
    // make 480.
    EXPECT_EQ(uli.GetEntrySize(), 12);
    const Bytes image = Image(uli);
    ASSERT_EQ(image.size(), 480u);
    // Level 29: ion 2050 (141, 330), photo 2049 (136), photo-heat 2054 (144), acclimate 2048 (146).
    Bytes level29;
    for (int inc : {141, 136, 144, 146}) {
      // The increment is a single byte, so the byte order affects only the 330 after it.
      level29.push_back(static_cast<uint8_t>(inc));
      Word(level29, 330, swap);
    }
    EXPECT_EQ(Bytes(image.begin() + 29 * 12, image.begin() + 30 * 12), level29);
  }
  CZQLCU6400APAlmInc ulc(1, 1, 0, kFwV24, 6, 1);
  EXPECT_EQ(ulc.GetCfgID(), 119);
  EXPECT_EQ(ulc.GetName(), "gLCUAlarmIncrementULC_AP");
}

TEST_F(DevParamStructsTest, AlarmIncrementDumps) {
  OpenDb();
  g_bStructByteSwap = 0;
  CZQLCUAlarmIncrement cp(1, 1, 0, kFwV24, 6, 0);
  EXPECT_EQ(DumpText(cp), "// ****gLCUAlarmIncrementULI_CP <invalid>\n");
  cp.BuildData();
  const std::vector<std::string> cpLines = Lines(DumpText(cp));
  ASSERT_EQ(cpLines.size(), 46u);
  EXPECT_EQ(cpLines[0], "CFGDFLT LCU_ALARM_INCREMENT_ENTRY gLCUAlarmIncrementULI_CP_Dflt[ LCU_MAX_INCREMENTS ] = ");
  EXPECT_EQ(cpLines[2], "//    1551    1251   Photo Redaverar Laser");
  EXPECT_EQ(cpLines[3], "//    ----    ----   ----- --------- -----");
  EXPECT_EQ(cpLines[4], "  {");
  EXPECT_EQ(cpLines[5 + 22], "  {    286,    296,    276,    306,    266 },  //   22");
  EXPECT_EQ(cpLines[5], "  {      0,      0,      0,      0,      0 },  //    0");
  EXPECT_EQ(cpLines[45], "  };");

  CZQLCU6400APAlmInc ap(1, 1, 0, kFwV24, 6, 0);
  ap.BuildData();
  const std::vector<std::string> apLines = Lines(DumpText(ap));
  ASSERT_EQ(apLines.size(), 46u);
  EXPECT_EQ(apLines[0], "CFGDFLT LCU_ALARM_INCREMENT_ENTRY_AP gLCUAlarmIncrementULI_AP_Dflt[ LCU_MAX_INCREMENTS ] = ");
  EXPECT_EQ(apLines[2], "//   Ion   Idx  Pho   Idx  PhoH  Idx  Accl  Idx ");
  EXPECT_EQ(apLines[3], "//   ----  ---  ----  ---  ----  ---  ----  --- ");
  EXPECT_EQ(apLines[5 + 29], "  {  141,  330,  136,  330,  144, 330,  146, 330 },  //   29");
  EXPECT_EQ(apLines[45], "  };");
}

// ---- obscuration tables and SS500 constants ----

TEST_F(DevParamStructsTest, ObscurationTablesOfReferenceThresholds) {
  OpenDb();
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    SObscurationSet set(1, 1, kFwV20);
    set.Build();
    // step0 and step39 are the first and last word of a table. The fixed thresholds are scaled by
    // 524288 / 1000000 with the fraction cut off, so 400 becomes 209 and 868 becomes 455. The
    // drift increments are stored as they stand in the reference rows.
    struct SCase {
      CZQLCUObscurationTable* table;
      int id;
      const char* name;
      int step0, step39;
    } cases[] = {
        {&set.ion1251Fixed, 69, "gLCUIon1251FixedThreshold", 400 * 524288 / 1000000, 868 * 524288 / 1000000},
        {&set.ion1251Drift, 70, "gLCUIon1251DriftIncrement", 20, 137},
        {&set.ion1551Fixed, 71, "gLCUIon1551FixedThreshold", 380 * 524288 / 1000000, 809 * 524288 / 1000000},
        {&set.ion1551Drift, 72, "gLCUIon1551DriftIncrement", 18, 135},
        {&set.photoFixed, 73, "gLCUPhotoFixedThreshold", 300 * 524288 / 1000000, 885 * 524288 / 1000000},
        {&set.photoDrift, 74, "gLCUPhotoDriftIncrement", 15, 171},
    };
    for (const SCase& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(c.table->IsValid());
      EXPECT_EQ(c.table->GetCfgID(), c.id);
      EXPECT_EQ(c.table->GetName(), c.name);
      EXPECT_EQ(c.table->GetEntryCount(), 40);
      const Bytes image = Image(*c.table);
      Bytes first, last;
      Word(first, c.step0, swap);
      Word(last, c.step39, swap);
      EXPECT_EQ(Bytes(image.begin(), image.begin() + 2), first);
      EXPECT_EQ(Bytes(image.end() - 2, image.end()), last);
    }
  }
}

TEST_F(DevParamStructsTest, ObscurationConversionStepRangeAndDump) {
  // Both columns get the same number so that only the conversion can make the results differ.
  m_fx.Db().Exec("UPDATE SYSDevThresholds SET Ion1251Fixed = 100, Ion1251Incremental = 100 "
                 "WHERE DevParamType = 0 AND Obscuration = 0");
  m_fx.CloseDb();
  OpenDb();
  g_bStructByteSwap = 0;
  CZQLCUIon1251FixedThreshold fixed(1, 1, 1);
  CZQLCUIon1251DriftIncrement drift(1, 1, 1);
  fixed.BuildData();
  drift.BuildData();
  // 100 * 524288 / 1000000 is 52.4, cut to 52. The drift table keeps the 100.
  EXPECT_EQ(fixed.GetValue(0), 52);
  EXPECT_EQ(drift.GetValue(0), 100);
  const std::vector<std::string> lines = Lines(DumpText(drift));
  // The 40 values are printed five to a line, so there are eight lines between the heading, the
  // two braces and nothing else: 1 + 1 + 8 + 1 = 11.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "CFGDFLT LCU_PW gLCUIon1251DriftIncrementDflt[LCU_MAX_OBSCURATION] =");
  EXPECT_EQ(lines[1], "  {");
  EXPECT_EQ(lines[2], "   100,    23,    26,    29,    32,");
  EXPECT_EQ(lines[9].back(), ' ');  // no comma after the last word
  EXPECT_EQ(lines[10], "  };");
  EXPECT_EQ(Lines(DumpText(fixed))[0], "CFGDFLT LCU_PW gLCUIon1251FixedThresholdDflt[LCU_MAX_OBSCURATION] =");
  CZQLCUPhotoFixedThreshold invalid(1, 1, 1);
  EXPECT_EQ(DumpText(invalid), "// ****gLCUPhotoFixedThreshold <invalid>\n");

  // The test's connection is closed before the reference rows are changed and opened again
  // afterwards, so the next builds read the new rows.
  CloseDb();
  // Steps run from 0 to 39, so 40 is the first one outside the table. It has to be refused, as
  // storing it would write past the last word.
  m_fx.Db().Exec("UPDATE SYSDevThresholds SET Obscuration = 40 WHERE DevParamType = 0 AND Obscuration = 39");
  // No reference row has parameter type 5, so the later build for job 2 finds nothing and fails
  // with 201.
  m_fx.Db().Exec("UPDATE Options SET DevParamType = 5 WHERE JobID = 2");
  m_fx.CloseDb();
  OpenDb();
  CZQLCUPhotoDriftIncrement table(1, 1, 1);
  {
    // The block limits the counting to this one build, which must raise one assertion as well as
    // the error.
    CZQExpectAsserts traps;
    EXPECT_STRUCT_ERROR(table.BuildData(), 202,
                        "[SYSDevThresholdsSet]: 'Obscuration' must be\n\nless than LCU_MAX_OBSCURATION (40)");
    EXPECT_EQ(traps.Count(), 1);
  }
  CZQLCUPhotoDriftIncrement noRows(2, 1, 1);
  EXPECT_STRUCT_ERROR(noRows.BuildData(), 201, "");
}

TEST_F(DevParamStructsTest, SS500ConstantsBothFirmwareRates) {
  OpenDb();
  CZQLCUAlarmIncrement inc(1, 1, 1, kFwV24, 6, 0);
  CZQLCUConstSS500 before(1, 1, 1, kFwV23, 0, &inc);
  CZQLCUConstSS500 after(1, 1, 1, kFwV24, 0, &inc);
  // The firmware alone decides the rate, as both tables share the same link: 1000 gives 524 at
  // 524288 ticks a second and 516 at 516096. The conversion works before a build.
  EXPECT_EQ(before.ToTicks(1000), 524);
  EXPECT_EQ(after.ToTicks(1000), 516);
  EXPECT_EQ(after.GetCfgID(), 75);
  EXPECT_EQ(after.GetName(), "gLCUConstSS500");
  EXPECT_EQ(after.GetEntrySize(), 52);
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    CZQLCUConstSS500 table(1, 1, 1, kFwV24, 0, &inc);
    table.BuildData();
    ASSERT_TRUE(table.IsValid());
    // ULI row: 450, 300, 150, ... in ticks of 1.938 us.
    const int uli[26] = {450, 300, 150, 600, 100, 900, 50, 700, 520, 400, 280, 640, 200,
                         950, 100, 750, 500, 380, 260, 620, 180, 930, 90, 730, 512, 600};
    Bytes expected;
    // Multiplying first and dividing afterwards keeps the precision; the fraction is then cut, so
    // 450 becomes 232. The 26 words account for the entry size of 52 bytes.
    for (int v : uli) Word(expected, v * 516096 / 1000000, swap);
    EXPECT_EQ(Image(table), expected);
  }
}

TEST_F(DevParamStructsTest, SS500DumpText) {
  OpenDb();
  g_bStructByteSwap = 0;
  // This firmware uses the 524288 rate, so the first constant, 450, is printed as 235 and not as
  // the 232 of the later firmware.
  SObscurationSet set(1, 1, kFwV20);
  EXPECT_EQ(DumpText(set.ss500), "// ****gLCUConstSS500 <invalid>\n");
  set.Build();
  const std::vector<std::string> lines = Lines(DumpText(set.ss500));
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[0], "CFGDFLT LCU_CONST_SS500 gLCUConstSS500Dflt =");
  EXPECT_EQ(lines[1], "  {");
  EXPECT_EQ(lines[2], "    235, // MAXIMUM CLEAN AIR PW4 PHOTO");
  EXPECT_EQ(lines[17], "    393, // MINIMUM TEST PW4 ION1251");
  EXPECT_EQ(lines[25], "    382, // MINIMUM TEST PW4 ION 1551");
  EXPECT_EQ(lines[26], "    268, // NOMINAL CLEAN AIR PW4 THERMAL");
  EXPECT_EQ(lines[27], "    314, // MINIMUM TEST PW4 ION");
  EXPECT_EQ(lines[28], "  };");
}

TEST_F(DevParamStructsTest, SS500ExtractIdentifiesParamTypeFromObscurationTables) {
  OpenDb();
  // Built from job 3 (type ULC, the second reference row), read back into job 1.
  SObscurationSet set(3, 1, kFwV20);
  set.Build();
  // The linked tables are moved to job 1 together with the SS500 table; their images still hold
  // the values of job 3.
  for (CZQStruct* s : set.List()) s->SetJob(1, 1);
  EXPECT_EQ(DevParamType(1, 1), "0");
  // Extraction compares the constants and the six linked tables with the reference rows and stores
  // the parameter type of the row that fits, so the options of job 1 change from 0 to 1.
  set.ss500.ExtractData();
  EXPECT_EQ(DevParamType(1, 1), "1");

  // One threshold of the linked tables changed: no reference row matches.
  set.photoDrift.GetImage()[10] ^= 1;
  // One flipped bit in one threshold is enough: the match is exact, and a table that fits no row
  // is refused instead of being given the nearest type.
  EXPECT_STRUCT_ERROR(set.ss500.ExtractData(), 218, "");
  // A constant changed.
  set.photoDrift.GetImage()[10] ^= 1;
  // The threshold was restored by flipping the same bit again, so this constant is now the only
  // difference.
  set.ss500.GetImage()[3] ^= 1;
  EXPECT_STRUCT_ERROR(set.ss500.ExtractData(), 218, "");

  // A linked table without data.
  SObscurationSet partial(1, 1, kFwV20);
  // The SS500 table builds even though one linked table stays empty. The link is needed only when
  // extracting, which must then name the table without data.
  for (CZQStruct* s : partial.List())
    if (s != &partial.ion1551Drift) s->BuildData();
  // Written out because the location is searched for the table's name instead of being compared as
  // a whole.
  try {
    partial.ss500.ExtractData();
    ADD_FAILURE() << "no CZQError 213";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 213);
    EXPECT_NE(e.GetLocation().find("gLCUIon1551DriftIncrement"), std::string::npos) << e.GetLocation();
  }
}

TEST_F(DevParamStructsTest, SS500ExtractIdentifiesParamTypeFromAlarmIncrements) {
  OpenDb();
  // Here the alarm increments are the linked table that identifies the type, in place of the six
  // obscuration tables. Job 3 has type ULC, so the table is created in its ULC form.
  CZQLCUAlarmIncrement inc(3, 1, 1, kFwV24, 6, 1);
  CZQLCUConstSS500 ss500(3, 1, 1, kFwV24, 0, &inc);
  EXPECT_STRUCT_ERROR(ss500.ExtractData(), 213, "");
  inc.BuildData();
  ss500.BuildData();
  ss500.SetJob(1, 1);
  ss500.ExtractData();
  EXPECT_EQ(DevParamType(1, 1), "1");

  // Constants of the ULI row with the ULC increments: no row matches.
  CZQLCUConstSS500 uli(2, 1, 1, kFwV24, 0, &inc);
  uli.BuildData();
  EXPECT_STRUCT_ERROR(uli.ExtractData(), 218, "");
}

TEST_F(DevParamStructsTest, SS500ArchiveRecordKeepsLinks) {
  OpenDb();
  SObscurationSet set(1, 1, kFwV20);
  set.Build();
  CZQLCUAlarmIncrement inc(1, 1, 1, kFwV24, 6, 0);
  inc.BuildData();
  CZQLCUConstSS500 later(1, 1, 1, kFwV24, 0, &inc);
  later.BuildData();
  CZQStructList list = set.List();
  // The list is now the six obscuration tables at 0 to 5, their SS500 table at 6, the increments
  // at 7 and the second SS500 table at 8. The indexes below depend on this order.
  list.push_back(&inc);
  list.push_back(&later);
  const Bytes out = ZQStoreStructs(list);
  // The loaded objects are owned here; the list made from them holds plain pointers, so this
  // vector must stay alive as long as they are used.
  const std::vector<std::unique_ptr<CZQStruct>> loaded = ZQLoadStructs(out);
  const CZQStructList back = ZQStructListOf(loaded);
  ASSERT_EQ(back.size(), list.size());
  auto* ss500 = dynamic_cast<CZQLCUConstSS500*>(back[6]);
  ASSERT_NE(ss500, nullptr);
  // The links must lead to the loaded tables at the same positions, not to the originals that were
  // stored. A link that was null stays null, as the next check shows.
  for (int n = 0; n < 6; ++n) EXPECT_EQ(ss500->GetObscurationTable(n), back[n]);
  EXPECT_EQ(ss500->GetAlarmIncrement(), nullptr);
  EXPECT_EQ(Image(*ss500), Image(set.ss500));
  auto* laterBack = dynamic_cast<CZQLCUConstSS500*>(back[8]);
  ASSERT_NE(laterBack, nullptr);
  EXPECT_EQ(laterBack->GetAlarmIncrement(), back[7]);
  EXPECT_EQ(laterBack->GetObscurationTable(0), nullptr);
  EXPECT_EQ(Image(*back[7]), Image(inc));
}

// ---- Hochiki levels and agency word ----

TEST_F(DevParamStructsTest, HochikiLevelsOfReferenceRows) {
  OpenDb();
  CZQHLUMaintFaultLevel levels(1, 1, 2);
  // The id 75 is also that of gLCUConstSS500, so an id alone does not tell which table is meant.
  EXPECT_EQ(levels.GetCfgID(), 75);
  EXPECT_EQ(levels.GetName(), "gHLUMaintFaultLevel");
  EXPECT_EQ(DumpText(levels), "// ****gHLUMaintFaultLevel <invalid>\n");
  EXPECT_STRUCT_ERROR(levels.ExtractData(), 202, "Cannot ExtractData() from \"gHLUMaintFaultLevel\"\n\nData is not valid!");
  levels.BuildData();
  ASSERT_EQ(levels.GetEntryCount(), 4);
  const Bytes image = Image(levels);
  // An entry has 16 one-byte levels, so bytes 16 to 31 are those of sensor type 1. Being single
  // bytes, they do not depend on the byte order.
  EXPECT_EQ(Bytes(image.begin() + 16, image.begin() + 32),
            (Bytes{20, 60, 10, 19, 61, 90, 0, 9, 100, 180, 80, 99, 181, 220, 0, 79}));
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 4), (Bytes{40, 80, 30, 39}));
  levels.ExtractData();  // reference data: nothing is written

  const std::string text = DumpText(levels);
  const std::string head =
      "CFGDFLT HLU_MAINT_FAULT_LEVEL gHLUMaintFaultLevelDflt[MAX_SENSOR_TYPE] =\n"
      "{\n"
      "  {        //  === Device 0 ===\n"
      "     40,   //  Zero Point Normal Min\n"
      "     80,   //  Zero Point Normal Max\n\n"
      "     30,   //  Zero Point Maintenance Alarm Low - Min\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("     99    //  Fire Point Fault Alarm High\n  },\n\n  {        //  === Device 1 ===\n"),
            std::string::npos);
  const std::string tail = "     89    //  Fire Point Fault Alarm High\n  } \n};\n";
  // The last entry closes with a brace and a space where the others have a comma.
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(DevParamStructsTest, HochikiLevelsTakeOnlyTheVersionsTypeAndKnownSensors) {
  // Adds a row of the version's own type for sensor type 7. The table has entries for 0 to 3 only,
  // so the build has to pass over this row and not write outside the table.
  m_fx.Db().Exec("INSERT INTO SYSHochParams SELECT 0, 7, ZpNormalMin, ZpNormalMax, ZpMaintLowMin, ZpMaintLowMax, "
                 "ZpMaintHighMin, ZpMaintHighMax, ZpFaultMin, ZpFaultMax, FpNormalMin, FpNormalMax, FpMaintLowMin, "
                 "FpMaintLowMax, FpMaintHighMin, FpMaintHighMax, FpFaultMin, FpFaultMax FROM SYSHochParams "
                 "WHERE DevParamType = 1 AND SensorType = 0");
  m_fx.CloseDb();
  OpenDb();
  CZQHLUMaintFaultLevel uli(1, 1, 2);
  CZQHLUMaintFaultLevel ulc(3, 1, 2);
  uli.BuildData();
  ulc.BuildData();
  // Job 1 is ULI: the ULC rows after its own do not overwrite it.
  EXPECT_EQ(uli.GetEntry(0).m_Level[0], 40);
  EXPECT_NE(Image(uli), Image(ulc));
}

TEST_F(DevParamStructsTest, AgencyWordBuildDumpAndExtract) {
  OpenDb();
  for (int swap : {0, 1}) {
    g_bStructByteSwap = swap;
    CZQALUAgencyInfo agency(3, 1, 5, 0);
    EXPECT_EQ(agency.GetCfgID(), 194);
    EXPECT_EQ(agency.GetName(), "gALUAgencyInfo");
    agency.BuildData();
    Bytes expected;
    Word(expected, 1, swap);
    EXPECT_EQ(Image(agency), expected);
    // The dump prints the word as it is stored: type 1 with its bytes swapped appears as 256.
    EXPECT_EQ(DumpText(agency), swap ? "CFGDFLT ALU_AGENCY_INFO gALUAgencyInfo = 256;\n"
                                     : "CFGDFLT ALU_AGENCY_INFO gALUAgencyInfo = 1;\n");
    agency.SetJob(1, 1);
    agency.ExtractData();
    EXPECT_EQ(DevParamType(1, 1), "1");
    // Puts job 1 back to type 0 from a job of that type, so that the second pass again proves a
    // change and not a value left over from the first.
    CZQALUAgencyInfo reset(2, 1, 5, 0);
    reset.BuildData();
    reset.SetJob(1, 1);
    reset.ExtractData();
    EXPECT_EQ(DevParamType(1, 1), "0");
  }
  // The type is a byte of [Options]: a wider panel word is refused as it
  // stands, never cut to another type.
  CZQALUAgencyInfo wide(3, 1, 5, 0);
  wide.BuildData();
  // 0x0101 cut to a byte would be 1, a valid type, and would replace the 0 now stored without
  // notice. The check after the refusal shows that nothing was written.
  wide.PutWord(wide.GetImage(), 0x0101);
  wide.SetJob(1, 1);
  EXPECT_STRUCT_ERROR(wide.ExtractData(), 200, "ALUAgencyInfo.DevParamType 257");
  EXPECT_EQ(DevParamType(1, 1), "0");
  // 256, the first word no byte holds, is not type 0.
  wide.PutWord(wide.GetImage(), 0x0100);
  // Cut to a byte, 256 would be 0, which is already stored, so the options row alone could not
  // reveal the mistake; the error is the real check here.
  EXPECT_STRUCT_ERROR(wide.ExtractData(), 200, "ALUAgencyInfo.DevParamType 256");
  EXPECT_EQ(DevParamType(1, 1), "0");
  CZQALUAgencyInfo invalid(1, 1, 5, 0);
  EXPECT_EQ(DumpText(invalid), "// ****gALUAgencyInfo <invalid>\n");
  EXPECT_STRUCT_ERROR(invalid.ExtractData(), 202, "Cannot ExtractData() from \"gALUAgencyInfo\"\n\nData is not valid!");
}
