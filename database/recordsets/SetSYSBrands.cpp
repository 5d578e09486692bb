/*
 * Binds the four columns of a brand row to the members that hold them.
 */
#include "database/recordsets/SetSYSBrands.h"

CSetSYSBrands::CSetSYSBrands(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSBrands::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[Brand]", m_Brand);
  DFX_Text(pFX, "[Legal]", m_Legal);
  DFX_Short(pFX, "[Rank]", m_Rank);
}
