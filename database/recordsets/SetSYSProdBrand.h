// The product and brand combinations that exist ([SYSProdBrand]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSProdBrand : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSProdBrand)
public:
  explicit CSetSYSProdBrand(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSProdBrand]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The tag of a product and brand; CZQError ZQERR_PRODUCT_BRAND when the combination does not exist.
  std::string GetTag(uint8_t productType, uint8_t brand);
  // CZQError ZQERR_PRODUCT_BRAND when the combination does not exist; else true for product
  // types 0, 4, 5, 6 and 7.
  bool CheckProduct(uint8_t productType, uint8_t brand);
  // The name a message gives a product of a brand: the combination's tag;
  // for a brand without that product (a job or archive of another
  // installation), the product's own tag of [SYSProducts]; else its number.
  static std::string ProductName(int productType, int brand, CZQDatabase* pDatabase = nullptr);

  std::string m_Tag;
  uint8_t m_ProductType = 0;
  uint8_t m_Brand = 0;
};
