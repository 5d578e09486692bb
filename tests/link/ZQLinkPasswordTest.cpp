// Configuration password, lock, unlocks and passcode levels against the
// simulated panel's password record and passcode table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/ZQPasswordCode.h"
#include "tests/link/ZQLinkTestSupport.h"

namespace {

using PasswordTest = CZQLinkSimTest;

// The simulated panel stores only the code derived from the password, computed by the same
// function the link uses, so a login with this text matches. Connecting to such a panel gives
// password state 1.
ZQPanelIdentity Protected(const std::string& password) {
  ZQPanelIdentity id;
  id.passwordCode = CZQLink::PasswordToCode(password);
  id.passwordMode = 1;
  return id;
}

// Keeps the order in which the messages were shown, so callers can check the wording of successive
// ones by index. The list is empty if the id never appeared.
std::vector<std::string> Messages(int id) {
  std::vector<std::string> out;
  for (const auto& s : ZQTestPrompt().GetShown())
    if (s.stringId == id) out.push_back(s.text);
  return out;
}

// The default of -1 keeps a missing entry apart from a stored 0 or 1.
int Profile(const char* entry) { return theApp.GetProfile().GetInt("Password", entry, -1); }

TEST(PasswordRules, TableOfTexts) {
  struct Case {
    std::string text;
    bool ok;
    const char* message;
  };
  // Length is judged before content: 26 letters 'A' also lack a number, yet only the length is
  // reported. "Ab1" has the required kinds of character and fails on its 3 characters alone. The
  // literal with \x7f is split in two because the hex escape would otherwise swallow the "def1"
  // that follows.
  const Case cases[] = {
      {"Abcdef1", true, nullptr},
      {"abcdef1", false, "Valid password MUST contains: \n  - At least one uppercase letter\n"},
      {"abcdefg", false,
       "Valid password MUST contains: \n  - At least one number\n  - At least one uppercase letter\n"},
      {"Ab1", false, "Valid password must have 6 to 25 digits"},
      {std::string(26, 'A'), false, "Valid password must have 6 to 25 digits"},
      {"Abc def1", false, "Password contains invalid characters\nUse printable characters only, without blanks."},
      {"Abc\x7f" "def1", false, "Password contains invalid characters\nUse printable characters only, without blanks."},
      {"A1b~!@#$%^&*()_+{}|:<>?", true, nullptr},
  };
  for (const auto& c : cases) {
    // Messages pile up across cases, so the count of one below holds only after clearing.
    ZQTestPrompt().Clear();
    EXPECT_EQ(CZQLink::CheckPasswordRules(c.text), c.ok) << c.text;
    if (c.message) {
      // Missing kinds of character are gathered into one message, not shown one by one. This has
      // to be an ASSERT, as the next line indexes the first entry.
      ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u) << c.text;
      EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, c.message);
    } else {
      EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
    }
  }
}

TEST(PasswordCode, DerivationsAreStableAndSecretBound) {
  // The first four bytes of SHA-256("Abcdef1"), little-endian.
  EXPECT_EQ(ZQPasswordCode::PasswordToCode("Abcdef1"), ZQPasswordCode::PasswordToCode("Abcdef1"));
  EXPECT_NE(ZQPasswordCode::PasswordToCode("Abcdef1"), ZQPasswordCode::PasswordToCode("Abcdef2"));
  EXPECT_EQ(ZQPasswordCode::PasswordToCode(""), static_cast<int32_t>(0x42C4B0E3));
  EXPECT_TRUE(ZQPasswordCode::TempPassword("", 5, 100).empty());
  EXPECT_TRUE(ZQPasswordCode::MasterPassword("", 100).empty());
  const std::string t = ZQPasswordCode::TempPassword("s3cret", 5, 100);
  EXPECT_EQ(t.size(), 8u);
  // npos means that no character lies outside the alphabet.
  EXPECT_EQ(t.find_first_not_of(ZQPasswordCode::kTempAlphabet), std::string::npos);
  EXPECT_NE(t, ZQPasswordCode::TempPassword("other", 5, 100));
  // Secret and day each change the result by themselves, so a password made for one day does not
  // serve as that of the next.
  EXPECT_NE(t, ZQPasswordCode::TempPassword("s3cret", 5, 101));
  const std::string m = ZQPasswordCode::MasterPassword("s3cret", 100);
  EXPECT_EQ(m.rfind("MASTER-", 0), 0u);
  EXPECT_EQ(m.size(), 6u + 12u);
  // Support recovers the panel code from the reset code and the day.
  const uint32_t reset = ZQPasswordCode::ResetCode(0x12345678, 100);
  // Applying ResetCode twice with the same day gives back the input, so one function serves both
  // directions. The day has to be the same on both sides.
  EXPECT_EQ(ZQPasswordCode::ResetCode(static_cast<int32_t>(reset), 100), 0x12345678u);
}

TEST_F(PasswordTest, FiveWrongEntriesThenTheLock) {
  Connect(Protected("Right1pw"));
  EXPECT_EQ(link.GetPasswordState(), 1);
  prompt.answers = {"wrong1", "wrong2", "wrong3", "wrong4", "wrong5"};
  // A single call keeps prompting and uses up all five answers before it throws.
  EXPECT_EQ(ZQErrorCode([&] { link.CheckCFGPassword(false); }), 123);
  const auto shown = Messages(2035);
  ASSERT_EQ(shown.size(), 5u);
  // The first message promises 4 more attempts and the fifth 0, so the user still sees a message
  // for the entry that brings the lock.
  for (int i = 0; i < 5; ++i)
    EXPECT_NE(shown[i].find(std::to_string(4 - i) + " attempt(s) remaining"), std::string::npos) << shown[i];
  EXPECT_EQ(Profile("PasswordLock"), 1);
  // The counter stands at 1 after a successful login (see the next test), so five failures take it
  // to 6, the value that locks.
  EXPECT_EQ(Profile("Retries"), 6);
  EXPECT_EQ(link.GetAccessLevel(), 0);
}

TEST_F(PasswordTest, RetriesSixLocksAtOnceAndSuccessResets) {
  Connect(Protected("Right1pw"));
  theApp.GetProfile().WriteInt("Password", "Retries", 6);
  // ZQErrorCode would give only the number; the location is needed too, because it carries the
  // reset code the user passes on.
  try {
    link.CheckCFGPassword(false);
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 123);
    EXPECT_EQ(e.GetLocation(), std::to_string(link.GetResetCode()));
  }
  // The stored counter is tested before anything is asked, so starting the program again gives no
  // fresh attempts.
  EXPECT_TRUE(prompt.prompts.empty());

  // With 3 stored, one wrong entry stays below the limit of 6 and the right one is still accepted
  // in the same call.
  theApp.GetProfile().WriteInt("Password", "Retries", 3);
  prompt.answers = {"nope", "Right1pw"};
  link.CheckCFGPassword(false);
  EXPECT_EQ(link.GetAccessLevel(), CZQLink::ACCESS_CONFIG);
  EXPECT_EQ(Profile("Retries"), 1);
  EXPECT_EQ(Profile("PasswordLock"), 0);
  // A cancelled prompt is 304.
  link.SetAccessLevel(0);
  // The level is cleared so that the password is asked again, and with both answers used up the
  // prompt counts as cancelled.
  EXPECT_EQ(ZQErrorCode([&] { link.CheckCFGPassword(false); }), 304);
}

TEST_F(PasswordTest, LockedUnlocksNeedTheSupportSecret) {
  Connect(Protected("Right1pw"));
  theApp.GetProfile().WriteInt("Password", "PasswordLock", 1);
  theApp.GetProfile().Remove("Password", "SupportSecret");
  // Without a secret there is nothing to compare an entry with, so the call fails before it
  // prompts.
  EXPECT_EQ(ZQErrorCode([&] { link.CheckCFGPassword(true); }), 3);
  EXPECT_TRUE(prompt.prompts.empty());

  theApp.GetProfile().WriteString("Password", "SupportSecret", "support-key");
  prompt.answers = {"BCDFBCDF"};
  EXPECT_EQ(ZQErrorCode([&] { link.CheckCFGPassword(true); }), 124);
  // Two days back is the oldest day still accepted. The password depends on the panel's code and
  // the panel's day, not on the computer's date.
  prompt.answers = {ZQPasswordCode::TempPassword("support-key", link.GetPanelPasswordCode(), link.GetPanelDay() - 2)};
  link.CheckCFGPassword(true);
  EXPECT_EQ(link.GetAccessLevel(), CZQLink::ACCESS_CONFIG);
  EXPECT_TRUE(ZQTestPrompt().WasShown(837));

  // The temporary password has granted access, so both level and lock are put back to make the
  // second unlock start from a locked state.
  link.SetAccessLevel(0);
  theApp.GetProfile().WriteInt("Password", "PasswordLock", 1);
  prompt.answers = {link.GetMasterPassword()};
  // The master password path asks for a confirmation, and the answer has to be waiting before the
  // call.
  ZQTestPrompt().Answer(ZQ_IDYES);
  link.CheckCFGPassword(true);
  // Unlike a temporary password, the master password also marks the host for a reset and clears
  // the lock.
  EXPECT_TRUE(host.masterReset);
  EXPECT_EQ(Profile("PasswordLock"), 0);
  theApp.GetProfile().Remove("Password", "SupportSecret");
}

// A temporary password holds for the panel's day and the two days before it:
// that of the third day back (or of tomorrow) is refused like a wrong one.
TEST_F(PasswordTest, ATemporaryPasswordHoldsThreePanelDays) {
  Connect(Protected("Right1pw"));
  theApp.GetProfile().WriteString("Password", "SupportSecret", "support-key");
  // With kTempDays at 3, days 0, 1 and 2 back are granted while 3 and 4 are refused. The entry of
  // -1 is tomorrow's password, which shows that the window is closed on the future side as well.
  const struct {
    int daysBack;
    int code;  // 0: access granted
  } cases[] = {{0, 0}, {1, 0}, {ZQPasswordCode::kTempDays - 1, 0}, {ZQPasswordCode::kTempDays, 124},
               {ZQPasswordCode::kTempDays + 1, 124}, {-1, 124}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.daysBack);
    link.SetAccessLevel(0);
    // Locks again for each case, whatever the previous one left behind.
    theApp.GetProfile().WriteInt("Password", "PasswordLock", 1);
    prompt.answers = {ZQPasswordCode::TempPassword("support-key", link.GetPanelPasswordCode(),
                                                   link.GetPanelDay() - c.daysBack)};
    EXPECT_EQ(ZQErrorCode([&] { link.CheckCFGPassword(true); }), c.code);
    EXPECT_EQ(link.GetAccessLevel(), c.code == 0 ? CZQLink::ACCESS_CONFIG : 0);
    // Checked for granted cases too: a temporary password gives access but never asks for the
    // panel's password to be reset.
    EXPECT_FALSE(host.masterReset);
  }
  theApp.GetProfile().Remove("Password", "SupportSecret");
}

TEST_F(PasswordTest, APanelWithoutPasswordAsksTheDefaultThenSetsOne) {
  ZQPanelIdentity id;
  // A code of -1 together with mode 1 is what the link reports as state 0, no password set yet.
  id.passwordCode = -1;
  id.passwordMode = 1;
  sim.AddTable(0, 47, 10, 10, 0);
  Connect(id);
  EXPECT_EQ(link.GetPasswordState(), 0);
  // Taken after connecting, so that only transfers made by the access check count.
  const int setsBefore = sim.State().GetSetDataCount();
  // Wrong default: nothing sent.
  prompt.answers = {"12345678"};
  EXPECT_EQ(ZQErrorCode([&] { link.CheckPanelAccess(); }), 124);
  EXPECT_EQ(sim.State().GetSetDataCount(), setsBefore);
  // The default, then a weak password, a mismatch, and a good one.
  prompt.answers = {"52917364", "weak", "Good1pass", "Good1pasS", "Good1pass", "Good1pass"};
  link.CheckPanelAccess();
  EXPECT_TRUE(ZQTestPrompt().WasShown(2043));
  EXPECT_TRUE(ZQTestPrompt().WasShown(489));
  EXPECT_EQ(host.password, "Good1pass");
  // The change is committed: a configuration that is thrown away leaves a 2 here.
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 1);
  EXPECT_EQ(link.GetPasswordState(), 1);
  // The link's own copy follows the change at once, without a new connection.
  EXPECT_EQ(link.GetPanelPasswordCode(), CZQLink::PasswordToCode("Good1pass"));
  EXPECT_EQ(link.GetPasswordInfo().GetMode(), 1);
}

// The password kept from the last connection was another panel's: a new
// connection drops it (and a master-password reset not yet sent), and the
// login takes this panel's own password.
TEST_F(PasswordTest, ANewConnectionForgetsThePasswordOfTheLast) {
  // Both values are planted before Connect, as an earlier session would have left them.
  host.password = "Other1pw";
  host.masterReset = true;
  Connect(Protected("Right1pw"));
  EXPECT_EQ(host.password, "");
  EXPECT_FALSE(host.masterReset);
  prompt.answers = {"Right1pw"};
  link.CheckPanelAccess();
  EXPECT_EQ(link.GetAccessLevel(), CZQLink::ACCESS_CONFIG);
  // No wrong-entry message means the old password was never tried against this panel and cost the
  // user no attempt.
  EXPECT_TRUE(Messages(2035).empty());
}

TEST_F(PasswordTest, TheHighestMatchingPasscodeLevelWins) {
  ZQPanelIdentity id = NoPassword();
  // Index 0 holds level 1 and index 2 level 3. The same digits stand at both ends, so a search
  // that stopped at the first match would give 1 instead of 3.
  id.passcodes[0] = "4321";
  id.passcodes[1] = "5555";
  id.passcodes[2] = "4321";
  Connect(id);
  prompt.answers = {"4321"};
  link.RequireAccessLevel(1, 2);
  EXPECT_EQ(link.GetAccessLevel(), 3);
  link.RequireAccessLevel(1, 3);  // already there: no prompt
  // Still one prompt after two calls, since level 3 already meets the second request.
  EXPECT_EQ(prompt.prompts.size(), 1u);
  EXPECT_EQ(prompt.prompts[0], "Please enter a level 2 passcode or higher");
}

TEST_F(PasswordTest, PasscodeTriesRunOut) {
  Connect();
  prompt.answers = {"1111", "0000", "9"};
  EXPECT_EQ(ZQErrorCode([&] { link.CheckZQ640Passcode(2, 3); }), 117);
  EXPECT_TRUE(ZQTestPrompt().WasShown(2029));
  // Three misses give two messages of this kind; the last one is reported by 2029 instead.
  EXPECT_EQ(Messages(2028).size(), 2u);
  // The refused check ends at level 1, below the 2 that was asked for.
  EXPECT_EQ(link.GetAccessLevel(), 1);
}

// With comms logging on, a login, a new password and a passcode check move
// the password record and the passcode table both ways; the record file and
// its dump show those transfers but never the password codes or passcodes.
TEST_F(PasswordTest, TheCommsLogNeverHoldsPasswordsOrPasscodes) {
  ZQPanelIdentity id = Protected("Old1pass");
  id.passcodes[0] = "7391";
  id.passcodes[1] = "8264";
  id.passcodes[2] = "9157";
  CZQProtoLog& log = link.GetCommsLog();
  log.SetLogging(true);
  // Logging has to run before Connect, or the password record read at login would not be in the
  // file.
  log.StartLog();
  ASSERT_TRUE(log.IsOpen());
  Connect(id);
  prompt.answers = {"Old1pass"};
  link.CheckPanelAccess();
  // The new password is asked twice, so two equal answers are needed.
  prompt.answers = {"New1pass", "New1pass"};
  link.SetCFGPassword();
  EXPECT_EQ(link.GetPanelPasswordCode(), CZQLink::PasswordToCode("New1pass"));
  prompt.answers = {"8264"};
  link.CheckZQ640Passcode(2, 3);
  EXPECT_GE(link.GetAccessLevel(), 2);
  link.SetLinkActive(false);  // closing the port ends the log
  EXPECT_FALSE(log.IsOpen());
  log.SetLogging(false);

  std::ifstream in(log.GetPath(), std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // In an empty file the searches below would succeed without proving anything.
  ASSERT_FALSE(raw.empty());
  auto bytes = [](std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
  };
  // Gives the code's four bytes with the lowest first, so 0x12345678 becomes 78 56 34 12. A
  // std::string keeps its length, so a zero byte does not cut the search short.
  auto code = [](const std::string& password) {
    const uint32_t c = static_cast<uint32_t>(CZQLink::PasswordToCode(password));
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>(c >> (8 * i));
    return s;
  };
  // Passcodes are searched for as a length byte followed by digit values, not characters: "7391"
  // is 4, 7, 3, 9, 1.
  const std::string secrets[] = {code("Old1pass"), code("New1pass"), bytes({4, 7, 3, 9, 1}),
                                 bytes({4, 8, 2, 6, 4}), bytes({4, 9, 1, 5, 7})};
  for (const auto& secret : secrets) EXPECT_EQ(raw.find(secret), std::string::npos);

  CZQTempDir dir;
  ASSERT_TRUE(log.Dump(dir.File("proto.log")));
  std::ifstream text(dir.File("proto.log"));
  const std::string dump((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  EXPECT_NE(dump.find("GetData CPU"), std::string::npos);
  // The counterpart to the searches above: the transfers themselves were logged, so the codes are
  // absent because they were masked and not because nothing was recorded.
  EXPECT_NE(dump.find("CMD640_PASSCODES Node 0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("*** CFGID 0x00aa ??? Node 0 Offset 0 Entries 1 TotEntries"), std::string::npos) << dump;
  EXPECT_NE(dump.find("*** masked ***"), std::string::npos);
}

}  // namespace
