// The structure base: byte order, panel link, hexadecimal text, the
// build and extract conventions and the error locations.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/ZQConfigApp.h"
#include "products/ZQProductTypes.h"
#include "tests/structs/ZQTestStructs.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// Restores the program-wide byte-swap default after a test.
class ByteSwapDefault {
public:
  // The old value is saved in the initializer, before the body overwrites it.
  explicit ByteSwapDefault(int32_t v) : m_saved(g_bStructByteSwap) { g_bStructByteSwap = v; }
  // Runs also when a failed ASSERT returns early or an exception leaves the test, so the setting
  // does not leak into the next one.
  ~ByteSwapDefault() { g_bStructByteSwap = m_saved; }

private:
  int32_t m_saved;
};

// Text piles up over several dumps, so a test clears m_text between two of them.
class CollectDump : public CZQDumpFile {
public:
  void Write(const char* text, size_t length) override { m_text.append(text, length); }
  std::string m_text;
};

// Keeps each call as a part of its own, which lets HexDumpLines check where one line ends and the
// next begins.
class CollectText : public IZQTextSink {
public:
  void AppendText(const std::string& text) override { m_parts.push_back(text); }
  std::vector<std::string> m_parts;
};

// Stands in for the panel: it logs each request and answers from reply, replyCount and fail, which
// a test sets beforehand.
struct FakeLink : IZQStructLink {
  // Serves both directions. For a request to read, check is set to -1 and data stays empty.
  struct Call {
    int cpu;
    int id;
    int entries;
    int entrySize;
    int check;
    int first;
    std::vector<uint8_t> data;
  };
  std::vector<Call> sent;
  std::vector<Call> asked;
  std::vector<uint8_t> reply;  // entries the panel answers with
  // Reported as it stands, whatever the size of reply, so a test can claim more entries than were
  // asked for.
  int replyCount = 0;
  bool fail = false;

  void SendData(int cpu, CFG_ID id, const uint8_t* data, int entries, int entrySize, int check, int first,
                CZQDlgAbort*) override {
    // The bytes are copied because the pointer belongs to the structure, whose image may change
    // after the call.
    sent.push_back({cpu, id, entries, entrySize, check, first,
                    std::vector<uint8_t>(data, data + entries * entrySize)});
  }
  void GetData(int cpu, CFG_ID id, uint8_t* buffer, int maxEntries, int entrySize, int& count, int first,
               CZQDlgAbort*) override {
    // Logged before the failure is thrown, so failed requests also count in asked.
    asked.push_back({cpu, id, maxEntries, entrySize, -1, first, {}});
    count = 0;
    if (fail) throw CZQError(101, "link", "");
    // The whole reply is copied without regard to maxEntries, so a test must keep it within the
    // structure's image.
    std::copy(reply.begin(), reply.end(), buffer);
    count = replyCount;
  }
};

TEST(StructFramework, ByteSwapFollowsTheDefaultAtConstruction) {
  for (int swap : {0, 1}) {
    SCOPED_TRACE(swap);
    ByteSwapDefault flag(swap);
    // The flag is taken over here, in the constructor. The build below must follow it although the
    // global has been turned round by then.
    CZQTestTable t(1, 1, 2, -1, 0);
    g_bStructByteSwap = !swap;  // later changes do not reach a made structure
    t.BuildData();
    const uint8_t* image = t.GetImage();
    if (swap) {
      EXPECT_EQ(0x00, image[0]);
      EXPECT_EQ(0x05, image[1]);
      EXPECT_EQ(0x0500, t.SwapWord(5));
      EXPECT_EQ(0x78563412u, t.SwapDWord(0x12345678));
    } else {
      EXPECT_EQ(0x05, image[0]);
      EXPECT_EQ(0x00, image[1]);
      EXPECT_EQ(5, t.SwapWord(5));
      EXPECT_EQ(0x12345678u, t.SwapDWord(0x12345678));
    }
    // GetWord undoes the stored order, so the value is 5 whether the bytes are 00 05 or 05 00.
    EXPECT_EQ(5, t.GetWord(image));

    uint8_t d[4];
    t.PutDWord(d, 0x01020304);
    const std::vector<uint8_t> expected = swap ? std::vector<uint8_t>{1, 2, 3, 4} : std::vector<uint8_t>{4, 3, 2, 1};
    EXPECT_EQ(expected, std::vector<uint8_t>(d, d + 4));
    EXPECT_EQ(0x01020304u, t.GetDWord(d));
  }
}

TEST(StructFramework, CSourceOfThePCOrderShowsTheValue) {
  ByteSwapDefault flag(0);
  CZQTestTable t(1, 1, 2, -1, 0);
  CollectDump dc;
  t.Dump(dc);
  EXPECT_EQ("// ****gTestTable <invalid>\n", dc.m_text);
  t.BuildData();
  // The collector appends, so without this the first dump's text would stand in front of the
  // second.
  dc.m_text.clear();
  t.Dump(dc);
  EXPECT_EQ("CFGDFLT WORD gTestTable = 5;\n", dc.m_text);
}

TEST(StructFramework, NewObjectsAreInvalidAndPanelSideObjectsHaveNoJob) {
  CZQTestTable t;
  EXPECT_FALSE(t.IsValid());
  EXPECT_EQ(0, t.GetEntryCount());
  // The getter returns a signed 16-bit number. Without the cast 0x8000 would be 32768 and never
  // equal the stored -32768.
  EXPECT_EQ(static_cast<int16_t>(0x8000), t.GetJobID());
  EXPECT_EQ(static_cast<int16_t>(0x8000), t.GetVersionNo());
  EXPECT_EQ(0xFF, t.GetProductType());
  EXPECT_EQ(-1, t.GetFirmwareVersion());
  EXPECT_EQ(0xFF, t.GetSystemType());
  EXPECT_EQ(0xFF, t.GetCPUNo());
  EXPECT_EQ(0xFF, t.GetLoopNo());
  t.SetProduct(5, 0x01080000, 3);
  EXPECT_EQ(5, t.GetProductType());
  EXPECT_EQ(0x01080000, t.GetFirmwareVersion());
  EXPECT_EQ(3, t.GetSystemType());
}

TEST(StructFramework, SendDataPassesTheImageToTheLink) {
  CZQTestLoopTable loop(1, 2, 0, 1, 4);
  loop.Set(3, {1, 2, 3});
  FakeLink link;
  loop.SendData(link);
  ASSERT_EQ(1u, link.sent.size());
  const FakeLink::Call& c = link.sent[0];
  EXPECT_EQ(0, c.cpu);
  // The ID depends on the loop index: index 1 gives 145 here, and index 2 gives 146 in the
  // ReceiveData test.
  EXPECT_EQ(145, c.id);
  EXPECT_EQ(3, c.entries);
  EXPECT_EQ(2, c.entrySize);
  EXPECT_EQ(3, c.check);
  EXPECT_EQ(0, c.first);
  // Three entries of 2 bytes: the link gets the image as it lies in memory, in the structure's
  // byte order.
  EXPECT_EQ(std::vector<uint8_t>(loop.GetImage(), loop.GetImage() + 6), c.data);

  // A table of no CPU goes where it is told.
  CZQTestTable t(1, 2, 2, -1, 0);
  t.Fill(2);
  t.SendData(link, 0);
  ASSERT_EQ(2u, link.sent.size());
  EXPECT_EQ(0, link.sent[1].cpu);
  EXPECT_EQ(0x21, link.sent[1].id);
}

TEST(StructFramework, SendDataRefusesInvalidDataAndAMissingCPU) {
  FakeLink link;
  CZQTestTable t(1, 2, 2, -1, 0);
  // Each of the two refusals also raises an assert. This object takes them and counts them for the
  // check at the end.
  CZQExpectAsserts traps;
  try {
    t.SendData(link, 0);
    FAIL() << "invalid data sent";
  } catch (const CZQError& e) {
    // Named in words: the structure holds no valid data.
    EXPECT_EQ(ZQERR_NO_VALID_DATA, e.GetCode());
    EXPECT_EQ("Error accessing gTestTable.  Data structure does not contain valid data.", e.GetErrorMessage());
  }
  // With valid data in place, only the missing CPU can be the reason for the next refusal.
  t.Fill(1);
  EXPECT_THROW(t.SendData(link), CZQError);  // belongs to no CPU and none given
  // Both checks come before the link is touched.
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(traps.Count(), 2);
}

TEST(StructFramework, ReceiveData) {
  CZQTestLoopTable loop(1, 2, 0, 2, 6);
  FakeLink link;
  link.reply = {0xAA, 0xBB, 0xCC, 0xDD};
  link.replyCount = 2;
  loop.ReceiveData(link);
  ASSERT_EQ(1u, link.asked.size());
  EXPECT_EQ(0, link.asked[0].cpu);
  EXPECT_EQ(146, link.asked[0].id);
  EXPECT_EQ(4, link.asked[0].entries);  // the table's capacity
  EXPECT_EQ(2, link.asked[0].entrySize);
  EXPECT_EQ(0, link.asked[0].first);
  EXPECT_TRUE(loop.IsValid());
  EXPECT_EQ(2, loop.GetEntryCount());
  // Reading AA BB as 0xAABB needs panel order, so this line counts on the byte-swap default being
  // on when the table was made.
  EXPECT_EQ(0xAABB, loop.GetWord(loop.GetImage()));

  // A table of no CPU reads from CPU 0; the second form reads from an entry on.
  CZQTestTable t;
  link.replyCount = 1;
  t.ReceiveData(link, 5, 3, nullptr);
  EXPECT_EQ(0, link.asked[1].cpu);
  EXPECT_EQ(5, link.asked[1].first);
  EXPECT_EQ(3, link.asked[1].entries);
  // The count is what the panel delivered, 1, and not the 3 that were asked for.
  EXPECT_EQ(1, t.GetEntryCount());

  // A link error leaves the object invalid; so does a count past the request.
  link.fail = true;
  EXPECT_THROW(loop.ReceiveData(link), CZQError);
  // The table was valid from the first read, so the failed call itself has to clear the flag and
  // the count. Old data must not pass for fresh.
  EXPECT_FALSE(loop.IsValid());
  EXPECT_EQ(0, loop.GetEntryCount());
  link.fail = false;
  // The table asks for its capacity of 4, so 5 is the first count too many.
  link.replyCount = 5;
  try {
    loop.ReceiveData(link);
    FAIL() << "more entries than asked accepted";
  } catch (const CZQError& e) {
    EXPECT_EQ(102, e.GetCode());
  }
  EXPECT_FALSE(loop.IsValid());
}

TEST(StructFramework, ReceiveDataNeverAsksForMoreThanTheImageHolds) {
  CZQTestTable t;
  FakeLink link;
  CZQExpectAsserts traps;
  t.ReceiveData(link, 0, 1000, nullptr);
  EXPECT_EQ(32, link.asked[0].entries);  // 64 bytes of 2-byte entries
  // The request is cut down to 32 and still carried out. The assert tells the caller's programmer
  // about it.
  EXPECT_EQ(traps.Count(), 1);
}

TEST(StructFramework, HexDumpLines) {
  struct Case {
    int entrySize;
    int entries;
    std::vector<int> lineBytes;
  };
  const Case cases[] = {
      {1, 20, {16, 4}},      // 1-byte entries: 16 bytes a line
      {4, 3, {4, 4, 4}},     // one entry a line
      {16, 2, {16, 16}},
      {20, 2, {16, 16, 8}},  // lines cross entry boundaries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entrySize);
    CZQTestTable t;
    t.m_nEntrySize = c.entrySize;
    t.Fill(c.entries);
    CollectText sink;
    t.HexDump(sink);
    ASSERT_EQ(c.lineBytes.size(), sink.m_parts.size());
    int offset = 0;
    // A part is one line: a line break first, then two capital hex digits and a space for each
    // byte, the last one included.
    for (size_t i = 0; i < sink.m_parts.size(); ++i) {
      std::string expected = "\r\n";
      for (int b = 0; b < c.lineBytes[i]; ++b) {
        char hex[4];
        // Fill leaves bytes that count up from 0. The offset runs on over lines, so 20-byte
        // entries must continue at 10 hex on the second line.
        std::snprintf(hex, sizeof hex, "%02X ", offset++ & 0xFF);
        expected += hex;
      }
      EXPECT_EQ(expected, sink.m_parts[i]);
    }
  }
  CZQTestTable empty;
  CollectText sink;
  empty.HexDump(sink);
  // An empty table still sends two parts, the line break and the message.
  EXPECT_EQ((std::vector<std::string>{"\r\n", "No data at that offset."}), sink.m_parts);
}

TEST(StructFramework, ExtractDataOfInvalidDataNamesTheGlobal) {
  CZQTestTable t;
  try {
    t.ExtractData();
    FAIL() << "invalid data extracted";
  } catch (const CZQError& e) {
    EXPECT_EQ(202, e.GetCode());
    EXPECT_EQ("gTestTable", e.GetLocation());
    EXPECT_EQ("Cannot ExtractData() from \"gTestTable\"\n\nData is not valid!", e.GetInfo());
  }
}

TEST(StructFramework, AccessorsOfPanelSideTables) {
  CZQTestTable t;
  // GetByte reads single bytes, so the table is given 1-byte entries.
  t.m_nEntrySize = 1;
  try {
    t.GetByte(0);
    FAIL() << "read without valid data";
  } catch (const CZQError& e) {
    EXPECT_EQ(213, e.GetCode());
    EXPECT_EQ("gTestTable", e.GetLocation());
  }
  t.Fill(3);
  EXPECT_EQ(2, t.GetByte(2));
  // Entries 0 to 2 are valid. The cases are the first one past the end and the first one below,
  // and the error info carries the refused number.
  for (int n : {3, -1}) {
    try {
      t.GetByte(n);
      FAIL() << "read past the valid data";
    } catch (const CZQError& e) {
      EXPECT_EQ(214, e.GetCode());
      EXPECT_EQ(std::to_string(n), e.GetInfo());
    }
  }
}

TEST(StructFramework, ErrorLocationsNameCPUAndLoop) {
  CZQTestLoopTable loop(1, 1, 2, 0, 4);
  // The text uses the loop number 4 and not the loop index, which is 0 here.
  EXPECT_EQ("gTestLoop for Loop Number 4 on CPU 2", CZQError(200, &loop, "x").GetLocation());
  CZQTestTable t;
  EXPECT_EQ("gTestTable", CZQError(200, &t, "x").GetLocation());
}

TEST(StructFramework, TraceLines) {
  CZQTempDir dir;
  ASSERT_TRUE(theApp.OpenTraceFile(dir.File("trace.log")));
  CZQTestTable t(1, 1, 2, -1, 0);
  t.BuildData();
  FakeLink link;
  t.SendData(link, 0);
  link.replyCount = 1;
  // The reply is empty but the count is 1, which is enough to keep the table valid. Otherwise the
  // extraction below would throw 202.
  t.ReceiveData(link);
  t.ExtractData();
  t.SendOnlyTrace();
  // The log is turned off before the file is read back.
  theApp.OpenTraceLog(false);
  std::ifstream in(dir.File("trace.log"));
  std::stringstream text;
  text << in.rdbuf();
  // The whole file is compared, so an extra line, a missing one or another order fails the test.
  EXPECT_EQ(
      "Building Data for \"gTestTable\"\n"
      "CZQStruct::SendData: gTestTable, 1 entries sent\n"
      "CZQStruct::ReceiveData: gTestTable, 1 entries received\n"
      "Extracting Data from \"gTestTable\"\n"
      "CZQStruct::SendData: gTestTable, skipped\n",
      text.str());
}

TEST(StructFramework, RelinkPositions) {
  CZQTestTable a, b, c;
  const CZQStructList list{&a, &b};
  EXPECT_EQ(1, CZQStruct::RelinkIndex(&b, list));
  // A pointer outside the list and a null pointer both give -1, and RelinkPointer turns -1 back
  // into null. A missing link therefore survives storing and loading.
  EXPECT_EQ(-1, CZQStruct::RelinkIndex(&c, list));
  EXPECT_EQ(-1, CZQStruct::RelinkIndex(nullptr, list));
  EXPECT_EQ(&a, CZQStruct::RelinkPointer(0, list));
  // The list has two entries, so position 2 is the first one past its end.
  EXPECT_EQ(nullptr, CZQStruct::RelinkPointer(2, list));
  EXPECT_EQ(nullptr, CZQStruct::RelinkPointer(-1, list));
}

TEST(StructFramework, ProductTypes) {
  const struct {
    int type;
    const char* name;
    int32_t firmware;
  } rows[] = {
      {0, "ZQ-7000", 0x02090000},    {1, "ZQ-640", 0x02000000},     {2, "ZQ-6400", 0x01000000},
      {3, "ZQ-6400-AP", 0x01070000}, {4, "ZQ-5190-AP", 0x01000000}, {5, "ZQ-6400-KR", 0x01080000},
      {6, "ZQ-5190-KR", 0x01000000},
  };
  for (const auto& r : rows) {
    EXPECT_STREQ(r.name, CZQProductTypes::GetName(r.type));
    EXPECT_EQ(r.firmware, CZQProductTypes::GetDefaultFirmware(r.type));
  }
  CZQExpectAsserts traps;
  // Type 7 is the first number past the table. The name is an empty string and not null, so
  // callers can print it.
  EXPECT_STREQ("", CZQProductTypes::GetName(7));
  EXPECT_EQ(traps.Count(), 1);
}

}  // namespace
