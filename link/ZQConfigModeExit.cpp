/*
 * Brings a link back in step after a failed command and then leaves configuration mode without
 * saving. The wait polls the handler's status until it is usable, the worker has ended or the
 * start wait is over. The exit acts on the status that the wait returns.
 */
#include "link/ZQConfigModeExit.h"

#include <chrono>
#include <thread>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "link/ZQLink.h"

namespace {

// How often the link's status is looked at while it synchronises again.
constexpr auto kStatusPoll = std::chrono::milliseconds(10);

}  // namespace

int ZQWaitLinkInStep(CZQLink& link) {
  CZQProtoHandler& handler = link.GetHandler();
  const ZQLinkTimeouts& t = handler.GetTimeoutSets();
  // The deadline is set once, on a clock that changes of the system time don't move. The status is
  // tested before the deadline, so it is looked at even when the wait is zero.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(handler.IsCommsLogging() ? t.startWaitLogging : t.startWait);
  for (;;) {
    const int status = handler.GetStatus();
    if (!handler.IsRunning() || status == LINK_CONFIG || status == LINK_ONLINE) return status;
    if (std::chrono::steady_clock::now() >= deadline) return status;
    std::this_thread::sleep_for(kStatusPoll);
  }
}

void ZQLeaveConfigModeDiscarding(CZQLink& link) noexcept {
  try {
    const int status = ZQWaitLinkInStep(link);
    if (status == LINK_CONFIG) {
      link.ExitConfigMode(false);
      return;
    }
    // An online link has no configuration mode to leave, so only the other states are traced.
    if (status != LINK_ONLINE)
      theApp.Trace("CZQLink: the panel could not be told to leave configuration mode (link status %d)\n", status);
  } catch (const CZQError& e) {
    theApp.Trace("CZQLink: leaving configuration mode failed: %s\n", e.GetErrorMessage().c_str());
  } catch (const std::exception& e) {
    theApp.Trace("CZQLink: leaving configuration mode failed: %s\n", e.what());
  }
}
