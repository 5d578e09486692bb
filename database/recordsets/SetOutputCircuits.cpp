/*
 * Adds and deletes the output circuits of a job version and checks their number against product
 * limits. Circuits are numbered from 0 without gaps, so the next number equals the count, and the
 * limit tests rely on that. Adding uses the set's job and version filter, while deleting and
 * checking take their keys as arguments and work on recordsets of their own. Deletion leaves both
 * the circuit and the renumbering to the reference map, which keeps the numbering closed.
 */
#include "database/recordsets/SetOutputCircuits.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "products/ZQProductLimits.h"
#include "database/recordsets/ZQShownGate.h"

CSetOutputCircuits::CSetOutputCircuits(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetOutputCircuits::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Short(pFX, "[DevAddr]", m_DevAddr);
  DFX_Short(pFX, "[DevType]", m_DevType);
  DFX_Byte(pFX, "[ProcessType]", m_ProcessType);
  DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Bool(pFX, "[NonCoded]", m_NonCoded);
  DFX_Bool(pFX, "[AuxReset]", m_AuxReset);
  DFX_Short(pFX, "[Delay]", m_Delay);
  DFX_Bool(pFX, "[ClassA]", m_ClassA);
  DFX_Bool(pFX, "[LEDOff]", m_LEDOff);
  DFX_Short(pFX, "[PrimDevAddr]", m_PrimDevAddr);
  DFX_Byte(pFX, "[DevOptions]", m_DevOptions);
}

int16_t CSetOutputCircuits::AddCircuit(uint8_t loopNo, int16_t devAddr, int16_t devType, uint8_t processType,
                                       uint8_t devOptions, int16_t primDevAddr, bool silenceable, bool nonCoded,
                                       bool auxReset, const char* tag, int16_t delay, bool classA, bool ledOff) {
  theApp.Trace("CSetOutputCircuits::AddCircuit: Loop %i, DevAddr %i\n", loopNo, devAddr);
  // The new row takes its keys from the filter, so the set must be bound to a job and a version
  // first.
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  CZQDatabase* db = GetZQDatabase();
  // Kept as int so that a highest number of 32767 gives 32768 for the limit test and does not
  // wrap.
  int cktNo = 0;
  {
    // The inner block ends the life of this helper set before the circuit is added through the set
    // itself.
    CSetOutputCircuits last(db);
    if (last.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "CktNo DESC")) cktNo = last.m_CktNo + 1;
  }
  {
    const int maxCircuits = ZQGetVersionLimit(db, m_nFilterJobID, m_nFilterVersionNo, ZQLimit::MAX_OPT_CKTS);
    // With a limit of 100, number 99 is the last one accepted and 100 throws. The test comes
    // before AddNew, so a refused circuit leaves no half-made row.
    if (!CZQProductLimits::IsNoLimit(maxCircuits) && cktNo >= maxCircuits)
      throw CZQError(ZQERR_MAX_CIRCUITS, std::to_string(maxCircuits), "");
  }
  if (!IsOpen()) OpenFiltered();
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CktNo = static_cast<int16_t>(cktNo);
  m_LoopNo = loopNo;
  m_DevAddr = devAddr;
  m_DevType = devType;
  m_ProcessType = processType;
  m_Silenceable = silenceable;
  // A null tag is stored as an empty string.
  m_Tag = tag ? tag : "";
  m_NonCoded = nonCoded;
  m_AuxReset = auxReset;
  m_Delay = delay;
  m_ClassA = classA;
  m_LEDOff = ledOff;
  m_PrimDevAddr = primDevAddr;
  m_DevOptions = devOptions;
  Update();
  return static_cast<int16_t>(cktNo);
}

void CSetOutputCircuits::DeleteCircuit(int16_t jobID, int16_t versionNo, int16_t cktNo, CZQDatabase* pDatabase) {
  theApp.Trace("CSetOutputCircuits::DeleteCircuit: CktNo %i\n", cktNo);
  // Without a database the application's own is used; it is resolved here because the map takes a
  // reference.
  CZQDatabase* db = pDatabase ? pDatabase : theApp.GetDatabase();
  CSetOutputCircuits circuits(db);
  circuits.OpenVersion(jobID, versionNo, "CktNo");
  // The search only proves that the circuit exists; an unknown number throws before anything is
  // changed.
  if (!circuits.FindFirstInt("CktNo", cktNo)) throw CZQShownGate::Refusal(ZQFormat("Output circuit %i", cktNo));
  // The set is closed without deleting the row, since the map below removes the circuit itself.
  // With circuits 0 to 5, deleting 2 turns 3, 4 and 5 into 2, 3 and 4.
  circuits.Close();
  // The circuit goes with the rows that name it (correlations, proving
  // groups, group members ...); later circuits move down by one, with every
  // row that names them.
  CZQReferenceMap::Get().DeleteAndRenumber(*db, {"OutputCircuits", "CktNo", jobID, versionNo, {}, cktNo},
                                           "CSetOutputCircuits::DeleteCircuit");
}

// The keys are those of the current row, so the set must stand on the circuit to delete.
void CSetOutputCircuits::DeleteThisCircuit() { DeleteCircuit(m_JobID, m_VersionNo, m_CktNo, GetZQDatabase()); }

bool CSetOutputCircuits::CheckMaxCircuits(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                                          CZQDatabase* pDatabase) {
  CSetOutputCircuits last(pDatabase);
  // The highest number is compared, not the count: with a limit of 100, circuits 0 to 99 pass and
  // a circuit 100 throws. A version without circuits counts as 0.
  const int highest = last.OpenVersion(jobID, versionNo, "CktNo DESC") ? last.m_CktNo : 0;
  // The limit follows the product and system type passed in, not those stored for the version, so
  // a version can be tested against another type.
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_OPT_CKTS, productType, systemType, -1);
  if (!CZQProductLimits::IsNoLimit(limit) && highest >= limit)
    throw CZQError(ZQERR_SYSTEM_CIRCUIT_LIMIT, std::to_string(limit), "");
  // The result is true whenever the method returns; a reached limit is reported by the exception
  // alone.
  return true;
}
