// A display adder LED as an error names it. The frame: its number with the
// CPU it is on ("2 for CPU 1"), as the location texts of a CPU's data read;
// a frame number is the same on several CPUs. The LED: as the display
// adder's list shows it, by its Idx.
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "resources/ZQStringIds.h"

inline std::string ZQLedFrameLocation(int frameNo, int cpuNo) {
  return ZQFormat(ZQLoadString(ZQ_IDS_LOCATION_CPU).c_str(), std::to_string(frameNo).c_str(), cpuNo);
}

// An LED as a display adder's list shows it: the first frame of its adder
// with the CPU, and its Idx in the adder's list; the frame and LED numbers
// of the database when the LED lies on no adder the CPU's display has.
struct SZQLedShownAt {
  std::string frame;
  int led = 0;
};
SZQLedShownAt ZQLedShownAt(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo);

// Error 231 of a bypass zone LED that no bypass group shows: the first frame
// of the LED's display adder with its CPU, and the LED's Idx in the adder's
// list (its row there); the frame and LED numbers of the database when the
// LED lies on no adder the CPU's display has.
CZQError ZQBypassLedWithoutGroup(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo);

// An LED of a CPU's display with the LED group it shows and the group's
// LED type, as the LED tables read it.
struct SZQDisplayLed {
  uint8_t frameNo = 0;
  uint8_t ledNo = 0;
  int16_t ledGrp = 0;
  uint8_t ledType = 0;
};

// The data error of `table` that refuses an LED the panel's LED tables
// cannot carry: the LED as the display adder's list shows it, its group and
// type, then `why` ("LED 5 of frame 0 for CPU 0 (LED Group 12, LED type 20)
// is ...").
CZQError ZQLedTablesCannotCarry(const CZQErrorSource* table, int16_t jobID, int16_t versionNo, uint8_t cpuNo,
                                const SZQDisplayLed& led, const std::string& why);
// An LED as that error names it: "LED 5 of frame 0 for CPU 0".
std::string ZQLedName(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo);
