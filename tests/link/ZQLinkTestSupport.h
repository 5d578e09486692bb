// What the panel-link tests share: short time-outs, a host that records what
// the link asked of it, a scripted passcode prompt, and a fixture that runs
// the link against the simulated panel on a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "link/ZQLink.h"
#include "tests/support/ZQPanelSim.h"
#include "tests/support/ZQPanelSimIdentity.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQTestLinkTimeouts.h"

// Stands in for the program around the link: answers are constants or the public fields below, so
// a test sets a field before connecting and reads it back afterwards.
class CZQTestLinkHost : public IZQLinkHost {
public:
  wxWindow* GetMainWindow() override { return nullptr; }
  bool IsProductTypeEnabled(int productType) override { return enabled; }
  uint8_t GetModel(int, int, const CZQSCUHWInfo&) override { return model; }
  bool IsModifyModeChosen() override { return false; }
  void RunModifyMode() override {}
  void OnConnectFailed() override { ++failedConnects; }
  // Hands back no descriptor, as the link in these tests reaches the panel through a port path and
  // not through a modem.
  int Dial(int& fd) override {
    fd = -1;
    return 0;
  }
  void HangUp() override {}
  std::string GetCfgPassword() const override { return password; }
  void SetCfgPassword(const std::string& text) override { password = text; }
  bool IsMasterReset() const override { return masterReset; }
  void SetMasterReset(bool reset) override { masterReset = reset; }

  bool enabled = true;
  uint8_t model = 1;
  int failedConnects = 0;
  std::string password;
  bool masterReset = false;
};

// Answers prompts from a script; an empty script cancels.
class CZQTestPasscodePrompt : public IZQPasscodePrompt {
public:
  bool AskPasscode(const std::string& prompt, std::string& entry) override {
    // Recorded before the script is looked at, so a prompt that ends in a cancel is in the list
    // too.
    prompts.push_back(prompt);
    if (answers.empty()) return false;
    entry = answers.front();
    answers.pop_front();
    return true;
  }
  std::deque<std::string> answers;
  std::vector<std::string> prompts;
};

// Gives 0 when nothing was thrown, so a test that expects a code also fails on unexpected success.
// Exceptions of other types pass through.
inline int ZQErrorCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const CZQError& e) {
    return e.GetCode();
  }
  return 0;
}

class CZQLinkSimTest : public ::testing::Test {
protected:
  explicit CZQLinkSimTest(const ZQPanelSimOptions& options = {}) : sim(options) {
    link.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
    link.SetHost(&host);
    link.SetPasscodePrompt(&prompt);
    link.SetPortName(sim.SlavePath());
    link.SetPauses(0, 0);
    ZQTestPrompt().Clear();
    // The profile belongs to the global theApp and outlives the fixture, so entries left by an
    // earlier test would otherwise carry over into this one.
    theApp.GetProfile().Remove("Password", "Retries");
    theApp.GetProfile().Remove("Password", "PasswordLock");
  }
  void TearDown() override {
    // A test may leave the link broken. An error from switching it off is dropped so that the
    // simulator is still stopped and its errors are still checked.
    try {
      link.SetLinkActive(false);
    } catch (const CZQError&) {
    }
    sim.Stop();
    const auto errors = sim.GetStats().errors;
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  // Loads the identity (no password protection unless given) and connects.
  void Connect(ZQPanelIdentity id = NoPassword()) {
    ZQLoadPanelIdentity(sim, id);
    sim.Start();
    link.SetLinkActive(true);
    // A failed ASSERT leaves just this helper; the calling test body runs on.
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  }
  static ZQPanelIdentity NoPassword() {
    ZQPanelIdentity id;
    id.passwordMode = 0xFF;
    return id;
  }

  CZQPanelSim sim;
  CZQTestLinkHost host;
  CZQTestPasscodePrompt prompt;
  // Declared last and so destroyed first, while the simulator, host and prompt whose addresses it
  // was given still exist.
  CZQLink link;
};
