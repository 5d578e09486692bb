/*
 * Binds the four columns of a token row to members whose types match the DFX calls.
 */
#include "database/recordsets/SetSYSTagTokens.h"

CSetSYSTagTokens::CSetSYSTagTokens(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSTagTokens::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[Language]", m_Language);
  DFX_Short(pFX, "[ID]", m_ID);
  DFX_Text(pFX, "[Text]", m_Text);
  DFX_Text(pFX, "[Description]", m_Description);
}
