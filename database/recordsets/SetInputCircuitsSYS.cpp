/*
 * Reads each input circuit together with its loop and reference rows, and derives the device's
 * point number, address text and Contact ID. GetJoinSQL links the tables and DoFieldExchange fills
 * the members from the joined row. The three address methods then copy the current row into an
 * SZQDevicePoint for the shared device-point routines, so they need a current row.
 */
#include "database/recordsets/SetInputCircuitsSYS.h"

#include "database/recordsets/ZQDevicePoints.h"

CSetInputCircuitsSYS::CSetInputCircuitsSYS(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// These equalities drop a circuit from the set when its loop, device type, process type or remote
// switch has no matching row. The SwType condition is needed because Switch alone need not be
// unique: a RemoteSw of 5 must meet only the Switch 5 row of type 64, not those of other types.
std::string CSetInputCircuitsSYS::GetJoinSQL() const {
  return " InputCircuits.JobID       = LoopConfig.JobID  AND InputCircuits.VersionNo   = LoopConfig.VersionNo  AND InputCircuits.LoopNo      = LoopConfig.LoopNo AND LoopConfig.LoopType       = SYSLoopTypes.LoopType  AND InputCircuits.DevType     = SYSDevTypes.DevType  AND InputCircuits.ProcessType = SYSProcTypes.ProcessType  AND InputCircuits.RemoteSw    = SYSSwitchTypes.Switch AND SYSSwitchTypes.SwType = 64";
}

void CSetInputCircuitsSYS::DoFieldExchange(CDaoFieldExchange* pFX) {
  // Column names found in several of the joined tables, such as JobID, LoopNo or Tag, carry their
  // table, and the member name repeats it.
  DFX_Short(pFX, "[InputCircuits].[JobID]", m_InputCircuitsJobID);
  DFX_Short(pFX, "[InputCircuits].[VersionNo]", m_InputCircuitsVersionNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Byte(pFX, "[InputCircuits].[LoopNo]", m_InputCircuitsLoopNo);
  DFX_Short(pFX, "[DevAddr]", m_DevAddr);
  DFX_Short(pFX, "[InputCircuits].[DevType]", m_InputCircuitsDevType);
  DFX_Byte(pFX, "[InputCircuits].[ProcessType]", m_InputCircuitsProcessType);
  DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
  DFX_Bool(pFX, "[2ndStage]", m_2ndStage);
  DFX_Byte(pFX, "[DaySens]", m_DaySens);
  DFX_Byte(pFX, "[NightSens]", m_NightSens);
  DFX_Short(pFX, "[RemoteSw]", m_RemoteSw);
  DFX_Text(pFX, "[InputCircuits].[Tag]", m_InputCircuitsTag);
  DFX_Byte(pFX, "[LoopConfig].[LoopType]", m_LoopConfigLoopType);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Bool(pFX, "[SYSDevTypes].[Output]", m_SYSDevTypesOutput);
  DFX_Byte(pFX, "[TaskNo]", m_TaskNo);
  DFX_Short(pFX, "[Code]", m_Code);
  DFX_Byte(pFX, "[CodeCycles]", m_CodeCycles);
  DFX_Bool(pFX, "[EnableRqd]", m_EnableRqd);
  DFX_Short(pFX, "[MaxAddress]", m_MaxAddress);
  DFX_Short(pFX, "[MinAddress]", m_MinAddress);
  // The join does not compare this loop type with the one in LoopConfig, so the two members can
  // differ.
  DFX_Byte(pFX, "[SYSDevTypes].[LoopType]", m_SYSDevTypesLoopType);
  // The join makes the LoopConfig keys equal to the circuit's own.
  DFX_Short(pFX, "[LoopConfig].[JobID]", m_LoopConfigJobID);
  DFX_Byte(pFX, "[LoopConfig].[LoopNo]", m_LoopConfigLoopNo);
  DFX_Short(pFX, "[LoopConfig].[VersionNo]", m_LoopConfigVersionNo);
  DFX_Short(pFX, "[SYSDevTypes].[DevType]", m_SYSDevTypesDevType);
  DFX_Byte(pFX, "[SYSLoopTypes].[LoopType]", m_SYSLoopTypesLoopType);
  DFX_Bool(pFX, "[SYSProcTypes].[Output]", m_SYSProcTypesOutput);
  DFX_Byte(pFX, "[SYSProcTypes].[ProcessType]", m_SYSProcTypesProcessType);
  DFX_Byte(pFX, "[StatusLed]", m_StatusLed);
  DFX_Byte(pFX, "[SwFlags]", m_SwFlags);
  DFX_Byte(pFX, "[Switch]", m_Switch);
  DFX_Byte(pFX, "[SwType]", m_SwType);
  DFX_Text(pFX, "[SYSLoopTypes].[Tag]", m_SYSLoopTypesTag);
  DFX_Text(pFX, "[SYSProcTypes].[Tag]", m_SYSProcTypesTag);
  DFX_Text(pFX, "[SYSDevTypes].[Tag]", m_SYSDevTypesTag);
  DFX_Text(pFX, "[SYSSwitchTypes].[Tag]", m_SYSSwitchTypesTag);
  DFX_Byte(pFX, "[LedCktType]", m_LedCktType);
  DFX_Byte(pFX, "[LedTypeDflt]", m_LedTypeDflt);
  DFX_Bool(pFX, "[RateOfRise]", m_RateOfRise);
  DFX_Bool(pFX, "[PosAlmSeq]", m_PosAlmSeq);
  DFX_Bool(pFX, "[ClassA]", m_ClassA);
  DFX_Short(pFX, "[AdvDayParamIdx]", m_AdvDayParamIdx);
  DFX_Short(pFX, "[AdvNightParamIdx]", m_AdvNightParamIdx);
  DFX_Bool(pFX, "[LEDOff]", m_LEDOff);
  DFX_Short(pFX, "[PrimDevAddr]", m_PrimDevAddr);
  DFX_Byte(pFX, "[DevOptions]", m_DevOptions);
}

namespace {
// Takes the keys from the InputCircuits columns and leaves out the tag and the reference data,
// which the address routines are not given.
SZQDevicePoint PointOf(const CSetInputCircuitsSYS& c) {
  SZQDevicePoint p;
  p.jobID = c.m_InputCircuitsJobID;
  p.versionNo = c.m_InputCircuitsVersionNo;
  p.loopNo = c.m_InputCircuitsLoopNo;
  p.devAddr = c.m_DevAddr;
  p.devType = c.m_InputCircuitsDevType;
  p.primDevAddr = c.m_PrimDevAddr;
  return p;
}
}  // namespace

int CSetInputCircuitsSYS::GetSubAddr(CZQDevicePrimaries* primaries) {
  return ZQGetSubAddr(GetZQDatabase(), PointOf(*this), primaries);
}

std::string CSetInputCircuitsSYS::GetAddress(CZQDevicePrimaries* primaries) {
  return ZQGetAddress(GetZQDatabase(), PointOf(*this), primaries);
}

// The point number is worked out first, and that is where the database and `primaries` come in;
// the formatting gets only the point and that number.
std::string CSetInputCircuitsSYS::GetContactID(CZQDevicePrimaries* primaries) {
  return ZQGetContactID(PointOf(*this), GetSubAddr(primaries));
}
