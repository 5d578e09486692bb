// The comms log: record file (private, secrets masked) and its text dump.
#include "link/ZQProtoLog.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "link/ZQLinkDefs.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQTestEnv.h"

namespace {

using Frame = std::array<uint8_t, ZQ_FRAME_SIZE>;

// A frame buffer: header, message and the checksum that follows it.
Frame MakeFrame(uint8_t h0, uint8_t h1, const std::vector<uint8_t>& msg) {
  Frame f{};
  f[0] = h0;
  f[1] = h1;
  f[2] = static_cast<uint8_t>(msg.size());
  std::copy(msg.begin(), msg.end(), f.begin() + 3);
  unsigned sum = 0;
  for (size_t i = 0; i < 3 + msg.size(); ++i) sum += f[i];
  const uint16_t check = static_cast<uint16_t>(0x10000u - (sum & 0xFFFF));
  f[3 + msg.size()] = static_cast<uint8_t>(check);
  f[4 + msg.size()] = static_cast<uint8_t>(check >> 8);
  return f;
}

std::vector<uint8_t> Rec(uint8_t type, std::initializer_list<std::pair<int, uint8_t>> bytes) {
  std::vector<uint8_t> r(20, 0);
  r[2] = 1;
  r[3] = 0;
  r[4] = type;
  for (auto [at, v] : bytes) r[static_cast<size_t>(at)] = v;
  return r;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class ProtoLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  CZQTempDir dir;
};

TEST_F(ProtoLogTest, GoldenDumpOfEveryKindWithSecretsMasked) {
  CZQProtoLog log(dir.File("state/ZQConfig/proto.dmp"));
  uint32_t tick = 1000;
  std::time_t now = 1700000000;
  log.SetClocks([&] { return tick; }, [&] { return now; });
  log.SetLogging(true);
  log.StartLog();
  ASSERT_TRUE(log.IsOpen());
  struct stat st{};
  ASSERT_EQ(::stat(log.GetPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto add = [&](uint16_t kind, const Frame& f, uint32_t dt) {
    tick += dt;
    log.AddRecord(kind, f.data(), f.size());
  };
  add(COMMSLOG_RECEIVE, MakeFrame(0x3F, 0x05, {}), 12);  // SPV
  add(COMMSLOG_RECEIVE,
      MakeFrame(0x5F, 0x06,
                Cat({{0x00}, Rec(1, {{5, 3}, {7, 12}}), Rec(8, {{5, 0x21}, {6, 1}, {7, 2}, {11, 0x44}, {12, 4}})})),
      3);
  add(COMMSLOG_SEND, MakeFrame(0x7F, 0x06, {}), 1);
  add(COMMSLOG_RECEIVE, MakeFrame(0x5F, 0x87, {0x01}), 20);  // a retried query
  add(COMMSLOG_SEND,
      MakeFrame(0x7F, 0x07,
                Cat({{0x60, 2}, Rec(0x80, {{2, 0xFF}, {3, 31}, {6, 47}, {8, 4}, {10, 1}, {16, 1}}), {0, 4},
                     {0xDE, 0xAD, 0xBE, 0xEF}})),
      5);
  const std::vector<uint8_t> secret = {'S', 'E', 'C', 'R', 'E', 'T', '4', '2', 1, 2, 3, 4};
  add(COMMSLOG_RECEIVE,
      MakeFrame(0x5F, 0x08, Cat({{0x62, 3}, Rec(0x81, {{2, 0xFF}, {3, 31}, {6, 170}, {10, 1}}), {0, 12}, secret})),
      7);
  add(COMMSLOG_SEND, MakeFrame(0x7F, 0x09, Cat({{0x60, 4}, Rec(0x82, {{6, 251}}), {0, 0}})), 2);
  // A length field beyond the message is dumped as far as the message goes.
  add(COMMSLOG_SEND, MakeFrame(0x7F, 0x0A, Cat({{0x62, 5}, Rec(0x85, {{6, 1}}), {0x00, 0xC8}, {9, 8, 7}})), 2);
  add(COMMSLOG_SEND, MakeFrame(0x7F, 0x0B, {0xE2, 0x2B, 0x3C, 0x4D, 0x5E, 3}), 1);
  add(COMMSLOG_RECEIVE, MakeFrame(0xDF, 0x05, {}), 1);
  const uint16_t flags = FRAMEERR_CHECKSUM | 0x40;
  tick += 4;
  log.AddRecord(COMMSLOG_ERROR, &flags, sizeof flags);
  tick += 1;
  log.AddRecord(9, nullptr, 0);
  tick += 30;
  now += 5;
  log.EndLog();
  EXPECT_FALSE(log.IsOpen());
  // Nothing of the password record reaches the file.
  EXPECT_EQ(ZQReadFileText(log.GetPath()).find("SECRET42"), std::string::npos);
  {
    // A record of a bad length ends the dump.
    std::ofstream raw(log.GetPath(), std::ios::binary | std::ios::app);
    const uint8_t bad[] = {0x10, 0x04, 0, 0, 2, 0, 5, 0, 1, 2, 3, 4, 5};  // tick 1040
    raw.write(reinterpret_cast<const char*>(bad), sizeof bad);
  }

  now = 1700003600;
  ASSERT_TRUE(log.Dump(dir.File("proto.log")));
  EXPECT_NE(::access(log.GetPath().c_str(), F_OK), 0);
  const std::string dump = ZQReadFileText(dir.File("proto.log"));
  const std::string goldenPath = std::string(ZQ_TEST_DATA_DIR) + "/protolog.golden";
  // ZQ_UPDATE_GOLDEN=1 rewrites the golden file after a deliberate change.
  if (std::getenv("ZQ_UPDATE_GOLDEN")) std::ofstream(goldenPath, std::ios::binary) << dump;
  const std::string golden = ZQReadFileText(goldenPath);
  EXPECT_EQ(dump, golden) << dump;
}

// A message of the greatest length whose last record is cut short: only the
// whole records are decoded, nothing beyond the frame buffer is read.
TEST_F(ProtoLogTest, ALongestSendMsgDumpsOnlyItsWholeRecords) {
  CZQProtoLog log(dir.File("proto.dmp"));
  log.SetLogging(true);
  log.StartLog();
  std::vector<uint8_t> msg = {0x00};
  for (int n = 0; n < 12; ++n) {
    const auto rec = Rec(1, {{5, 2}, {7, static_cast<uint8_t>(n)}});
    msg.insert(msg.end(), rec.begin(), rec.end());
  }
  // 14 bytes of a thirteenth record, its type byte among them.
  std::vector<uint8_t> part(14, 0);
  part[4] = 1;
  msg.insert(msg.end(), part.begin(), part.end());
  ASSERT_EQ(msg.size(), 255u);
  const Frame f = MakeFrame(0x5F, 0x06, msg);
  log.AddRecord(COMMSLOG_RECEIVE, f.data(), f.size());
  log.EndLog();
  ASSERT_TRUE(log.Dump(dir.File("out.log")));
  const std::string dump = ZQReadFileText(dir.File("out.log"));
  size_t records = 0;
  for (size_t at = dump.find("IptEvent"); at != std::string::npos; at = dump.find("IptEvent", at + 1)) ++records;
  EXPECT_EQ(records, 12u) << dump;
  EXPECT_NE(dump.find("CktNo 11\n"), std::string::npos) << dump;
}

TEST_F(ProtoLogTest, OffSwitchWritesNothingAndLinksAreNotFollowed) {
  CZQProtoLog log(dir.File("proto.dmp"));
  log.StartLog();
  EXPECT_FALSE(log.IsOpen());
  ASSERT_EQ(::symlink(dir.File("elsewhere").c_str(), dir.File("proto.dmp").c_str()), 0);
  log.SetLogging(true);
  log.StartLog();
  EXPECT_FALSE(log.IsOpen());
  EXPECT_NE(::access(dir.File("elsewhere").c_str(), F_OK), 0);
  EXPECT_FALSE(log.Dump(dir.File("out.log")));
}

// A second program on the same record file: it switches logging on and
// then off again (dumping to `outPath`). Its start result and whether its
// dump was written.
struct SecondProgram {
  CZQProtoLog::Start start;
  bool dumped;
};

SecondProgram RunSecondProgram(const std::string& path, const std::string& outPath) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    CZQProtoLog log(path);
    log.SetLogging(true);
    const CZQProtoLog::Start start = log.StartLog();
    log.EndLog();
    const bool dumped = log.Dump(outPath);
    ::_exit(static_cast<int>(start) * 2 + (dumped ? 1 : 0));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 255;
  return {static_cast<CZQProtoLog::Start>(code / 2), (code & 1) != 0};
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The record file is the first program's from its start to its dump: a
// second program gets none and cannot dump or delete it, at every step.
TEST_F(ProtoLogTest, ASecondProgramNeitherTruncatesNorDeletesTheRecords) {
  const Frame f = MakeFrame(0x3F, 0x05, {});
  struct Case {
    const char* when;
    int before;  // frames written before the second program comes
    bool endedFirst;
  };
  const Case cases[] = {
      {"while the first writes", 10, false},
      {"after the first ended its log, before its dump", 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    CZQTempDir tmp;
    CZQProtoLog first(tmp.File("proto.dmp"));
    first.SetLogging(true);
    ASSERT_EQ(first.StartLog(), CZQProtoLog::Start::Started);
    for (int i = 0; i < c.before; ++i) first.AddRecord(COMMSLOG_RECEIVE, f.data(), f.size());
    if (c.endedFirst) first.EndLog();

    const SecondProgram second = RunSecondProgram(first.GetPath(), tmp.File("second.log"));
    EXPECT_EQ(second.start, CZQProtoLog::Start::InUse);
    EXPECT_FALSE(second.dumped);
    EXPECT_FALSE(std::filesystem::exists(tmp.File("second.log")));

    for (int i = c.before; i < 30; ++i) first.AddRecord(COMMSLOG_RECEIVE, f.data(), f.size());
    first.EndLog();
    ASSERT_TRUE(first.Dump(tmp.File("first.log")));
    const std::string dump = ZQReadFileText(tmp.File("first.log"));
    EXPECT_EQ(Count(dump, "Rcv:"), 30u) << dump;
    EXPECT_EQ(Count(dump, "--- Log Started: "), 1u);
    EXPECT_EQ(dump.find("Bad message length"), std::string::npos) << dump;
    EXPECT_FALSE(std::filesystem::exists(first.GetPath()));

    // Once the first one's records are dumped, the second program logs.
    const SecondProgram later = RunSecondProgram(first.GetPath(), tmp.File("second.log"));
    EXPECT_EQ(later.start, CZQProtoLog::Start::Started);
    EXPECT_TRUE(later.dumped);
  }
}

// A dump that cannot be written keeps the records held: logging goes on
// after them, and the next dump holds the whole session.
TEST_F(ProtoLogTest, AFailedDumpKeepsTheRecordsAndLoggingGoesOnAfterThem) {
  CZQProtoLog log(dir.File("proto.dmp"));
  log.SetLogging(true);
  ASSERT_EQ(log.StartLog(), CZQProtoLog::Start::Started);
  const Frame f = MakeFrame(0x3F, 0x05, {});
  for (int i = 0; i < 5; ++i) log.AddRecord(COMMSLOG_RECEIVE, f.data(), f.size());
  log.EndLog();
  EXPECT_FALSE(log.Dump(dir.File("no-such-folder/proto.log")));
  EXPECT_EQ(RunSecondProgram(log.GetPath(), dir.File("second.log")).start, CZQProtoLog::Start::InUse);
  ASSERT_EQ(log.StartLog(), CZQProtoLog::Start::Started);
  for (int i = 0; i < 7; ++i) log.AddRecord(COMMSLOG_SEND, f.data(), f.size());
  log.EndLog();
  ASSERT_TRUE(log.Dump(dir.File("proto.log")));
  const std::string dump = ZQReadFileText(dir.File("proto.log"));
  EXPECT_EQ(Count(dump, "Rcv:"), 5u) << dump;
  EXPECT_EQ(Count(dump, "Snd:"), 7u) << dump;
  EXPECT_EQ(Count(dump, "--- Log Started: "), 2u) << dump;
}

TEST_F(ProtoLogTest, WriterThreadsAndEndLogDoNotRace) {
  CZQProtoLog log(dir.File("proto.dmp"));
  log.SetLogging(true);
  log.StartLog();
  const Frame f = MakeFrame(0x3F, 0x05, {});
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) log.AddRecord(COMMSLOG_RECEIVE, f.data(), f.size());
  });
  for (int i = 0; i < 20; ++i) {
    log.EndLog();
    log.StartLog();
  }
  writer.join();
  log.EndLog();
  ASSERT_TRUE(log.Dump(dir.File("out.log")));
  EXPECT_EQ(ZQReadFileText(dir.File("out.log")).find("Bad message length"), std::string::npos);
}

// A hex dump breaks its line after every 16th byte, the last one too: the
// next line starts at the indent whatever follows.
TEST_F(ProtoLogTest, AHexDumpBreaksAfterEverySixteenthByte) {
  struct Case {
    size_t bytes;
    const char* tail;  // how the record's text ends
  };
  const std::string row0 = "00 01 02 03  04 05 06 07  08 09 0a 0b  0c 0d 0e 0f \n       ";
  const std::string row1 = "10 11 12 13  14 15 16 17  18 19 1a 1b  1c 1d 1e 1f \n       ";
  const Case cases[] = {
      {15, "TimeStamp 00 01 02 03  04 05 06 07  08 09 0a 0b  0c 0d 0e \n"},
      {16, nullptr},
      {17, nullptr},
      {32, nullptr},
  };
  const std::string expected[] = {cases[0].tail, "TimeStamp " + row0 + "\n", "TimeStamp " + row0 + "10 \n",
                                  "TimeStamp " + row0 + row1 + "\n"};
  CZQProtoLog log(dir.File("proto.dmp"));
  log.SetLogging(true);
  log.StartLog();
  for (const Case& c : cases) {
    std::vector<uint8_t> msg = {0xE2};
    for (size_t i = 0; i < c.bytes; ++i) msg.push_back(static_cast<uint8_t>(i));
    const Frame f = MakeFrame(0x7F, 0x0B, msg);
    log.AddRecord(COMMSLOG_SEND, f.data(), f.size());
  }
  log.EndLog();
  ASSERT_TRUE(log.Dump(dir.File("proto.log")));
  const std::string dump = ZQReadFileText(dir.File("proto.log"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].bytes);
    // Record i + 1 runs up to the next record's number (the end record follows the last).
    const size_t at = dump.find("   " + std::to_string(i + 1) + " - ");
    const size_t next = dump.find("   " + std::to_string(i + 2) + " - ");
    ASSERT_TRUE(at != std::string::npos && next != std::string::npos) << dump;
    const std::string text = dump.substr(at, next - at);
    ASSERT_GE(text.size(), expected[i].size()) << text;
    EXPECT_EQ(text.substr(text.size() - expected[i].size()), expected[i]) << text;
  }
}

}  // namespace
