/*
 * Runs the stored query IptNotCorr for one job version and binds its columns. OpenJob sets the
 * filter and keys first and then passes the query with its parameter to Open.
 */
#include "database/recordsets/SetIptNoCorr.h"

#include "core/ZQError.h"
#include "platform/dao/DaoQueryDef.h"

CSetIptNoCorr::CSetIptNoCorr(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetIptNoCorr::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Short(pFX, "[DevAddr]", m_DevAddr);
  DFX_Byte(pFX, "[ProcessType]", m_ProcessType);
}

bool CSetIptNoCorr::OpenJob(int16_t jobID, int16_t versionNo) {
  // The version's filter over the stored query, which takes the job as JobNum.
  m_strFilter = FormatVersionFilter(jobID, versionNo);
  // A sort order or filter parameters left from an earlier open would otherwise carry over into
  // this one.
  m_strSort.clear();
  m_filterParams.clear();
  m_nFilterJobID = jobID;
  m_nFilterVersionNo = versionNo;
  m_nFilterCPUNo = 255;
  m_nFilterLoopNo = 255;
  CDaoQueryDef query(m_pDatabase);
  try {
    query.Open("IptNotCorr");
    query.SetParamValue("JobNum", CDaoVariant(static_cast<int>(jobID)));
  } catch (const CDaoException& e) {
    throw CZQError::Database(e.GetError(), GetClassName(), e.GetDescription());
  }
  Open(&query);
  // Both flags together mean an empty result, on which MoveFirst would fail.
  if (IsBOF() && IsEOF()) return false;
  MoveFirst();
  return true;
}
