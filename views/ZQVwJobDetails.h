// The job details form of the ZQ-7000 (product type 0): the version's
// comments, the system options of its [Options] row, signal rates, timers,
// the agency and the after-hours schedule. Every change is stored at once.
#pragma once

#include <memory>
#include <vector>

#include "views/ZQVwJobDetailsBase.h"

class CZQVwJobDetails : public CZQVwJobDetailsBase {
public:
  enum : int {
    IDC_TWOSTAGE = 1027,
    IDC_FIREDRILL = 1028,
    IDC_MANSIGSIL = 1029,
    IDC_CLASSAIPTS = 1030,
    IDC_CLASSALOOP = 1031,
    IDC_CLASSATEL = 1033,
    IDC_MONALERT = 1037,
    IDC_GARELAY = 1040,
    IDC_DRIFTCOMP = 1039,
    IDC_LCUDEVFLASH = 1038,
    IDC_ALMXMITSIL = 1043,
    IDC_CODEDSYSTEM = 1264,
    IDC_LONGCODE = 1042,
    IDC_DELAYCODE = 1265,
    IDC_EVAC = 1210,
    IDC_ALERT = 1211,
    IDC_AUTOGA = 1212,
    IDC_AUTOSIGSIL = 1213,
    IDC_INHIBIT = 1051,
    IDC_INHIBIT_SPIN = 1310,
    IDC_POWERFAIL = 1049,
    IDC_POWERFAIL_SPIN = 1308,
    IDC_PROVING = 1050,
    IDC_PROVING_SPIN = 1309,
    IDC_PORTPROTOCOL = 1481,
    IDC_PORTBAUD = 1482,
  };
  static constexpr unsigned kTemplate = 145;
  static constexpr int kPrintLines = 72;
  // The timer steps of Auto GA and Auto Signal Silence (-1: "Disabled").
  static const int kTimerSteps[9];

  CZQVwJobDetails();
  ~CZQVwJobDetails() override;
  const char* GetClassName() const override { return "CZQVwJobDetails"; }

  void LoadData(const SZQJobVersionKey& job) override;
  bool EditDone(unsigned controlId) override;
  int GetPrintLineCount() const override { return kPrintLines; }
  FormPrintLine GetPrintLine(int index) const override;
  std::span<const SNumberField> GetNumberFields() const override;

  // The text of a timer step: "Disabled", "%i Min" or "%i Sec".
  static std::string TimerText(int seconds);
  // Auto GA and Alert follow Two stage; Auto Signal Silence is refilled.
  void FillAutoGA();
  // Auto Signal Silence from the step after position `start` - 1, choosing
  // the step of `code` or "Disabled"; then LimitInhibit. With `stored`, the
  // code is the row's: one the list does not offer shows "Disabled" and is
  // kept by a store until the user chooses a step.
  void FillAutoSigSil(int start, int code, bool stored = false);
  // The Auto GA selection changed: Auto Signal Silence offers the longer steps
  // (a stored time it could not show stays kept).
  void OnAutoGAChanged();
  // The inhibit time stays below the automatic signal silence.
  void LimitInhibit();
  // Extended code and Delay Code follow Coded System.
  void UpdateCodingState();

protected:
  void ResetFields() override;
  std::vector<int> GetInputControls() const override;

private:
  // The position after the Auto GA selection (0 without two stage or a step).
  int AutoSigSilStart() const;
  // Throws CZQError 324 when an input adder exists on the loaded version.
  void FindClassAAdder() const;
};

class CZQNodeBase;
class CZQVwBase;
std::unique_ptr<CZQVwBase> ZQMakeVwJobDetails(CZQNodeBase& node);
