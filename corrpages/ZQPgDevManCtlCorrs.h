// The pages of selected input or output circuits that list the front-panel
// switches acting on them: a circuit in a switch's manual-control group
// (state 1; [ManCtrlIpts], [ManCtrlOpts]) and, for outputs, a switch whose
// switch input circuit (device type 1024) drives the output ([SwInputs],
// [IOCorrs]), such as a zone switch. A switch is listed by its first LED.
#pragma once

#include <memory>

#include "corrpages/ZQPgDevDispCorrs.h"

struct SZQPageDef;

class CZQPgDevManCtlIptCorrs : public CZQPgDevDispCorrs {
public:
  CZQPgDevManCtlIptCorrs(CZQPgParent* host, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgDevManCtlIptCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::vector<uint8_t> GetCandidateLedTypes() override;
  // A bypass switch with its manual-control group.
  bool ListsItem(const SZQJobVersionKey& job, const SZQDispRow& row, int frameType, int ledType) const override;

  // Adds the circuits to the group of the item's switch in the state.
  void AddGroupIpts(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, uint8_t state);
  // Whether a frame of the job version can carry manual-control switches.
  static bool HasManCtrlSwitchFrames(int16_t jobID, int16_t versionNo);
};

class CZQPgDevManCtlOptCorrs : public CZQPgDevDispCorrs {
public:
  CZQPgDevManCtlOptCorrs(CZQPgParent* host, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgDevManCtlOptCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) override;
  // The circuit leaves the switch's group and the switch input's
  // correlation, and the LED rows the add wrote go with them.
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::vector<uint8_t> GetCandidateLedTypes() override;
  // A switch of manual control with its group, or a zone switch with its
  // switch input.
  bool ListsItem(const SZQJobVersionKey& job, const SZQDispRow& row, int frameType, int ledType) const override;

  // The switches whose switch input circuits drive the output.
  bool ShowSwCorrs(uint32_t cktKey, std::vector<uint32_t>& keys, const SZQJobVersionKey& job);
  void AddGroupOpts(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, uint8_t state, bool turnOn);
  // Correlates the switch's input circuit with the outputs.
  void AddSwitchIOCorrs(const std::vector<uint32_t>& ckts, int cpu, int frame, int led);
  // A proving output: its proving inputs light the item's first two LEDs and
  // the third shows the proving group; else the output lights the two.
  void AddProvingLeds(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, bool flag);
  static bool HasManCtrlSwitchFrames(int16_t jobID, int16_t versionNo);

protected:
  // Keys of the switches at (CPUNo, FrameNo, SwitchNo) rows whose first LED
  // has an LED type.
  void AddSwitchKeys(const std::vector<std::vector<int>>& switches, const SZQJobVersionKey& job,
                     std::vector<uint32_t>& keys) const;
};

std::unique_ptr<CZQPgBase> ZQMakePgDevManCtlIptCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgDevManCtlOptCorrs(CZQPgParent* host, const SZQPageDef& def);
