// The display adder types each product offers ([SYSProdAdderTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the assignment table, where a row links one product type to one adder type and
// carries no other data.
class CSetSYSProdAdderTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSProdAdderTypes)
public:
  explicit CSetSYSProdAdderTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSProdAdderTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_ProductType = 0;
  uint8_t m_AdderType = 0;
};
