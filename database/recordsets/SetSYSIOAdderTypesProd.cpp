/*
 * Reads adder types together with the products that offer them, by joining two tables on
 * AdderType.
 */
#include "database/recordsets/SetSYSIOAdderTypesProd.h"

CSetSYSIOAdderTypesProd::CSetSYSIOAdderTypesProd(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetSYSIOAdderTypesProd::GetJoinSQL() const {
  return " SYSIOAdderTypes.AdderType = SYSProdIOAdderTypes.AdderType ";
}

void CSetSYSIOAdderTypesProd::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  // Both tables have an AdderType column, so the table name must qualify it; Tag and the others
  // are given by bare name.
  DFX_Byte(pFX, "[SYSIOAdderTypes].[AdderType]", m_SYSIOAdderTypesAdderType);
  DFX_Short(pFX, "[CktType]", m_CktType);
  DFX_Byte(pFX, "[CktCount]", m_CktCount);
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[SYSProdIOAdderTypes].[AdderType]", m_SYSProdIOAdderTypesAdderType);
}
