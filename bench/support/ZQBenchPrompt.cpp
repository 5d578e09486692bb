#include "bench/support/ZQBenchPrompt.h"

#include <cstdio>

int CZQBenchPrompt::MessageBox(const std::string& text, unsigned style, int stringId) {
  if (stringId == kMakeWriteable) return ZQ_IDYES;
  if (stringId == kTrap && tolerateTraps) {
    ++traps;
    return CZQHeadlessPrompt::DefaultAnswer(style);
  }
  // The gap question of Add Devices, its count of copies, the export's
  // question about a job never sent, and the build's warnings.
  if (stringId != 624 && stringId != kNeverSent && stringId != -1 &&
      text.find("copies successfully made") == std::string::npos) {
    ++unexpected;
    last = text;
    std::fprintf(stderr, "message %d: %s\n", stringId, text.c_str());
  }
  return CZQHeadlessPrompt::DefaultAnswer(style);
}
