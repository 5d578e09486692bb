// The CPU types each product offers ([SYSProdCPUTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the assignment table, where a row links one product type to one CPU type by
// number, without a text.
class CSetSYSProdCPUTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSProdCPUTypes)
public:
  explicit CSetSYSProdCPUTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSProdCPUTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_ProductType = 0;
  uint8_t m_CPUType = 0;
};
