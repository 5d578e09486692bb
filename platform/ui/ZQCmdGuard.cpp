#include "platform/ui/ZQCmdGuard.h"

#include <new>
#include <system_error>
#include <utility>

#include "core/ZQChangedElsewhere.h"
#include "core/ZQConfigApp.h"
#include "core/ZQScopedValue.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoWorkspace.h"

std::optional<CZQError> ZQUserErrorOf(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const CZQError& e) {
    return e;
  } catch (const CDaoException& e) {
    return CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription());
  } catch (const std::bad_alloc&) {
    return CZQError(ZQERR_SYSTEM_GENERAL, "", "Not enough memory to complete the operation.");
  } catch (const std::system_error& e) {
    return CZQError(ZQERR_SYSTEM_GENERAL, "", e.what());
  } catch (...) {
  }
  return std::nullopt;
}

namespace {

ZQChangedElsewhereSink& ChangedElsewhereSink() {
  static ZQChangedElsewhereSink sink;
  return sink;
}

// The count of ZQChangedElsewhereShown whose views were filled again: a
// command run inside another one has done it for the outer one.
uint64_t& ShownAgainAt() {
  static uint64_t at = 0;
  return at;
}

// The count of ZQWentOnAfterOthers whose views were filled again.
uint64_t& WentOnShownAt() {
  static uint64_t at = 0;
  return at;
}

// Whether a ZQRunCommand runs: the outermost looks after the waits of the
// whole command.
bool& InCommand() {
  static bool in = false;
  return in;
}

// Undoes the levels above `depth` that the command left open.
void RollBackTo(CDaoWorkspace& workspace, int depth) {
  while (workspace.GetTransactionDepth() > depth) {
    try {
      workspace.Rollback();
    } catch (const std::exception& e) {
      theApp.Trace("ZQRunCommand: rollback failed: %s\n", e.what());
      return;
    }
  }
}

}  // namespace

bool ZQRunCommand(const std::function<void()>& command) {
  CDaoWorkspace& workspace = CDaoWorkspace::GetDefault();
  const int depth = workspace.GetTransactionDepth();
  const uint64_t toldBefore = ZQChangedElsewhereShown();
  const uint64_t wentOnBefore = ZQWentOnAfterOthers();
  const uint64_t waitsBefore = ZQUserWaits();
  const bool outermost = !InCommand();
  const CZQScopedValue<bool> inCommand(InCommand(), true);
  // A command that waited on the user (a question answered No, a dialog
  // cancelled) and wrote nothing may leave the window on a version another
  // program deleted meanwhile: said, and the window moves to one that exists.
  const auto closeGoneVersion = [&] {
    if (outermost && ZQUserWaits() != waitsBefore) ZQCloseGoneVersion();
  };
  std::optional<CZQError> error;
  try {
    command();
    // A refusal that a handler inside the command caught and showed: the
    // views still show what another program changed.
    if (const uint64_t told = ZQChangedElsewhereShown(); told != toldBefore && told != ShownAgainAt()) {
      ShownAgainAt() = told;
      ZQShowJobAsItStands();
    } else if (const uint64_t wentOn = ZQWentOnAfterOthers(); wentOn != wentOnBefore && wentOn != WentOnShownAt()) {
      // The command wrote on rows that stood as shown, beside what another
      // program changed since: the views show both.
      WentOnShownAt() = wentOn;
      ZQShowJobAsItStands();
    } else {
      closeGoneVersion();
    }
    return true;
  } catch (...) {
    error = ZQUserErrorOf(std::current_exception());
    if (!error) throw;
  }
  theApp.Trace("ZQRunCommand: the command ended with error %i\n", error->GetCode());
  RollBackTo(workspace, depth);
  if (error->GetCode() == ZQERR_ABORTED) {
    closeGoneVersion();
    return false;
  }
  if (error->GetCode() == ZQERR_CHANGED_ELSEWHERE) {
    bool told = false;
    try {
      told = ZQShowJobAsItStands();
    } catch (...) {
      error = ZQUserErrorOf(std::current_exception());
      if (!error) throw;
      RollBackTo(workspace, depth);
    }
    if (told) return false;
  }
  try {
    error->ReportError();
  } catch (...) {
    // What fails while the message is up is not shown over it.
    theApp.Trace("ZQRunCommand: a second error while the first was shown\n");
  }
  // The views were filled again before the message.
  if (error->GetCode() == ZQERR_CHANGED_ELSEWHERE)
    ShownAgainAt() = ZQChangedElsewhereShown();
  else
    closeGoneVersion();
  return false;
}

ZQChangedElsewhereSink ZQSetChangedElsewhereSink(ZQChangedElsewhereSink sink) {
  return std::exchange(ChangedElsewhereSink(), std::move(sink));
}

bool ZQShowJobAsItStands() {
  const ZQChangedElsewhereSink& sink = ChangedElsewhereSink();
  return sink ? sink(ZQShowWhen::Always) : false;
}

bool ZQCloseGoneVersion() {
  const ZQChangedElsewhereSink& sink = ChangedElsewhereSink();
  return sink ? sink(ZQShowWhen::VersionGone) : false;
}
