/*
 * Maps a product's interval type rows to members and opens the set for one product.
 */
#include "database/recordsets/SetSYSProdIntervalTypes.h"

#include "core/ZQStrings.h"

CSetSYSProdIntervalTypes::CSetSYSProdIntervalTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSProdIntervalTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[Type]", m_Type);
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[Owner]", m_Owner);
}

bool CSetSYSProdIntervalTypes::OpenProduct(uint8_t productType) {
  m_strFilter = ZQFormat(" ProductType = %d ", productType);
  // The filter holds the number itself, so no parameter from an earlier query may remain.
  m_filterParams.clear();
  return OpenFiltered();
}
