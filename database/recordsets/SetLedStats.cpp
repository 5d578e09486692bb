/*
 * Stores and finds the status members that LED groups show, one recordset per member table. The
 * add methods stamp each new row with the recordset's filter job and version, so these must name
 * the wanted job version before a row is added. The open methods take job and version as arguments
 * and pass OpenVersion a sort order and a filter that narrows the version to one group or one
 * status.
 */
#include "database/recordsets/SetLedStats.h"

#include <cstdio>
#include <string>

#include "database/recordsets/ZQSetHelpers.h"

namespace {

// The longest result, "LedGrp = -32768", takes 16 bytes with its terminator and fits the buffer.
// Returning it builds a std::string, so the local array does not outlive its use.
std::string GroupFilter(int16_t ledGrp) {
  char filter[32];
  std::snprintf(filter, sizeof filter, "LedGrp = %i", ledGrp);
  return filter;
}

}  // namespace

CSetLedComCtrlStat::CSetLedComCtrlStat(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// The DFX call must match the field's width: DFX_Short for int16_t, DFX_Byte for uint8_t. The same
// holds for the other three classes.
void CSetLedComCtrlStat::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[LedGrp]", m_LedGrp);
  DFX_Byte(pFX, "[Status]", m_Status);
}

// The fields are set between AddNew and Update, because AddNew starts the new record and Update
// writes it.
void CSetLedComCtrlStat::AddStat(uint8_t status, int16_t ledGrp) {
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LedGrp = ledGrp;
  m_Status = status;
  Update();
}

bool CSetLedComCtrlStat::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp) {
  return OpenVersion(jobID, versionNo, "Status", GroupFilter(ledGrp));
}

// The reverse of OpenGroup: the status is fixed and the group left open, so rows of several LED
// groups can come back.
bool CSetLedComCtrlStat::OpenStatus(int16_t jobID, int16_t versionNo, uint8_t status) {
  char filter[32];
  std::snprintf(filter, sizeof filter, "Status = %i", status);
  return OpenVersion(jobID, versionNo, std::string(), filter);
}

CSetLedManCtrlStat::CSetLedManCtrlStat(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetLedManCtrlStat::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[LedGrp]", m_LedGrp);
  DFX_Short(pFX, "[CtrlGrp]", m_CtrlGrp);
}

// The control group comes first and the LED group second; both are int16_t, so swapped arguments
// would compile.
void CSetLedManCtrlStat::AddCtrlGrp(int16_t ctrlGrp, int16_t ledGrp) {
  theApp.Trace("CSetLedManCtrlStat::AddCtrlGrp: iCtrlGrp %i, iLedGrp %i\n", ctrlGrp, ledGrp);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LedGrp = ledGrp;
  m_CtrlGrp = ctrlGrp;
  Update();
}

bool CSetLedManCtrlStat::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp) {
  return OpenVersion(jobID, versionNo, "CtrlGrp", GroupFilter(ledGrp));
}

CSetLedProvingStat::CSetLedProvingStat(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetLedProvingStat::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[LedGrp]", m_LedGrp);
  DFX_Short(pFX, "[ProvingGrp]", m_ProvingGrp);
}

void CSetLedProvingStat::AddCtrlGrp(int16_t provingGrp, int16_t ledGrp) {
  theApp.Trace("CSetLedProvingStat::AddCtrlGrp: ProvingGrp %i, LedGrp %i\n", provingGrp, ledGrp);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LedGrp = ledGrp;
  m_ProvingGrp = provingGrp;
  Update();
}

// Removes at most one row: FindFirstInt makes the matching row current and Delete acts on it.
// Without a match nothing happens and the caller is not told.
void CSetLedProvingStat::DeleteCtrlGrp(int16_t provingGrp, int16_t ledGrp) {
  if (FindFirstInt("ProvingGrp", provingGrp, "LedGrp", ledGrp)) {
    theApp.Trace("CSetLedProvingStat::DeleteCtrlGrp: ProvingGrp %i, LedGrp %i\n", provingGrp, ledGrp);
    Delete();
  }
}

bool CSetLedProvingStat::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp) {
  return OpenVersion(jobID, versionNo, "ProvingGrp", GroupFilter(ledGrp));
}

CSetLedQueueStat::CSetLedQueueStat(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetLedQueueStat::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[LedGrp]", m_LedGrp);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Byte(pFX, "[Type]", m_Type);
}

// Status precedes type, although OpenGroup sorts by Type first; both are uint8_t, so the compiler
// cannot catch a swap.
void CSetLedQueueStat::AddStat(uint8_t status, uint8_t type, int16_t ledGrp) {
  theApp.Trace("CSetLedQueueStat::AddStat: Status %i, Type %i, LedGrp %i\n", status, type, ledGrp);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LedGrp = ledGrp;
  m_Status = status;
  m_Type = type;
  Update();
}

bool CSetLedQueueStat::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp, uint8_t type) {
  char filter[64];
  // Type 0 drops the type condition, so rows stored with Type 0 cannot be asked for alone. Group 5
  // with type 2 gives "LedGrp = 5 AND Type = 2"; with type 0 it gives "LedGrp = 5".
  if (type == 0)
    std::snprintf(filter, sizeof filter, "LedGrp = %i", ledGrp);
  else
    std::snprintf(filter, sizeof filter, "LedGrp = %i AND Type = %i", ledGrp, type);
  return OpenVersion(jobID, versionNo, "Type, Status", filter);
}
