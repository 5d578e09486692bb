/*
 * Reads the version table through two recordsets, one binding all five columns and one only the
 * number.
 */
#include "database/recordsets/SetSYSDBVersion.h"

CSetSYSDBVersion::CSetSYSDBVersion(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}
// Closes while the object is still of this class; once the base destructor runs, virtual calls no
// longer reach the overrides here.
CSetSYSDBVersion::~CSetSYSDBVersion() { Close(); }

void CSetSYSDBVersion::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Long(pFX, "[VersionNo]", m_VersionNo);
  DFX_Text(pFX, "[By]", m_By);
  DFX_DateTime(pFX, "[Date]", m_Date);
  DFX_Text(pFX, "[Description]", m_Description);
  DFX_Short(pFX, "[IncrVersion]", m_IncrVersion);
}

CSetSYSDBVersion1::CSetSYSDBVersion1(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}
CSetSYSDBVersion1::~CSetSYSDBVersion1() { Close(); }

void CSetSYSDBVersion1::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Long(pFX, "[VersionNo]", m_VersionNo);
}
