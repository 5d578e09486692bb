// The unset 16-bit keys of a job version: no job, no version. As a VersionNo
// filter ZQ_NO_VERSION means every version, or the latest where one version
// is chosen. Every part of the program names them from here.
#pragma once

#include <cstdint>

inline constexpr int16_t ZQ_NO_JOB = static_cast<int16_t>(0x8000);
inline constexpr int16_t ZQ_NO_VERSION = ZQ_NO_JOB;
