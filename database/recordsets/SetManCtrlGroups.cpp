/*
 * Adds, flags and deletes the manual-control groups of one job version, and finds the LED tag that
 * belongs to a group. Adding and flag changes work through the set's own job and version filter,
 * which must be set first. Deletion takes its keys as arguments, removes the row through a
 * separate recordset and then leaves all dependent rows to the reference map. The tag lookup
 * starts from the current row and goes from the group's switches through their display frames and
 * the LED lookup to the LED definitions.
 */
#include "database/recordsets/SetManCtrlGroups.h"

#include <cstdio>

#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQStrings.h"

CSetManCtrlGroups::CSetManCtrlGroups(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetManCtrlGroups::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CtrlGrp]", m_CtrlGrp);
  DFX_Byte(pFX, "[CtrlType]", m_CtrlType);
  DFX_Bool(pFX, "[SysReset]", m_SysReset);
  DFX_Bool(pFX, "[AuxReset]", m_AuxReset);
  DFX_Bool(pFX, "[IptDelay]", m_IptDelay);
  DFX_Bool(pFX, "[OptDelay]", m_OptDelay);
  DFX_Bool(pFX, "[ManEnable]", m_ManEnable);
}

int16_t CSetManCtrlGroups::AddGroup(uint8_t ctrlType, uint8_t flags) {
  theApp.Trace("CSetManCtrlGroups::AddGroup: Type %i, Flags 0x%02x\n", ctrlType, flags);
  CSetManCtrlGroups groups(GetZQDatabase());
  // The descending order puts the highest group on the first row, so a version whose highest group
  // is 4 gets 5; a version without groups starts at 0.
  int16_t ctrlGrp = 0;
  if (groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "CtrlGrp DESC"))
    ctrlGrp = static_cast<int16_t>(groups.m_CtrlGrp + 1);
  AddGroup(ctrlGrp, ctrlType, flags);
  return ctrlGrp;
}

void CSetManCtrlGroups::AddGroup(int16_t ctrlGrp, uint8_t ctrlType, uint8_t flags) {
  theApp.Trace("CSetManCtrlGroups::AddGroup: CtrlGrp %i, Type %i, Flags 0x%02x\n", ctrlGrp, ctrlType, flags);
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CtrlGrp = ctrlGrp;
  m_CtrlType = ctrlType;
  // The five columns are all written from the bits, set or not: flags 0x05 turns on m_SysReset and
  // m_IptDelay and turns off the other three.
  m_SysReset = (flags & FLAG_SYSRESET) != 0;
  m_AuxReset = (flags & FLAG_AUXRESET) != 0;
  m_IptDelay = (flags & FLAG_IPTDELAY) != 0;
  m_OptDelay = (flags & FLAG_OPTDELAY) != 0;
  m_ManEnable = (flags & FLAG_MANENABLE) != 0;
  Update();
}

void CSetManCtrlGroups::SetFlags(int16_t ctrlGrp, uint8_t flags, bool bSet) {
  theApp.Trace("CSetManCtrlGroups::SetFlags: CtrlGrp %i, Flags 0x%02x, bSet %i\n", ctrlGrp, flags, bSet ? 1 : 0);
  ZQASSERT_KEYS(*this);
  // An empty mask or an unknown group ends here without an edit. The search also makes the group's
  // row current, which Edit depends on.
  if (flags == 0 || !FindFirstInt("CtrlGrp", ctrlGrp)) return;
  Edit();
  // Only columns whose bit is in the mask take bSet; the others keep their stored value.
  if (flags & FLAG_SYSRESET) m_SysReset = bSet;
  if (flags & FLAG_AUXRESET) m_AuxReset = bSet;
  if (flags & FLAG_IPTDELAY) m_IptDelay = bSet;
  if (flags & FLAG_OPTDELAY) m_OptDelay = bSet;
  if (flags & FLAG_MANENABLE) m_ManEnable = bSet;
  // The type moves only with a reset bit in the mask. Setting 0x01 on a group of type 2 makes it
  // type 3, while 0x04 leaves the type alone, as does any type other than 2 or 3.
  if (flags & (FLAG_SYSRESET | FLAG_AUXRESET)) {
    if (bSet && m_CtrlType == 2)
      m_CtrlType = 3;
    else if (!bSet && m_CtrlType == 3)
      m_CtrlType = 2;
  }
  Update();
}

// The keys come from the current row and not from the filter, so the set must stand on the group
// to delete.
void CSetManCtrlGroups::DeleteThisGroup() { DeleteGroup(m_JobID, m_VersionNo, m_CtrlGrp, GetZQDatabase()); }

void CSetManCtrlGroups::DeleteGroup(int16_t jobID, int16_t versionNo, int16_t ctrlGrp, CZQDatabase* pDatabase) {
  theApp.Trace("CSetManCtrlGroups::DeleteGroup: CtrlGrp %i\n", ctrlGrp);
  CSetManCtrlGroups groups(pDatabase);
  groups.OpenVersion(jobID, versionNo, "CtrlGrp");
  // An unknown number throws before any row has been changed.
  if (!groups.FindFirstInt("CtrlGrp", ctrlGrp)) throw CZQShownGate::Refusal(ZQFormat("Manual control group %i", ctrlGrp));
  // The group's row goes first and the set is closed before the map works on the same table. With
  // groups 0 to 4, deleting 2 makes 3 into 2 and 4 into 3.
  groups.Delete();
  groups.Close();
  // Inputs, outputs, switches, display texts and LED groups of the group go
  // with it; those of the later groups move down with their group.
  CZQReferenceMap::Get().DeleteAndRenumber(ZQDb(pDatabase),
                                           {"ManCtrlGroups", "CtrlGrp", jobID, versionNo, {}, ctrlGrp},
                                           "CSetManCtrlGroups::DeleteGroup");
}

// Works for the group in m_CtrlGrp of the current row. The result can be true with an empty tag,
// when no switch leads to an LED group. After a mismatch the tag may still hold the text of an
// earlier LED group, so it counts only when the result is true.
bool CSetManCtrlGroups::GetLedTag(std::string& tag) {
  ZQASSERT_KEYS(*this);
  tag.clear();
  char filter[32];
  // The longest text, with -32768, takes 16 characters and fits the buffer.
  std::snprintf(filter, sizeof filter, "CtrlGrp = %i", m_CtrlGrp);
  CSetSwManCtrl switches(GetZQDatabase());
  if (!switches.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "CPUNo", filter)) return false;

  int ledGrp = -1;
  for (; !switches.IsEOF(); switches.MoveNext()) {
    CSetDisplayFrames frames(GetZQDatabase());
    frames.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, switches.m_CPUNo);
    // A switch of a frame that is gone has no LED to tell.
    if (!frames.FindFirstInt("FrameNo", switches.m_FrameNo)) continue;
    const uint8_t led = CSetSYSFrameTypes::GetSwitchLed(frames.m_FrameType, switches.m_SwitchNo, 0);
    // The value 255 means that the frame type gives this switch no LED, so the switch has no say
    // in the result.
    if (led == 255) continue;
    CSetLedLookup leds(GetZQDatabase());
    leds.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, switches.m_CPUNo);
    if (!leds.FindFirstInt("FrameNo", switches.m_FrameNo, "LedNo", led)) continue;
    // A ledGrp of -1 means that none has been found yet. Switches that lead to 3 and 3 agree; 3
    // followed by 5 ends the search.
    if (ledGrp >= 0 && ledGrp != leds.m_LedGrp) {
      theApp.Trace("CSetManCtrlGroups::GetLedTag Multiple, inconsistent LedGrps.\n");
      theApp.Trace("CSetManCtrlGroups::GetLedTag CtrlGrp %i maps to LedGrps %i and %i (at least).\n", m_CtrlGrp, ledGrp,
                   leds.m_LedGrp);
      theApp.Trace("CSetManCtrlGroups::GetLedTag Must be custom\n");
      return false;
    }
    ledGrp = leds.m_LedGrp;
    CSetLedDefinitions group(GetZQDatabase());
    if (group.OpenGroup(m_nFilterJobID, m_nFilterVersionNo, leds.m_LedGrp)) tag = group.m_Tag;
  }
  return true;
}
