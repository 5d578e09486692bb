// The LED types with their default setting per LED state ([SYSLedTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/ZQRecordset.h"

// Holds one row of the table in plain members, which stay zero or empty until a row is loaded.
// OpenLedType narrows the set to one type, and DoFieldExchange ties each column to its member, so
// a new column needs both.
class CSetSYSLedTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSLedTypes)
public:
  explicit CSetSYSLedTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSLedTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  bool OpenLedType(uint8_t ledType);

  std::string m_Description;
  uint8_t m_LedType = 0;
  uint8_t m_AllActive = 0;
  uint8_t m_Alert = 0;
  uint8_t m_SomeActive = 0;
  uint8_t m_PreAlarm = 0;
  uint8_t m_Unbypass = 0;
  uint8_t m_ManCtrl0 = 0;
  uint8_t m_ManCtrl1 = 0;
  uint8_t m_ManCtrl2 = 0;
  uint8_t m_Trouble = 0;
  std::string m_DisplayType;
  uint8_t m_LedCktType = 0;
};
