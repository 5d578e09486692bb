// The pages of a selected common-system status condition ([SYSStatusTypes])
// that list the front-panel items following it: the common-control switches
// whose status LED is the status ([SwComCtrl] with [SYSSwitchTypes]) and the
// system LEDs that show it ([LedComCtlStat]). Adding assigns a free LED
// position of a display frame (the page writes the switch or LED rows
// themselves); deleting removes the item. Rows cannot be copied.
#pragma once

#include <memory>

#include "corrpages/ZQPgDevDispCorrs.h"

struct SZQPageDef;

// The status pages' common part: the candidates (free LED positions).
class CZQPgStatusDispCorrs : public CZQPgDevDispCorrs {
public:
  CZQPgStatusDispCorrs(CZQPgParent* host, unsigned caption, uint8_t kind);

  void FillOptRow(int row, uint32_t key) override;
  void RefreshList() override;
  bool CanCopy() const override { return false; }

protected:
  // Whether a free LED may be offered (beyond its assignment rule).
  virtual bool IsCandidate(const SZQJobVersionKey& job, int cpu, int frame, int frameType, int led) { return true; }
  // The assignment kind of IsAssignmentAllowed: 1 switch, 2 LED.
  virtual uint8_t AssignmentKind() const = 0;
  // Whether the CPU has a common-control switch at the frame and switch.
  static bool HasComCtrlSwitch(const SZQJobVersionKey& job, int cpu, int frame, int sw);
};

// Status to common-control switches.
class CZQPgStatusComCtlIptCorrs : public CZQPgStatusDispCorrs {
public:
  CZQPgStatusComCtlIptCorrs(CZQPgParent* host, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgStatusComCtlIptCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // Adds a common-control switch of the status at the LED's switch.
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) override;
  // Deletes the switches; the last Auxiliary Reset switch needed by a relay
  // goes only when the user agrees.
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;

protected:
  bool IsCandidate(const SZQJobVersionKey& job, int cpu, int frame, int frameType, int led) override;
  uint8_t AssignmentKind() const override { return 1; }
};

// Status to system LEDs.
class CZQPgStatusSysLedCorrs : public CZQPgStatusDispCorrs {
public:
  CZQPgStatusSysLedCorrs(CZQPgParent* host, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgStatusSysLedCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t, int16_t, uint32_t) override { return "=0"; }
  std::string GetListSQL(int16_t, int16_t, uint32_t) override { return "=0"; }
  // The LEDs of the two statuses, position by position.
  bool CorrsEqual(uint32_t keyOpen, uint32_t keyCompared) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;

protected:
  uint8_t AssignmentKind() const override { return 2; }
};

std::unique_ptr<CZQPgBase> ZQMakePgStatusComCtlIptCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgStatusSysLedCorrs(CZQPgParent* host, const SZQPageDef& def);
