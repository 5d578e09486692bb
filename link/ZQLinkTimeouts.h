// Every time the panel link waits for, in one place, so that tests can use
// short ones. Milliseconds.
#pragma once

// One set of port time-outs: receive, transmit per character, and receive
// while comms logging is on.
struct ZQPortTimeouts {
  int rx;
  int txChar;
  int rxLogging;
};

struct ZQLinkTimeouts {
  ZQPortTimeouts detect{100, 100, 100};          // during baud-rate detection
  ZQPortTimeouts normal{4000, 100, 8000};        // after detection
  ZQPortTimeouts modem{8000, 1000, 8000};        // a modem connection
  ZQPortTimeouts leaveSaving{30000, 30000, 30000};  // leaving configuration mode saving
  int detectSettle = 1000;  // pause before each detection read
  int cmdWait = 30000;      // a command's completion
  int cmdWaitLogging = 40000;
  int startWait = 60000;    // the panel coming online
  int startWaitModem = 120000;
  int startWaitLogging = 185000;
};
