// A paste of several copies at once (the number of copies of Paste Special):
// each copy is made in a transaction of its own, and an error ends the run
// with the copies made so far kept.
#pragma once

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"

// After an error ended a paste of `copies` copies with `made` of them made:
// where more than one copy was asked for, message 180 tells how many stand.
inline void ZQReportCopiesMade(int copies, int made) {
  if (copies > 1)
    theApp.MessageBox(ZQFormat(ZQLoadString(180).c_str(), made), ZQ_MB_OK | ZQ_MB_ICONINFORMATION, 180);
}
