/*
 * Keeps the lists of input and output circuits shown by display CPUs. The two sets have the same
 * fields but no common base that declares them, so their work is done by templates that take
 * either set. Adding and the sharing test both rely on the job and version filter of the set
 * passed in.
 */
#include "database/recordsets/SetDisplayCktLists.h"

#include <cstdio>

#include "database/recordsets/ZQSetHelpers.h"

namespace {

template <class TSet>
void Bind(CDaoFieldExchange* pFX, TSet& rs) {
  DFX_Short(pFX, "[JobID]", rs.m_JobID);
  DFX_Short(pFX, "[VersionNo]", rs.m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", rs.m_CPUNo);
  DFX_Short(pFX, "[CktNo]", rs.m_CktNo);
  DFX_Long(pFX, "[MsgNo]", rs.m_MsgNo);
}

// The new row's key comes from the filter, not from the row the set stood on before.
template <class TSet>
void AddRow(TSet& rs, uint8_t cpuNo, int16_t cktNo, int32_t msgNo) {
  ZQASSERT_JOBKEY(rs);
  ZQEnsureOpen(rs);
  rs.AddNew();
  rs.m_JobID = rs.m_nFilterJobID;
  rs.m_VersionNo = rs.m_nFilterVersionNo;
  rs.m_CPUNo = cpuNo;
  rs.m_CktNo = cktNo;
  rs.m_MsgNo = msgNo;
  rs.Update();
}

template <class TSet>
bool MsgShared(TSet& rs, int32_t msgNo) {
  ZQASSERT_JOBKEY(rs);
  // Large enough for any value: 7 characters of text, at most 11 of number and the terminator make
  // 19.
  char filter[32];
  std::snprintf(filter, sizeof filter, "MsgNo= %i", msgNo);
  TSet users(rs.GetZQDatabase());
  // The CPU is that of the current row, so the set must stand on a row of the display in question.
  // The separate set keeps it there.
  users.OpenCPU(rs.m_nFilterJobID, rs.m_nFilterVersionNo, rs.m_CPUNo, std::string(), filter);
  // When the current row itself carries msgNo it is counted too: 1 means no other row uses the
  // message, 2 means it is shared.
  return ZQCountRows(users) > 1;
}

}  // namespace

CSetDisplayIptCkts::CSetDisplayIptCkts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetDisplayIptCkts::DoFieldExchange(CDaoFieldExchange* pFX) { Bind(pFX, *this); }

void CSetDisplayIptCkts::AddDisplayIpt(uint8_t cpuNo, int16_t cktNo, int32_t msgNo) {
  theApp.Trace("CSetDisplayIptCkts::AddDisplayIpt: CPUNo %i, CktNo %i, MsgNo %i\n", cpuNo, cktNo, msgNo);
  AddRow(*this, cpuNo, cktNo, msgNo);
}

bool CSetDisplayIptCkts::IsMsgShared(int32_t msgNo) { return MsgShared(*this, msgNo); }

CSetDisplayOptCkts::CSetDisplayOptCkts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetDisplayOptCkts::DoFieldExchange(CDaoFieldExchange* pFX) { Bind(pFX, *this); }

void CSetDisplayOptCkts::AddDisplayOpt(uint8_t cpuNo, int16_t cktNo, int32_t msgNo) {
  theApp.Trace("CSetDisplayOptCkts::AddDisplayOpt: CPUNo %i, CktNo %i, MsgNo %i\n", cpuNo, cktNo, msgNo);
  AddRow(*this, cpuNo, cktNo, msgNo);
}

bool CSetDisplayOptCkts::IsMsgShared(int32_t msgNo) { return MsgShared(*this, msgNo); }
