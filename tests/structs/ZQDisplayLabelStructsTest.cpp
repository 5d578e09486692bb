// The display texts of the ZQ-640 family: circuit information and circuit
// labels, group labels with their one-time long-label warning, the language
// and the two banner texts.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQError.h"
#include "structs/ZQDSU640CktInfo.h"
#include "structs/ZQDSU640CktLabels.h"
#include "structs/ZQDSU640LEDGrpLabels.h"
#include "structs/ZQDSUDisplayTexts.h"
#include "structs/ZQDSUMessages.h"
#include "structs/ZQFCUZoneHazardInfo.h"
#include "structs/ZQFPURAULedTags.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int16_t kJob = 7;
constexpr int32_t kFw = 0x01080000;
// Stands in the info tables both for a circuit without a tag and for the end entry.
constexpr uint16_t E = 0xFFFF;

// Reads each 2-byte entry with its high byte first, so 00 02 gives 2; the image must have been
// built in that order. The end entry is included in the result.
std::vector<uint16_t> Words(const CZQStruct& s) {
  std::vector<uint16_t> w;
  const uint8_t* p = s.GetImage();
  for (int i = 0; i < s.GetEntryCount(); ++i) w.push_back(static_cast<uint16_t>(p[2 * i] << 8 | p[2 * i + 1]));
  return w;
}

// Fixture with a small job of its own. Rows are added through the builder first, then the database
// is opened and the tables are made and built on it.
class DisplayLabels : public StructDbTest {
protected:
  CZQVersionBuilder MakeJob() {
    // The sample jobs go first, so that the rows a test adds are the only ones its queries can
    // meet.
    m_fx.RemoveSampleJobs();
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Label job", 5).AddVersion(1);
    v.Options(6, 21).Cpu(0, 8).Loop(0, 5, 0, 0);
    return v;
  }
  // The device address is the circuit number plus one, so circuits of one kind never share an
  // address on the loop.
  void Input(CZQVersionBuilder& v, int n, const std::string& tag) {
    v.Row("InputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2304}, {"Tag", tag}});
  }
  void Output(CZQVersionBuilder& v, int n, const std::string& tag) {
    v.Row("OutputCircuits", {{"CktNo", n}, {"LoopNo", 0}, {"DevAddr", n + 1}, {"DevType", 2308}, {"Tag", tag}});
  }
  // The label table works with plain pointers to the three info tables. Members are destroyed in
  // reverse order, so labels, declared last, goes before the tables it points to.
  struct Set {
    std::unique_ptr<CZQDSU640IptCktInfo> ipt;
    std::unique_ptr<CZQDSU640OptCktInfo> opt;
    std::unique_ptr<CZQDSU900OptZnCktInfo> zn;
    std::unique_ptr<CZQDSU900CktLabels> labels;
    // The label table is built last, once the three info tables it was given hold their numbers.
    void Build() {
      ipt->BuildData();
      opt->BuildData();
      zn->BuildData();
      labels->BuildData();
    }
  };
  static Set Make(int16_t version) {
    Set s;
    s.ipt = std::make_unique<CZQDSU640IptCktInfo>(kJob, version, 2, 0, kFw, 6);
    s.opt = std::make_unique<CZQDSU640OptCktInfo>(kJob, version, 2, 0, kFw, 6);
    s.zn = std::make_unique<CZQDSU900OptZnCktInfo>(kJob, version, 2, 0, kFw, 6);
    // The addresses stay good when the set is returned, because moving a unique_ptr does not move
    // the object it owns.
    s.labels = std::make_unique<CZQDSU900CktLabels>(kJob, version, 2, 0, 6, s.ipt.get(), s.opt.get(), s.zn.get());
    return s;
  }
};

TEST_F(DisplayLabels, LabelNumbersRunOverInputsOutputsAndZones) {
  CZQByteSwapDefault swap(1);
  CZQVersionBuilder v = MakeJob();
  Input(v, 0, "A");
  Input(v, 1, "");
  Input(v, 2, "C");
  Output(v, 0, "X");
  v.OutputZone(1, 0, "Zone");
  OpenDb();
  Set s = Make(1);
  s.Build();
  // Only tagged circuits take a number. The second input has no tag and gets 0xFFFF, "C" still
  // gets 1, and the last entry closes the table. The outputs go on from 2 and the zones from 3.
  EXPECT_EQ((std::vector<uint16_t>{0, E, 1, E}), Words(*s.ipt));
  EXPECT_EQ((std::vector<uint16_t>{2, E}), Words(*s.opt));
  EXPECT_EQ((std::vector<uint16_t>{3, E}), Words(*s.zn));
  EXPECT_EQ(2, s.ipt->GetLabelCount());
  // Four labels and the empty end entry.
  ASSERT_EQ(5, s.labels->GetEntryCount());
  EXPECT_EQ("A", s.labels->GetLabel(0));
  EXPECT_EQ("C", s.labels->GetLabel(1));
  EXPECT_EQ("X", s.labels->GetLabel(2));
  EXPECT_EQ("Zone", s.labels->GetLabel(3));
  EXPECT_EQ("", s.labels->GetLabel(4));

  CZQDumpText dump;
  s.labels->Dump(dump);
  EXPECT_NE(std::string::npos, dump.m_text.find("CFGDFLT WORD gDSUCktLabelsDfltSz = 5;\n"));
  EXPECT_NE(std::string::npos, dump.m_text.find("  \"C\",\n"));
  CZQDumpText info;
  s.ipt->Dump(info);
  EXPECT_EQ(0u, info.m_text.find("CFGDFLT DSU_CKT_INFO_ENTRY gDSUIptCktInfoDflt[ 4 ]\n ={\n  0, \n  65535, \n"));

  // The tags come back into a version that holds the circuits without them.
  CloseDb();
  // Version 2 has the same circuits with empty tags, so whatever text is found there later was
  // brought by the extraction.
  CZQVersionBuilder t = CZQJobBuilder(m_fx.Db(), kJob).AddVersion(2);
  Input(t, 0, "");
  Input(t, 1, "");
  Input(t, 2, "");
  Output(t, 0, "");
  t.OutputZone(1, 0, "");
  m_fx.CloseDb();
  OpenDb();
  // The info tables are extracted before the labels, in the order they were built: they hold the
  // numbers that tie a circuit to its label. The casts give the list one common element type.
  for (CZQStruct* st : {static_cast<CZQStruct*>(s.ipt.get()), static_cast<CZQStruct*>(s.opt.get()),
                        static_cast<CZQStruct*>(s.zn.get()), static_cast<CZQStruct*>(s.labels.get())}) {
    st->SetJob(kJob, 2);
    st->ExtractData();
  }
  // The two commas together show that the untagged input kept an empty string: GROUP_CONCAT leaves
  // out NULL and would then give "A,C". The inner query puts the circuits in order.
  EXPECT_EQ("A,,C", m_db->GetValue("SELECT GROUP_CONCAT([Tag], ',') FROM (SELECT [Tag] FROM [InputCircuits]"
                                   " WHERE [JobID] = 7 AND [VersionNo] = 2 ORDER BY [CktNo])")
                        .AsText());
  EXPECT_EQ("Zone", m_db->GetValue("SELECT [Tag] FROM [OutputZones] WHERE [JobID] = 7 AND [VersionNo] = 2").AsText());
}

TEST_F(DisplayLabels, TheLargestTableOfTagsFitsAndOneMoreIsRefused) {
  CZQVersionBuilder v = MakeJob();
  CZQSqliteDb& db = m_fx.Db();
  // One transaction around the roughly 1900 inserts spares a commit for each row.
  db.Exec("BEGIN");
  // 954 inputs and 958 outputs, every one tagged with 40 characters, and one
  // tagged output zone: 1913 labels, the whole table.
  for (int n = 0; n < 954; ++n) Input(v, n, std::string(40, 'i'));
  // The counts add up to the limit exactly: 954 + 958 + 1 = 1913.
  for (int n = 0; n < 958; ++n) Output(v, n, std::string(40, 'o'));
  v.OutputZone(1, 0, std::string(40, 'z'));
  db.Exec("COMMIT");
  OpenDb();
  Set s = Make(1);
  s.Build();
  EXPECT_EQ(1913, s.labels->GetMaxEntries());
  // No room is left for the end entry.
  EXPECT_EQ(1913, s.labels->GetEntryCount());
  // The used entries fill the image to its last byte, so the table has to do without its end entry
  // here.
  EXPECT_EQ(s.labels->GetImageCapacity(), static_cast<size_t>(s.labels->GetEntryCount() * s.labels->GetEntrySize()));
  // Inputs hold labels 0 to 953 and outputs 954 to 1911, which leaves 1912 for the zone.
  EXPECT_EQ(std::string(40, 'o'), s.labels->GetLabel(1911));
  EXPECT_EQ(std::string(40, 'z'), s.labels->GetLabel(1912));
  EXPECT_EQ((std::vector<uint16_t>{1912, E}), Words(*s.zn));

  // A 1914th tagged circuit has no place: refused.
  m_db->Execute("INSERT INTO [OutputZones] ([JobID], [VersionNo], [CktNo], [DevAddr], [Tag]) VALUES (7, 1, 1, 2, 'Z')");
  // Only the label table is built again, so the refusal comes from that build itself. It also
  // takes back the valid state left by the build before.
  EXPECT_STRUCT_ERROR(s.labels->BuildData(), 210, "");
  EXPECT_FALSE(s.labels->IsValid());
}

TEST_F(DisplayLabels, TagsTheLabelTableCannotHold) {
  struct Case {
    const char* what;
    std::string tag;
    int code;
  } cases[] = {
      {"41 characters", std::string(41, 'x'), 200},
      {"a character without an 8-bit form", "Smoke \xE2\x82\xAC\xE2\x98\x83", 223},
  };
  // Each case makes the job anew with one tagged input, and so closes the database first. A tag
  // may have 40 characters: 41 are refused as data with 200, while the text that cannot be
  // converted has its own code, 223.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseDb();
    CZQVersionBuilder v = MakeJob();
    Input(v, 0, c.tag);
    OpenDb();
    Set s = Make(1);
    s.ipt->BuildData();
    try {
      s.labels->BuildData();
      // Reached only when no error was thrown; without it a tag that went through would pass
      // unnoticed.
      ADD_FAILURE() << "built";
    } catch (const CZQError& e) {
      EXPECT_EQ(c.code, e.GetCode());
    }
  }
}

// The labels the group label tables of a build cut are named in one
// warning, each with its item, once in a program run (the same zone on a
// second display, or in a second build, is not named again).
TEST_F(DisplayLabels, GroupLabelsWarnForEachLabelTheyCut) {
  MakeJob();
  OpenDb();
  CZQInstalledPrompt prompt;
  // Which labels were already named is remembered in theApp for the whole program run. It is
  // cleared here so that earlier tests cannot silence this one, and again at the end for the tests
  // that follow.
  theApp.ForgetLabelWarnings();
  CZQDSU640LEDGrpLabels labels(kJob, 1, 2, 0, 6);
  labels.AddLabel("Hazard Zone 1234", "Hazard Zone 1");  // 16 characters
  labels.AddLabel("Second long label text", "LED Group 7");
  labels.AddLabel("Short", "LED Group 8");
  // Length counts in characters, not in UTF-8 bytes: the table stores one byte a character, so
  // these 15 fit its 16 bytes with the closing zero, and no warning is due.
  labels.AddLabel("K\xC3\xBChlraum Zone 1", "LED Group 9");  // 15 characters, 16 bytes
  labels.BuildData();
  // This table is never built, yet its labels are named in the warning: AddLabel alone is enough
  // for that.
  CZQDSU640LEDGrpLabels second(kJob, 1, 2, 8, 6);
  second.AddLabel("Hazard Zone 1234", "Hazard Zone 1");
  second.AddLabel("Laboratory Bypass Zone", "Bypass Group 3");
  EXPECT_TRUE(prompt.GetShown().empty());  // nothing while the tables build
  // Takes all tables of a build together, so the user sees one message rather than one per table.
  // "Hazard Zone 1234" is in both tables for the same zone and appears once.
  CZQDSU640LEDGrpLabels::WarnCutLabels({&labels, &second});
  ASSERT_EQ(1u, prompt.GetShown().size());
  const std::string& text = prompt.GetShown()[0].text;
  EXPECT_EQ(text,
            "Warning: the labels below will be automatically truncated once the job is sent to the panel.\n\n"
            "Hazard Zone 1's label 'Hazard Zone 1234' exceeds the Max Length - 15 chars! It will be truncated to "
            "'Hazard Zone 123'.\n"
            "LED Group 7's label 'Second long label text' exceeds the Max Length - 15 chars! It will be truncated to "
            "'Second long lab'.\n"
            "Bypass Group 3's label 'Laboratory Bypass Zone' exceeds the Max Length - 15 chars! It will be truncated "
            "to 'Laboratory Bypa'.\n"
            "\nUser may wish to update labels in Razodozudezi to be within the limit.");
  // A second build of the same labels names none of them again; a label
  // not named before is named alone.
  CZQDSU640LEDGrpLabels::WarnCutLabels({&labels, &second});
  EXPECT_EQ(1u, prompt.GetShown().size());
  CZQDSU640LEDGrpLabels third(kJob, 1, 2, 1, 6);
  // The text was named before, but for LED Group 7. Text and item count together, so the same text
  // on group 8 is a new warning.
  third.AddLabel("Second long label text", "LED Group 8");
  CZQDSU640LEDGrpLabels::WarnCutLabels({&third});
  ASSERT_EQ(2u, prompt.GetShown().size());
  EXPECT_EQ(std::string::npos, prompt.GetShown()[1].text.find("LED Group 7"));
  EXPECT_NE(std::string::npos, prompt.GetShown()[1].text.find("LED Group 8's label 'Second long label text'"));
  EXPECT_EQ(5, labels.GetEntryCount());
  EXPECT_EQ("Hazard Zone 123", labels.GetLabel(0));
  EXPECT_EQ("Second long lab", labels.GetLabel(1));
  EXPECT_EQ("Short", labels.GetLabel(2));
  EXPECT_EQ("K\xC3\xBChlraum Zone 1", labels.GetLabel(3));
  // The end entry stays empty and is no label a group can name.
  EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(labels.GetImage() + 4 * 16, labels.GetImage() + 5 * 16));
  // Entry 4 exists in the image, but asking for it by number throws: the four labels are 0 to 3.
  EXPECT_THROW(labels.GetLabel(4), CZQError);
  EXPECT_TRUE(labels.IsValid());
  theApp.ForgetLabelWarnings();
}

TEST_F(DisplayLabels, BypassGroupLabels) {
  MakeJob();
  OpenDb();
  CZQDSU640BypGrpLabels none(kJob, 1, 2, 0, 6);
  // Without any bypass group the table still builds and consists of its end entry alone.
  none.BuildData();
  EXPECT_EQ(1, none.GetEntryCount());
  // Group 2 is inserted before group 1; the labels must still come out by group number.
  m_db->Execute("INSERT INTO [BypGrps] ([JobID], [VersionNo], [BypGrpNo], [Tag], [LEDGrp]) VALUES (7, 1, 2, 'Second', -1),"
                " (7, 1, 1, 'First', -1)");
  CZQDSU640BypGrpLabels labels(kJob, 1, 2, 0, 6);
  labels.BuildData();
  labels.BuildData();  // built again, not appended
  ASSERT_EQ(3, labels.GetEntryCount());
  EXPECT_EQ("First", labels.GetLabel(0));
  EXPECT_EQ("Second", labels.GetLabel(1));
  CZQDumpText dump;
  labels.Dump(dump);
  EXPECT_NE(std::string::npos, dump.m_text.find("CFGDFLT char gDSUBypassGrpLabelsDflt [ 65 ][ 16 ]\n"));
  EXPECT_NE(std::string::npos, dump.m_text.find("  \"Second\",     // 1\n"));

  // The panel's table holds 64 labels and the end entry: a 65th is refused.
  for (int n = 3; n <= 65; ++n)
    m_db->Execute("INSERT INTO [BypGrps] ([JobID], [VersionNo], [BypGrpNo], [Tag], [LEDGrp]) VALUES (7, 1, " +
                  std::to_string(n) + ", 'G', -1)");
  CZQDSU640BypGrpLabels full(kJob, 1, 2, 0, 6);
  // Groups 1 to 65 exist now, one too many beside the end entry. After one is deleted, the same
  // object builds, so a refusal leaves nothing behind that would stop a later build.
  EXPECT_STRUCT_ERROR(full.BuildData(), 210, "");
  m_db->Execute("DELETE FROM [BypGrps] WHERE [JobID] = 7 AND [BypGrpNo] = 65");
  full.BuildData();
  EXPECT_EQ(65, full.GetEntryCount());
}

TEST_F(DisplayLabels, BannerTextsByProductType) {
  CZQVersionBuilder v = MakeJob();
  v.Row("DisplayConfig", {{"CPUNo", 8}, {"SysNormalMsg", "All Normal"}, {"AfterHrsMsg", "Night"}});
  OpenDb();
  // The third argument, the product type, sets the line length: 20 characters and a closing zero
  // make 21 bytes for type 1, 60 and the zero make 61 for type 2. The off-hour text has 61 even
  // for type 1.
  CZQDSUSysNormalMsg normal1(kJob, 1, 1, 0);
  CZQDSUSysNormalMsg normal2(kJob, 1, 2, 0);
  CZQDSUSysOffHourMsg off(kJob, 1, 1, 0);
  normal1.BuildData();
  normal2.BuildData();
  off.BuildData();
  EXPECT_EQ(21, normal1.GetEntrySize());
  EXPECT_EQ(61, normal2.GetEntrySize());
  EXPECT_EQ(61, off.GetEntrySize());
  EXPECT_EQ("All Normal", normal1.GetText());
  EXPECT_EQ("Night", off.GetText());
  CZQDumpText dump;
  normal2.Dump(dump);
  EXPECT_EQ("CFGDFLT STR_STR_SYSNORMAL gPTRDSUSysNormal = \n  \"All Normal\";\n", dump.m_text);

  // A text of one character or none names the message and its one line on a
  // ZQ-640.
  struct Case {
    const char* what;
    std::string text;
    int code;
    const char* says;  // part of the refusal
  } cases[] = {
      {"one character", "A", ZQERR_CLASS_DATA, "System Normal message of the display of CPU 8 holds 1 character: "
                                               "it is shorter than its line of 20 characters"},
      {"empty", "", ZQERR_CLASS_DATA, "holds no character: it is shorter than its line of 20 characters"},
      {"21 characters on a ZQ-640", std::string(21, 'x'), 223, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_db->Execute("UPDATE [DisplayConfig] SET [SysNormalMsg] = '" + c.text + "' WHERE [JobID] = 7");
    CZQDSUSysNormalMsg msg(kJob, 1, 1, 0);
    try {
      msg.BuildData();
      ADD_FAILURE() << "built";
    } catch (const CZQError& e) {
      EXPECT_EQ(c.code, e.GetCode());
      // For the 21-character case says is empty; an empty string is found in any text, so only the
      // code is checked there.
      EXPECT_NE(e.GetErrorMessage().find(c.says), std::string::npos) << e.GetErrorMessage();
    }
    EXPECT_FALSE(msg.IsValid());
  }
  // 60 characters fit the other products.
  m_db->Execute("UPDATE [DisplayConfig] SET [SysNormalMsg] = '" + std::string(60, 'x') + "' WHERE [JobID] = 7");
  normal2.BuildData();
  EXPECT_EQ(std::string(60, 'x'), normal2.GetText());

  CZQDSUSysNormalMsg invalid(kJob, 1, 2, 0);
  EXPECT_STRUCT_ERROR(invalid.ExtractData(), 202, "Cannot ExtractData() from \"gSTRDSUSysNormal\"\n\nData is not valid!");
}

// A text between double quotes in the C file holds the text as it stands: a
// quote, a backslash or a control character in it is escaped.
TEST_F(DisplayLabels, QuotedTextsAreEscapedInTheCFile) {
  const std::string text = "Say \"Hi\" \\ now\t!";
  // The tab becomes an octal escape with all three digits. C reads at most three, so no character
  // after it can be taken into the escape.
  const std::string c = "Say \\\"Hi\\\" \\\\ now\\011!";
  CZQVersionBuilder v = MakeJob();
  Input(v, 0, text);
  v.Row("DisplayConfig", {{"CPUNo", 8}, {"SysNormalMsg", text}, {"AfterHrsMsg", "Night"}});
  v.Row("HazardZones", {{"ZoneNo", 0}, {"Tag", text}, {"Type", 1}});
  OpenDb();
  Set s = Make(1);
  s.Build();
  CZQDSU640LEDGrpLabels led(kJob, 1, 2, 0, 6);
  // The group labels get a shorter text, because the common one has 16 characters and would be cut
  // to 15.
  led.AddLabel("A\"B\\C", "LED Group 1");
  led.BuildData();
  CZQDSUSysNormalMsg banner(kJob, 1, 2, 0);
  banner.BuildData();
  CZQDSUMessages pool(kJob, 1, 0, 0, 0);
  pool.BuildData();
  // Pool messages are added after BuildData, unlike the group labels above, which are added before
  // it.
  pool.AddMessage(text);
  CZQFCUZoneHazardInfo hazard(kJob, 1, 2);
  hazard.BuildData();
  struct Case {
    const char* what;
    const CZQStruct* table;
    std::string expected;
  } cases[] = {
      {"circuit labels", s.labels.get(), "  \"" + c + "\",\n"},
      {"group labels", &led, "  \"A\\\"B\\\\C\",     // 0\n"},
      {"banner", &banner, "\n  \"" + c + "\";\n"},
      {"message pool", &pool, "  \"" + c + "\\0\""},
      {"hazard zones", &hazard, "\"" + c + "\", 0x"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CZQDumpText dump;
    k.table->Dump(dump);
    EXPECT_NE(std::string::npos, dump.m_text.find(k.expected)) << dump.m_text.substr(0, 400);
  }
}

// The C file pads a text table's literals to 45 characters as the file
// holds them, one byte a character: the comments of a plain and an accented
// text stand in the same column of the written file.
TEST_F(DisplayLabels, TextTablesOfTheCFileAlignTheirCommentsByCharacters) {
  MakeJob();
  OpenDb();
  CZQDSUMessages pool(kJob, 1, 0, 0, 0);
  pool.BuildData();
  CZQFPULedTags tags(kJob, 1, 0, 0, 0x02090000, 0);
  tags.BuildData();
  // The last literal is split after \x9C because a hex escape takes every hex digit that follows,
  // and the "b" and "e" of the next word are such digits.
  for (const char* text : {"Cafe du Nord", "Caf\xC3\xA9 du Nord", "K\xC3\xBChlraum \xC3\x9C" "berwachung"}) {
    pool.AddMessage(text);
    tags.AddText(text);
  }
  for (const CZQStruct* table : std::initializer_list<const CZQStruct*>{&pool, &tags}) {
    CZQTempDir dir;
    const std::string path = dir.File("table.c");
    {
      // The block closes the dump file, so that its whole text is on disk before it is read back.
      CZQDumpFile file(path);
      ASSERT_TRUE(file.IsOpen());
      table->Dump(file);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<size_t> columns;
    // Only the lines of the three texts are picked; "Caf" matches with and without the accent. The
    // position of the comment sign is a byte column, which equals the character column as each
    // character is one byte in the file.
    for (std::string line; std::getline(in, line);)
      if (line.find("\"Caf") != std::string::npos || line.find("\"K") != std::string::npos)
        columns.push_back(line.find("// "));
    ASSERT_EQ(columns.size(), 3u) << table->GetName();
    // Both texts have 12 characters, but the accented one has 13 bytes in UTF-8. Padding by those
    // bytes would put its comment one column too far left, and that of the third text, with two
    // accents, two columns.
    EXPECT_EQ(columns[1], columns[0]) << table->GetName();
    EXPECT_EQ(columns[2], columns[0]) << table->GetName();
  }
}

}  // namespace
