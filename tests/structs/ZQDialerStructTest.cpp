// The dialer structures: the images built from [DialerConfig], the coded
// settings, the account texts, the C-source text and the extraction of
// received tables into a new job version.
#include <cstring>
#include <memory>

#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQDCUAccnt.h"
#include "structs/ZQDCUPanelOper.h"
#include "structs/ZQDCURingDet.h"
#include "structs/ZQDCUTelcoSetting.h"
#include "structs/ZQDCUTimeOper.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQSettingsDbTest.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture with one filled dialer row. Several values are picked to give a mistake away: 258 is
// 0x0102 and 600 is 0x0258, so their bytes differ and a wrong byte order shows, and the two
// telephone lines have opposite Tone and Wait flags, so exchanged lines show too.
class DialerStructs : public ZQSettingsDbTest {
protected:
  // The base SetUp must run first: the UPDATE changes only a row that already exists and would add
  // none.
  void SetUp() override {
    ZQSettingsDbTest::SetUp();
    Exec("UPDATE [DialerConfig] SET [AccountID1] = '123456', [Telephone1] = '0015550142', [ReportFormat1] = 3,"
         " [AccountID2] = 'AB', [Telephone2] = '', [ReportFormat2] = 258, [Tone1] = 1, [Wait1] = 0, [Tone2] = 0,"
         " [Wait2] = 1, [AlarmReport] = 3, [SupvReport] = 5, [TrblReport] = 4, [ACLossDelay] = 600,"
         " [Retries] = 7, [RingDetCount] = 3, [AutoTestHour] = 23, [AutoTestMin] = 45, [CellTest] = 1,"
         " [CellTestDay] = 12, [Mode] = 2, [Enable] = 1, [AuxDisc] = 0 WHERE [JobID] = 1 AND [VersionNo] = 1");
  }
  // The five structures in the order the structure set makes them.
  std::vector<std::unique_ptr<CZQStruct>> All(int16_t version) {
    // The tests reach the structures by position: 0 panel operation, 1 and 2 the two accounts, 3
    // ring detection, 4 time operation, 5 telephone settings. The order also matters for
    // extraction, because the panel structure adds the row of a new version that the later ones
    // write into.
    std::vector<std::unique_ptr<CZQStruct>> list;
    list.emplace_back(new CZQDCUPanelOper(kJob, version));
    list.emplace_back(new CZQDCUAccnt(kJob, version, 1));
    list.emplace_back(new CZQDCUAccnt(kJob, version, 2));
    list.emplace_back(new CZQDCURingDet(kJob, version));
    list.emplace_back(new CZQDCUTimeOper(kJob, version));
    list.emplace_back(new CZQDCUTelcoSetting(kJob, version));
    return list;
  }
};

// 16-bit words in the panel's (swap) or the PC's order.
Bytes Words(std::initializer_list<uint16_t> values, bool swap) {
  // With swap the high byte goes first: 258 gives 01 02, without it 02 01. The cast keeps the low
  // eight bits, so no masking is needed.
  Bytes out;
  for (uint16_t v : values) {
    out.push_back(static_cast<uint8_t>(swap ? v >> 8 : v));
    out.push_back(static_cast<uint8_t>(swap ? v : v >> 8));
  }
  return out;
}

// A text field of fixed size, filled up with zeros: "AB" in 8 bytes is the two letters and six
// zeros. The text must not be longer than size, since the copy goes by the length of the text
// alone.
Bytes Field(const char* text, size_t size) {
  Bytes out(size, 0);
  std::memcpy(out.data(), text, std::strlen(text));
  return out;
}

// Joins the parts without padding, so an account image comes to 8 + 20 + 2 = 30 bytes.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(DialerStructs, ImagesInBothByteOrders) {
  for (int swap : {0, 1}) {
    // The byte order is a global flag. It is set before the structures are made, so that
    // construction, build and comparison all run under the same order.
    g_bStructByteSwap = swap;
    auto list = All(kVersion);
    for (auto& s : list) {
      s->BuildData();
      EXPECT_TRUE(s->IsValid());
      EXPECT_EQ(1, s->GetEntryCount());
      EXPECT_EQ(CZQStruct::NO_CPU, s->GetCPUNo());
      EXPECT_EQ(CZQStruct::NO_PRODUCT, s->GetProductType());
    }
    // The trouble priority (4) stands before the supervisory one (5), unlike the order of the
    // columns in the fixture's UPDATE. Flags are coded 1 for set and 2 for clear: AuxDisc 0 gives
    // the fourth word 2, Enable 1 gives the last word 1.
    EXPECT_EQ(Words({3, 4, 5, 2, 1, 2, 1, 1}, swap), Image(*list[0]));
    EXPECT_EQ(Concat({Field("123456", 8), Field("0015550142", 20), Words({3}, swap)}), Image(*list[1]));
    EXPECT_EQ(Concat({Field("AB", 8), Field("", 20), Words({258}, swap)}), Image(*list[2]));
    // The ring count is stored as a bit mask: 3 becomes 1 << 3 = 8.
    EXPECT_EQ(Words({8}, swap), Image(*list[3]));
    EXPECT_EQ(Words({600, 12, 23, 45}, swap), Image(*list[4]));
    // Both dial words come first, then both dial tone words, then the retries. Tone1 = 1 and Tone2
    // = 0 give 1, 2; Wait1 = 0 and Wait2 = 1 give 2, 1.
    EXPECT_EQ(Words({1, 2, 2, 1, 7}, swap), Image(*list[5]));
  }
}

TEST_F(DialerStructs, IdsNamesAndSizes) {
  struct Case {
    CZQStruct* s;
    int id;
    const char* name;
    int size;
  };
  auto list = All(kVersion);
  // Both accounts share one name and differ only in their id, 200 and 201. The sizes follow from
  // the images: eight words are 16 bytes, four are 8 and five are 10. The table borrows its
  // pointers from list, which must outlive it.
  const Case cases[] = {{list[0].get(), 204, "gDCUPanelOper", 16}, {list[1].get(), 200, "gDCUAccnt", 30},
                        {list[2].get(), 201, "gDCUAccnt", 30},     {list[3].get(), 205, "gDCURingDetNum", 2},
                        {list[4].get(), 202, "gDCUTimeOper", 8},   {list[5].get(), 203, "gDCUTelcoSetting", 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.id, c.s->GetCfgID());
    EXPECT_EQ(c.name, c.s->GetName());
    EXPECT_EQ(c.size, c.s->GetEntrySize());
    EXPECT_EQ(1, c.s->GetMaxEntries());
    // Each class must be found in the registry under its runtime name, the lookup that goes from a
    // stored class name back to a class.
    EXPECT_NE(nullptr, CZQStructRegistry().FindClass(c.s->GetRuntimeClass()->m_pszClassName));
  }
}

// The new version has no row in [DialerConfig], so each build must end with 201 and leave the
// structure invalid, not filled with defaults.
TEST_F(DialerStructs, WithoutADialerRowNothingBuilds) {
  for (auto& s : All(kNewVersion)) {
    const CZQError e = Thrown([&] { s->BuildData(); });
    EXPECT_EQ(201, e.GetCode()) << s->GetName();
    EXPECT_FALSE(s->IsValid());
  }
}

// The cases stand on both sides of the limits. An account id of 6 characters passes and 7 are
// refused, although the field has 8 bytes; a telephone number of 19 passes and 20 are refused, as
// its 20 bytes must also hold the closing zero.
TEST_F(DialerStructs, AccountTexts) {
  struct Case {
    const char* id;
    const char* tel;
    int code;
  } cases[] = {
      {"1234567", "1", 210},
      {"1", "12345678901234567890", 210},
      {"654321", "1234567890123456789", 0},
      {"\xCE\xA9", "1", 223},  // a character without an 8-bit form
      {"\xC3\xA9", "1", 0},    // one with
  };
  for (const Case& c : cases) {
    m_db.Execute("UPDATE [DialerConfig] SET [AccountID1] = ?, [Telephone1] = ?", {c.id, c.tel});
    CZQDCUAccnt a(kJob, kVersion, 1);
    // Thrown hands back an error with code 0 when nothing is thrown, which is why the accepted
    // cases can be listed with code 0.
    const CZQError e = Thrown([&] { a.BuildData(); });
    EXPECT_EQ(c.code, e.GetCode()) << c.id;
    if (c.code == 223) {
      EXPECT_EQ("in Message:", e.GetLocation());
      EXPECT_EQ(c.id, e.GetInfo());
    }
    if (c.code == 0) {
      // The accepted ids are 6 and 2 bytes long, both under 7, so this reads byte 7, the last one
      // of the id field, which must still be zero.
      EXPECT_EQ(0, a.GetImage()[std::strlen(c.id) < 7 ? 7 : 0]);
    }
  }
  m_db.Execute("UPDATE [DialerConfig] SET [AccountID1] = ?", {"654321"});
  CZQDCUAccnt a(kJob, kVersion, 1);
  a.BuildData();
  EXPECT_EQ(Field("654321", 8), Bytes(a.GetImage(), a.GetImage() + 8));
}

// Counts 0 to 15 each become one bit, so 15 gives 0x8000. A count outside that range, such as 16,
// 40 or -1, gives the mask 0.
TEST_F(DialerStructs, RingDetectMask) {
  struct Case {
    int count;
    uint16_t mask;
  } build[] = {{0, 1}, {3, 8}, {15, 0x8000}, {16, 0}, {40, 0}, {-1, 0}};
  for (const Case& c : build) {
    Exec("UPDATE [DialerConfig] SET [RingDetCount] = " + std::to_string(c.count));
    CZQDCURingDet r(kJob, kVersion);
    r.BuildData();
    EXPECT_EQ(c.mask, r.GetWord(r.GetImage())) << c.count;
  }
  // The way back yields a count only for a mask with exactly one bit. Mask 9 has bits 0 and 3 set,
  // and mask 0 has none, so both give 16. Since 16 builds mask 0 again, that count survives a
  // round trip.
  const Case extract[] = {{3, 8}, {16, 9}, {16, 0}, {15, 0x8000}};
  for (const Case& c : extract) EXPECT_EQ(c.count, CZQDCURingDet::MaskToCount(c.mask)) << c.mask;
}

TEST_F(DialerStructs, ExtractIntoANewVersionAndBuildTheSameAgain) {
  auto list = All(kVersion);
  for (auto& s : list) {
    s->BuildData();
    // SetJob only points the structure at the other version; the image built from version 1 stays,
    // and ExtractData writes it there. The first structure of the list adds the row.
    s->SetJob(kJob, kNewVersion);
    s->ExtractData();
  }
  const char* columns[] = {"AccountID1", "Telephone1", "ReportFormat1", "AccountID2", "Telephone2",
                           "ReportFormat2", "Tone1", "Wait1", "Tone2", "Wait2", "AlarmReport", "SupvReport",
                           "TrblReport", "ACLossDelay", "Retries", "RingDetCount", "AutoTestHour", "AutoTestMin",
                           "CellTest", "CellTestDay", "Mode", "Enable", "AuxDisc"};
  for (const char* c : columns) {
    const std::string q = std::string("SELECT [") + c + "] FROM [DialerConfig] WHERE [JobID] = 1 AND [VersionNo] = ";
    // The columns are compared as text, one by one, so a failure names the column. This covers the
    // decoding as well: AuxDisc 0 went out as the word 2 and must come back as 0.
    EXPECT_EQ(Text(q + "1"), Text(q + "2")) << c;
  }
  auto again = All(kNewVersion);
  for (size_t i = 0; i < again.size(); ++i) {
    again[i]->BuildData();
    EXPECT_EQ(Image(*list[i]), Image(*again[i])) << again[i]->GetName();
  }
}

// With the cell test off, the day 5 in the row is left out of the image, so the day cannot be
// recovered from it later.
TEST_F(DialerStructs, CellTestClearMeansMobileDay0) {
  Exec("UPDATE [DialerConfig] SET [CellTest] = 0, [CellTestDay] = 5");
  CZQDCUTimeOper t(kJob, kVersion);
  t.BuildData();
  EXPECT_EQ(0, t.GetWord(t.GetImage() + 2));

  // The target row starts with the test on and day 9, so the zeros checked below can only come
  // from the extraction, not from defaults.
  Exec("INSERT INTO [DialerConfig] ([JobID], [VersionNo], [CellTest], [CellTestDay]) VALUES (1, 2, 1, 9)");
  t.SetJob(kJob, kNewVersion);
  t.ExtractData();
  EXPECT_EQ(0, Int("SELECT [CellTest] FROM [DialerConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
  EXPECT_EQ(0, Int("SELECT [CellTestDay] FROM [DialerConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
}

TEST_F(DialerStructs, CodedSettingsOtherThan1Or2AreRefused) {
  struct Case {
    bool panel;  // else the telephone settings
    // Position of the word in the image; its byte offset is twice this number.
    int word;
    uint16_t value;
    const char* info;
  } cases[] = {
      {true, CZQDCUPanelOper::AUX_BYPASS, 0, "DCUPanelOper.AuxBypass"},
      {true, CZQDCUPanelOper::ENABLE, 3, "DCUPanelOper.Enable"},
      // The priorities and the mode are bytes of the row: a wider word is
      // refused as it stands, never cut to another value.
      {true, CZQDCUPanelOper::ALARM_PRIO, 0x0103, "DCUPanelOper.AlarmReport 259"},
      {true, CZQDCUPanelOper::TBL_PRIO, 0x0104, "DCUPanelOper.TrblReport 260"},
      {true, CZQDCUPanelOper::SUPV_PRIO, 0x0105, "DCUPanelOper.SupvReport 261"},
      {true, CZQDCUPanelOper::MODE, 0x0102, "DCUPanelOper.Mode 258"},
      // 256 is the first word no byte holds: cut, it would become 0.
      {true, CZQDCUPanelOper::ALARM_PRIO, 0x0100, "DCUPanelOper.AlarmReport 256"},
      {true, CZQDCUPanelOper::MODE, 0x0100, "DCUPanelOper.Mode 256"},
      {false, 0, 0, "DCUTelcoSetting.Line1Dial"},
      {false, 1, 3, "DCUTelcoSetting.Line2Dial"},
      {false, 2, 0, "DCUTelcoSetting.Line1Dialtone"},
      {false, 3, 7, "DCUTelcoSetting.Line2DialTone"},
  };
  for (const Case& c : cases) {
    // Each case starts without a version 2 row, so that values stored by the case before cannot
    // hide what this one wrote.
    Exec("DELETE FROM [DialerConfig] WHERE [JobID] = 1 AND [VersionNo] = 2");
    CZQDCUPanelOper p(kJob, kVersion);
    CZQDCUTelcoSetting t(kJob, kVersion);
    p.BuildData();
    t.BuildData();
    p.SetJob(kJob, kNewVersion);
    t.SetJob(kJob, kNewVersion);
    CZQStruct& s = c.panel ? static_cast<CZQStruct&>(p) : t;
    // The telephone settings need a row to write into. Extracting the intact panel structure first
    // adds it.
    if (!c.panel) p.ExtractData();
    // One word is changed after a good build, so the refusal can only be due to that word. 0x0103,
    // for example, would look like the plain priority 3 if only its low byte were read.
    s.PutWord(s.GetImage() + 2 * c.word, c.value);
    const CZQError e = Thrown([&] { s.ExtractData(); });
    EXPECT_EQ(200, e.GetCode()) << c.info;
    EXPECT_EQ(c.info, e.GetInfo());
    // The row just added keeps its defaults.
    if (c.panel) {
      // All words are checked before any is stored: even when Enable, the last word, is the bad
      // one, the alarm priority 3 from the image has not reached the row.
      EXPECT_EQ(0, Int("SELECT [AlarmReport] + [Mode] + [Enable] FROM [DialerConfig] WHERE [JobID] = 1 AND "
                       "[VersionNo] = 2"));
    } else {
      EXPECT_EQ(0, Int("SELECT [Retries] FROM [DialerConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
    }
  }
}

// These structures were never built. The refusal must come before the database is touched, so no
// row may be left in the new version.
TEST_F(DialerStructs, ExtractWithoutDataFails) {
  for (auto& s : All(kNewVersion)) {
    const CZQError e = Thrown([&] { s->ExtractData(); });
    EXPECT_EQ(202, e.GetCode());
    EXPECT_EQ("Cannot ExtractData() from \"" + s->GetName() + "\"\n\nData is not valid!", e.GetInfo());
  }
  EXPECT_EQ(0, Int("SELECT COUNT(*) FROM [DialerConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
}

TEST_F(DialerStructs, AccountNumberIsPartOfTheArchiveRecord) {
  CZQDCUAccnt a(kJob, kVersion, 2);
  a.BuildData();
  Bytes out;
  {
    // The writing archive ends with this block, before a second archive reads the same bytes.
    CZQObjArchive ar(out);
    ar.WriteObject(&a);
  }
  CZQStructRegistry classes;
  CZQObjArchive in(out, classes);
  std::unique_ptr<CZQObject> o(in.ReadObject(&CZQStruct::classCZQStruct));
  auto* b = dynamic_cast<CZQDCUAccnt*>(o.get());
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(2, b->GetAccountNo());
  // The id depends on the account number: had the record lost it, an object for account 1 would
  // report 200. AtEnd below shows that reading takes exactly the bytes that writing produced.
  EXPECT_EQ(201, b->GetCfgID());
  EXPECT_EQ(Image(a), Image(*b));
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(DialerStructs, CSourceText) {
  g_bStructByteSwap = 0;
  auto list = All(kVersion);
  ZQCollectDump invalid;
  list[0]->Dump(invalid);
  EXPECT_EQ("// ****gDCUPanelOper <invalid>\n", invalid.m_text);

  std::string text;
  for (auto& s : list) {
    s->BuildData();
    ZQCollectDump dc;
    // Each dump is closed with a bar, so the expected text also fixes where one structure ends and
    // the next begins. The two accounts are told apart here by a number after their common name.
    s->Dump(dc);
    text += dc.m_text + "|";
  }
  EXPECT_EQ(
      "CFGDFLT DCU_PANEL_OPER_PARAM_ENTRY gDCUPanelOper =\n{\n"
      "  0x00000003,   // AlarmPrio\n  0x00000004,   // TblPrio\n  0x00000005,   // SupvPrio\n"
      "  0x00000002,   // AuxBypass\n  0x00000001,   // Panel\n  0x00000002,   // Mode\n"
      "  0x00000001,   // Chksum\n  0x00000001,   // Enable\n};|"
      "CFGDFLT DCU_ACCNT_PARAM gDCUAccnt1=\n{\n  \"123456\",   // ID\n  \"0015550142\",   // Tel\n"
      "  \"3\",   // Format\n};|"
      "CFGDFLT DCU_ACCNT_PARAM gDCUAccnt2=\n{\n  \"AB\",   // ID\n  \"\",   // Tel\n  \"258\",   // Format\n};|"
      "CFGDFLT UInt16 gDCURingDetNum = 0x00000008;\n|"
      "CFGDFLT DCU_RTC_OPER_PARAM gDCUTimeOper =\n{\n  600,   // ACPwrDelay\n  12,   // MobileDay\n"
      "  23,   // TestHour\n  45,   // TestMin\n};|"
      "CFGDFLT DCU_TELCO_SETTING_PARAM gDCUTelcoSetting =\n{\n  0x00000001,   // Line1Dial\n"
      "  0x00000002,   // Line2Dial\n  0x00000002,   // Line1Dialtone\n  0x00000001,   // Line2Dialtone\n"
      "  7        // MaxRetry\n};|",
      text);
}

}  // namespace
