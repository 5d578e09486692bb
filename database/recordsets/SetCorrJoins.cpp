/*
 * Reads rows of three correlation tables together with the output circuit, switch input or output
 * zone that has the same number in the same job version. Each set names its two tables in
 * GetDefaultSQL, pairs their rows by the condition from GetJoinSQL and receives the columns in
 * DoFieldExchange. Partner columns of output circuits and switch inputs are bound by two shared
 * structs, so the sets joined to the same partner list them once.
 */
#include "database/recordsets/SetCorrJoins.h"

// JobID and VersionNo carry the table name because both joined tables have them; the plain names
// work only while no other table of the join has a column so named.
void SZQJoinedOutput::Exchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[OutputCircuits].[JobID]", m_OutputCircuitsJobID);
  DFX_Short(pFX, "[OutputCircuits].[VersionNo]", m_OutputCircuitsVersionNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Short(pFX, "[DevAddr]", m_DevAddr);
  DFX_Short(pFX, "[DevType]", m_DevType);
}

void SZQJoinedSwitch::Exchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[SwInputs].[JobID]", m_SwInputsJobID);
  DFX_Short(pFX, "[SwInputs].[VersionNo]", m_SwInputsVersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  // Qualified because the correlation tables joined with [SwInputs] have an IptCkt as well.
  DFX_Short(pFX, "[SwInputs].[IptCkt]", m_SwInputsIptCkt);
}

CSetIOCorrsOpt::CSetIOCorrsOpt(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// Circuit numbers repeat between versions, so all three comparisons are needed: without the first
// two, output 5 of one version would also pair with the correlations to output 5 of others.
std::string CSetIOCorrsOpt::GetJoinSQL() const {
  return " IOCorrs.JobID     = OutputCircuits.JobID  AND IOCorrs.VersionNo = OutputCircuits.VersionNo  AND "
         "IOCorrs.OptCkt    = OutputCircuits.CktNo ";
}

void CSetIOCorrsOpt::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[IOCorrs].[JobID]", m_IOCorrsJobID);
  DFX_Short(pFX, "[IOCorrs].[VersionNo]", m_IOCorrsVersionNo);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  // The struct is a separate base class with its own exchange; without this call its fields would
  // keep their initial zeros.
  SZQJoinedOutput::Exchange(pFX);
}

CSetIOCorrsSwInputs::CSetIOCorrsSwInputs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetIOCorrsSwInputs::GetJoinSQL() const {
  return " IOCorrs.JobID     = SwInputs.JobID  AND IOCorrs.VersionNo = SwInputs.VersionNo  AND "
         "IOCorrs.IptCkt    = SwInputs.IptCkt ";
}

void CSetIOCorrsSwInputs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[IOCorrs].[JobID]", m_IOCorrsJobID);
  DFX_Short(pFX, "[IOCorrs].[VersionNo]", m_IOCorrsVersionNo);
  DFX_Short(pFX, "[IOCorrs].[IptCkt]", m_IOCorrsIptCkt);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  SZQJoinedSwitch::Exchange(pFX);
}

CSetIptOptZnCorrsOpt::CSetIptOptZnCorrsOpt(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// The zone number is compared with a circuit number: a row with OptZnCkt 12 pairs with output
// circuit 12 of its version.
std::string CSetIptOptZnCorrsOpt::GetJoinSQL() const {
  return " IptOptZnCorrs.JobID     = OutputCircuits.JobID  AND IptOptZnCorrs.VersionNo = OutputCircuits.VersionNo  "
         "AND IptOptZnCorrs.OptZnCkt    = OutputCircuits.CktNo ";
}

void CSetIptOptZnCorrsOpt::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[IptOptZnCorrs].[JobID]", m_IptOptZnCorrsJobID);
  DFX_Short(pFX, "[IptOptZnCorrs].[VersionNo]", m_IptOptZnCorrsVersionNo);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Short(pFX, "[OptZnCkt]", m_OptZnCkt);
  SZQJoinedOutput::Exchange(pFX);
}

CSetIptOptZnCorrsSwInputs::CSetIptOptZnCorrsSwInputs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetIptOptZnCorrsSwInputs::GetJoinSQL() const {
  return " IptOptZnCorrs.JobID     = SwInputs.JobID  AND IptOptZnCorrs.VersionNo = SwInputs.VersionNo  AND "
         "IptOptZnCorrs.IptCkt    = SwInputs.IptCkt ";
}

void CSetIptOptZnCorrsSwInputs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[IptOptZnCorrs].[JobID]", m_IptOptZnCorrsJobID);
  DFX_Short(pFX, "[IptOptZnCorrs].[VersionNo]", m_IptOptZnCorrsVersionNo);
  DFX_Short(pFX, "[IptOptZnCorrs].[IptCkt]", m_IptOptZnCorrsIptCkt);
  DFX_Short(pFX, "[OptZnCkt]", m_OptZnCkt);
  SZQJoinedSwitch::Exchange(pFX);
}

CSetOptZnCorrsOutputs::CSetOptZnCorrsOutputs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// The member is matched, not the zone it belongs to: a row with OptCkt 7 and OptZnCkt 3 needs an
// output zone numbered 7.
std::string CSetOptZnCorrsOutputs::GetJoinSQL() const {
  return " OptZnCorrs.JobID = OutputZones.JobID  AND OptZnCorrs.VersionNo = OutputZones.VersionNo  AND "
         "OptZnCorrs.OptCkt = OutputZones.CktNo ";
}

// Nothing of [OutputZones] is bound; that table only decides which rows appear.
void CSetOptZnCorrsOutputs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[OptZnCorrs].[JobID]", m_JobID);
  DFX_Short(pFX, "[OptZnCorrs].[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  DFX_Short(pFX, "[OptZnCkt]", m_OptZnCkt);
}
