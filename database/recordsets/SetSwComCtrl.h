// [SwComCtrl]: common-control switches of the display frames (a system
// function given by switch type and switch code). The columns are bound in
// alphabetical order.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetSwComCtrl : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSwComCtrl)
public:
  explicit CSetSwComCtrl(CZQDatabase* pDatabase = nullptr);

  // The switches of one frame, sorted by SwitchNo.
  bool OpenFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo);
  // Adds the switch on the set's CPU.
  void AddSwitch(uint8_t frameNo, uint8_t switchNo, uint8_t swType, uint8_t sw);
  // Adds the switch on the given CPU.
  void AddSwitch(uint8_t cpuNo, uint8_t frameNo, uint8_t switchNo, uint8_t swType, uint8_t sw);
  // Adds the switch and places its LEDs on their LED groups.
  void AddSwitchLed(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t swType, uint8_t sw);
  void DeleteSwitch(uint8_t frameNo, uint8_t switchNo);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[SwComCtrl]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  int16_t m_JobID = 0;
  uint8_t m_Switch = 0;
  uint8_t m_SwitchNo = 0;
  uint8_t m_SwType = 0;
  int16_t m_VersionNo = 0;

private:
  void AddRow(uint8_t cpuNo, uint8_t frameNo, uint8_t switchNo, uint8_t swType, uint8_t sw);
};

// [SwComCtrl] with the switch function of each row; read-only.
class CSetSwComCtrlSYS : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSwComCtrlSYS)
public:
  explicit CSetSwComCtrlSYS(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SwComCtrl],[SYSSwitchTypes]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "SwComCtrl"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  int16_t m_JobID = 0;
  uint8_t m_StatusLed = 0;
  uint8_t m_SwComCtrlSwitch = 0;
  uint8_t m_SwComCtrlSwType = 0;
  uint8_t m_SwFlags = 0;
  uint8_t m_SwitchNo = 0;
  std::string m_Tag;
  int16_t m_VersionNo = 0;
  uint8_t m_SYSSwitchTypesSwitch = 0;
  uint8_t m_SYSSwitchTypesSwType = 0;
};
