// The job details form of product types 1 to 6: the version's comments, the
// options of its [Options] row chosen from fixed code lists, the language
// and printer flag of the version's first [CPUConfig] row, and the
// after-hours schedule. In the scratch job 0 of modify mode the fields that
// belong to the job being modified stay locked.
#pragma once

#include <memory>
#include <vector>

#include "views/ZQVwJobDetailsBase.h"

class CZQVw640JobDetails : public CZQVwJobDetailsBase {
public:
  enum : int {
    IDC_LANGUAGE = 1245,
    IDC_MANSIGSIL = 1029,
    IDC_FIREDRILL = 1028,
    IDC_WATERFLOW = 1030,
    IDC_AUXDISCONNECT = 1032,
    IDC_ALMXMITSIL = 1043,
    IDC_SUBSEQUENT = 1035,
    IDC_STROBES = 1211,
    IDC_COMSUPVRELAY = 1033,
    IDC_SIGNALISO = 1034,
    IDC_TWOSTAGE = 1027,
    IDC_GARELAY = 1040,
    IDC_PAS = 1042,
    IDC_EVACCODE = 1413,
    IDC_MONALERT = 1037,
    IDC_LCUDEVFLASH = 1038,
    IDC_CLASSALOOP = 1031,
    IDC_DISABLEAUTOTEST = 1495,
    IDC_ARBUZZSILENCE = 1036,
    IDC_INHIBIT = 1214,
    IDC_AUTOSIGSIL = 1415,
    IDC_GENERALALARM = 1414,
    IDC_POWERFAIL = 1215,
    IDC_NEWALARM = 1496,
    IDC_RESOUND = 1497,
    IDC_RESOUND_SPIN = 1498,
    IDC_DAYLIGHT = 1417,
    IDC_CLOCK = 1068,
    IDC_CLOCK_SPIN = 1418,
    IDC_PORTPROTOCOL = 1483,
    IDC_PORTBAUD = 1484,
  };
  static constexpr unsigned kTemplate = 1557;
  static constexpr int kPrintLines = 56;
  static constexpr unsigned kContextMenu = 492;

  CZQVw640JobDetails();
  ~CZQVw640JobDetails() override;
  const char* GetClassName() const override { return "CZQVw640JobDetails"; }
  unsigned GetContextMenuID() const override { return kContextMenu; }
  uint32_t GetHelpID() const override { return 0x2800C; }

  void LoadData(const SZQJobVersionKey& job) override;
  bool EditDone(unsigned controlId) override;
  int GetPrintLineCount() const override { return kPrintLines; }
  FormPrintLine GetPrintLine(int index) const override;

  // Fills the list from the string's "name,code|..." entries (an entry
  // without a code takes the previous code plus one, the first 0) and
  // chooses the entry of the stored code; none when no entry has it.
  void FillCodeList(int controlId, int stringId, int stored);
  // Positive Alarm Sequence and Two Stage Operation exclude each other.
  void UpdatePASState();
  void UpdateTwoStageState();
  // Auto Signal Silence offers only times beyond General Alarm and Signal
  // Silence Inhibit.
  void FilterAutoSigSil();
  void UpdateAfterHoursState();
  std::span<const SNumberField> GetNumberFields() const override;

protected:
  void ResetFields() override;
  std::vector<int> GetInputControls() const override;

private:
  // Whether the open job is the scratch job 0 of modify mode.
  bool IsScratchJob() const;
  // Stores the CPU row's language or printer flag in a transaction level of
  // its own; false when it failed (the error was shown).
  bool StoreCPURow(unsigned controlId);

  // Whether the loaded version has its CPU row (the form is filled only then).
  bool m_bHaveCPU = false;
};

class CZQNodeBase;
class CZQVwBase;
std::unique_ptr<CZQVwBase> ZQMakeVw640JobDetails(CZQNodeBase& node);
