// The user of a benchmark: makes the job writeable and answers every other
// question with its default button (Yes at an address gap, OK); prints and
// counts what else it was shown, so that an error on the way is seen.
#pragma once

#include <string>

#include "core/ZQAppServices.h"

class CZQBenchPrompt : public IZQPrompt {
public:
  static constexpr int kMakeWriteable = 339;
  static constexpr int kNeverSent = 123;
  static constexpr int kTrap = 187;

  int MessageBox(const std::string& text, unsigned style, int stringId) override;

  // The messages shown that the benchmarks do not expect, and the last one.
  int unexpected = 0;
  std::string last;
  // The import of a job archive of the product at its limits trips
  // assertions of the structures it loads; while this is set they are
  // counted and answered, not reported.
  bool tolerateTraps = false;
  int traps = 0;
};
