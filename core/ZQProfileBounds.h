// The bounds of a settings profile file: one that is larger, or has a longer
// line, is none the program wrote, and reads as empty.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint64_t kZQProfileMaxFileSize = 4u << 20;
inline constexpr size_t kZQProfileMaxLine = 64u << 10;
