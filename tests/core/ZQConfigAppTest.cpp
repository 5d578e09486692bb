/*
 * Checks the trace log of theApp and what a failed assertion does. The fixture stores a temporary
 * folder in the profile as the log's place; the tests then open a trace, write through Trace and
 * read the file back, while messages to the user are read from the test prompt. Opening comes in
 * two forms: OpenTraceFile takes a path, OpenTraceLog finds its own from the profile and keeps the
 * on/off flag there. The last tests follow a trap to its trace line, its message and the closing
 * of the main window.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "tests/core/ZQTestFiles.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQHostileFiles.h"

namespace fs = std::filesystem;

namespace {

class ZQTraceTest : public ::testing::Test {
protected:
  // The profile is named first, so the folder is written under the test's own name; OpenTraceLog
  // then works inside m_dir.
  void SetUp() override {
    theApp.GetProfile().SetProfileName("ZQTraceTest");
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_dir.Path());
  }
  // theApp outlives the test, so the log is closed here, also after a failed ASSERT. TearDown runs
  // before m_dir is destroyed.
  void TearDown() override { theApp.OpenTraceLog(false); }
  std::string LogPath() const { return m_dir.File("ZQConfig.log"); }

  CZQTempDir m_dir;
};

TEST_F(ZQTraceTest, OffWritesNothing) {
  ASSERT_FALSE(theApp.IsTraceOn());
  theApp.Trace("CZQTest::Off: %d\n", 1);
  EXPECT_TRUE(fs::is_empty(m_dir.Path()));
}

TEST_F(ZQTraceTest, OneFlushedLinePerCall) {
  const std::string path = m_dir.File("trace.log");
  ASSERT_TRUE(theApp.OpenTraceFile(path));
  EXPECT_TRUE(theApp.IsTraceOn());
  theApp.Trace("CZQTest::Line: %i %s\n", 7, "seven");
  EXPECT_EQ(ZQReadFileText(path), "CZQTest::Line: 7 seven\n");  // read while still open
  theApp.Trace("no line end, ");
  EXPECT_EQ(ZQReadFileText(path), "CZQTest::Line: 7 seven\nno line end, ");
  theApp.Trace("continued\n");
  // 3000 characters must arrive uncut, so a shorter fixed line buffer in Trace would show here.
  const std::string longText(3000, 'L');
  theApp.Trace("%s\n", longText.c_str());
  EXPECT_EQ(ZQReadFileText(path), "CZQTest::Line: 7 seven\nno line end, continued\n" + longText + "\n");
  theApp.OpenTraceLog(false);
  theApp.Trace("after closing\n");
  EXPECT_EQ(ZQReadFileText(path).find("after closing"), std::string::npos);
}

TEST_F(ZQTraceTest, OpenTraceLogWritesHeaderAndFlag) {
  // The old text must be gone after opening: regex_match below has to match the whole file, so a
  // log that is appended to would fail.
  ZQWriteFileText(LogPath(), "an old log\n");
  theApp.OpenTraceLog(true);
  ASSERT_TRUE(theApp.IsTraceOn());
  EXPECT_EQ(theApp.GetTraceLogPath(), LogPath());
  const std::string text = ZQReadFileText(LogPath());
  const std::regex header(
      "\n\\*\\*\\*\\*\\*\\*\\* ZQConfig\\.log opened: [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d "
      "\\d\\d:\\d\\d:\\d\\d \\d{4}\n"
      "\\*\\*\\*\\*\\*\\* ZQConfig V2\\.1\\.5: [A-Z][a-z]{2} [ 0-9]\\d \\d{4} - \\d\\d:\\d\\d:\\d\\d\\*\\*\\*\\*\\*\\*\n\n");
  EXPECT_TRUE(std::regex_match(text, header)) << text;
  EXPECT_EQ(theApp.GetProfile().GetInt("Test", "Trace", -1), 1);
  // A second profile object of the same name reads the flag, which shows that it was stored and
  // not just held in theApp's profile.
  CZQProfile stored;
  stored.SetProfileName("ZQTraceTest");
  EXPECT_EQ(stored.GetInt("Test", "Trace", -1), 1);

  theApp.OpenTraceLog(true);  // already open: nothing more is written
  EXPECT_EQ(ZQReadFileText(LogPath()), text);

  theApp.OpenTraceLog(false);
  EXPECT_FALSE(theApp.IsTraceOn());
  // Without the reload this object could still answer with the 1 it read above.
  stored.Reload();
  EXPECT_EQ(stored.GetInt("Test", "Trace", -1), 0);
}

TEST_F(ZQTraceTest, MissingFolderShowsMessage227) {
  // The folder is named but not created, so the log cannot be opened in it.
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_dir.File("no-such-folder"));
  theApp.OpenTraceLog(true);
  EXPECT_FALSE(theApp.IsTraceOn());
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 227);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, "Unable to open trace file \"ZQConfig.Log\".");
  EXPECT_EQ(theApp.GetProfile().GetInt("Test", "Trace", -1), 0);
}

// The log is an outside file: a FIFO, a folder or a device in its place is
// refused at once (a FIFO would hold the start for ever, with the trace lock
// taken), message 227 says so once, the trace stays off and what stands
// there is left alone; the program goes on.
TEST_F(ZQTraceTest, ALogThatIsNoRegularFileIsRefusedAtOnce) {
  CZQHostileFiles files;
  for (const SZQHostileFile& c : files.NotRegular()) {
    CZQHostileFiles::PlaceAt(c, LogPath());
    // Forgets the message of the case before, so the count of 1 below belongs to this case.
    ZQTestPrompt().Clear();
    // The opening runs on another thread so that a hang can be noticed. The future of std::async
    // waits in its destructor, so a stuck opening must be released before this scope ends.
    auto opened = std::async(std::launch::async, [] { theApp.OpenTraceLog(true); });
    if (opened.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << c.name << ": the opening waits";
      // A reader lets the waiting opening go on.
      const int fd = ::open(LogPath().c_str(), O_RDONLY | O_NONBLOCK);
      opened.wait();
      if (fd >= 0) ::close(fd);
    }
    EXPECT_FALSE(theApp.IsTraceOn()) << c.name;
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u) << c.name;
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 227) << c.name;
    EXPECT_EQ(theApp.GetProfile().GetInt("Test", "Trace", -1), 0) << c.name;
    struct stat placed {}, original {};
    // lstat does not follow links, so the file types of the entries themselves are compared; a
    // regular file put in place of a FIFO would differ.
    ASSERT_EQ(::lstat(LogPath().c_str(), &placed), 0) << c.name;
    ASSERT_EQ(::lstat(c.path.c_str(), &original), 0) << c.name;
    EXPECT_EQ(placed.st_mode & S_IFMT, original.st_mode & S_IFMT) << c.name;
    theApp.Trace("goes on\n");
    theApp.OpenTraceLog(false);
    // Clears the path for the next case to be placed there.
    fs::remove_all(LogPath());
  }
}

TEST_F(ZQTraceTest, LinesOfManyThreadsStayWhole) {
  const std::string path = m_dir.File("trace.log");
  ASSERT_TRUE(theApp.OpenTraceFile(path));
  constexpr int kThreads = 8, kLines = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        // Lengths run from 1 to 900 and the letter names the thread: t = 3, i = 50 gives (393 +
        // 850) % 900 + 1 = 344 times 'd'. A mixed or cut line therefore shows in its length or its
        // letters.
        const std::string payload(static_cast<size_t>((t * 131 + i * 17) % 900 + 1), static_cast<char>('a' + t));
        theApp.Trace("CZQWorker::Run: %d %d %zu %s\n", t, i, payload.size(), payload.c_str());
      }
    });
  }
  // The log may be closed only after the workers are done, since lines traced after closing are
  // dropped and the count would fall short.
  for (auto& th : threads) th.join();
  theApp.OpenTraceLog(false);

  std::istringstream in(ZQReadFileText(path));
  std::string line;
  std::vector<std::vector<bool>> seen(kThreads, std::vector<bool>(kLines, false));
  int count = 0;
  const std::regex form("CZQWorker::Run: (\\d+) (\\d+) (\\d+) ([a-h]+)");
  while (std::getline(in, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, form)) << "broken line: " << line.substr(0, 80);
    const int t = std::stoi(m[1]), i = std::stoi(m[2]);
    ASSERT_EQ(m[4].length(), std::stoul(m[3]));
    ASSERT_EQ(m[4].str().find_first_not_of(static_cast<char>('a' + t)), std::string::npos);
    // No pair of thread and line number may come twice; with the total of 8 * 400 = 3200 below,
    // that means no line is lost either.
    EXPECT_FALSE(seen[t][i]);
    seen[t][i] = true;
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(ZQTraceTest, AssertionReachesTheHook) {
  int closed = 0;
  // The closer holds a reference to the local counter, so it is taken back below before the
  // counter goes out of scope.
  theApp.SetMainWindowCloser([&closed] { ++closed; });
  CZQTraceCapture trace;
  CZQExpectAsserts traps;
  const int before = theApp.GetAssertCount();
  EXPECT_EQ(theApp.AssertFailed("/x/y/ZQRecordset.cpp", 857), 0);
  theApp.SetMainWindowCloser(nullptr);

  EXPECT_EQ(closed, 1);
  EXPECT_EQ(theApp.GetAssertCount(), before + 1);
  EXPECT_EQ(traps.Count(), 1);
  // The trace keeps the full path, while the message shows the file name alone.
  EXPECT_EQ(trace.Text(), "**** ASSERT failure in: /x/y/ZQRecordset.cpp, line 857\n");
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  const auto& shown = ZQTestPrompt().GetShown()[0];
  EXPECT_EQ(shown.stringId, 187);
  EXPECT_EQ(shown.style, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
  EXPECT_EQ(shown.text,
            "Diagnostic error trap! \n\nPlease report the following information to\nTervala technical "
            "support:\n\nZQRecordset.cpp line 857");
}

TEST_F(ZQTraceTest, AssertMacroGoesOnWithTheFallback) {
  CZQExpectAsserts traps;
  // The trap does not leave the function: layoutOf(4) passes the check and gives 8, layoutOf(-1)
  // traps once and still returns the fallback 255.
  auto layoutOf = [](int id) {
    ZQASSERT(id >= 0);
    return id >= 0 ? id * 2 : 255;
  };
  EXPECT_EQ(layoutOf(4), 8);
  EXPECT_EQ(traps.Count(), 0);
  EXPECT_EQ(layoutOf(-1), 255);
  EXPECT_EQ(traps.Count(), 1);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  // The line number is left out of the comparison, as it moves with edits to the file.
  EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find("ZQConfigAppTest.cpp line "), std::string::npos);
}

}  // namespace
