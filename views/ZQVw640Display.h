// The main display form of the 640 series (CPU 8): the system-normal and
// after-hours messages (lines of 20 characters, as many as the product's
// panel holds), three decimal passcodes and the access levels of
// fourteen display commands, all in the display's [DisplayConfig] row.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "views/ZQVwSettingsForm.h"

class CSetDisplayConfig;

class CZQVw640Display : public CZQVwSettingsForm {
public:
  enum : int {
    IDC_NORMAL1 = 1095,
    IDC_NORMAL2 = 1096,
    IDC_NORMAL3 = 1097,
    IDC_AFTERHRS1 = 1098,
    IDC_AFTERHRS2 = 1099,
    IDC_AFTERHRS3 = 1100,
    IDC_PASSCODE1 = 1215,
    IDC_PASSCODE2 = 1216,
    IDC_PASSCODE3 = 1217,
  };
  static constexpr unsigned kTemplate = 1556;
  static constexpr int kAccessLevels = 14;
  // Every level the panel's table takes, so that a level read back from the
  // panel is shown and stored unchanged.
  static const int kMaxLevel;
  static constexpr size_t kMinPasscode = 4;
  static constexpr size_t kMaxPasscode = 10;
  // The access-level edits and their spins, in the order of the print lines.
  static const int kLevelEdits[kAccessLevels];
  static const int kLevelSpins[kAccessLevels];
  static const int kNormalLines[3];
  static const int kAfterHoursLines[3];
  static const int kPasscodes[3];

  CZQVw640Display();
  ~CZQVw640Display() override;
  const char* GetClassName() const override { return "CZQVw640Display"; }
  uint32_t GetHelpID() const override { return 0x2800D; }

  // Stores the CPU number (the node passes 8) and loads the form.
  void SetCPUNo(uint8_t cpuNo);
  uint8_t GetCPUNo() const { return m_nCPUNo; }

  void OnInitialUpdate() override { OnUpdate(0); }
  void OnUpdate(long hint) override;
  // Before the job closes: what the user typed (a message line, a passcode,
  // an access level) must pass its check; the refusal (328) names the field
  // and gives it the focus. Stored values the user did not touch are not
  // asked.
  bool CanClose() override;
  void LoadData(const SZQJobVersionKey& job) override;
  bool EditDone(unsigned controlId) override;
  int GetPrintLineCount() const override;
  FormPrintLine GetPrintLine(int index) const override;

  // 4 to 10 decimal digits.
  static bool IsPasscodeValid(const std::string& passcode);
  // Nothing but the digits 0-9 (an empty text too).
  static bool IsAllDigits(const std::string& text);
  // Why a passcode is refused (its length or its digits); empty when valid.
  static std::string PasscodeRefusal(const std::string& passcode);

private:
  bool ReadMembers(std::optional<int> (&levels)[kAccessLevels]) const;

  uint8_t m_nCPUNo = 255;
  SZQJobVersionKey m_job;
  std::unique_ptr<CSetDisplayConfig> m_pDisplay;
};

class CZQNodeBase;
class CZQVwBase;
std::unique_ptr<CZQVwBase> ZQMakeVw640Display(CZQNodeBase& node);
