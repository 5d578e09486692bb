/*
 * Maps the two bytes of a product and circuit adder assignment to the recordset's members.
 */
#include "database/recordsets/SetSYSProdIOAdderTypes.h"

CSetSYSProdIOAdderTypes::CSetSYSProdIOAdderTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSProdIOAdderTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[AdderType]", m_AdderType);
}
