// The switch types each product offers: the join of [SYSProdSwitchTypes] and
// [SYSSwitchTypes].
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Holds one row of a two-table join, read with the tables of GetDefaultSQL and the condition of
// GetJoinSQL. Switch and SwType are held once for each table, so those members carry the table
// name, while the other columns need no such prefix.
class CSetSYSSwitchTypesProd : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSSwitchTypesProd)
public:
  explicit CSetSYSSwitchTypesProd(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSProdSwitchTypes],[SYSSwitchTypes]"; }
  std::string GetJoinSQL() const override;
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_ProductType = 0;
  uint8_t m_StatusLed = 0;
  uint8_t m_SwFlags = 0;
  uint8_t m_SYSProdSwitchTypesSwitch = 0;
  uint8_t m_SYSProdSwitchTypesSwType = 0;
  uint8_t m_SYSSwitchTypesSwitch = 0;
  uint8_t m_SYSSwitchTypesSwType = 0;
};
