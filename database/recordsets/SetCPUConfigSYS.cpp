#include "database/recordsets/SetCPUConfigSYS.h"

CSetCPUConfigSYS::CSetCPUConfigSYS(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetCPUConfigSYS::GetJoinSQL() const {
  return "CPUConfig.CPUType = SYSCPUTypes.CPUType";
}

void CSetCPUConfigSYS::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[CPUConfig].[CPUType]", m_CPUConfigCPUType);
  DFX_Bool(pFX, "[Printer]", m_Printer);
  DFX_Bool(pFX, "[ReportFF]", m_ReportFF);
  DFX_Text(pFX, "[CPUConfig].[Tag]", m_CPUConfigTag);
  DFX_Bool(pFX, "[External Bus]", m_ExternalBus);
  DFX_Bool(pFX, "[Master CPU]", m_MasterCPU);
  DFX_Bool(pFX, "[ManEnableMenu]", m_ManEnableMenu);
  DFX_Text(pFX, "[SYSCPUTypes].[Tag]", m_SYSCPUTypesTag);
  DFX_Byte(pFX, "[SYSCPUTypes].[CPUType]", m_SYSCPUTypesCPUType);
  DFX_Bool(pFX, "[IncrLampTest]", m_IncrLampTest);
}
