// The flash monitor the BDM upload writes to the target's working memory at
// 0x80000: a parameter block at fixed offsets, then the three routines
// (chip erase, word programming from the monitor's buffer, block erase),
// each returning to background mode when done. See the .cpp for the layout.
#pragma once

#include <cstdint>

extern const uint16_t kZQBDMMonitor[184];
