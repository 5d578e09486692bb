/*
 * Binds the frame type columns and opens the set narrowed to frames for a CPU display or a remote
 * annunciator.
 */
#include "database/recordsets/SetSYSFrameTypes.h"



CSetSYSFrameTypes::CSetSYSFrameTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSFrameTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[FrameType]", m_FrameType);
  DFX_Byte(pFX, "[LedCount]", m_LedCount);
  DFX_Byte(pFX, "[SwitchCount]", m_SwitchCount);
  DFX_Bool(pFX, "[CPUFrame]", m_CPUFrame);
  DFX_Bool(pFX, "[RAFrame]", m_RAFrame);
}

bool CSetSYSFrameTypes::OpenCPUFrames() {
  m_strFilter = "CPUFrame = TRUE";
  m_filterParams.clear();
  return OpenFiltered();
}

bool CSetSYSFrameTypes::OpenRAFrames() {
  // Replaces the CPU filter rather than adding to it; a type flagged for both appears in either
  // set.
  m_strFilter = "RAFrame = TRUE";
  m_filterParams.clear();
  return OpenFiltered();
}
