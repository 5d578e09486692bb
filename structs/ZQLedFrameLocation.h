// The frame of a display adder LED as an error names it: its number with the
// CPU it is on ("2 for CPU 1"), as the location texts of a CPU's data read;
// a frame number is the same on several CPUs.
#pragma once

#include <string>

#include "core/ZQStrings.h"
#include "resources/ZQStringIds.h"

inline std::string ZQLedFrameLocation(int frameNo, int cpuNo) {
  return ZQFormat(ZQLoadString(ZQ_IDS_LOCATION_CPU).c_str(), std::to_string(frameNo).c_str(), cpuNo);
}
