/*
 * Stores the intervals of a job version in [Intervals] and adds, deletes and selects them. A new
 * interval takes the highest number in use plus one, so the numbering stays free of gaps only
 * because DeleteInterval has the later numbers moved down. AddInterval works on the job and
 * version held in the filter keys, while DeleteInterval is static and opens a set of its own.
 */
#include "database/recordsets/SetIntervals.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQShownGate.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "products/ZQProductLimits.h"

CSetIntervals::CSetIntervals(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetIntervals::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[IntervalNo]", m_IntervalNo);
  DFX_Byte(pFX, "[Type]", m_Type);
  DFX_Short(pFX, "[StartMin]", m_StartMin);
  DFX_Short(pFX, "[StartHr]", m_StartHr);
  DFX_Short(pFX, "[StartDay]", m_StartDay);
  DFX_Short(pFX, "[StartMon]", m_StartMon);
  DFX_Short(pFX, "[StartYr]", m_StartYr);
  DFX_Short(pFX, "[StartDow]", m_StartDow);
  DFX_Short(pFX, "[EndMin]", m_EndMin);
  DFX_Short(pFX, "[EndHr]", m_EndHr);
  DFX_Short(pFX, "[EndDay]", m_EndDay);
  DFX_Short(pFX, "[EndMon]", m_EndMon);
  DFX_Short(pFX, "[EndYr]", m_EndYr);
  DFX_Short(pFX, "[EndDow]", m_EndDow);
}

int16_t CSetIntervals::AddInterval(uint8_t type) {
  theApp.Trace("CSetIntervals::AddInterval: Type %i\n", type);
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  CZQDatabase* db = GetZQDatabase();
  int intervalNo = 0;
  {
    CSetIntervals last(db);
    // Sorted downwards, the first row holds the highest number; a version without intervals leaves
    // 0. The separate set keeps the rows and position of this one untouched.
    if (last.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "IntervalNo DESC")) intervalNo = last.m_IntervalNo + 1;
  }
  {
    // The limit counts the intervals plus one.
    const int limit = ZQGetVersionLimit(db, m_nFilterJobID, m_nFilterVersionNo, ZQLimit::MAX_INTERVALS_PLUS_ONE);
    // With a limit of 5, numbers 0 to 3 pass and number 4 is refused, so four intervals fit.
    // Checking before AddNew means a refusal leaves no half-filled row in the edit buffer.
    if (!CZQProductLimits::IsNoLimit(limit) && intervalNo >= limit - 1)
      throw CZQError(ZQERR_MAX_INTERVALS, std::to_string(limit - 1), "");
  }
  if (!IsOpen()) OpenFiltered();
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_IntervalNo = static_cast<int16_t>(intervalNo);
  m_Type = type;
  Update();
  return static_cast<int16_t>(intervalNo);
}

void CSetIntervals::DeleteInterval(int16_t jobID, int16_t versionNo, int16_t intervalNo, CZQDatabase* pDatabase) {
  theApp.Trace("CSetIntervals::DeleteInterval: Interval %i\n", intervalNo);
  CZQDatabase* db = pDatabase ? pDatabase : theApp.GetDatabase();
  CSetIntervals intervals(db);
  intervals.OpenVersion(jobID, versionNo, "IntervalNo");
  // An interval the user was shown that is gone: another program deleted it.
  if (!intervals.FindFirstInt("IntervalNo", intervalNo))
    throw CZQShownGate::Refusal(ZQFormat("Interval %d", intervalNo));
  // The search only proves that the interval exists; the set is closed before the reference map
  // changes the rows it was reading.
  intervals.Close();
  CZQReferenceMap::Get().DeleteAndRenumber(*db, {"Intervals", "IntervalNo", jobID, versionNo, {}, intervalNo},
                                           "CSetIntervals::DeleteInterval");
}

bool CSetIntervals::OpenType(int16_t jobID, int16_t versionNo, uint8_t type) {
  return OpenVersion(jobID, versionNo, "", ZQFormat("Type = %i", type));
}
