// The Holidays dialog (1541) without its window: the holiday intervals of a
// job version, the tests of a new holiday, its end date, adding and deleting.
// Day and month 99 and year 9999 stand for "any", stored as -1.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/recordsets/ZQShownGate.h"

class CZQDatabase;

namespace ZQHolidayId {
enum : int { Dialog = 1541, Month = 1074, Day = 1075, Year = 1076, Delete = 1221, Duration = 1222, Add = 1343, List = 1345 };
}

struct ZQHoliday {
  int startDay, startMon, startYr, endDay, endMon, endYr;
  bool operator==(const ZQHoliday&) const = default;
};

struct ZQHolidayRow {
  int16_t intervalNo;
  std::string start, end;  // "2030-12-31", "xxxx-12-25"; end empty when it equals the start
};

// The first failing test of a new holiday: the message id and its text.
std::optional<std::pair<int, std::string>> ZQCheckHoliday(int day, int month, int year, int duration, int currentYear);
// The stored interval of a holiday that passed the tests.
ZQHoliday ZQHolidayOf(int day, int month, int year, int duration);

class CZQHolidaysPresenter {
public:
  // `checkEditable`: asks the job document before a change.
  CZQHolidaysPresenter(int16_t jobID, int16_t versionNo, std::function<bool()> checkEditable,
                       CZQDatabase* db = nullptr);
  std::string year, month = "01", day = "01", duration = "01";
  int currentYear;

  // The holidays, newest first. The dialog shows them: a delete acts on a
  // holiday only while it stands as listed here.
  std::vector<ZQHolidayRow> Rows() const;
  // Whether another program has committed to the job since the holidays
  // were listed last: the dialog lists them again after a refused delete.
  bool IsListOutdated() const { return !m_shown.Unchanged(); }
  // Add Holiday: each field a whole number ("Please enter an integer."
  // names the first that is not: FailedField), the tests, the duplicate test
  // (717), then the interval in one transaction (722 when the version has no
  // interval left). True when added.
  bool Add();
  // The field refused as no number by the last Add; 0 when none.
  int FailedField() const { return m_nFailedField; }
  // Delete Selected Holiday after question 712. True when deleted. A
  // holiday that another program deleted or renumbered since it was listed
  // is refused (ZQERR_CHANGED_ELSEWHERE, shown) before the question.
  bool Delete(int16_t intervalNo);

private:
  // The holiday of the interval now; nullopt when there is none.
  std::optional<ZQHolidayRow> ReadHoliday(int16_t intervalNo) const;

  int16_t m_job, m_version;
  // What the dialog shows: the mark of the job when it was listed, the rows.
  mutable SZQShownMark m_shown;
  mutable std::vector<ZQHolidayRow> m_shownRows;
  std::function<bool()> m_checkEditable;
  CZQDatabase* m_pDb;
  int m_nFailedField = 0;
};
