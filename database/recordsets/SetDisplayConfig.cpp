/*
 * Holds the settings of display CPUs and removes a display together with the lists that belong to
 * it. DeleteDisplay settles which row goes, notes its job, version and CPU, deletes it and then
 * empties four list tables for that key. The second set binds most of the same columns along with
 * those of a time format.
 */
#include "database/recordsets/SetDisplayConfig.h"

#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/SetDisplayGroupTags.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductTypes.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQStrings.h"

namespace {

// Deletes the rows of one CPU in the table of TSet; the lists of other CPUs and versions stay.
template <class TSet>
void EmptyList(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, uint8_t cpuNo) {
  TSet rows(pDatabase);
  // With no rows OpenCPU gives false and the loop is never entered. MoveNext has to follow each
  // Delete, as in DAO, where a deleted row stays current until the set moves.
  for (bool any = rows.OpenCPU(jobID, versionNo, cpuNo); any && !rows.IsEOF(); rows.MoveNext()) rows.Delete();
}

}  // namespace

CSetDisplayConfig::CSetDisplayConfig(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// Both conditions must hold for the single line: another message on a ZQ640, or SysNormal on
// another product, gets kMaxMessageLines.
int CSetDisplayConfig::MessageLines(int productType, EMessage message) {
  return productType == ZQProduct::ZQ640 && message == EMessage::SysNormal ? 1 : kMaxMessageLines;
}

void CSetDisplayConfig::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[TimeFmt]", m_TimeFmt);
  DFX_Text(pFX, "[PassCode1]", m_PassCode1);
  DFX_Text(pFX, "[PassCode2]", m_PassCode2);
  DFX_Text(pFX, "[PassCode3]", m_PassCode3);
  DFX_Text(pFX, "[SysNormalMsg]", m_SysNormalMsg);
  DFX_Text(pFX, "[AfterHrsMsg]", m_AfterHrsMsg);
  DFX_Byte(pFX, "[ALReports]", m_ALReports);
  DFX_Byte(pFX, "[ALAuxBypass]", m_ALAuxBypass);
  DFX_Byte(pFX, "[ALDevBypass]", m_ALDevBypass);
  DFX_Byte(pFX, "[ALLoopBypass]", m_ALLoopBypass);
  DFX_Byte(pFX, "[ALWalkTest]", m_ALWalkTest);
  DFX_Byte(pFX, "[ALSetAfterHrs]", m_ALSetAfterHrs);
  DFX_Byte(pFX, "[ALSetTimeDate]", m_ALSetTimeDate);
  DFX_Byte(pFX, "[ALClrEventLog]", m_ALClrEventLog);
  DFX_Byte(pFX, "[ALClrVerifCnt]", m_ALClrVerifCnt);
  DFX_Byte(pFX, "[ALAutoProgram]", m_ALAutoProgram);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[ALManualEnable]", m_ALManualEnable);
  DFX_Byte(pFX, "[ALDaylightAndClock]", m_ALDaylightAndClock);
  DFX_Byte(pFX, "[ALDiallerConfig]", m_ALDiallerConfig);
  DFX_Byte(pFX, "[ALDiallerTest]", m_ALDiallerTest);
  DFX_Byte(pFX, "[ALGroupBypass]", m_ALGroupBypass);
  DFX_Byte(pFX, "[ALPanelConfig]", m_ALPanelConfig);
}

// Takes a CPU number to search for, or 255 to delete the row the set already stands on.
void CSetDisplayConfig::DeleteDisplay(uint8_t cpuNo) {
  if (cpuNo != 255) {
    // A successful search also makes the row current, which the lines below and Delete depend on.
    // A missing row is refused before anything is deleted.
    if (!FindFirstInt("CPUNo", cpuNo)) throw CZQShownGate::Refusal(ZQFormat("The display of CPU %i", cpuNo));
  }
  // The lists emptied are those of the CPU whose row goes.
  const uint8_t displayCPU = m_CPUNo;
  // The key is copied before Delete because the fields describe the row about to go. A set without
  // filter keys takes job and version from that row.
  const int16_t jobID = ZQHasKeys(*this) ? m_nFilterJobID : m_JobID;
  const int16_t versionNo = ZQHasKeys(*this) ? m_nFilterVersionNo : m_VersionNo;
  // The display's own row goes first: if this throws, the lists are still untouched.
  Delete();
  EmptyList<CSetDisplayIptCkts>(GetZQDatabase(), jobID, versionNo, displayCPU);
  EmptyList<CSetDisplayOptCkts>(GetZQDatabase(), jobID, versionNo, displayCPU);
  EmptyList<CSetDisplayManCtrlGrps>(GetZQDatabase(), jobID, versionNo, displayCPU);
  EmptyList<CSetDisplayProvingCtrl>(GetZQDatabase(), jobID, versionNo, displayCPU);
}

CSetDisplayConfigSYS::CSetDisplayConfigSYS(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetDisplayConfigSYS::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  // TimeFmt is bound twice in this set, here from the display and below from [SYSTimeFormats], so
  // both need the table name.
  DFX_Byte(pFX, "[DisplayConfig].[TimeFmt]", m_DisplayConfigTimeFmt);
  DFX_Text(pFX, "[PassCode1]", m_PassCode1);
  DFX_Text(pFX, "[PassCode2]", m_PassCode2);
  DFX_Text(pFX, "[PassCode3]", m_PassCode3);
  DFX_Text(pFX, "[SysNormalMsg]", m_SysNormalMsg);
  DFX_Text(pFX, "[AfterHrsMsg]", m_AfterHrsMsg);
  DFX_Byte(pFX, "[ALReports]", m_ALReports);
  DFX_Byte(pFX, "[ALAuxBypass]", m_ALAuxBypass);
  DFX_Byte(pFX, "[ALDevBypass]", m_ALDevBypass);
  DFX_Byte(pFX, "[ALLoopBypass]", m_ALLoopBypass);
  DFX_Byte(pFX, "[ALWalkTest]", m_ALWalkTest);
  DFX_Byte(pFX, "[ALSetAfterHrs]", m_ALSetAfterHrs);
  DFX_Byte(pFX, "[ALSetTimeDate]", m_ALSetTimeDate);
  DFX_Byte(pFX, "[ALClrEventLog]", m_ALClrEventLog);
  DFX_Byte(pFX, "[ALClrVerifCnt]", m_ALClrVerifCnt);
  DFX_Byte(pFX, "[ALAutoProgram]", m_ALAutoProgram);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Text(pFX, "[Example]", m_Example);
  DFX_Byte(pFX, "[SYSTimeFormats].[TimeFmt]", m_SYSTimeFormatsTimeFmt);
  DFX_Text(pFX, "[FmtString]", m_FmtString);
  // The columns from ALDaylightAndClock to ALPanelConfig are bound by CSetDisplayConfig only; code
  // that needs them must use that set.
  DFX_Byte(pFX, "[ALManualEnable]", m_ALManualEnable);
}
