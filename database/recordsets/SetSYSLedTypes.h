// The LED types with their default setting per LED state ([SYSLedTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQLedStates.h"
#include "database/recordsets/ZQRecordset.h"

// Combines a recordset with the SZQLedStates base, so one object carries both the LED type columns
// and the per-state settings.
class CSetSYSLedTypes : public CZQRecordset, public SZQLedStates {
  ZQ_DECLARE_RECORDSET(CSetSYSLedTypes)
public:
  explicit CSetSYSLedTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSLedTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Replaces the current filter and returns the result of OpenFiltered, which callers should check
  // before reading members.
  bool OpenLedType(uint8_t ledType);

  std::string m_Description;
  uint8_t m_LedType = 0;
  std::string m_DisplayType;
  uint8_t m_LedCktType = 0;
};
