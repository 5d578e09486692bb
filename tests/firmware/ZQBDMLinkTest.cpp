// The BDM upload against the fake pod library: a whole archive image loaded
// and verified, the chip-select check before any write, monitor and verify
// differences, the split of odd addresses, record files, and libraries that
// cannot be used.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQStrings.h"
#include "core/ZQError.h"
#include "platform/fileio/ZQTempFile.h"
#include "firmware/ZQBDMLink.h"
#include "firmware/ZQBDMMonitor.h"
#include "firmware/ZQFirmwareFile.h"
#include "tests/database/archive/ZQArchTestUtil.h"
#include "tests/support/ZQHostileFiles.h"
#include "tests/support/ZQTestEnv.h"
#include "firmware/ZQSRecord.h"

namespace {

// One S-record line of the given type with a correct checksum.
std::string Record(char type, uint32_t address, const Bytes& data, int addressBytes = 4, int checksumDelta = 0) {
  // The address goes in high byte first, and the count is one more than the body because it
  // includes the checksum byte. Type 7 with address 0x10400 and no data has the body 00 01 04 00
  // and count 05; the sum is 0x0A, its complement F5, and the line S70500010400F5.
  Bytes body;
  for (int i = addressBytes - 1; i >= 0; --i) body.push_back(static_cast<uint8_t>(address >> (8 * i)));
  body.insert(body.end(), data.begin(), data.end());
  unsigned sum = static_cast<unsigned>(body.size() + 1);
  for (uint8_t b : body) sum += b;
  std::string line = ZQFormat("S%c%02X", type, static_cast<unsigned>(body.size() + 1));
  for (uint8_t b : body) line += ZQFormat("%02X", b);
  // A checksumDelta other than 0 spoils only the checksum, so the line stays well formed in every
  // other respect.
  return line + ZQFormat("%02X", static_cast<uint8_t>(~sum + checksumDelta));
}

// Repeatable test data: Pattern(4, 1) is 1, 8, 15, 22. As 7 * 256 is 0 in a byte, the sequence
// would repeat every 256 bytes without the i >> 8 term, and a block written to the wrong place
// could still compare equal.
Bytes Pattern(size_t size, uint8_t seed) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + 7 * i + (i >> 8));
  if (!b.empty()) b[0] = static_cast<uint8_t>(b[0] & 0x7F);  // never an erased byte first
  return b;
}

// The fake library as this process has it loaded.
class FakePod {
public:
  // dlopen counts references and gives the same loaded copy for the same file, so this handle sees
  // the state the link under test changes. It also keeps the library, with its recorded memory and
  // counters, loaded after a link has closed its own handle.
  explicit FakePod(const char* path) : m_handle(::dlopen(path, RTLD_NOW)) {}
  ~FakePod() {
    if (m_handle) ::dlclose(m_handle);
  }
  template <typename F>
  F Sym(const char* name) {
    // F must match the exported function's real signature, since the cast hides a mismatch from
    // the compiler. The handle and the symbol are not checked here, so a missing export ends in a
    // call through null.
    return reinterpret_cast<F>(::dlsym(m_handle, name));
  }
  void Reset() { Sym<void (*)()>("fakebdm_reset")(); }
  int Writes() { return Sym<int (*)()>("fakebdm_write_count")(); }
  int Resumes() { return Sym<int (*)()>("fakebdm_resume_count")(); }
  int Port() { return Sym<int (*)()>("fakebdm_port")(); }
  uint8_t Peek(uint32_t a) { return Sym<uint8_t (*)(uint32_t)>("fakebdm_peek")(a); }
  Bytes Read(uint32_t a, size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = Peek(a + static_cast<uint32_t>(i));
    return b;
  }
  void Fill(uint32_t a, uint32_t n, uint8_t v) { Sym<void (*)(uint32_t, uint32_t, uint8_t)>("fakebdm_fill")(a, n, v); }
  std::vector<std::pair<uint32_t, uint32_t>> Programmed() {
    uint32_t pairs[4096];
    // n counts values, not pairs: n = 6 gives three runs of address and length. The buffer has
    // room for 2048 runs.
    const int n = Sym<int (*)(uint32_t*, int)>("fakebdm_programmed")(pairs, 4096);
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (int i = 0; i + 1 < n; i += 2) runs.emplace_back(pairs[i], pairs[i + 1]);
    return runs;
  }

private:
  void* m_handle;
};

// Environment variables that switch on the fake's faults. A new one belongs in this list, or it
// could stay set for the tests that follow.
const char* const kFaults[] = {"FAKEBDM_CSORBT", "FAKEBDM_NO_BACKGROUND", "FAKEBDM_CRITICAL", "FAKEBDM_NO_FREEZE",
                               "FAKEBDM_MONITOR_MISMATCH", "FAKEBDM_VERIFY_MISMATCH"};

// Starts each test with a reset fake pod, no faults set and the profile pointing at the fake
// library. The link finds its library and port through that profile, while m_pod looks at the same
// library from the other side to check what reached the target.
class BDMLink : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* f : kFaults) ::unsetenv(f);
    theApp.GetProfile().SetProfileName("ZQFirmwareTest");
    theApp.GetProfile().WriteString("BDM", "Library", ZQ_FAKEBDM);
    // The archive load test expects to read this port number back from the pod.
    theApp.GetProfile().WriteInt("BDM", "Port", 2);
    m_pod.Reset();
  }
  void TearDown() override {
    for (const char* f : kFaults) ::unsetenv(f);
    theApp.GetProfile().Remove("BDM", "Library");
    // Links and archives local to a test body are gone by now, so a file still in the temporary
    // folder was left behind by the code under test.
    EXPECT_EQ(ListFolder(ZQGetTempFolder()), std::vector<std::string>{});
  }
  std::string WriteText(const std::string& name, const std::string& text) {
    WriteBytes(m_dir.File(name), Bytes(text.begin(), text.end()));
    return m_dir.File(name);
  }
  // An archive with one image holding the record text.
  std::string Archive(const std::string& records) {
    // The file names are fixed, so a test that writes several archives gets the same path each
    // time.
    const std::string image = WriteText("zq7000big-2010007-s500_master-english-base-1000000.s", records);
    const std::string path = m_dir.File("fw.zq7");
    CZQFirmwareFile arch;
    arch.Create(path);
    arch.AddEntry(image);
    arch.Close();
    return path;
  }

  CZQTempDir m_dir;
  FakePod m_pod{ZQ_FAKEBDM};
};

TEST_F(BDMLink, LoadsArchiveImageIntoFlashAndVerifies) {
  // The sizes are chosen for their edges. low makes 31 records of 32 bytes and one of 8; high
  // starts at an odd address and ends at 0x7FFFF, right below the monitor at 0x80000; odd fills
  // 0x20001 to 0x20010, so both of its ends share a word with a byte that is not loaded.
  const Bytes low = Pattern(1000, 3), high = Pattern(37, 9), odd = Pattern(16, 5);
  std::string records = Record('0', 0, Bytes{'h', 'd', 'r'}, 2) + "\n";
  for (size_t at = 0; at < low.size(); at += 32)
    records += Record('3', 0x10000 + static_cast<uint32_t>(at),
                      Bytes(low.begin() + at, low.begin() + std::min(low.size(), at + 32))) + "\r\n";
  records += Record('3', 0x20001, odd) + "\n";  // count 0x15: 16 data bytes at an odd address
  records += Record('1', 0x3000, Bytes{1, 2, 3}, 2) + "\n";  // loads nothing
  records += Record('3', 0x7FFDB, high) + "\n";
  records += Record('7', 0x10400, {}) + "\n";
  const std::string path = Archive(records);

  m_pod.Fill(0x50000, 16, 0x00);  // old firmware, wiped by the chip erase
  CZQFirmwareFile arch;
  ASSERT_EQ(arch.Open(path), 1);
  CZQBDMLink link;
  CZQDlgAbort dlg(true, true, nullptr);
  // The result is the start address from the type 7 record, not the address of the first data.
  EXPECT_EQ(link.LoadArchiveEntry(arch, 0, "Node", &dlg), 0x10400);
  EXPECT_EQ(m_pod.Port(), 2);
  EXPECT_EQ(m_pod.Read(0x10000, low.size()), low);
  EXPECT_EQ(m_pod.Read(0x20001, odd.size()), odd);
  EXPECT_EQ(m_pod.Read(0x7FFDB, high.size()), high);
  EXPECT_EQ(m_pod.Read(0x50000, 16), Bytes(16, 0xFF));
  EXPECT_EQ(m_pod.Read(0x3000, 3), Bytes(3, 0xFF));
  // The neighbours of the odd block must still read as erased, though they lie in words that were
  // programmed.
  EXPECT_EQ(m_pod.Peek(0x20000), 0xFF);
  EXPECT_EQ(m_pod.Peek(0x20011), 0xFF);
  // The monitor and its parameter block.
  for (int i = 0; i < CZQBDMLink::kMonitorWords; ++i)
    ASSERT_EQ(m_pod.Peek(0x80000 + 2 * i) << 8 | m_pod.Peek(0x80001 + 2 * i), kZQBDMMonitor[i]) << i;
  EXPECT_EQ(link.GetParameters()[1], 0x80200u);
}

// Sets one fault at a time and checks that the upload stops with the step's name as the error's
// location. The faults met before the monitor is loaded must also leave the target without a
// single write.
TEST_F(BDMLink, TargetFaultsAreError16) {
  struct Row {
    const char* fault;
    const char* value;
    const char* location;
    const char* info;  // nullptr: not compared
    bool noWrites;
  };
  // The verify row expects the info 10000, which is the image's load address in hex. Where
  // noWrites is false the write count is not compared.
  const Row rows[] = {
      {"FAKEBDM_CSORBT", "7B71", "PrepareFlash", "CSORBT", true},
      {"FAKEBDM_NO_BACKGROUND", "1", "force_background_mode", "", true},
      {"FAKEBDM_CRITICAL", "3", "check_critical_error", nullptr, true},
      {"FAKEBDM_MONITOR_MISMATCH", "1", "LoadFlashMonitor", nullptr, false},
      {"FAKEBDM_NO_FREEZE", "1", "test_for_freeze", "", false},
      {"FAKEBDM_VERIFY_MISMATCH", "1", "VerifyMem", "10000", false},
  };
  const std::string path = Archive(Record('3', 0x10000, Pattern(8, 1)) + "\n" + Record('7', 0x10000, {}) + "\n");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    // Clears the write count and memory of the previous row, so that the noWrites check speaks for
    // this row alone.
    m_pod.Reset();
    ::setenv(row.fault, row.value, 1);
    CZQFirmwareFile arch;
    ASSERT_EQ(arch.Open(path), 1);
    CZQBDMLink link;
    // Bounds the wait in the row whose pod never reports a freeze.
    link.SetFreezeTimeout(200);
    try {
      link.LoadArchiveEntry(arch, 0, "Node", nullptr);
      ADD_FAILURE() << "loaded";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 16);
      EXPECT_EQ(e.GetLocation(), row.location);
      if (row.info) {
        EXPECT_EQ(e.GetInfo(), row.info);
      }
      EXPECT_NE(e.GetErrorMessage().find("Unable to access CPU via BDM."), std::string::npos);
    }
    if (row.noWrites) {
      EXPECT_EQ(m_pod.Writes(), 0);
    }
    ::unsetenv(row.fault);
  }
}

TEST_F(BDMLink, OddAddressesAreSplitIntoBytesAndWords) {
  CZQBDMLink link;
  // WriteFlash is called directly here, without an archive or a chip erase, so the rows rely on
  // the erased memory that the reset in SetUp leaves.
  link.OpenLink(false);
  struct Row {
    uint32_t address, length;
    std::vector<std::pair<uint32_t, uint32_t>> runs;
  };
  // The runs are what the pod was asked to program, as address and length. For 0x1001 with 6
  // bytes, the byte at 0x1001 goes out in the word at 0x1000, 0x1002 to 0x1005 go as two words,
  // and the byte at 0x1006 goes in the word at 0x1006.
  const Row rows[] = {
      // One byte, whole words from the next even address, one last byte.
      {0x1001, 6, {{0x1000, 2}, {0x1002, 4}, {0x1006, 2}}},
      // An odd length: one byte, then whole words.
      {0x2001, 5, {{0x2000, 2}, {0x2002, 4}}},
      // Pieces of at most 512 bytes, then the last byte in its word.
      {0x3000, 1025, {{0x3000, 512}, {0x3200, 512}, {0x3400, 2}}},
  };
  size_t seen = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    const Bytes data = Pattern(row.length, static_cast<uint8_t>(row.address >> 8));
    link.WriteFlash(row.address, data.data(), row.length, nullptr, true);
    EXPECT_EQ(m_pod.Read(row.address, row.length), data);
    // The other half of a shared word must stay 0xFF, on either side of the data.
    EXPECT_EQ(m_pod.Peek(row.address - 1), 0xFF);
    EXPECT_EQ(m_pod.Peek(row.address + row.length), 0xFF);
    const auto runs = m_pod.Programmed();
    // The pod's list grows over the whole test, so only the runs added since the last row are
    // compared: seen goes from 0 to 3, then 5, then 8.
    EXPECT_EQ(std::vector(runs.begin() + static_cast<long>(seen), runs.end()), row.runs);
    seen = runs.size();
  }

  // Memory: a short transfer at an address three past a long boundary
  // touches only its own bytes.
  m_pod.Fill(0x90000, 16, 0xEE);
  const Bytes two = {0x12, 0x34};
  link.WriteMem(0x90003, two.data(), 2, true);
  EXPECT_EQ(m_pod.Read(0x90000, 8), (Bytes{0xEE, 0xEE, 0xEE, 0x12, 0x34, 0xEE, 0xEE, 0xEE}));
  const Bytes nine = Pattern(9, 4);
  // Nine bytes from 0x90005 to 0x9000D begin and end off a long boundary; ReadMem has to put the
  // same bytes together again.
  link.WriteMem(0x90005, nine.data(), 9, true);
  Bytes back(9);
  link.ReadMem(back.data(), 0x90005, 9);
  EXPECT_EQ(back, nine);
}

TEST_F(BDMLink, BadRecordFilesAreRefusedBeforeThePodIsUsed) {
  const std::string good = Record('3', 0x1000, Pattern(4, 1));
  struct Row {
    std::string text;
    int code;
    std::string line;  // the line the message names
  };
  const std::string offByOne = Record('3', 0x1000, Pattern(16, 2), 4, 1);
  // The checksums are right in the rows for 0xFFFFE and for the type 7 record with a data byte, so
  // those are refused for their content: the first runs on to 0x100001, past the 1 MB mark, and
  // the second carries data where none belongs. Several rows begin with a good record, which shows
  // that a later line is enough to refuse the file. The last row's bad line is the empty one.
  const std::vector<Row> rows = {
      {good + "\n" + offByOne + "\n", 11, offByOne},
      {good + "\nX" + good.substr(1) + "\n", 11, "X" + good.substr(1)},
      {"S3041000EB\n", 11, "S3041000EB"},  // count below 5
      {good.substr(0, good.size() - 3) + "\n", 11, good.substr(0, good.size() - 3)},
      {Record('3', 0xFFFFE, Pattern(4, 1)) + "\n", 11, Record('3', 0xFFFFE, Pattern(4, 1))},
      {Record('7', 0x1000, Bytes{0}) + "\n", 11, Record('7', 0x1000, Bytes{0})},
      {good + "\n\n", 11, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const std::string path = Archive(row.text);
    CZQFirmwareFile arch;
    ASSERT_EQ(arch.Open(path), 1);
    CZQBDMLink link;
    try {
      link.LoadArchiveEntry(arch, 0, "Node", nullptr);
      ADD_FAILURE() << "loaded";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), row.code);
      EXPECT_EQ(e.GetInfo(), row.line);
    }
    // The library was never loaded, so the records were checked before the pod was needed.
    EXPECT_FALSE(link.IsLoaded());
  }
  CZQBDMLink link;
  EXPECT_EQ(ErrorCodeOf([&] { link.SendFile(m_dir.File("missing.s"), true, nullptr); }), 10);
}

// What is no record file (a FIFO would block the upload for ever, a device
// or an endless line would eat all memory) is refused at once, before the
// pod is opened, with a message naming why; the boot-loader check says no.
TEST_F(BDMLink, FilesThatAreNoRecordFilesAreRefusedAtOnce) {
  CZQHostileFiles files;
  struct Case {
    std::string name, path, reason;
  };
  std::vector<Case> cases;
  for (const SZQHostileFile& f : files.NotRegular()) cases.push_back({f.name, f.path, "It is not a regular file."});
  const std::string good = Record('3', 0x1000, Pattern(4, 1)) + "\n";
  cases.push_back({"line one past", files.LongLine("long.s", kZQSRecordMaxLine + 1, good),
                   "Line 2 is longer than 514 characters."});
  cases.push_back({"gigabyte line", files.Sparse("zeros.s", 1ull << 30), "The file is larger than"});
  // A single byte above the limit pins the boundary itself, which the gigabyte file does not.
  cases.push_back({"one past the size", files.Sparse("size.s", kZQSRecordMaxFileSize + 1), "The file is larger than"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQBDMLink link;
    try {
      link.SendFile(c.path, true, nullptr);
      ADD_FAILURE() << "loaded";
    } catch (const CZQError& e) {
      // These files fail with the file access code, not with the 11 that a malformed record gives.
      EXPECT_EQ(e.GetCode(), ZQERR_FILE_ACCESS);
      EXPECT_NE(e.GetErrorMessage().find(c.reason), std::string::npos) << e.GetErrorMessage();
    }
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_FALSE(ZQCheckSRecordFile(c.path));
  }
  // Covers all the cases above at once, since the pod is reset only in SetUp.
  EXPECT_EQ(m_pod.Writes(), 0);

  // In an archive entry the long line is refused the same way, and a record
  // of the longest kind (255 bytes, 514 characters) still loads.
  CZQFirmwareFile arch;
  ASSERT_EQ(arch.Open(Archive(good + std::string(kZQSRecordMaxLine + 1, 'S') + "\n")), 1);
  CZQBDMLink link;
  EXPECT_EQ(ErrorCodeOf([&] { link.LoadArchiveEntry(arch, 0, "Node", nullptr); }), ZQERR_FILE_ACCESS);
  // 250 data bytes, 4 address bytes and the checksum make the largest count, 255. With S, the type
  // and two count digits that is 4 + 2 * 255 = 514 characters.
  const std::string longest = Record('3', 0x2000, Pattern(250, 3));
  ASSERT_EQ(longest.size(), kZQSRecordMaxLine);
  CZQFirmwareFile whole;
  ASSERT_EQ(whole.Open(Archive(longest + "\n" + Record('7', 0x2000, Bytes{}) + "\n")), 1);
  // The link that has just refused an archive is used again, so a refusal must leave it fit for
  // another load.
  EXPECT_EQ(link.LoadArchiveEntry(whole, 0, "Node", nullptr), 0x2000);
  EXPECT_EQ(m_pod.Read(0x2000, 250), Pattern(250, 3));
}

TEST_F(BDMLink, LibrariesThatCannotBeUsedAreError55) {
  struct Row {
    std::string path;
    std::string location;
  };
  // The expected location tells the two kinds of failure apart: the name of the missing function
  // when the library opens but lacks it, the configured path when the library itself cannot be
  // opened.
  const Row rows[] = {
      {ZQ_FAKEBDM_NORESUME, "resume"},
      {"libfakebdm.so", "libfakebdm.so"},  // a bare name is never searched for
      {m_dir.File("none.so"), m_dir.File("none.so")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // Has to be set before OpenLink, which takes the path from the profile; TearDown removes the
    // entry again.
    theApp.GetProfile().WriteString("BDM", "Library", row.path);
    CZQBDMLink link;
    try {
      link.OpenLink(true);
      ADD_FAILURE() << "loaded";
    } catch (const CZQErrWinAPI& e) {
      EXPECT_EQ(e.GetCode(), 55);
      EXPECT_EQ(e.GetLocation(), row.location);
      // Only the presence of a reason is checked, not its wording.
      EXPECT_FALSE(e.GetInfo().empty());
    }
    EXPECT_FALSE(link.IsLoaded());
  }
}

}  // namespace
