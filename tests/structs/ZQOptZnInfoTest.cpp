// The output-zone tables: images built from [OutputZones] in both forms and
// byte orders, the sequence checks, extraction into a new version and the
// C-source text.
#include "core/ZQDumpFile.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCU640OptZnInfo.h"
#include "structs/ZQSCUOptZnInfo.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/structs/ZQStructArchiveRoundTrip.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kFw = 0x02090000;

class OptZnInfo : public ZQSettingsDbTest {
protected:
  // Replaces the zones of version 1 by three, numbered 0 to 2 at addresses 300 to 302. As 300 is
  // 0x012C, a table that keeps the whole address can be told from one that keeps just the low
  // byte, 0x2C or 44.
  void ThreeZones() {
    Exec("DELETE FROM [OutputZones] WHERE [JobID] = 1 AND [VersionNo] = 1");
    Exec("INSERT INTO [OutputZones] ([JobID], [VersionNo], [CktNo], [DevAddr], [ProcessType], [Silenceable],"
         " [Tag], [AuxReset]) VALUES (1, 1, 0, 300, 13, 1, 'A', 0), (1, 1, 1, 301, 13, 1, 'B', 0),"
         " (1, 1, 2, 302, 13, 1, 'C', 0)");
  }
};

// Each pair becomes four bytes, first word in front. With swap the high byte of a word leads, so
// 0xF12C is stored as F1 2C, without it as 2C F1.
Bytes Entries(std::initializer_list<std::pair<int, int>> words, bool swap) {
  Bytes b;
  for (const auto& [w1, w2] : words)
    for (int w : {w1, w2}) {
      b.push_back(static_cast<uint8_t>(swap ? w >> 8 : w));
      b.push_back(static_cast<uint8_t>(swap ? w : w >> 8));
    }
  return b;
}

TEST_F(OptZnInfo, ZonesInBothFormsAndByteOrders) {
  ThreeZones();
  for (int swap : {0, 1}) {
    g_bStructByteSwap = swap;
    CZQSCU640OptZnInfo zn(kJob, kVersion, 5, kFw, 3);
    zn.BuildData();
    EXPECT_TRUE(zn.IsValid());
    EXPECT_EQ(4, zn.GetEntryCount());
    // Three zones give four entries, since this form closes with the end entry 0xFFFF, 0. The
    // second word is 0xF000 plus the address: 301 is 0x12D, hence 0xF12D.
    EXPECT_EQ(Entries({{0xFFFF, 0xF12C}, {0xFFFF, 0xF12D}, {0xFFFF, 0xF12E}, {0xFFFF, 0}}, swap), Image(zn));
    EXPECT_EQ(126, zn.GetCfgID());
    EXPECT_EQ("gSCUOptZnInfo", zn.GetName());
    EXPECT_EQ(4, zn.GetEntrySize());

    CZQSCUOptZnInfo plain(kJob, kVersion, 0, nullptr, kFw, 0);
    plain.BuildData();
    // The plain form has no end entry and takes only the low byte of the address, under 0xFF: 301
    // gives 0xFF2D.
    EXPECT_EQ(3, plain.GetEntryCount());
    EXPECT_EQ(Entries({{0xFFFF, 0xFF2C}, {0xFFFF, 0xFF2D}, {0xFFFF, 0xFF2E}}, swap), Image(plain));
  }
}

TEST_F(OptZnInfo, GapsAndOverflowStopTheBuild) {
  // Turns the sample's zones 0 and 1 into 0 and 2, so that number 1 is missing.
  Exec("UPDATE [OutputZones] SET [CktNo] = 2 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 1");
  CZQSCU640OptZnInfo zn(kJob, kVersion, 5, kFw, 3);
  const CZQError e = Thrown([&] { zn.BuildData(); });
  EXPECT_EQ(7, e.GetCode());
  EXPECT_FALSE(zn.IsValid());

  // A table filled to its maximum leaves no room for the end entry.
  Exec("UPDATE [OutputZones] SET [CktNo] = 1 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 2");
  const int max = zn.GetMaxEntries();
  // The query's first row, number 2, is inserted before its limit is tested, so the maximum must
  // be above 2. Numbers 2 to max - 1 then join zones 0 and 1 to make exactly max zones.
  ASSERT_GT(max, 2);
  Exec("WITH RECURSIVE n(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM n WHERE k + 1 < " + std::to_string(max) +
       ") INSERT INTO [OutputZones] ([JobID], [VersionNo], [CktNo], [DevAddr], [ProcessType], [Silenceable],"
       " [Tag], [AuxReset]) SELECT 1, 1, k, k + 10, 13, 1, '', 0 FROM n");
  EXPECT_EQ(210, Thrown([&] { zn.BuildData(); }).GetCode());
  EXPECT_FALSE(zn.IsValid());
}

TEST_F(OptZnInfo, EmptyJobGivesTheEndEntryOnly) {
  Exec("DELETE FROM [OutputZones] WHERE [JobID] = 1 AND [VersionNo] = 1");
  CZQSCU640OptZnInfo zn(kJob, kVersion, 5, kFw, 3);
  zn.BuildData();
  EXPECT_EQ(1, zn.GetEntryCount());
  CZQSCUOptZnInfo plain(kJob, kVersion, 0, nullptr, kFw, 0);
  plain.BuildData();
  EXPECT_EQ(0, plain.GetEntryCount());
  ZQCollectDump dump;
  plain.Dump(dump);
  // With no zones the text still carries one zero entry, and only the size of 0 tells that the
  // table is empty.
  EXPECT_EQ("CFGDFLT WORD gSCUOptZnInfoDfltSz = 0;\n"
            "CFGDFLT SCU_DEV_INFO_ENTRY gSCUOptZnInfoDflt[ FCU_MAX_OPT_ZN + 1 ]\n"
            " = { { 0, 0 } };\n",
            dump.m_text);
}

TEST_F(OptZnInfo, ExtractionWritesTheZonesBackAndBuildsTheSame) {
  ThreeZones();
  struct Case {
    bool is640;
    const char* addrs;
  } cases[] = {{true, "300,301,302"}, {false, "44,45,46"}};
  for (const Case& c : cases) {
    // Clears what the round before extracted, or the count of three below would not hold.
    Exec("DELETE FROM [OutputZones] WHERE [JobID] = 1 AND [VersionNo] = 2");
    std::unique_ptr<CZQSCUOptZnInfo> zn;
    if (c.is640)
      zn = std::make_unique<CZQSCU640OptZnInfo>(kJob, kVersion, 5, kFw, 3);
    else
      zn = std::make_unique<CZQSCUOptZnInfo>(kJob, kVersion, 0, nullptr, kFw, 0);
    zn->BuildData();
    const Bytes built = Image(*zn);
    // SetJob changes the target but keeps the image, so the entries built from version 1 are
    // written to version 2. The build further down then reads version 2.
    zn->SetJob(kJob, kNewVersion);
    zn->ExtractData();
    EXPECT_EQ(c.addrs, Text("SELECT group_concat([DevAddr]) FROM (SELECT [DevAddr] FROM [OutputZones]"
                            " WHERE [JobID] = 1 AND [VersionNo] = 2 ORDER BY [CktNo])"));
    // Process type 13 is not in the entries, so the rows come back with 255. The plain form also
    // loses the high part of the address: 300 returns as 44, which still builds the same entry.
    EXPECT_EQ(3, Int("SELECT count(*) FROM [OutputZones] WHERE [JobID] = 1 AND [VersionNo] = 2"
                     " AND [ProcessType] = 255 AND [Silenceable] = 1"));
    zn->BuildData();
    EXPECT_EQ(built, Image(*zn));
  }
}

TEST_F(OptZnInfo, ExtractWithoutDataFailsAndDumpsInvalid) {
  CZQSCU640OptZnInfo zn(kJob, kNewVersion, 5, kFw, 3);
  EXPECT_EQ(213, Thrown([&] { zn.ExtractData(); }).GetCode());
  ZQCollectDump dump;
  zn.Dump(dump);
  EXPECT_EQ("// ****gSCUOptZnInfo <invalid>\n", dump.m_text);
}

TEST_F(OptZnInfo, DumpOfTheSampleZones) {
  // The byte order is a global that other tests change, so it is set here.
  g_bStructByteSwap = 0;
  CZQSCU640OptZnInfo zn(kJob, kVersion, 5, kFw, 3);
  zn.BuildData();
  ZQCollectDump dump;
  zn.Dump(dump);
  // The size of 3 counts two zones and the end entry. Unlike the text of an empty table, this one
  // ends without a line break.
  EXPECT_EQ("CFGDFLT WORD gSCUOptZnInfoDfltSz = 3;\n"
            "CFGDFLT SCU_DEV_INFO_ENTRY gSCUOptZnInfoDflt[ FCU_MAX_OPT_ZN + 1 ]\n"
            " = {\n"
            "   { 0xFFFF, 0xF001 },  // 0\n"
            "   { 0xFFFF, 0xF002 },  // 1\n"
            "   { 0xFFFF, 0x0000 },  // 2\n"
            "   };",
            dump.m_text);
}

TEST_F(OptZnInfo, ArchiveKeepsTheRelatedStructure) {
  CZQSCU640OptZnInfo other(kJob, kVersion, 5, kFw, 3);
  CZQSCUOptZnInfo zn(kJob, kVersion, 0, &other, kFw, 0);
  other.BuildData();
  zn.BuildData();
  // The related table stands first, which is why the plain one's link is stored as position 0.
  CZQStructList list{&other, &zn};
  const Bytes out = ZQStoreStructs(list);
  // The 640 form relates to none (-1), the plain one to position 0.
  EXPECT_EQ(Bytes(out.end() - 4, out.end()), (Bytes{0, 0, 0, 0}));

  // The loaded vector owns the objects and the list made from it holds plain pointers, so the
  // vector has to stay alive as long as the list is used.
  const std::vector<std::unique_ptr<CZQStruct>> loaded = ZQLoadStructs(out);
  const CZQStructList back = ZQStructListOf(loaded);
  ASSERT_EQ(back.size(), 2u);
  auto* first = dynamic_cast<CZQSCU640OptZnInfo*>(back[0]);
  auto* second = dynamic_cast<CZQSCUOptZnInfo*>(back[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(nullptr, first->GetRelated());
  EXPECT_EQ(back[0], second->GetRelated());
  EXPECT_EQ(Image(zn), Image(*second));
}

}  // namespace
