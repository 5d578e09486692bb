/*
 * Holds a query's text and parameter values between Open or Create and Close, and runs that text
 * on the database. SetParamValue accepts only names found in the text, and Execute binds the
 * values it kept. Create works in memory alone; the query is stored when Append is called.
 */
#include "platform/dao/DaoQueryDef.h"

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/internal/DaoSqlText.h"
#include "platform/dao/internal/DaoStatement.h"

void CDaoQueryDef::Open(const std::string& name) {
  if (!m_pDatabase) throw CDaoException(kDaoErrObjectClosed, kDaoSrcQueryDef, "No database");
  // Read before any other member changes, so an unknown name throws and leaves the query held
  // until then intact.
  m_strSQL = m_pDatabase->GetQueryDefSQL(name);
  m_strName = name;
  m_params.clear();
  m_bOpen = true;
}

void CDaoQueryDef::Create(const std::string& name, const std::string& sql) {
  m_strName = name;
  m_strSQL = sql;
  m_params.clear();
  m_bOpen = true;
}

void CDaoQueryDef::Append() {
  if (!m_bOpen || !m_pDatabase) throw CDaoException(kDaoErrObjectClosed, kDaoSrcQueryDef, "The query is not open");
  m_pDatabase->CreateQueryDef(m_strName, m_strSQL);
}

void CDaoQueryDef::Close() {
  m_bOpen = false;
  m_params.clear();
}

std::vector<std::string> CDaoQueryDef::GetParameterNames() const {
  std::vector<std::string> names;
  for (const auto& tok : DaoTokenize(m_strSQL)) {
    if (tok.kind != SDaoToken::kNamedParam) continue;
    bool known = false;
    // Names differing only in case are one parameter: a text with :Tag and then :TAG yields just
    // Tag.
    for (const auto& n : names) known = known || DaoEqualNoCase(n, tok.text);
    if (!known) names.push_back(tok.text);
  }
  return names;
}

void CDaoQueryDef::SetParamValue(const std::string& name, const CDaoVariant& value) {
  const std::string plain = DaoUnquote(name);
  for (const auto& n : GetParameterNames()) {
    if (DaoEqualNoCase(n, plain)) {
      // Stored under the text's first spelling, so setting "TAG" and later "tag" overwrites one
      // entry.
      m_params[n] = value;
      return;
    }
  }
  throw CDaoException(kDaoErrItemNotFound, kDaoSrcQueryDef,
                      "Item not found in this collection: parameter '" + name + "' of query '" + m_strName + "'");
}

CDaoVariant CDaoQueryDef::GetParamValue(const std::string& name) const {
  const std::string plain = DaoUnquote(name);
  // Only values already set are searched, so a parameter still without one throws too.
  for (const auto& [n, v] : m_params)
    if (DaoEqualNoCase(n, plain)) return v;
  throw CDaoException(kDaoErrItemNotFound, kDaoSrcQueryDef, "Item not found in this collection: parameter '" + name + "'");
}

int CDaoQueryDef::Execute() {
  if (!m_bOpen || !m_pDatabase) throw CDaoException(kDaoErrObjectClosed, kDaoSrcQueryDef, "The query is not open");
  CDaoSqlBuilder b;
  b.Jet(m_strSQL);
  CDaoStatement stmt(*m_pDatabase, b.Text(), kDaoSrcQueryDef);
  stmt.BindSlots(b.Slots(), &m_params);
  while (stmt.Step()) {
  }
  stmt.Reset();
  m_pDatabase->NoteDataChanged();
  // SQLite's changes() counts the latest completed INSERT, UPDATE or DELETE on this connection, so
  // no other write may come between.
  return static_cast<int>(m_pDatabase->GetValue("SELECT changes()").AsInt());
}
