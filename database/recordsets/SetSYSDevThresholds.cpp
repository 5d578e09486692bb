/*
 * Binds an alarm threshold row to the members: a fixed and an incremental value for each of the
 * two ion sensors and the photo sensor.
 */
#include "database/recordsets/SetSYSDevThresholds.h"

CSetSYSDevThresholds::CSetSYSDevThresholds(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSDevThresholds::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[DevParamType]", m_DevParamType);
  // Held in a byte, unlike the 16-bit thresholds that follow.
  DFX_Byte(pFX, "[Obscuration]", m_Obscuration);
  DFX_Short(pFX, "[Ion1251Fixed]", m_Ion1251Fixed);
  DFX_Short(pFX, "[Ion1251Incremental]", m_Ion1251Incremental);
  DFX_Short(pFX, "[Ion1551Fixed]", m_Ion1551Fixed);
  DFX_Short(pFX, "[Ion1551Incremental]", m_Ion1551Incremental);
  DFX_Short(pFX, "[PhotoFixed]", m_PhotoFixed);
  DFX_Short(pFX, "[PhotoIncremental]", m_PhotoIncremental);
}
