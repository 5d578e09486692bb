// The configuration password through the Panel Information dialog of the
// main window, against the simulated panel: the password button clicked and
// the passwords typed into the Password dialog as the installer does. The
// panel holds the new password's code afterwards, a connection of its own
// logs in with it, and the button offers what the panel now asks. The
// program's own link host keeps the password (and the master-password
// reset) for the send; the password is never traced or shown. After the
// command the window still takes its keys: Escape closes it.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "app/panel/wx/ZQDlgPanelInfo.h"
#include "app/panel/wx/ZQPanelShell.h"
#include "app/wx/ZQGuiApp.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQJobInfo.h"
#include "link/ZQPasswordCode.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "tests/app/ZQXInput.h"

namespace {

constexpr const char* kNewPassword = "Abc12345";
constexpr const char* kOldPassword = "Old1pass";

// Answers each Password dialog in its own modal loop, as the installer does:
// a click into the entry, the text typed on the keyboard, OK clicked. A
// text given in pieces has "Show password" clicked between them. A prompt
// past the texts given fails the test and is cancelled.
class CZQPasswordTyping : public wxModalDialogHook {
public:
  explicit CZQPasswordTyping(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) m_texts.push_back({text});
    Register();
  }
  explicit CZQPasswordTyping(std::vector<std::vector<std::string>> pieces) : m_texts(std::move(pieces)) { Register(); }
  ~CZQPasswordTyping() override { Unregister(); }
  CZQPasswordTyping(const CZQPasswordTyping&) = delete;
  CZQPasswordTyping& operator=(const CZQPasswordTyping&) = delete;
  size_t Typed() const { return m_next; }

protected:
  int Enter(wxDialog* dialog) override {
    if (dialog->GetId() != ZQPasscodeId::Dialog) return wxID_NONE;
    if (m_next >= m_texts.size()) {
      ADD_FAILURE() << "one more password prompt";
      return wxID_CANCEL;
    }
    const std::vector<std::string> pieces = m_texts[m_next++];
    dialog->CallAfter([dialog, pieces] {
      auto* dlg = static_cast<CZQDlgPasscode*>(dialog);
      ZQUserClickOn(dialog->FindWindow(ZQPasscodeId::Entry));
      std::string text;
      for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
          ZQUserClickOn(dialog->FindWindow(ZQPasscodeId::ShowPassword));
          ZQPump(5);
        }
        ZQXTypeText(pieces[i]);
        text += pieces[i];
        EXPECT_TRUE(ZQPumpUntil([&] { return dlg->GetEntry() == text; }, 3000))
            << "the entry holds \"" << dlg->GetEntry() << "\" after typing \"" << text << "\"";
      }
      ZQUserClickOn(dialog->FindWindow(wxID_OK));
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

private:
  std::vector<std::vector<std::string>> m_texts;
  size_t m_next = 0;
};

class PanelPasswordGuiTest : public CZQPanelDocWindowTest {
protected:
  void TearDown() override {
    for (const char* entry : {"PasswordLock", "Retries", "SupportSecret"})
      theApp.GetProfile().Remove("Password", entry);
    CZQPanelDocWindowTest::TearDown();
  }
  // The panel's password record: the code (-1: none) and the mode byte.
  void SetPanelPassword(int32_t code, uint8_t mode) {
    auto record = *sim.GetTable(0, 170);
    std::memcpy(record.bytes.data() + 1, &code, sizeof code);
    record.bytes[5] = mode;
    sim.SetTable(0, 170, record);
  }
  int32_t PanelCode() const {
    int32_t code = 0;
    std::memcpy(&code, sim.GetTable(0, 170)->bytes.data() + 1, sizeof code);
    return code;
  }
  uint8_t PanelMode() const { return sim.GetTable(0, 170)->bytes[5]; }

  // The Password dialog answered as the installer answers it: the text typed
  // into its entry, then OK clicked. Its prompt is kept in `prompts`.
  void TypePassword(CZQModalScript& script, std::function<std::string()> text, std::vector<std::string>& prompts) {
    script.Expect([this, text, &prompts](wxDialog* d) -> int {
      auto* dlg = dynamic_cast<CZQDlgPasscode*>(d);
      EXPECT_TRUE(dlg);
      if (!dlg) return wxID_CANCEL;
      dlg->Show();
      dlg->Raise();
      ZQPump(5);
      prompts.push_back(dlg->FindWindow(ZQPasscodeId::Prompt)->GetLabel().utf8_string());
      wxUIActionSimulator input;
      auto* entry = static_cast<wxTextCtrl*>(dlg->FindWindow(ZQPasscodeId::Entry));
      ZQTypeInto(input, entry, text());
      EXPECT_EQ(entry->GetValue().utf8_string(), text()) << "the typed password did not reach the entry";
      Click(dlg->FindWindow(wxID_OK));
      return wxID_OK;
    });
  }
  // A Password dialog past those expected: a failure, and Cancel.
  static void RefuseFurtherPrompts(CZQModalScript& script, int count) {
    for (int i = 0; i < count; ++i)
      script.Expect([](wxDialog* d) -> int {
        wxWindow* prompt = d->FindWindow(ZQPasscodeId::Prompt);
        ADD_FAILURE() << "one more dialog: " << d->GetTitle().utf8_string() << " "
                      << (prompt ? prompt->GetLabel().utf8_string() : std::string());
        return wxID_CANCEL;
      });
  }
};

// New Password on a panel without one, Change Password on a panel with one,
// and Reset Password with the master password while the configurator is
// locked: each sends the new password's code, and the panel keeps it.
TEST_F(PanelPasswordGuiTest, TheNewPasswordReachesThePanelAndLogsIn) {
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  theApp.GetProfile().WriteString("Password", "SupportSecret", "support-key");
  const struct {
    const char* what;
    int32_t code;  // the panel's password before
    bool locked;   // the configurator locked after too many wrong entries
    const char* button;
    std::function<std::string()> login;  // what the first prompt is answered with
    const char* loginPrompt;
    uint8_t mode;  // the record's mode after: 2 after the master password
  } cases[] = {
      {"no password", CZQSCUPasswordInfo::NO_PASSWORD, false, "New Password", ZQPasswordCode::GetDefaultPassword,
       "Please enter default configuration password", 1},
      {"a password", CZQLink::PasswordToCode(kOldPassword), false, "&Change Password",
       [] { return std::string(kOldPassword); }, "Please enter the configuration password", 1},
      {"locked, the master password", CZQLink::PasswordToCode(kOldPassword), true, "Reset Password",
       [&appLink] { return appLink.GetMasterPassword(); }, "Please enter the temporary/master password", 2},
  };
  theApp.OpenTraceLog(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetPanelPassword(c.code, 1);
    theApp.GetProfile().WriteInt("Password", "PasswordLock", c.locked ? 1 : 0);
    ConnectByKey();
    ASSERT_TRUE(appLink.IsRunning());
    ASSERT_EQ(appLink.GetPasswordState(), c.code == CZQSCUPasswordInfo::NO_PASSWORD ? 0 : 1);

    CZQModalScript script;
    std::vector<std::string> prompts;
    script.Expect([&](wxDialog* d) -> int {
      auto* dlg = dynamic_cast<CZQDlgPanelInfo*>(d);
      EXPECT_TRUE(dlg);
      if (!dlg) return wxID_CANCEL;
      dlg->Show();
      dlg->Raise();
      ZQPump(5);
      EXPECT_EQ(dlg->GetPasswordButton()->GetLabel().utf8_string(), c.button);
      ZQTestPrompt().Clear();
      if (c.locked) ZQTestPrompt().Answer(ZQ_IDYES);  // 1139, the reset with the master password
      Click(dlg->GetPasswordButton());
      EXPECT_EQ(prompts.size(), 3u) << "a password prompt did not come";
      EXPECT_TRUE(ZQTestPrompt().WasShown(489));  // "... set successfully."
      // The panel has a password now: the button offers to change it.
      EXPECT_EQ(dlg->GetPasswordButton()->GetLabel().utf8_string(), "&Change Password");
      const char* shot = c.locked ? "reset" : c.code == CZQSCUPasswordInfo::NO_PASSWORD ? "new" : "change";
      ZQScreenshot(dlg, std::string("panel-information-after-password-") + shot);
      return wxID_CANCEL;
    });
    TypePassword(script, c.login, prompts);
    TypePassword(script, [] { return std::string(kNewPassword); }, prompts);
    TypePassword(script, [] { return std::string(kNewPassword); }, prompts);
    RefuseFurtherPrompts(script, 3);
    PanelMenuByKeys('p');
    EXPECT_TRUE(PumpUntil([&] { return script.Pending() == 3; }));
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], c.loginPrompt);
    EXPECT_EQ(prompts[1], "Please enter a new configuration password");

    EXPECT_EQ(PanelCode(), CZQLink::PasswordToCode(kNewPassword));
    EXPECT_EQ(PanelMode(), c.mode);
    EXPECT_EQ(appLink.GetPanelPasswordCode(), CZQLink::PasswordToCode(kNewPassword));
    EXPECT_FALSE(doc->GetJobInfo().m_bMasterReset);  // the send took the reset
    for (const auto& shown : ZQTestPrompt().GetShown()) EXPECT_EQ(shown.text.find(kNewPassword), std::string::npos);

    // A connection of its own logs in with the new password.
    CtrlKey('L');
    ASSERT_TRUE(PumpUntil([&] { return !appLink.IsRunning(); }));
    link.SetLinkActive(true);
    ASSERT_EQ(link.GetPasswordState(), 1);
    prompt.answers = {kNewPassword};
    EXPECT_NO_THROW(link.CheckPanelAccess());
    EXPECT_EQ(link.GetAccessLevel(), CZQLink::ACCESS_CONFIG);
    link.SetLinkActive(false);
  }
  theApp.OpenTraceLog(false);
  std::ifstream in(theApp.GetTraceLogPath(), std::ios::binary);
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(trace.empty());
  EXPECT_EQ(trace.find(kNewPassword), std::string::npos);
}

// New Password clicked in Panel Information, the passwords typed: the
// operation's progress window closes every other window to input while it
// runs, and afterwards the dialog's keys go to the control the user left,
// as before: Escape closes the window (and Return or Space would press the
// button), without a click or Tab first.
TEST_F(PanelPasswordGuiTest, PanelInformationTakesItsKeysAgainAfterNewPassword) {
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  SetPanelPassword(CZQSCUPasswordInfo::NO_PASSWORD, 1);
  ConnectByKey();
  ASSERT_TRUE(appLink.IsRunning());
  bool set = false, closedByEscape = false;
  CZQModalSteps steps(ZQPanelInfoId::Dialog, [&](wxDialog& d) {
    auto& dlg = static_cast<CZQDlgPanelInfo&>(d);
    // The prompts of the command, each in its own modal loop, answered as the
    // installer answers them.
    CZQPasswordTyping typing({ZQPasswordCode::GetDefaultPassword(), kNewPassword, kNewPassword});
    ZQTestPrompt().Clear();
    ZQUserClickOn(dlg.GetPasswordButton());
    set = PumpUntil([] { return ZQTestPrompt().WasShown(489); });  // "... set successfully."
    EXPECT_EQ(typing.Typed(), 3u);
    ZQPump(10);
    closedByEscape = ZQEscapeClosesDialog(dlg, "panel-information-after-new-password-keys");
  });
  PanelMenuByKeys('p');
  ASSERT_TRUE(PumpUntil([&] { return steps.done; }, 60000)) << "the window did not come and go";
  EXPECT_TRUE(set) << "the password was not set";
  EXPECT_EQ(PanelCode(), CZQLink::PasswordToCode(kNewPassword));
  EXPECT_TRUE(closedByEscape) << "Escape left Panel Information open after New Password";
}

// The configuration password typed with "Show password" clicked in the
// middle (and again): each key after a click adds to what was typed, and
// the panel takes the whole password at the first try.
TEST_F(PanelPasswordGuiTest, ShowPasswordInTheMiddleOfTypingKeepsWhatWasTyped) {
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  const struct {
    const char* what;
    std::vector<std::string> pieces;
  } cases[] = {
      {"shown", {"Abc1234", "5"}},
      {"shown and hidden again", {"Abc", "12", "345"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetPanelPassword(CZQLink::PasswordToCode(kNewPassword), 1);
    ConnectByKey();
    ASSERT_TRUE(appLink.IsRunning());
    bool set = false;
    std::vector<std::string> shown;
    CZQModalSteps steps(ZQPanelInfoId::Dialog, [&](wxDialog& d) {
      auto& dlg = static_cast<CZQDlgPanelInfo&>(d);
      CZQPasswordTyping typing(std::vector<std::vector<std::string>>{c.pieces, {kOldPassword}, {kOldPassword}});
      ZQTestPrompt().Clear();
      ZQUserClickOn(dlg.GetPasswordButton());
      set = PumpUntil([] { return ZQTestPrompt().WasShown(489); });  // "... set successfully."
      EXPECT_EQ(typing.Typed(), 3u);
      for (const auto& box : ZQTestPrompt().GetShown()) shown.push_back(box.text);
      ZQPump(10);
      ZQEscapeClosesDialog(dlg, std::string("panel-information-show-password-") + (c.pieces.size() == 2 ? "on" : "on-off"));
    });
    PanelMenuByKeys('p');
    ASSERT_TRUE(PumpUntil([&] { return steps.done; }, 60000)) << "the window did not come and go";
    EXPECT_TRUE(set) << "the password was not changed";
    for (const std::string& text : shown) EXPECT_EQ(text.find("attempt"), std::string::npos) << text;
    EXPECT_EQ(PanelCode(), CZQLink::PasswordToCode(kOldPassword));
    CtrlKey('L');
    ASSERT_TRUE(PumpUntil([&] { return !appLink.IsRunning(); }));
  }
}

}  // namespace
