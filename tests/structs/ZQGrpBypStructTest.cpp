// The bypass-group tables: the circuit lists and the group lookup built from
// the sample job and from hand-made groups, their limits and errors, the
// C-source text, the archive record and the extraction into a new version.
#include <memory>

#include "core/ZQConfigApp.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCU640GrpBypCkts.h"
#include "structs/ZQSCU640GrpBypLookup.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/structs/ZQStructArchiveRoundTrip.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint16_t E = 0xFFFF;
constexpr int32_t kFwV30 = 0x03000000;

Bytes Words(std::initializer_list<uint16_t> values, bool swap) {
  Bytes out;
  for (uint16_t v : values) {
    out.push_back(static_cast<uint8_t>(swap ? v >> 8 : v));
    out.push_back(static_cast<uint8_t>(swap ? v : v >> 8));
  }
  return out;
}

class GrpBypStructs : public ZQSettingsDbTest {
protected:
  // The pair of tables of a version, built in the structure set's order.
  struct Pair {
    std::unique_ptr<CZQSCU640GrpBypCkts> ckts;
    std::unique_ptr<CZQSCU640GrpBypLookup> lookup;
  };
  Pair Make(int16_t version, uint16_t productType = 5, int32_t fw = kFwV30, uint8_t systemType = 6) {
    Pair p;
    p.ckts = std::make_unique<CZQSCU640GrpBypCkts>(kJob, version, productType, 0, systemType);
    p.lookup = std::make_unique<CZQSCU640GrpBypLookup>(kJob, version, productType, 0, fw, systemType, p.ckts.get());
    return p;
  }
  static void Build(Pair& p) {
    p.ckts->BuildData();
    p.lookup->BuildData();
  }
  // Groups of version 2: each with its input and output circuits.
  void Group(int grpNo, std::initializer_list<int> ipts, std::initializer_list<int> opts) {
    Exec("INSERT INTO [BypGrps] ([JobID], [VersionNo], [BypGrpNo], [Tag], [LEDGrp]) VALUES (1, 2, " +
         std::to_string(grpNo) + ", 'G', -1)");
    for (int c : ipts)
      Exec("INSERT INTO [BypIptCkts] VALUES (1, 2, " + std::to_string(grpNo) + ", " + std::to_string(c) + ")");
    for (int c : opts)
      Exec("INSERT INTO [BypOptCkts] VALUES (1, 2, " + std::to_string(grpNo) + ", " + std::to_string(c) + ")");
  }
  std::string Members(const char* table, int version) {
    return Text("SELECT COALESCE(GROUP_CONCAT(m, ''), '') FROM (SELECT [BypGrpNo] || ',' || [CktNo] || ';' AS m FROM [" +
                std::string(table) + "] WHERE [JobID] = 1 AND [VersionNo] = " + std::to_string(version) +
                " ORDER BY [BypGrpNo], [CktNo])");
  }
};

TEST_F(GrpBypStructs, IdsNamesSizesAndLimits) {
  Pair p = Make(kVersion);
  EXPECT_EQ(213, p.ckts->GetCfgID());
  EXPECT_EQ("gSCU640GrpBypCkts", p.ckts->GetName());
  EXPECT_EQ(2, p.ckts->GetEntrySize());
  EXPECT_EQ(1020, p.ckts->GetMaxEntries());
  EXPECT_EQ(212, p.lookup->GetCfgID());
  EXPECT_EQ("gSCU640GrpBypLookup", p.lookup->GetName());
  EXPECT_EQ(4, p.lookup->GetEntrySize());
  EXPECT_EQ(65, p.lookup->GetMaxEntries());
  EXPECT_EQ(528, Make(kVersion, 5, kFwV30, 3).ckts->GetMaxEntries());
}

TEST_F(GrpBypStructs, SampleJobInBothByteOrders) {
  for (int swap : {1, 0}) {
    g_bStructByteSwap = swap;
    Pair p = Make(kVersion);
    Build(p);
    // Group 1: inputs 0, 1, output 0; group 2: inputs 2, 3, no outputs.
    EXPECT_EQ(Words({0, 1, E, 0, E, 2, 3, E, E, E}, swap), Image(*p.ckts));
    EXPECT_EQ(Words({0, 3, 5, 8, E, E}, swap), Image(*p.lookup));
    EXPECT_EQ(10, p.ckts->GetEntryCount());
    EXPECT_EQ(3, p.lookup->GetEntryCount());
    // The preset fills the table beyond the lists.
    EXPECT_EQ(E, p.ckts->GetCkt(1019));
  }
}

TEST_F(GrpBypStructs, NoGroups) {
  Pair p = Make(kNewVersion);
  Build(p);
  EXPECT_EQ(Words({E}, true), Image(*p.ckts));
  EXPECT_EQ(Words({E, E}, true), Image(*p.lookup));
  EXPECT_TRUE(p.lookup->IsValid());
}

TEST_F(GrpBypStructs, ListsOfTwoGroupsAndTheirExtraction) {
  Group(1, {5, 9}, {3});
  Group(2, {}, {4});
  Pair p = Make(kNewVersion);
  Build(p);
  EXPECT_EQ(Words({5, 9, E, 3, E, E, 4, E, E}, true), Image(*p.ckts));
  EXPECT_EQ(Words({0, 3, 5, 6, E, E}, true), Image(*p.lookup));

  // Into a version that already holds group 7: the new groups come after it.
  Exec("INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status],"
       " [ChangedBy], [VersionGUID]) SELECT [JobID], 3, [CreationDate], 'Target', [Type], [Status], [ChangedBy],"
       " '{guid {00000000-0000-0000-0000-000000000003}}' FROM [JobVersions] WHERE [JobID] = 1 AND [VersionNo] = 2");
  Exec("INSERT INTO [BypGrps] ([JobID], [VersionNo], [BypGrpNo], [Tag], [LEDGrp]) VALUES (1, 3, 7, 'Old', -1)");
  p.ckts->SetJob(kJob, 3);
  p.lookup->SetJob(kJob, 3);
  p.ckts->ExtractData();
  p.lookup->ExtractData();
  EXPECT_EQ("8,5;8,9;", Members("BypIptCkts", 3));
  EXPECT_EQ("8,3;9,4;", Members("BypOptCkts", 3));
  EXPECT_EQ(3, Int("SELECT COUNT(*) FROM [BypGrps] WHERE [JobID] = 1 AND [VersionNo] = 3 AND [LEDGrp] = -1"));
  EXPECT_EQ("", Text("SELECT [Tag] FROM [BypGrps] WHERE [JobID] = 1 AND [VersionNo] = 3 AND [BypGrpNo] = 9"));
}

TEST_F(GrpBypStructs, SampleJobRoundTripWithoutSwap) {
  g_bStructByteSwap = 0;
  Pair a = Make(kVersion);
  Build(a);
  a.ckts->SetJob(kJob, kNewVersion);
  a.lookup->SetJob(kJob, kNewVersion);
  a.ckts->ExtractData();
  a.lookup->ExtractData();
  EXPECT_EQ(Members("BypIptCkts", kVersion), Members("BypIptCkts", kNewVersion));
  EXPECT_EQ(Members("BypOptCkts", kVersion), Members("BypOptCkts", kNewVersion));
  Pair b = Make(kNewVersion);
  Build(b);
  EXPECT_EQ(Image(*a.ckts), Image(*b.ckts));
  EXPECT_EQ(Image(*a.lookup), Image(*b.lookup));
}

TEST_F(GrpBypStructs, Errors) {
  // ZQ-640 before V1.1 has no bypass groups.
  Pair old640 = Make(kVersion, 1, 0x01000000, 0);
  old640.ckts->BuildData();
  CZQError e = Thrown([&] { old640.lookup->BuildData(); });
  EXPECT_EQ(233, e.GetCode());
  EXPECT_EQ("", e.GetInfo());
  EXPECT_FALSE(old640.lookup->IsValid());
  Pair new640 = Make(kVersion, 1, 0x01010000, 0);
  Build(new640);
  EXPECT_EQ(3, new640.lookup->GetEntryCount());

  // Invalid tables are not extracted.
  Pair none = Make(kNewVersion);
  EXPECT_EQ(213, Thrown([&] { none.ckts->ExtractData(); }).GetCode());
  EXPECT_EQ(213, Thrown([&] { none.lookup->ExtractData(); }).GetCode());
}

TEST_F(GrpBypStructs, SixtyFifthGroupOverflows) {
  for (int g = 1; g <= 64; ++g) Group(g, {}, {});
  Pair p = Make(kNewVersion);
  Build(p);
  EXPECT_EQ(65, p.lookup->GetEntryCount());
  EXPECT_EQ(64 * 2 + 1, p.ckts->GetEntryCount());
  Group(65, {}, {});
  Pair q = Make(kNewVersion);
  q.ckts->BuildData();
  CZQError e = Thrown([&] { q.lookup->BuildData(); });
  EXPECT_EQ(210, e.GetCode());
  EXPECT_FALSE(q.lookup->IsValid());
}

TEST_F(GrpBypStructs, CircuitListsOverflowTheTable) {
  // System type 3: 528 entries. 526 circuits and the end entry reach 527 = max - 1.
  std::string values;
  for (int c = 0; c < 526; ++c) {
    if (!values.empty()) values += ",";
    values += "(1, 2, 1, " + std::to_string(c) + ")";
  }
  Group(1, {}, {});
  Exec("INSERT INTO [BypIptCkts] VALUES " + values);
  Pair p = Make(kNewVersion, 5, kFwV30, 3);
  p.ckts->BuildData();
  EXPECT_EQ(358, Thrown([&] { p.lookup->BuildData(); }).GetCode());
  EXPECT_LE(p.ckts->GetEntryCount(), 527);

  Exec("DELETE FROM [BypIptCkts] WHERE [CktNo] = 525");
  Exec("DELETE FROM [BypIptCkts] WHERE [CktNo] = 524");
  Pair q = Make(kNewVersion, 5, kFwV30, 3);
  // 524 circuits, 2 end entries and the closing entry: 527 entries.
  Build(q);
  EXPECT_EQ(527, q.ckts->GetEntryCount());
}

TEST_F(GrpBypStructs, ExtractionReadsNoListPastTheReceivedEntries) {
  g_bStructByteSwap = 1;
  Pair p = Make(kNewVersion);
  Group(1, {}, {});
  Build(p);
  // A lookup whose input list lies in the table's last entries without an
  // end entry, and whose output list lies past the table; the image is full
  // of circuit numbers, but the table holds the entries of its build alone
  // (as a panel sends them): the list at 1018 lies past them. The circuits
  // there are none of the panel's: refused (214), nothing written.
  uint8_t* ckts = p.ckts->GetImage();
  for (int i = 0; i < 1020; ++i) {
    ckts[2 * i] = 0;
    ckts[2 * i + 1] = static_cast<uint8_t>(i % 7 + 1);
  }
  ASSERT_LT(p.ckts->GetEntryCount(), 1018);
  uint8_t* lk = p.lookup->GetImage();
  lk[0] = 0x03; lk[1] = 0xFA;  // 1018
  lk[2] = 0x7F; lk[3] = 0xFF;
  p.ckts->SetJob(kJob, 3);
  Exec("INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status],"
       " [ChangedBy], [VersionGUID]) SELECT [JobID], 3, [CreationDate], 'Target', [Type], [Status], [ChangedBy],"
       " '{guid {00000000-0000-0000-0000-000000000003}}' FROM [JobVersions] WHERE [JobID] = 1 AND [VersionNo] = 2");
  p.lookup->SetJob(kJob, 3);
  const CZQError e = Thrown([&] { p.lookup->ExtractData(); });
  EXPECT_EQ(e.GetCode(), 214);
  EXPECT_EQ(e.GetInfo(), "1018");
  EXPECT_EQ("", Members("BypIptCkts", 3));
  EXPECT_EQ("", Members("BypOptCkts", 3));
}

TEST_F(GrpBypStructs, DumpTexts) {
  Group(1, {5}, {});
  g_bStructByteSwap = 0;
  Pair p = Make(kNewVersion);
  ZQCollectDump ckts, lookup, c0, l0;
  p.ckts->Dump(c0);
  p.lookup->Dump(l0);
  EXPECT_EQ("// gSCU640GrpBypCkts\n <invalid>\n", c0.m_text);
  EXPECT_EQ("// ****gSCU640GrpBypLookup <invalid>\n", l0.m_text);
  Build(p);
  p.ckts->Dump(ckts);
  p.lookup->Dump(lookup);
  EXPECT_EQ(
      "CFGDFLT WORD gSCUGrpBypCktstSz = 4;\n"
      "CFGDFLT CKT_NO gSCUGrpBypCktsDflt[MAX_GRP_BYP_CKTS]\n"
      " = {\n"
      "       5,   //     0\n"
      "   65535,   //     1\n"
      "   65535,   //     2\n"
      "   65535,   //     3\n"
      "   };\n",
      ckts.m_text);
  EXPECT_EQ(
      "CFGDFLT WORD gSCU640GrpBypLookupSz = 2;\n"
      "CFGDFLT SCU_GRP_BYP_LOOKUP_ENTRY gSCU640GrpBypLookupDflt[ MAX_GRP_BYPASS ]\n"
      " = {\n"
      "   { 0x0000, 0x0002 },  // 0 \n"
      "   { 0xFFFF, 0xFFFF },  // 1 \n"
      "};",
      lookup.m_text);
}

TEST_F(GrpBypStructs, ArchiveRecordKeepsTheListTable) {
  Pair p = Make(kVersion);
  Build(p);
  CZQStructList list{p.ckts.get(), p.lookup.get()};
  const Bytes out = ZQStoreStructs(list);
  // The lookup's record ends with the circuit-list table's position.
  EXPECT_EQ(Bytes(out.end() - 4, out.end()), (Bytes{0, 0, 0, 0}));

  const std::vector<std::unique_ptr<CZQStruct>> loaded = ZQLoadStructs(out);
  const CZQStructList back = ZQStructListOf(loaded);
  ASSERT_EQ(back.size(), 2u);
  auto* lookup = dynamic_cast<CZQSCU640GrpBypLookup*>(back[1]);
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(lookup->GetCkts(), back[0]);
  EXPECT_EQ(Image(*lookup), Image(*p.lookup));
  EXPECT_EQ(Image(*back[0]), Image(*p.ckts));
}

}  // namespace
