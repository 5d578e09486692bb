/*
 * Binds the rows of [JobVersions], converts their GUID text and deletes a version with its
 * correlations. Whether the database has GUID columns decides three things that must agree: the
 * column count, the fields exchanged and whether the GUID methods touch m_VersionGUID. CSetJob
 * reads its own GUID column through ZQParseGUIDColumn as well.
 */
#include "database/recordsets/SetJobVersion.h"

#include <string_view>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"

CZQGUID ZQParseGUIDColumn(const std::string& text, const char* where) {
  std::string_view t(text);
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  if (t.empty()) return CZQGUID::Null();
  CZQGUID guid = CZQGUID::Null();
  if (CZQGUID::TryParse(t, true, guid)) return guid;
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
  if (t.size() == 38 && t.front() == '{' && t.back() == '}' && t[9] == '-' && t[14] == '-' && t[19] == '-' &&
      t[24] == '-') {
    // Of the 38 characters 36 lie between the braces; dropping the four dashes leaves 32 for the
    // plain parse. A further dash among the digits would make the text too short to be a GUID.
    std::string hex;
    for (char c : t.substr(1, 36))
      if (c != '-') hex += c;
    if (CZQGUID::TryParse(hex, false, guid)) return guid;
  }
  theApp.Trace("%s: \"%s\" is no GUID, taken as the null GUID\n", where, text.c_str());
  return CZQGUID::Null();
}

CSetJobVersion::CSetJobVersion(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  // The count must match the DFX calls in DoFieldExchange: JobID to ChangedBy make 7, VersionGUID
  // is the eighth.
  m_nFields = GetZQDatabase()->HasGUIDColumns() ? 8 : 7;
}

CSetJobVersion::~CSetJobVersion() { Close(); }

void CSetJobVersion::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_DateTime(pFX, "[CreationDate]", m_CreationDate);
  DFX_Text(pFX, "[Description]", m_Description, kDescriptionChars);
  DFX_Byte(pFX, "[Type]", m_Type);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Text(pFX, "[ChangedBy]", m_ChangedBy);
  if (GetZQDatabase()->HasGUIDColumns()) DFX_Text(pFX, "[VersionGUID]", m_VersionGUID);
}

CZQGUID CSetJobVersion::GetVersionGUID() {
  if (!GetZQDatabase()->HasGUIDColumns()) return CZQGUID::Null();
  return ZQParseGUIDColumn(m_VersionGUID, "CSetJobVersion::GetVersionGUID");
}

void CSetJobVersion::SetVersGUID(const CZQGUID& guid) {
  if (!GetZQDatabase()->HasGUIDColumns()) {
    theApp.Trace("CSetJobVersion::SetVersGUID Attempt to set VersGUID for pre V131(21) DB\n");
    return;
  }
  m_VersionGUID = guid.Format();
}

void CSetJobVersion::DeleteJobVersion() {
  const int16_t jobID = m_JobID, versionNo = m_VersionNo;
  theApp.Trace("CSetJobVersion::DeleteJobVersion: Job %i / Version %i\n", jobID, versionNo);
  // The correlations first; every other row of the version follows the
  // version row through the relations of the database.
  CZQDatabase* db = GetZQDatabase();
  // An engine error leaves here as CZQError before Delete is reached, so the version row stays.
  try {
    for (const char* table : {"[IOCorrs]", "[IptOptZnCorrs]", "[OptZnCorrs]"})
      db->Execute(std::string("DELETE FROM ") + table + " WHERE JobID = ?1 AND VersionNo = ?2",
                  {CDaoVariant(jobID), CDaoVariant(versionNo)});
  } catch (const CDaoException& e) {
    throw CZQError::Database(e.GetError(), GetClassName(), e.GetDescription());
  }
  // The set still stands on the deleted row afterwards; CSetJob::DeleteJob relies on this and
  // moves on itself.
  Delete();
}
