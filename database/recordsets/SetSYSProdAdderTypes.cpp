/*
 * Maps the two bytes of a product and adder type assignment to members.
 */
#include "database/recordsets/SetSYSProdAdderTypes.h"

CSetSYSProdAdderTypes::CSetSYSProdAdderTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSProdAdderTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[AdderType]", m_AdderType);
}
