/*
 * Maps a [DisplayCkts] row to fields: its job version, CPU and circuit, and the message number,
 * queue and group stored for them.
 */
#include "database/recordsets/SetDisplayCkts.h"

CSetDisplayCkts::CSetDisplayCkts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetDisplayCkts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Long(pFX, "[MsgNo]", m_MsgNo);
  DFX_Byte(pFX, "[Queue]", m_Queue);
  DFX_Short(pFX, "[GrpNo]", m_GrpNo);
}
