// The link's time-outs for a simulated panel on a pseudo-terminal: short,
// yet generous for a busy machine, so that a test or a tool run waits only
// as long as it must.
#pragma once

#include "link/ZQLinkTimeouts.h"

inline ZQLinkTimeouts ZQTestLinkTimeouts() {
  ZQLinkTimeouts t;
  t.detect = {50, 50, 50};
  t.normal = {1500, 200, 1500};
  t.modem = {1500, 200, 1500};
  t.leaveSaving = {4000, 4000, 4000};
  t.detectSettle = 40;
  t.cmdWait = t.cmdWaitLogging = 8000;
  t.startWait = t.startWaitModem = t.startWaitLogging = 15000;
  return t;
}
