/*
 * Binds the five columns of a template row to the members; the job number is bound without a
 * version number.
 */
#include "database/recordsets/SetSYSTemplates.h"

CSetSYSTemplates::CSetSYSTemplates(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSTemplates::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Byte(pFX, "[Language]", m_Language);
  DFX_Byte(pFX, "[Model]", m_Model);
  DFX_Byte(pFX, "[Agency]", m_Agency);
  DFX_Text(pFX, "[Description]", m_Description);
}
