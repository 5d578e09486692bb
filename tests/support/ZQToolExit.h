// The exit status of the small command-line tools of the tests.
#pragma once

#include "core/ZQConfigApp.h"

// An assertion trap is an internal error: the tool then ends with this status
// whatever its work gave (1: the work failed, 2: a usage error).
constexpr int ZQ_TOOL_INTERNAL_ERROR = 3;

inline int ZQToolExitStatus(int status) {
  return theApp.GetAssertCount() > 0 ? ZQ_TOOL_INTERNAL_ERROR : status;
}
