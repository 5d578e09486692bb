/*
 * Turns the PC's clock into editable fields and the edited fields back into a time for the panel.
 * OnOK runs MakePanelTime first and sends the result over the link only when the check gives 0. A
 * nonzero check is both the reason for the refusal and the id of its message.
 */
#include "app/panel/ZQChangeTimePresenter.h"

#include <cctype>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "link/ZQLink.h"

namespace {

// Digits only; an empty field counts as 0. False for anything else.
bool ToNumber(const std::string& text, int& value) {
  value = 0;
  // Nine digits at most reach 999999999, which still fits an int, so the sum below cannot
  // overflow.
  if (text.size() > 9) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace

ZQClockEntry CZQChangeTimePresenter::EntryFrom(std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  ZQClockEntry e;
  e.nMonth = tm.tm_mon;
  std::strftime(buf, sizeof buf, "%d", &tm);
  e.strDay = buf;
  std::strftime(buf, sizeof buf, "%Y", &tm);
  e.strYear = buf;
  // The 12-hour form needs bPM beside it: 00:30 gives "12" with bPM false, 15:00 gives "03" with
  // bPM true.
  std::strftime(buf, sizeof buf, "%I", &tm);
  e.strHour = buf;
  std::strftime(buf, sizeof buf, "%M", &tm);
  e.strMinute = buf;
  e.bPM = tm.tm_hour > 11;
  return e;
}

int CZQChangeTimePresenter::MakePanelTime(const ZQClockEntry& entry, CZQTimeStamp& out, bool* outOfRange) {
  if (outOfRange) *outOfRange = false;
  int day, year, hour, minute;
  if (!ToNumber(entry.strDay, day) || !ToNumber(entry.strYear, year) || !ToNumber(entry.strHour, hour) ||
      !ToNumber(entry.strMinute, minute))
    return 253;
  // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. An hour already above 12 is left alone,
  // so 15 with PM set is accepted as 15.
  if (hour == 12 && !entry.bPM)
    hour = 0;
  else if (entry.bPM && hour < 12)
    hour += 12;
  const int month = entry.nMonth + 1;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || year < 1900 || year > 2100)
    return 252;
  const std::time_t t = LocalTime(year, month, day, hour, minute);
  // mktime rolls an impossible date over instead of failing: 31 April comes back as 1 May.
  // Converting back and comparing day and month exposes that.
  std::tm back{};
  if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &back) || back.tm_mday != day ||
      back.tm_mon != month - 1)
    return 252;  // 31 April and the like
  // Tested only after the date has proved valid, so that `outOfRange` is never set for an
  // impossible date.
  if (t < LocalTime(1999, 1, 1, 0, 0) || t > LocalTime(2036, 1, 1, 0, 0)) {
    if (outOfRange) *outOfRange = true;
    return 252;
  }
  CZQTimeStamp stamp;
  if (!stamp.SetTime(year, month, day, hour, minute, 0, -1) || !stamp.IsValid()) return 252;
  out = stamp;
  return 0;
}

std::string CZQChangeTimePresenter::RefusalText(int check, bool outOfRange) {
  std::string text = ZQLoadString(check);
  if (outOfRange) text += "\n\nThe panel clock takes times from 1999-01-01 00:00 to 2036-01-01 00:00.";
  return text;
}

std::string CZQChangeTimePresenter::GetPanelTimeText() const {
  const CZQTimeStamp t = m_link.GetPanelTime();
  return t.IsValid() ? t.Format() : std::string();
}

bool CZQChangeTimePresenter::OnOK(const ZQClockEntry& entry) {
  CZQTimeStamp stamp;
  bool outOfRange = false;
  const int check = MakePanelTime(entry, stamp, &outOfRange);
  if (check != 0) {
    theApp.MessageBox(RefusalText(check, outOfRange), ZQ_MB_OK, check);
    return false;
  }
  try {
    ZQTrace("CZQDlgChangeTime: new time = %s\n", stamp.Format().c_str());
    // When this throws, the success message is skipped and the catch below reports the error and
    // keeps the dialog open.
    m_link.SetPanelTime(stamp);
    theApp.MessageBoxId(3126, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
    return true;
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
}
