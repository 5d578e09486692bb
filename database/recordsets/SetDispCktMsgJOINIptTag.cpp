/*
 * Reads each [DisplayCkts] row together with the [Messages] row it refers to, so that a circuit's
 * queue, group and message text arrive in one record.
 */
#include "database/recordsets/SetDispCktMsgJOINIptTag.h"

CSetDispCktMsgJOINIptTag::CSetDispCktMsgJOINIptTag(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetDispCktMsgJOINIptTag::GetJoinSQL() const {
  // Message numbers are compared within a job version; the number alone could bring in another
  // version's text.
  return " DisplayCkts.JobID       = Messages.JobID  AND DisplayCkts.VersionNo   = Messages.VersionNo  AND DisplayCkts.MsgNo       = Messages.MsgNo ";
}

void CSetDispCktMsgJOINIptTag::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[DisplayCkts].[JobID]", m_DisplayCktsJobID);
  DFX_Short(pFX, "[DisplayCkts].[VersionNo]", m_DisplayCktsVersionNo);
  DFX_Byte(pFX, "[DisplayCkts].[CPUNo]", m_CPUNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  // MsgNo is in both tables, hence the table name here and on the second copy below.
  DFX_Long(pFX, "[DisplayCkts].[MsgNo]", m_DisplayCktsMsgNo);
  DFX_Byte(pFX, "[Queue]", m_Queue);
  DFX_Short(pFX, "[GrpNo]", m_GrpNo);
  DFX_Short(pFX, "[Messages].[JobID]", m_MessagesJobID);
  DFX_Short(pFX, "[Messages].[VersionNo]", m_MessagesVersionNo);
  DFX_Long(pFX, "[Messages].[MsgNo]", m_MessagesMsgNo);
  DFX_Text(pFX, "[Message]", m_Message);
}
