/*
 * Checks two functions that work on the open job document through the IZQJobDocState interface:
 * the idle-time return from job 0 and the question asked before context help starts. A fake
 * document keeps its state in plain fields, which the functions read and change. Each test sets a
 * state, makes the call and compares the return value with those fields or with the recorded
 * prompts.
 */
#include <gtest/gtest.h>

#include "app/model/ZQJobDocState.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// SetActiveJob only records what was asked for and leaves `job` alone, so a test has to set `job`
// itself to act as if the job had opened.
struct FakeDoc : IZQJobDocState {
  int16_t job = 0;
  bool protectedOn = true, locked = false;
  int refreshes = 0;
  int16_t activeJob = 0, activeVersion = 0;
  int16_t GetOpenJobID() const override { return job; }
  bool IsWriteProtected() const override { return protectedOn; }
  bool IsLocked() const override { return locked; }
  void SetWriteProtected(bool on) override { protectedOn = on; }
  void SetActiveJob(int16_t j, int16_t v) override {
    activeJob = j;
    activeVersion = v;
  }
  void RefreshAll() override { ++refreshes; }
};

TEST(JobDocStateTest, IdleReturnsFromJob0OnlyWhileTheLinkIsDown) {
  CZQProfile profile;
  profile.SetProfileName("docstate-idle");
  profile.WriteInt("Jobs", "LastSelected", 12);
  FakeDoc doc;
  EXPECT_FALSE(ZQIdleReturnFromModify(&doc, true, profile));  // the link runs: job 0 stays
  EXPECT_EQ(doc.refreshes, 0);
  EXPECT_TRUE(ZQIdleReturnFromModify(&doc, false, profile));
  EXPECT_EQ(doc.activeJob, 12);
  // The cast turns 0x8000 into -32768, the value an int16_t field holds; the bare literal 32768
  // would never compare equal.
  EXPECT_EQ(doc.activeVersion, static_cast<int16_t>(0x8000));
  EXPECT_EQ(doc.refreshes, 1);
  doc.job = 12;
  EXPECT_FALSE(ZQIdleReturnFromModify(&doc, false, profile));
  EXPECT_FALSE(ZQIdleReturnFromModify(nullptr, false, profile));
  // Without Jobs/LastSelected the document is asked for no job.
  CZQProfile empty;
  empty.SetProfileName("docstate-empty");
  // Back to job 0, because an open job 12 would end the call before it reads the profile.
  doc.job = 0;
  ZQIdleReturnFromModify(&doc, false, empty);
  EXPECT_EQ(doc.activeJob, static_cast<int16_t>(0x8000));
}

TEST(JobDocStateTest, ContextHelpOnAProtectedJobAsks339) {
  FakeDoc doc;
  ZQTestPrompt().Answer(ZQ_IDNO);
  EXPECT_FALSE(ZQContextHelpAllowed(&doc));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 339);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].style, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION | ZQ_MB_DEFBUTTON2);
  EXPECT_TRUE(doc.protectedOn);
  ZQTestPrompt().Answer(ZQ_IDYES);
  // Yes lifts the protection, but this call still returns false; only the next one lets help
  // start.
  EXPECT_FALSE(ZQContextHelpAllowed(&doc));
  EXPECT_FALSE(doc.protectedOn);
  EXPECT_EQ(doc.refreshes, 1);
  // Unprotected, locked, or no document: help mode starts without a question.
  EXPECT_TRUE(ZQContextHelpAllowed(&doc));
  doc.protectedOn = true;
  doc.locked = true;
  EXPECT_TRUE(ZQContextHelpAllowed(&doc));
  EXPECT_TRUE(ZQContextHelpAllowed(nullptr));
  EXPECT_EQ(ZQTestPrompt().GetShown().size(), 2u);
}

}  // namespace
