// The Update Panel Time dialog without its window: the entry made from the
// PC's clock, the checks of the entered values and the new panel time.
#pragma once

#include <ctime>
#include <string>

#include "core/ZQTimeStamp.h"

class CZQLink;

struct ZQClockEntry {
  int nMonth = 0;  // 0 January ... 11 December
  std::string strDay, strYear, strHour, strMinute;
  bool bPM = false;
};

class CZQChangeTimePresenter {
public:
  // The entry from the local time `now`: day "%d", year "%Y", hour "%I",
  // minute "%M", PM when the hour is above 11.
  static ZQClockEntry EntryFrom(std::time_t now);
  // The panel time of an entry: 0 and `out` set, 253 when a field holds
  // anything but digits, 252 when the time is no valid date or lies outside
  // 1999-01-01 00:00 to 2036-01-01 00:00 (local time, both included);
  // `outOfRange` tells the second from the first.
  static int MakePanelTime(const ZQClockEntry& entry, CZQTimeStamp& out, bool* outOfRange = nullptr);
  // The refusal of an entry: message 252 or 253; a valid date outside the
  // clock's range is refused naming that range.
  static std::string RefusalText(int check, bool outOfRange);

  explicit CZQChangeTimePresenter(CZQLink& link) : m_link(link) {}
  // The panel clock as last received, as text.
  std::string GetPanelTimeText() const;
  // OK: checks the entry (message 253 or 252), sets the panel clock and says
  // 3126 "Time Updated"; true when the dialog closes. A link error is shown
  // and the dialog stays.
  bool OnOK(const ZQClockEntry& entry);

private:
  CZQLink& m_link;
};
