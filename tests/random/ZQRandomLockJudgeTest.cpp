// The random user's judgement of a command run while a third party held a
// lock of the job database: the command failed on the lock and said so when
// a message of the lock is among those the command showed, not among those
// of the click that selected its item before it, nor before a question the
// user answered after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQAppServices.h"
#include "tests/random/ZQRandomSession.h"

namespace {

using Shown = CZQScriptedPrompt::Shown;

const Shown kViewLocked{"Database error in CSetOptions: database is locked", ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, 0};
const Shown kCommandLocked{"The job could not be changed: database is locked", ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, 0};
const Shown kBusy{"The job database is busy", ZQ_MB_OK, 0};
const Shown kQuestion{"Paste the items here?", ZQ_MB_YESNO | ZQ_MB_ICONQUESTION, 0};
const Shown kOtherFailure{"The items on the clipboard cannot be pasted here.", ZQ_MB_OK, 0};

struct SCase {
  const char* what;
  std::vector<Shown> beforeCommand;  // shown by what the step did first
  std::vector<Shown> byCommand;
  bool failed;
};

const SCase kCases[] = {
    {"the view's read failed, the command said nothing", {kViewLocked}, {}, false},
    {"the view's read failed, the command refused for another reason", {kViewLocked}, {kOtherFailure}, false},
    {"the command failed on the lock", {}, {kCommandLocked}, true},
    {"the command failed on the lock after the view's read failed", {kViewLocked}, {kCommandLocked}, true},
    {"the command said the database is busy", {}, {kBusy}, true},
    {"the command failed, then asked, and went on", {}, {kCommandLocked, kQuestion}, false},
    {"the command asked, then failed on the lock", {}, {kQuestion, kCommandLocked}, true},
    {"nothing shown", {}, {}, false},
};

TEST(RandomLockJudge, CountsOnlyTheMessagesOfTheCommand) {
  for (const SCase& c : kCases) {
    std::vector<Shown> shown = c.beforeCommand;
    shown.insert(shown.end(), c.byCommand.begin(), c.byCommand.end());
    EXPECT_EQ(ZQCommandFailedUnderLock(shown, c.beforeCommand.size()), c.failed) << c.what;
  }
}

}  // namespace
