/*
 * Formats printf-style text and passes it to one process-wide sink, held in an atomic pointer so
 * that setting it and tracing may run on different threads.
 */
#include "core/ZQTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
std::atomic<IZQTraceSink*> g_traceSink{nullptr};
}  // namespace

void ZQSetTraceSink(IZQTraceSink* sink) { g_traceSink.store(sink, std::memory_order_release); }

IZQTraceSink* ZQGetTraceSink() { return g_traceSink.load(std::memory_order_acquire); }

void ZQTrace(const char* format, ...) {
  IZQTraceSink* sink = ZQGetTraceSink();
  if (!sink || !sink->IsTraceOn()) return;
  va_list args;
  va_start(args, format);
  char small[512];
  va_list copy;
  // vsnprintf uses up the list it is given, so the measuring pass takes a copy and args stays
  // fresh for the second pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n <= 0) {
    va_end(args);
    return;
  }
  // n leaves out the closing zero: 511 characters still fit, 512 need the string.
  if (n < static_cast<int>(sizeof small)) {
    va_end(args);
    sink->WriteTrace(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n), '\0');
  std::vsnprintf(big.data(), big.size() + 1, format, args);
  va_end(args);
  sink->WriteTrace(big.data(), big.size());
}
