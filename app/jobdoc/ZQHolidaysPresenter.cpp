/*
 * Checks, stores, lists and deletes the holidays of one job version, which are kept as rows of the
 * Intervals table. Input uses 99 for any day or month and 9999 for any year; stored dates use -1
 * for the same, and ZQHolidayOf translates between them. Add checks the fields, computes the end
 * date and writes it in one transaction. Delete relies on the last list Rows returned: it compares
 * that text with the database before it asks the user.
 */
#include "app/jobdoc/ZQHolidaysPresenter.h"

#include <algorithm>
#include <ctime>
#include <tuple>

#include "app/jobdoc/ZQRunReported.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQNumberText.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetIntervals.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "products/ZQProductLimits.h"
#include "resources/ZQErrorCodes.h"
#include "structs/ZQTMUIntvlRanges.h"

namespace {

// The Type value that marks an interval as a holiday; the count query in Add spells the same 3 in
// its SQL text.
constexpr uint8_t kHolidayType = 3;
// The last year of the panel's calendar: its interval tables take no later one.
constexpr int kLastYear = CZQTMUIntvlRanges::LAST_YEAR;
// Short enough that a holiday crosses at most one month end, which is all ZQHolidayOf handles: 29
// days from January 31 give 59 - 31 = February 28.
constexpr int kMaxDuration = 29;
// "The Holiday "Duration" must be from 1 to %d"
constexpr int kDurationRangeId = 718;

int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

// A part of -1 is written as x, so December 25 of any year reads "xxxx-12-25". Delete compares
// these texts, so a change of format must reach Rows and ReadHoliday alike.
std::string DateText(int year, int month, int day) {
  return (year == -1 ? std::string("xxxx") : ZQFormat("%04d", year)) +
         (month == -1 ? std::string("-xx") : ZQFormat("-%02d", month)) +
         (day == -1 ? std::string("-xx") : ZQFormat("-%02d", day));
}

}  // namespace

// Returns the first refusal, as a message number and its text, or nothing when the holiday is
// acceptable. The month and day are tested before the end date is computed, because ZQHolidayOf
// does not check its input.
std::optional<std::pair<int, std::string>> ZQCheckHoliday(int day, int month, int year, int duration,
                                                          int currentYear) {
  auto msg = [](int id) { return std::make_pair(id, ZQLoadString(id)); };
  if ((year < currentYear || year > kLastYear || year <= 1998) && year != 9999) return msg(715);
  if (duration > kMaxDuration) return std::make_pair(716, ZQFormat(ZQLoadString(716).c_str(), kMaxDuration));
  // A holiday lasts at least one day: a shorter one would end before it
  // starts. The refusal names the whole range.
  if (duration < 1)
    return std::make_pair(kDurationRangeId, ZQFormat(ZQLoadString(kDurationRangeId).c_str(), kMaxDuration));
  auto dayIn = [day](int last) { return (day >= 1 && day <= last) || day == 99; };
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: case 99:
      if (!dayIn(31)) return msg(713);
      break;
    case 2:
      // Any year (9999) leaves a remainder of 3, so February 29 is refused without a definite
      // year.
      if (!dayIn(year % 4 == 0 ? 29 : 28)) return msg(713);
      break;
    case 4: case 6: case 9: case 11:
      if (!dayIn(30)) return msg(713);
      break;
    default:
      return msg(714);
  }
  // The panel's calendar ends with its last year: a holiday that runs into
  // the next year could never be sent.
  if (ZQHolidayOf(day, month, year, duration).endYr > kLastYear)
    return std::make_pair(-1, ZQFormat("The Holiday runs past the end of %d, the last year the panel takes.\n"
                                       "Shorten its \"Duration\" or end it by %d-12-31.",
                                       kLastYear, kLastYear));
  return std::nullopt;
}

ZQHoliday ZQHolidayOf(int day, int month, int year, int duration) {
  ZQHoliday h{day == 99 ? -1 : day, month == 99 ? -1 : month, year == 9999 ? -1 : year, 0, 0, 0};
  // The first day counts: 3 days from the 24th end on the 26th.
  const int last = day + duration - 1;
  h.endYr = h.startYr;
  // Carries the end into the next month when needed: April 30 for 3 days gives 32, which is 2 past
  // the month, so May 2. With any day the duration has no effect. December has its own case
  // because its next month is 1, not 13.
  auto within = [&](int monthDays) {
    if (day == 99) {
      h.endMon = month;
      h.endDay = -1;
    } else if (last > monthDays) {
      h.endMon = month + 1;
      h.endDay = last - monthDays;
    } else {
      h.endMon = month;
      h.endDay = last;
    }
  };
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: within(31); break;
    case 4: case 6: case 9: case 11: within(30); break;
    // With any year February counts 28 days, so 2 days from February 28 end on March 1.
    case 2: within(year != 9999 && year % 4 == 0 ? 29 : 28); break;
    case 12:
      if (day == 99) {
        h.endMon = 12;
        h.endDay = -1;
      } else if (last > 31) {
        h.endMon = 1;
        h.endDay = last - 31;
        // December 30, 2024 for 5 days gives 34, so January 3, 2025; with any year the end year
        // stays -1.
        if (year != 9999) h.endYr = year + 1;
      } else {
        h.endMon = 12;
        h.endDay = last;
      }
      break;
    default:  // 99: any month
      // Without a definite month the carry assumes 31 days: the 30th for 5 days ends on the 3rd,
      // and the end month stays open.
      h.endMon = -1;
      h.endDay = day == 99 ? -1 : (last > 31 ? last - 31 : last);
      break;
  }
  return h;
}

// The current year is taken once here and serves both as the preset and as the lower bound in Add,
// even if the dialog stays open past New Year. An empty checkEditable means no edit check.
CZQHolidaysPresenter::CZQHolidaysPresenter(int16_t jobID, int16_t versionNo, std::function<bool()> checkEditable,
                                           CZQDatabase* db)
    : currentYear(ThisYear()), m_job(jobID), m_version(versionNo), m_checkEditable(std::move(checkEditable)),
      m_pDb(db) {
  year = ZQFormat("%4d", currentYear);
}

std::vector<ZQHolidayRow> CZQHolidaysPresenter::Rows() const {
  // Taken before the rows are read, so that the mark is not later than the data Delete compares.
  m_shown = SZQShownMark::Now();
  std::vector<ZQHolidayRow> rows;
  CSetIntervals set(m_pDb);
  if (set.OpenVersion(m_job, m_version, "IntervalNo"))
    for (; !set.IsEOF(); set.MoveNext()) {
      if (set.m_Type != kHolidayType) continue;
      const std::string start = DateText(set.m_StartYr, set.m_StartMon, set.m_StartDay);
      const std::string end = DateText(set.m_EndYr, set.m_EndMon, set.m_EndDay);
      // Inserting at the front puts the highest interval number first. A one-day holiday gets an
      // empty end text.
      rows.insert(rows.begin(), ZQHolidayRow{set.m_IntervalNo, start, end == start ? std::string() : end});
    }
  m_shownRows = rows;
  return rows;
}

// Builds the same texts as Rows for one interval, and nothing when the number is gone or now
// belongs to another type.
std::optional<ZQHolidayRow> CZQHolidaysPresenter::ReadHoliday(int16_t intervalNo) const {
  CSetIntervals set(m_pDb);
  if (!set.OpenVersion(m_job, m_version, "IntervalNo", ZQFormat("IntervalNo = %d", intervalNo)) ||
      set.m_Type != kHolidayType)
    return std::nullopt;
  const std::string start = DateText(set.m_StartYr, set.m_StartMon, set.m_StartDay);
  const std::string end = DateText(set.m_EndYr, set.m_EndMon, set.m_EndDay);
  return ZQHolidayRow{set.m_IntervalNo, start, end == start ? std::string() : end};
}

bool CZQHolidaysPresenter::Add() {
  if (m_checkEditable && !m_checkEditable()) return false;
  // Each field is a whole number, in the dialog's order; "2x" is no 2.
  m_nFailedField = 0;
  int y = 0, m = 0, d = 0, len = 0;
  for (auto [text, number, id] : {std::tuple{&year, &y, +ZQHolidayId::Year}, std::tuple{&month, &m, +ZQHolidayId::Month},
                                  std::tuple{&day, &d, +ZQHolidayId::Day},
                                  std::tuple{&duration, &len, +ZQHolidayId::Duration}}) {
    const std::optional<int> value = ZQWholeNumber(*text);
    if (!value) {
      m_nFailedField = id;
      theApp.MessageBox(ZQIntegerRefusal(), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
      return false;
    }
    *number = *value;
  }
  // A refusal from here on leaves m_nFailedField at 0; it names a field only when the text was no
  // whole number.
  if (const auto failure = ZQCheckHoliday(d, m, y, len, currentYear)) {
    theApp.MessageBox(failure->second, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, failure->first);
    return false;
  }
  const ZQHoliday h = ZQHolidayOf(d, m, y, len);
  {
    // Only the same start and end make a duplicate; overlapping holidays are accepted. With any
    // day, two durations give equal dates and so count as the same holiday.
    CSetIntervals set(m_pDb);
    if (set.OpenVersion(m_job, m_version, "IntervalNo"))
      for (; !set.IsEOF(); set.MoveNext())
        if (set.m_Type == kHolidayType &&
            ZQHoliday{set.m_StartDay, set.m_StartMon, set.m_StartYr, set.m_EndDay, set.m_EndMon, set.m_EndYr} == h) {
          theApp.MessageBoxId(717, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
          return false;
        }
  }
  CZQDatabase* db = m_pDb ? m_pDb : theApp.GetDatabase();
  try {
    // One transaction covers the new row and its dates, so that a failed update leaves no interval
    // without them.
    CDaoTransaction trans(*db);
    CSetIntervals set(db);
    set.OpenVersion(m_job, m_version, "IntervalNo");
    const int16_t no = set.AddInterval(kHolidayType);
    db->Execute("UPDATE [Intervals] SET [StartDay] = ?, [StartMon] = ?, [StartYr] = ?, [EndDay] = ?, [EndMon] = ?,"
                " [EndYr] = ?, [StartMin] = -1, [StartHr] = -1, [StartDow] = -1, [EndMin] = -1, [EndHr] = -1,"
                " [EndDow] = -1 WHERE [JobID] = ? AND [VersionNo] = ? AND [IntervalNo] = ?",
                {CDaoVariant(h.startDay), CDaoVariant(h.startMon), CDaoVariant(h.startYr), CDaoVariant(h.endDay),
                 CDaoVariant(h.endMon), CDaoVariant(h.endYr), CDaoVariant(m_job), CDaoVariant(m_version),
                 CDaoVariant(no)});
    trans.Commit();
    return true;
  } catch (const CZQError& e) {
    if (e.GetCode() == ZQERR_MAX_INTERVALS) {
      // The other interval types take from the same limit, so the message gives what they leave,
      // less one: a limit of 64 with 20 others gives 43.
      CZQJobInfo info(m_job, m_version, m_pDb);
      const int others =
          static_cast<int>(db->GetValue("SELECT COUNT(*) FROM [Intervals] WHERE [JobID] = ? AND [VersionNo] = ? AND"
                                        " [Type] <> 3",
                                        {CDaoVariant(m_job), CDaoVariant(m_version)})
                               .AsInt());
      const int limit = info.IsValid() ? info.GetLimit(32) : 0;
      theApp.MessageBox(ZQFormat(ZQLoadString(722).c_str(), limit - others - 1), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION,
                        722);
    } else {
      e.ReportError();
    }
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
  }
  return false;
}

bool CZQHolidaysPresenter::Delete(int16_t intervalNo) {
  if (m_checkEditable && !m_checkEditable()) return false;
  // The holiday as the list showed it: by its number, which another
  // program's delete of an earlier interval gives to the next holiday.
  const auto shown = std::find_if(m_shownRows.begin(), m_shownRows.end(),
                                  [intervalNo](const ZQHolidayRow& r) { return r.intervalNo == intervalNo; });
  const std::string what =
      shown == m_shownRows.end() ? std::string() : "Holiday " + shown->start + (shown->end.empty() ? "" : " to " + shown->end);
  // The test holds an iterator into m_shownRows, so Rows must not run while the gate is in use. A
  // number that was not in the last list fails the test.
  CZQShownGate gate(m_shown, [&] {
    const std::optional<ZQHolidayRow> now = ReadHoliday(intervalNo);
    return shown != m_shownRows.end() && now && now->start == shown->start && now->end == shown->end;
  }, what);
  // Checked before the question, so that the user is not asked about a holiday that has changed
  // since it was listed.
  if (!ZQRunReported([&] { gate.CheckNow(); })) return false;
  if (theApp.MessageBoxId(712, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return false;
  CZQDatabase* db = m_pDb ? m_pDb : theApp.GetDatabase();
  // Interval numbers can shift after a delete, so the list must be read again with Rows before the
  // next one.
  return ZQRunReported([&] {
    CDaoTransaction trans(*db);
    CSetIntervals::DeleteInterval(m_job, m_version, intervalNo, db);
    trans.Commit();
  });
}
