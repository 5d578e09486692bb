// The circuit adders of a loop with the device type of their circuits, for the
// I/O-unit tables: [CktAdders], [SYSDevTypes], [SYSIOAdderTypes] and
// [SYSLoopTypes]. The caller gives the join in its filter.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetIOUDevInfo : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetIOUDevInfo)
public:
  explicit CSetIOUDevInfo(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[CktAdders],[SYSDevTypes],[SYSIOAdderTypes],[SYSLoopTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_LoopNo = 0;
  uint8_t m_AdderNo = 0;
  int16_t m_DevType = 0;
  bool m_Output = false;
  int16_t m_CktType = 0;
  uint8_t m_CktCount = 0;
};
