// The settings profile: the value table, number lists, brand and enabled
// product types, and the versioned profile name.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQProfileValues.h"

namespace {

TEST(ProfileValues, TableHoldsEveryValueOnce) {
  EXPECT_EQ(ZQProfileValues().size(), 39u);
  for (const ZQProfileValue& v : ZQProfileValues()) EXPECT_EQ(ZQFindProfileValue(v.section, v.name), &v);
  EXPECT_EQ(ZQFindProfileValue("View", "SplitPoint")->intDefault, 66);
  EXPECT_EQ(ZQFindProfileValue("Jobs", "LastSelected")->intDefault, 0x8000);
  EXPECT_EQ(ZQFindProfileValue("Jobs", "Nothing"), nullptr);
  EXPECT_EQ(ZQGetProfileInt(theApp.GetProfile(), "Password", "Retries"), 1);
}

TEST(ProfileValues, IntLists) {
  struct {
    const char* text;
    int max;
    std::vector<int> values;
  } cases[] = {{"3,1,0,2", 4, {3, 1, 0, 2}}, {"3,1", 4, {3, 1}}, {"5,,7", -1, {5, 0, 7}},
               {"1,2,3", 2, {1, 2}},         {"", 4, {}},       {"x,9", -1, {0, 9}},
               {"1,2", 0, {}},               {"1,2", -2, {}}};
  for (const auto& c : cases) {
    theApp.GetProfile().WriteString("Columns", "T_Col_Order", c.text);
    std::vector<int> read;
    EXPECT_EQ(theApp.GetProfileIntList("Columns", "T_Col_Order", read, c.max), static_cast<int>(c.values.size()))
        << c.text;
    EXPECT_EQ(read, c.values) << c.text;
  }
  theApp.WriteProfileIntList("Columns", "T_Col_Order", {4, 0, 12});
  EXPECT_EQ(theApp.GetProfile().GetString("Columns", "T_Col_Order"), "4,0,12");
  theApp.WriteProfileIntList("Columns", "T_Col_Order", {});
  EXPECT_EQ(theApp.GetProfile().GetString("Columns", "T_Col_Order"), "");
  theApp.GetProfile().Remove("Columns", "T_Col_Order");
}

TEST(ProfileValues, BrandAndProductMask) {
  CZQProfile& p = theApp.GetProfile();
  p.Remove("Jobs", "Brand");
  p.Remove("Jobs", "PAC");
  theApp.ReadBrand();
  theApp.ReadProductMask();
  EXPECT_EQ(theApp.GetBrand(), 1);
  EXPECT_TRUE(theApp.GetEnabledProductTypes().empty());  // neither PAC nor /p: nothing enabled
  EXPECT_FALSE(theApp.IsProductTypeEnabled(5, 1));

  p.WriteInt("Jobs", "PAC", 3);
  theApp.ReadBrand(std::string("2"));
  theApp.ReadProductMask(std::string("96"));
  EXPECT_EQ(theApp.GetBrand(), 2);
  EXPECT_EQ(theApp.GetEnabledProductTypes(), (std::vector<uint32_t>{5, 6}));
  EXPECT_TRUE(theApp.IsProductTypeEnabled(6, 2));
  EXPECT_FALSE(theApp.IsProductTypeEnabled(6, 1));   // another brand
  EXPECT_FALSE(theApp.IsProductTypeEnabled(255, 2));
  EXPECT_FALSE(theApp.IsProductTypeEnabled(0, 2));
  // "/p" with nothing after it keeps Jobs/PAC
  theApp.ReadProductMask(std::string(""));
  EXPECT_EQ(theApp.GetEnabledProductTypes(), (std::vector<uint32_t>{0, 1}));
  p.Remove("Jobs", "PAC");
}

// A brand of 255 in the settings is an unknown brand: it is read without a
// trap, and no product type of the jobs' brands is enabled whatever the
// product mask says.
TEST(ProfileValues, BrandOf255IsAnUnknownBrand) {
  CZQProfile& p = theApp.GetProfile();
  p.WriteInt("Jobs", "Brand", 255);
  p.WriteInt("Jobs", "PAC", 127);
  const int asserts = theApp.GetAssertCount();
  theApp.ReadBrand();
  theApp.ReadProductMask();
  EXPECT_EQ(theApp.GetBrand(), 255);
  for (int product = 0; product <= 6; ++product) {
    EXPECT_FALSE(theApp.IsProductTypeEnabled(product, 1)) << product;
    EXPECT_FALSE(theApp.IsProductTypeEnabled(product, 0)) << product;
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
  p.Remove("Jobs", "Brand");
  p.Remove("Jobs", "PAC");
}

// A first start enables the shipped brand's product types; a profile that
// already names its product types (also none) keeps them.
TEST(ProfileValues, FirstStartWritesTheShippedProductTypes) {
  CZQProfile& p = theApp.GetProfile();
  const std::string name = p.GetProfileName();
  struct {
    std::optional<int> stored;
    bool writes;
    std::vector<uint32_t> enabled;
  } cases[] = {{std::nullopt, true, {5, 6}}, {0, false, {}}, {3, false, {0, 1}}, {96, false, {5, 6}}};
  for (const auto& c : cases) {
    p.SetProfileName("first-start");
    std::filesystem::remove(p.GetPath());
    p.Reload();
    if (c.stored) p.WriteInt("Jobs", "PAC", *c.stored);
    EXPECT_EQ(ZQWriteFirstStartProductMask(p), c.writes) << c.stored.value_or(-1);
    EXPECT_FALSE(ZQWriteFirstStartProductMask(p));  // only once
    theApp.ReadBrand();
    theApp.ReadProductMask();
    EXPECT_EQ(theApp.GetEnabledProductTypes(), c.enabled) << c.stored.value_or(-1);
    // The value is in the file, for the next start.
    CZQProfile again;
    again.SetProfileName("first-start");
    EXPECT_EQ(again.GetInt("Jobs", "PAC", -1), c.stored.value_or(kZQShippedProductMask));
  }
  EXPECT_TRUE(theApp.IsProductTypeEnabled(6, 1));
  std::filesystem::remove(p.GetPath());
  p.SetProfileName(name);
}

TEST(ProfileValues, VersionedProfileName) {
  theApp.SetProfileKey(true);
  EXPECT_EQ(theApp.GetProfile().GetProfileName(), theApp.GetTitle() + " V2.1.5");
  theApp.SetProfileKey(false);
  EXPECT_EQ(theApp.GetProfile().GetProfileName(), theApp.GetTitle());
}

}  // namespace
