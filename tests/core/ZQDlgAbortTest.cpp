/*
 * Checks the progress dialog CZQDlgAbort against windows that record instead of draw. The dialog
 * gets its window from the factory set in theApp; the fake factory hands out a FakeProgress that
 * writes its calls into a FakeState shared with the test. The test sets cancelPressed there, and
 * the dialog notices it when it next polls the window. Depending on how the dialog was made, a
 * cancel is thrown as a CZQError or just remembered. The last test uses the console factory and
 * reads its output back from a temporary file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"

namespace {

// A progress window that records its calls; the test presses Cancel.
struct FakeState {
  // The state lives outside the window, so counts and calls can still be read after the dialog has
  // destroyed it.
  int created = 0;
  int destroyed = 0;
  bool cancelPressed = false;
  std::vector<std::string> calls;
};

class FakeProgress : public IZQProgressWindow {
public:
  explicit FakeProgress(FakeState& s) : m_s(s) { ++m_s.created; }
  ~FakeProgress() override { ++m_s.destroyed; }
  void Start(const std::string& text, int lower, int upper, int step, bool showCancel) override {
    // A new start forgets the press; otherwise the phase after a cancel would be cancelled at its
    // first step.
    m_s.cancelPressed = false;
    m_s.calls.push_back("Start " + text + " " + std::to_string(lower) + ".." + std::to_string(upper) + "/" +
                        std::to_string(step) + (showCancel ? " cancel" : ""));
  }
  void SetText(const std::string& text) override { m_s.calls.push_back("SetText " + text); }
  void SetPos(int pos) override { m_s.calls.push_back("SetPos " + std::to_string(pos)); }
  void StepIt(int n) override { m_s.calls.push_back("StepIt " + std::to_string(n)); }
  bool PumpAndCheckCancel() override { return m_s.cancelPressed; }

private:
  FakeState& m_s;
};

class FakeFactory : public IZQWindowFactory {
public:
  explicit FakeFactory(FakeState& s) : m_s(s) {}
  std::unique_ptr<IZQProgressWindow> CreateProgress(wxWindow*) override {
    return std::make_unique<FakeProgress>(m_s);
  }

private:
  FakeState& m_s;
};

// Gives an address that is not null, which is what the dialog needs to leave silent mode. It
// points to no window and must not be dereferenced; the fake factory ignores it.
wxWindow* FakeParent() {
  static int dummy;
  return reinterpret_cast<wxWindow*>(&dummy);
}

class ZQDlgAbortTest : public ::testing::Test {
protected:
  void SetUp() override { theApp.SetWindowFactory(&m_factory); }
  // theApp holds a plain pointer to m_factory, so it is taken back before the fixture is
  // destroyed.
  void TearDown() override { theApp.SetWindowFactory(nullptr); }
  FakeState m_state;
  FakeFactory m_factory{m_state};
};

TEST_F(ZQDlgAbortTest, SilentWithoutParentOrFactory) {
  {
    // The factory is set but the parent is null; the second block turns this round. In both cases
    // the calls do nothing and no window is made.
    CZQDlgAbort dlg(true, true, nullptr);
    dlg.Start("Working", 0, 10, 1);
    EXPECT_EQ(dlg.Step(3), 0);
    dlg.SetPos(5);
    dlg.SetText(1003);
    EXPECT_EQ(dlg.CheckCancel(), 0);
    EXPECT_TRUE(dlg.IsSilent());
    EXPECT_EQ(dlg.GetText(), "");
    EXPECT_FALSE(dlg.IsCancelled());
  }
  theApp.SetWindowFactory(nullptr);
  {
    CZQDlgAbort dlg(true, true, FakeParent());
    dlg.Start("Working", 0, 10, 1);
    EXPECT_EQ(dlg.Step(1), 0);
    EXPECT_TRUE(dlg.IsSilent());
  }
  EXPECT_EQ(m_state.created, 0);
}

TEST_F(ZQDlgAbortTest, StartAndStep) {
  {
    CZQDlgAbort dlg(false, true, FakeParent());
    EXPECT_EQ(m_state.created, 1);
    dlg.Start(1003, 0, 10, 4);
    EXPECT_EQ(dlg.GetText(), ZQLoadString(1003));
    EXPECT_EQ(dlg.Step(1), 0);   // 0 -> 4
    // Step returns the position before its last single step: from 4 to 8, then 12 is past 10, so
    // the position becomes 0 and 8 is returned.
    EXPECT_EQ(dlg.Step(2), 8);   // 4 -> 8 -> past 10: starts again at 0
    EXPECT_EQ(dlg.GetPos(), 0);
    // A step of 0 returns the position and does not reach the window: the list of calls below has
    // no "StepIt 0".
    EXPECT_EQ(dlg.Step(0), 0);
    dlg.SetPos(7);
    EXPECT_EQ(dlg.Step(1), 7);
    dlg.SetText("Next phase");
  }
  EXPECT_EQ(m_state.destroyed, 1);
  const std::vector<std::string> expected = {
      "Start " + ZQLoadString(1003) + " 0..10/4", "StepIt 1", "StepIt 2", "SetPos 7", "StepIt 1",
      "SetText Next phase"};
  EXPECT_EQ(m_state.calls, expected);
}

TEST_F(ZQDlgAbortTest, CancelThrowsAtTheNextStep) {
  CZQDlgAbort dlg(true, true, FakeParent());
  dlg.Start("Copying", 0, 100, 1);
  dlg.Step(1);
  m_state.cancelPressed = true;
  try {
    dlg.Step(1);
    FAIL() << "no error after Cancel";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 3);
    EXPECT_EQ(e.GetErrorMessage(), "Operation aborted.");
  }
  EXPECT_TRUE(dlg.IsCancelled());
  EXPECT_EQ(dlg.GetText(), "Operation cancelled ...");
  // Once cancelled, further calls throw as well, until the next Start.
  EXPECT_THROW(dlg.CheckCancel(), CZQError);
  EXPECT_THROW(dlg.SetText("x"), CZQError);

  // A new start clears the flag: the next phase runs.
  dlg.Start("Phase 2", 0, 100, 1);
  EXPECT_FALSE(dlg.IsCancelled());
  EXPECT_NO_THROW(dlg.Step(1));
}

TEST_F(ZQDlgAbortTest, CancelWithoutThrowIsReadByTheCaller) {
  // With false as the second argument a cancel does not throw and Step still returns 0, so the
  // caller has to ask IsCancelled.
  CZQDlgAbort dlg(true, false, FakeParent());
  dlg.Start("Dialing", 0, 3, 1);
  m_state.cancelPressed = true;
  EXPECT_EQ(dlg.Step(1), 0);
  EXPECT_EQ(dlg.CheckCancel(), 0);
  EXPECT_TRUE(dlg.IsCancelled());
  // Entry 0 is the Start. The cancel text comes next, with no StepIt before it, so the check is
  // made before the window is moved.
  EXPECT_EQ(m_state.calls[1], "SetText " + ZQLoadString(151));
}

TEST_F(ZQDlgAbortTest, ReleasedWhenAnErrorLeavesTheScope) {
  try {
    // The dialog owns its window: unwinding from the throwing Step destroys both.
    CZQDlgAbort dlg(true, true, FakeParent());
    dlg.Start("Sending", 0, 10, 1);
    m_state.cancelPressed = true;
    dlg.Step(1);
  } catch (const CZQError&) {
  }
  EXPECT_EQ(m_state.created, 1);
  EXPECT_EQ(m_state.destroyed, 1);
}

// The console form: made without a parent, the text as a line and the
// progress in tenths; no Cancel, so a step never throws.
TEST(ZQDlgAbortConsole, ShowsTextAndTenthsWithoutParent) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  CZQConsoleWindowFactory factory(out);
  // Kept to be put back, because the factory below is a local object.
  IZQWindowFactory* previous = theApp.GetWindowFactory();
  theApp.SetWindowFactory(&factory);
  {
    CZQDlgAbort dlg(true, true, nullptr);
    EXPECT_FALSE(dlg.IsSilent());
    dlg.Start("Building", 0, 20, 1);
    // 20 steps give a line at each full tenth, that is at every second step, not one line per
    // step.
    for (int i = 0; i < 20; ++i) EXPECT_NO_THROW(dlg.Step(1));
    dlg.Start("Empty", 0, 0, 1);  // no range: the text only
    dlg.Step(1);
  }
  theApp.SetWindowFactory(previous);
  // C requires a repositioning between writing and reading the same stream; it also moves to the
  // start.
  std::rewind(out);
  std::string text;
  char chunk[256];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, out)) text.append(chunk, n);
  std::fclose(out);
  std::string expected = "Building\n";
  // Eleven lines, as 0% is shown too; tenth 3 gives "30% (6/20)".
  for (int tenth = 0; tenth <= 10; ++tenth)
    expected += ZQFormat("  %3d%% (%d/20)\n", tenth * 10, tenth * 2);
  expected += "Empty\n";
  EXPECT_EQ(text, expected);
}

}  // namespace
