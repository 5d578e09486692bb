// [SwManCtrl]: display switches that drive a manual-control group. The
// columns are bound in alphabetical order.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSwManCtrl : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSwManCtrl)
public:
  explicit CSetSwManCtrl(CZQDatabase* pDatabase = nullptr);

  // The switches of one frame, sorted by SwitchNo.
  bool OpenFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo);
  void AddSwitch(uint8_t frameNo, uint8_t switchNo, int16_t ctrlGrp);
  // An auto/manual push switch with a control group of its own (CtrlType 3
  // with a reset flag, else 2), its LEDs and LED groups.
  void AddAutoManPshSw(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t ledType, uint8_t flags);
  // An auto/manual slide switch with a control group of its own (CtrlType 0).
  void AddAutoManSldSw(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t ledType);
  // A bypass switch with a control group of its own (CtrlType 1, both delays).
  void AddBypSw(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t ledType, uint8_t ledType2);
  // Deletes the switch at the address (when found).
  void DeleteSwitch(uint8_t frameNo, uint8_t switchNo);
  // Deletes the current switch, and its control group when no other switch
  // drives it.
  void DeleteSwitch();
  // Sets or clears flags of the switch's control group.
  void SetFlags(uint8_t frameNo, uint8_t switchNo, uint8_t flags, bool bSet);
  // The LED groups of the switch's LEDs get the tag.
  void SetTag(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, const std::string& tag);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[SwManCtrl]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_CPUNo = 0;
  int16_t m_CtrlGrp = 0;
  uint8_t m_FrameNo = 0;
  int16_t m_JobID = 0;
  uint8_t m_SwitchNo = 0;
  int16_t m_VersionNo = 0;
};

// The manual-control switches with their control groups; read-only.
class CSetSwManCtrlGroups : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSwManCtrlGroups)
public:
  explicit CSetSwManCtrlGroups(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[ManCtrlGroups],[SwManCtrl]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "SwManCtrl"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_ManCtrlGroupsJobID = 0;
  int16_t m_ManCtrlGroupsVersionNo = 0;
  int16_t m_ManCtrlGroupsCtrlGrp = 0;
  uint8_t m_CtrlType = 0;
  bool m_SysReset = false;
  bool m_AuxReset = false;
  bool m_IptDelay = false;
  bool m_OptDelay = false;
  bool m_ManEnable = false;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_SwitchNo = 0;
  int16_t m_SwManCtrlCtrlGrp = 0;
  int16_t m_SwManCtrlJobID = 0;
  int16_t m_SwManCtrlVersionNo = 0;
};
