// The older ZQ-6400 and ZQ-640 tables that only structure archives hold:
// correlation lists, hazard correlations and hazard-zone information, the
// plain output-zone process table, the plain remote-switch table and the
// 640 circuit labels. Each is built, written by our archive writer, loaded
// by name and extracted into a new version of its job.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/archive/ZQObjArchive.h"
#include "core/ZQConvert.h"
#include "structs/ZQDSU640CktInfo.h"
#include "structs/ZQDSU640CktLabels.h"
#include "structs/ZQFCU6400Corrs.h"
#include "structs/ZQFCU640Corrs.h"
#include "structs/ZQFCUCorrs.h"
#include "structs/ZQFCUHazCorrs.h"
#include "structs/ZQFCURemSw.h"
#include "structs/ZQFCUZoneHazardInfo.h"
#include "structs/ZQSCUOptZnProcessInfo.h"
#include "structs/ZQSCUPartitionMap.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQStructArchiveRoundTrip.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQVersionCompare.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Builds structures from version 1 of a small job, stores them in an archive, loads them back and
// extracts the loaded copies into version 2, which is then compared with version 1. MakeJob()
// fills both versions but returns the builder of version 1, so rows added through it can reach
// version 2 only by extraction. A table is built before it is stored, and SetJob() comes before
// ExtractData(), or the rows would go back to the source version. Some tests skip the archive and
// check entries, labels or layout sizes directly.
constexpr int16_t kJob = 8;

class ArchiveOnlyStructs : public StructDbTest {
protected:
  // Job 8 of `productType`, version 1 with `inputs` and `outputs` circuits,
  // and an empty version 2 holding the same circuits without tags.
  CZQVersionBuilder MakeJob(int productType, int systemType, int inputs, int outputs) {
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Archive job", productType).AddVersion(1);
    CZQVersionBuilder t = CZQJobBuilder(m_fx.Db(), kJob).AddVersion(2);
    for (CZQVersionBuilder* b : {&v, &t}) {
      b->Options(systemType, 1).Cpu(0, 8).Loop(0, 5, 0, 0);
      for (int n = 0; n < inputs; ++n)
        b->Row("InputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2304}, {"ProcessType", 3},
                                 {"Tag", b == &v ? "In " + std::to_string(n) : std::string()}});
      for (int n = 0; n < outputs; ++n)
        b->Row("OutputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2308},
                                  {"Tag", b == &v ? "Out " + std::to_string(n) : std::string()}});
    }
    return v;
  }
  // Stores the list with our writer and loads it back, relinked.
  static std::vector<std::unique_ptr<CZQStruct>> RoundTrip(const CZQStructList& list) {
    return ZQLoadStructs(ZQStoreStructs(list));
  }
  std::vector<std::string> Compare(const std::vector<std::string>& tables) {
    // The comparison is given the file's path, so the fixture's own connection is closed first. An
    // empty result means that the versions agree.
    CloseDb();
    return ZQCompareVersions(m_fx.Path(), kJob, 1, 2, tables);
  }
};

TEST_F(ArchiveOnlyStructs, ZQ6400HazardTablesAndCorrelations) {
  // With the swap on, 16-bit values stand in the image high byte first: the soak delay 600 is
  // 0x0258 and is expected below as 0x02, 0x58.
  CZQByteSwapDefault swap(1);
  constexpr int32_t fw = 0x01000000;
  CZQVersionBuilder v = MakeJob(2, 4, 4, 3);
  v.IOCorr(0, 1).IOCorr(1, 2);
  v.Row("StatusCorrs", {{"Status", 5}, {"OptCkt", 0}});
  v.Row("HazardZones", {{"ZoneNo", 0}, {"Tag", "Server Room"}, {"Type", 1}, {"CrossZoneType", 2}, {"AbortType", 1},
                        {"Delay", 30}, {"SoakDelay", 600}, {"ManReleaseDelay", 10}, {"ManOverAbort", 1}});
  v.Row("HazardZones", {{"ZoneNo", 1}, {"Tag", "Store"}, {"Type", 2}});
  v.Row("HazardIptCkts", {{"ZoneNo", 1}, {"CktNo", 2}, {"CorrType", 1}});
  v.Row("HazardIptCkts", {{"ZoneNo", 0}, {"CktNo", 3}, {"CorrType", 5}});
  v.Row("HazardOptCkts", {{"ZoneNo", 0}, {"CktNo", 1}, {"CorrType", 2}});
  v.Row("HazardOptCkts", {{"ZoneNo", 1}, {"CktNo", 2}, {"CorrType", 3}});
  OpenDb();
  CZQSCUPartitionMap map(kJob, 1, 2, fw, 4);
  map.BuildData();
  CZQFCUZoneHazardInfo info(kJob, 1, 2);
  CZQFCUHazCorrs haz(kJob, 1, 0, fw, 4);
  CZQFCU6400Corrs corrs(kJob, 1, 0, &map, fw, 4);
  // The map is stored too, so that the loaded correlation list has one to link to. Loading keeps
  // this order, which is why the loop over the loaded structures starts at 1.
  const CZQStructList list = {&map, &info, &haz, &corrs};
  for (CZQStruct* s : list) s->BuildData();
  EXPECT_EQ(3, info.GetEntryCount());
  // Output cells follow the 954 input cells, so output 1 is at 954 + 1. A cell has one bit per
  // zone position: position 0 gives 0x01 and position 1 gives 0x02.
  EXPECT_EQ(1194, haz.GetEntryCount());
  EXPECT_EQ(1022, corrs.GetEntryCount());
  EXPECT_EQ(0x02, haz.GetByte(2));         // input 2 in the zone at position 1
  EXPECT_EQ(0x01, haz.GetByte(954 + 1));   // output 1 in the zone at position 0
  const uint8_t* e = info.GetEntry(0);
  // The label takes the first 41 bytes of an entry, so the numeric fields start at 41.
  EXPECT_EQ((Bytes{0x00, 0x01, 2, 1, 30, 0x02, 0x58, 0x00, 0x0A, 0x00, 0x03, 0xFF, 0xFF, 1}), Bytes(e + 41, e + 55));
  EXPECT_EQ(0xFFFF, static_cast<uint16_t>(info.GetEntry(2)[41] << 8 | info.GetEntry(2)[42]));

  std::vector<std::unique_ptr<CZQStruct>> loaded = RoundTrip(list);
  ASSERT_EQ(4u, loaded.size());
  for (size_t i = 1; i < loaded.size(); ++i) {
    SCOPED_TRACE(loaded[i]->GetName());
    EXPECT_EQ(Image(*list[i]), Image(*loaded[i]));
    loaded[i]->SetJob(kJob, 2);
    loaded[i]->ExtractData();
  }
  for (const std::string& d : Compare({"HazardZones", "HazardIptCkts", "HazardOptCkts", "IOCorrs", "StatusCorrs"}))
    ADD_FAILURE() << d;
}

TEST_F(ArchiveOnlyStructs, HazardPositionsAndTheSeventhZone) {
  CZQVersionBuilder v = MakeJob(2, 4, 1, 1);
  // Zones 1 and 4 take positions 0 and 1, because a position counts the zones and ignores gaps in
  // their numbers. Input 0 in zone 4 therefore sets bit 1, 0x02. Extraction has just the position
  // to go by, so zone 4 comes back as ZoneNo 1.
  v.Row("HazardZones", {{"ZoneNo", 1}}).Row("HazardZones", {{"ZoneNo", 4}});
  v.Row("HazardIptCkts", {{"ZoneNo", 4}, {"CktNo", 0}, {"CorrType", 1}});
  OpenDb();
  CZQFCUHazCorrs haz(kJob, 1, 0, 0x01000000, 4);
  haz.BuildData();
  EXPECT_EQ(0x02, haz.GetByte(0));
  haz.SetJob(kJob, 2);
  haz.ExtractData();
  EXPECT_EQ(1, m_db->GetValue("SELECT [ZoneNo] FROM [HazardIptCkts] WHERE [JobID] = 8 AND [VersionNo] = 2").AsInt());

  // Six zones and the end entry fill the information table.
  for (int z = 5; z < 9; ++z)
    m_db->Execute("INSERT INTO [HazardZones] ([JobID], [VersionNo], [ZoneNo]) VALUES (8, 1, " + std::to_string(z) + ")");
  CZQFCUZoneHazardInfo info(kJob, 1, 2);
  info.BuildData();
  EXPECT_EQ(7, info.GetEntryCount());
  // A seventh zone would leave no room for the end entry, so the build stops with error 210.
  m_db->Execute("INSERT INTO [HazardZones] ([JobID], [VersionNo], [ZoneNo]) VALUES (8, 1, 9)");
  EXPECT_STRUCT_ERROR(info.BuildData(), 210, "");
}

// A hazard zone's label fills its 40-character field whatever its bytes and
// comes back whole; one of 41 characters is refused, never cut.
TEST_F(ArchiveOnlyStructs, HazardZoneLabelsCountCharacters) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // One character that takes two bytes in UTF-8 and one in CP1252. Forty of them are 80 bytes as
  // text but fill just 40 bytes of the field.
  const std::string e = "\xC3\xA9";
  struct Case {
    std::string tag;
    bool built;
  } cases[] = {{repeat(e, 39), true}, {repeat(e, 40), true}, {repeat(e, 41), false}, {std::string(41, 'x'), false},
               {"Zone \xE6\xBC\xA2", false}};
  CZQVersionBuilder v = MakeJob(2, 4, 1, 1);
  v.Row("HazardZones", {{"ZoneNo", 0}, {"Tag", "x"}, {"Type", 1}});
  OpenDb();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    m_db->Execute("UPDATE [HazardZones] SET [Tag] = ? WHERE [JobID] = 8 AND [VersionNo] = 1", {CDaoVariant(c.tag)});
    CZQFCUZoneHazardInfo info(kJob, 1, 2);
    // The last case is short enough, but its final character has no CP1252 code, so it is refused
    // with the same error as a label that is too long.
    if (!c.built) {
      EXPECT_STRUCT_ERROR(info.BuildData(), 223, c.tag);
      continue;
    }
    info.BuildData();
    std::string bytes;
    ASSERT_TRUE(ZQToCP1252(c.tag, bytes));
    const uint8_t* entry = info.GetEntry(0);
    EXPECT_EQ(bytes + std::string(41 - bytes.size(), '\0'), std::string(entry, entry + 41));
    // Clears the zone that the previous case extracted, so the value read below is this case's
    // label.
    m_db->Execute("DELETE FROM [HazardZones] WHERE [JobID] = 8 AND [VersionNo] = 2");
    info.SetJob(kJob, 2);
    info.ExtractData();
    EXPECT_EQ(c.tag, m_db->GetValue("SELECT [Tag] FROM [HazardZones] WHERE [JobID] = 8 AND [VersionNo] = 2").AsText());
  }
}

TEST_F(ArchiveOnlyStructs, ZQ640CorrelationsIgnoreTheSpareCells) {
  CZQByteSwapDefault swap(1);
  CZQVersionBuilder v = MakeJob(1, 0, 2, 9);
  // A block covers eight outputs with one byte per cell, so output 8 is bit 0 of the second block,
  // and nine outputs need two blocks of 122 cells.
  v.IOCorr(1, 8);
  v.Row("StatusCorrs", {{"Status", 3}, {"OptCkt", 0}});
  OpenDb();
  CZQSCUPartitionMap map(kJob, 1, 1, 0x02000000, 0);
  map.BuildData();
  CZQFCU640Corrs corrs(kJob, 1, 0, &map, 0x02000000, 0);
  corrs.BuildData();
  EXPECT_EQ(2 * 122, corrs.GetEntryCount());
  EXPECT_EQ(0x01, corrs.GetImage()[122 + 1]);   // block 1, input 1, output 8
  EXPECT_EQ(0x01, corrs.GetImage()[60 + 3]);    // block 0, status 3, output 0
  std::vector<std::unique_ptr<CZQStruct>> loaded = RoundTrip({&map, &corrs});
  // Statuses 0 to 55 use cells 60 to 115, so cell 116 belongs to none. If extraction read it,
  // version 2 would gain rows that version 1 lacks and the comparison would fail.
  loaded[1]->GetImage()[60 + 56] = 0xFF;  // a spare cell
  loaded[1]->SetJob(kJob, 2);
  loaded[1]->ExtractData();
  for (const std::string& d : Compare({"IOCorrs", "StatusCorrs"})) ADD_FAILURE() << d;
}

TEST_F(ArchiveOnlyStructs, ZQ7000CorrelationLayouts) {
  struct Case {
    int32_t fw;
    uint8_t systemType;
    int units;
  } cases[] = {{0x02040000, 0, 2096}, {0x02040000, 1, 2096}, {0x02050000, 1, 3096},
               {0x02050000, 0, 1096}, {0x03000000, 0, 1112}, {0x03000000, 1, 3112}};
  // Nothing is built, so no database or map is needed: the firmware and system type settle the
  // layout. At 0x02040000 both system types have 2096 units; at 0x02050000 type 0 has 1096 and
  // type 1 has 3096, and 0x03000000 adds 16 to each.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fw);
    CZQFCUCorrs corrs(kJob, 1, 0, 0, nullptr, c.fw, c.systemType);
    EXPECT_EQ(c.units, corrs.GetBlockUnits());
    EXPECT_LE(static_cast<size_t>(corrs.GetMaxEntries()), corrs.GetImageCapacity());
  }
}

// The plain remote-switch table serves no panel and is never built here: it
// only comes in from archives that other installations wrote. This one writes
// such a table (under the plain class's name) with the 640 form's entries.
class CArchivedPlainRemSw : public CZQFCURemSw {
public:
  using CZQFCURemSw::CZQFCURemSw;
  // Keeps the last entry for the end marker. The class declares no runtime class of its own, which
  // is why the archive names it after its base.
  int GetUsableEntries() const override { return GetMaxEntries() - 1; }
};

TEST_F(ArchiveOnlyStructs, PlainZoneProcessTableRemoteSwitchesAnd640Labels) {
  CZQByteSwapDefault swap(1);
  constexpr int32_t fw = 0x01080000;
  MakeJob(2, 6, 2, 1);
  // Version 2 gets the same zone with other values, 255 and 0, so the comparison passes only if
  // extraction replaces them with 4 and 1.
  m_fx.Db().Exec("INSERT INTO [OutputZones] ([JobID], [VersionNo], [CktNo], [DevAddr], [ProcessType], [Silenceable])"
                 " VALUES (8, 1, 0, 1, 4, 1), (8, 2, 0, 1, 255, 0)");
  OpenDb();
  CZQSCUOptZnProcessInfo zones(kJob, 1, 2, fw, 6);
  CArchivedPlainRemSw sw(kJob, 1, 2, 0, fw, 6);
  CZQDSU640IptCktInfo ipt(kJob, 1, 2, 0, fw, 6);
  CZQDSU640OptCktInfo opt(kJob, 1, 2, 0, fw, 6);
  CZQDSU640CktLabels labels(kJob, 1, 2, 0, 6, &ipt, &opt);
  // The circuit tables stand before the labels that point to them. They are thus built first and,
  // once loaded, have already moved to version 2 when the labels are extracted.
  const CZQStructList list = {&zones, &sw, &ipt, &opt, &labels};
  for (CZQStruct* s : list) s->BuildData();
  EXPECT_EQ(4, labels.GetEntryCount());  // three tags and the end entry
  EXPECT_EQ(1, sw.GetEntryCount());  // the end entry only
  std::vector<std::unique_ptr<CZQStruct>> loaded = RoundTrip(list);
  ASSERT_EQ(loaded.size(), list.size());
  EXPECT_STREQ(loaded[1]->GetRuntimeClass()->m_pszClassName, "CZQFCURemSw");
  for (auto& s : loaded) {
    SCOPED_TRACE(s->GetName());
    s->SetJob(kJob, 2);
    s->ExtractData();
  }
  for (const std::string& d : Compare({"OutputZones", "InputCircuits", "OutputCircuits"})) ADD_FAILURE() << d;
}

}  // namespace
