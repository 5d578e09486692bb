/*
 * Adds custom display messages to a job version and deletes them together with the display rows
 * that name them. A new message takes its number from the highest one stored, and a deletion
 * leaves the other numbers as they are. Deleting first clears the display list that matches the
 * message type, then has the reference map remove whatever still names the number.
 */
#include "database/recordsets/SetMessages.h"

#include <cstdio>

#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQStrings.h"

CSetMessages::CSetMessages(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetMessages::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Long(pFX, "[MsgNo]", m_MsgNo);
  DFX_Text(pFX, "[Message]", m_Message);
  DFX_Short(pFX, "[MsgType]", m_MsgType);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
}

int32_t CSetMessages::AddMessage(uint8_t cpuNo, int16_t msgType, const std::string& message) {
  theApp.Trace("CSetMessages::AddMessage Type %i\n", msgType);
  ZQASSERT_KEYS(*this);
  CSetMessages messages(GetZQDatabase());
  int32_t msgNo = 0;
  // With messages 0 to 5, the next is 6 even if 3 was deleted earlier. Deleting 5 itself makes 5
  // free again, so rows left naming a deleted message could come to show a new one.
  if (messages.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "MsgNo DESC")) msgNo = messages.m_MsgNo + 1;
  messages.Close();
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_MsgNo = msgNo;
  m_Message = message;
  m_MsgType = msgType;
  m_CPUNo = cpuNo;
  Update();
  return msgNo;
}

void CSetMessages::DeleteThisMsg() { DeleteMsg(m_JobID, m_VersionNo, m_MsgNo, GetZQDatabase()); }

namespace {

// TSet is the display list to clear; it needs OpenVersion with a filter and a MsgNo column.
template <class TSet>
void DeleteDisplayRows(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int32_t msgNo) {
  char filter[32];
  std::snprintf(filter, sizeof filter, "MsgNo = %i", msgNo);
  TSet rows(pDatabase);
  // OpenVersion gives false when no row matches, and the loop is then skipped. MoveNext follows
  // each Delete because a deleted DAO record stays current until the set moves.
  for (bool any = rows.OpenVersion(jobID, versionNo, std::string(), filter); any && !rows.IsEOF(); rows.MoveNext())
    rows.Delete();
}

}  // namespace

void CSetMessages::DeleteMsg(int16_t jobID, int16_t versionNo, int32_t msgNo, CZQDatabase* pDatabase) {
  theApp.Trace("CSetMessages::DeleteMsg: MsgNo %i\n", msgNo);
  CSetMessages messages(pDatabase);
  messages.OpenVersion(jobID, versionNo, "MsgNo");
  if (!messages.FindFirstInt("MsgNo", msgNo)) throw CZQShownGate::Refusal(ZQFormat("Message %i", msgNo));
  // The type is copied before the row is deleted, since it picks the display list afterwards.
  const int16_t msgType = messages.m_MsgType;
  messages.Delete();
  switch (msgType) {
    case 0:
      DeleteDisplayRows<CSetDisplayIptCkts>(pDatabase, jobID, versionNo, msgNo);
      break;
    case 1:
      DeleteDisplayRows<CSetDisplayOptCkts>(pDatabase, jobID, versionNo, msgNo);
      break;
    default:
      // Older jobs hold "Man Ctrl" messages (type 2): no list of their own
      // type shows them, and the sweep below takes any row that names them.
      break;
  }
  // No display row may keep naming the message, whatever list it is in.
  CZQReferenceMap::Get().DeleteNumber(ZQDb(pDatabase), {"Messages", "MsgNo", jobID, versionNo, {}, msgNo},
                                      "CSetMessages::DeleteMsg");
}
