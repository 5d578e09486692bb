// The job index record: the getters on hand-made records of index versions
// 1 to 4, and the version-4 record that the writer fills.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/archive/ZQArchIdxJob.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

// Nearly every field has a value of its own, and the wide ones differ in each byte, so a getter
// that reads a wrong offset, width or byte order gives a visibly different result.
JobRecordValues SampleValues() {
  JobRecordValues v;
  v.start = 0x01020304;
  v.end = 0x0A0B0C0D;
  v.timeStamp = 0x12345678;
  v.jobID = -2;          // 0xFFFE: signed 16-bit
  v.versionNo = 0x1234;
  v.firmware = 0x02090000;
  v.program = 0x02010005;
  v.product = 5;
  v.brand = 3;
  v.model = 17;
  v.systemType = 2;
  // The fraction .75 is 18:00 of that day. A double holds it exactly, so the tests can compare
  // dates for equality.
  v.date = 45000.75;
  v.dateStatus = 0;
  v.description = "Caf\xE9 north wing";  // Windows-1252 e acute
  v.userName = "operator";
  // The job GUID gets the bytes 0x40 to 0x4F and the version GUID 0x50 to 0x5F, as the getter test
  // rebuilds them.
  v.guidSeed = 0x40;
  return v;
}

// SetVersion has to come first: it decides the size and the buffer that GetSize and GetData give.
// The record must be exactly as long as that version's.
CZQArchIdxJob LoadRecord(int version, const Bytes& record) {
  CZQArchIdxJob idx;
  idx.SetVersion(version);
  EXPECT_EQ(static_cast<size_t>(idx.GetSize()), record.size());
  std::memcpy(idx.GetData(), record.data(), record.size());
  return idx;
}

TEST(ArchIdxJob, GettersReadEveryIndexVersion) {
  const JobRecordValues v = SampleValues();
  for (int version = 1; version <= 4; ++version) {
    SCOPED_TRACE(version);
    CZQArchIdxJob idx = LoadRecord(version, JobRecord(version, v));
    const bool hasProduct = version >= 3;
    EXPECT_EQ(idx.GetStart(), v.start);
    EXPECT_EQ(idx.GetEnd(), v.end);
    EXPECT_EQ(idx.GetEntryType(), 0);
    EXPECT_EQ(idx.GetTimeStamp().GetValue(), v.timeStamp);
    EXPECT_EQ(idx.GetJobID(), -2);
    EXPECT_EQ(idx.GetVersionNo(), 0x1234);
    EXPECT_EQ(idx.GetFirmwareVersion(), v.firmware);
    EXPECT_EQ(idx.GetProgramVersion(), v.program);
    // Product and brand came with version 3. For older records the getters answer 0 rather than
    // read bytes that belong to another field.
    EXPECT_EQ(idx.GetProduct(), hasProduct ? 5 : 0);
    EXPECT_EQ(idx.GetBrand(), hasProduct ? 3 : 0);
    if (hasProduct) {
      EXPECT_EQ(idx.GetModel(), 17);  // versions 1-2: from the database
    }
    EXPECT_EQ(idx.GetSystemType(), 2);
    EXPECT_EQ(idx.GetCreationDate(), (ZQArchDate{45000.75, 0}));
    // The record stores Windows-1252 and the getter returns UTF-8, so the single byte 0xE9 becomes
    // the two bytes 0xC3 0xA9.
    EXPECT_EQ(idx.GetDescription(), "Caf\xC3\xA9 north wing");
    EXPECT_EQ(idx.GetChangedBy(), "operator");
    Bytes jobGUID(16), versionGUID(16);
    for (int i = 0; i < 16; ++i) jobGUID[i] = 0x40 + i, versionGUID[i] = 0x50 + i;
    // Only version 4 has room for GUIDs; the others must give the null GUID.
    if (version == 4) {
      EXPECT_EQ(idx.GetJobGUID(), CZQGUID::FromBytes(jobGUID.data()));
      EXPECT_EQ(idx.GetVersionGUID(), CZQGUID::FromBytes(versionGUID.data()));
    } else {
      EXPECT_TRUE(idx.GetJobGUID().IsNull());
      EXPECT_TRUE(idx.GetVersionGUID().IsNull());
    }
  }
}

TEST(ArchIdxJob, RecordSizesByVersion) {
  const struct {
    int version;
    int size;
  } rows[] = {{1, 112}, {2, 112}, {3, 116}, {4, 148}};
  // Version 3 adds 4 bytes for product and brand, two 16-bit fields. Version 4 adds 32 bytes for
  // two GUIDs: 116 + 2 * 16 = 148.
  for (const auto& row : rows) {
    CZQArchIdxJob idx;
    idx.SetVersion(row.version);
    EXPECT_EQ(idx.GetSize(), row.size) << row.version;
  }
}

// Without a valid version there is no record to read. The getters then assert and return zero,
// null or empty values instead of throwing, and each version tried must trip at least one
// assertion.
TEST(ArchIdxJob, NoVersionIsAnInternalErrorWithFallbacks) {
  for (int version : {-1, 0, 5}) {
    CZQArchIdxJob idx;
    idx.SetVersion(version);
    CZQExpectAsserts traps;
    EXPECT_EQ(idx.GetSize(), 0);
    EXPECT_EQ(idx.GetData(), nullptr);
    EXPECT_EQ(idx.GetStart(), 0u);
    EXPECT_EQ(idx.GetDescription(), "");
    EXPECT_TRUE(idx.GetJobGUID().IsNull());
    EXPECT_GT(traps.Count(), 0);
  }
}

// Texts fill their whole field: one without a terminating NUL is read within
// the field and never runs into the next one.
TEST(ArchIdxJob, TextsAreReadWithinTheirFields) {
  JobRecordValues v = SampleValues();
  // Both texts fill their fields to the last byte, 51 and 16, and the fields adjoin. A reader
  // looking for a NUL would run from the D's into the U's.
  v.description = std::string(51, 'D');
  v.userName = std::string(16, 'U');
  for (int version = 1; version <= 4; ++version) {
    Bytes record = JobRecord(version, v);
    // What follows the user name is not text.
    const size_t after = version <= 2 ? 111 : 115;
    record[after] = 'X';
    CZQArchIdxJob idx = LoadRecord(version, record);
    EXPECT_EQ(idx.GetDescription(), std::string(51, 'D')) << version;
    EXPECT_EQ(idx.GetChangedBy(), std::string(16, 'U')) << version;
  }
}

ZQArchJobInfo SampleInfo() {
  ZQArchJobInfo info;
  info.m_nJobID = 12;
  info.m_nVersionNo = 3;
  info.m_nProductType = 0;
  info.m_nBrand = 4;
  info.m_nModel = 6;
  info.m_nSystemType = 1;
  info.m_creationDate = {44197.5, ZQArchDate::kValid};
  // Texts are UTF-8 in the job info and converted for the record: this one has 11 bytes here and
  // 10 there.
  info.m_strDescription = "Caf\xC3\xA9 south";  // UTF-8
  info.m_strChangedBy = "J\xC3\xBCrgen";
  uint8_t a[16], b[16];
  for (int i = 0; i < 16; ++i) a[i] = static_cast<uint8_t>(0xA0 + i), b[i] = static_cast<uint8_t>(0xB0 + i);
  info.m_jobGUID = CZQGUID::FromBytes(a);
  info.m_versionGUID = CZQGUID::FromBytes(b);
  return info;
}

TEST(ArchIdxJob, SetJobInfoFillsTheVersion4Layout) {
  CZQArchIdxJob idx;
  // Needed before SetStart and SetEnd, which require a record to write to. SetJobInfo later fills
  // the rest and must keep both values.
  idx.SetVersion(4);
  idx.SetStart(100);
  idx.SetEnd(200);
  CZQTimeStamp before;
  before.SetNow();
  idx.SetJobInfo(SampleInfo());
  CZQTimeStamp after;
  after.SetNow();
  ASSERT_EQ(idx.GetVersion(), 4);
  const Bytes r(idx.GetData(), idx.GetData() + 148);

  EXPECT_EQ(LE32(r, 0), 100u);  // start and end stay with the writer
  EXPECT_EQ(LE32(r, 4), 200u);
  EXPECT_EQ(r[8], 0);
  const int32_t stamp = static_cast<int32_t>(LE32(r, 12));
  EXPECT_GE(stamp, before.GetValue());
  EXPECT_LE(stamp, after.GetValue());
  EXPECT_EQ(LE16(r, 16), 12);
  EXPECT_EQ(LE16(r, 18), 3);
  // The firmware version is not part of the job info; it is derived from product type 0.
  EXPECT_EQ(LE32(r, 20), 0x02090000u);
  EXPECT_EQ(LE32(r, 24), 0x02010005u);
  EXPECT_EQ(LE16(r, 28), 0);
  EXPECT_EQ(LE16(r, 30), 4);
  EXPECT_EQ(r[32], 6);
  EXPECT_EQ(r[33], 1);
  EXPECT_EQ(r[34], 0xFF);
  double date = 0;
  // The date is copied out byte by byte, as a byte buffer gives no promise of alignment for a
  // double.
  std::memcpy(&date, &r[36], 8);
  EXPECT_EQ(date, 44197.5);
  EXPECT_EQ(LE32(r, 44), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[48])), "Caf\xE9 south");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[99])), "J\xFCrgen");
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(r[116 + i], 0xA0 + i);
    EXPECT_EQ(r[132 + i], 0xB0 + i);
  }
  // Padding and the rest of the text fields are zero.
  for (size_t at : {9u, 10u, 11u, 35u, 115u}) EXPECT_EQ(r[at], 0) << at;
  // The converted description takes 10 bytes, 48 to 57, so 58 to 98 must be zero and no old buffer
  // contents reach the file.
  for (size_t at = 48 + 10; at < 99; ++at) EXPECT_EQ(r[at], 0) << at;
}

TEST(ArchIdxJob, FirmwareVersionByProductType) {
  // The index is the product type, 0 to 6; type 5, for example, gives 0x01080000.
  const uint32_t expected[] = {0x02090000, 0x02000000, 0x01000000, 0x01070000,
                               0x01000000, 0x01080000, 0x01000000};
  for (int product = 0; product < 7; ++product) {
    ZQArchJobInfo info = SampleInfo();
    info.m_nProductType = product;
    CZQArchIdxJob idx;
    // No SetVersion before it: SetJobInfo selects version 4 by itself.
    idx.SetJobInfo(info);
    EXPECT_EQ(idx.GetFirmwareVersion(), expected[product]) << product;
    EXPECT_EQ(idx.GetProduct(), product);
  }
  // A product the program does not know (another program stored it) has no
  // archive: refused, naming it; no trap.
  CZQExpectAsserts traps;
  try {
    CZQArchIdxJob::FirmwareVersionOf(7);
    ADD_FAILURE() << "product type 7 has a firmware version";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetLocation(), "[Jobs]");
    EXPECT_EQ(e.GetInfo(), "ProductType 7");
  }
  EXPECT_EQ(traps.Count(), 0);
}

// The writer keeps one byte of each field for the NUL, so 50 and 15 characters are the limit,
// although the reader accepts full fields of 51 and 16. Length is counted after conversion to
// Windows-1252, and a character without a form there is refused like a text that is too long.
TEST(ArchIdxJob, TextsThatDoNotFitAreRefused) {
  const struct {
    std::string description, userName;
    int code;        // 0: accepted
    int locationId;  // string id of the location
  } rows[] = {
      {std::string(50, 'd'), std::string(15, 'u'), 0, 0},
      {std::string(51, 'd'), "u", 223, 3083},
      {"d", std::string(16, 'u'), 223, 3084},
      {std::string(50, 'd') + "\xC3\xA9", "u", 223, 3083},  // 51 Windows-1252 characters
      {"\xE2\x98\x83", "u", 223, 3083},                     // no Windows-1252 form
  };
  for (const auto& row : rows) {
    ZQArchJobInfo info = SampleInfo();
    info.m_strDescription = row.description;
    info.m_strChangedBy = row.userName;
    CZQArchIdxJob idx;
    if (row.code == 0) {
      EXPECT_NO_THROW(idx.SetJobInfo(info));
      EXPECT_EQ(idx.GetDescription(), row.description);
      continue;
    }
    try {
      idx.SetJobInfo(info);
      ADD_FAILURE() << "accepted " << row.description << " / " << row.userName;
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), row.code);
      EXPECT_EQ(e.GetLocation(), row.locationId == 3083 ? "in Job Description" : "in User Name");
      // The error carries the refused text as it was given, in UTF-8.
      EXPECT_EQ(e.GetInfo(), row.locationId == 3083 ? row.description : row.userName);
    }
  }
}

TEST(ArchIdxJob, EndMarkerClearsTheVersion4Record) {
  CZQArchIdxJob idx;
  idx.SetJobInfo(SampleInfo());
  // A start value is set on purpose: unlike SetJobInfo, SetEndMarker must clear start and end too.
  idx.SetStart(5);
  idx.SetEndMarker();
  Bytes expected(148, 0);
  expected[8] = 0xFF;
  EXPECT_EQ(Bytes(idx.GetData(), idx.GetData() + 148), expected);
}

}  // namespace
