/*
 * Attaches a source database for the length of one operation, checks that it can serve as a
 * source, and works out which columns two schemas share. An import first constructs the
 * attachment, then checks the attached schema, and then builds its SQL from the common columns.
 * These steps meet in one fixed schema name on one connection, so a connection serves one source
 * file at a time.
 */
#include "database/maintenance/ZQMaintUtil.h"

#include <strings.h>
#include <unistd.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoWorkspace.h"

CZQError ZQEngineError(const CDaoException& e) {
  return CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription());
}

// ---- attachments ----

bool CZQSourceAttachment::CanAttach(CDaoDatabase& db) { return db.CanAttach(); }

bool CZQSourceAttachment::IsAttached(CDaoDatabase& db, const std::string& path) {
  // A null counts as not attached, and so does another file under the same schema name, since the
  // paths are compared.
  const CDaoVariant file =
      db.GetValue("SELECT file FROM pragma_database_list WHERE name = ?1", {CDaoVariant(kZQSourceSchema)});
  return !file.IsNull() && ZQSameFile(file.AsText(), path);
}

// Only the object that really attached the file owns it, so an outer object must outlive the inner
// ones that reuse its attachment. The connection is held by reference and must outlive them all.
CZQSourceAttachment::CZQSourceAttachment(CDaoDatabase& db, const std::string& path) : m_db(db) {
  if (IsAttached(db, path)) return;
  db.Attach(path, kZQSourceSchema, true);
  m_bOwned = true;
}

CZQSourceAttachment::~CZQSourceAttachment() {
  if (!m_bOwned) return;
  // An exception leaving a destructor would end the program, so a failed detach is only traced.
  try {
    m_db.Detach(kZQSourceSchema);
  } catch (const CDaoException& e) {
    theApp.Trace("CZQSourceAttachment: detach failed: %s\n", e.GetDescription().c_str());
  }
}

// ---- source checks and columns ----

std::string ZQQuote(const std::string& name) { return "[" + name + "]"; }

int ZQCheckJobSource(CDaoDatabase& db, const std::string& schema) {
  // Outside the accepted range, so a missing table, an empty one and an engine error all end in
  // the same throw below.
  int version = -1;
  try {
    const SZQTableColumns table = ZQReadTableColumns(db, schema, "SYSDBVersion");
    if (table.isTable && table.Has("VersionNo")) {
      CDaoVariant v = db.GetValue("SELECT max(VersionNo) FROM " + ZQQuote(schema) + ".[SYSDBVersion]");
      if (!v.IsNull()) version = static_cast<int>(v.AsInt());
    }
  } catch (const CDaoException& e) {
    theApp.Trace("ZQCheckJobSource: %s\n", e.GetDescription().c_str());
    version = -1;
  }
  if (!ZQIsSourceVersion(version)) throw CZQError(ZQERR_INCOMPATIBLE_DB_VERSION, "", "");
  return version;
}

std::vector<std::string> ZQCommonColumns(CDaoDatabase& db, const std::string& targetSchema,
                                         const std::string& sourceSchema, const std::string& table) {
  auto target = db.GetTableMeta(targetSchema, table);
  const SZQTableColumns source = ZQReadTableColumns(db, sourceSchema, table);
  if (!target->exists || !target->isTable || !source.isTable)
    throw CZQError::Database(kDaoErrUnknownTable, "CZQDatabase", "No table '" + table + "'");
  // Target columns A, B, C and source columns c, A give A, C: the target's order and spelling.
  std::vector<std::string> columns;
  for (const auto& column : target->columns)
    if (source.Has(column.name)) columns.push_back(column.name);
  return columns;
}

bool SZQTableColumns::Has(const std::string& name) const {
  for (const std::string& column : columns)
    if (strcasecmp(column.c_str(), name.c_str()) == 0) return true;
  return false;
}

SZQTableColumns ZQReadTableColumns(CDaoDatabase& db, const std::string& schema, const std::string& table) {
  SZQTableColumns result;
  if (strcasecmp(schema.c_str(), "main") == 0) {
    // The connection's own file: what the layer knows of it is current.
    auto meta = db.GetTableMeta("main", table);
    result.isTable = meta->exists && meta->isTable;
    if (result.isTable)
      for (const auto& column : meta->columns) result.columns.push_back(column.name);
    return result;
  }
  const CDaoParams name{CDaoVariant(table)};
  const CDaoVariant type = db.GetValue("SELECT type FROM " + ZQQuote(schema) +
                                           ".sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')",
                                       name);
  result.isTable = !type.IsNull() && type.AsText() == "table";
  if (!result.isTable) return result;
  // One value: the names joined by a character that no name of a job table holds.
  const CDaoVariant names = db.GetValue("SELECT group_concat(name, char(10)) FROM pragma_table_info(?1, ?2)",
                                        {CDaoVariant(table), CDaoVariant(schema)});
  const std::string text = names.IsNull() ? std::string() : names.AsText();
  // For "JobID\nIndex" (11 characters) the pieces are 0 to 5 and 6 to 11; begin then becomes 12
  // and the loop ends.
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    result.columns.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return result;
}

// ---- files ----

void ZQRemoveDatabaseFile(const std::string& path) {
  unlink(path.c_str());
  // SQLite could take a leftover journal for that of a new database at the same path.
  unlink((path + "-journal").c_str());
}
