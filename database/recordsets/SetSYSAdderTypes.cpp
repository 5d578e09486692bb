#include "database/recordsets/SetSYSAdderTypes.h"

#include "core/ZQStrings.h"

CSetSYSAdderTypes::CSetSYSAdderTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSAdderTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[AdderType]", m_AdderType);
  DFX_Byte(pFX, "[FrameType]", m_FrameType);
  DFX_Byte(pFX, "[FrameCount]", m_FrameCount);
  DFX_Byte(pFX, "[CPUType]", m_CPUType);
  DFX_Bool(pFX, "[BaseAdder]", m_BaseAdder);
}

bool CSetSYSAdderTypes::OpenAdderType(uint8_t adderType, uint8_t cpuType) {
  if (cpuType == 255)
    m_strFilter = ZQFormat("AdderType = %i AND CPUType = %i", adderType, cpuType);
  else
    m_strFilter = ZQFormat("AdderType = %i AND ( CPUType = %i OR CPUType = %i )", adderType, cpuType, 255);
  m_strSort = "CPUType";
  m_filterParams.clear();
  return OpenFiltered();
}
