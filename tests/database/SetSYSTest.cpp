// The lookups of the reference-table record sets on the shipped reference rows.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/ZQError.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSYSCPUTypes.h"
#include "database/recordsets/SetSYSCPUTypesProd.h"
#include "database/recordsets/SetSYSCktLevels.h"
#include "database/recordsets/SetSYSDevLevels.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSYSModelFeatures.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "database/recordsets/SetSYSProdIntervalTypes.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "tests/database/HwTestDb.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// Runs lookups of the reference-table record sets on a test database that the constructor opens,
// so the tables are there when a test body starts. Where the shipped values do not show a rule, a
// test first changes rows through m_db and then uses a newly created record set to read them.
// Lookups report a missing entry in different ways, by an exception, by false, by an empty text or
// by a special number, and the tests fix which one applies.
class SetSYSTest : public HwDbTest {
protected:
  SetSYSTest() { OpenDb(); }
};

TEST_F(SetSYSTest, CircuitLevels) {
  CSetSYSCktLevels levels;
  EXPECT_EQ(levels.GetDefaultLevel(), 22);
  EXPECT_EQ(levels.GetLevel(174), 22);
  EXPECT_EQ(levels.GetLevel(326), 22);
  EXPECT_EQ(levels.GetLevel(200), 6);
  // An entry without a level throws, and the error text names the record set class.
  EXPECT_ZQERROR(levels.GetLevel(201), 201, "CSetSYSCktLevels");
  EXPECT_EQ(levels.GetValue(22), 280);
  // Texts of values of 50 and more round to hundredths after adding 25.
  EXPECT_EQ(levels.GetLevelText(0), "");
  EXPECT_EQ(levels.GetLevelText(22), "3.05% Obscuration");  // (280 + 25) / 100, (280 + 25) % 100
  EXPECT_EQ(levels.GetLevelText(22, true), "3.05%");
  m_db->Execute("UPDATE SYSCktLevels SET Value = 3 WHERE Level = 1");
  m_db->Execute("UPDATE SYSCktLevels SET Value = 125 WHERE Level = 2");
  // A new object is used so that the lookups read the changed rows and not ones read before the
  // update.
  CSetSYSCktLevels changed;
  // A value below 50 skips the rounding to hundredths and prints as a whole percentage without the
  // word after it.
  EXPECT_EQ(changed.GetLevelText(1), "2%");
  // 125 + 25 = 150, which prints as 1.50.
  EXPECT_EQ(changed.GetLevelText(2), "1.50% Obscuration");
}

TEST_F(SetSYSTest, DeviceLevels) {
  CSetSYSDevLevels levels;
  EXPECT_TRUE(levels.OpenLevels(0, false));
  // An unknown parameter type throws instead of returning false.
  EXPECT_ZQERROR(CSetSYSDevLevels().OpenLevels(99, false), 201, "CSetSYSDevLevels");
  m_db->Execute("UPDATE SYSDevLevels SET Value = 125 WHERE DevParamType = 0 AND DriftEnabled = 0 AND DevType = 2048 "
                "AND Level = 22");
  m_db->Execute("UPDATE SYSDevLevels SET Value = 4 WHERE DevParamType = 0 AND DriftEnabled = 0 AND DevType = 2048 "
                "AND Level = 10");
  CSetSYSDevLevels texts;
  texts.OpenLevels(0, false);
  EXPECT_EQ(texts.GetLevelValue(2062, 22), 125);  // 2062 shares the levels of 2048
  // Device levels print their value without the 25 that circuit levels add, so 125 gives 1.25.
  EXPECT_EQ(texts.GetLevelText(2048, 22), "1.25% Obscuration");
  EXPECT_EQ(texts.GetLevelText(2048, 22, true), "1.25%");
  // The small value 4 prints as a range with 4 as its upper end.
  EXPECT_EQ(texts.GetLevelText(2048, 10), "2-4%");
  EXPECT_EQ(texts.GetLevelText(300, 10), "");  // no such level

  // The level of a value, kept within 10 to 29.
  m_db->Execute("UPDATE SYSDevLevels SET Value = Level * 10 WHERE DevParamType = 0 AND DriftEnabled = 0 AND DevType = 257");
  // Each value is now ten times its level, so the level matched by a value can be read off: 200
  // belongs to level 20.
  CSetSYSDevLevels max;
  max.OpenLevels(0, false);
  EXPECT_EQ(max.GetMaxLevel(257, 350), 29);  // first match is level 35
  EXPECT_EQ(max.GetMaxLevel(257, 40), 10);   // first match is level 4
  EXPECT_EQ(max.GetMaxLevel(257, 200), 20);
  EXPECT_EQ(max.GetMaxLevel(257, 5000), 29);  // none
  // A device type without levels gives 0, which lies outside the range 10 to 29 and so cannot be
  // mistaken for a level.
  EXPECT_EQ(max.GetMaxLevel(300, 200), 0);
}

// CheckProduct has three outcomes: true for 5/1, false for 2/1, and error 354 for the pair 5/9,
// which is not supported at all.
TEST_F(SetSYSTest, ProductsAndBrands) {
  CSetSYSProdBrand brands;
  EXPECT_TRUE(brands.CheckProduct(5, 1));
  EXPECT_FALSE(brands.CheckProduct(2, 1));
  EXPECT_EQ(brands.GetTag(6, 2), "TV-5190-KR");
  try {
    brands.CheckProduct(5, 9);
    // Reached only when CheckProduct returns normally. Without this line a missing error would go
    // unnoticed.
    ADD_FAILURE() << "no error 354";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 354);
    EXPECT_EQ(e.GetErrorMessage(), "Unsupported combination of Product and Brand (5/9)");
  }
}

// Panel hardware of a test.
struct SHardware : IZQPanelHardware {
  bool dialer = false;
  bool frames = false;
  bool HasDialer() const override { return dialer; }
  bool HasDisplayFrames() const override { return frames; }
};

// Hardware matters only when product, system type and brand leave more than one model. For 3/3/1
// these are 12 and 13, and the dialer decides between them. Without hardware that choice gives
// 255, as does a combination with no model.
TEST_F(SetSYSTest, ModelChoice) {
  SHardware plain, withDialer;
  withDialer.dialer = true;
  struct Case {
    uint8_t product, system, brand;
    const IZQPanelHardware* hardware;
    int model;
  } cases[] = {
      {5, 6, 1, nullptr, 21},     // one model fits without hardware
      {0, 1, 0, nullptr, 2},      // system type 1 shares the models of 2
      {3, 3, 1, nullptr, 255},    // two models and no hardware
      {3, 3, 1, &plain, 12},      // no dialer: the model without one
      {3, 3, 1, &withDialer, 13},  // a dialer: the model with one
      {2, 9, 1, &plain, 255},     // nothing matches
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.product) << "/" << int(c.system) << "/" << int(c.brand));
    CSetSYSModels models;
    EXPECT_EQ(models.GetModel(c.product, c.system, c.brand, c.hardware), c.model);
    // With no model found there is no row to stand on, so m_Model is not checked.
    if (c.model != 255) {
      EXPECT_EQ(models.m_Model, c.model);  // left on the model found
    }
  }
  CSetSYSModelFeatures features;
  EXPECT_FALSE(features.IsAdjustable(12, CSetSYSModelFeatures::FEATURE_DIALER));
  EXPECT_TRUE(features.IsAdjustable(12, CSetSYSModelFeatures::FEATURE_DISPLAY_FRAMES));
  EXPECT_TRUE(features.IsAdjustable(11, CSetSYSModelFeatures::FEATURE_DIALER));
}

TEST_F(SetSYSTest, AdderTypeRowsStartWithTheFramesOfTheirType) {
  // Every adder type 0-26 has a row, and each row's first frame type and
  // frame count are those of the frames the adder type fixes.
  CSetSYSAdderTypes adders;
  ASSERT_TRUE(adders.OpenFiltered());
  std::set<int> types;
  for (; !adders.IsEOF(); adders.MoveNext()) {
    SCOPED_TRACE(testing::Message() << int(adders.m_AdderType) << "/" << int(adders.m_CPUType));
    // Recorded before the frames are looked at, so adder types without frames of their own, such
    // as 12, still count in the check of 0 to 26 below. A set is used because an adder type can
    // have rows for several CPU types.
    types.insert(adders.m_AdderType);
    std::vector<uint8_t> frames;
    ASSERT_TRUE(CSetSYSAdderTypes::GetAdderFrames(adders.m_AdderType, frames));
    if (frames.empty()) continue;  // nothing of its own to list
    EXPECT_EQ(adders.m_FrameType, frames.front());
    EXPECT_EQ(adders.m_FrameCount, frames.size());
  }
  for (int t = 0; t <= 26; ++t) EXPECT_TRUE(types.count(t)) << t;
  std::vector<uint8_t> frames;
  // False means an unknown adder type. A known type without fixed frames returns true with an
  // empty list, as type 12 does below.
  EXPECT_FALSE(CSetSYSAdderTypes::GetAdderFrames(27, frames));
  ASSERT_TRUE(CSetSYSAdderTypes::GetAdderFrames(13, frames));
  EXPECT_EQ(frames, (std::vector<uint8_t>{4, 0}));
  // The list still holds 4 and 0 from adder type 13, so an empty result also shows that the call
  // replaces the old content.
  ASSERT_TRUE(CSetSYSAdderTypes::GetAdderFrames(12, frames));
  EXPECT_TRUE(frames.empty());
}

TEST_F(SetSYSTest, TypesAndAdders) {
  CSetSYSCPUTypes cpuTypes;
  // Starts with some text so that the lookups are seen to overwrite it. A failed lookup has to
  // clear the tag, or a caller could show the tag of another CPU type.
  std::string tag = "stale";
  EXPECT_TRUE(cpuTypes.GetTag(16, tag));
  EXPECT_EQ(tag, "DL5000 LED Annunciator");
  EXPECT_FALSE(cpuTypes.GetTag(77, tag));
  EXPECT_EQ(tag, "");

  CSetSYSAdderTypes adders;
  ASSERT_TRUE(adders.OpenAdderType(3, 16));
  EXPECT_EQ(adders.m_CPUType, 16);
  EXPECT_EQ(adders.m_FrameCount, 3);
  // Adder type 3 also has a row of its own for CPU type 255, and asking for 255 must open that one
  // and not the row of CPU type 16.
  ASSERT_TRUE(adders.OpenAdderType(3, 255));
  EXPECT_EQ(adders.m_CPUType, 255);
  EXPECT_FALSE(adders.OpenAdderType(77, 16));

  CSetSYSDevTypes devTypes;
  ASSERT_TRUE(devTypes.OpenTypes(2313));
  // The filter lists the whole group that the given type belongs to, the type itself included. The
  // text is compared literally, so the order of the numbers counts too.
  EXPECT_EQ(devTypes.m_strFilter, "DevType IN (2304, 2305, 2312, 2324, 2325, 2306, 2313, 2314, 2321, 2326)");
  ASSERT_TRUE(devTypes.OpenTypes(2059));
  EXPECT_EQ(devTypes.m_strFilter, "DevType IN (2055, 2059, 2056)");
  ASSERT_TRUE(devTypes.OpenTypes(264));
  EXPECT_EQ(devTypes.m_strFilter, "DevType IN (264)");
  // A stored type the program offers nothing for has no choices, and no trap.
  CZQExpectAsserts traps;
  EXPECT_FALSE(devTypes.OpenTypes(999));
  EXPECT_EQ(traps.Count(), 0);

  CSetSYSFrameTypes frames;
  ASSERT_TRUE(frames.OpenRAFrames());
  // The filter may not let through a single row that is not an RA frame.
  for (; !frames.IsEOF(); frames.MoveNext()) EXPECT_TRUE(frames.m_RAFrame);
  CSetSYSStatusTypes statuses;
  EXPECT_FALSE(statuses.OpenStatus(250));
  CSetSYSProdIntervalTypes intervalTypes;
  ASSERT_TRUE(intervalTypes.OpenProduct(5));
  EXPECT_EQ(intervalTypes.m_ProductType, 5);
}

// The product comes from the open job and is not passed in, so the same call finds nothing before
// OpenJob and three CPU types after it.
TEST_F(SetSYSTest, CPUTypesOfTheOpenJobsProduct) {
  CSetSYSCPUTypesProd types;
  EXPECT_FALSE(types.OpenAnnunciators());  // product 255
  m_db->Execute("INSERT INTO Jobs (JobID, Description, ProductType, Brand) VALUES (7, 'Test', 5, 1)");
  m_db->Execute("INSERT INTO JobVersions (JobID, VersionNo) VALUES (7, 1)");
  m_db->Execute("INSERT INTO Options (JobID, VersionNo) VALUES (7, 1)");
  // The job, version and options rows have to be stored before this call.
  OpenJob();
  std::vector<int> found;
  ASSERT_TRUE(types.OpenAnnunciators());
  for (; !types.IsEOF(); types.MoveNext()) found.push_back(types.m_SYSCPUTypesCPUType);
  EXPECT_EQ(found, (std::vector<int>{16, 19, 20}));
  // The list is reused and would otherwise still hold the types found first.
  found.clear();
  ASSERT_TRUE(types.OpenAnnunType(19));
  for (; !types.IsEOF(); types.MoveNext()) found.push_back(types.m_SYSCPUTypesCPUType);
  // Asking for type 19 opens more than its own row: type 20 comes with it, while 16 does not.
  EXPECT_EQ(found, (std::vector<int>{19, 20}));
  ASSERT_TRUE(types.OpenLoopControllers());
  EXPECT_TRUE(types.m_LoopController);

  CSetSYSAdderTypesFrames adderFrames;
  // The record set joins several tables, so the column is named with its table.
  adderFrames.m_strFilter = "SYSProdAdderTypes.ProductType = 5";
  ASSERT_TRUE(adderFrames.OpenFiltered());
  // Rows of this join are for reading.
  EXPECT_FALSE(adderFrames.CanUpdate());
  // The frame type appears once from each of two joined tables, and equal values show that the
  // join matched the rows.
  EXPECT_EQ(adderFrames.m_SYSAdderTypesFrameType, adderFrames.m_SYSFrameTypesFrameType);
}

}  // namespace
