/*
 * Maps product rows to members and closes the set on destruction.
 */
#include "database/recordsets/SetSYSProducts.h"

CSetSYSProducts::CSetSYSProducts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}
// Closing here happens while the bound members still exist; they are destroyed after this body.
CSetSYSProducts::~CSetSYSProducts() { Close(); }

void CSetSYSProducts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Bool(pFX, "[SupportsStatusCorrs]", m_SupportsStatusCorrs);
  DFX_Bool(pFX, "[SupportsDialer]", m_SupportsDialer);
  DFX_Byte(pFX, "[SystemType]", m_SystemType);
}
