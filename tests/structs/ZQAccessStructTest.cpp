// The display's access levels and passcodes: the images built from
// [DisplayConfig], their checks, the C-source text and the extraction of a
// received table into a new job version.
#include <cstring>

#include "structs/ZQCMD640AccessLevels.h"
#include "structs/ZQCMD640Passcodes.h"
#include "structs/ZQCMDAccessLevels.h"
#include "structs/ZQCMDPasscodes.h"
#include "tests/structs/ZQSettingsDbTest.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AccessStructs : public ZQSettingsDbTest {};

// Sample job 1, CPU 0 display (row CPUNo 8), in the order of each table.
const Bytes k640Levels = {1, 2, 2, 2, 2, 2, 3, 3, 2, 2, 3, 3, 3, 3};

// Widens each level byte to the 16-bit word the image stores: level 3 becomes 03 00, or 00 03 with
// swapping on. Expected images can then be written once as plain levels and compared in both byte
// orders.
Bytes Words(const Bytes& values, bool swap) {
  Bytes out;
  for (uint8_t v : values) {
    out.push_back(swap ? 0 : v);
    out.push_back(swap ? v : 0);
  }
  return out;
}

TEST_F(AccessStructs, ZQ640AccessLevelsInBothByteOrders) {
  for (int swap : {0, 1}) {
    // The byte order is a global that the build reads, so it is set before the table is made and
    // built. Fourteen levels give an image of 28 bytes either way.
    g_bStructByteSwap = swap;
    CZQCMD640AccessLevels al(kJob, kVersion, 0, 0x01000000, 6);
    al.BuildData();
    EXPECT_TRUE(al.IsValid());
    EXPECT_EQ(14, al.GetEntryCount());
    EXPECT_EQ(Words(k640Levels, swap), Image(al)) << "swap " << swap;
    EXPECT_EQ(1, al.GetProductType());
    EXPECT_EQ(57, al.GetCfgID());
    // The table keeps the same symbol name as the one for product type 0; in the C-source text the
    // two differ by their array size, MAX_AL_ZQ640 against MAX_AL.
    EXPECT_EQ("gCMDAccessLevels", al.GetName());
  }
}

// This table has eleven levels of one byte each, and only the last depends on the firmware. Before
// 0x02000000 it is 4 whatever the display row says; from there on it is the row's
// [ALManualEnable], 2 in the sample.
TEST_F(AccessStructs, ProductType0AccessLevelsTakeManualEnableFromFirmware2) {
  struct Case {
    int32_t firmware;
    uint8_t manualEnable;
  } cases[] = {{0x01090000, 4}, {0x02000000, 2}};
  for (const Case& c : cases) {
    CZQCMDAccessLevels al(kJob, kVersion, 0, 0, c.firmware, 0);
    al.BuildData();
    EXPECT_EQ((Bytes{1, 2, 2, 3, 3, 2, 2, 3, 3, 3, c.manualEnable}), Image(al)) << std::hex << c.firmware;
  }
}

TEST_F(AccessStructs, NoDisplayRowOrALevelAbove4StopsTheBuild) {
  // A display's row number is 8 plus the CPU number, so CPU 1 looks for row 9, which the sample
  // job does not have. The build fails with 201 and the table stays invalid.
  CZQCMD640AccessLevels none(kJob, kVersion, 1, 0x01000000, 6);  // no row of CPUNo 9
  EXPECT_EQ(201, Thrown([&] { none.BuildData(); }).GetCode());
  EXPECT_FALSE(none.IsValid());

  Exec("UPDATE [DisplayConfig] SET [ALPanelConfig] = 5 WHERE [JobID] = 1 AND [VersionNo] = 1");
  CZQCMD640AccessLevels al(kJob, kVersion, 0, 0x01000000, 6);
  const CZQError e = Thrown([&] { al.BuildData(); });
  EXPECT_EQ(205, e.GetCode());
  // The error's info carries the highest level allowed, not the 5 that was found.
  EXPECT_EQ("4", e.GetInfo());
  EXPECT_FALSE(al.IsValid());

  Exec("UPDATE [DisplayConfig] SET [ALWalkTest] = 5 WHERE [JobID] = 1 AND [VersionNo] = 1");
  CZQCMDAccessLevels al0(kJob, kVersion, 0, 0, 0x02000000, 0);
  EXPECT_EQ(205, Thrown([&] { al0.BuildData(); }).GetCode());
}

// Each passcode takes 12 bytes: a 16-bit digit count, then ten digit bytes filled up with zeros.
// Three of them make the 36 bytes of the image. The stored count is what lets '00000' come back as
// five digits.
TEST_F(AccessStructs, ZQ640PasscodesStoreDigitsLessTheOffset) {
  Exec("UPDATE [DisplayConfig] SET [PassCode1] = '1234', [PassCode2] = '9876543210', [PassCode3] = '00000'"
       " WHERE [JobID] = 1 AND [VersionNo] = 1");
  for (int swap : {0, 1}) {
    g_bStructByteSwap = swap;
    CZQCMD640Passcodes pc(kJob, kVersion, 0);
    pc.BuildData();
    // This check ends the test on a wrong size, because the lines below read the image by raw
    // position.
    ASSERT_EQ(36u, Image(pc).size());
    const uint8_t o = CZQCMD640Passcodes::DIGIT_OFFSET;
    const auto d = [o](char c) { return static_cast<uint8_t>(c - o); };
    // The count is a word and follows the byte order, 04 00 or 00 04; the digits are single bytes
    // and stay in place.
    Bytes expected = {static_cast<uint8_t>(swap ? 0 : 4), static_cast<uint8_t>(swap ? 4 : 0),
                      d('1'), d('2'), d('3'), d('4'), 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(expected, Bytes(pc.GetImage(), pc.GetImage() + 12));
    EXPECT_EQ("1234", pc.GetPasscode(1));
    EXPECT_EQ("9876543210", pc.GetPasscode(2));
    EXPECT_EQ("00000", pc.GetPasscode(3));
    // The second passcode starts at byte 12, so the low byte of its count of 10 is there, or at
    // byte 13 when swapped.
    EXPECT_EQ(10, pc.GetImage()[swap ? 13 : 12]);
  }
}

// The two tables follow different rules for the same columns. The ZQ640 table wants 4 to 10 digits
// from 0 to 9, while the product-type-0 table takes up to 20 digits from 0 to 3, an empty code
// included. So '123' fails only in the first and '1245' only in the second.
TEST_F(AccessStructs, BadPasscodesNameThePasscode) {
  struct Case {
    const char* column;
    const char* code;
    const char* info640;
    const char* info0;  // none: accepted by the product-type-0 table
  } cases[] = {
      {"PassCode1", "123", "[DisplayConfig] Passcode1 must have 4 to 10 digits", nullptr},
      {"PassCode3", "12301230123", "[DisplayConfig] Passcode3 must have 4 to 10 digits", nullptr},
      {"PassCode2", "12a4", "[DisplayConfig] Passcode2 chars must be '0' - '9'",
       "[DisplayConfig] Passcode2 chars must be '0' - '3'"},
      {"PassCode1", "1245", nullptr, "[DisplayConfig] Passcode1 chars must be '0' - '3'"},
      {"PassCode3", "012301230123012301230", "[DisplayConfig] Passcode3 must have 4 to 10 digits",
       "[DisplayConfig] Passcode3 size exceeds MAX_PASSCODE = 20"},
      {"PassCode2", "", "[DisplayConfig] Passcode2 must have 4 to 10 digits", nullptr},
      // Counted in characters: four full-width digits (12 bytes) and 19
      // digits with an accented letter (21 bytes) are refused for the
      // characters they hold, not for their bytes.
      {"PassCode1", "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94",
       "[DisplayConfig] Passcode1 chars must be '0' - '9'", "[DisplayConfig] Passcode1 chars must be '0' - '3'"},
      {"PassCode2", "0123012301230123012\xC3\xA9", "[DisplayConfig] Passcode2 must have 4 to 10 digits",
       "[DisplayConfig] Passcode2 chars must be '0' - '3'"},
      {"PassCode3", "012301230\xC3\xA9", "[DisplayConfig] Passcode3 chars must be '0' - '9'",
       "[DisplayConfig] Passcode3 chars must be '0' - '3'"},
  };
  for (const Case& c : cases) {
    // All three passcodes go back to values both tables accept, so that the one set next is the
    // only possible cause of an error and of the number it names.
    Exec("UPDATE [DisplayConfig] SET [PassCode1] = '1111', [PassCode2] = '2222', [PassCode3] = '3333'");
    Exec(std::string("UPDATE [DisplayConfig] SET [") + c.column + "] = '" + c.code + "'");
    CZQCMD640Passcodes pc(kJob, kVersion, 0);
    const CZQError e640 = Thrown([&] { pc.BuildData(); });
    // Where no error is expected the code is compared with 0, which is what Thrown gives when the
    // call throws nothing.
    EXPECT_EQ(c.info640 ? 202 : 0, e640.GetCode()) << c.code;
    if (c.info640) {
      EXPECT_EQ(c.info640, e640.GetInfo());
    }
    EXPECT_EQ(!c.info640, pc.IsValid());

    CZQCMDPasscodes pc0(kJob, kVersion, 0, 0);
    const CZQError e0 = Thrown([&] { pc0.BuildData(); });
    EXPECT_EQ(c.info0 ? 202 : 0, e0.GetCode()) << c.code;
    if (c.info0) {
      EXPECT_EQ(c.info0, e0.GetInfo());
    }
  }
}

// Each passcode takes six bytes, a digit count and five packed bytes. A digit uses two bits, the
// first one lowest: '0123' gives 0 + 1*4 + 2*16 + 3*64 = 228, or 0xE4. Twenty digits fill the five
// bytes exactly, which is why the limit is 20 and digits above 3 do not fit.
TEST_F(AccessStructs, ProductType0PasscodesPackFourDigitsToAByte) {
  Exec("UPDATE [DisplayConfig] SET [PassCode1] = '0123', [PassCode2] = '33333333333333333333', [PassCode3] = ''");
  CZQCMDPasscodes pc(kJob, kVersion, 0, 0);
  pc.BuildData();
  EXPECT_EQ((Bytes{4, 0xE4, 0, 0, 0, 0,  //
                   20, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}),
            Image(pc));
  EXPECT_EQ("0123", pc.GetPasscode(1));
  EXPECT_EQ("", pc.GetPasscode(3));
}

TEST_F(AccessStructs, GetPasscodeOutsideTheTableIsAnInternalError) {
  CZQCMD640Passcodes pc(kJob, kVersion, 0);
  pc.BuildData();
  {
    // Passcodes are numbered from 1 to 3. A number outside that range raises an assertion and
    // returns an empty text; this object lets the test go on and counts the two.
    CZQExpectAsserts traps;
    EXPECT_EQ("", pc.GetPasscode(0));
    EXPECT_EQ("", pc.GetPasscode(4));
    EXPECT_EQ(traps.Count(), 2);
  }
  // A digit count from the panel beyond the ten digit bytes is refused.
  pc.GetImage()[0] = 0;
  // The two bytes read as 11 in one byte order and as 0x0B00 in the other, so the count is above
  // ten in both.
  pc.GetImage()[1] = 11;
  EXPECT_EQ(202, Thrown([&] { pc.GetPasscode(1); }).GetCode());
}

// None of these tables was built, so there is no image to extract. The access levels report this
// with 213 and the passcodes with 202, and the new version must be left without a display row.
TEST_F(AccessStructs, ExtractWithoutDataFails) {
  CZQCMD640AccessLevels al(kJob, kNewVersion, 0, 0x01000000, 6);
  EXPECT_EQ(213, Thrown([&] { al.ExtractData(); }).GetCode());
  CZQCMDAccessLevels al0(kJob, kNewVersion, 0, 0, 0x02000000, 0);
  EXPECT_EQ(213, Thrown([&] { al0.ExtractData(); }).GetCode());
  CZQCMD640Passcodes pc(kJob, kNewVersion, 0);
  const CZQError e = Thrown([&] { pc.ExtractData(); });
  EXPECT_EQ(202, e.GetCode());
  EXPECT_EQ("Cannot ExtractData() from \"gCMD640Passcodes\"\n\nData is not valid!", e.GetInfo());
  CZQCMDPasscodes pc0(kJob, kNewVersion, 0, 0);
  EXPECT_EQ(202, Thrown([&] { pc0.ExtractData(); }).GetCode());
  EXPECT_EQ(0, Int("SELECT COUNT(*) FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
}

// A level is a byte of the display row: a panel word above 255 is refused
// as it stands, never cut to another level, and no row is written.
TEST_F(AccessStructs, ZQ640LevelWiderThanAByteIsRefused) {
  CZQCMD640AccessLevels al(kJob, kVersion, 0, 0x01000000, 6);
  al.BuildData();
  // The fourth word becomes 258. Cut to its low byte it would be 2, a valid level, so the wrong
  // value would go unnoticed.
  al.PutWord(al.GetImage() + 2 * 3, 0x0102);
  // The image stays as built while the job version changes, so the extraction writes to version 2
  // what was read from version 1.
  al.SetJob(kJob, kNewVersion);
  const CZQError e = Thrown([&] { al.ExtractData(); });
  EXPECT_EQ(200, e.GetCode());
  EXPECT_EQ("CMD640AccessLevels.Level 258", e.GetInfo());
  EXPECT_EQ(0, Int("SELECT COUNT(*) FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
}

// What comes back is what the build takes and the main display form shows
// and stores: a panel level above 4 is refused as the build refuses it, with
// no row written; 4 itself comes back as 4.
TEST_F(AccessStructs, ZQ640LevelAbove4ComesBackRefusedAnd4As4) {
  // 255 still fits the byte of the column, so it is the limit of 4 that refuses it and not the
  // width check, which has its own code 200.
  struct Case {
    uint16_t level;
    int code;  // 0: extracted
  } cases[] = {{5, 205}, {255, 205}, {4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CZQCMD640AccessLevels al(kJob, kVersion, 0, 0x01000000, 6);
    al.BuildData();
    // Byte offset 26 is the last of the fourteen words.
    al.PutWord(al.GetImage() + 2 * 13, c.level);  // [ALPanelConfig]
    al.SetJob(kJob, kNewVersion);
    if (c.code) {
      const CZQError e = Thrown([&] { al.ExtractData(); });
      EXPECT_EQ(c.code, e.GetCode());
      EXPECT_EQ("4", e.GetInfo());
      EXPECT_EQ(0, Int("SELECT COUNT(*) FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
    } else {
      al.ExtractData();
      EXPECT_EQ(c.level, Int("SELECT [ALPanelConfig] FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
      // The row is removed again so that a refused case run after this one would still find
      // version 2 without a display row.
      Exec("DELETE FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2");
    }
  }
}

TEST_F(AccessStructs, ZQ640TablesExtractIntoANewDisplayRowAndBuildTheSameAgain) {
  Exec("UPDATE [DisplayConfig] SET [PassCode1] = '4567', [PassCode2] = '0123456789', [PassCode3] = '98765'");
  CZQCMD640AccessLevels al(kJob, kVersion, 0, 0x01000000, 6);
  CZQCMD640Passcodes pc(kJob, kVersion, 0);
  al.BuildData();
  pc.BuildData();
  al.SetJob(kJob, kNewVersion);
  pc.SetJob(kJob, kNewVersion);
  al.ExtractData();
  pc.ExtractData();

  // The levels and the passcodes are two tables but share one display row. Both extractions have
  // to fill that row, under the same number 8 that CPU 0 has in the source version.
  EXPECT_EQ(8, Int("SELECT [CPUNo] FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
  const char* columns[] = {"ALReports",     "ALDiallerTest", "ALSetTimeDate",      "ALAuxBypass",  "ALDevBypass",
                           "ALGroupBypass", "ALLoopBypass",  "ALWalkTest",         "ALDaylightAndClock",
                           "ALSetAfterHrs", "ALClrEventLog", "ALClrVerifCnt",      "ALDiallerConfig",
                           "ALPanelConfig", "PassCode1",     "PassCode2",          "PassCode3"};
  // The columns are compared as text, so a passcode such as '0123456789' must keep its leading
  // zero.
  for (const char* c : columns) {
    const std::string q = std::string("SELECT [") + c + "] FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = ";
    EXPECT_EQ(Text(q + "1"), Text(q + "2")) << c;
  }

  CZQCMD640AccessLevels al2(kJob, kNewVersion, 0, 0x01000000, 6);
  CZQCMD640Passcodes pc2(kJob, kNewVersion, 0);
  al2.BuildData();
  pc2.BuildData();
  EXPECT_EQ(Image(al), Image(al2));
  EXPECT_EQ(Image(pc), Image(pc2));
}

TEST_F(AccessStructs, ProductType0TablesRoundTrip) {
  Exec("UPDATE [DisplayConfig] SET [PassCode1] = '0123', [PassCode2] = '3210321032103210', [PassCode3] = ''");
  for (int32_t firmware : {0x01000000, 0x02000000}) {
    // The pass before left its extracted row in version 2; each firmware has to start without one.
    Exec("DELETE FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2");
    CZQCMDAccessLevels al(kJob, kVersion, 0, 0, firmware, 0);
    CZQCMDPasscodes pc(kJob, kVersion, 0, 0);
    al.BuildData();
    pc.BuildData();
    al.SetJob(kJob, kNewVersion);
    pc.SetJob(kJob, kNewVersion);
    al.ExtractData();
    pc.ExtractData();
    // The older firmware's last level is not taken from the row, so its extraction leaves the
    // column at 0. The rebuilt image below still matches, because that build puts 4 there again.
    EXPECT_EQ(firmware > 0x01FFFFFF ? 2 : 0,
              Int("SELECT [ALManualEnable] FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));
    EXPECT_EQ("3210321032103210", Text("SELECT [PassCode2] FROM [DisplayConfig] WHERE [JobID] = 1 AND [VersionNo] = 2"));

    CZQCMDAccessLevels al2(kJob, kNewVersion, 0, 0, firmware, 0);
    CZQCMDPasscodes pc2(kJob, kNewVersion, 0, 0);
    al2.BuildData();
    pc2.BuildData();
    EXPECT_EQ(Image(al), Image(al2));
    EXPECT_EQ(Image(pc), Image(pc2));
  }
}

TEST_F(AccessStructs, CSourceText) {
  // The text shows words as they are stored, so the byte order is fixed here instead of taken from
  // whatever was set before.
  g_bStructByteSwap = 0;
  Exec("UPDATE [DisplayConfig] SET [PassCode1] = '1230', [PassCode2] = '0123', [PassCode3] = '3333'");
  CZQCMD640Passcodes pc(kJob, kVersion, 0);
  ZQCollectDump invalid;
  // A table that was not built dumps only its name and a mark, no array.
  pc.Dump(invalid);
  EXPECT_EQ("// gCMD640Passcodes\n <invalid>\n", invalid.m_text);

  pc.BuildData();
  ZQCollectDump dc;
  pc.Dump(dc);
  EXPECT_EQ(
      "CFGDFLT PASSCODE_640 gCMD640PasscodesDflt[ MAX_ACCESS_LEVEL - 1 ]\n"
      " ={\n"
      "  { 4, {  0x01,  0x02,  0x03,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 } },\n"
      "  { 4, {  0x00,  0x01,  0x02,  0x03,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 } },\n"
      "  { 4, {  0x03,  0x03,  0x03,  0x03,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 } }\n"
      "  };\n",
      dc.m_text);

  CZQCMDPasscodes pc0(kJob, kVersion, 0, 0);
  pc0.BuildData();
  ZQCollectDump dc0;
  pc0.Dump(dc0);
  // The packed bytes are printed as they are: '1230' gives 1 + 2*4 + 3*16 + 0 = 57, or 0x39.
  EXPECT_EQ(
      "CFGDFLT PASSCODE gCMDPasscodesDflt[ MAX_ACCESS_LEVEL - 1 ]\n"
      " ={\n"
      "  { 4, {  0x39,  0x00,  0x00,  0x00,  0x00 } },\n"
      "  { 4, {  0xE4,  0x00,  0x00,  0x00,  0x00 } },\n"
      "  { 4, {  0xFF,  0x00,  0x00,  0x00,  0x00 } }\n"
      "  };\n",
      dc0.m_text);

  CZQCMDAccessLevels al0(kJob, kVersion, 0, 0, 0x01000000, 0);
  al0.BuildData();
  ZQCollectDump dcal;
  al0.Dump(dcal);
  EXPECT_EQ("CFGDFLT ACCESS_LEVEL gCMDAccessLevelsDflt[ MAX_AL ]\n ={\n  1, \n  2, \n  2, \n  3, \n  3, \n  2, \n  2, \n"
            "  3, \n  3, \n  3, \n  4, \n  };\n",
            dcal.m_text);

  CZQCMD640AccessLevels al(kJob, kVersion, 0, 0x01000000, 6);
  al.BuildData();
  ZQCollectDump dcal640;
  al.Dump(dcal640);
  // Position 0 means the text has to begin with this; the levels after the second are not
  // compared.
  EXPECT_EQ(0u, dcal640.m_text.find("CFGDFLT ACCESS_LEVEL gCMDAccessLevelsDflt[ MAX_AL_ZQ640 ]\n ={\n  1, \n  2, \n"));
  // The order is changed before a new table is built, since the image of the earlier one already
  // has its bytes in place. Level 1 is then stored as 00 01 and prints as 256, level 2 as 512.
  g_bStructByteSwap = 1;
  CZQCMD640AccessLevels swapped(kJob, kVersion, 0, 0x01000000, 6);
  swapped.BuildData();
  ZQCollectDump dcsw;
  swapped.Dump(dcsw);
  EXPECT_NE(std::string::npos, dcsw.m_text.find("  256, \n  512, \n"));  // the word as it stands
}

}  // namespace
