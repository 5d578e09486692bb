/*
 * Checks the type lists built for loop devices, input processes and output processes: which
 * entries they hold, in what order, and which one is preselected. The list functions take no
 * database argument; the fixture opens one for the application before each test and detaches it
 * afterwards. An entry pairs a text with a number, and `selected` is an index into the entries,
 * not such a number.
 */
#include <gtest/gtest.h>

#include "app/model/ZQTypeLists.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"

namespace {

class TypeListsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZQOpenAppDatabase(m_fx, m_db);
  }
  // The members are destroyed after this, m_db before m_fx, so the application has to let go of
  // the database here.
  void TearDown() override { theApp.SetDatabase(nullptr); }
  CZQJobFixture m_fx;
  CZQDatabase m_db;
};

TEST_F(TypeListsTest, LoopTypesWithTheirOwnNamesAndDefaults) {
  const ZQTypeList cp = ZQLoopDevTypes(1);
  const std::vector<std::string> texts = cp.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "CP Signal Module");  // sorted by tag, descending
  EXPECT_NE(std::find(texts.begin(), texts.end(), ZQLoadString(287)), texts.end());
  for (const ZQTypeEntry& e : cp.entries) {
    EXPECT_NE(e.data, 267u);
    EXPECT_NE(e.data, 268u);
  }
  ASSERT_GE(cp.selected, 0);
  EXPECT_EQ(cp.entries[static_cast<size_t>(cp.selected)].data, 259u);

  // Loop type 7 offers the AP types first, then those of loop type 1.
  const ZQTypeList ap = ZQLoopDevTypes(7);
  EXPECT_EQ(ap.entries.front().text, "AP Signal Module");
  // The number divided by 256 gives the group: 259 / 256 = 1 for loop type 1, but 2049 / 256 = 8
  // for the entry preselected here.
  EXPECT_EQ(ap.entries.back().data / 256, 1u);
  EXPECT_EQ(ap.entries[static_cast<size_t>(ap.selected)].data, 2049u);
  for (const ZQTypeEntry& e : ap.entries) EXPECT_NE(e.data, 2057u);
  bool dualMini = false;
  for (const ZQTypeEntry& e : ap.entries) dualMini = dualMini || (e.data == 2058 && e.text == ZQLoadString(389));
  EXPECT_TRUE(dualMini);
}

TEST_F(TypeListsTest, InputProcessTypesExclusionsAndSwitches) {
  const ZQTypeList plain = ZQInputProcTypes(6, false, {3}, 5);
  const std::vector<std::string> texts = plain.Texts();
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Remote Switch"), texts.end());     // type 8
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Supervisory"), texts.end());       // excluded
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Remote Silence"), texts.end());    // 9 only with switches
  EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
  EXPECT_EQ(plain.entries[static_cast<size_t>(plain.selected)].text, "Monitor");

  const ZQTypeList switches = ZQInputProcTypes(0, true, {}, 2);
  const std::vector<std::string> all = switches.Texts();
  EXPECT_NE(std::find(all.begin(), all.end(), "Remote Silence"), all.end());
  // Switch types follow with the switch number in bits 16 to 23 and 8 below.
  bool switchEntry = false;
  // Both conditions are needed: a plain type 8 is just 8, while switch 2 would give 2 * 65536 + 8
  // = 131080.
  for (const ZQTypeEntry& e : switches.entries) switchEntry = switchEntry || ((e.data & 0xFF) == 8 && e.data > 0xFFFF);
  // Holds with or without switches in the job data: a list that is longer by more than one entry
  // must contain a switch entry, any other must not.
  EXPECT_EQ(switchEntry, !ZQInputProcTags(true, {}).empty() && all.size() > plain.entries.size() + 1);
}

TEST_F(TypeListsTest, OutputProcessTypesAndInterchangeableDevices) {
  const ZQTypeList out = ZQOutputProcTypes(15, {16});
  EXPECT_EQ(out.entries[static_cast<size_t>(out.selected)].text, "Relay");
  for (const ZQTypeEntry& e : out.entries) EXPECT_NE(e.data, 16u);
  // A current type that is not listed selects the first entry.
  EXPECT_EQ(ZQOutputProcTypes(99, {}).selected, 0);

  const ZQTypeList dev = ZQInterchangeableDevTypes(2049);
  ASSERT_FALSE(dev.entries.empty());
  EXPECT_EQ(dev.entries[static_cast<size_t>(dev.selected)].data, 2049u);
}

}  // namespace
