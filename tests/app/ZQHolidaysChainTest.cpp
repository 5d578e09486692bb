// Holidays reach the panel: holidays added in the Holidays dialog of a job
// of each product are sent in its interval tables (definition 3 and its
// ranges), and come back row for row, by extracting the tables into a new
// version and through a job archive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQHolidaysPresenter.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "products/ZQProductLimits.h"
#include "structs/ZQTMU640IntvlRanges.h"
#include "structs/ZQTMUIntvlDefs.h"
#include "structs/ZQTMUIntvlRanges.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

using Lines = std::vector<std::string>;
constexpr int kHoliday = 3;

// The holidays the user enters: day, month, year (99/9999 = any) and duration.
struct Entered {
  const char *day, *month, *year, *duration;
};
const Entered kEntered[] = {{"25", "12", "9999", "2"}, {"1", "7", "2030", "1"}, {"99", "8", "2031", "1"}};

void AddHolidays(int16_t job, int16_t version) {
  CZQHolidaysPresenter p(job, version, [] { return true; });
  for (const Entered& e : kEntered) {
    p.day = e.day;
    p.month = e.month;
    p.year = e.year;
    p.duration = e.duration;
    ASSERT_TRUE(p.Add()) << e.day << "/" << e.month << "/" << e.year;
  }
}

// The holiday rows of a version, in interval order, without their numbers.
Lines HolidayRows(const std::string& path, int job, int version) {
  Lines out;
  for (const auto& r : CZQSqliteDb(path, true)
                           .Rows("SELECT StartMin, StartHr, StartDay, StartMon, StartYr, StartDow, EndMin, EndHr,"
                                 " EndDay, EndMon, EndYr, EndDow FROM Intervals WHERE JobID = ?1 AND VersionNo = ?2"
                                 " AND Type = 3 ORDER BY IntervalNo",
                                 {job, version})) {
    std::string line;
    for (const std::string& v : r) line += v + " ";
    out.push_back(line);
  }
  return out;
}

// What definition 3 sends: its owner and, for each of its ranges, the start
// and end day, month and year the range holds.
Lines SentHolidays(const CZQTMUIntvlDefs& defs) {
  Lines out{"owner " + std::to_string(defs.GetOwner(kHoliday)) + " ranges " +
            std::to_string(defs.GetRangeCount(kHoliday))};
  if (defs.GetFirstRange(kHoliday) == 0) return out;  // range 0: no rows
  CZQTMUIntvlRanges& ranges = *defs.GetRanges();
  const int size = ranges.GetEntrySize();
  const bool form640 = size == 36;
  const int group = form640 ? 18 : 14;  // bytes of the start group
  for (int n = defs.GetFirstRange(kHoliday); n < defs.GetFirstRange(kHoliday) + defs.GetRangeCount(kHoliday); ++n) {
    const uint8_t* e = ranges.GetImage() + n * size;
    std::string line;
    for (int g : {0, group})
      for (int field : {3, 4, 5})  // day, month, year after the leading field, minute and hour
        line += std::to_string(static_cast<int16_t>(ranges.GetWord(e + g + 2 * field))) + " ";
    out.push_back(line);
  }
  return out;
}

// The holidays entered above as the panel gets them (start day, month, year,
// end day, month, year; -1 any).
Lines ExpectedSent(int owner) {
  return {"owner " + std::to_string(owner) + " ranges 3", "25 12 -1 26 12 -1 ", "1 7 2030 1 7 2030 ",
          "-1 8 2031 -1 8 2031 "};
}

// The interval tables of a version as the panel of `product` gets them:
// the range table first, then the definitions that fill it.
struct IntervalTables {
  IntervalTables(int16_t job, int16_t version, int product, int32_t firmware, uint8_t system)
      : ranges(product == 0 ? std::make_unique<CZQTMUIntvlRanges>(job, version, 0, firmware)
                            : std::make_unique<CZQTMU640IntvlRanges>(job, version, product, firmware)),
        defs(job, version, static_cast<uint16_t>(product), firmware, system, ranges.get()) {
    ranges->BuildData();
    defs.BuildData();
  }
  std::vector<uint8_t> Bytes() {
    std::vector<uint8_t> out(defs.GetImage(), defs.GetImage() + defs.GetEntryCount() * defs.GetEntrySize());
    out.insert(out.end(), ranges->GetImage(), ranges->GetImage() + ranges->GetEntryCount() * ranges->GetEntrySize());
    return out;
  }
  std::unique_ptr<CZQTMUIntvlRanges> ranges;
  CZQTMUIntvlDefs defs;
};

// Every product: a job of that product with a day-time interval and three
// holidays entered in the dialog; its interval tables built as that
// product's panel gets them (the ZQ-640 family's structure set builds them
// as product type 2), extracted into version 2 and built again.
TEST(HolidaysChain, EveryProductSendsItsHolidaysAndGetsThemBack) {
  for (int product = 0; product <= 6; ++product) {
    SCOPED_TRACE("product type " + std::to_string(product));
    CZQDbTestCopy copy;
    const int16_t job = 7;
    const auto system = static_cast<uint8_t>(copy.Count(
        "SELECT SystemType FROM SYSProducts WHERE ProductType = " + std::to_string(product)));
    {
      CZQSqliteDb raw(copy.JobDbPath());
      raw.Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType, JobGUID) VALUES (7, 'Holidays', 1, ?1,"
               " '{guid {00000000-0000-0000-0000-000000000007}}')",
               {product});
      CZQJobBuilder(raw, job).AddVersion(1).Options(system, 0).Row(
          "Intervals", {{"IntervalNo", 0LL}, {"Type", 1LL}, {"StartMin", 0LL}, {"StartHr", 18LL}, {"StartDay", -1LL},
                        {"StartMon", -1LL}, {"StartYr", -1LL}, {"StartDow", -1LL}, {"EndMin", -1LL}, {"EndHr", -1LL},
                        {"EndDay", -1LL}, {"EndMon", -1LL}, {"EndYr", -1LL}, {"EndDow", -1LL}});
      CZQJobBuilder(raw, job).AddVersion(2).Options(system, 0);
    }
    AddHolidays(job, 1);
    const Lines entered = HolidayRows(copy.JobDbPath(), job, 1);
    ASSERT_EQ(entered.size(), 3u);

    const int tableProduct = CZQJobData::HasStructureSet(product) ? 2 : product;
    const int32_t firmware = product == 0 ? 0x02090000 : CZQProductLimits::GetDefaultFirmware(product);
    const int owner = product == 0 ? 6
                                   : CZQProductLimits::GetProductLimit(ZQLimit::TMU_TIMER_OWNER, tableProduct, system,
                                                                       firmware);
    std::vector<uint8_t> sent;
    {
      IntervalTables tables(job, 1, tableProduct, firmware, system);
      EXPECT_EQ(SentHolidays(tables.defs), ExpectedSent(owner));
      // The day-time interval still travels beside them.
      EXPECT_EQ(tables.defs.GetRangeCount(1), 1);
      sent = tables.Bytes();
      tables.ranges->SetJob(job, 2);
      tables.defs.SetJob(job, 2);
      tables.ranges->ExtractData();
      tables.defs.ExtractData();
    }
    EXPECT_EQ(HolidayRows(copy.JobDbPath(), job, 2), entered);
    IntervalTables again(job, 2, tableProduct, firmware, system);
    EXPECT_EQ(again.Bytes(), sent);
  }
}

// The ZQ-640 family's whole chain on the sample jobs of product types 5 and
// 6: holidays entered in the dialog are in the built structure set, a job
// archive exported and imported brings them back, and the imported version
// sends the same interval tables.
TEST(HolidaysChain, SampleJobsSendHolidaysAndAnArchiveKeepsThem) {
  for (const auto& [job, version] : {std::pair<int16_t, int16_t>{1, 1}, {2, 1}}) {
    SCOPED_TRACE("job " + std::to_string(job));
    CZQDbTestCopy copy;
    CZQTempDir dir;
    // The sample's own holiday (its last interval) goes first: the entered
    // ones are then all the holidays the build sends.
    copy.Db().Execute("DELETE FROM Intervals WHERE JobID = " + std::to_string(job) + " AND VersionNo = " +
                      std::to_string(version) + " AND Type = 3");
    AddHolidays(job, version);
    const Lines entered = HolidayRows(copy.JobDbPath(), job, version);
    ASSERT_EQ(entered.size(), 3u);

    const auto build = [](int16_t j, int16_t v, Lines& holidays) {
      CZQConsoleWarningsPrompt console(stderr);
      CZQJobData data;
      data.SetWarningsPrompt(&console);
      const int product = CZQJobData::GetProductType(j);
      EXPECT_TRUE(data.BuildStructs(j, v, static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product)),
                                    CZQJobData::GetSystemType(j, v), ZQ_WARN_VALIDATE, true));
      auto* defs = dynamic_cast<CZQTMUIntvlDefs*>(data.FindStruct(CZQTMUIntvlDefs::TMU_INTVL_DEFS));
      if (!defs) {
        ADD_FAILURE() << "no interval definitions";
        return std::vector<uint8_t>{};
      }
      holidays = SentHolidays(*defs);
      std::vector<uint8_t> out(defs->GetImage(), defs->GetImage() + defs->GetEntryCount() * defs->GetEntrySize());
      CZQTMUIntvlRanges& ranges = *defs->GetRanges();
      out.insert(out.end(), ranges.GetImage(), ranges.GetImage() + ranges.GetEntryCount() * ranges.GetEntrySize());
      return out;
    };
    Lines sentHolidays;
    const std::vector<uint8_t> sent = build(job, version, sentHolidays);
    const int product = CZQJobData::GetProductType(job);
    EXPECT_EQ(sentHolidays, ExpectedSent(CZQProductLimits::GetProductLimit(
                                ZQLimit::TMU_TIMER_OWNER, 2, CZQJobData::GetSystemType(job, version),
                                CZQProductLimits::GetDefaultFirmware(product))));

    CZQConsoleWarningsPrompt console(stderr);
    CZQJobData data;
    data.SetWarningsPrompt(&console);
    const std::string archive = dir.File("holidays.zq7Job");
    ASSERT_TRUE(ZQExportJobArchiveFile(data, job, version, archive));
    const ZQJobArchiveResult imported = ZQImportJobArchiveFile(data, archive, {});
    ASSERT_TRUE(imported.imported);
    EXPECT_EQ(HolidayRows(copy.JobDbPath(), imported.jobID, imported.versionNo), entered);
    Lines again;
    EXPECT_EQ(build(imported.jobID, imported.versionNo, again), sent);
  }
}

// The panel's calendar ends with 2036: a holiday entered in the dialog that
// would run into 2037 is refused there, naming that year, and leaves the
// version as it was; one that ends by 2036-12-31 (or runs in any year) is
// stored, and the version still builds.
TEST(HolidaysChain, AHolidayPastThePanelsLastYearIsRefusedInTheDialog) {
  struct Case {
    const char *day, *month, *year, *duration;
    bool added;
  };
  const Case cases[] = {
      {"31", "12", "2036", "2", false}, {"20", "12", "2036", "13", false}, {"25", "12", "2036", "7", true},
      {"31", "12", "2036", "1", true},  {"99", "12", "2036", "5", true},   {"31", "12", "9999", "2", true},
  };
  for (const auto& [job, version] : {std::pair<int16_t, int16_t>{1, 1}, {2, 1}}) {
    SCOPED_TRACE("job " + std::to_string(job));
    CZQDbTestCopy copy;
    CZQHolidaysPresenter p(job, version, [] { return true; });
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.day) + "/" + c.month + "/" + c.year + " x" + c.duration);
      const Lines before = HolidayRows(copy.JobDbPath(), job, version);
      const CZQVersionSnapshot others(copy.JobDbPath(), job, version, true);
      p.day = c.day;
      p.month = c.month;
      p.year = c.year;
      p.duration = c.duration;
      ZQTestPrompt().Clear();
      EXPECT_EQ(p.Add(), c.added);
      const Lines after = HolidayRows(copy.JobDbPath(), job, version);
      if (c.added) {
        EXPECT_EQ(after.size(), before.size() + 1);
        EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
      } else {
        EXPECT_EQ(after, before);
        ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
        EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find("2036"), std::string::npos)
            << ZQTestPrompt().GetShown()[0].text;
      }
      EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), job, version, true)), Lines{});
    }
    CZQConsoleWarningsPrompt console(stderr);
    CZQJobData data;
    data.SetWarningsPrompt(&console);
    const int product = CZQJobData::GetProductType(job);
    EXPECT_TRUE(data.BuildStructs(job, version, static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product)),
                                  CZQJobData::GetSystemType(job, version), ZQ_WARN_VALIDATE, true));
  }
}

}  // namespace
