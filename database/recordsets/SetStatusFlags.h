// [StatusFlags]: three flags per system status of a job version.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetStatusFlags : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetStatusFlags)
public:
  // Flag bits of SetFlag.
  enum : uint8_t { FLAG_SILENCEABLE = 0x10, FLAG_2NDSTAGE = 0x20, FLAG_ENABLERQD = 0x80 };

  explicit CSetStatusFlags(CZQDatabase* pDatabase = nullptr);

  // Sets or clears one flag of a status; a status without a row gets one
  // (other flags clear) only when a flag is set.
  void SetFlag(uint8_t status, uint8_t flag, bool bSet);

  std::string GetDefaultSQL() const override { return "[StatusFlags]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_Status = 0;
  bool m_2ndStage = false;
  bool m_Silenceable = false;
  bool m_EnableRqd = false;
};
