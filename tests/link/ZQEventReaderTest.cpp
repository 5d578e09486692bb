// The event-log reader against the simulated panel, with a sink in place of
// the dialog; the split of event texts and the CSV file.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "link/ZQEventReader.h"
#include "link/ZQEventText.h"
#include "tests/link/ZQLinkTestSupport.h"

namespace {

// Stands in for the dialog. The reader posts from its own thread while the test looks on, so both
// vectors are guarded by m, and each post wakes a test that waits in WaitFor.
class CSink : public IZQEventSink {
public:
  void PostStatus(std::unique_ptr<ZQEventStatus> s) override {
    std::lock_guard<std::mutex> lock(m);
    statuses.push_back(*s);
    cond.notify_all();
  }
  void PostEvent(std::unique_ptr<ZQEventRecord> e) override {
    std::lock_guard<std::mutex> lock(m);
    events.push_back(*e);
    cond.notify_all();
  }
  // Waits until `pred` holds (under the sink's lock), at most 60 s (a
  // loaded machine reads the simulated log slowly).
  bool WaitFor(const std::function<bool()>& pred) {
    std::unique_lock<std::mutex> lock(m);
    // The predicate runs with m held, so it must read the vectors directly: locking m again would
    // hang, as std::mutex is not recursive. The result is false if the predicate still fails after
    // 60 s.
    return cond.wait_for(lock, std::chrono::seconds(60), pred);
  }
  // Takes no lock itself, so the caller must hold m while the reader runs.
  bool HasStatus(const std::string& text) const {
    for (const auto& s : statuses)
      if (s.strText == text) return true;
    return false;
  }
  std::mutex m;
  std::condition_variable cond;
  std::vector<ZQEventStatus> statuses;
  std::vector<ZQEventRecord> events;
};

// Event(4) gives "01/02/26 10:4%%Event 4%%Info": the number in the description lets a test tell
// which event arrived, and the marks split the text into three columns.
std::string Event(int i) { return "01/02/26 10:" + std::to_string(i) + "%%Event " + std::to_string(i) + "%%Info"; }

// The reader is declared after the sink it posts to, so it is destroyed first.
class EventReaderTest : public CZQLinkSimTest {
protected:
  void Open(int log) {
    Connect();
    reader = std::make_unique<CZQEventReader>(log, link, sink);
    reader->SetIdleMs(20);
    // This starts only the thread; a test calls Start itself once the log or the link is in the
    // state it needs.
    reader->StartThread();
  }
  void TearDown() override {
    // The reader must end before the base class takes down the simulated link it reads from. It is
    // null if a test failed before Open made it.
    if (reader) reader->Quit();
    CZQLinkSimTest::TearDown();
  }
  // Polls up to 3000 times 20 ms, about 60 s like WaitFor. A state that comes and goes between two
  // polls can be missed, so wait for one the reader stays in.
  bool WaitState(int state) {
    for (int i = 0; i < 3000; ++i) {
      if (reader->GetState() == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  CSink sink;
  std::unique_ptr<CZQEventReader> reader;
};

TEST_F(EventReaderTest, ReadsNewestFirstThenFollowsNewEvents) {
  std::vector<std::string> events;
  for (int i = 0; i < 200; ++i) events.push_back(Event(i));
  sim.State().SetEvents(0, events);
  Open(0);
  reader->Start();
  ASSERT_TRUE(WaitState(CZQEventReader::STATE_FOLLOWING));
  {
    // The block gives the lock back before the test goes on, since the reader needs m to post.
    std::lock_guard<std::mutex> lock(sink.m);
    ASSERT_EQ(sink.events.size(), 200u);
    // The log was filled from Event 0 to Event 199, so reading back from the end delivers 199
    // first and 0 last.
    EXPECT_EQ(sink.events.front().strDescription, "Event 199");
    EXPECT_EQ(sink.events.back().strDescription, "Event 0");
    EXPECT_EQ(sink.events.front().nState, CZQEventReader::STATE_READING_BACK);
    // 200 events make half the log 100 events; the checks at 100 and 101 hold the percentage to
    // its upper end.
    EXPECT_TRUE(sink.HasStatus("Reading (50%) ..."));
    EXPECT_TRUE(sink.HasStatus("Reading (100%) ..."));
    EXPECT_FALSE(sink.HasStatus("Reading (101%) ..."));
    EXPECT_TRUE(sink.HasStatus("Seeking..."));
  }
  size_t before;
  {
    std::lock_guard<std::mutex> lock(sink.m);
    // Marks where the later statuses begin, so that a line posted during the first pass cannot
    // satisfy the check below.
    before = sink.statuses.size();
  }
  sim.State().AddEvent(0, "02/02/26 08:00%%Fire%%Zone 9");
  // The new event comes first, its status line right after it (and a later
  // idle step may clear that line again).
  const auto readingShown = [&] {
    for (size_t i = before; i < sink.statuses.size(); ++i)
      if (sink.statuses[i].strText.rfind("Reading...", 0) == 0) return true;
    return false;
  };
  // Both conditions are needed: the event is posted before its status line, so waiting for 201
  // events alone could look too early.
  ASSERT_TRUE(sink.WaitFor([&] { return sink.events.size() == 201 && readingShown(); }));
  std::lock_guard<std::mutex> lock(sink.m);
  // In the following state a new event is appended after the old ones in the sink, so the newest
  // is now at the back.
  EXPECT_EQ(sink.events.back().strDescription, "Fire");
  EXPECT_EQ(sink.events.back().nState, CZQEventReader::STATE_FOLLOWING);
}

TEST_F(EventReaderTest, AnEmptyLogGoesStraightToFollowing) {
  Open(1);
  reader->Start();
  ASSERT_TRUE(WaitState(CZQEventReader::STATE_FOLLOWING));
  {
    std::lock_guard<std::mutex> lock(sink.m);
    EXPECT_TRUE(sink.events.empty());
  }
  // A new event in a log that reported none: no percent is ever shown.
  sim.State().AddEvent(1, "03/02/26 09:00%%Reset");
  ASSERT_TRUE(sink.WaitFor([&] { return sink.events.size() == 1; }));
  std::lock_guard<std::mutex> lock(sink.m);
  EXPECT_EQ(sink.events[0].strDescription, "Reset");
  // The text has a single mark, so nothing is left for the third column.
  EXPECT_EQ(sink.events[0].strInformation, "");
  for (const auto& s : sink.statuses) EXPECT_EQ(s.strText.find('%'), std::string::npos) << s.strText;
}

TEST_F(EventReaderTest, AFailedRequestOpensTheLogAgainAndAFailedOpenStops) {
  sim.State().SetEvents(0, {Event(1), Event(2)});
  Open(0);
  reader->Start();
  ASSERT_TRUE(WaitState(CZQEventReader::STATE_FOLLOWING));
  // The reader is following when the log's status turns bad: its next request fails, it tries to
  // open the log again, and that open fails as well, which ends in the stopped state.
  sim.State().SetLogStatus(0, 3);
  ASSERT_TRUE(WaitState(CZQEventReader::STATE_STOPPED));
  EXPECT_EQ(reader->GetStatusText(), "Error. Read aborted.");
  std::lock_guard<std::mutex> lock(sink.m);
  EXPECT_TRUE(sink.HasStatus("Initializing..."));
}

TEST_F(EventReaderTest, PauseKeepsItsPlaceAndStopSaysSo) {
  sim.State().SetEvents(0, {Event(1), Event(2), Event(3)});
  Open(0);
  reader->Start();
  ASSERT_TRUE(WaitState(CZQEventReader::STATE_FOLLOWING));
  reader->Pause();
  EXPECT_EQ(reader->GetState(), CZQEventReader::STATE_PAUSED);
  sim.State().AddEvent(0, Event(4));
  reader->Resume();
  ASSERT_TRUE(sink.WaitFor([&] { return sink.events.size() == 4; }));
  // Three events before the pause and one added during it make 4; a second pass over the log would
  // have counted 3 + 4 = 7.
  EXPECT_EQ(reader->GetEventsRead(), 4);  // the log was not read again
  reader->Stop();
  EXPECT_EQ(reader->GetState(), CZQEventReader::STATE_STOPPED);
  EXPECT_EQ(reader->GetStatusText(), "Stopped");
}

TEST_F(EventReaderTest, ALinkThatIsDownShowsOffline) {
  Open(0);
  // The link goes down before Start, so the reader has no chance to open the log first.
  link.SetLinkActive(false);
  reader->Start();
  ASSERT_TRUE(WaitState(CZQEventReader::STATE_OFFLINE));
  EXPECT_EQ(reader->GetStatusText(), "Offline");
}

struct SplitCase {
  const char* text;
  const char* date;
  const char* desc;
  const char* info;
};

// Blanks around a column are trimmed, a text without marks is all description, and a third mark
// stays in the information. The byte 0xE9 comes out as the two UTF-8 bytes C3 A9.
TEST(EventTextTest, SplitAtTheFirstTwoMarks) {
  const SplitCase cases[] = {
      {" 01/02/26 10:00 %% Fire alarm %% Zone 1 ", "01/02/26 10:00", "Fire alarm", "Zone 1"},
      {"d%%desc", "d", "desc", ""},
      {"d%%desc%%info%%more", "d", "desc", "info%%more"},
      {"no marks at all", "", "no marks at all", ""},
      {"", "", "", ""},
      {"d%%Caf\xE9%%", "d", "Caf\xC3\xA9", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char buf[128] = {};
    // Copying at most 127 bytes into the zeroed buffer keeps the last byte as terminator.
    std::strncpy(buf, c.text, sizeof buf - 1);
    const ZQEventColumns cols = ZQSplitEventText(buf, sizeof buf);
    EXPECT_EQ(cols.strDate, c.date);
    EXPECT_EQ(cols.strDescription, c.desc);
    EXPECT_EQ(cols.strInformation, c.info);
  }
  // 128 bytes without a terminator: nothing beyond them is read.
  char full[129];
  std::memset(full, 'x', sizeof full);
  // The Y sits just past the 128 bytes passed on, so reading one byte too far would show up in the
  // description.
  full[128] = 'Y';
  EXPECT_EQ(ZQSplitEventText(full, 128).strDescription, std::string(128, 'x'));
}

TEST(EventTextTest, CsvQuotesEveryFieldAndDoublesQuotes) {
  CZQTempDir dir;
  const std::string path = dir.File("Alarm log.csv");
  ZQWriteEventCsv(path, {{"1", "01/02/26", "Say \"fire\"", "a,b"}, {"2", "", "", ""}});
  // Binary mode keeps the CR LF line ends as written, so the comparison covers them too.
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(),
            "\"No.\",\"Date and Time\",\"Event Description\",\"Event Information\"\r\n"
            "\"1\",\"01/02/26\",\"Say \"\"fire\"\"\",\"a,b\"\r\n"
            "\"2\",\"\",\"\",\"\"\r\n");
  // A folder that does not exist gives the file access error, even with no rows to write.
  EXPECT_EQ(ZQErrorCode([&] { ZQWriteEventCsv(dir.File("no/such/dir.csv"), {}); }), ZQERR_FILE_ACCESS);
}

}  // namespace
