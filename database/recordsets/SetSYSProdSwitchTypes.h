// The switch types each product offers ([SYSProdSwitchTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the switch assignments by product; SwType and Switch belong together, as
// CSetSYSSwitchTypesProd matches both in its join.
class CSetSYSProdSwitchTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSProdSwitchTypes)
public:
  explicit CSetSYSProdSwitchTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSProdSwitchTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_ProductType = 0;
  uint8_t m_SwType = 0;
  uint8_t m_Switch = 0;
};
