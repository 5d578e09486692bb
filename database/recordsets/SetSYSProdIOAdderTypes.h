// The circuit adder types each product offers ([SYSProdIOAdderTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the plain assignment rows; CSetSYSIOAdderTypesProd joins the same table to the
// adder descriptions when tag and circuit data are needed too.
class CSetSYSProdIOAdderTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSProdIOAdderTypes)
public:
  explicit CSetSYSProdIOAdderTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSProdIOAdderTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_ProductType = 0;
  uint8_t m_AdderType = 0;
};
