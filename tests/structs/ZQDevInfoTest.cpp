// The input and output device tables: entries built from the circuits of
// the sample job in both forms and byte orders, the address layouts, the
// sequence checks, extraction into a new version and back, and the
// C-source text.
#include "core/ZQDumpFile.h"
#include "structs/ZQSCU640IptDevInfo.h"
#include "structs/ZQSCU640OptDevInfo.h"
#include "structs/ZQSCU7000IptDevInfo.h"
#include "structs/ZQSCU7000OptDevInfo.h"
#include "structs/ZQSCUOptProcessInfo.h"
#include "products/ZQProductLimits.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kFw = 0x01080000;

// Fixture for the device tables. Its helpers read job 1 straight from the database with SQL, so a
// test can compare what a table object built or extracted with the rows themselves.
class DevInfo : public ZQSettingsDbTest {
protected:
  // Counts the circuit rows of job 1 in one version. The closing entry of the 640 forms is no row,
  // which is why their tests expect this count plus one.
  int Count(const std::string& table, int version = 1) {
    return static_cast<int>(Int("SELECT count(*) FROM [" + table + "] WHERE [JobID] = 1 AND [VersionNo] = " +
                                std::to_string(version)));
  }
  // Flattens the circuits into one comparable string, "CktNo,DevType,LoopNo,DevAddr" joined by
  // semicolons, as in "0,263,0,1". The process type is left out, so two versions that differ only
  // there compare equal.
  std::string Rows(const std::string& table, int version) {
    return Text("SELECT group_concat(r, ';') FROM (SELECT [CktNo] || ',' || [DevType] || ',' || [LoopNo] || ','"
                " || [DevAddr] AS r FROM [" + table + "] WHERE [JobID] = 1 AND [VersionNo] = " +
                std::to_string(version) + " ORDER BY [CktNo])");
  }
  // The loops of version 1 in version 2, as Get Job writes them before the
  // circuit tables: a device names a loop of the panel.
  void CopyLoops() {
    // The rows go through a temporary table because their version has to change before they can be
    // inserted beside the originals. The table is not dropped, so a second call on the same
    // connection would fail on the name.
    Exec("CREATE TEMP TABLE [Copy] AS SELECT * FROM [LoopConfig] WHERE [JobID] = 1 AND [VersionNo] = 1");
    Exec("UPDATE [Copy] SET [VersionNo] = 2");
    Exec("INSERT INTO [LoopConfig] SELECT * FROM [Copy]");
  }
};

// Builds the expected bytes of two-word entries. Without swap the low byte comes first: 2304 is
// 0x0900 and gives 00 09; with swap it gives 09 00. The casts drop what lies above the low eight
// bits.
Bytes Entries(std::initializer_list<std::pair<int, int>> words, bool swap) {
  Bytes b;
  for (const auto& [w1, w2] : words)
    for (int w : {w1, w2}) {
      b.push_back(static_cast<uint8_t>(swap ? w >> 8 : w));
      b.push_back(static_cast<uint8_t>(swap ? w : w >> 8));
    }
  return b;
}

TEST_F(DevInfo, ZQ640InputsInBothByteOrdersEndWithTheEmptyEntry) {
  const int n = Count("InputCircuits");
  for (int swap : {0, 1}) {
    g_bStructByteSwap = swap;
    CZQSCU640IptDevInfo d(kJob, kVersion, 5, kFw, 6);
    d.BuildData();
    ASSERT_TRUE(d.IsValid());
    ASSERT_EQ(n + 1, d.GetEntryCount());
    const Bytes image = Image(d);
    // The second word holds the loop in its top four bits and the address in the lower twelve:
    // 0x1001 is loop 1, address 1, and 0x10F4 is loop 1, address 244.
    EXPECT_EQ(Entries({{2304, 0x1001}, {2304, 0x1002}, {2305, 0x1003}, {2323, 0x10F4}}, swap),
              Bytes(image.begin(), image.begin() + 16));
    // The closing entry has device type 0xFFFF and address 0. Both words read the same in either
    // byte order, so one expectation serves both passes.
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0, 0}), Bytes(image.end() - 4, image.end()));
    EXPECT_EQ(39, d.GetCfgID());
    EXPECT_EQ("gSCUIptDevInfo", d.GetName());
  }
}

TEST_F(DevInfo, AddressLayoutFollowsTheFirmware) {
  Exec("DELETE FROM [InputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] > 1");
  // Circuit 1 is loop 1, address 2. Firmware 0x02030000 packs it as four loop bits and twelve
  // address bits, 0x1002; from 0x02040000 loop and address take a byte each, 0x0102.
  struct Case {
    int32_t firmware;
    int word;
  } cases[] = {{0x02030000, 0x1002}, {0x02040000, 0x0102}};
  for (const Case& c : cases) {
    g_bStructByteSwap = 0;
    CZQSCU7000IptDevInfo d(kJob, kVersion, c.firmware, 0);
    d.BuildData();
    // Two circuits give two entries: the 7000 form adds no closing entry, unlike the 640 form.
    ASSERT_EQ(2, d.GetEntryCount());
    EXPECT_EQ(2304, d.GetDevType(1));
    EXPECT_EQ(c.word, d.GetAddrWord(1)) << std::hex << c.firmware;
  }
}

TEST_F(DevInfo, GapsEmptyTablesAndBadRows) {
  // Renumbering circuit 2 to 100 keeps the number of rows but leaves a hole after circuit 1, so
  // the build has to check the sequence and not just the count.
  Exec("UPDATE [InputCircuits] SET [CktNo] = 100 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 2");
  CZQSCU640IptDevInfo d(kJob, kVersion, 5, kFw, 6);
  const CZQError e = Thrown([&] { d.BuildData(); });
  EXPECT_EQ(7, e.GetCode());
  EXPECT_EQ("CktNo", e.GetInfo());
  EXPECT_FALSE(d.IsValid());

  // 9999 is above 4095, the largest address twelve bits can hold. The build must refuse it, since
  // the excess would run into the loop bits of the word.
  Exec("UPDATE [OutputCircuits] SET [DevAddr] = 9999 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 1");
  CZQSCU640OptDevInfo o(kJob, kVersion, 5, kFw, 6);
  const CZQError bad = Thrown([&] { o.BuildData(); });
  EXPECT_EQ(9, bad.GetCode());
  EXPECT_EQ("DevAddr", bad.GetLocation());

  Exec("DELETE FROM [InputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1");
  // Deleting the inputs also removes the gap made above. The same object builds again, so an
  // earlier failed build does not block a later one.
  d.BuildData();
  EXPECT_EQ(1, d.GetEntryCount());
  CZQSCU7000IptDevInfo plain(kJob, kVersion, 0x02090000, 0);
  plain.BuildData();
  // With no circuits the 7000 form has no entries at all, while the 640 form above still has its
  // closing one. The dump then gives size 0 but keeps one zero entry, so that the C initializer is
  // not empty.
  EXPECT_EQ(0, plain.GetEntryCount());
  ZQCollectDump dump;
  plain.Dump(dump);
  EXPECT_EQ("CFGDFLT WORD gSCUIptDevInfoDfltSz = 0;\n"
            "CFGDFLT SCU_DEV_INFO_ENTRY gSCUIptDevInfoDflt[ MAX_IPT_CKTS ]\n"
            " = { { 0, 0 } };\n",
            dump.m_text);
}

// A circuit whose loop, device type, process type or switch names no row of
// the reference tables (a job database of another release, a damaged file)
// is refused naming the circuit and the field, wherever it stands: the
// table's join would leave it out of the table without a word when it is
// the last, and call the numbering broken when it is not.
TEST_F(DevInfo, ACircuitTheReferenceTablesDoNotKnowIsRefusedNamingIt) {
  // The field column is the name the error reports, which can differ from the database column: a
  // bad [DevType] is reported as "DeviceType". Only the input cases include a remote switch.
  const struct {
    const char* table;
    const char* change;
    const char* field;
  } cases[] = {
      {"InputCircuits", "[DevType] = 9999", "DeviceType"},
      {"InputCircuits", "[LoopNo] = 77", "LoopNo"},
      {"InputCircuits", "[ProcessType] = 200", "ProcessType"},
      {"InputCircuits", "[RemoteSw] = 999", "RemoteSw"},
      {"OutputCircuits", "[DevType] = 9999", "DeviceType"},
      {"OutputCircuits", "[LoopNo] = 77", "LoopNo"},
      {"OutputCircuits", "[ProcessType] = 200", "ProcessType"},
  };
  for (const auto& c : cases) {
    const bool input = std::string(c.table) == "InputCircuits";
    // Circuits are numbered from 0, so Count - 1 is the last one. The two positions cover a bad
    // row with others after it and a bad row at the end.
    for (const int cktNo : {1, Count(c.table) - 1}) {
      SCOPED_TRACE(std::string(c.table) + " " + c.change + " at " + std::to_string(cktNo));
      // The savepoint confines the damage to one pass, so the next case starts from intact rows.
      Exec("SAVEPOINT bad_row");
      Exec(std::string("UPDATE [") + c.table + "] SET " + c.change + " WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = " +
           std::to_string(cktNo));
      CZQSCU640IptDevInfo in640(kJob, kVersion, 5, kFw, 6);
      CZQSCU640OptDevInfo out640(kJob, kVersion, 5, kFw, 6);
      CZQSCU7000IptDevInfo in7000(kJob, kVersion, 0x02090000, 0);
      // The 7000 output table gets this object by pointer, so it has to be declared first and
      // outlive that table.
      CZQSCUOptProcessInfo process(kJob, kVersion, 0, 0x02090000, 0);
      CZQSCU7000OptDevInfo out7000(kJob, kVersion, &process, 0x02090000, 0);
      for (CZQStruct* table : input ? std::vector<CZQStruct*>{&in640, &in7000} : std::vector<CZQStruct*>{&out640, &out7000}) {
        const CZQError e = Thrown([&] { table->BuildData(); });
        EXPECT_EQ(input ? ZQERR_BAD_INPUT_CIRCUIT : ZQERR_BAD_OUTPUT_CIRCUIT, e.GetCode()) << table->GetName();
        EXPECT_EQ(c.field, e.GetLocation()) << table->GetName();
        EXPECT_NE(e.GetErrorMessage().find("circuit number " + std::to_string(cktNo)), std::string::npos)
            << e.GetErrorMessage();
        EXPECT_FALSE(table->IsValid());
      }
      // ROLLBACK TO undoes the update but leaves the savepoint open; RELEASE then removes it, so
      // savepoints do not pile up over the passes.
      Exec("ROLLBACK TO bad_row");
      Exec("RELEASE bad_row");
    }
  }
}

// On loop 0 of this job the 640 output table stores the address less one, so address 1 becomes
// 0x0000 and address 4 becomes 0x0003. Loop 1 is not shifted: 0x1014 is address 20.
TEST_F(DevInfo, ZQ640OutputsOnALoopOfType5CountFromZero) {
  g_bStructByteSwap = 0;
  CZQSCU640OptDevInfo o(kJob, kVersion, 5, kFw, 6);
  o.BuildData();
  ASSERT_EQ(Count("OutputCircuits") + 1, o.GetEntryCount());
  EXPECT_EQ(514, o.GetDevType(0));
  EXPECT_EQ(0x0000, o.GetAddrWord(0));  // loop 0, address 1
  EXPECT_EQ(0x0003, o.GetAddrWord(3));
  EXPECT_EQ(0x1014, o.GetAddrWord(4));  // loop 1 keeps its address
  EXPECT_EQ(40, o.GetCfgID());
}

TEST_F(DevInfo, ExtractionAppendsTheCircuitsAndBuildsTheSame) {
  CopyLoops();
  CZQSCU640IptDevInfo d(kJob, kVersion, 5, kFw, 6);
  CZQSCU640OptDevInfo o(kJob, kVersion, 5, kFw, 6);
  d.BuildData();
  o.BuildData();
  // Copies are taken now because the same two objects are built again further down, which replaces
  // their contents.
  const Bytes inputs = Image(d), outputs = Image(o);
  // SetJob changes only where the next call reads or writes; the image built from version 1 stays
  // valid and is what ExtractData stores into version 2.
  d.SetJob(kJob, kNewVersion);
  o.SetJob(kJob, kNewVersion);
  d.ExtractData();
  o.ExtractData();
  EXPECT_EQ(Rows("InputCircuits", 1), Rows("InputCircuits", 2));
  EXPECT_EQ(Rows("OutputCircuits", 1), Rows("OutputCircuits", 2));  // 514 on loop 0 at 1 again
  // An entry carries just a device type and an address word, so extraction cannot know the process
  // type. It writes 255 as a placeholder and sets Silenceable to 1, and the count shows this for
  // each input.
  EXPECT_EQ(Count("InputCircuits"), Int("SELECT count(*) FROM [InputCircuits] WHERE [JobID] = 1 AND"
                                        " [VersionNo] = 2 AND [ProcessType] = 255 AND [Silenceable] = 1"));
  // The process tables fill in the process types before the next build.
  for (const char* table : {"InputCircuits", "OutputCircuits"})
    Exec(std::string("UPDATE [") + table + "] AS n SET [ProcessType] = (SELECT o.[ProcessType] FROM [" + table +
         "] AS o WHERE o.[JobID] = 1 AND o.[VersionNo] = 1 AND o.[CktNo] = n.[CktNo])"
         " WHERE n.[JobID] = 1 AND n.[VersionNo] = 2");
  d.BuildData();
  o.BuildData();
  EXPECT_EQ(inputs, Image(d));
  EXPECT_EQ(outputs, Image(o));

  // This object was never built, so there is no image to extract and the call fails with 213.
  CZQSCU640IptDevInfo none(kJob, kNewVersion, 5, kFw, 6);
  EXPECT_EQ(213, Thrown([&] { none.ExtractData(); }).GetCode());
}

TEST_F(DevInfo, DumpOfASmallOutputTable) {
  g_bStructByteSwap = 0;
  // Only output 0 remains, so the dump has two entries: 514 (0x0202) at stored address 0, and the
  // closing 0xFFFF.
  Exec("DELETE FROM [OutputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] > 0");
  CZQSCU640OptDevInfo o(kJob, kVersion, 5, kFw, 6);
  o.BuildData();
  ZQCollectDump dump;
  o.Dump(dump);
  EXPECT_EQ("CFGDFLT WORD gSCUOptDevInfoDfltSz = 2;\n"
            "CFGDFLT SCU_DEV_INFO_ENTRY gSCUOptDevInfoDflt[ MAX_OPT_CKTS ]\n"
            " = {\n"
            "   { 0x0202, 0x0000 },  // 0\n"
            "   { 0xFFFF, 0x0000 },  // 1\n"
            "   };",
            dump.m_text);
}

// Types 264 and 265 form a pair whose addresses lie 200 apart: 5 and 205 are accepted, 5 and 206
// fail with 220. The failed rebuild also takes away the validity the first build gave.
TEST_F(DevInfo, DualAddressDevicesNeedTheirPartner) {
  Exec("UPDATE [InputCircuits] SET [DevType] = 264, [DevAddr] = 5 WHERE [JobID] = 1 AND [VersionNo] = 1"
       " AND [CktNo] = 12");
  Exec("UPDATE [InputCircuits] SET [DevType] = 265, [DevAddr] = 205 WHERE [JobID] = 1 AND [VersionNo] = 1"
       " AND [CktNo] = 13");
  CZQSCU640IptDevInfo d(kJob, kVersion, 5, kFw, 6);
  d.BuildData();
  EXPECT_EQ(265, d.GetDevType(13));
  Exec("UPDATE [InputCircuits] SET [DevAddr] = 206 WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] = 13");
  EXPECT_EQ(220, Thrown([&] { d.BuildData(); }).GetCode());
  EXPECT_FALSE(d.IsValid());
}

TEST_F(DevInfo, PanelSwitchesSitOnTheSwitchLoopFromFirmware2) {
  // Circuit 0 and three switch inputs of a panel's own switches (no sample
  // job holds one: the ZQ-6400-KR displays take no zone switch).
  Exec("DELETE FROM [InputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] >= 1");
  // Numbers 1 to 3 follow circuit 0 without a gap, so the sequence check passes. The rows say loop
  // 0, address 0; the loop in the built word must come from somewhere else.
  for (int ckt = 1; ckt <= 3; ++ckt)
    Exec("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], [ProcessType],"
         " [Silenceable], [Tag], [PrimDevAddr]) VALUES (1, 1, " + std::to_string(ckt) + ", 0, 0, 1024, 1, 1,"
         " 'Panel Switch " + std::to_string(ckt) + "', -1)");
  CZQSCU7000IptDevInfo d(kJob, kVersion, 0x02090000, 0);
  d.BuildData();
  ASSERT_EQ(4, d.GetEntryCount());
  // The expected loop comes from the product limits and not from the row. Only its low byte
  // counts, as it fills the high byte of the address word; the address byte stays 0.
  const int loop = CZQProductLimits::GetProductLimit(ZQLimit::LOOP_NO_SWITCH, 0, 0, 0x02090000) & 0xFF;
  EXPECT_EQ(1024, d.GetDevType(1));
  EXPECT_EQ(loop << 8, d.GetAddrWord(1));

  // Firmware 0x01090000 has no place for type 1024, so the build is refused with code 8 instead of
  // storing the row's loop 0.
  CZQSCU7000IptDevInfo old(kJob, kVersion, 0x01090000, 0);
  const CZQError e = Thrown([&] { old.BuildData(); });
  EXPECT_EQ(8, e.GetCode());
  EXPECT_EQ("m_DevType", e.GetLocation());
}

TEST_F(DevInfo, OldFirmwareKnowsRelayModulesAsType262) {
  Exec("UPDATE [OutputCircuits] SET [DevType] = 263, [ProcessType] = 15 WHERE [JobID] = 1 AND [VersionNo] = 1"
       " AND [CktNo] = 0");
  Exec("DELETE FROM [OutputCircuits] WHERE [JobID] = 1 AND [VersionNo] = 1 AND [CktNo] > 0");
  for (int swap : {0, 1}) {
    g_bStructByteSwap = swap;
    // 263 is 0x0107 and 262 is 0x0106. Firmware 0x00070000 gets 262 in place of 263, expected as
    // 06 01 in both byte orders, while the 263 of 0x00080000 follows the swap flag.
    struct Case {
      int32_t firmware;
      Bytes devType;
    } cases[] = {{0x00070000, {0x06, 0x01}},
                 {0x00080000, swap ? Bytes{0x01, 0x07} : Bytes{0x07, 0x01}}};
    for (const Case& c : cases) {
      CZQSCUOptProcessInfo proc(kJob, kVersion, 0, c.firmware, 0);
      CZQSCU7000OptDevInfo o(kJob, kVersion, &proc, c.firmware, 0);
      o.BuildData();
      ASSERT_EQ(1, o.GetEntryCount());
      EXPECT_EQ(c.devType, Bytes(o.GetImage(), o.GetImage() + 2)) << std::hex << c.firmware;
    }
  }
  // Read back as 263 when the output's process type is 15.
  CopyLoops();
  CZQSCUOptProcessInfo proc(kJob, kVersion, 0, 0x00070000, 0);
  // The process table must hold data before extraction: the stored 262 alone does not tell the two
  // types apart, and process type 15 is what turns it back into 263. The swap flag is still 1 from
  // the loop's last pass.
  proc.BuildData();
  CZQSCU7000OptDevInfo o(kJob, kVersion, &proc, 0x00070000, 0);
  o.BuildData();
  o.SetJob(kJob, kNewVersion);
  o.ExtractData();
  EXPECT_EQ("0,263,0,1", Rows("OutputCircuits", 2));
}

TEST_F(DevInfo, WrongSystemTypeGivesNoImage) {
  // Catches the assertions so the test can go on and count them. The total of one below means the
  // 7000 table raised one and the 640 table none.
  CZQExpectAsserts traps;
  CZQSCU7000IptDevInfo d(kJob, kVersion, 0x02050000, 3);
  EXPECT_EQ(nullptr, d.GetImage());
  CZQSCU640IptDevInfo any(kJob, kVersion, 5, kFw, 1);  // the 640 forms skip the check
  EXPECT_NE(nullptr, any.GetImage());
  EXPECT_EQ(traps.Count(), 1);
}

// A link that counts calls in both directions and reports zero bytes received, so a refusal can be
// shown to happen before the link is touched.
struct CountingLink : IZQStructLink {
  void SendData(int, CFG_ID, const uint8_t*, int, int, int, int, CZQDlgAbort*) override { ++calls; }
  void GetData(int, CFG_ID, uint8_t*, int, int, int& count, int, CZQDlgAbort*) override {
    ++calls;
    count = 0;
  }
  int calls = 0;
};

struct TextSink : IZQTextSink {
  void AppendText(const std::string& text) override { m_text += text; }
  std::string m_text;
};

TEST_F(DevInfo, ARefusedImageIsNeitherSentNorReadNorPrinted) {
  CZQSCU7000IptDevInfo d(kJob, kVersion, 0x02090000, 0);
  d.BuildData();
  // The build succeeded with a fitting system type. Changing the product afterwards makes the
  // finished image unacceptable, so sending, receiving and dumping must each check again and not
  // rely on the build.
  d.SetProduct(0, 0x02090000, 3);  // system type 3 does not fit product type 0
  CZQExpectAsserts traps;
  CountingLink link;
  EXPECT_THROW(d.SendData(link, 0), CZQError);
  EXPECT_THROW(d.ReceiveData(link), CZQError);
  EXPECT_EQ(0, link.calls);
  EXPECT_FALSE(d.IsValid());
  TextSink sink;
  d.HexDump(sink);
  // The dump still writes something: position 0 means that its text begins with a line break.
  EXPECT_EQ(0u, sink.m_text.find("\r\n"));
  EXPECT_GT(traps.Count(), 0);
}

}  // namespace
