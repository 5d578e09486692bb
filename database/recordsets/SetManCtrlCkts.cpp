/*
 * Maintains which circuits belong to a manual-control group in which switch state. The input and
 * output recordsets work alike: OpenGroup remembers a group, AddInput and AddOutput add to that
 * group, and the AddGroup methods name the group themselves. Both ways end in AddRow, and both
 * DeleteCkt methods share one template that differs only in the circuit column.
 */
#include "database/recordsets/SetManCtrlCkts.h"

#include "database/recordsets/ZQSetHelpers.h"

namespace {

// Deletes the rows of circuit `cktNo` (column `cktColumn`) in group `ctrlGrp`
// in switch state `state`, or in every state for 255; true when a row was
// deleted.
template <class TSet>
bool DeleteGroupCkt(TSet& rs, const char* cktColumn, int16_t ctrlGrp, int16_t cktNo, uint8_t state) {
  bool deleted = false;
  // 255 is reserved as "every state", so it cannot be used to delete only rows stored with State
  // 255.
  const bool anyState = state == 255;
  bool found = anyState ? rs.FindFirstInt(cktColumn, cktNo, "CtrlGrp", ctrlGrp)
                        : rs.FindFirstInt(cktColumn, cktNo, "CtrlGrp", ctrlGrp, "State", state);
  while (found) {
    // Traced before Delete, while the row is still current; m_State gives the row's own state,
    // which matters when the argument is 255.
    theApp.Trace("%s::DeleteCkt: CktNo %i, CtrlGrp %i, State %i\n", rs.GetClassName(), cktNo, ctrlGrp, rs.m_State);
    rs.Delete();
    deleted = true;
    // With 255 the search restarts after each deletion until nothing matches: a circuit in states
    // 0, 1 and 2 loses three rows. With a given state the loop ends after one row.
    found = anyState && rs.FindFirstInt(cktColumn, cktNo, "CtrlGrp", ctrlGrp);
  }
  return deleted;
}

}  // namespace

CSetManCtrlIpts::CSetManCtrlIpts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetManCtrlIpts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CtrlGrp]", m_CtrlGrp);
  DFX_Byte(pFX, "[State]", m_State);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
}

// The group is only remembered, not used as a filter, so the opened rows, and the result, cover
// all groups of the version.
bool CSetManCtrlIpts::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ctrlGrp) {
  m_nCurrentGroup = ctrlGrp;
  return OpenVersion(jobID, versionNo);
}

void CSetManCtrlIpts::AddGroupIpt(int16_t ctrlGrp, int16_t cktNo, uint8_t state) {
  theApp.Trace("CSetManCtrlIpts::AddGroupIpt: CktNo %i, CtrlGrp %i, State %i\n", cktNo, ctrlGrp, state);
  AddRow(ctrlGrp, cktNo, state);
}

// Needs an earlier OpenGroup; until then m_nCurrentGroup is -1 and the row would be stored under
// that group.
void CSetManCtrlIpts::AddInput(int16_t cktNo, uint8_t state) {
  theApp.Trace("CSetManCtrlIpts::AddInput: CktNo %i, State %i\n", cktNo, state);
  AddRow(m_nCurrentGroup, cktNo, state);
}

// The group comes from the parameter, but job and version come from the filter, which is why the
// keys are asserted before the set is opened and the row added.
void CSetManCtrlIpts::AddRow(int16_t ctrlGrp, int16_t cktNo, uint8_t state) {
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CtrlGrp = ctrlGrp;
  m_State = state;
  m_IptCkt = cktNo;
  Update();
}

bool CSetManCtrlIpts::DeleteCkt(int16_t ctrlGrp, int16_t cktNo, uint8_t state) {
  return DeleteGroupCkt(*this, "IptCkt", ctrlGrp, cktNo, state);
}

CSetManCtrlOpts::CSetManCtrlOpts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetManCtrlOpts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CtrlGrp]", m_CtrlGrp);
  DFX_Byte(pFX, "[State]", m_State);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  DFX_Bool(pFX, "[TurnOn]", m_TurnOn);
}

bool CSetManCtrlOpts::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ctrlGrp) {
  m_nCurrentGroup = ctrlGrp;
  return OpenVersion(jobID, versionNo);
}

// Leaves m_nCurrentGroup as it is, so later AddOutput calls still go to the group chosen by
// OpenGroup.
void CSetManCtrlOpts::AddGroupOpt(int16_t ctrlGrp, int16_t cktNo, uint8_t state, bool turnOn) {
  theApp.Trace("CSetManCtrlOpts::AddGroupOpt: CktNo %i, CtrlGrp %i, State %i\n", cktNo, ctrlGrp, state);
  AddRow(ctrlGrp, cktNo, state, turnOn);
}

void CSetManCtrlOpts::AddOutput(int16_t cktNo, uint8_t state, bool turnOn) {
  theApp.Trace("CSetManCtrlOpts::AddOutput: CktNo %i, State %i\n", cktNo, state);
  AddRow(m_nCurrentGroup, cktNo, state, turnOn);
}

void CSetManCtrlOpts::AddRow(int16_t ctrlGrp, int16_t cktNo, uint8_t state, bool turnOn) {
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CtrlGrp = ctrlGrp;
  m_State = state;
  m_OptCkt = cktNo;
  m_TurnOn = turnOn;
  Update();
}

// TurnOn plays no part in the match: a row is found by circuit, group and state, whichever way it
// switches the output.
bool CSetManCtrlOpts::DeleteCkt(int16_t ctrlGrp, int16_t cktNo, uint8_t state) {
  return DeleteGroupCkt(*this, "OptCkt", ctrlGrp, cktNo, state);
}
