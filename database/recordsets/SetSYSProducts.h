// [SYSProducts]: one row per product type, with what the product supports.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Holds one product's tag, support flags and system type; CSetSYSProdBrand falls back on this tag
// when a brand has no row for the product.
class CSetSYSProducts : public CZQRecordset {
public:
  explicit CSetSYSProducts(CZQDatabase* pDatabase = nullptr);
  // Defined in the source file, where it calls Close.
  ~CSetSYSProducts() override;

  std::string m_Tag;
  uint8_t m_ProductType = 0;
  bool m_SupportsStatusCorrs = false;
  bool m_SupportsDialer = false;
  uint8_t m_SystemType = 0;

  std::string GetDefaultSQL() const override { return "[SYSProducts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;
  ZQ_DECLARE_RECORDSET(CSetSYSProducts)
};
