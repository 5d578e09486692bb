// [ManCtrlIpts] and [ManCtrlOpts]: the inputs and outputs of the manual-control
// groups, per switch state.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetManCtrlIpts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetManCtrlIpts)
public:
  explicit CSetManCtrlIpts(CZQDatabase* pDatabase = nullptr);

  // Makes `ctrlGrp` the current group and opens the whole version.
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ctrlGrp);
  void AddGroupIpt(int16_t ctrlGrp, int16_t cktNo, uint8_t state);
  // Adds to the current group.
  void AddInput(int16_t cktNo, uint8_t state);
  // State 255: every row of the circuit in the group; true when a row was deleted.
  bool DeleteCkt(int16_t ctrlGrp, int16_t cktNo, uint8_t state);

  std::string GetDefaultSQL() const override { return "[ManCtrlIpts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_CtrlGrp = 0;
  uint8_t m_State = 0;
  int16_t m_IptCkt = 0;

  int16_t m_nCurrentGroup = -1;
private:
  void AddRow(int16_t ctrlGrp, int16_t cktNo, uint8_t state);
};

class CSetManCtrlOpts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetManCtrlOpts)
public:
  explicit CSetManCtrlOpts(CZQDatabase* pDatabase = nullptr);

  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ctrlGrp);
  void AddGroupOpt(int16_t ctrlGrp, int16_t cktNo, uint8_t state, bool turnOn);
  void AddOutput(int16_t cktNo, uint8_t state, bool turnOn);
  bool DeleteCkt(int16_t ctrlGrp, int16_t cktNo, uint8_t state);

  std::string GetDefaultSQL() const override { return "[ManCtrlOpts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_CtrlGrp = 0;
  uint8_t m_State = 0;
  int16_t m_OptCkt = 0;
  bool m_TurnOn = false;

  int16_t m_nCurrentGroup = -1;
private:
  void AddRow(int16_t ctrlGrp, int16_t cktNo, uint8_t state, bool turnOn);
};
