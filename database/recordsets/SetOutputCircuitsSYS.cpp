/*
 * Reads output circuits together with their loop and reference rows, and works out address texts
 * for the row the set stands on. GetJoinSQL ties the five tables together and DoFieldExchange
 * moves the columns into the members. PointOf then packs the circuit's own members into a device
 * point, which the address methods hand to the shared ZQ functions. These methods take their keys
 * from the members, so the set must stand on a row before they are called.
 */
#include "database/recordsets/SetOutputCircuitsSYS.h"

#include "database/recordsets/ZQCorrRules.h"
#include "database/recordsets/ZQDevicePoints.h"

CSetOutputCircuitsSYS::CSetOutputCircuitsSYS(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetOutputCircuitsSYS::GetJoinSQL() const {
  // LoopConfig is tied by job, version and loop number, the SYS tables by their type codes alone.
  // Dropping a condition would pair each circuit with unrelated rows. A circuit whose loop, device
  // type or process type has no matching row does not appear in the set.
  return " OutputCircuits.JobID       = LoopConfig.JobID  AND OutputCircuits.VersionNo   = LoopConfig.VersionNo  AND OutputCircuits.LoopNo      = LoopConfig.LoopNo AND LoopConfig.LoopType        = SYSLoopTypes.LoopType  AND OutputCircuits.DevType     = SYSDevTypes.DevType  AND OutputCircuits.ProcessType = SYSProcTypes.ProcessType ";
}

void CSetOutputCircuitsSYS::DoFieldExchange(CDaoFieldExchange* pFX) {
  // A column name found in more than one of the joined tables, such as JobID or Tag, needs its
  // table in front, or the database could not tell which one is meant.
  DFX_Short(pFX, "[LoopConfig].[JobID]", m_LoopConfigJobID);
  DFX_Short(pFX, "[LoopConfig].[VersionNo]", m_LoopConfigVersionNo);
  DFX_Byte(pFX, "[LoopConfig].[LoopNo]", m_LoopConfigLoopNo);
  DFX_Byte(pFX, "[LoopConfig].[LoopType]", m_LoopConfigLoopType);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Short(pFX, "[OutputCircuits].[JobID]", m_OutputCircuitsJobID);
  DFX_Short(pFX, "[OutputCircuits].[VersionNo]", m_OutputCircuitsVersionNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Byte(pFX, "[OutputCircuits].[LoopNo]", m_OutputCircuitsLoopNo);
  DFX_Short(pFX, "[DevAddr]", m_DevAddr);
  DFX_Short(pFX, "[OutputCircuits].[DevType]", m_OutputCircuitsDevType);
  DFX_Byte(pFX, "[OutputCircuits].[ProcessType]", m_OutputCircuitsProcessType);
  DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
  DFX_Text(pFX, "[OutputCircuits].[Tag]", m_OutputCircuitsTag);
  DFX_Short(pFX, "[Delay]", m_Delay);
  DFX_Short(pFX, "[SYSDevTypes].[DevType]", m_SYSDevTypesDevType);
  DFX_Bool(pFX, "[SYSDevTypes].[Output]", m_SYSDevTypesOutput);
  DFX_Byte(pFX, "[SYSDevTypes].[LoopType]", m_SYSDevTypesLoopType);
  DFX_Byte(pFX, "[TaskNo]", m_TaskNo);
  DFX_Byte(pFX, "[SYSProcTypes].[ProcessType]", m_SYSProcTypesProcessType);
  DFX_Bool(pFX, "[SYSProcTypes].[Output]", m_SYSProcTypesOutput);
  DFX_Bool(pFX, "[AuxReset]", m_AuxReset);
  DFX_Short(pFX, "[MaxAddress]", m_MaxAddress);
  DFX_Short(pFX, "[MinAddress]", m_MinAddress);
  DFX_Bool(pFX, "[NonCoded]", m_NonCoded);
  DFX_Text(pFX, "[SYSDevTypes].[Tag]", m_SYSDevTypesTag);
  DFX_Text(pFX, "[SYSLoopTypes].[Tag]", m_SYSLoopTypesTag);
  DFX_Text(pFX, "[SYSProcTypes].[Tag]", m_SYSProcTypesTag);
  DFX_Byte(pFX, "[SYSLoopTypes].[LoopType]", m_SYSLoopTypesLoopType);
  DFX_Bool(pFX, "[ClassA]", m_ClassA);
  DFX_Bool(pFX, "[LEDOff]", m_LEDOff);
  DFX_Short(pFX, "[PrimDevAddr]", m_PrimDevAddr);
  DFX_Byte(pFX, "[DevOptions]", m_DevOptions);
}

namespace {
// Uses the circuit's own columns rather than the copies from LoopConfig or SYSDevTypes, so the
// point names the row in OutputCircuits itself.
SZQDevicePoint PointOf(const CSetOutputCircuitsSYS& c) {
  SZQDevicePoint p;
  p.jobID = c.m_OutputCircuitsJobID;
  p.versionNo = c.m_OutputCircuitsVersionNo;
  p.loopNo = c.m_OutputCircuitsLoopNo;
  p.devAddr = c.m_DevAddr;
  p.devType = c.m_OutputCircuitsDevType;
  p.primDevAddr = c.m_PrimDevAddr;
  // Constant because the rows of this set are output circuits; it tells the shared functions which
  // kind of circuit is asking.
  p.output = true;
  return p;
}
}  // namespace

int CSetOutputCircuitsSYS::GetSubAddr(CZQDevicePrimaries* primaries) {
  return ZQGetSubAddr(GetZQDatabase(), PointOf(*this), primaries);
}

std::string CSetOutputCircuitsSYS::GetAddress(CZQDevicePrimaries* primaries) {
  return ZQGetAddress(GetZQDatabase(), PointOf(*this), primaries);
}

// The sub-address is worked out first, and that step is the one that uses the database and
// primaries; the contact ID is then formed from the point and that number.
std::string CSetOutputCircuitsSYS::GetContactID(CZQDevicePrimaries* primaries) {
  return ZQGetContactID(PointOf(*this), GetSubAddr(primaries));
}

std::string CSetOutputCircuitsSYS::GetSubDeviceCkts() {
  // The points of a device are on its own loop, in its own job version.
  return ZQGetSubDeviceCkts(GetZQDatabase(), m_OutputCircuitsJobID, m_OutputCircuitsVersionNo, m_OutputCircuitsLoopNo,
                            m_DevAddr);
}
