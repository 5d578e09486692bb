// The partition map: the fixed table of the product, system type and
// firmware with the job's counts of circuits, zones and groups.
#include <gtest/gtest.h>

#include "core/ZQStrings.h"
#include "structs/ZQSCUPartitionMap.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

constexpr int16_t kJob = 7;

// Every member has a default, so a test names just the rows it needs, in the order of declaration
// as C++ demands of designated initializers.
struct Counts {
  std::vector<int> inputs = {};   // CktNo of each input circuit
  std::vector<int> outputs = {};  // CktNo of each output circuit
  int outputZones = 0;
  int hazardZones = 0;
  int bypassGroups = 0;
};

class PartitionMapTest : public StructDbTest {
protected:
  // Removes the sample jobs and builds one job with version 1. Circuits take the numbers given, so
  // a test can leave gaps, while zones and groups are made by count. The database is opened last,
  // once all rows are in; a test that changes a row later has to close and reopen it around the
  // change.
  void MakeJob(int productType, const Counts& c) {
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Partition job", productType).AddVersion(1);
    v.Loop(0, 5, 0, 0);
    for (int n : c.inputs)
      v.Row("InputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2304}, {"ProcessType", 0}});
    for (int n : c.outputs)
      v.Row("OutputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2308}, {"ProcessType", 0}});
    for (int i = 0; i < c.outputZones; ++i) v.OutputZone(i + 1, 0);
    for (int i = 0; i < c.hazardZones; ++i) v.Row("HazardZones", {{"ZoneNo", i}});
    for (int i = 0; i < c.bypassGroups; ++i) v.Row("BypGrps", {{"BypGrpNo", i}});
    OpenDb();
  }
  // The entries as (first, count) pairs in host order.
  static std::vector<std::pair<int, int>> Pairs(const CZQSCUPartitionMap& m) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < m.GetEntryCount(); ++i)
      pairs.emplace_back(m.GetTypeStart(static_cast<uint8_t>(i)), m.GetTypeCount(static_cast<uint8_t>(i)));
    return pairs;
  }
};

TEST_F(PartitionMapTest, TableKWithTheInputCountInPanelByteOrder) {
  MakeJob(5, {.inputs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
  for (bool swap : {true, false}) {
    SCOPED_TRACE(swap);
    CZQByteSwapDefault byteSwap(swap ? 1 : 0);
    CZQSCUPartitionMap m(kJob, 1, 5, 0x01080000, 3);
    m.BuildData();
    EXPECT_TRUE(m.IsValid());
    ASSERT_EQ(60, m.GetEntryCount());
    const std::vector<uint8_t> image = Image(m);
    // Entries 0 to 31 are zero.
    EXPECT_EQ(std::vector<uint8_t>(32 * 4, 0), std::vector<uint8_t>(image.begin(), image.begin() + 32 * 4));
    // Entry 32: 0,10; entry 33: 600,0 (0x0258); entry 34: 904 (0x0388),75; entry 59: 1186 (0x04A2),0.
    const auto at = [&](int entry) { return std::vector<uint8_t>(image.begin() + entry * 4, image.begin() + entry * 4 + 4); };
    // An entry is two 16-bit words, start then count, and the swap acts within each word: 904 is
    // 0x0388, stored as 03 88 or 88 03. The start of 600 at entry 33 is the table's own number and
    // does not follow from the ten inputs before it.
    if (swap) {
      EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 10}), at(32));
      EXPECT_EQ((std::vector<uint8_t>{0x02, 0x58, 0, 0}), at(33));
      EXPECT_EQ((std::vector<uint8_t>{0x03, 0x88, 0, 75}), at(34));
      EXPECT_EQ((std::vector<uint8_t>{0x04, 0xA2, 0, 0}), at(59));
    } else {
      EXPECT_EQ((std::vector<uint8_t>{0, 0, 10, 0}), at(32));
      EXPECT_EQ((std::vector<uint8_t>{0x58, 0x02, 0, 0}), at(33));
      EXPECT_EQ((std::vector<uint8_t>{0x88, 0x03, 75, 0}), at(34));
      EXPECT_EQ((std::vector<uint8_t>{0xA2, 0x04, 0, 0}), at(59));
    }
    // The getters answer in host order whichever way the image is stored. Read unconverted on a
    // little-endian host, the swapped bytes 0, 10 would give 2560.
    EXPECT_EQ(10, m.GetTypeCount(CZQSCUPartitionMap::INPUT_CIRCUITS));
    EXPECT_EQ(0, m.GetTypeCount(CZQSCUPartitionMap::OUTPUT_CIRCUITS));
  }
  CZQSCUPartitionMap m(kJob, 1, 5, 0x01080000, 3);
  EXPECT_EQ(34, m.GetCfgID());
  EXPECT_EQ("gSCUPartitionMap", m.GetName());
  EXPECT_EQ(4, m.GetEntrySize());
  EXPECT_EQ(0, m.GetTypeCount(CZQSCUPartitionMap::INPUT_CIRCUITS));  // not built yet
}

TEST_F(PartitionMapTest, TableLCountsZonesAndGroupsAndTheHighestCircuits) {
  // Gaps in the circuit numbers do not matter: the span is the highest CktNo + 1.
  MakeJob(5, {.inputs = {0, 7}, .outputs = {3, 20}, .outputZones = 3, .hazardZones = 2, .bypassGroups = 1});
  CZQSCUPartitionMap m(kJob, 1, 5, 0x01080000, 4);
  m.BuildData();
  const auto pairs = Pairs(m);
  ASSERT_EQ(60u, pairs.size());
  // Inputs 0 and 7 give a count of 8, outputs 3 and 20 give 21, though each kind has only two
  // rows. Zones and groups are counted by their rows instead.
  EXPECT_EQ(std::make_pair(0, 8), pairs[32]);
  EXPECT_EQ(std::make_pair(954, 21), pairs[33]);
  EXPECT_EQ(std::make_pair(1756, 3), pairs[48]);
  EXPECT_EQ(std::make_pair(2011, 0), pairs[52]);  // product type 5 has no hazard zones
  EXPECT_EQ(std::make_pair(2045, 1), pairs[59]);
  // The job has nothing that adds up to 7 or 9: these counts come from the fixed table and must
  // pass through unchanged.
  EXPECT_EQ(std::make_pair(1675, 7), pairs[40]);
  EXPECT_EQ(std::make_pair(2036, 9), pairs[58]);

  // The hazard zones of a job of a product without hazard zones (types 4
  // to 6) are not sent; a ZQ-6400 job's are.
  for (const auto& [product, zones] : {std::pair{6, 0}, std::pair{4, 0}, std::pair{2, 2}}) {
    SCOPED_TRACE(product);
    // The product type is changed in the job row and passed to the map as well, so the two agree.
    // The database is closed while the fixture writes the row and opened again before the map is
    // built.
    CloseDb();
    m_fx.Db().Exec("UPDATE [Jobs] SET [ProductType] = ?1 WHERE [JobID] = ?2",
                   {static_cast<long long>(product), static_cast<long long>(kJob)});
    OpenDb();
    CZQSCUPartitionMap p(kJob, 1, static_cast<uint16_t>(product), 0x01080000, 4);
    p.BuildData();
    // Only the count depends on the product. The start stays at 2011 even where no hazard zones
    // are sent, and the output zones of entry 48 keep their count of 3.
    EXPECT_EQ(std::make_pair(2011, zones), Pairs(p)[52]);
    EXPECT_EQ(std::make_pair(1756, 3), Pairs(p)[48]);
  }

  // System type 3 (table K) ignores zones and groups.
  CZQSCUPartitionMap k(kJob, 1, 5, 0x01080000, 3);
  k.BuildData();
  EXPECT_EQ(0, k.GetTypeCount(48));
  EXPECT_EQ(0, k.GetTypeCount(52));
  EXPECT_EQ(0, k.GetTypeCount(59));
}

TEST_F(PartitionMapTest, ProductType1CountsBypassGroupsAfterV1_0) {
  MakeJob(1, {.bypassGroups = 4});
  struct Case {
    int32_t fw;
    uint8_t systemType;
    int groups;
    // The start of entry 33 differs between the tables, 378, 126 or 60, so it shows which of them
    // was chosen.
    std::pair<int, int> entry33;
  };
  const Case cases[] = {
      {0x01000000, 2, 0, {378, 0}},  // V1.0: table H's 65 replaced by 0
      {0x01010000, 2, 4, {378, 0}},  // V1.1 counts them
      {0x01010000, 1, 4, {126, 0}},  // table I
      {0x01010000, 0, 4, {60, 0}},   // table J
  };
  for (const Case& c : cases) {
    // The low bytes of these firmware numbers are zero, so adding the system type gives each case
    // a trace value of its own, such as 16842754 for 0x01010000 with type 2.
    SCOPED_TRACE(c.fw + c.systemType);
    CZQSCUPartitionMap m(kJob, 1, 1, c.fw, c.systemType);
    m.BuildData();
    EXPECT_EQ(60, m.GetEntryCount());
    EXPECT_EQ(c.groups, m.GetTypeCount(59));
    EXPECT_EQ(c.entry33, Pairs(m)[33]);
  }
}

TEST_F(PartitionMapTest, ProductType0TablesByFirmwareAndSystemType) {
  MakeJob(0, {.inputs = {4}});
  struct Case {
    int32_t fw;
    uint8_t systemType;
    int entries;
    std::pair<int, int> last;   // the last entry
    std::pair<int, int> entry42;
  };
  // The firmware chooses the table first, and from 0x02050000 on the system type matters too, as D
  // and F show. A and B agree in the start of entry 42 but not in its count, 8 against 3, and the
  // start of their last entry differs by the same 5.
  const Case cases[] = {
      {0x00070000, 0, 47, {1350, 8}, {1214, 8}},   // A
      {0x01000000, 0, 47, {1345, 8}, {1214, 3}},   // B
      {0x02040000, 0, 48, {1855, 75}, {1715, 3}},  // C
      {0x02050000, 0, 48, {1022, 25}, {884, 3}},   // D
      {0x02050000, 1, 48, {2541, 75}, {2378, 3}},  // F
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fw + c.systemType);
    const int asserts = theApp.GetAssertCount();
    CZQSCUPartitionMap m(kJob, 1, 0, c.fw, c.systemType);
    m.BuildData();
    // A firmware with a table of its own must raise no internal error; the loop after this one
    // covers those that do.
    EXPECT_EQ(asserts, theApp.GetAssertCount());
    const auto pairs = Pairs(m);
    ASSERT_EQ(static_cast<size_t>(c.entries), pairs.size());
    EXPECT_EQ(c.last, pairs.back());
    EXPECT_EQ(c.entry42, pairs[42]);
    // The single input has number 4, so its span is 5 in each of the tables.
    EXPECT_EQ(5, pairs[32].second);
  }
  // From 0x02A0 the tables E and G, after an internal error.
  for (uint8_t systemType : {0, 1}) {
    CZQExpectAsserts traps;
    CZQSCUPartitionMap m(kJob, 1, 0, 0x02A00000, systemType);
    m.BuildData();
    // The error does not stop the build: a full map of 48 entries still comes out. Its last entry
    // starts 8 later than in D and F, 1030 against 1022 and 2549 against 2541, with the same
    // counts.
    EXPECT_GT(traps.Count(), 0);
    EXPECT_EQ(48, m.GetEntryCount());
    EXPECT_EQ(systemType == 0 ? std::make_pair(1030, 25) : std::make_pair(2549, 75), Pairs(m)[47]);
  }
}

TEST_F(PartitionMapTest, UnknownSystemTypeIsAnInternalErrorAndAnEmptyMap) {
  MakeJob(5, {});
  CZQExpectAsserts traps;
  CZQSCUPartitionMap m(kJob, 1, 5, 0x01080000, 9);
  // The build returns without throwing, so a caller sees the failure only by the empty map and the
  // error raised.
  m.BuildData();
  EXPECT_GT(traps.Count(), 0);
  EXPECT_EQ(0, m.GetEntryCount());
}

TEST_F(PartitionMapTest, ExtractWritesNothingAndDumpListsTheStoredWords) {
  // The expected text holds the words in unswapped order.
  CZQByteSwapDefault byteSwap(0);
  MakeJob(1, {.inputs = {0, 1}});
  CZQSCUPartitionMap m(kJob, 1, 1, 0x01000000, 0);
  CZQDumpText invalid;
  m.Dump(invalid);
  EXPECT_EQ("// ****gSCUPartitionMap <invalid>\n", invalid.m_text);

  m.BuildData();
  const auto before = Rows("SELECT COUNT(*) FROM InputCircuits");
  m.ExtractData();
  EXPECT_EQ(before, Rows("SELECT COUNT(*) FROM InputCircuits"));

  CZQDumpText dump;
  m.Dump(dump);
  const std::string& t = dump.m_text;
  // A find result of 0 means that the text begins with this piece, not merely that it contains it.
  EXPECT_EQ(0u, t.find("CFGDFLT SCU_PARTITION_ENTRY gSCUPartitionMapDflt[ MAX_CIRCUIT_TYPES ] = \n{\n"
                       "  {    0,    0 },  // 0 \n"));
  // The 2 is the span of inputs 0 and 1, and 60 is the start that table J gives to the outputs.
  EXPECT_NE(std::string::npos, t.find("  {    0,    2 },  // 32 \n  {   60,    0 },  // 33 \n"));
  EXPECT_NE(std::string::npos, t.find("  {  353,    0 },  // 59 \n};"));
  // The closing brace is the very end of the text, with no line break after it.
  EXPECT_EQ(t.size() - 2, t.rfind("};"));
}

}  // namespace
