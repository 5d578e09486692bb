#include "database/recordsets/SetBypGrp.h"

#include "core/ZQStrings.h"
#include "database/recordsets/SetVisitor.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"

CSetBypGrp::CSetBypGrp(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetBypGrp::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[BypGrpNo]", m_BypGrpNo);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Short(pFX, "[LEDGrp]", m_LEDGrp);
}

int16_t CSetBypGrp::AddGroup(const std::string& tag, int16_t ledGrp) {
  theApp.Trace("CSetBypGrp::AddGroup  Tag %s, LEDGrpNo %d\n", tag.c_str(), ledGrp);
  ZQASSERT_KEYS(*this);
  const auto bypGrpNo = static_cast<int16_t>(GetMaxGroupNo() + 1);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_BypGrpNo = bypGrpNo;
  m_Tag = tag;
  m_LEDGrp = ledGrp;
  Update();
  return bypGrpNo;
}

int16_t CSetBypGrp::GetMaxGroupNo() {
  CSetBypGrp groups(GetZQDatabase());
  if (!groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "BypGrpNo DESC")) return 0;
  return groups.m_BypGrpNo;
}

void CSetBypGrp::FindGroup(int16_t bypGrpNo) {
  // A group the user was shown that is gone: another program deleted it.
  if (!FindFirstInt("BypGrpNo", bypGrpNo)) throw CZQShownGate::Refusal(ZQFormat("Bypass group %d", bypGrpNo));
}

void CSetBypGrp::ChangeLEDGrp(int16_t bypGrpNo, int16_t ledGrp) {
  theApp.Trace("CSetBypGrp::ChangeLEDGrp: BypGrpNo %i, new LEDGrp %d\n", bypGrpNo, ledGrp);
  ZQASSERT_KEYS(*this);
  FindGroup(bypGrpNo);
  Edit();
  m_LEDGrp = ledGrp;
  Update();
}

void CSetBypGrp::ChangeTag(int16_t bypGrpNo, const std::string& tag) {
  theApp.Trace("CSetBypGrp::ChangeTag: BypGrpNo %i, new Tag %s\n", bypGrpNo, tag.c_str());
  ZQASSERT_KEYS(*this);
  FindGroup(bypGrpNo);
  Edit();
  m_Tag = tag;
  Update();
}

void CSetBypGrp::DeleteGroup(int16_t bypGrpNo) {
  theApp.Trace("CSetBypGrp::DeleteGroup: BypGrpNo %i\n", bypGrpNo);
  ZQASSERT_KEYS(*this);
  FindGroup(bypGrpNo);
  Delete();
  // The group's member circuits go with it.
  CZQReferenceMap::Get().DeleteNumber(ZQDb(GetZQDatabase()),
                                      {"BypGrps", "BypGrpNo", m_nFilterJobID, m_nFilterVersionNo, {}, bypGrpNo},
                                      "CSetBypGrp::DeleteGroup");
}

void CSetBypGrp::Accept(CSetVisitor& visitor) {
  theApp.Trace("CSetBypGrp::Accept\n");
  visitor.VisitBypassGroup(*this);
}
