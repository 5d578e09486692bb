// The Holidays dialog without its window: the tests of a new holiday, its end
// date, the rows shown, the duplicate and the delete.
#include <gtest/gtest.h>

#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQJobInfo.h"
#include "products/ZQProductLimits.h"
#include "tests/database/ZQDbTestUtil.h"

namespace {

TEST(HolidayRules, TestsInOrder) {
  struct Row {
    int day, month, year, duration, message;
  } rows[] = {
      {1, 1, 2037, 1, 715},   {1, 1, 1998, 1, 715},  {1, 1, 2020, 1, 715},  {25, 12, 9999, 2, 0},
      {1, 1, 2030, 30, 716},  {1, 1, 2030, 0, 718},  {1, 1, 2030, 29, 0},   {32, 1, 2030, 1, 713},
      {1, 1, 2030, -1, 718},  {1, 1, 2030, 1, 0},
      {29, 2, 2032, 1, 0},    {29, 2, 2031, 1, 713}, {31, 4, 2030, 1, 713}, {99, 4, 2030, 1, 0},
      {1, 13, 2030, 1, 714},  {1, 99, 2030, 1, 0},   {0, 5, 2030, 1, 713},
      // Any year: with any month and day, and with the last day of a month.
      {99, 99, 9999, 1, 0},   {31, 1, 9999, 1, 0},   {30, 11, 9999, 1, 0},  {28, 2, 9999, 1, 0},
  };
  for (const Row& r : rows) {
    const auto failure = ZQCheckHoliday(r.day, r.month, r.year, r.duration, 2026);
    EXPECT_EQ(failure ? failure->first : 0, r.message) << r.day << "/" << r.month << "/" << r.year << " x" << r.duration;
  }
  EXPECT_EQ(ZQCheckHoliday(1, 1, 2030, 30, 2026)->second, "The Holiday \"Duration\" cannot be greater than 29");
}

TEST(HolidayRules, EndDates) {
  struct Row {
    int day, month, year, duration;
    ZQHoliday stored;
  } rows[] = {
      {25, 12, 9999, 2, {25, 12, -1, 26, 12, -1}},
      {31, 12, 2030, 3, {31, 12, 2030, 2, 1, 2031}},
      {28, 2, 2032, 3, {28, 2, 2032, 1, 3, 2032}},
      {28, 2, 2031, 3, {28, 2, 2031, 2, 3, 2031}},
      {28, 2, 9999, 2, {28, 2, -1, 1, 3, -1}},
      {10, 5, 2030, 1, {10, 5, 2030, 10, 5, 2030}},
      {29, 4, 2030, 3, {29, 4, 2030, 1, 5, 2030}},
      {99, 7, 2030, 5, {-1, 7, 2030, -1, 7, 2030}},
      {30, 99, 2030, 4, {30, -1, 2030, 2, -1, 2030}},
      {99, 99, 9999, 1, {-1, -1, -1, -1, -1, -1}},
      {99, 12, 2030, 1, {-1, 12, 2030, -1, 12, 2030}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ZQHolidayOf(r.day, r.month, r.year, r.duration), r.stored)
        << r.day << "/" << r.month << "/" << r.year << " x" << r.duration;
}

TEST(HolidaysPresenter, AddShowDuplicateAndDelete) {
  CZQDbTestCopy copy;
  int asked = 0;
  CZQHolidaysPresenter p(3, 2, [&] {
    ++asked;
    return true;
  });
  const size_t before = p.Rows().size();
  p.day = "25";
  p.month = "12";
  p.year = "9999";
  p.duration = "2";
  ASSERT_TRUE(p.Add());
  EXPECT_EQ(asked, 1);
  auto rows = p.Rows();
  ASSERT_EQ(rows.size(), before + 1);
  EXPECT_EQ(rows[0].start, "xxxx-12-25");
  EXPECT_EQ(rows[0].end, "xxxx-12-26");
  EXPECT_EQ(copy.Count("SELECT [StartHr] FROM [Intervals] WHERE [JobID] = 3 AND [VersionNo] = 2 AND [IntervalNo] = " +
                       std::to_string(rows[0].intervalNo)),
            -1);

  ZQTestPrompt().Clear();
  EXPECT_FALSE(p.Add());
  EXPECT_TRUE(ZQTestPrompt().WasShown(717));

  p.day = "10";
  p.month = "5";
  p.year = "2030";
  p.duration = "1";
  ASSERT_TRUE(p.Add());
  rows = p.Rows();
  EXPECT_EQ(rows[0].start, "2030-05-10");
  EXPECT_EQ(rows[0].end, "");

  p.year = "2037";
  ZQTestPrompt().Clear();
  EXPECT_FALSE(p.Add());
  EXPECT_TRUE(ZQTestPrompt().WasShown(715));

  ZQTestPrompt().Answer(ZQ_IDNO);
  EXPECT_FALSE(p.Delete(rows[0].intervalNo));
  ZQTestPrompt().Answer(ZQ_IDYES);
  EXPECT_TRUE(p.Delete(rows[0].intervalNo));
  EXPECT_EQ(p.Rows().size(), before + 1);

  // A version that may not be changed: nothing is asked or stored.
  CZQHolidaysPresenter locked(3, 2, [] { return false; });
  locked.day = "1";
  locked.month = "1";
  locked.year = "2030";
  EXPECT_FALSE(locked.Add());
  EXPECT_EQ(p.Rows().size(), before + 1);
}

// A duration outside 1 to 29, typed by the user: the refusal names the
// limit that was broken (above: the greatest; 0 or less: the whole range)
// and no interval is stored.
TEST(HolidaysPresenter, ADurationOutsideItsRangeIsRefusedNamingTheRange) {
  CZQDbTestCopy copy;
  CZQHolidaysPresenter p(3, 2, [] { return true; });
  const std::string count = "SELECT COUNT(*) FROM [Intervals] WHERE [JobID] = 3 AND [VersionNo] = 2";
  const long long before = copy.Count(count);
  const long long elsewhere = copy.Count("SELECT COUNT(*) FROM [Intervals]") - before;
  struct Case {
    const char* duration;
    const char* message;
  };
  const Case cases[] = {
      {"0", "The Holiday \"Duration\" must be from 1 to 29"},
      {"00", "The Holiday \"Duration\" must be from 1 to 29"},
      {"-2", "The Holiday \"Duration\" must be from 1 to 29"},
      {"30", "The Holiday \"Duration\" cannot be greater than 29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    p.day = "10";
    p.month = "5";
    p.year = "2030";
    p.duration = c.duration;
    ZQTestPrompt().Clear();
    EXPECT_FALSE(p.Add());
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, c.message);
    EXPECT_EQ(copy.Count(count), before);
  }
  EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM [Intervals]") - before, elsewhere);
}

// A version whose intervals are all taken: message 722 names how many
// holidays the panel takes beside the other intervals, and no row is left
// behind by the rolled-back add.
TEST(HolidaysPresenter, AFullVersionShowsTheHolidayRoomAndWritesNothing) {
  CZQDbTestCopy copy;
  const int limit = CZQJobInfo(3, 2).GetLimit(ZQLimit::MAX_INTERVALS_PLUS_ONE);
  ASSERT_GT(limit, 4);
  // Two holidays, the rest time intervals up to the highest number allowed.
  copy.Db().Execute("DELETE FROM [Intervals] WHERE [JobID] = 3 AND [VersionNo] = 2");
  for (int no = 0; no <= limit - 2; ++no)
    copy.Db().Execute("INSERT INTO [Intervals] ([JobID], [VersionNo], [IntervalNo], [Type], [StartDay], [StartMon])"
                      " VALUES (3, 2, " + std::to_string(no) + ", " + (no < 2 ? "3" : "1") + ", " +
                      std::to_string(no + 1) + ", 1)");
  const std::string rows = "SELECT COUNT(*) FROM [Intervals] WHERE [JobID] = 3 AND [VersionNo] = 2";
  const long long before = copy.Count(rows);
  const int others = static_cast<int>(before) - 2;

  CZQHolidaysPresenter p(3, 2, [] { return true; });
  p.day = "24";
  p.month = "12";
  p.year = "2030";
  p.duration = "3";
  ZQTestPrompt().Clear();
  EXPECT_FALSE(p.Add());
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 722);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
            "System can only program " + std::to_string(limit - others - 1) + " holiday intervals.");
  EXPECT_EQ(copy.Count(rows), before);
  EXPECT_EQ(copy.Count(rows + " AND [StartDay] = 24"), 0);
  EXPECT_EQ(p.Rows().size(), 2u);
}

}  // namespace

// The linked display items of sample job 1: the trouble status LED (LED 4 of
// frame 1 on CPU 1) shares group 15 with another LED on CPU 1 and two on CPU 2.
#include "app/jobdoc/ZQLinkedItems.h"
#include "jobmodel/ZQNodeKeys.h"

namespace {

TEST(LinkedItems, TheLedsOfTheGroupsOnce) {
  CZQDbTestCopy copy;
  // Display item keys: LED, frame, CPU, assignment kind (2: system LED), value.
  const uint32_t key = *ZQEncodeDisplayItem({4, 1, 1, 2, 4});
  const uint32_t again = *ZQEncodeDisplayItem({10, 0, 1, 1, 0x8A});  // same group: nothing new
  EXPECT_FALSE(ZQIsLedItemKey(*ZQEncodeDisplayItem({4, 1, 1, 0, 0})));
  const auto items = ZQFindLinkedItems(1, 1, {key, again, 0x1234});
  ASSERT_EQ(items.size(), 4u);
  std::vector<std::string> places;
  for (const auto& i : items) {
    places.push_back(ZQFormat("%d/%d/%d", i.cpu, i.frame, i.led));
    EXPECT_EQ(i.group, 15);
    EXPECT_EQ(i.data >> 12, i.cpu);
    EXPECT_EQ(i.Texts().size(), 6u);
  }
  EXPECT_EQ(places, (std::vector<std::string>{"1/0/10", "1/1/4", "2/0/7", "2/0/11"}));
  EXPECT_EQ(ZQLinkedItemsMessage(true), ZQLoadString(342));
  EXPECT_EQ(ZQLinkedItemsMessage(false), ZQLoadString(341));
}

}  // namespace
