// The configuration-password record.
#include <memory>

#include "core/ZQTimeStamp.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUPasswordInfo.h"
#include "structs/ZQStructRegistry.h"
#include "tests/structs/ZQIdentityTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks each byte of the 12: CPU at 0, code at 1 to 4, mode at 5, time stamp at 6 to 9 and two
// zero bytes. The code and the stamp follow different byte order rules, so each is compared on its
// own.
TEST(PasswordInfo, Record) {
  // A code of -1 looks the same in either order; only the 0x12345678 rows show that the code stays
  // 78 56 34 12 when swap is set.
  struct Case {
    bool swap;
    int32_t code;
    Bytes codeBytes;  // the code as it was made, whatever the byte order
  } cases[] = {
      {true, -1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {false, -1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {true, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {false, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.swap << " " << c.code);
    CZQSwapDefault flag(c.swap);
    CZQSCUPasswordInfo pw(1, 1, 5, 3, c.code, CZQSCUPasswordInfo::MODE_CONFIG_PASSWORD);
    // Taken before the build, so it is the lower bound of the stamp; the upper bound allows 5 more
    // for a slow run.
    CZQTimeStamp now;
    now.SetNow();
    pw.BuildData();
    ASSERT_TRUE(pw.IsValid());
    EXPECT_EQ(12, pw.GetEntrySize());
    EXPECT_EQ(170, pw.GetCfgID());
    const Bytes image = Image(pw);
    ASSERT_EQ(12u, image.size());
    EXPECT_EQ(3, image[0]);
    EXPECT_EQ(c.codeBytes, Bytes(image.begin() + 1, image.begin() + 5));
    EXPECT_EQ(1, image[5]);
    EXPECT_EQ(1, pw.GetMode());
    // The time stamp follows the byte order.
    const int32_t stamp = pw.GetTimeStamp();
    EXPECT_LE(now.GetValue(), stamp);
    EXPECT_GE(now.GetValue() + 5, stamp);
    // The expected bytes are worked out from the accessor's value, so this ties GetTimeStamp to
    // the stored bytes in both orders.
    const Bytes stampBytes =
        c.swap ? Bytes{uint8_t(stamp >> 24), uint8_t(stamp >> 16), uint8_t(stamp >> 8), uint8_t(stamp)}
               : Bytes{uint8_t(stamp), uint8_t(stamp >> 8), uint8_t(stamp >> 16), uint8_t(stamp >> 24)};
    EXPECT_EQ(stampBytes, Bytes(image.begin() + 6, image.begin() + 10));
    EXPECT_EQ(0, image[10]);
    EXPECT_EQ(0, image[11]);
  }
}

TEST(PasswordInfo, SentAsBuiltAndNotWrittenBack) {
  CZQSCUPasswordInfo pw(1, 1, 5, 0, -1, CZQSCUPasswordInfo::MODE_CONFIG_PASSWORD);
  // The constructor takes neither a firmware nor a system type, so both read as absent.
  EXPECT_EQ(CZQStruct::NO_FIRMWARE, pw.GetFirmwareVersion());
  EXPECT_EQ(CZQStruct::NO_SYSTEM, pw.GetSystemType());
  pw.BuildData();
  // Records what is sent, copying the bytes so they can be compared after the call. The members
  // start at -1, so a send that never happens fails the checks.
  struct Link : IZQStructLink {
    void SendData(int cpu, CFG_ID id, const uint8_t* data, int entries, int entrySize, int, int,
                  CZQDlgAbort*) override {
      m_cpu = cpu;
      m_id = id;
      m_data.assign(data, data + entries * entrySize);
    }
    void GetData(int, CFG_ID, uint8_t*, int, int, int& count, int, CZQDlgAbort*) override { count = 0; }
    int m_cpu = -1;
    int m_id = -1;
    Bytes m_data;
  } link;
  pw.SendData(link);
  EXPECT_EQ(0, link.m_cpu);
  EXPECT_EQ(170, link.m_id);
  EXPECT_EQ(Image(pw), link.m_data);
  // Must return without throwing, although this test opens no database.
  pw.ExtractData();
  CZQCollectDump dc;
  pw.Dump(dc);
  EXPECT_EQ("", dc.m_text);
}

// A structure archive holding the record loads back by its class name.
TEST(PasswordInfo, LoadsFromAStructureArchive) {
  CZQSCUPasswordInfo pw(1, 1, 5, 3, 0x12345678, CZQSCUPasswordInfo::MODE_CONFIG_PASSWORD);
  pw.BuildData();
  Bytes out;
  {
    // The scope ends the writing archive before its bytes are read back.
    CZQObjArchive ar(out);
    ar.WriteObject(&pw);
  }
  CZQStructRegistry classes;
  CZQObjArchive in(out, classes);
  std::unique_ptr<CZQObject> o(in.ReadObject(&CZQStruct::classCZQStruct));
  // The object is read as the base class, so the cast proves that the registry created the right
  // type. The unique_ptr keeps ownership; loaded only borrows it.
  auto* loaded = dynamic_cast<CZQSCUPasswordInfo*>(o.get());
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(3, loaded->GetCPUNo());
  EXPECT_TRUE(loaded->IsValid());
  EXPECT_EQ(Image(pw), Image(*loaded));
}

}  // namespace
