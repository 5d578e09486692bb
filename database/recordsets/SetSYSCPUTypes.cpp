/*
 * Binds the CPU type columns to members and finds the tag of a type by moving to its row.
 */
#include "database/recordsets/SetSYSCPUTypes.h"



CSetSYSCPUTypes::CSetSYSCPUTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSCPUTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[CPUType]", m_CPUType);
  DFX_Bool(pFX, "[External Bus]", m_ExternalBus);
  DFX_Bool(pFX, "[Master CPU]", m_MasterCPU);
  DFX_Bool(pFX, "[Annunciator]", m_Annunciator);
  DFX_Bool(pFX, "[LoopController]", m_LoopController);
}

bool CSetSYSCPUTypes::GetTag(uint8_t cpuType, std::string& tag) {
  tag.clear();
  if (!FindFirstInt("CPUType", cpuType)) return false;
  // The set stays on the found row, so the flag members now describe the same type.
  tag = m_Tag;
  return true;
}
