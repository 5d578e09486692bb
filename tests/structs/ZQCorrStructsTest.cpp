// The correlation lists, zone correlations, output-zone process table,
// remote switches and rates of the ZQ-6400-KR family on small job versions:
// the bit positions of the cells, the blocks in use, the row errors, the
// uncorrelated-input warning and the extraction of hazard positions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ZQWarnErrList.h"
#include "structs/ZQFCU900Corrs.h"
#include "structs/ZQFCURates.h"
#include "structs/ZQFCURemSw.h"
#include "structs/ZQFCUZoneCorrs.h"
#include "structs/ZQSCUOptZnProcessInfo.h"
#include "structs/ZQSCUPartitionMap.h"
#include "tests/structs/ZQStructDbTest.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Builds the correlation, zone, remote-switch and rate tables from small job versions and checks
// their images down to single bits. MakeJob() writes the circuits, a test adds its own rows, and
// Open() then opens the database and builds the partition map that the correlation lists point to,
// so rows needed by a build go in before Open(). A correlation is one bit: the source picks the
// cell, and the target picks the block and the bit, 32 targets to a block. Other tests cover rows
// that stop a build, warnings that do not, and the C source that Dump() writes.
constexpr int16_t kJob = 7;
constexpr int32_t kFw = 0x01080000;

class CorrStructs : public StructDbTest {
protected:
  // Job 7, version 1 of a ZQ-6400-KR (system type 6) with `inputs` input
  // and `outputs` output circuits on the I/O loop.
  CZQVersionBuilder MakeJob(int inputs, int outputs, int zones = 0) {
    // The inputs get process type 3, which is not an alarm type, so leaving them uncorrelated
    // raises no warning. A test that needs alarm inputs passes 0 and adds its own.
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Corr job", 5).AddVersion(1);
    v.Options(6, 21).Cpu(0, 8).Loop(0, 5, 0, 0);
    for (int n = 0; n < inputs; ++n)
      v.Row("InputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2304}, {"ProcessType", 3}});
    for (int n = 0; n < outputs; ++n)
      v.Row("OutputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2308}, {"ProcessType", 0}});
    for (int z = 0; z < zones; ++z) v.OutputZone(z + 1, 0);
    return v;
  }
  void Open() {
    OpenDb();
    // Replaces the map of an earlier Open(), so a list that was given the old one must not be used
    // after this.
    m_map = std::make_unique<CZQSCUPartitionMap>(kJob, 1, 2, kFw, 6);
    m_map->BuildData();
  }
  static uint32_t Cell(const CZQStruct& s, int block, int units, int cell) {
    // A cell is four bytes, read here high byte first, so the test has to build with the swap on.
    // Cell 5 of block 1 with 1277 units starts at byte 4 * (1277 + 5) = 5128.
    const uint8_t* p = s.GetImage() + 4 * (block * units + cell);
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }
  static int Rows(CZQDatabase& db, const std::string& sql) { return static_cast<int>(db.GetValue(sql).AsInt()); }
  std::unique_ptr<CZQSCUPartitionMap> m_map;
};

// A block has 954 input cells, 56 status cells from 954, 12 hazard cells from 1010 and 255 zone
// cells from 1022. Output 40 is in block 1 (40 / 32) at bit 8, so status 3 sets 0x00000100 in cell
// 954 + 3 = 957. Hazard outputs of CorrType 3 use cells 1010 to 1015 by zone position and those of
// CorrType 4 the next six, so position 1 gives 1011 and 1017.
TEST_F(CorrStructs, BitPositionsOfTheCorrelationList) {
  CZQByteSwapDefault swap(1);
  // Inputs 0..5, outputs 0..40; hazard zones 2 and 4.
  CZQVersionBuilder v = MakeJob(6, 41);
  v.IOCorr(5, 32);
  for (int i = 0; i < 5; ++i) v.IOCorr(i, 0);
  v.Row("StatusCorrs", {{"Status", 3}, {"OptCkt", 40}});
  v.Row("HazardZones", {{"ZoneNo", 2}}).Row("HazardZones", {{"ZoneNo", 4}});
  v.Row("HazardOptCkts", {{"ZoneNo", 4}, {"CktNo", 33}, {"CorrType", 3}});
  v.Row("HazardOptCkts", {{"ZoneNo", 4}, {"CktNo", 34}, {"CorrType", 4}});
  // A job of product type 5 sends no hazard zones: the hazard cells stay
  // empty. A ZQ-6400 job's hazard zones have them.
  Open();
  {
    // The inner scope ends this list before the second Open() replaces the map it points to.
    CZQFCU900Corrs none(kJob, 1, 0, m_map.get(), kFw, 6);
    none.BuildData();
    EXPECT_EQ(0u, Cell(none, 1, 1277, 1011));
    EXPECT_EQ(0u, Cell(none, 1, 1277, 1017));
    // The ordinary correlation is still there, so the empty hazard cells above are not the result
    // of an empty block.
    EXPECT_EQ(1u, Cell(none, 1, 1277, 5));
  }
  CloseDb();
  m_fx.Db().Exec("UPDATE [Jobs] SET [ProductType] = 2 WHERE [JobID] = ?1", {static_cast<long long>(kJob)});
  Open();
  CZQFCU900Corrs corrs(kJob, 1, 0, m_map.get(), kFw, 6);
  corrs.BuildData();
  ASSERT_TRUE(corrs.IsValid());
  // 41 outputs: two blocks.
  EXPECT_EQ(2 * 1277, corrs.GetEntryCount());
  struct Case {
    const char* what;
    int block, cell;
    uint32_t value;
  } cases[] = {
      {"input 5 to output 32", 1, 5, 0x00000001},
      {"input 0 to output 0", 0, 0, 0x00000001},
      {"status 3 to output 40", 1, 957, 0x00000100},
      {"hazard zone 4 (position 1) releases output 33", 1, 1011, 0x00000002},
      {"hazard zone 4, CorrType 4, output 34", 1, 1017, 0x00000004},
      {"nothing else in cell 5 of block 0", 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value, Cell(corrs, c.block, 1277, c.cell));
  }
  // The panel receives the cell of input 5 as 00 00 00 01.
  const uint8_t* p = corrs.GetImage() + 4 * (1277 + 5);
  EXPECT_EQ((Bytes{0, 0, 0, 1}), Bytes(p, p + 4));

  // Extraction gives the hazard outputs the position as zone number.
  CloseDb();
  // Version 2 gets its circuits first, as the list carries correlations and not the circuits they
  // join.
  CZQJobBuilder(m_fx.Db(), kJob).AddVersion(2);
  for (int n = 0; n < 41; ++n)
    m_fx.Version(kJob, 2).Row("OutputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2308}});
  for (int n = 0; n < 6; ++n)
    m_fx.Version(kJob, 2).Row("InputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2304}});
  m_fx.CloseDb();
  OpenDb();
  corrs.SetJob(kJob, 2);
  corrs.ExtractData();
  // Five inputs to output 0 and input 5 to output 32.
  EXPECT_EQ(6, Rows(*m_db, "SELECT COUNT(*) FROM [IOCorrs] WHERE [JobID] = 7 AND [VersionNo] = 2"));
  EXPECT_EQ(1, Rows(*m_db, "SELECT COUNT(*) FROM [IOCorrs] WHERE [VersionNo] = 2 AND [IptCkt] = 5 AND [OptCkt] = 32"));
  EXPECT_EQ(1, Rows(*m_db, "SELECT COUNT(*) FROM [StatusCorrs] WHERE [VersionNo] = 2 AND [Status] = 3 AND [OptCkt] = 40"));
  EXPECT_EQ(1, Rows(*m_db, "SELECT COUNT(*) FROM [HazardOptCkts] WHERE [VersionNo] = 2 AND [ZoneNo] = 1 AND [CktNo] = 33"
                           " AND [CorrType] = 3"));
  EXPECT_EQ(1, Rows(*m_db, "SELECT COUNT(*) FROM [HazardOptCkts] WHERE [VersionNo] = 2 AND [ZoneNo] = 1 AND [CktNo] = 34"
                           " AND [CorrType] = 4"));
}

TEST_F(CorrStructs, NoOutputsStillSendOneBlockAndTheZoneBlocks) {
  CZQByteSwapDefault swap(1);
  // No outputs but 41 zones: the output list keeps its minimum of one block, while the zone list
  // needs two, 2 * 1277 = 2554 cells.
  CZQVersionBuilder v = MakeJob(8, 0, 41);
  v.Row("IptOptZnCorrs", {{"IptCkt", 7}, {"OptZnCkt", 0}});
  v.Row("IptOptZnCorrs", {{"IptCkt", 7}, {"OptZnCkt", 40}});
  // These rows give zones 0 and 40 an output. Without them input 7 would be correlated to empty
  // zones, which stops the build of the output list.
  v.Row("OptZnCorrs", {{"OptCkt", 0}, {"OptZnCkt", 0}});
  v.Row("OptZnCorrs", {{"OptCkt", 0}, {"OptZnCkt", 40}});
  Open();
  CZQFCU900Corrs corrs(kJob, 1, 0, m_map.get(), kFw, 6);
  corrs.BuildData();
  EXPECT_EQ(1277, corrs.GetEntryCount());
  // The zone cells follow the 1022 input, status and hazard cells, so zone 40 is cell 1062, and
  // its output 0 is bit 0.
  EXPECT_EQ(0x00000001u, Cell(corrs, 0, 1277, 1022 + 40));

  CZQFCUZoneCorrs zones(kJob, 1, 0, m_map.get(), kFw, 6);
  zones.BuildData();
  EXPECT_EQ(2554, zones.GetEntryCount());
  // Input 7 is cell 7 in both blocks. Zone 0 is bit 0 of block 0, and zone 40 is bit 8 of block 1.
  EXPECT_EQ(0x00000001u, Cell(zones, 0, 1277, 7));
  // The second block lies 1277 cells on, as sent and extracted.
  EXPECT_EQ(0x00000100u, Cell(zones, 1, 1277, 7));
}

TEST_F(CorrStructs, RowErrorsStopTheBuild) {
  // The numbers tried are the first ones past each limit: inputs run from 0 to 953, outputs to
  // 957, statuses to 55 and zones to 254. The limit itself must therefore be refused.
  struct Case {
    const char* what;
    const char* table;
    std::vector<std::pair<std::string, ZQSqlValue>> row;
    bool zoneTable;
    int code;
    std::string info;
  } cases[] = {
      {"input 954", "IOCorrs", {{"IptCkt", 954}, {"OptCkt", 0}}, false, 202,
       "[IOCorrs]: 'IptCkt' must be less than MAX_IPT_CKTS (954)"},
      {"output 958", "IOCorrs", {{"IptCkt", 0}, {"OptCkt", 958}}, false, 202,
       "[IOCorrs]: 'OptCkt' must be less than MAX_OPT_CKTS (958)"},
      {"status 56", "StatusCorrs", {{"Status", 56}, {"OptCkt", 0}}, false, 202,
       "[StatusCorrs]: 'Status' must be less than MAX_STAT (56)"},
      {"output zone 255", "OptZnCorrs", {{"OptCkt", 0}, {"OptZnCkt", 255}}, false, 202,
       "[OptZnCorrsSet]: 'OptZnCkt' must be less than MAX_OPT (255)"},
      {"zone correlation to zone 255", "IptOptZnCorrs", {{"IptCkt", 0}, {"OptZnCkt", 255}}, true, 202,
       "[IptOptZnCorrs]: 'OptZnCkt' must be less than FCU_MAX_OPT_ZN (255)"},
      {"zone correlation status 56", "StatusOptZnCorrs", {{"Status", 56}, {"OptZnCkt", 0}}, true, 202,
       "[StatusOptZnCorrs]: 'Status' must be less than MAX_STAT (56)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseDb();
    CZQVersionBuilder v = MakeJob(1, 1, 1);
    // Zone 0 gets an output, so that an empty zone cannot be what stops the build in place of the
    // row under test.
    v.Row("OptZnCorrs", {{"OptCkt", 0}, {"OptZnCkt", 0}});
    CZQSqliteDb& db = m_fx.Db();
    std::string cols = "[JobID], [VersionNo]", vals = "7, 1";
    std::vector<ZQSqlValue> values;
    // Column names cannot be bound as parameters, so they go into the statement text and the
    // values are bound. The value is stored before its placeholder is written, which makes the
    // numbers start at ?1.
    for (const auto& [name, value] : c.row) {
      cols += ", [" + name + "]";
      values.push_back(value);
      vals += ", ?" + std::to_string(values.size());
    }
    db.Exec("INSERT INTO [" + std::string(c.table) + "] (" + cols + ") VALUES (" + vals + ")", values);
    Open();
    std::unique_ptr<CZQStruct> s;
    if (c.zoneTable)
      s = std::make_unique<CZQFCUZoneCorrs>(kJob, 1, 0, m_map.get(), kFw, 6);
    else
      s = std::make_unique<CZQFCU900Corrs>(kJob, 1, 0, m_map.get(), kFw, 6);
    EXPECT_STRUCT_ERROR(s->BuildData(), c.code, c.info);
    EXPECT_FALSE(s->IsValid());
  }
}

TEST_F(CorrStructs, AnInputCorrelatedToAnEmptyZoneStopsTheBuild) {
  CZQVersionBuilder v = MakeJob(1, 1, 1);
  // Zone 0 exists but has no row in OptZnCorrs, so the input would activate nothing. That is an
  // error, not a warning.
  v.Row("IptOptZnCorrs", {{"IptCkt", 0}, {"OptZnCkt", 0}});
  Open();
  CZQFCU900Corrs corrs(kJob, 1, 0, m_map.get(), kFw, 6);
  // Caught by hand because only a part of the message is compared. The failure line is reached
  // when the build does not throw.
  try {
    corrs.BuildData();
    ADD_FAILURE() << "built";
  } catch (const CZQError& e) {
    EXPECT_EQ(239, e.GetCode());
    EXPECT_NE(std::string::npos, e.GetErrorMessage().find("correlated to an empty output zone"));
  }
}

TEST_F(CorrStructs, UncorrelatedAlarmInputsAreWarnedOnce) {
  CZQVersionBuilder v = MakeJob(0, 1, 1);
  // Input 0: alarm, uncorrelated; input 1: alarm, correlated to a zone;
  // input 2: alarm with an output; input 3: not an alarm input.
  for (int n = 0; n < 4; ++n)
    v.Row("InputCircuits",
          {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2304}, {"ProcessType", n == 3 ? 3 : 0}});
  v.Row("IptOptZnCorrs", {{"IptCkt", 1}, {"OptZnCkt", 0}});
  v.Row("OptZnCorrs", {{"OptCkt", 0}, {"OptZnCkt", 0}});
  v.IOCorr(2, 0);
  Open();
  // The list belongs to the application and outlives a test, so it is emptied before the build and
  // again at the end. Otherwise the count of one would include entries from elsewhere.
  theApp.GetWarnErrList().Reset();
  CZQFCU900Corrs corrs(kJob, 1, 0, m_map.get(), kFw, 6);
  corrs.BuildData();
  // The warning for input 0 leaves the table valid, so it can still be sent.
  EXPECT_TRUE(corrs.IsValid());
  ASSERT_EQ(1u, theApp.GetWarnErrList().GetCount());
  const CZQWarnErrList::Entry& w = theApp.GetWarnErrList().GetEntries()[0];
  EXPECT_EQ(CZQWarnErrList::Warning, w.kind);
  EXPECT_NE(std::string::npos, w.text.find("is not correlated to any signal output")) << w.text;
  EXPECT_NE(std::string::npos, w.text.find("loop 0")) << w.text;
  theApp.GetWarnErrList().Reset();
}

TEST_F(CorrStructs, OutputZoneProcessTable) {
  CZQVersionBuilder v = MakeJob(0, 0);
  v.Row("OutputZones", {{"CktNo", 0}, {"DevAddr", 1}, {"ProcessType", 2}, {"Silenceable", 0}, {"AuxReset", 0}});
  v.Row("OutputZones", {{"CktNo", 1}, {"DevAddr", 2}, {"ProcessType", 5}, {"Silenceable", 1}, {"AuxReset", 0}});
  v.Row("OutputZones", {{"CktNo", 3}, {"DevAddr", 4}, {"ProcessType", 7}, {"Silenceable", 0}, {"AuxReset", 1}});
  Open();
  CZQSCU640OptZnProcessInfo table(kJob, 1, 2, kFw, 6);
  table.BuildData();
  // The process type is in the low bits, with 0x10 added for Silenceable and 0x40 for AuxReset: 5
  // becomes 0x15 and 7 becomes 0x47. Circuit 2 has no row and stays 0xFF. The last 0xFF is the end
  // entry, which the plain table below does not have.
  EXPECT_EQ((Bytes{0x02, 0x15, 0xFF, 0x47, 0xFF}), Image(table));
  CZQSCUOptZnProcessInfo plain(kJob, 1, 2, kFw, 6);
  plain.BuildData();
  EXPECT_EQ((Bytes{0x02, 0x15, 0xFF, 0x47}), Image(plain));
  EXPECT_EQ(255, plain.GetMaxEntries());
  EXPECT_EQ(256, table.GetMaxEntries());
  CZQDumpText dump;
  table.Dump(dump);
  EXPECT_NE(std::string::npos, dump.m_text.find("   0x15,  // 1\n"));
}

TEST_F(CorrStructs, NoOutputZones) {
  MakeJob(0, 0);
  Open();
  CZQSCU640OptZnProcessInfo table(kJob, 1, 2, kFw, 6);
  table.BuildData();
  // With no zones the 640 form still has its end entry, while the plain form has no entries at
  // all.
  EXPECT_EQ((Bytes{0xFF}), Image(table));
  CZQSCUOptZnProcessInfo plain(kJob, 1, 2, kFw, 6);
  plain.BuildData();
  EXPECT_EQ(0, plain.GetEntryCount());
}

TEST_F(CorrStructs, RemoteSwitches) {
  CZQByteSwapDefault swap(1);
  CZQVersionBuilder v = MakeJob(0, 0);
  v.Row("InputCircuits", {{"CktNo", 7}, {"LoopNo", 0}, {"DevAddr", 8}, {"DevType", 2304}, {"ProcessType", 8},
                          {"RemoteSw", 1}});
  v.Row("InputCircuits", {{"CktNo", 12}, {"LoopNo", 0}, {"DevAddr", 13}, {"DevType", 2304}, {"ProcessType", 8},
                          {"RemoteSw", 3}});
  Open();
  CZQFCU640RemSw sw(kJob, 1, 2, 0, kFw, 6);
  sw.BuildData();
  // An entry is two 16-bit words, the circuit number and the switch value, so circuit 12 with
  // value 3 is 00 0C 00 03. Four bytes of 0xFF end the list.
  EXPECT_EQ((Bytes{0, 7, 0, 1, 0, 0x0C, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF}), Image(sw));
  EXPECT_EQ(32, sw.GetMaxEntries());
  EXPECT_EQ(31, sw.GetUsableEntries());
}

TEST_F(CorrStructs, AsManyRemoteSwitchesAsTheTableHolds) {
  CZQVersionBuilder v = MakeJob(0, 0);
  // Fifty switches are more than the 31 usable entries of one form and exactly what the other
  // holds.
  for (int n = 0; n < 50; ++n)
    v.Row("InputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2304}, {"ProcessType", 8}});
  Open();
  // The ZQ-640-family form keeps its last of 32 entries for the end marker.
  CZQFCU640RemSw sw(kJob, 1, 2, 0, kFw, 6);
  EXPECT_STRUCT_ERROR(sw.BuildData(), 214, "31");
  // The ZQ-7000 form of V2.4 holds 50 and counts no end entry.
  CZQFCU7000RemSw old(kJob, 1, 0, 0x02040000, 0);
  old.BuildData();
  EXPECT_EQ(50, old.GetEntryCount());
}

TEST_F(CorrStructs, RatesAndAVersionWithoutOptions) {
  MakeJob(0, 0);
  m_fx.Db().Exec("UPDATE [Options] SET [GARate] = 4, [PSRate] = 9 WHERE [JobID] = 7");
  Open();
  CZQFCUGARate ga(kJob, 1, 0);
  CZQFCUPSRate ps(kJob, 1, 0);
  ga.BuildData();
  ps.BuildData();
  EXPECT_EQ(4, ga.GetRate());
  EXPECT_EQ(9, ps.GetRate());
  CZQDumpText dump;
  ga.Dump(dump);
  ps.Dump(dump);
  EXPECT_EQ("CFGDFLT BYTE gFCUGARateDflt = 4;\nCFGDFLT BYTE gFCUPSRateDflt = 9;\n", dump.m_text);

  // The two rates differ when the options row is missing: GARate stops with error 201, but PSRate
  // builds as valid with rate 0. It held 9 before, so the 0 shows that the build replaced the old
  // value.
  m_db->Execute("DELETE FROM [Options] WHERE [JobID] = 7");
  EXPECT_STRUCT_ERROR(ga.BuildData(), 201, "");
  ps.BuildData();
  EXPECT_TRUE(ps.IsValid());
  EXPECT_EQ(0, ps.GetRate());
}

}  // namespace

namespace {

TEST_F(CorrStructs, CSourceOfTheCorrelationLists) {
  // The swap is off here, unlike in the tests that read cells byte by byte, and the dump is
  // expected to print bit 0 as 0x00000001.
  CZQByteSwapDefault swap(0);
  CZQVersionBuilder v = MakeJob(1, 1, 1);
  v.IOCorr(0, 0);
  v.Row("IptOptZnCorrs", {{"IptCkt", 0}, {"OptZnCkt", 0}});
  v.Row("OptZnCorrs", {{"OptCkt", 0}, {"OptZnCkt", 0}});
  Open();
  CZQFCU900Corrs corrs(kJob, 1, 0, m_map.get(), kFw, 6);
  CZQFCUZoneCorrs zones(kJob, 1, 0, m_map.get(), kFw, 6);
  CZQDumpText invalid;
  // Before a build this dump writes nothing, not even a line that marks the table as invalid.
  corrs.Dump(invalid);
  EXPECT_EQ("", invalid.m_text);
  corrs.BuildData();
  zones.BuildData();
  CZQDumpText dump;
  corrs.Dump(dump);
  // A position of 0 means that the text begins with this header. Input 0 to output 0 is bit 0 of
  // the first cell.
  EXPECT_EQ(0u, dump.m_text.find("CFGDFLT WORD gFCU640CorrsSz = 1277;\nCFGDFLT FCU_CORR_ENTRY_640 gFCU640Corrs"
                                 "[MAX_FCU_CORRS_640] =\n  {\n  { { 0x00000001,0x00000000,"));
  // One block: 954 input, 56 status, 12 hazard and 255 zone cells.
  size_t cells = 0;
  // Counts the cells by their 0x prefix, and each search starts one character after the last hit
  // so that it moves on.
  for (size_t at = dump.m_text.find("0x"); at != std::string::npos; at = dump.m_text.find("0x", at + 1)) ++cells;
  EXPECT_EQ(1277u, cells);
  EXPECT_EQ("  },  };\n", dump.m_text.substr(dump.m_text.size() - 9));
  CZQDumpText zoneDump;
  zones.Dump(zoneDump);
  EXPECT_EQ(0u, zoneDump.m_text.find("CFGDFLT WORD gFCUZnCorrsSz = 1277;\nCFGDFLT FCU_ZONE_CORR_ENTRY gFCUZnCorrs"
                                     "[MAX_ZN_CORRS] =\n  {\n  { { 0x00000001,"));
}

}  // namespace
