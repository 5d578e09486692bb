// The output circuits with their loop and reference rows: the join of
// [LoopConfig], [OutputCircuits], [SYSDevTypes], [SYSLoopTypes] and
// [SYSProcTypes].
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CZQDevicePrimaries;

class CSetOutputCircuitsSYS : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetOutputCircuitsSYS)
public:
  explicit CSetOutputCircuitsSYS(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[LoopConfig],[OutputCircuits],[SYSDevTypes],[SYSLoopTypes],[SYSProcTypes]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "OutputCircuits"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // As the input forms; the primary is looked up among the output circuits
  // of the loop first, then among its input circuits.
  // `primaries` (may be null) answers the look-ups of the primary.
  int GetSubAddr(CZQDevicePrimaries* primaries = nullptr);
  std::string GetAddress(CZQDevicePrimaries* primaries = nullptr);
  std::string GetContactID(CZQDevicePrimaries* primaries = nullptr);
  // The circuit numbers of the output circuits of this circuit's loop and
  // job version whose primary address is this circuit's address, "1,2,3".
  std::string GetSubDeviceCkts();


  int16_t m_LoopConfigJobID = 0;
  int16_t m_LoopConfigVersionNo = 0;
  uint8_t m_LoopConfigLoopNo = 0;
  uint8_t m_LoopConfigLoopType = 0;
  uint8_t m_CPUNo = 0;
  int16_t m_OutputCircuitsJobID = 0;
  int16_t m_OutputCircuitsVersionNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_OutputCircuitsLoopNo = 0;
  int16_t m_DevAddr = 0;
  int16_t m_OutputCircuitsDevType = 0;
  uint8_t m_OutputCircuitsProcessType = 0;
  bool m_Silenceable = false;
  std::string m_OutputCircuitsTag;
  int16_t m_Delay = 0;
  int16_t m_SYSDevTypesDevType = 0;
  bool m_SYSDevTypesOutput = false;
  uint8_t m_SYSDevTypesLoopType = 0;
  uint8_t m_TaskNo = 0;
  uint8_t m_SYSProcTypesProcessType = 0;
  bool m_SYSProcTypesOutput = false;
  bool m_AuxReset = false;
  int16_t m_MaxAddress = 0;
  int16_t m_MinAddress = 0;
  bool m_NonCoded = false;
  std::string m_SYSDevTypesTag;
  std::string m_SYSLoopTypesTag;
  std::string m_SYSProcTypesTag;
  uint8_t m_SYSLoopTypesLoopType = 0;
  bool m_ClassA = false;
  bool m_LEDOff = false;
  int16_t m_PrimDevAddr = 0;
  uint8_t m_DevOptions = 0;
};
