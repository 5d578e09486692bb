/*
 * Adds, checks and deletes the loops of a job version while keeping their numbers contiguous from
 * 0. AddLoop takes the number after the highest one. DeleteLoop removes the loop's circuits first,
 * one by one, and then leaves the loop row and the renumbering of later loops to CZQReferenceMap.
 * Exceeded limits are reported by CZQError exceptions, not by return values.
 */
#include "database/recordsets/SetLoopConfig.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetVisitor.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "products/ZQProductLimits.h"
#include "database/recordsets/ZQShownGate.h"

CSetLoopConfig::CSetLoopConfig(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetLoopConfig::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Byte(pFX, "[LoopType]", m_LoopType);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Short(pFX, "[APStartAddr]", m_APStartAddr);
}

uint8_t CSetLoopConfig::AddLoop(uint8_t loopType, uint8_t cpuNo) {
  theApp.Trace("CSetLoopConfig::AddLoop: LoopType %i, CPUNo %i\n", loopType, cpuNo);
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  CZQDatabase* db = GetZQDatabase();
  // Stays 0 when the version has no loop yet, so the first loop gets number 0.
  int loopNo = 0;
  {
    // A second recordset looks up the highest number, so the rows and position of this one are not
    // disturbed.
    CSetLoopConfig last(db);
    // Descending order puts the highest number in the first row: with loops 0, 1 and 2 it reads 2,
    // and the new loop becomes 3.
    if (last.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "LoopNo DESC")) loopNo = last.m_LoopNo + 1;
  }
  {
    const int maxLoops = ZQGetVersionLimit(db, m_nFilterJobID, m_nFilterVersionNo, ZQLimit::MAX_LOOPS);
    // Numbers start at 0, so the new number equals the count of existing loops. With a limit of 4,
    // number 3 is accepted and 4 throws, before any row is added.
    if (!CZQProductLimits::IsNoLimit(maxLoops) && loopNo >= maxLoops)
      throw CZQError(ZQERR_MAX_LOOPS, std::to_string(maxLoops), "");
  }
  if (!IsOpen()) OpenFiltered();
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LoopNo = static_cast<uint8_t>(loopNo);
  m_LoopType = loopType;
  m_CPUNo = cpuNo;
  // The start address depends on neither loopType nor cpuNo; each added loop asks for the same
  // limit with the same arguments.
  m_APStartAddr = static_cast<int16_t>(CZQProductLimits::GetProductLimit(ZQLimit::AP_FIRST_SENSOR_ADDR, 3, 3, -1));
  Update();
  return static_cast<uint8_t>(loopNo);
}

// The only normal result is true; a version without loops passes at once.
bool CSetLoopConfig::CheckMaxLoops(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                                   CZQDatabase* pDatabase) {
  CSetLoopConfig loops(pDatabase);
  if (!loops.OpenVersion(jobID, versionNo, "LoopNo DESC")) return true;
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_LOOPS, productType, systemType, -1);
  // Compares the highest existing number, not the next one: with a limit of 4, loops 0 to 3 pass
  // and a loop 4 throws.
  if (!CZQProductLimits::IsNoLimit(limit) && loops.m_LoopNo >= limit)
    throw CZQError(ZQERR_SYSTEM_LOOP_LIMIT, std::to_string(limit), "");
  return true;
}

void CSetLoopConfig::DeleteLoop(int16_t jobID, int16_t versionNo, uint8_t loopNo, CZQDatabase* pDatabase) {
  theApp.Trace("CSetLoopConfig::DeleteLoop: Loop %i\n", loopNo);
  CZQDatabase* db = pDatabase ? pDatabase : theApp.GetDatabase();
  const std::string onLoop = ZQFormat("LoopNo = %i", loopNo);
  // The loop's circuits; each delete renumbers the circuits after it. The
  // switch inputs of the display switches hold loop 0 but belong to their
  // switches: they stay when loop 0 goes.
  {
    const std::string inputsOnLoop = onLoop + ZQFormat(" AND DevType <> %i", CSetInputCircuits::kSwitchInputType);
    CSetInputCircuits inputs(db);
    inputs.OpenVersion(jobID, versionNo, "CktNo");
    while (inputs.FindFirst(inputsOnLoop)) {
      CSetInputCircuits::DeleteCircuit(jobID, versionNo, inputs.m_CktNo, db);
      // The deletion has renumbered later circuits, so the numbers already read are stale. If
      // circuits 5 and 6 are on the loop, deleting 5 turns 6 into 5, and only a reopened set shows
      // that.
      inputs.OpenVersion(jobID, versionNo, "CktNo");
    }
    CSetOutputCircuits outputs(db);
    outputs.OpenVersion(jobID, versionNo, "CktNo");
    // Outputs need no device-type condition; every output on the loop goes.
    while (outputs.FindFirst(onLoop)) {
      CSetOutputCircuits::DeleteCircuit(jobID, versionNo, outputs.m_CktNo, db);
      outputs.OpenVersion(jobID, versionNo, "CktNo");
    }
  }
  {
    CSetLoopConfig loops(db);
    loops.OpenVersion(jobID, versionNo, "LoopNo");
    if (!loops.FindFirstInt("LoopNo", loopNo)) throw CZQShownGate::Refusal(ZQFormat("Loop %i", loopNo));
  }
  // The loop goes with what still names it (its adders); the later loops
  // move down by one, with every row that names them.
  CZQReferenceMap::Get().DeleteAndRenumber(*db, {"LoopConfig", "LoopNo", jobID, versionNo, {}, loopNo},
                                           "CSetLoopConfig::DeleteLoop");
}

// The keys are passed by value, so changes to the current row during the deletion cannot alter
// which loop is meant.
void CSetLoopConfig::DeleteThisLoop() { DeleteLoop(m_JobID, m_VersionNo, m_LoopNo, GetZQDatabase()); }

void CSetLoopConfig::Accept(CSetVisitor& visitor) {
  theApp.Trace("CSetLoopConfig::Accept\n");
  visitor.VisitLoopConfig(*this);
}
