/*
 * Looks up product and brand combinations. GetTag and CheckProduct search this object's own set
 * and throw when the pair is absent, while ProductName opens temporary sets and falls back instead
 * of throwing.
 */
#include "database/recordsets/SetSYSProdBrand.h"

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetSYSProducts.h"

CSetSYSProdBrand::CSetSYSProdBrand(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSProdBrand::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[Brand]", m_Brand);
}

std::string CSetSYSProdBrand::GetTag(uint8_t productType, uint8_t brand) {
  if (!FindFirstInt("ProductType", productType, "Brand", brand))
    throw CZQError(ZQERR_PRODUCT_BRAND, productType, brand);
  return m_Tag;
}

bool CSetSYSProdBrand::CheckProduct(uint8_t productType, uint8_t brand) {
  if (!FindFirstInt("ProductType", productType, "Brand", brand))
    throw CZQError(ZQERR_PRODUCT_BRAND, productType, brand);
  // Reached only for an existing combination, so false means a valid pair of another product type,
  // not a missing one.
  switch (productType) {
    case 0: case 4: case 5: case 6: case 7: return true;
    default: return false;
  }
}

std::string CSetSYSProdBrand::ProductName(int productType, int brand, CZQDatabase* pDatabase) {
  CSetSYSProdBrand brands(pDatabase);
  brands.m_strFilter = ZQFormat("ProductType = %i AND Brand = %i", productType, brand);
  if (brands.OpenFiltered()) return brands.m_Tag;
  CSetSYSProducts products(pDatabase);
  products.m_strFilter = ZQFormat("ProductType = %i", productType);
  if (products.OpenFiltered()) return products.m_Tag;
  // With no row in either table, product type 9 is named "9", so a message still has something to
  // show.
  return std::to_string(productType);
}
