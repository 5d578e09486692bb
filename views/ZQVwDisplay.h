// The display settings form of one LCD display: the panel's main display
// (CPU 8) or an SD annunciator (its own CPU). It edits the display's options,
// the system-normal and after-hours messages (lines of 20 characters, as many
// as the product's panel holds),
// language and time format, the access levels of eleven display commands,
// and either the three passcodes (main display) or the annunciator's tag and
// node number. The data lie in the CPU's [CPUConfig] and [DisplayConfig] rows.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "views/ZQVwSettingsForm.h"

class CSetCPUConfig;
class CSetDisplayConfig;

class CZQVwDisplay : public CZQVwSettingsForm {
public:
  enum : int {
    IDC_PRINTER = 1307,
    IDC_FORMFEED = 1102,
    IDC_MANENABLE_MENU = 1110,
    IDC_LAMPTEST = 1103,
    IDC_NORMAL1 = 1095,
    IDC_NORMAL2 = 1096,
    IDC_NORMAL3 = 1097,
    IDC_AFTERHRS1 = 1098,
    IDC_AFTERHRS2 = 1099,
    IDC_AFTERHRS3 = 1100,
    IDC_LANGUAGE = 1250,
    IDC_TIMEFMT = 1320,
    IDC_PASSCODE1 = 1215,
    IDC_PASSCODE2 = 1216,
    IDC_PASSCODE3 = 1217,
    IDC_TAG = 1229,
    IDC_NODENO = 1108,
    IDC_MANENABLE_LABEL = 1346,
    IDC_MANENABLE = 1061,
    IDC_MANENABLE_SPIN = 1321,
    // the passcode group and the node group
    IDC_PASSCODE_GROUP = 1143,
    IDC_PASSCODE_LABEL1 = 1140,
    IDC_PASSCODE_LABEL2 = 1141,
    IDC_PASSCODE_LABEL3 = 1142,
    IDC_NODE_GROUP = 1144,
    IDC_TAG_LABEL = 1325,
    IDC_NODENO_LABEL = 1111,
  };
  static constexpr unsigned kTemplate = 155;
  static constexpr uint8_t kMainDisplayCPU = 8;
  static constexpr int kAccessLevels = 11;
  // Every level the panel's table takes, so that a level read back from the
  // panel is shown and stored unchanged.
  static const int kMaxLevel;
  // The access-level edits and their spins, in the order of their columns.
  static const int kLevelEdits[kAccessLevels];
  static const int kLevelSpins[kAccessLevels];
  static const int kNormalLines[3];
  static const int kAfterHoursLines[3];

  CZQVwDisplay();
  ~CZQVwDisplay() override;
  const char* GetClassName() const override { return "CZQVwDisplay"; }

  // Stores the CPU number and loads the form at once.
  void SetCPUNo(uint8_t cpuNo);
  uint8_t GetCPUNo() const { return m_nCPUNo; }
  bool IsMainDisplay() const { return m_nCPUNo == kMainDisplayCPU; }

  void OnInitialUpdate() override { OnUpdate(0); }
  // Nothing while no CPU is set; else loads the node's version, shows the
  // passcode or the node group and enables the form unless the version is
  // locked or write-protected.
  void OnUpdate(long hint) override;
  // Before the job closes: what the user typed (a message line, a passcode
  // of the main display, an annunciator's tag, an access level) must pass
  // its check; the refusal (328) names the field and gives it the focus.
  // Stored values the user did not touch are not asked.
  bool CanClose() override;
  void LoadData(const SZQJobVersionKey& job) override;
  bool EditDone(unsigned controlId) override;
  int GetPrintLineCount() const override;
  FormPrintLine GetPrintLine(int index) const override;

  // "Manual Enable on Menu" was clicked: its access level follows the box.
  void OnManualEnableMenu();
  // The time the time-format entries show (the form's creation by default).
  void SetClock(std::time_t now) { m_now = now; }

private:
  // Reads the access levels and texts back; false after a field's message.
  // The tag is read for an annunciator only: none when the user did not
  // type it and its stored text is one the field does not take.
  bool ReadMembers(std::optional<int> (&levels)[kAccessLevels], std::optional<std::string>& tag) const;
  // Whether a passcode has at least one character, all of them 0 to 3.
  static bool IsPasscodeValid(const std::string& passcode);
  // Asks about a changed language and loads the template's messages of the
  // new one; CZQError ZQERR_ABORTED when the user declines.
  void ChangeLanguage(int language);
  std::vector<SZQListEntry> TimeFormatEntries();
  // The print lines of this display (the main display's or another's).
  std::vector<SZQFormPrintDef> PrintedLines() const;

  uint8_t m_nCPUNo = 255;
  SZQJobVersionKey m_job;
  std::time_t m_now = 0;
  std::unique_ptr<CSetDisplayConfig> m_pDisplay;
  std::unique_ptr<CSetCPUConfig> m_pCPU;
};

class CZQNodeBase;
class CZQVwBase;
// The main-display node shows CPU 8, an annunciator node its own CPU.
std::unique_ptr<CZQVwBase> ZQMakeVwDisplay(CZQNodeBase& node);
