// The code version of a panel CPU: the job's record, the panel's record
// read through the link, the language round trip and the archive record.
#include <cstring>

#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUCodeVersion.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQIdentityTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A panel record of the 67-byte form.
Bytes PanelRecord(const char* name, uint32_t firmware, uint8_t master, uint8_t lcd, uint8_t conv, uint32_t second) {
  Bytes r(CZQSCUCodeVersion::FULL_SIZE, 0);
  std::memcpy(r.data() + 1, name, std::strlen(name));
  for (int i = 0; i < 4; ++i) {
    r[56 + i] = static_cast<uint8_t>(firmware >> (24 - 8 * i));
    r[63 + i] = static_cast<uint8_t>(second >> (24 - 8 * i));
  }
  r[60] = master;
  r[61] = lcd;
  r[62] = conv;
  return r;
}

// The link's object after reading a 67-byte record in the panel's order.
struct PanelCodeVersion {
  explicit PanelCodeVersion(const Bytes& record) : link(record) {
    CZQSwapDefault swap(true);
    cv = std::make_unique<CZQSCUCodeVersion>();
    cv->SetProduct(5, 0x01080000, 0);  // the read asks for the 67-byte entry
    cv->ReceiveData(link);
  }
  CZQReplyLink link;
  std::unique_ptr<CZQSCUCodeVersion> cv;
};

class CodeVersionDbTest : public CZQStructDbTest {};

TEST_F(CodeVersionDbTest, BuildsTheRecordOfTheProductInEitherByteOrder) {
  Sql("UPDATE CPUConfig SET Language = 1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 0");
  for (bool swap : {true, false}) {
    SCOPED_TRACE(swap);
    CZQSwapDefault flag(swap);
    CZQSCUCodeVersion cv(0, 5, 1, 1);
    EXPECT_EQ(CZQSCUCodeVersion::SHORT_SIZE, cv.GetEntrySize());  // no firmware yet
    cv.BuildData();
    ASSERT_TRUE(cv.IsValid());
    EXPECT_EQ(1, cv.GetEntryCount());
    EXPECT_EQ(0x01080000, cv.CZQStruct::GetFirmwareVersion());
    Bytes expected(67, 0);
    std::memcpy(expected.data() + 1, "ZQ-6400-KR", 10);
    const Bytes fw = swap ? Bytes{0x01, 0x08, 0x00, 0x00} : Bytes{0x00, 0x00, 0x08, 0x01};
    std::copy(fw.begin(), fw.end(), expected.begin() + 56);
    expected[61] = 1;
    EXPECT_EQ(expected, Image(cv));
    EXPECT_EQ(5, cv.GetProductType());
    EXPECT_EQ(1, cv.GetLCDRev());
  }
  EXPECT_EQ(0, NewAsserts());
}

TEST_F(CodeVersionDbTest, ZQ7000BelowV23ReadsNoCPURow) {
  // The ZQ-7000's default firmware is V2.9: its record has the language.
  CZQSCUCodeVersion cv(0, 0, 3, 1);
  cv.BuildData();
  EXPECT_EQ(67, cv.GetEntrySize());
  EXPECT_EQ(0x02090000, cv.GetFirmwareVersion());
  // A job version without CPU row: 201 with the structure as location.
  CZQSCUCodeVersion missing(0, 5, 3, 9);
  try {
    missing.BuildData();
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(201, e.GetCode());
    EXPECT_FALSE(missing.IsValid());
  }
}

TEST_F(CodeVersionDbTest, ExtractWritesTheLanguageIntoANewVersionAndBack) {
  Sql("UPDATE CPUConfig SET Language = 1 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 0");
  CZQSCUCodeVersion built(0, 6, 2, 1);
  built.BuildData();
  Sql("INSERT INTO JobVersions (JobID, VersionNo, Description, Type, Status) VALUES (2, 7, 'Got', 1, 0)");
  Sql("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Language) VALUES (2, 7, 0, 9, 0)");
  built.SetJob(2, 7);
  built.ExtractData();
  EXPECT_EQ(1, Int("SELECT Language FROM CPUConfig WHERE JobID = 2 AND VersionNo = 7 AND CPUNo = 0"));
  CZQSCUCodeVersion again(0, 6, 2, 7);
  again.BuildData();
  EXPECT_EQ(Image(built), Image(again));

  CZQSCUCodeVersion none(0, 6, 2, 8);
  try {
    none.ExtractData();
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(202, e.GetCode());
  }
}

TEST(CodeVersion, PanelRecords) {
  struct Case {
    const char* name;
    uint32_t firmware;
    uint16_t product;
    int32_t firmwareVersion;
    uint8_t revs;        // master, LCD and converter revisions as read
    uint32_t second;     // second version as read
  } cases[] = {
      // a firmware of 0xFFFF or less: the product's default
      {"ZQ-6400-KR", 0x00001234, 5, 0x01080000, 7, 0x01020304},
      {"zq-6400-ap", 0x01050000, 3, 0x01050000, 7, 0x01020304},
      // the ZQ-7000 below V2.3 has no revisions; up to V2.2.FFFF no second version
      {"ZQ-7000", 0x02020000, 0, 0x02020000, 0, 0},
      {"ZQ-7000", 0x0202FFFF, 0, 0x0202FFFF, 0, 0},
      {"ZQ-7000", 0x02030000, 0, 0x02030000, 7, 0x01020304},
      {"Zq-640", 0x02000000, 1, 0x02000000, 7, 0x01020304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelCodeVersion p(PanelRecord(c.name, c.firmware, 7, 7, 7, 0x01020304));
    const CZQSCUCodeVersion& cv = *p.cv;
    EXPECT_EQ(c.name, cv.GetProductName());
    EXPECT_EQ(c.product, cv.GetProductType());
    EXPECT_EQ(static_cast<int32_t>(c.firmware), cv.GetRawVersion());
    EXPECT_EQ(c.firmwareVersion, cv.GetFirmwareVersion());
    EXPECT_EQ(c.revs, cv.GetMasterRev());
    EXPECT_EQ(c.revs, cv.GetLCDRev());
    EXPECT_EQ(c.revs, cv.GetConvRev());
    EXPECT_EQ(static_cast<int32_t>(c.second), cv.GetSecondVersion());
  }
}

TEST(CodeVersion, AnUnknownProductAndNoData) {
  PanelCodeVersion p(PanelRecord("XR-9", 0x01000000, 1, 1, 1, 0));
  EXPECT_EQ(0xFF, p.cv->GetProductType());
  EXPECT_EQ(0x01000000, p.cv->GetFirmwareVersion());

  CZQSCUCodeVersion empty;
  EXPECT_EQ(255, empty.GetCPUNo());
  for (auto read : {+[](const CZQSCUCodeVersion& c) { c.GetProductName(); },
                    +[](const CZQSCUCodeVersion& c) { c.GetFirmwareVersion(); },
                    +[](const CZQSCUCodeVersion& c) { c.GetLCDRev(); },
                    +[](const CZQSCUCodeVersion& c) { c.GetSecondVersion(); }}) {
    try {
      read(empty);
      ADD_FAILURE();
    } catch (const CZQError& e) {
      EXPECT_EQ(213, e.GetCode());
    }
  }
}

TEST(CodeVersion, ReadsTheShortRecordWithoutOldBytesAndIsNeverSent) {
  PanelCodeVersion full(PanelRecord("ZQ-6400", 0x01000000, 9, 9, 9, 9));
  // The same object reads a ZQ-7000 of V2.2: the short record.
  full.cv->SetProduct(0xFF, -1, 0xFF);
  CZQReplyLink shortLink(PanelRecord("ZQ-7000", 0x02020000, 0, 0, 0, 0));
  shortLink.m_reply.resize(60);
  full.cv->ReceiveData(shortLink);
  EXPECT_EQ(60, shortLink.m_nEntrySize);
  EXPECT_EQ(32, shortLink.m_nId);
  for (int i = 60; i < 67; ++i) EXPECT_EQ(0, full.cv->GetImage()[i]);
  full.cv->SendData(shortLink);
  EXPECT_EQ(0, shortLink.m_nSends);
}

TEST(CodeVersion, ArchiveKeepsKnownNamesAndMendsOthers) {
  struct Case {
    const char* stored;
    const char* loaded;
    uint8_t lcd;  // a mended record reads as a ZQ-7000 below V2.3
  } cases[] = {{"ZQ-6400-KR", "ZQ-6400-KR", 1}, {"zq-640", "zq-640", 1}, {"", "ZQ-7000", 0}, {"XR-9", "ZQ-7000", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PanelCodeVersion p(PanelRecord(c.stored, 0x01080000, 0, 1, 0, 0));
    Bytes out;
    {
      CZQObjArchive ar(out);
      ar.WriteObject(p.cv.get());
    }
    CZQStructRegistry classes;
    CZQObjArchive in(out, classes);
    std::unique_ptr<CZQObject> o(in.ReadObject(&CZQStruct::classCZQStruct));
    auto* cv = dynamic_cast<CZQSCUCodeVersion*>(o.get());
    ASSERT_NE(nullptr, cv);
    EXPECT_EQ(c.loaded, cv->GetProductName());
    EXPECT_EQ(c.lcd, cv->GetLCDRev());
    EXPECT_EQ(255, cv->GetCPUNo());
  }
}

}  // namespace
