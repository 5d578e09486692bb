// The time-interval types each product offers ([SYSProdIntervalTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the interval types by product, with an owner byte beside the type number.
class CSetSYSProdIntervalTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSProdIntervalTypes)
public:
  explicit CSetSYSProdIntervalTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSProdIntervalTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Replaces any earlier filter, so the set then covers only this product type.
  bool OpenProduct(uint8_t productType);

  uint8_t m_Type = 0;
  uint8_t m_ProductType = 0;
  uint8_t m_Owner = 0;
};
