// The dialer form: the two reporting accounts with their telephone numbers
// and report formats, how each telephone line dials, which account gets
// alarm, supervisory and trouble reports, the timers of the periodic test
// call and the dialer's mode, all in the one [DialerConfig] row of the job
// version. It also writes the job's circuits as the Advanced CID Report, a
// CSV file mapping every circuit to its Contact ID and SIA reference.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "views/ZQVwSettingsForm.h"

class CSetDialerConfig;

class CZQVwDialer : public CZQVwSettingsForm {
public:
  // The controls of the form.
  enum : int {
    IDC_ACCOUNT1 = 4006,
    IDC_PHONE1 = 4008,
    IDC_FORMAT1 = 3006,
    IDC_ACCOUNT2 = 4007,
    IDC_PHONE2 = 4009,
    IDC_FORMAT2 = 3007,
    IDC_TONE1 = 6003,
    IDC_PULSE1 = 6005,
    IDC_WAIT1 = 2025,
    IDC_TONE2 = 6002,
    IDC_PULSE2 = 6004,
    IDC_WAIT2 = 2024,
    IDC_ALARM = 3008,
    IDC_SUPERVISORY = 3009,
    IDC_TROUBLE = 3010,
    IDC_ACLOSS = 4010,
    IDC_ACLOSS_SPIN = 5001,
    IDC_CELLTEST = 1000,
    IDC_TESTDAY = 4011,
    IDC_TESTDAY_SPIN = 5002,
    IDC_AUTOTEST = 11000,
    IDC_RETRIES = 4012,
    IDC_RETRIES_SPIN = 5003,
    IDC_RINGS = 4014,
    IDC_RINGS_SPIN = 5004,
    IDC_MODE = 3011,
    IDC_ENABLE = 1408,
    IDC_AUXDISC = 1407,
    IDC_CID_REPORT = 1499,
  };
  static constexpr unsigned kTemplate = 102;
  // The question of a ring count of zero (a literal message box).
  static constexpr const char* kRingQuestion =
      "You have selected a ring detection count of zero.\nYou will not be able to dial in and connect to the "
      "panel once you close the current session.\nRevert to default?";
  static constexpr const char* kCannotCreate = "Cannot create the file, please try again";
  static constexpr const char* kReportTitle = "Advanced CID Report";

  CZQVwDialer();
  ~CZQVwDialer() override;
  const char* GetClassName() const override { return "CZQVwDialer"; }
  uint32_t GetHelpID() const override { return 0x2800E; }

  void OnInitialUpdate() override { OnUpdate(0); }
  // Loads the node's job version, sets line 2's controls and enables the
  // form unless the version is locked or write-protected.
  void OnUpdate(long hint) override;
  // Before the job closes: what the user typed (an account, a telephone
  // number, a number of the timers) must pass its check, and so must
  // account 2 once the user sends reports to it; the refusal (328) names
  // the field and gives it the focus. Stored values the user did not touch
  // are not asked.
  bool CanClose() override;
  void LoadData(const SZQJobVersionKey& job) override;
  bool EditDone(unsigned controlId) override;
  int GetPrintLineCount() const override;
  FormPrintLine GetPrintLine(int index) const override;

  // Checks of a control's text; CZQError ZQERR_ACCOUNT_ID or ZQERR_PHONE_NUMBER
  // (the focus goes to the control). An empty account 2 passes while no
  // report priority chooses it.
  void CheckAccountID(int controlId) const;
  void CheckPhoneNumber(int controlId) const;
  // The same checks of a control's trimmed text, without a message.
  bool IsAccountIDValid(int controlId, const std::string& text) const;
  static bool IsPhoneNumberValid(const std::string& text);
  // A ring count of zero ("0", "00" ...: the number typed) asks to go back to 5.
  void CheckRingCount(int rings);
  // Line 2's controls follow the cellular test box.
  void EnableLine2();
  // The picker's time was changed: times the panel's clock may repeat ask
  // to go back to 00:30.
  void OnAutoTestTimeChange();

  // ---- the Advanced CID Report ----
  // The save dialog's filter ("desc|*.ext|desc|*.ext||").
  static std::string ReportFilter();
  // The default file name: the job's description, "_", job and version
  // ("North Wing_12-03"), made safe as a file name.
  std::string ReportFileName() const;
  // Writes the report of the node's job version to the path; false (after
  // the message box) when the file cannot be created or written.
  bool WriteCIDReport(const std::string& path);

  // The picker's text ("hh:mm AM") of a time, and back: the hour and
  // minute, false when the text is no time.
  static std::string FormatTime(int hour, int minute);
  static bool ParseTime(const std::string& text, int& hour, int& minute);

private:
  // A report priority list chooses account 2.
  bool IsAccount2Used() const;
  SZQJobVersionKey ReportJob() const;
  // The numbers of the form (AC loss delay, test day, retries, rings), each
  // in its range (ReadTypedInt); false after a field's message.
  bool ReadNumbers(std::optional<int> (&values)[4]) const;

  std::unique_ptr<CSetDialerConfig> m_pSet;
  // Whether the last load met an error, and the fields it turned off.
  bool m_bLoadFailed = false;
  std::vector<int> m_offAfterFailedLoad;
};

class CZQNodeBase;
class CZQVwBase;
std::unique_ptr<CZQVwBase> ZQMakeVwDialer(CZQNodeBase& node);
