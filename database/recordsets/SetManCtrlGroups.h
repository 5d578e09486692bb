// [ManCtrlGroups]: manual-control groups of a job version, numbered from 0;
// deleting one renumbers the later groups and every row that names them.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetManCtrlGroups : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetManCtrlGroups)
public:
  // Flag bits of AddGroup and SetFlags.
  enum : uint8_t {
    FLAG_SYSRESET = 0x01,
    FLAG_AUXRESET = 0x02,
    FLAG_IPTDELAY = 0x04,
    FLAG_OPTDELAY = 0x08,
    FLAG_MANENABLE = 0x10
  };

  explicit CSetManCtrlGroups(CZQDatabase* pDatabase = nullptr);

  // Adds a group with the next number of the set's version; returns it.
  int16_t AddGroup(uint8_t ctrlType, uint8_t flags);
  // Adds a group with the given number.
  void AddGroup(int16_t ctrlGrp, uint8_t ctrlType, uint8_t flags);
  // Sets or clears the flag columns of `flags`; a reset flag turns CtrlType 2
  // into 3 (set) and 3 into 2 (cleared).
  void SetFlags(int16_t ctrlGrp, uint8_t flags, bool bSet);
  void DeleteThisGroup();
  // Deletes the group, renumbers the later groups and the rows naming them.
  static void DeleteGroup(int16_t jobID, int16_t versionNo, int16_t ctrlGrp, CZQDatabase* pDatabase = nullptr);
  // The tag of the LED group that the group's switches show; false when the
  // group has no switch or its switches show different LED groups.
  bool GetLedTag(std::string& tag);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[ManCtrlGroups]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_CtrlGrp = 0;
  uint8_t m_CtrlType = 0;
  bool m_SysReset = false;
  bool m_AuxReset = false;
  bool m_IptDelay = false;
  bool m_OptDelay = false;
  bool m_ManEnable = false;
};
