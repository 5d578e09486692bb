/*
 * Maps feature limits to members and tells from them whether a model leaves a feature open to
 * change.
 */
#include "database/recordsets/SetSYSModelFeatures.h"



CSetSYSModelFeatures::CSetSYSModelFeatures(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSModelFeatures::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[Model]", m_Model);
  DFX_Byte(pFX, "[Feature]", m_Feature);
  DFX_Short(pFX, "[Min]", m_Min);
  DFX_Short(pFX, "[Max]", m_Max);
}

bool CSetSYSModelFeatures::IsAdjustable(uint8_t model, int feature) {
  if (!FindFirstInt("Model", model, "Feature", feature)) return true;
  // Limits of 0 and 1 leave a choice; 1 and 1 fix the value.
  return m_Min != m_Max;
}
