// Moving the items of a display frame onto another frame.
#pragma once

#include <cstdint>

class CZQDatabase;

// Moves the LEDs and switches of frame `frameNo` of CPU `cpuNo`, as they
// stand (their LED groups, switch rows and so their tags and correlations),
// onto frame `newFrameNo` of CPU `newCPUNo`; the frames themselves stay.
void ZQMoveFrameItems(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t newCPUNo,
                      uint8_t newFrameNo, CZQDatabase* pDatabase = nullptr);
