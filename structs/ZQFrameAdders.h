// The frames a frame list's extraction wrote for a display CPU, read back as
// the adder views read them: frames of known types that form no whole adder
// of the job's product hold what no row of an adder can, and are refused
// naming the frame list that sent them.
#pragma once

#include <cstdint>

class CZQStruct;

// CZQError ZQERR_INVALID_VALUE naming `frameList` and the CPU and frame
// where the frames of CPU `cpuNo` of its version stop forming adders.
void ZQCheckFramesFormAdders(const CZQStruct& frameList, uint8_t cpuNo);
