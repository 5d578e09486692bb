// CZQLink: the configuration password, its lock, the unlocks, and the
// passcode levels of the ZQ-640 panels. No password, passcode or unlock value
// is ever traced; every entered text is wiped after use.
#include <chrono>
#include <cstring>
#include <thread>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQStrings.h"
#include "link/ZQConfigModeExit.h"
#include "link/ZQJobPasswordSend.h"
#include "link/ZQLink.h"
#include "link/ZQPasswordCode.h"

namespace {

// Compared with the profile value Password/Retries, which starts at 1 and holds the number of the
// next try, so a stored 6 means that the five tries are used up.
constexpr int kMaxTries = 5;
constexpr int kMinLength = 6;
constexpr int kMaxLength = 25;
// Tries within one call of CheckZQ640Passcode; unlike the configuration password's count, this one
// is not stored in the profile.
constexpr int kPasscodeTries = 5;

// An entered text that is wiped whatever way the scope is left.
class CZQSecretText {
public:
  CZQSecretText() = default;
  ~CZQSecretText() { ZQPasswordCode::Wipe(m_text); }
  // A copy would be a second plain text in memory, so copying is ruled out.
  CZQSecretText(const CZQSecretText&) = delete;
  CZQSecretText& operator=(const CZQSecretText&) = delete;
  std::string& Text() { return m_text; }

private:
  std::string m_text;
};

CZQProfile& Profile() { return theApp.GetProfile(); }

}  // namespace

int32_t CZQLink::PasswordToCode(const std::string& text) { return ZQPasswordCode::PasswordToCode(text); }

// An invalid password record gives the same -1 as a panel without a password; callers that must
// tell the two apart use GetPasswordState.
int32_t CZQLink::GetPanelPasswordCode() const {
  return m_passwordInfo.IsValid() ? m_passwordInfo.GetPasswordCode() : CZQSCUPasswordInfo::NO_PASSWORD;
}

int CZQLink::GetPasswordState() const {
  // Validity is tested before the code, because an invalid record also yields NO_PASSWORD and
  // would otherwise pass for state 0, which makes CheckPanelAccess demand a new password.
  if (!m_handler.IsRunning() || !m_passwordInfo.IsValid() || m_passwordInfo.GetMode() == CZQSCUPasswordInfo::MODE_NONE)
    return 2;
  return GetPanelPasswordCode() != CZQSCUPasswordInfo::NO_PASSWORD ? 1 : 0;
}

bool CZQLink::Ask(const std::string& prompt, std::string& entry) {
  // A link without a prompt behaves as if the user had cancelled; the callers here turn false into
  // error 304.
  if (!m_pPrompt) return false;
  return m_pPrompt->AskPasscode(prompt, entry);
}

// State 2 passes without a question. In state 1 the panel's password must be entered. In state 0
// the default password is asked for and a new one must then be chosen, unless the job already
// holds a password text or full access was granted before.
void CZQLink::CheckPanelAccess() {
  const int state = GetPasswordState();
  if (state == 1) {
    CheckCFGPassword(false);
  } else if (state == 0) {
    const bool jobHasPassword = m_pHost && !m_pHost->GetCfgPassword().empty();
    if (!jobHasPassword && m_nAccessLevel != ACCESS_CONFIG) {
      // Throws on Cancel or a wrong entry, so SetCFGPassword is reached only with access granted.
      CheckCFGPassword(false);
      SetCFGPassword();
    }
  }
}

// Besides raising the level, this clears the lock and puts the try count back to 1, so the next
// check starts with five tries again.
void CZQLink::GrantAccess() {
  m_nAccessLevel = ACCESS_CONFIG;
  Profile().WriteInt("Password", "PasswordLock", 0);
  Profile().WriteInt("Password", "Retries", 1);
}

// Does not return: the callers rely on the throw to leave their loop. The error carries the reset
// code, which depends on the panel's password code and the panel's day, together with the panel
// time.
void CZQLink::Lock() {
  Profile().WriteInt("Password", "PasswordLock", 1);
  throw CZQError(123, ZQFormat("%lu", static_cast<unsigned long>(GetResetCode())), GetPanelTime().Format());
}

// Returns only when full access is held; every refusal or Cancel throws. A locked password takes
// the unlock branch if `change` is set, a state other than 0 takes the counted tries, and a panel
// without a password gets one try at the default password.
void CZQLink::CheckCFGPassword(bool change) {
  CheckLinkState(1);
  if (m_nAccessLevel == ACCESS_CONFIG) return;
  const char* where = "CZQLink::CheckCFGPassword";
  CZQSecretText entry;

  // With `change` false a set lock is not looked at here; the used-up try count in the loop below
  // then raises the lock error again.
  if (change && Profile().GetInt("Password", "PasswordLock", 0) != 0) {
    std::string secret = ZQPasswordCode::GetSupportSecret();
    const bool available = !secret.empty();
    // This copy only answers whether a secret is set; the two unlock checks fetch their own.
    ZQPasswordCode::Wipe(secret);
    if (!available) {
      theApp.MessageBox(
          "The temporary and master passwords are not available: no support secret is set "
          "(setting Password/SupportSecret).",
          ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
      throw CZQError(3, "", "");
    }
    if (!Ask("Please enter the temporary/master password", entry.Text())) throw CZQError(304, where, "");
    if (CheckTempPassword(entry.Text(), GetPanelPasswordCode())) {
      theApp.MessageBoxId(837, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
      GrantAccess();
      return;
    }
    std::string master = GetMasterPassword();
    // An empty master password is ruled out first, so an empty entry cannot match it.
    const bool isMaster = !master.empty() && ZQPasswordCode::SameText(entry.Text(), master);
    ZQPasswordCode::Wipe(master);
    if (!isMaster) throw CZQError(124, "", "");
    // Unlike the temporary password, the master password also sets the host's master-reset flag,
    // hence the confirmation. Any answer but Yes throws and leaves the lock, the flag and the
    // access level as they were.
    if (theApp.MessageBoxId(1139, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION) != ZQ_IDYES) throw CZQError(3, "", "");
    theApp.MessageBoxId(837, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
    if (m_pHost) m_pHost->SetMasterReset(true);
    GrantAccess();
    return;
  }

  if (GetPasswordState() != 0) {
    for (;;) {
      // The count is read from the profile in each round, so tries made in earlier calls still
      // count. With 1 stored, a wrong entry reports 4 tries left and stores 2; with 5 stored it
      // reports 0, stores 6 and locks.
      int retries = Profile().GetInt("Password", "Retries", 1);
      if (retries > kMaxTries) Lock();
      if (!Ask(ZQLoadString(486), entry.Text())) throw CZQError(304, where, "");
      const int left = kMaxTries - retries;
      ++retries;
      std::string jobPassword = m_pHost ? m_pHost->GetCfgPassword() : std::string();
      // A password text held by the job decides by direct comparison; without one, the entry is
      // reduced to its code and compared with the panel's.
      const bool right = jobPassword.empty() ? PasswordToCode(entry.Text()) == GetPanelPasswordCode()
                                             : ZQPasswordCode::SameText(entry.Text(), jobPassword);
      ZQPasswordCode::Wipe(jobPassword);
      // The entry object outlives the round, so its text is wiped here and not left until the
      // scope ends.
      ZQPasswordCode::Wipe(entry.Text());
      if (right) {
        GrantAccess();
        return;
      }
      theApp.MessageBox(ZQFormat(ZQLoadString(2035).c_str(), left), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, 2035);
      Profile().WriteInt("Password", "Retries", retries);
      if (retries > kMaxTries) Lock();
    }
  }

  // This single try is not counted in Retries; a wrong entry ends the call with error 124.
  if (!Ask("Please enter default configuration password", entry.Text())) throw CZQError(304, where, "");
  std::string def = ZQPasswordCode::GetDefaultPassword();
  const bool right = ZQPasswordCode::SameText(entry.Text(), def);
  ZQPasswordCode::Wipe(def);
  if (!right) throw CZQError(124, "", "");
  GrantAccess();
}

// Asks for the new password twice, stores it in the job, sends it in configuration mode and leaves
// that mode saving. Does nothing when the link worker is stopped.
void CZQLink::SetCFGPassword() {
  if (!m_handler.IsRunning()) return;
  const char* where = "CZQLink::SetCFGPassword";
  CZQSecretText first, second;
  // A text that breaks the rules or differs from its repetition starts again with the first
  // question. Cancel throws before the job or the panel has been changed.
  for (;;) {
    if (!Ask(ZQLoadString(487), first.Text())) throw CZQError(304, where, "");
    if (!CheckPasswordRules(first.Text())) continue;
    if (!Ask(ZQLoadString(488), second.Text())) throw CZQError(304, where, "");
    if (first.Text() == second.Text()) break;
    theApp.MessageBoxId(2043, ZQ_MB_OK);
  }
  ZQPasswordCode::Wipe(second.Text());

  CZQDlgAbort progress(false, false, m_pHost ? m_pHost->GetMainWindow() : nullptr);
  progress.Start(2036, 0, 10, 1);
  // Keeps the job's previous text for the catch block below, and is wiped on every way out.
  CZQSecretText before;
  if (m_pHost) {
    before.Text() = m_pHost->GetCfgPassword();
    m_pHost->SetCfgPassword(first.Text());
  }
  progress.Step();
  try {
    SetConfigMode();
    // With a host, the new text is already stored there and -1 is passed in place of a code;
    // without one, the code is computed here.
    ZQSendPasswordInfo(*this, CZQSCUPasswordInfo::MODE_CONFIG_PASSWORD,
                       m_pHost ? -1 : PasswordToCode(first.Text()));
    ExitConfigMode(true);
  } catch (const CZQError&) {
    // The panel keeps its password: the job keeps the one it had, and the
    // panel does not stay in configuration mode (nothing is saved).
    if (m_pHost) m_pHost->SetCfgPassword(before.Text());
    ZQLeaveConfigModeDiscarding(*this);
    throw;
  }
  progress.Step();
  // These eight steps and the two before them fill the range of 10. At the default 1000 ms the
  // wait takes 8 seconds; a pause of 0 still advances the progress.
  for (int i = 0; i < 8; ++i) {
    if (m_nPasswordPauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_nPasswordPauseMs));
    progress.Step();
  }
  theApp.MessageBoxId(489, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
}

// Shows the reason itself, so the caller just asks again. "Abcde1" passes with six characters;
// "abcdef1" is refused for lacking an uppercase letter.
bool CZQLink::CheckPasswordRules(const std::string& text) {
  const size_t chars = ZQCharCount(text);
  if (chars < static_cast<size_t>(kMinLength) || chars > static_cast<size_t>(kMaxLength)) {
    theApp.MessageBox(ZQFormat("Valid password must have %d to %d digits", kMinLength, kMaxLength), ZQ_MB_OK);
    return false;
  }
  bool digit = false, lower = false, upper = false;
  for (unsigned char c : text) {
    // The length was counted in characters, but this test runs over bytes, so accented letters are
    // refused. Punctuation is allowed but meets none of the three requirements below.
    if (c < 33 || c > 126) {
      // The refusal names the rule: printable characters, no blank.
      theApp.MessageBox("Password contains invalid characters\nUse printable characters only, without blanks.",
                        ZQ_MB_OK);
      return false;
    }
    digit |= (c >= '0' && c <= '9');
    lower |= (c >= 'a' && c <= 'z');
    upper |= (c >= 'A' && c <= 'Z');
  }
  if (digit && lower && upper) return true;
  std::string msg = "Valid password MUST contains: \n";
  if (!digit) msg += "  - At least one number\n";
  if (!lower) msg += "  - At least one lowercase letter\n";
  if (!upper) msg += "  - At least one uppercase letter\n";
  theApp.MessageBox(msg, ZQ_MB_OK);
  return false;
}

void CZQLink::RequireAccessLevel(int operation, int level) {
  // Levels are ordered, so ACCESS_CONFIG (4) satisfies the passcode levels 1 to 3 without a
  // question.
  if (m_nAccessLevel >= level) return;
  CheckZQ640Passcode(level, kPasscodeTries);
}

// Each try asks for an entry, reads the passcodes from the panel and compares them all. Returns
// once the entry's level is high enough, and throws 117 when the tries are used up.
void CZQLink::CheckZQ640Passcode(int level, int tries) {
  const char* where = "CZQLink::CheckZQ640Passcode";
  std::string prompt = ZQLoadString(379);
  // The loaded text marks the level with a FormatMessage-style insert, which is replaced by hand;
  // a text without it is used unchanged.
  const size_t at = prompt.find("%1!d!");
  if (at != std::string::npos) prompt.replace(at, 5, std::to_string(level));
  for (int attempt = 1; attempt <= tries; ++attempt) {
    CZQSecretText entry;
    if (!Ask(prompt, entry.Text())) throw CZQError(304, where, "");
    CZQCMD640Passcodes codes(static_cast<int16_t>(0x8000), static_cast<int16_t>(0x8000), 0);
    codes.SetByteSwap(true);
    codes.ReceiveData(*this);
    bool matched = false;
    for (int n = 1; n <= CZQCMD640Passcodes::MAX_PASSCODES; ++n) {
      std::string code = codes.GetPasscode(n);
      // An empty entry matches no level, not even one without a passcode.
      if (!entry.Text().empty() && ZQPasswordCode::SameText(entry.Text(), code)) {
        // The loop runs on after a match, so a code shared by levels 1 and 2 gives level 2. A
        // level below the required one is kept too, but the try counts as failed and message 2029
        // is shown.
        m_nAccessLevel = n;
        matched = true;
      }
      ZQPasswordCode::Wipe(code);
    }
    std::memset(codes.GetImage(), 0, codes.GetImageCapacity());
    if (matched && m_nAccessLevel >= level) return;
    if (matched)
      theApp.MessageBoxId(2029, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    else
      theApp.MessageBoxId(2028, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
  }
  throw CZQError(117, where, "");
}

// ---- unlocks ----

int32_t CZQLink::GetPanelDay() const { return static_cast<int32_t>(m_handler.GetTimeStamp() / 86400u); }

// Changes with the panel's password code and with its day, which is whole days of the panel's time
// stamp: 172800 seconds give day 2.
uint32_t CZQLink::GetResetCode() const { return ZQPasswordCode::ResetCode(GetPanelPasswordCode(), GetPanelDay()); }

// Compares the text with the temporary passwords of kTempDays days, counted back from the panel's
// day and not the computer's: on day 100 it tries 100, then 99, and so on. Without a support
// secret the loop is skipped and the result is false.
bool CZQLink::CheckTempPassword(const std::string& text, int32_t panelCode) const {
  std::string secret = ZQPasswordCode::GetSupportSecret();
  bool ok = false;
  const int32_t today = GetPanelDay();
  for (int back = 0; back < ZQPasswordCode::kTempDays && !secret.empty() && !ok; ++back) {
    std::string temp = ZQPasswordCode::TempPassword(secret, panelCode, today - back);
    ok = ZQPasswordCode::SameText(text, temp);
    ZQPasswordCode::Wipe(temp);
  }
  ZQPasswordCode::Wipe(secret);
  return ok;
}

// The result is plain text that the caller must wipe, as CheckCFGPassword does.
std::string CZQLink::GetMasterPassword() const {
  std::string secret = ZQPasswordCode::GetSupportSecret();
  std::string master = ZQPasswordCode::MasterPassword(secret, GetPanelDay());
  ZQPasswordCode::Wipe(secret);
  return master;
}
