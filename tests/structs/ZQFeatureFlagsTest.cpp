// The feature-flag word: the ZQ-640 layout of the product types in use and
// the product-type-0 layout that job archives can hold.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCU640FeatureFlags.h"
#include "structs/ZQSCU7000FeatureFlags.h"
#include "structs/ZQSCUFeatureFlags.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

constexpr int16_t kJob = 7;
constexpr int32_t kV2_0 = 0x02000000;
constexpr int32_t kV2_1 = 0x02010000;
constexpr int32_t kV2_2 = 0x02020000;
constexpr int32_t kV2_5 = 0x02050000;

std::vector<uint8_t> Bytes(uint32_t v, int size, bool bigEndian) {
  std::vector<uint8_t> out(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    const int shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
    out[static_cast<size_t>(i)] = static_cast<uint8_t>(v >> shift);
  }
  return out;
}

// A panel that answers with one flag word.
struct WordLink : IZQStructLink {
  explicit WordLink(std::vector<uint8_t> word) : w(std::move(word)) {}
  std::vector<uint8_t> w;
  void SendData(int, CFG_ID, const uint8_t*, int, int, int, int, CZQDlgAbort*) override {}
  void GetData(int, CFG_ID, uint8_t* b, int, int, int& n, int first, CZQDlgAbort*) override {
    // The panel holds the one entry: none past it.
    n = 0;
    if (first > 0) return;
    std::copy(w.begin(), w.end(), b);
    n = 1;
  }
};

class FeatureFlagsTest : public StructDbTest {
protected:
  // Job 7 with one version, its options row and CPU 0 (master type 8); the
  // settings are SQL assignments of [Options] and [CPUConfig].
  void MakeJob(int productType, const std::string& options, const std::string& cpu = "") {
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Flags job", productType).AddVersion(1);
    v.Options(0, 0).Cpu(0, 8);
    if (!options.empty()) m_fx.Db().Exec("UPDATE Options SET " + options + " WHERE JobID = 7");
    if (!cpu.empty()) m_fx.Db().Exec("UPDATE CPUConfig SET " + cpu + " WHERE JobID = 7");
    OpenDb();
  }
  // A second version of a job with an empty options row and CPU 0, for extraction.
  void AddTargetVersion(int jobID) {
    CloseDb();
    CZQJobBuilder(m_fx.Db(), jobID).AddVersion(2).Options(0, 0).Cpu(0, 8);
    OpenDb();
  }
  std::string Column(const std::string& table, const std::string& columns, int jobID, int versionNo) {
    const auto rows = Rows("SELECT " + columns + " FROM " + table + " WHERE JobID = " + std::to_string(jobID) +
                           " AND VersionNo = " + std::to_string(versionNo) + " AND " +
                           (table == "CPUConfig" ? "CPUNo = 0" : "1"));
    std::string out;
    for (const auto& row : rows)
      for (const auto& v : row) out += v + " ";
    return out;
  }
};

// [Options] columns of the ZQ-640 layout, in bit order.
const char* const k640Columns =
    "TwoStage, GARelay, MonAlert, FireDrill, ManSigSil, ClassAIpts, AutoAftHrs, ClassALoop, LCUDevFlash, "
    "DriftComp, AlmXmitSil, AutoDiscntCorr, WaterflowRetOp, ComSupvRelay, SignalCrtIso, PosAlmSeqGlobalFlag, "
    "ARBuzzSilence, SubsequentAlarmPerZone, COTakePriority";

TEST_F(FeatureFlagsTest, SampleJobsBuildTheZQ640WordInBothByteOrders) {
  // Job 1: FireDrill, ManSigSil, Printer, AutoAftHrs, LCUDevFlash,
  // AutoDiscntCorr, WaterflowRetOp, ARBuzzSilence (product type 5).
  // Job 2: FireDrill, ManSigSil, PortProtocol 0, ARBuzzSilence (6).
  OpenDb();
  const struct {
    int16_t job;
    uint32_t word;
  } jobs[] = {{1, 0x010C04D8}, {2, 0x01000058}};
  for (const auto& j : jobs) {
    for (int swap : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "job " << j.job << " swap " << swap);
      CZQByteSwapDefault flag(swap);
      CZQSCU640FeatureFlags f(j.job, 1, 0, 0x01080000);
      f.BuildData();
      EXPECT_TRUE(f.IsValid());
      EXPECT_EQ(1, f.GetEntryCount());
      EXPECT_EQ(4, f.GetEntrySize());
      EXPECT_EQ(Bytes(j.word, 4, swap), Image(f));
      EXPECT_FALSE(f.IsTwoStage());
      EXPECT_FALSE(f.IsPosAlmSeqGlobal());
    }
  }
}

TEST_F(FeatureFlagsTest, ZQ640BitsFromOptionsAndCPU) {
  struct Case {
    const char* options;
    const char* cpu;
    int product;
    uint32_t word;
  };
  const Case cases[] = {
      {"PortProtocol = 3", "", 5, 0x40},                     // printer protocol without a printer
      {"PortProtocol = 1", "", 5, 0},                        // no printer
      {"PortProtocol = 1", "Printer = 1", 5, 0x40},          // the CPU's printer
      {"PortProtocol = 1, DriftComp = 1", "", 5, 0},         // never sent
      {"PortProtocol = 1, TwoStage = 1, PosAlmSeqGlobalFlag = 1", "", 5, 0x00400001},
      {"PortProtocol = 1, ComSupvRelay = 1, SignalCrtIso = 1, AlmXmitSil = 1, ClassALoop = 1", "", 5,
       0x00310200},
      {"PortProtocol = 1, LongCode = 1, CodedSystem = 1, ClassATel = 1", "ReportFF = 1, IncrLampTest = 1", 5, 0},
      {"PortProtocol = 1, ARBuzzSilence = 1, SubsequentAlarmPerZone = 1, COTakePriority = 1", "", 6, 0x07000000},
      {"PortProtocol = 1, ARBuzzSilence = 1, SubsequentAlarmPerZone = 1, COTakePriority = 1", "", 2, 0},
  };
  CZQByteSwapDefault flag(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.options << " / " << c.cpu << " / product " << c.product);
    CloseDb();
    MakeJob(c.product, c.options, c.cpu);
    CZQSCU640FeatureFlags f(kJob, 1, 0, 0x01080000);
    f.BuildData();
    EXPECT_EQ(Bytes(c.word, 4, true), Image(f));
    EXPECT_EQ((c.word & 1) != 0, f.IsTwoStage());
    EXPECT_EQ((c.word & 0x400000) != 0, f.IsPosAlmSeqGlobal());
  }
}

TEST_F(FeatureFlagsTest, MissingRowsAreNoJobRecords) {
  MakeJob(5, "");
  CZQSCU640FeatureFlags noCpu(kJob, 1, 4, 0x01080000);
  EXPECT_STRUCT_ERROR(noCpu.BuildData(), 201, "CPUConfig");
  CloseDb();
  m_fx.Db().Exec("DELETE FROM Options WHERE JobID = 7");
  OpenDb();
  CZQSCU640FeatureFlags noOptions(kJob, 1, 0, 0x01080000);
  EXPECT_STRUCT_ERROR(noOptions.BuildData(), 201, "Options");
}

TEST_F(FeatureFlagsTest, ZQ640ExtractWritesOptionsAndRebuildsTheSameWord) {
  CZQByteSwapDefault flag(1);
  OpenDb();
  CZQSCU640FeatureFlags source(1, 1, 0, 0x01080000);
  source.BuildData();
  AddTargetVersion(1);

  CZQSCU640FeatureFlags received(1, 2, 0, 0x01080000);
  EXPECT_STRUCT_ERROR(received.ExtractData(), 213, "");
  // Received with bit 11 set, which the build never sets.
  WordLink link(Bytes(0x010C04D8 | 0x800, 4, true));
  received.ReceiveData(link);
  received.ExtractData();

  EXPECT_EQ("0 0 0 1 1 0 1 0 1 1 0 1 1 0 0 0 1 0 0 ", Column("Options", k640Columns, 1, 2));
  // Bit 6 goes back to the CPU's printer, so that a rebuild sends it
  // whatever the port protocol read later.
  EXPECT_EQ("1 ", Column("CPUConfig", "Printer", 1, 2));

  // Rebuilt: drift compensation is never sent, and bit 6 comes back: the
  // word of the source version.
  CZQSCU640FeatureFlags rebuilt(1, 2, 0, 0x01080000);
  rebuilt.BuildData();
  EXPECT_EQ(Image(source), Image(rebuilt));
}

TEST_F(FeatureFlagsTest, Type0LayoutWordSizeFollowsTheFirmware) {
  MakeJob(0, "TwoStage = 1, FireDrill = 1", "Printer = 1");
  const struct {
    int32_t firmware;
    int size;
  } cases[] = {{kV2_0, 2}, {kV2_1, 4}, {kV2_5, 4}};
  for (const auto& c : cases) {
    for (int swap : {1, 0}) {
      SCOPED_TRACE(testing::Message() << std::hex << c.firmware << " swap " << swap);
      CZQByteSwapDefault flag(swap);
      CZQSCU7000FeatureFlags f(kJob, 1, 0, c.firmware);
      f.BuildData();
      EXPECT_EQ(c.size, f.GetEntrySize());
      EXPECT_EQ(Bytes(0x0049, c.size, swap), Image(f));
      EXPECT_TRUE(f.IsTwoStage());
    }
  }
}

TEST_F(FeatureFlagsTest, Type0LayoutBits) {
  struct Case {
    const char* options;
    const char* cpu;
    int32_t firmware;
    uint32_t word;
  };
  const Case cases[] = {
      {"DriftComp = 1", "", kV2_2, 0x00040000},
      {"LongCode = 1, DelayCode = 1", "", kV2_5, 0},
      {"LongCode = 1, DelayCode = 1, CodedSystem = 1", "", kV2_5, 0x3000},
      {"ClassATel = 1, AlmXmitSil = 1, PortProtocol = 3", "ReportFF = 1, IncrLampTest = 1", kV2_5, 0x00034100},
      {"AutoDiscntCorr = 1, WaterflowRetOp = 1, ARBuzzSilence = 1", "", kV2_5, 0},  // product type 0
  };
  CZQByteSwapDefault flag(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    CloseDb();
    MakeJob(0, c.options, c.cpu);
    CZQSCU7000FeatureFlags f(kJob, 1, 0, c.firmware);
    f.BuildData();
    EXPECT_EQ(Bytes(c.word, 4, true), Image(f));
  }
}

TEST_F(FeatureFlagsTest, Type0LayoutRefusals) {
  // Sample job 1 with a Manual Enable switch on the DL5000 annunciator (CPU 2,
  // a switch of its 24-switch frame); with the Manual Enable Menu on that CPU
  // too the layout is refused.
  m_fx.Db().Exec("INSERT INTO SwComCtrl (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, SwType, Switch) VALUES "
                 "(1, 1, 2, 1, 1, 65, 13)");
  m_fx.Db().Exec("UPDATE CPUConfig SET ManEnableMenu = 1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2");
  OpenDb();
  CZQSCUFeatureFlags menu(1, 1, 0, 2, kV2_5);
  EXPECT_STRUCT_ERROR(menu.BuildData(), 219, "2");
  CloseDb();

  MakeJob(0, "DriftComp = 1");
  CZQSCU7000FeatureFlags early(kJob, 1, 0, kV2_1);
  EXPECT_STRUCT_ERROR(early.BuildData(), 207, "DriftComp");
  EXPECT_FALSE(early.IsValid());

  // Another product type or no firmware version is an internal error.
  CZQExpectAsserts traps;
  CZQSCUFeatureFlags wrong(kJob, 1, 2, 0, -1);
  EXPECT_STRUCT_ERROR(wrong.BuildData(), 207, "DriftComp");
  EXPECT_EQ(traps.Count(), 2);
}

TEST_F(FeatureFlagsTest, Type0ExtractWritesOptionsAndCPU) {
  // Product type 5: bits 24 to 26 are written back.
  CZQByteSwapDefault flag(1);
  OpenDb();
  AddTargetVersion(1);
  struct Case {
    int32_t firmware;
    uint32_t word;
    const char* options;  // TwoStage, MonAlert, LongCode, DelayCode, CodedSystem, ClassATel, DriftComp, ARBuzzSilence, COTakePriority
    const char* cpu;      // Printer, ReportFF, IncrLampTest, ManEnableMenu
  };
  const Case cases[] = {
      {kV2_5, 0x0506F145, "1 1 1 1 0 1 1 1 1 ", "1 1 1 1 "},
      {kV2_5, 0x00000800, "0 0 0 0 0 0 1 0 0 ", "0 0 0 0 "},   // bit 11 also means drift compensation
      {kV2_0, 0x00000104, "0 1 0 0 0 0 0 0 0 ", "0 1 0 0 "},   // the 16-bit word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    CZQSCUFeatureFlags f(1, 2, 0, 0, c.firmware);
    WordLink link(Bytes(c.word, f.GetEntrySize(), true));
    f.ReceiveData(link);
    f.ExtractData();
    EXPECT_EQ(c.options, Column("Options",
                                "TwoStage, MonAlert, LongCode, DelayCode, CodedSystem, ClassATel, DriftComp, "
                                "ARBuzzSilence, COTakePriority",
                                1, 2));
    EXPECT_EQ(c.cpu, Column("CPUConfig", "Printer, ReportFF, IncrLampTest, ManEnableMenu", 1, 2));
  }
}

TEST_F(FeatureFlagsTest, Type0ExtractLeavesProductBitsOfOtherProducts) {
  CZQByteSwapDefault flag(1);
  MakeJob(0, "");
  CloseDb();
  CZQJobBuilder(m_fx.Db(), kJob).AddVersion(2).Options(0, 0).Cpu(0, 8);
  m_fx.Db().Exec("UPDATE Options SET ARBuzzSilence = 1 WHERE JobID = 7 AND VersionNo = 2");
  OpenDb();
  CZQSCU7000FeatureFlags f(kJob, 2, 0, kV2_5);
  WordLink link(Bytes(0x04000001, 4, true));  // bit 26 and bit 0
  f.ReceiveData(link);
  f.ExtractData();
  EXPECT_EQ("1 1 0 ", Column("Options", "TwoStage, ARBuzzSilence, COTakePriority", kJob, 2));
}

TEST_F(FeatureFlagsTest, DumpText) {
  CZQByteSwapDefault flag(0);  // the C file is written from images in the PC's order
  OpenDb();
  CZQSCU640FeatureFlags f640(1, 1, 0, 0x01080000);
  CZQDumpText invalid;
  f640.Dump(invalid);
  EXPECT_EQ("// ****gSCUFeatureFlags <invalid>\n", invalid.m_text);
  f640.BuildData();
  CZQDumpText d640;
  f640.Dump(d640);
  EXPECT_EQ("CFGDFLT LWORD gSCUFeatureFlagsDflt = 0x010C04D8;\n\n", d640.m_text);

  CloseDb();
  MakeJob(0, "TwoStage = 1, FireDrill = 1", "Printer = 1");
  for (int32_t fw : {kV2_0, kV2_5}) {
    CZQSCU7000FeatureFlags f(kJob, 1, 0, fw);
    f.BuildData();
    CZQDumpText d;
    f.Dump(d);
    EXPECT_EQ(fw == kV2_0 ? "CFGDFLT WORD gSCUFeatureFlagsDflt = 0x0049;\n\n"
                          : "CFGDFLT LWORD gSCUFeatureFlagsDflt = 0x00000049;\n\n",
              d.m_text);
  }
}

TEST(FeatureFlags, ModelVariants) {
  CZQSCU7000FeatureFlags f7000(1, 1, 2, kV2_0);
  CZQSCU640FeatureFlags f640(1, 1, 3, kV2_0);
  EXPECT_EQ(0, f7000.GetProductType());
  EXPECT_EQ(1, f640.GetProductType());
  EXPECT_EQ(2, f7000.GetCPUNo());
  EXPECT_EQ(3, f640.GetCPUNo());
  EXPECT_EQ(2, f7000.GetEntrySize());
  EXPECT_EQ(4, f640.GetEntrySize());
  for (const CZQStruct* s : {static_cast<const CZQStruct*>(&f7000), static_cast<const CZQStruct*>(&f640)}) {
    EXPECT_EQ(35, s->GetCfgID());
    EXPECT_EQ("gSCUFeatureFlags", s->GetName());
    EXPECT_EQ(1, s->GetMaxEntries());
    EXPECT_EQ(0xFF, s->GetSystemType());
  }
}

// An archived word keeps its size: the entry size follows the firmware
// version loaded before the image.
TEST_F(FeatureFlagsTest, ArchiveRecordKeepsTheWordOfItsFirmware) {
  CZQByteSwapDefault flag(1);
  MakeJob(0, "TwoStage = 1, FireDrill = 1", "Printer = 1");
  for (int32_t fw : {kV2_0, kV2_5}) {
    SCOPED_TRACE(fw);
    CZQSCU7000FeatureFlags f(kJob, 1, 0, fw);
    f.BuildData();
    std::vector<uint8_t> out;
    {
      CZQObjArchive ar(out);
      ar.WriteObject(&f);
    }
    CZQStructRegistry classes;
    CZQObjArchive in(out, classes);
    std::unique_ptr<CZQObject> o(in.ReadObject(&CZQStruct::classCZQStruct));
    EXPECT_TRUE(in.AtEnd());
    auto* loaded = dynamic_cast<CZQSCU7000FeatureFlags*>(o.get());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(fw, loaded->GetFirmwareVersion());
    EXPECT_EQ(f.GetEntrySize(), loaded->GetEntrySize());
    EXPECT_EQ(Image(f), Image(*loaded));
    EXPECT_TRUE(loaded->IsValid());
  }
}

}  // namespace
