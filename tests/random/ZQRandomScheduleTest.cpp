// Which [Intervals] cells a store of a job details form's control writes by
// the after-hours schedule's rules, as the random user's oracle of values
// stored from outside reads them: the holiday-trouble date from its check,
// its picker and (on the ZQ-7000 form only) "Enable Auto After Hours"; the
// first two day-time rows from the day's times; every row from the first
// weekend row on from the weekend's fields (the weekend rows are written
// anew, and the rows after them take the numbers freed). Nothing else.
#include <gtest/gtest.h>

#include <string>

#include "tests/random/ZQRandomForms.h"
#include "tests/random/ZQRandomTables.h"
#include "tests/support/ZQJobFixture.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwJobDetails.h"

namespace {

using B = CZQVwJobDetailsBase;

TEST(RandomSchedule, AStoreWritesTheIntervalsItsControlsRulesName) {
  CZQJobFixture fx;
  // Sample job 1 holds a day row (0), a weekend row (1) and a holiday (2);
  // two holiday-trouble rows and two more day rows are added.
  fx.Db().Exec("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartMin, StartHr, StartDay, StartMon, "
               "StartYr, StartDow, EndMin, EndHr, EndDay, EndMon, EndYr, EndDow) VALUES "
               "(1, 1, 3, 0, -1, -1, 1, 1, 2026, -1, -1, -1, -1, -1, -1, -1), "
               "(1, 1, 4, 0, -1, -1, 1, 1, 2027, -1, -1, -1, -1, -1, -1, -1), "
               "(1, 1, 5, 1, -1, -1, -1, -1, -1, -1, 0, 7, -1, -1, -1, -1), "
               "(1, 1, 6, 1, 0, 20, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)");
  ASSERT_EQ(fx.Db().Int("SELECT Type FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND IntervalNo = 0"), 1)
      << "the sample job changed";
  ASSERT_EQ(fx.Db().Int("SELECT Type FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND IntervalNo = 1"), 2);
  const CZQDbTables rows(fx.Db());
  CZQVwJobDetails form7000;
  CZQVw640JobDetails form640;
  const struct {
    const CZQVwBaseForm* form;
    int control;
    const char* key;
    const char* column;
    bool writes;
  } cases[] = {
      {&form7000, B::IDC_AUTOAFTHRS, "1|1|3", "StartYr", true},
      {&form640, B::IDC_AUTOAFTHRS, "1|1|3", "StartYr", false},
      {&form640, B::IDC_TROUBLE, "1|1|3", "StartMon", true},
      {&form7000, B::IDC_TROUBLE_DATE, "1|1|3", "StartDay", true},
      {&form7000, B::IDC_TROUBLE_DATE, "1|1|4", "StartYr", false},  // not the first trouble row
      {&form7000, B::IDC_TROUBLE, "1|1|3", "EndYr", false},
      {&form640, B::IDC_DAY_STARTHH, "1|1|0", "StartHr", true},
      {&form640, B::IDC_DAY_ENDMM, "1|1|5", "EndMin", true},
      {&form640, B::IDC_DAY_STARTMM, "1|1|6", "StartHr", false},  // the third day row
      {&form640, B::IDC_DAY_STARTHH, "1|1|0", "StartYr", false},
      {&form7000, B::IDC_WEEKEND_STARTDAY, "1|1|2", "StartDay", true},  // renumbered after the weekend
      {&form7000, B::IDC_WEEKEND_ENDMM, "1|1|0", "StartHr", false},     // before it
      {&form7000, CZQVwJobDetails::IDC_FIREDRILL, "1|1|3", "StartYr", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form == &form7000 ? "ZQ-7000 " : "ZQ-640 ") + std::to_string(c.control) + " " + c.key +
                 " " + c.column);
    EXPECT_EQ(ZQScheduleStoreWrites(*c.form, c.control, rows, c.key, c.column), c.writes);
  }
}

}  // namespace
