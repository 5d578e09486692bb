/*
 * Keeps the members of control groups in two parallel record sets, one for inputs and one for
 * outputs, with a row per CktNo, group and state. OpenGroup selects the job and version and
 * remembers a current group. The add methods take job and version from the open filter, so those
 * keys must be set before a row is added. Both classes work alike, except that output rows also
 * carry TurnOn.
 */
#include "database/SetManCtrlCkts.h"

#include "database/ZQSetHelpers.h"

CSetManCtrlIpts::CSetManCtrlIpts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetManCtrlIpts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CtrlGrp]", m_CtrlGrp);
  DFX_Byte(pFX, "[State]", m_State);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
}

bool CSetManCtrlIpts::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ctrlGrp) {
  // The group is not passed to OpenVersion; it is remembered for AddInput, which writes it into
  // new rows.
  m_nCurrentGroup = ctrlGrp;
  return OpenVersion(jobID, versionNo);
}

void CSetManCtrlIpts::AddGroupIpt(int16_t ctrlGrp, int16_t cktNo, uint8_t state) {
  theApp.Trace("CSetManCtrlIpts::AddGroupIpt: CktNo %i, CtrlGrp %i, State %i\n", cktNo, ctrlGrp, state);
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  // AddNew starts the record, so the fields are set after it, and nothing is stored until Update.
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CtrlGrp = ctrlGrp;
  m_State = state;
  m_IptCkt = cktNo;
  Update();
}

void CSetManCtrlIpts::AddInput(int16_t cktNo, uint8_t state) {
  theApp.Trace("CSetManCtrlIpts::AddInput: CktNo %i, State %i\n", cktNo, state);
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  // The group comes from the last OpenGroup, where AddGroupIpt takes it from its caller.
  m_CtrlGrp = m_nCurrentGroup;
  m_State = state;
  m_IptCkt = cktNo;
  Update();
}

bool CSetManCtrlIpts::DeleteCkt(int16_t ctrlGrp, int16_t cktNo, uint8_t state) {
  bool deleted = false;
  // State 255 is a wildcard here, not a value to look for.
  const bool anyState = state == 255;
  bool found = anyState ? FindFirstInt("IptCkt", cktNo, "CtrlGrp", ctrlGrp)
                        : FindFirstInt("IptCkt", cktNo, "CtrlGrp", ctrlGrp, "State", state);
  while (found) {
    theApp.Trace("CSetManCtrlIpts::DeleteCkt: CktNo %i, CtrlGrp %i, State %i\n", cktNo, ctrlGrp, m_State);
    Delete();
    deleted = true;
    // Only the wildcard searches again, from the start: with rows in states 0 and 1, 255 removes
    // both, while state 1 removes one row and stops.
    found = anyState && FindFirstInt("IptCkt", cktNo, "CtrlGrp", ctrlGrp);
  }
  return deleted;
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

void CSetManCtrlOpts::AddGroupOpt(int16_t ctrlGrp, int16_t cktNo, uint8_t state, bool turnOn) {
  theApp.Trace("CSetManCtrlOpts::AddGroupOpt: CktNo %i, CtrlGrp %i, State %i\n", cktNo, ctrlGrp, state);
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

void CSetManCtrlOpts::AddOutput(int16_t cktNo, uint8_t state, bool turnOn) {
  theApp.Trace("CSetManCtrlOpts::AddOutput: CktNo %i, State %i\n", cktNo, state);
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  // Depends on an earlier OpenGroup for the group; AddGroupOpt can add to another group without
  // changing the current one.
  m_CtrlGrp = m_nCurrentGroup;
  m_State = state;
  m_OptCkt = cktNo;
  m_TurnOn = turnOn;
  Update();
}

bool CSetManCtrlOpts::DeleteCkt(int16_t ctrlGrp, int16_t cktNo, uint8_t state) {
  bool deleted = false;
  const bool anyState = state == 255;
  bool found = anyState ? FindFirstInt("OptCkt", cktNo, "CtrlGrp", ctrlGrp)
                        : FindFirstInt("OptCkt", cktNo, "CtrlGrp", ctrlGrp, "State", state);
  while (found) {
    // Traced before the delete, with the found row's own state, since the state argument may be
    // 255.
    theApp.Trace("CSetManCtrlOpts::DeleteCkt: CktNo %i, CtrlGrp %i, State %i\n", cktNo, ctrlGrp, m_State);
    Delete();
    deleted = true;
    // False for a specific state, which ends the loop after one deletion.
    found = anyState && FindFirstInt("OptCkt", cktNo, "CtrlGrp", ctrlGrp);
  }
  return deleted;
}
