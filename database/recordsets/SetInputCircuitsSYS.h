// The input circuits with their loop and reference rows: the join of
// [InputCircuits], [LoopConfig], [SYSDevTypes], [SYSLoopTypes], [SYSProcTypes]
// and [SYSSwitchTypes] (remote-switch functions, SwType 64).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CZQDevicePrimaries;

class CSetInputCircuitsSYS : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetInputCircuitsSYS)
public:
  explicit CSetInputCircuitsSYS(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[InputCircuits],[LoopConfig],[SYSDevTypes],[SYSLoopTypes],[SYSProcTypes],[SYSSwitchTypes]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "InputCircuits"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The point number of the current device within its multi-point device:
  // 1 for a single point; for a further point its address above the
  // primary's base plus 2 (2 when the primary is missing).
  // `primaries` (may be null) answers the look-ups of the primary.
  int GetSubAddr(CZQDevicePrimaries* primaries = nullptr);
  // The address as the user sees it ("17.1", "17.3", "17.03"; "Invalid
  // Address" when a further point's primary is missing). A primary whose
  // base lies above a point is given the lowest point as base.
  std::string GetAddress(CZQDevicePrimaries* primaries = nullptr);
  // The Contact ID code of the device, "%d%d %03d".
  std::string GetContactID(CZQDevicePrimaries* primaries = nullptr);


  int16_t m_InputCircuitsJobID = 0;
  int16_t m_InputCircuitsVersionNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_InputCircuitsLoopNo = 0;
  int16_t m_DevAddr = 0;
  int16_t m_InputCircuitsDevType = 0;
  uint8_t m_InputCircuitsProcessType = 0;
  bool m_Silenceable = false;
  bool m_2ndStage = false;
  uint8_t m_DaySens = 0;
  uint8_t m_NightSens = 0;
  int16_t m_RemoteSw = 0;
  std::string m_InputCircuitsTag;
  uint8_t m_LoopConfigLoopType = 0;
  uint8_t m_CPUNo = 0;
  bool m_SYSDevTypesOutput = false;
  uint8_t m_TaskNo = 0;
  int16_t m_Code = 0;
  uint8_t m_CodeCycles = 0;
  bool m_EnableRqd = false;
  int16_t m_MaxAddress = 0;
  int16_t m_MinAddress = 0;
  uint8_t m_SYSDevTypesLoopType = 0;
  int16_t m_LoopConfigJobID = 0;
  uint8_t m_LoopConfigLoopNo = 0;
  int16_t m_LoopConfigVersionNo = 0;
  int16_t m_SYSDevTypesDevType = 0;
  uint8_t m_SYSLoopTypesLoopType = 0;
  bool m_SYSProcTypesOutput = false;
  uint8_t m_SYSProcTypesProcessType = 0;
  uint8_t m_StatusLed = 0;
  uint8_t m_SwFlags = 0;
  uint8_t m_Switch = 0;
  uint8_t m_SwType = 0;
  std::string m_SYSLoopTypesTag;
  std::string m_SYSProcTypesTag;
  std::string m_SYSDevTypesTag;
  std::string m_SYSSwitchTypesTag;
  uint8_t m_LedCktType = 0;
  uint8_t m_LedTypeDflt = 0;
  bool m_RateOfRise = false;
  bool m_PosAlmSeq = false;
  bool m_ClassA = false;
  int16_t m_AdvDayParamIdx = 0;
  int16_t m_AdvNightParamIdx = 0;
  bool m_LEDOff = false;
  int16_t m_PrimDevAddr = 0;
  uint8_t m_DevOptions = 0;
};
