// The display messages of input circuits in databases before version 152
// ([DisplayCkts]); read by the conversion of such databases only.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetDisplayCkts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayCkts)
public:
  explicit CSetDisplayCkts(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[DisplayCkts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  int16_t m_CktNo = 0;
  int32_t m_MsgNo = 0;
  uint8_t m_Queue = 0;
  int16_t m_GrpNo = 0;
};
