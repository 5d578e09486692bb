// The trace sink: where lower code writes its trace lines. The application
// object sets itself as the sink (it owns the trace log); without a sink every
// line is dropped. Lower code traces through ZQTrace and never reaches the
// application object for it.
#pragma once

#include <cstddef>

class IZQTraceSink {
public:
  virtual ~IZQTraceSink() = default;
  // Whether a line written now would be kept (formatting can be skipped when not).
  virtual bool IsTraceOn() const = 0;
  // Writes `size` bytes of formatted text.
  virtual void WriteTrace(const char* text, size_t size) = 0;
};

// Sets the sink (none: lines are dropped). The sink outlives its setting.
void ZQSetTraceSink(IZQTraceSink* sink);
IZQTraceSink* ZQGetTraceSink();

// Formats printf-style and hands the line to the sink while its trace is on.
void ZQTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
