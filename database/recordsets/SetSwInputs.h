// [SwInputs]: display switches that act as input circuits of the panel.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSwInputs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSwInputs)
public:
  // Flag bits of SetFlags.
  enum : uint8_t { FLAG_SILENCEABLE = 0x10, FLAG_2NDSTAGE = 0x20, FLAG_ENABLERQD = 0x80 };

  explicit CSetSwInputs(CZQDatabase* pDatabase = nullptr);

  // The switches of one frame, sorted by SwitchNo.
  bool OpenFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo);
  // Makes the switch's input circuit (process type by LED type), the switch
  // row, the LED groups of its LEDs and, unless ledType is 83, the switch's
  // input in its LED group.
  void AddSwCkt(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t ledType, uint8_t ledType2);
  void AddSwitch(uint8_t frameNo, uint8_t switchNo, int16_t iptCkt);
  // Deletes the switch at the address (when found).
  void DeleteSwitch(uint8_t frameNo, uint8_t switchNo);
  // Deletes the current switch, and its input circuit when no other switch
  // acts as it.
  void DeleteSwitch();
  // Sets or clears flags of the switch's input circuit.
  void SetFlags(uint8_t frameNo, uint8_t switchNo, uint8_t flags, bool bSet);
  // The LED groups of the switch get the first 20 characters, its input
  // circuit the whole tag.
  void SetTag(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, const std::string& tag);

  // The process type of a switch input by the LED type of its switch; 255
  // (after an assertion) for a LED type that is no switch-input type.
  static uint8_t GetProcessType(uint8_t ledType);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[SwInputs]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_SwitchNo = 0;
  int16_t m_IptCkt = 0;
};

// The switch inputs with their input circuits; read-only.
class CSetSwInputsCkts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSwInputsCkts)
public:
  explicit CSetSwInputsCkts(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[InputCircuits],[SwInputs]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "SwInputs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_InputCircuitsJobID = 0;
  int16_t m_InputCircuitsVersionNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_LoopNo = 0;
  int16_t m_DevAddr = 0;
  int16_t m_DevType = 0;
  uint8_t m_ProcessType = 0;
  bool m_Silenceable = false;
  bool m_2ndStage = false;
  bool m_EnableRqd = false;
  uint8_t m_DaySens = 0;
  uint8_t m_NightSens = 0;
  int16_t m_Code = 0;
  uint8_t m_CodeCycles = 0;
  int16_t m_RemoteSw = 0;
  std::string m_Tag;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_SwitchNo = 0;
  int16_t m_IptCkt = 0;
  int16_t m_SwInputsJobID = 0;
  int16_t m_SwInputsVersionNo = 0;
};
