// The archive record of a structure: the bytes, the older schema without
// product type, and damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/archive/ZQObjArchive.h"
#include "tests/structs/ZQTestStructs.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An empty part adds nothing to the result, and LoopRecord relies on this to leave out the product
// type of older schemas.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The terminating null is not copied: a class name in a record has no terminator, and the length
// in front of it tells where it ends.
Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// A loop table record: job 7, version 3, firmware V1.8.0, system type 3,
// valid, 2 entries of 2 bytes in panel order, product type 5, CPU 1, loop
// index 2 and loop number 4, stored with `schema`.
Bytes LoopRecord(uint16_t schema, bool withProduct, uint8_t entries = 2) {
  // The schema is stored low byte first, so 0x100 becomes 00 01. The 16 is the length of the class
  // name that follows and has to change with it.
  return Concat({{0xFF, 0xFF, static_cast<uint8_t>(schema), static_cast<uint8_t>(schema >> 8), 16, 0},
                 Text("CZQTestLoopTable"),
                 {1, 0, 0, 0},             // byte-swap flag
                 {7, 0},                   // job id
                 {3, 0},                   // version no
                 {0x00, 0x00, 0x08, 0x01}, // firmware version
                 {3},                      // system type
                 {1, 0, 0, 0},             // valid flag
                 {entries, 0, 0, 0},       // entry count
                 withProduct ? Bytes{5, 0} : Bytes{},
                 {0x00, 0x05, 0x12, 0x34}, // the image
                 {1},                      // CPU number
                 {2, 4}});                 // loop index, loop number
}

// The caller owns the object, which outlives the archive and the class table used to read it. The
// AtEnd check fails the test when a loader reads too few bytes, which the field checks alone could
// miss for a field at the end.
std::unique_ptr<CZQObject> Load(const Bytes& data) {
  CZQTestClasses classes;
  CZQObjArchive ar(data, classes);
  std::unique_ptr<CZQObject> o(ar.ReadObject(&CZQStruct::classCZQStruct));
  EXPECT_TRUE(ar.AtEnd());
  return o;
}

TEST(StructArchive, RecordBytes) {
  const int32_t saved = g_bStructByteSwap;
  // The constructor copies this default into the structure, so it is set just before and put back
  // straight after. The later Set still writes in panel order: 5 and 0x1234 become 00 05 12 34.
  g_bStructByteSwap = 1;
  CZQTestLoopTable loop(7, 3, 1, 2, 4);
  g_bStructByteSwap = saved;
  loop.Set(2, {5, 0x1234});
  Bytes out;
  CZQObjArchive ar(out);
  ar.WriteObject(&loop);
  EXPECT_EQ(LoopRecord(0x100, true), out);
}

TEST(StructArchive, LoadKeepsEveryField) {
  auto o = Load(LoopRecord(0x100, true));
  auto* loop = dynamic_cast<CZQTestLoopTable*>(o.get());
  ASSERT_TRUE(loop);
  EXPECT_TRUE(loop->GetByteSwap());
  EXPECT_EQ(7, loop->GetJobID());
  EXPECT_EQ(3, loop->GetVersionNo());
  // The version bytes 00 00 08 01 are low byte first and give 0x01080000.
  EXPECT_EQ(0x01080000, loop->GetFirmwareVersion());
  EXPECT_EQ(3, loop->GetSystemType());
  EXPECT_TRUE(loop->IsValid());
  EXPECT_EQ(2, loop->GetEntryCount());
  EXPECT_EQ(5, loop->GetProductType());
  EXPECT_EQ(1, loop->GetCPUNo());
  EXPECT_EQ(2, loop->GetLoopIndex());
  EXPECT_EQ(4, loop->GetLoopNo());
  // The image stays in panel order after loading. GetWord turns it round with the loaded byte-swap
  // flag, so 00 05 reads as 5.
  EXPECT_EQ(5, loop->GetWord(loop->GetImage()));
  EXPECT_EQ(0x1234, loop->GetWord(loop->GetImage() + 2));
}

// The image a class holds may depend on the firmware version, which the
// record itself carries: the image is read into the layout of that version.
TEST(StructArchive, ImageFollowsTheLoadedFirmwareVersion) {
  CZQTestFirmwareTable stored(0x02050000);
  stored.Fill(20);
  Bytes data;
  {
    CZQObjArchive ar(data);
    ar.WriteObject(&stored);
  }
  auto o = Load(data);
  auto* loaded = dynamic_cast<CZQTestFirmwareTable*>(o.get());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(0x02050000, loaded->GetFirmwareVersion());
  // The 20 entries fill the 40 bytes of m_long. The next line shows that nothing went into
  // m_short, the other layout.
  EXPECT_EQ(0, std::memcmp(loaded->m_long, stored.m_long, 40));
  EXPECT_EQ(0, std::memcmp(loaded->m_short, "\0\0\0\0", 4));
}

TEST(StructArchive, OlderSchemaLoadsProductTypeZero) {
  for (uint16_t schema : {0, 1, 0xFF}) {
    SCOPED_TRACE(schema);
    // These schemas are all below 0x100, and their records lack the two product type bytes. A
    // loader that read them anyway would take 00 05 from the image, and the values behind it would
    // shift by two bytes, which the loop number and word checks catch.
    auto o = Load(LoopRecord(schema, false));
    auto* loop = static_cast<CZQTestLoopTable*>(o.get());
    EXPECT_EQ(0, loop->GetProductType());
    EXPECT_EQ(4, loop->GetLoopNo());
    EXPECT_EQ(0x1234, loop->GetWord(loop->GetImage() + 2));
  }
}

TEST(StructArchive, RoundTripOfAPCOrderTable) {
  const int32_t saved = g_bStructByteSwap;
  g_bStructByteSwap = 0;
  CZQTestTable t(9, 1, 2, -1, 0);
  g_bStructByteSwap = saved;
  // Three entries of 2 bytes make the 6 image bytes compared below. The last entry starts at byte
  // 4.
  t.m_nBuildEntries = 3;
  t.BuildData();
  Bytes out;
  {
    CZQObjArchive ar(out);
    ar.WriteObject(&t);
  }
  auto o = Load(out);
  auto* back = static_cast<CZQTestTable*>(o.get());
  EXPECT_FALSE(back->GetByteSwap());
  EXPECT_EQ(2, back->GetProductType());
  EXPECT_EQ(3, back->GetEntryCount());
  EXPECT_EQ(0, std::memcmp(t.GetImage(), back->GetImage(), 6));
  EXPECT_EQ(7, back->GetWord(back->GetImage() + 4));
}

TEST(StructArchive, DamagedRecordsAreRefused) {
  using C = CZQArchiveException;
  Bytes negative = LoopRecord(0x100, true);
  // The sum walks the record: name 16, header 6, flag 4, job 2, version 2, firmware 4, system type
  // 1, valid flag 4, then 3 bytes into the count, which is index 42. Setting 0x80 there turns the
  // count 2 into a negative 32-bit number.
  negative[16 + 6 + 4 + 2 + 2 + 4 + 1 + 4 + 3] = 0x80;  // entry count's top byte
  Bytes shortImage = LoopRecord(0x100, true);
  // Behind the image come 3 bytes, so cutting 5 also takes the image's last 2. The count still
  // asks for 4 image bytes.
  shortImage.resize(shortImage.size() - 5);
  // The cause tells which check refused the record. Five entries need 10 bytes but only 7 follow
  // the product type, so reading before checking the count would end in endOfFile instead of
  // badData.
  const struct {
    const char* what;
    Bytes data;
    C::Cause cause;
  } cases[] = {
      {"more entries than the image holds", LoopRecord(0x100, true, 5), C::badData},
      {"negative entry count", negative, C::badData},
      {"image cut short", shortImage, C::endOfFile},
      {"class this build does not know", Concat({{0xFF, 0xFF, 0x00, 0x01, 17, 0}, Text("CZQSCUNoSuchTable")}),
       C::badClass},
      {"the abstract base", Concat({{0xFF, 0xFF, 0x00, 0x01, 9, 0}, Text("CZQStruct")}), C::badClass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CZQTestClasses classes;
    CZQObjArchive ar(c.data, classes);
    try {
      // The smart pointer frees the object should a damaged record load after all.
      std::unique_ptr<CZQObject> o(ar.ReadObject(&CZQStruct::classCZQStruct));
      ADD_FAILURE() << "loaded";
    } catch (const CZQArchiveException& e) {
      EXPECT_EQ(c.cause, e.GetCause());
      EXPECT_EQ(343, e.GetCode());
    }
  }
  // Every cut of a good record ends cleanly.
  const Bytes good = LoopRecord(0x100, true);
  // The cuts run from the empty record to one byte short. The full length is left out because that
  // record loads.
  for (size_t n = 0; n < good.size(); ++n) {
    CZQTestClasses classes;
    const Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
    CZQObjArchive ar(cut, classes);
    // Without an expected class the refusal has to come from the missing bytes and not from a
    // class mismatch.
    EXPECT_THROW(std::unique_ptr<CZQObject>(ar.ReadObject(nullptr)), CZQArchiveException) << n;
  }
}

}  // namespace
