#include "database/recordsets/SetLedDefinitions.h"

#include <cstdio>

#include "core/ZQError.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetProvingIpts.h"
#include "database/recordsets/SetSYSLedTypes.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQStrings.h"

namespace {

// LED types whose inputs must all be proving inputs: those with ChkActive
// FALSE for the first two, with ChkActive TRUE for the others.
constexpr uint8_t kLedTypeAutoControl = 73;
constexpr uint8_t kLedTypeBypassActive = 74;
constexpr uint8_t kLedTypeManualOff = 75;
constexpr uint8_t kLedTypeManualOn = 76;

}  // namespace

CSetLedDefinitions::CSetLedDefinitions(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetLedDefinitions::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[LedGrp]", m_LedGrp);
  ExchangeLedStates(pFX);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[LedType]", m_LedType);
}

int16_t CSetLedDefinitions::AddGroup(uint8_t ledType, const std::string& tag) {
  CSetLedDefinitions groups(GetZQDatabase());
  int16_t ledGrp = 0;
  if (groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "LedGrp DESC"))
    ledGrp = static_cast<int16_t>(groups.m_LedGrp + 1);
  groups.Close();
  AddGroupNo(ledGrp, ledType, tag);
  return ledGrp;
}

void CSetLedDefinitions::AddGroupNo(int16_t ledGrp, uint8_t ledType, const std::string& tag) {
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LedGrp = ledGrp;
  SetLedType(ledType);
  m_Tag = tag;
  Update();
}

void CSetLedDefinitions::SetLedType(uint8_t ledType) {
  CSetSYSLedTypes type(GetZQDatabase());
  if (!type.OpenLedType(ledType)) {
    if (GetEditMode() != dbEditNone) CancelUpdate();
    throw CZQError(ZQERR_INVALID_VALUE, "LedType", "");
  }
  static_cast<SZQLedStates&>(*this) = type;
  m_LedType = ledType;
}

void CSetLedDefinitions::ChangeGroup(int16_t ledGrp, uint8_t ledType, const std::optional<std::string>& tag) {
  ZQASSERT_KEYS(*this);
  if (!FindFirstInt("LedGrp", ledGrp)) return;
  Edit();
  SetLedType(ledType);
  if (tag) m_Tag = *tag;
  Update();
}

void CSetLedDefinitions::CheckLedType(int16_t ledGrp) {
  ZQASSERT_KEYS(*this);
  // An LED naming a group that is gone (another program deleted it while the
  // job was read) is no LED of the job to send.
  if (!FindFirstInt("LedGrp", ledGrp)) throw CZQError(ZQERR_LOOKUP, "[LedDefinitions]", ZQFormat("LedGrp %i", ledGrp));
  if (m_LedType == 0) return;

  CSetSYSLedTypes type(GetZQDatabase());
  bool fits = type.OpenLedType(m_LedType) && static_cast<const SZQLedStates&>(*this) == type;
  if (fits) {
    bool checkInputs = true;
    bool chkActive = false;
    switch (m_LedType) {
      case kLedTypeAutoControl:
      case kLedTypeManualOn:
        chkActive = false;
        break;
      case kLedTypeBypassActive:
      case kLedTypeManualOff:
        chkActive = true;
        break;
      default:
        checkInputs = false;
        break;
    }
    if (checkInputs) {
      CSetLedIpts inputs(GetZQDatabase());
      CSetProvingIpts proving(GetZQDatabase());
      proving.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
      for (bool any = inputs.OpenGroup(m_nFilterJobID, m_nFilterVersionNo, ledGrp, chkActive); any && !inputs.IsEOF();
           inputs.MoveNext()) {
        if (!proving.FindFirstInt("IptCkt", inputs.m_IptCkt)) {
          fits = false;
          break;
        }
      }
    }
  }
  if (fits) return;
  Edit();
  m_LedType = 0;
  Update();
}

bool CSetLedDefinitions::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp) {
  char filter[32];
  std::snprintf(filter, sizeof filter, "LedGrp = %i", ledGrp);
  return OpenVersion(jobID, versionNo, std::string(), filter);
}

void CSetLedDefinitions::DeleteThisGroup() { DeleteGroup(m_JobID, m_VersionNo, m_LedGrp, GetZQDatabase()); }

void CSetLedDefinitions::DeleteGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp, CZQDatabase* pDatabase) {
  theApp.Trace("CSetLedDefinitions::DeleteGroup: LedGrp %i\n", ledGrp);
  CSetLedDefinitions groups(pDatabase);
  groups.OpenVersion(jobID, versionNo, "LedGrp");
  if (!groups.FindFirstInt("LedGrp", ledGrp)) throw CZQShownGate::Refusal(ZQFormat("LED group %i", ledGrp));
  groups.Delete();
  groups.Close();
  // The group's members and LEDs go with it (its LEDs plainly: the group is
  // gone already), a bypass group it showed keeps no LED, and the rows of the
  // later groups move down with their group.
  CZQReferenceMap::Get().DeleteAndRenumber(ZQDb(pDatabase), {"LedDefinitions", "LedGrp", jobID, versionNo, {}, ledGrp},
                                           "CSetLedDefinitions::DeleteGroup");
}

void CSetLedDefinitions::DeleteUnusedGroups() {
  // The version the set is open on; the current row's only without keys. A
  // set without keys and without rows names no version (its members may
  // still hold the values of another version's row).
  if (ZQHasKeys(*this))
    DeleteUnused(m_nFilterJobID, m_nFilterVersionNo, GetZQDatabase());
  else if (IsOpen() && !IsEOF() && !IsBOF())
    DeleteUnused(m_JobID, m_VersionNo, GetZQDatabase());
}

void CSetLedDefinitions::DeleteUnused(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase) {
  theApp.Trace("CSetLedDefinitions::DeleteUnused\n");
  CSetLedDefinitions groups(pDatabase);
  for (bool any = groups.OpenVersion(jobID, versionNo, "LedGrp DESC"); any && !groups.IsEOF(); groups.MoveNext()) {
    char filter[32];
    std::snprintf(filter, sizeof filter, "LedGrp = %i", groups.m_LedGrp);
    CSetLedLookup leds(pDatabase);
    if (!leds.OpenVersion(jobID, versionNo, std::string(), filter)) groups.DeleteThisGroup();
  }
}

CSetLedGrps::CSetLedGrps(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetLedGrps::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[LedGroup]", m_LedGroup);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
}
