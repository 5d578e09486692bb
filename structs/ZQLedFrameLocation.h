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
