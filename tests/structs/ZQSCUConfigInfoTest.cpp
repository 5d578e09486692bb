// The configuration information: the job's record in its three layouts,
// the record of a partial send made from the panel's, the panel's record
// read through the link, and the C-source text.
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "core/ZQGUID.h"
#include "core/ZQTimeStamp.h"
#include "structs/ZQPanelLinkState.h"
#include "structs/ZQSCUConfigInfo.h"
#include "tests/structs/ZQIdentityTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// These must equal the GUIDs the sample database holds for job 1 and its version 1, since the
// built images are compared with them byte for byte.
const char* const kJob1GUID = "{guid {3F2A8C41-9D0E-4B7A-A1C3-5E6F70819203}}";
const char* const kJob1VersionGUID = "{guid {8B4D2E6F-1A3C-4E5D-9F70-A1B2C3D4E5F6}}";

// Writes the low `width` bytes of v, most significant first when swap is set. Put(b, 2, 41, 2,
// true) stores 00 29 and with false 29 00. Nothing checks the bounds, so the buffer must already
// reach offset + width.
void Put(Bytes& b, int offset, uint32_t v, int width, bool swap) {
  for (int i = 0; i < width; ++i) {
    const int shift = swap ? 8 * (width - 1 - i) : 8 * i;
    b[offset + i] = static_cast<uint8_t>(v >> shift);
  }
}
// The inverse of Put for the same width and swap. The result is zero-extended, so callers cast a
// four-byte field to int32_t to get a negative value such as -1 back.
uint32_t Get(const Bytes& b, int offset, int width, bool swap) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(b[offset + i]) << (swap ? 8 * (width - 1 - i) : 8 * i);
  return v;
}
// Calls before and after a build bracket the time stamp that the build takes itself.
int32_t Now() {
  CZQTimeStamp t;
  t.SetNow();
  return t.GetValue();
}

// Stands in for the panel link with answers the test sets. GetConfigInfo dereferences m_pInfo, so
// a test that needs the panel's record must set the pointer first and keep that record alive; the
// stub doesn't own it.
class StubLinkState : public IZQPanelLinkState {
public:
  int GetPasswordState() const override { return m_nPassword; }
  const CZQSCUConfigInfo& GetConfigInfo() const override { return *m_pInfo; }
  int m_nPassword = 0;
  const CZQSCUConfigInfo* m_pInfo = nullptr;
};

class ConfigInfoDbTest : public CZQStructDbTest {};

// Compares the whole image, so a field at a wrong offset or a stray byte in a reserved area fails
// too. Only time stamp 2 can't be known beforehand: it is checked against the clock, then copied
// into the expected bytes.
TEST_F(ConfigInfoDbTest, Layout3OfJob1InEitherByteOrder) {
  for (bool swap : {true, false}) {
    SCOPED_TRACE(swap);
    CZQSwapDefault flag(swap);
    // The arguments are job, version, product, CPU, firmware and system type. The byte order
    // default is set before the record is constructed and stays in force through the build.
    CZQSCUConfigInfo ci(1, 1, 5, 0, 0x01080000, 3);
    const int32_t before = Now();
    ci.BuildData();
    const int32_t after = Now();
    ASSERT_TRUE(ci.IsValid());
    ASSERT_EQ(113, ci.GetEntrySize());
    const Bytes image = Image(ci);
    ASSERT_EQ(113u, image.size());
    // The time stamp 2 is the moment of the build.
    const int32_t stamp2 = static_cast<int32_t>(Get(image, 101, 4, swap));
    // Both bounds are inclusive because the whole build can fall within one tick of the clock.
    EXPECT_LE(before, stamp2);
    EXPECT_GE(after, stamp2);

    // The zero fill also supplies the expected name padding, reserved fields, inc version and
    // checksum, which aren't set below.
    Bytes expected(113, 0);
    expected[0] = 0;  // CPU
    expected[1] = 1;  // configurator type
    Put(expected, 2, 1, 2, swap);
    expected[4] = 3;  // system type
    Put(expected, 5, 0xFFFFFFFF, 4, swap);
    std::memcpy(expected.data() + 9, "Harbour View Tower", 18);
    // The GUID bytes are copied without Put because they stay the same in both byte orders, unlike
    // the numbers around them.
    const auto job = CZQGUID(kJob1GUID, true).GetBytes();
    const auto version = CZQGUID(kJob1VersionGUID, true).GetBytes();
    std::copy(job.begin(), job.end(), expected.begin() + 65);
    std::copy(version.begin(), version.end(), expected.begin() + 81);
    Put(expected, 97, 0x02010005, 4, swap);
    Put(expected, 101, static_cast<uint32_t>(stamp2), 4, swap);
    EXPECT_EQ(expected, image);
    // GUID bytes in the Windows memory order: Data1 little-endian.
    EXPECT_EQ(0x41, image[65]);
    // The GUID text starts with 3F2A8C41, so bytes 65 to 68 are 41 8C 2A 3F.
    EXPECT_EQ(0x3F, image[68]);

    // The accessors undo the byte order, so the same values are expected in both rounds of the
    // loop.
    EXPECT_EQ(1, ci.GetRazodozudeziType());
    EXPECT_EQ(1, ci.GetVersionNo());
    EXPECT_EQ(-1, ci.GetTimeStamp());
    EXPECT_EQ("Harbour View Tower", ci.GetJobName());
    EXPECT_EQ(CZQGUID(kJob1GUID, true), ci.GetJobGUID());
    EXPECT_EQ(CZQGUID(kJob1VersionGUID, true), ci.GetVersionGUID());
    EXPECT_EQ(0x02010005, ci.GetProgramVersion());
    EXPECT_EQ(stamp2, ci.GetTimeStamp2());
    EXPECT_EQ(0, ci.GetIncVersion());
  }
  EXPECT_EQ(0, NewAsserts());
}

// Layout 2 (ZQ-7000 from V2.1 to below V2.3): the version fields between the
// reserved ones, time stamp 2 at 72.
TEST_F(ConfigInfoDbTest, Layout2OfJob1InEitherByteOrder) {
  for (bool swap : {true, false}) {
    SCOPED_TRACE(swap);
    CZQSwapDefault flag(swap);
    // Product 0 with firmware 0x02020000 falls between the limits 0x02010000 and 0x02030000. CPU 2
    // makes byte 0 differ from the zero fill.
    CZQSCUConfigInfo ci(1, 1, 0, 2, 0x02020000, 1);
    const int32_t before = Now();
    ci.BuildData();
    const int32_t after = Now();
    ASSERT_TRUE(ci.IsValid());
    ASSERT_EQ(2, ci.GetLayout());
    const Bytes image = Image(ci);
    ASSERT_EQ(84u, image.size());
    const int32_t stamp2 = static_cast<int32_t>(Get(image, 72, 4, swap));
    EXPECT_LE(before, stamp2);
    EXPECT_GE(after, stamp2);

    Bytes expected(84, 0);
    expected[0] = 2;  // CPU
    expected[1] = 1;  // configurator type
    // This layout has no system type byte, so the fields from the time stamp on start one byte
    // earlier than in layout 3: the stamp at 4 instead of 5, the name at 8 instead of 9.
    Put(expected, 2, 1, 2, swap);            // version no
    Put(expected, 4, 0xFFFFFFFF, 4, swap);   // time stamp
    std::memcpy(expected.data() + 8, "Harbour View Tower", 18);
    // 59, 63: reserved (4 bytes each), 67: reserved (1 byte)
    Put(expected, 68, 0x02010005, 4, swap);  // program version
    Put(expected, 72, static_cast<uint32_t>(stamp2), 4, swap);
    // 76: inc version 0 (2 bytes), 78: reserved (4 bytes), 82: checksum 0
    EXPECT_EQ(expected, image);

    EXPECT_EQ(-1, ci.GetTimeStamp());
    EXPECT_EQ(0x02010005, ci.GetProgramVersion());
    EXPECT_EQ(stamp2, ci.GetTimeStamp2());
    EXPECT_EQ(0, ci.GetIncVersion());
    EXPECT_TRUE(ci.GetJobGUID().IsNull());
  }
  EXPECT_EQ(0, NewAsserts());
}

// The rows sit on the limits: for product 0, 0x0200FFFF is still layout 1 and 0x02010000 already
// layout 2. Product 6 gets layout 3 even with the lower firmware 0x01000000, so the limits don't
// apply to it.
TEST_F(ConfigInfoDbTest, LayoutsByProductAndFirmware) {
  struct Case {
    uint16_t product;
    int32_t firmware;
    int layout;
    int size;
    int programVersionAt;  // -1: none in the layout
  } cases[] = {
      {0, 0x02000500, 1, 59, -1}, {0, 0x0200FFFF, 1, 59, -1}, {0, 0x02010000, 2, 84, 68},
      {0, 0x02020000, 2, 84, 68}, {0, 0x02030000, 3, 113, 97}, {6, 0x01000000, 3, 113, 97},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firmware);
    CZQSwapDefault flag(false);
    CZQSCUConfigInfo ci(1, 1, c.product, 0, c.firmware, 3);
    EXPECT_EQ(c.layout, ci.GetLayout());
    EXPECT_EQ(c.size, ci.GetEntrySize());
    ci.BuildData();
    const Bytes image = Image(ci);
    ASSERT_EQ(static_cast<size_t>(c.size), image.size());
    const int name = c.layout == 3 ? 9 : 8;
    // The string is built up to the first zero byte, so this also proves that the name is
    // terminated.
    EXPECT_EQ("Harbour View Tower", std::string(reinterpret_cast<const char*>(image.data() + name)));
    EXPECT_EQ(0xFFFFFFFFu, Get(image, c.layout == 3 ? 5 : 4, 4, false));
    if (c.programVersionAt >= 0) {
      EXPECT_EQ(0x02010005u, Get(image, c.programVersionAt, 4, false));
      EXPECT_EQ(0x02010005, ci.GetProgramVersion());
    } else {
      // The 59-byte record ends with the name, 8 + 51 bytes, so the accessors of the later fields
      // give their defaults.
      EXPECT_EQ(-1, ci.GetProgramVersion());
      EXPECT_EQ(-1, ci.GetTimeStamp2());
      EXPECT_EQ(0, ci.GetIncVersion());
    }
    if (c.layout != 3) {
      EXPECT_TRUE(ci.GetJobGUID().IsNull());
      EXPECT_TRUE(ci.GetVersionGUID().IsNull());
    }
    EXPECT_EQ("Harbour View Tower", ci.GetJobName());
  }
  EXPECT_EQ(0, NewAsserts());
}

TEST_F(ConfigInfoDbTest, RefusedJobDescriptionsAndMissingRows) {
  // 50 characters fit; 51, or a character without an 8-bit form, do not.
  struct Case {
    // The text is UTF-8, and the limit counts characters, not these bytes. The third case has an e
    // with acute accent and a euro sign, which an 8-bit code page such as Windows-1252 holds; the
    // last has a snowman, which it does not.
    std::string description;
    bool fits;
  } cases[] = {{std::string(50, 'x'), true}, {std::string(51, 'x'), false}, {"Caf\xC3\xA9 \xE2\x82\xAC", true},
               {"Tower \xE2\x98\x83", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // The description goes into the SQL text unescaped, so a new case must not contain an
    // apostrophe.
    Sql("UPDATE Jobs SET Description = '" + c.description + "' WHERE JobID = 1");
    CZQSCUConfigInfo ci(1, 1, 5, 0, 0x01080000, 3);
    try {
      ci.BuildData();
      // Reached only when the build did not throw, so a description wrongly accepted fails here
      // and one wrongly refused fails in the handler.
      EXPECT_TRUE(c.fits);
      EXPECT_EQ(c.description, ci.GetJobName());
    } catch (const CZQError& e) {
      EXPECT_FALSE(c.fits);
      EXPECT_EQ(223, e.GetCode());
      EXPECT_EQ("in Job Description", e.GetLocation());
      EXPECT_EQ(c.description, e.GetInfo());
      EXPECT_FALSE(ci.IsValid());
    }
  }
  // Job 1 has no version 9 and job 17 is missing altogether; both give the same error, which names
  // both tables.
  for (auto [job, version] : {std::pair<int16_t, int16_t>{1, 9}, {17, 1}}) {
    CZQSCUConfigInfo ci(job, version, 5, 0, 0x01080000, 3);
    try {
      ci.BuildData();
      ADD_FAILURE();
    } catch (const CZQError& e) {
      EXPECT_EQ(201, e.GetCode());
      EXPECT_EQ("[Job], [JobVersion]", e.GetInfo());
      EXPECT_FALSE(ci.IsValid());
      EXPECT_EQ(0, ci.GetEntryCount());
    }
  }
}

TEST_F(ConfigInfoDbTest, ThePasswordStateOfTheLinkIsTraced) {
  CZQTempDir dir;
  ASSERT_TRUE(theApp.OpenTraceFile(dir.Path() + "/trace.log"));
  StubLinkState link;
  link.m_nPassword = 1;
  CZQSCUConfigInfo ci(1, 1, 5, 0, 0x01080000, 3);
  // The link must be attached before the build, because it is the build that writes the password
  // state to the trace.
  ci.SetLinkState(&link);
  ci.BuildData();
  theApp.OpenTraceLog(false);
  std::ifstream in(dir.Path() + "/trace.log");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("Building Data for \"gSCUConfigInfo\"\n"));
  EXPECT_NE(std::string::npos, text.find("The panel is PASSWORD_PROTECTED\n"));
}

// The panel's record of layout 3 as the link reads it (the panel's order).
Bytes PanelLayout3() {
  // The type, version, system type, stamps and GUIDs differ from what job 1 would give, so the
  // partial send test can tell which record a field came from.
  Bytes r(113, 0);
  r[0] = 0;
  r[1] = 3;
  Put(r, 2, 41, 2, true);
  r[4] = 7;
  Put(r, 5, 123456, 4, true);
  std::memcpy(r.data() + 9, "Panel job", 9);
  for (int i = 0; i < 16; ++i) {
    r[65 + i] = static_cast<uint8_t>(0x10 + i);
    r[81 + i] = static_cast<uint8_t>(0xA0 + i);
  }
  Put(r, 97, 0x02000001, 4, true);
  Put(r, 101, 99, 4, true);
  Put(r, 105, 6, 2, true);
  Put(r, 111, 0xBEEF, 2, true);
  return r;
}

TEST(ConfigInfo, PanelRecordAndTheRecordOfAPartialSend) {
  CZQSwapDefault flag(true);
  CZQReplyLink reply(PanelLayout3());
  CZQSCUConfigInfo panel(0);
  // The product and firmware must be known before the read, since they select the layout and with
  // it the 113 bytes asked of the link.
  panel.SetProduct(5, 0x01080000, 7);
  panel.ReceiveData(reply);
  EXPECT_EQ(113, reply.m_nEntrySize);
  EXPECT_EQ(3, panel.GetRazodozudeziType());
  EXPECT_EQ(41, panel.GetVersionNo());
  EXPECT_EQ(123456, panel.GetTimeStamp());
  EXPECT_EQ("Panel job", panel.GetJobName());
  // Bytes 10 11 12 13 read as little-endian give 0x13121110, although the numbers of this record
  // are most significant byte first.
  EXPECT_EQ(0x13121110u, panel.GetJobGUID().GetGUID().Data1);
  EXPECT_EQ(0x02000001, panel.GetProgramVersion());
  EXPECT_EQ(99, panel.GetTimeStamp2());
  EXPECT_EQ(6, panel.GetIncVersion());

  StubLinkState link;
  link.m_pInfo = &panel;
  CZQSCUConfigInfo special(1, 1, 5, 2, 0x01080000, 3);
  special.SetLinkState(&link);
  special.BuildDataSpecial(1);
  ASSERT_TRUE(special.IsValid());
  const Bytes image = Image(special);
  // Starting from the panel's bytes states the rule: whatever isn't overwritten below is carried
  // over, namely the name, both GUIDs, the inc version 6 and the system type 7, although the job's
  // record was constructed with system type 3.
  Bytes expected = PanelLayout3();
  expected[0] = 2;  // the job record's CPU
  expected[1] = 1;
  // The panel's version 41 plus one.
  Put(expected, 2, 42, 2, true);
  Put(expected, 5, 0xFFFFFFFF, 4, true);
  Put(expected, 97, 0x02010005, 4, true);
  // Copied from the image itself, so the comparison can't fail on this field; the check against
  // the clock after it covers the stamp.
  Put(expected, 101, Get(image, 101, 4, true), 4, true);
  // The panel's checksum 0xBEEF is not carried over.
  Put(expected, 111, 0, 2, true);
  EXPECT_EQ(expected, image);
  EXPECT_LE(Now() - 5, static_cast<int32_t>(Get(image, 101, 4, true)));

  // No valid data: the accessors' defaults, and extraction refuses.
  CZQSCUConfigInfo none(0);
  none.SetProduct(0, 0x02000000, 0);
  EXPECT_EQ(0xFF, none.GetRazodozudeziType());
  EXPECT_EQ(0, none.GetVersionNo());
  EXPECT_EQ(-1, none.GetTimeStamp());
  EXPECT_EQ("", none.GetJobName());
  EXPECT_TRUE(none.GetJobGUID().IsNull());
  EXPECT_EQ(-1, none.GetProgramVersion());
  try {
    none.ExtractData();
    ADD_FAILURE();
  } catch (const CZQError& e) {
    EXPECT_EQ(213, e.GetCode());
    EXPECT_EQ("", e.GetLocation());
  }
  panel.ExtractData();  // a valid record writes nothing
}

TEST_F(ConfigInfoDbTest, DumpTexts) {
  CZQSwapDefault flag(false);
  {
    CZQSCUConfigInfo ci(1, 1, 0, 0, 0x02000500, 3);
    ci.BuildData();
    CZQCollectDump dc;
    ci.Dump(dc);
    // The time stamp of -1 is printed unsigned, hence 4294967295.
    EXPECT_EQ(
        "CFGDFLT SCU_CPU_CONFIG_INFO_ENTRY gSCUConfigInfoDflt =\n"
        "  {\n"
        "             0,   // CPUNo\n"
        "  RAZODOZUDEZI_TYPE_BDM, \n"
        "             1,   // Version No\n"
        "    4294967295,    // Time Stamp\n"
        "  \"Harbour View Tower\" // Job Name\n"
        "  };\n",
        dc.m_text);
  }
  {
    CZQSCUConfigInfo ci(1, 1, 5, 0, 0x01080000, 3);
    ci.BuildData();
    // Read back from the record, as the moment of the build can't be written into the expected
    // text.
    const uint32_t stamp2 = static_cast<uint32_t>(ci.GetTimeStamp2());
    CZQCollectDump dc;
    ci.Dump(dc);
    const CZQGUID job(kJob1GUID, true);
    const CZQGUID version(kJob1VersionGUID, true);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "  %12lu,           // Time Stamp\n", static_cast<unsigned long>(stamp2));
    // The GUID parts come from CZQGUID's own formatting, so this checks their place in the text
    // and not how a GUID is formatted.
    EXPECT_EQ(std::string("CFGDFLT SCU_CPU_CONFIG_INFO_ENTRY gSCUConfigInfoDflt =\n"
                          "  {\n"
                          "             0,           // CPU No\n"
                          "  RAZODOZUDEZI_TYPE_BDM, \n"
                          "             1,           // Version No\n"
                          "             3,           // System Type\n"
                          "    4294967295,           // Time Stamp\n"
                          "  \"Harbour View Tower\",        // Job Name\n"
                          "             0,           // Reserved\n"
                          "             0,           // Reserved\n"
                          "   //\n   // JobGUID ") +
                  job.Format() + "\n   //\n" + job.FormatCInit() + ",\n   //\n   // VersGUID " + version.Format() +
                  "\n   //\n" + version.FormatCInit() +
                  ",\n"
                  "    0x02010005,           // ZQConfig Version No\n" +
                  stamp +
                  "             0,           // Inc Version\n"
                  "             0,           // Reserved\n"
                  "             0            // CheckSum\n"
                  "  };\n",
              dc.m_text);
  }
  // Never built or received, so the dump is a single comment line instead of an initializer.
  CZQSCUConfigInfo invalid(0);
  CZQCollectDump dc;
  invalid.Dump(dc);
  EXPECT_EQ("// ****gSCUConfigInfo <invalid>\n", dc.m_text);
}

}  // namespace
