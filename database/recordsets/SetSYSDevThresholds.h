// Alarm thresholds per device parameter set and obscuration ([SYSDevThresholds]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// A row belongs to a parameter set and an obscuration together, so a search by only one of them
// may stop at a row meant for another combination.
class CSetSYSDevThresholds : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSDevThresholds)
public:
  explicit CSetSYSDevThresholds(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSDevThresholds]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_DevParamType = 0;
  uint8_t m_Obscuration = 0;
  int16_t m_Ion1251Fixed = 0;
  int16_t m_Ion1251Incremental = 0;
  int16_t m_Ion1551Fixed = 0;
  int16_t m_Ion1551Incremental = 0;
  int16_t m_PhotoFixed = 0;
  int16_t m_PhotoIncremental = 0;
};
