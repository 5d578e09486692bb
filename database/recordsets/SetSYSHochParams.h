// Sensor value ranges of the Hochiki protocol devices per parameter set and
// sensor type ([SYSHochParams]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Holds the current row as two selector bytes and eight Min and Max pairs, four under Zp and the
// same four under Fp. DoFieldExchange links these members to the columns of the table that
// GetDefaultSQL names.
class CSetSYSHochParams : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSHochParams)
public:
  explicit CSetSYSHochParams(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSHochParams]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_DevParamType = 0;
  uint8_t m_SensorType = 0;
  // Bounds are unsigned bytes, so 0 to 255 is the widest range a pair can express.
  uint8_t m_ZpNormalMin = 0;
  uint8_t m_ZpNormalMax = 0;
  uint8_t m_ZpMaintLowMin = 0;
  uint8_t m_ZpMaintLowMax = 0;
  uint8_t m_ZpMaintHighMin = 0;
  uint8_t m_ZpMaintHighMax = 0;
  uint8_t m_ZpFaultMin = 0;
  uint8_t m_ZpFaultMax = 0;
  uint8_t m_FpNormalMin = 0;
  uint8_t m_FpNormalMax = 0;
  uint8_t m_FpMaintLowMin = 0;
  uint8_t m_FpMaintLowMax = 0;
  uint8_t m_FpMaintHighMin = 0;
  uint8_t m_FpMaintHighMax = 0;
  uint8_t m_FpFaultMin = 0;
  uint8_t m_FpFaultMax = 0;
};
