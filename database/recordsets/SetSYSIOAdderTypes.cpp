/*
 * Maps an adder row to members; CktType goes through the 16-bit exchange, the other two numbers
 * through the byte one.
 */
#include "database/recordsets/SetSYSIOAdderTypes.h"

CSetSYSIOAdderTypes::CSetSYSIOAdderTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSIOAdderTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[AdderType]", m_AdderType);
  DFX_Short(pFX, "[CktType]", m_CktType);
  DFX_Byte(pFX, "[CktCount]", m_CktCount);
}
