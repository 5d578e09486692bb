#include "database/recordsets/SetCktAdders.h"

#include <algorithm>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSIOAdderTypes.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "resources/ZQStringIds.h"

CSetCktAdders::CSetCktAdders(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetCktAdders::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Byte(pFX, "[AdderNo]", m_AdderNo);
  DFX_Byte(pFX, "[AdderType]", m_AdderType);
}

namespace {
// Adders a loop holds at most: the base loop has one more for its base adder.
int MaxAdders(uint8_t loopNo) { return loopNo == 0 ? 9 : 8; }

// Deletes the circuits of one kind at the addresses first..last of a loop and
// moves the circuits above them down by `count` addresses, with the primary
// addresses that name moved circuits.
template <class TCircuits>
void ShiftLoopCircuits(CZQDatabase* db, int16_t jobID, int16_t versionNo, uint8_t loopNo, int first, int last,
                       int count) {
  std::vector<int16_t> doomed;
  {
    TCircuits circuits(db);
    if (circuits.OpenLoop(jobID, versionNo, loopNo, "DevAddr", ZQFormat("DevAddr >= %i", first))) {
      for (; !circuits.IsEOF(); circuits.MoveNext())
        if (circuits.m_DevAddr <= last) doomed.push_back(circuits.m_CktNo);
    }
  }
  // Highest circuit number first, so that no delete renumbers a circuit still to go.
  std::sort(doomed.rbegin(), doomed.rend());
  for (int16_t cktNo : doomed) TCircuits::DeleteCircuit(jobID, versionNo, cktNo, db);

  TCircuits circuits(db);
  if (!circuits.OpenLoop(jobID, versionNo, loopNo, "DevAddr")) return;
  for (; !circuits.IsEOF(); circuits.MoveNext()) {
    const bool moveAddr = circuits.m_DevAddr > last;
    const bool movePrim = circuits.m_PrimDevAddr != -1 && circuits.m_PrimDevAddr > last;
    if (!moveAddr && !movePrim) continue;
    circuits.Edit();
    if (moveAddr) circuits.m_DevAddr = static_cast<int16_t>(circuits.m_DevAddr - count);
    if (movePrim) circuits.m_PrimDevAddr = static_cast<int16_t>(circuits.m_PrimDevAddr - count);
    circuits.Update();
  }
}

// What the circuits of an I/O adder type are.
struct SAdderCircuits {
  uint8_t adderType;
  bool output;
  int16_t devType;
  uint8_t processType;
};
constexpr SAdderCircuits kAdderCircuits[] = {
    {1, false, 513, 1},
    {2, true, 514, 13},
    {3, true, 515, 15},
};
}  // namespace

namespace {
// The rule of CheckAdderNumbers over the adders of a set sorted by loop and
// adder number.
void CheckNumbering(CSetCktAdders& adders, int16_t jobID, int16_t versionNo) {
  int loopNo = -1;
  int next = 0;
  for (; !adders.IsEOF(); adders.MoveNext()) {
    if (adders.m_LoopNo != loopNo) {
      loopNo = adders.m_LoopNo;
      next = 0;
    }
    if (adders.m_AdderNo != next)
      throw CZQError(ZQERR_NOT_SEQUENTIAL, ZQFormat("[CktAdders] of Job %d, Version %d, LoopNo %d", jobID, versionNo, loopNo),
                     "AdderNo");
    ++next;
  }
}
}  // namespace

void CSetCktAdders::CheckAdderNumbers(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase) {
  CSetCktAdders adders(pDatabase);
  if (adders.OpenVersion(jobID, versionNo, "LoopNo, AdderNo")) CheckNumbering(adders, jobID, versionNo);
}

void CSetCktAdders::CheckLoopAdderNumbers(int16_t jobID, int16_t versionNo, uint8_t loopNo, CZQDatabase* pDatabase) {
  CSetCktAdders adders(pDatabase);
  if (adders.OpenLoop(jobID, versionNo, loopNo, "AdderNo")) CheckNumbering(adders, jobID, versionNo);
}

uint8_t CSetCktAdders::AddAdder(uint8_t adderType) {
  theApp.Trace("CSetCktAdders::AddAdder: Loop %i, Type %i\n", m_nFilterLoopNo, adderType);
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION && m_nFilterLoopNo != 255);
  // A new adder takes the addresses after the last one: on a loop whose
  // numbers have a gap those are no addresses.
  CheckLoopAdderNumbers(m_nFilterJobID, m_nFilterVersionNo, m_nFilterLoopNo, GetZQDatabase());
  int adderNo = 0;
  {
    CSetCktAdders last(GetZQDatabase());
    if (last.OpenLoop(m_nFilterJobID, m_nFilterVersionNo, m_nFilterLoopNo, "AdderNo DESC")) adderNo = last.m_AdderNo + 1;
  }
  const int maxAdders = MaxAdders(m_nFilterLoopNo);
  if (adderNo >= maxAdders) throw CZQError(ZQERR_MAX_IO_ADDERS, std::to_string(maxAdders), "");
  if (!IsOpen()) OpenFiltered();
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LoopNo = m_nFilterLoopNo;
  m_AdderNo = static_cast<uint8_t>(adderNo);
  m_AdderType = adderType;
  Update();
  return static_cast<uint8_t>(adderNo);
}

uint8_t CSetCktAdders::AddAdderCkt(uint8_t adderType, bool classAInputs) {
  theApp.Trace("CSetCktAdders::AddAdderCkt: Loop %i, Type %i, Class A Ipts %s\n", m_nFilterLoopNo, adderType,
               classAInputs ? "true" : "false");
  const SAdderCircuits* kind = nullptr;
  for (const auto& k : kAdderCircuits)
    if (k.adderType == adderType) kind = &k;
  if (!kind) {
    ZQVERIFY_FAILED();
    return 0;
  }
  CZQDatabase* db = GetZQDatabase();
  CSetSYSIOAdderTypes types(db);
  if (!types.FindFirstInt("AdderType", adderType)) ZQVERIFY_FAILED();
  const int count = CSetCktAddersSYS::CktCountOf(adderType, types.m_CktCount, classAInputs);

  const uint8_t loopNo = m_nFilterLoopNo;
  const uint8_t adderNo = AddAdder(adderType);
  CSetCktAddersSYS adders(db);
  adders.OpenLoop(m_nFilterJobID, m_nFilterVersionNo, loopNo, "AdderNo");
  const int first = adders.GetFirstAddressOfAdder(loopNo, adderNo);
  // The adder just added is there and so are those before it: its first
  // address exists. No circuit is ever placed at NOT_FOUND.
  if (first == CSetCktAddersSYS::NOT_FOUND)
    throw CZQError(ZQERR_NOT_SEQUENTIAL, ZQFormat("[CktAdders], LoopNo %d", loopNo), "AdderNo");

  if (kind->output) {
    CSetOutputCircuits outputs(db);
    outputs.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
    for (int i = 0; i < count; ++i)
      outputs.AddCircuit(loopNo, static_cast<int16_t>(first + i), kind->devType, kind->processType, 0, -1, true, false,
                         false, nullptr, 0, false, false);
  } else {
    CSetInputCircuits inputs(db);
    inputs.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
    for (int i = 0; i < count; ++i)
      inputs.AddCircuit(loopNo, static_cast<int16_t>(first + i), kind->devType, kind->processType, 0, 0, -1, true,
                        false, false, 255, 255, 0, 0, nullptr, false, false, -1, -1, false);
  }
  return adderNo;
}

void CSetCktAdders::DeleteAdder(int16_t jobID, int16_t versionNo, uint8_t loopNo, uint8_t adderNo,
                                CZQDatabase* pDatabase) {
  theApp.Trace("CSetCktAdders::DeleteAdder: Loop %i, Adder %i\n", loopNo, adderNo);
  if (loopNo == 0 && adderNo == 0) throw CZQError(ZQERR_BASE_SIGNAL_CIRCUITS, "", "");
  CZQDatabase* db = pDatabase ? pDatabase : theApp.GetDatabase();

  CSetCktAddersSYS adders(db);
  adders.OpenLoop(jobID, versionNo, loopNo, "AdderNo");
  const int first = adders.GetFirstAddressOfAdder(loopNo, adderNo);
  if (first == CSetCktAddersSYS::NOT_FOUND) return;
  const int count = adders.GetCktCount();
  const int last = first + count - 1;

  // The circuits at the adder's addresses go; those after it move down.
  ShiftLoopCircuits<CSetOutputCircuits>(db, jobID, versionNo, loopNo, first, last, count);
  ShiftLoopCircuits<CSetInputCircuits>(db, jobID, versionNo, loopNo, first, last, count);

  // The adder goes; the later adders of the loop move down by one.
  CZQReferenceMap::Get().DeleteAndRenumber(*db, {"CktAdders", "AdderNo", jobID, versionNo, {{"LoopNo", loopNo}}, adderNo},
                                           "CSetCktAdders::DeleteAdder");
}

bool CSetCktAdders::ConfirmLargeSystem(int16_t jobID, int16_t versionNo, uint8_t productType, uint8_t systemType,
                                       CZQDatabase* pDatabase) {
  if (productType != 0 || systemType != 1) return true;
  CSetCktAdders adders(pDatabase);
  if (!adders.OpenVersion(jobID, versionNo, "AdderNo", "( (LoopNo = 0 AND AdderNo > 0) OR LoopNo = 1 )")) return true;
  if (theApp.MessageBoxId(ZQ_IDS_LARGE_SYSTEM_LOOP_IO_CONVERTED, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES)
    throw CZQError(ZQERR_ABORTED, "", "");
  return true;
}
