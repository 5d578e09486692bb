/*
 * Maps the [DialerConfig] row of a job version to fields and adds that row when the version has
 * none. AddDialer takes the key from the set's job and version filter, which must therefore be
 * filled in before the call.
 */
#include "database/recordsets/SetDialerConfig.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQShownGate.h"

CSetDialerConfig::CSetDialerConfig(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetDialerConfig::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Text(pFX, "[AccountID1]", m_AccountID1);
  DFX_Text(pFX, "[Telephone1]", m_Telephone1);
  DFX_Short(pFX, "[ReportFormat1]", m_ReportFormat1);
  DFX_Text(pFX, "[AccountID2]", m_AccountID2);
  DFX_Text(pFX, "[Telephone2]", m_Telephone2);
  DFX_Short(pFX, "[ReportFormat2]", m_ReportFormat2);
  DFX_Bool(pFX, "[Tone1]", m_Tone1);
  DFX_Bool(pFX, "[Wait1]", m_Wait1);
  DFX_Bool(pFX, "[Tone2]", m_Tone2);
  DFX_Bool(pFX, "[Wait2]", m_Wait2);
  DFX_Byte(pFX, "[AlarmReport]", m_AlarmReport);
  DFX_Byte(pFX, "[SupvReport]", m_SupvReport);
  DFX_Byte(pFX, "[TrblReport]", m_TrblReport);
  DFX_Short(pFX, "[ACLossDelay]", m_ACLossDelay);
  DFX_Short(pFX, "[Retries]", m_Retries);
  DFX_Short(pFX, "[RingDetCount]", m_RingDetCount);
  DFX_Short(pFX, "[AutoTestHour]", m_AutoTestHour);
  DFX_Short(pFX, "[AutoTestMin]", m_AutoTestMin);
  DFX_Bool(pFX, "[CellTest]", m_CellTest);
  DFX_Short(pFX, "[CellTestDay]", m_CellTestDay);
  DFX_Byte(pFX, "[Mode]", m_Mode);
  DFX_Bool(pFX, "[Enable]", m_Enable);
  DFX_Bool(pFX, "[AuxDisc]", m_AuxDisc);
}

// Looks for a row first and throws before anything is added, so a refused call leaves the table as
// it was.
void CSetDialerConfig::AddDialer() {
  theApp.Trace("CSetDialerConfig::AddDialer:\n");
  ZQASSERT(m_nFilterJobID != ZQ_NO_VERSION && m_nFilterVersionNo != ZQ_NO_VERSION);
  {
    // The version has a dialer already: another program added it since the
    // command was offered.
    CSetDialerConfig existing(GetZQDatabase());
    // A second set does the looking, which leaves the position and fields of this one alone.
    if (existing.OpenVersion(m_nFilterJobID, m_nFilterVersionNo)) throw CZQShownGate::Refusal("Dialer");
  }
  // The caller may have given only the filter values; a set that is already open is used as it
  // stands.
  if (!IsOpen()) OpenFiltered();
  AddNew();
  // The key is assigned after AddNew and before Update, so that it goes into the new row.
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  Update();
}
