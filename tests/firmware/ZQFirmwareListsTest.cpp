// The texts of the firmware lists: archive contents sorted by CPU type and
// entry type, the BDM image list of one system type, the upgrade rows, and
// the BDM prompts per CPU type.
#include <gtest/gtest.h>

#include "core/ZQStrings.h"
#include "firmware/ZQFirmwareFile.h"
#include "firmware/ZQFirmwareLists.h"
#include "firmware/ZQFirmwareUpgradePlan.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/support/ZQTestEnv.h"

namespace {

using Columns = std::vector<std::string>;

// Builds a small archive whose members all hold the same three bytes, so what tells the listed
// rows apart comes from the file names. SetUp writes and closes the archive, then reopens it
// through m_archive, which the list tests read. The expected values name entries by their position
// in the names list, so a change to its order changes the item data too. Tag supplies the CPU type
// names, which keeps the expected texts free of product names.
class FirmwareLists : public ::testing::Test {
protected:
  void SetUp() override {
    const std::vector<std::string> names = {
        "zq7000big-2010007-hoch_master-french-expmaster-1000000.s",          // 0
        "zq7000big-2010007-s500_master-english-base-1020005-updatefw.s",     // 1
        "zq7000base-2010007-s500_lc-french-base-1000000.s",                  // 2
        "zq7000big-2010007-s500_master-english-base-1020005.s",              // 3
        "zq7000big-2010007-s500_lc-english-base-1000000.s",                  // 4
    };
    const std::string path = m_dir.File("fw.zq7");
    CZQFirmwareFile arch;
    arch.Create(path);
    for (const std::string& name : names) {
      WriteBytes(m_dir.File(name), Bytes{1, 2, 3});
      arch.AddEntry(m_dir.File(name));
    }
    arch.Close();
    ASSERT_EQ(m_archive.Open(path), 5);
  }
  static std::string Tag(int type) { return "T" + std::to_string(type); }

  CZQTempDir m_dir;
  CZQFirmwareFile m_archive;
};

TEST_F(FirmwareLists, ArchiveContents) {
  const auto rows = ZQListArchiveEntries(m_archive, Tag);
  ASSERT_EQ(rows.size(), 5u);
  std::vector<uint32_t> order;
  for (const auto& r : rows) order.push_back(r.itemData);
  // Sorted by CPU type, then entry type: T0 gives entry 3 (firmware) before entry 1 (download
  // program), T2 gives 2 and 4, and T5 gives 0.
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 1, 2, 4, 0}));
  EXPECT_EQ(rows[0].columns, (Columns{"0", "0", "Firmware", "Large Build", "T0", "English", "Base", "V1.2.5"}));
  EXPECT_EQ(rows[1].columns, (Columns{"1", "0", "Dnld Program", "Large Build", "T0", "", "Base", "V1.2.5"}));
  EXPECT_EQ(rows[2].columns, (Columns{"0", "2", "Firmware", "Compact Build", "T2", "", "Base", "V1.0.0"}));
  EXPECT_EQ(rows[4].columns, (Columns{"0", "5", "Firmware", "Large Build", "T5", "French", "Exp. Master", "V1.0.0"}));
}

TEST_F(FirmwareLists, BDMImagesOfOneSystemType) {
  const auto big = ZQListBDMImages(m_archive, 1, Tag);
  ASSERT_EQ(big.size(), 3u);
  // The item data packs the archive entry above the CPU type: entry 4 of type 2 gives 0x00040002.
  // Entry 1 is left out because it is a download program.
  EXPECT_EQ(big[0].itemData, 3u << 16 | 0);
  EXPECT_EQ(big[1].itemData, 4u << 16 | 2);
  EXPECT_EQ(big[1].columns, (Columns{"2", "T2", "", "Base", "V1.0.0"}));
  EXPECT_EQ(big[2].columns, (Columns{"5", "T5", "French", "Exp. Master", "V1.0.0"}));
  const auto compact = ZQListBDMImages(m_archive, 0, Tag);
  ASSERT_EQ(compact.size(), 1u);
  EXPECT_EQ(compact[0].itemData, 2u << 16 | 2);
}

TEST_F(FirmwareLists, UpgradeRowAndPrompts) {
  ZQUpgradeRow row;
  row.cpuNo = 5;
  row.cpuType = 3;
  row.firmwareVersion = 0x02030001;
  row.language = 0xFF;
  row.hardwareType = 1;
  row.hardwareVersion = 0x01000000;
  row.firmwareEntry = 2;
  row.note = 409;
  const ZQFirmwareListRow texts = ZQUpgradeRowTexts(row, Tag);
  // From the high byte down: language FF, firmware entry 02, CPU type 03, CPU number 05.
  EXPECT_EQ(texts.itemData, 0xFF020305u);
  EXPECT_EQ(texts.columns,
            (Columns{"5", "T3", "V2.3.1", "", "Exp. Master", "V1.0.0", "Download program not in archive"}));

  const std::string ready = ZQBDMReadyText("Master", 1);
  EXPECT_NE(ready.find("Ready to program Master"), std::string::npos);
  EXPECT_NE(ready.find("connector (P2) on"), std::string::npos);
  EXPECT_NE(ready.find("\tJW3 (WDOGDIS)\tShort"), std::string::npos);
  EXPECT_NE(ZQBDMLoadedText(0).find("\tJW4 (WDOG)\tShort"), std::string::npos);
  // CPU type 5 has no connector text.
  EXPECT_NE(ZQBDMReadyText("X", 5).find("connector  on"), std::string::npos);
  // "%b %d, %Y %I:%M %p": the first day of 1970 or the last of 1969.
  const std::string time = ZQFormatArchiveTime(43200);
  // 43200 seconds is noon UTC, so a local time from UTC-12 to just short of UTC+12 still falls on
  // 1 January.
  EXPECT_EQ(time.substr(0, 12), "Jan 01, 1970");
  EXPECT_TRUE(time.size() == 21 && (time.substr(19) == "AM" || time.substr(19) == "PM")) << time;
}

}  // namespace
