// Copies of job data between job versions and databases: CopyJobData along
// the job-table list, CopyJobTable for one table of one version, and
// ImportTable for rows of another database file.
#include <strings.h>

#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQJobTables.h"
#include "database/maintenance/ZQMaintUtil.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoTransaction.h"

namespace {

// CopyJobTable binds the target's JobID and VersionNo itself, so these two names must drop out of
// its column lists, in whatever case a table spells them.
bool IsKeyColumn(const std::string& name) {
  return strcasecmp(name.c_str(), "JobID") == 0 || strcasecmp(name.c_str(), "VersionNo") == 0;
}

bool IsDevType(const std::string& name) { return strcasecmp(name.c_str(), "DevType") == 0; }

// Device types of databases before version 152 are 8-bit codes: the high
// nibble is the family, the low nibble the type within it. Today's codes keep
// the family in the high byte.
long long WidenDevType(long long v) { return (v / 16) * 256 + v % 16; }

// With widen, DevType becomes the SQL form of WidenDevType: a stored 35 gives (35 / 16) * 256 + 35
// % 16 = 512 + 3 = 515. That text is an expression, so it fits a SELECT list but not the column
// list of an INSERT.
std::string JoinColumns(const std::vector<std::string>& columns, bool widen) {
  std::string text;
  for (const std::string& c : columns) {
    if (!text.empty()) text += ", ";
    if (widen && IsDevType(c))
      text += "((" + ZQQuote(c) + " / 16) * 256 + " + ZQQuote(c) + " % 16)";
    else
      text += ZQQuote(c);
  }
  return text;
}

std::vector<std::string> WithoutKeys(std::vector<std::string> columns) {
  std::erase_if(columns, [](const std::string& c) { return IsKeyColumn(c); });
  return columns;
}

}  // namespace

// The hook is optional. CopyJobData calls this before Commit, so an exception thrown by the hook
// skips the commit.
void CZQDatabase::MaintStep(const char* step) {
  if (m_fnMaintHook) m_fnMaintHook(step);
}

void CZQDatabase::CopyJobData(int16_t targetJob, int16_t targetVersion, int16_t sourceJob, int16_t sourceVersion,
                              CZQDatabase* source, bool showProgress) {
  theApp.Trace("CZQDatabase::CopyJobData: Importing Job %d-%02d as Job %d-%02d\n", sourceJob, sourceVersion,
               targetJob, targetVersion);
  // A null source means a copy between versions inside this database.
  CZQDatabase& src = source ? *source : *this;
  CDaoDatabase& db = GetDaoDatabase();
  try {
    int sourceDbVersion = GetDbVersion();
    if (&src != this) {
      sourceDbVersion = src.GetDbVersion();
      // Refused before the transaction begins, so an unsuitable source leaves nothing written.
      if (!ZQIsSourceVersion(sourceDbVersion)) throw CZQError(ZQERR_INCOMPATIBLE_DB_VERSION, "", "");
    }
    // Rows of another database file are read through an attachment when one
    // can be made here (not inside a caller's transaction), else row by row.
    std::optional<CZQSourceAttachment> attachment;
    // The attachment has to be made before the transaction below, because an open transaction
    // rules out a new attachment. The second test lets a file that an outer operation attached be
    // used even then.
    if (&src != this &&
        (CZQSourceAttachment::CanAttach(db) || CZQSourceAttachment::IsAttached(db, src.GetPath()))) {
      attachment.emplace(db, src.GetPath());
      ZQCheckJobSource(db, kZQSourceSchema);
    }
    // ImportAttached copies JobID and VersionNo as they stand and does not widen DevType, so it
    // may be used only when keys and database versions agree on both sides.
    const bool wholeTable = attachment && targetJob == sourceJob && targetVersion == sourceVersion &&
                            sourceDbVersion == GetDbVersion();
    const std::string filter = ZQFormat("JobID = %i AND VersionNo = %i", sourceJob, sourceVersion);

    CZQDlgAbort progress(true, true, showProgress ? GetProgressParent() : nullptr);
    if (showProgress) progress.Start(144, 0, static_cast<int>(ZQJobTables().size()), 1);

    // Declared after the attachment and so destroyed before it: the transaction object is gone by
    // the time the file is detached.
    CDaoTransaction trans(db);
    for (const SZQJobTable& row : ZQJobTables()) {
      // For a source of version 120, CPUConfig (101) is copied directly, Options (153) goes
      // through its converter, and DialerConfig (121), which has none, is skipped.
      if (sourceDbVersion < row.m_nVersion) {
        if (row.m_pfnConvert)
          (this->*row.m_pfnConvert)(row, targetJob, targetVersion, *this, sourceJob, sourceVersion, src);
      } else if (wholeTable) {
        theApp.Trace("CZQDatabase::ImportTable: importing %s\n", row.m_pszName);
        ImportAttached(row.m_pszName, filter, false);
      } else {
        CopyJobTable(row.m_pszName, targetJob, targetVersion, sourceJob, sourceVersion, src);
      }
      if (showProgress) progress.Step(1);
    }
    MaintStep("copy.tables");
    trans.Commit();
  } catch (const CDaoException& e) {
    throw ZQEngineError(e);
  }
}

// Opens no transaction of its own: in the row-by-row path, a caller that wants all rows or none
// must hold one.
void CZQDatabase::CopyJobTable(const std::string& table, int16_t targetJob, int16_t targetVersion, int16_t sourceJob,
                               int16_t sourceVersion, CZQDatabase& source) {
  theApp.Trace("CZQDatabase::CopyJobTable: copying %s\n", table.c_str());
  const SZQJobTable* row = ZQFindJobTable(table);
  if (!row) throw CZQError::Database(kDaoErrUnknownTable, "CZQDatabase::CopyJobTable", "No job table '" + table + "'");
  const std::string name = row->m_pszName;
  CDaoDatabase& db = GetDaoDatabase();
  try {
    // This still matters after CopyJobData has sent older tables to their converters:
    // AdvProperties dates from 129, so a source of version 140 comes here with 8-bit codes.
    const bool widen = &source != this && source.GetDbVersion() < 152;
    std::string schema;
    // The schema stays empty when the source can be reached only through its own connection.
    if (&source == this)
      schema = "main";
    else if (CZQSourceAttachment::IsAttached(db, source.GetPath()))
      schema = kZQSourceSchema;

    if (!schema.empty()) {
      // One statement inside the database.
      const std::vector<std::string> columns = WithoutKeys(ZQCommonColumns(db, "main", schema, name));
      // Both column lists come from the same vector, so names and values pair by position;
      // widening belongs to the SELECT side alone.
      std::string sql = "INSERT INTO main." + ZQQuote(name) + " ([JobID], [VersionNo]";
      if (!columns.empty()) sql += ", " + JoinColumns(columns, false);
      sql += ") SELECT ?1, ?2";
      if (!columns.empty()) sql += ", " + JoinColumns(columns, widen);
      sql += " FROM " + ZQQuote(schema) + "." + ZQQuote(name) + " WHERE [JobID] = ?3 AND [VersionNo] = ?4";
      db.Execute(sql, {CDaoVariant(targetJob), CDaoVariant(targetVersion), CDaoVariant(sourceJob),
                       CDaoVariant(sourceVersion)});
      return;
    }

    // Between two connections: read the source's rows and add them one by one.
    CDaoDatabase& from = source.GetDaoDatabase();
    auto targetMeta = db.GetTableMeta("main", name);
    auto sourceMeta = from.GetTableMeta("main", name);
    if (!targetMeta->exists || !sourceMeta->exists || !sourceMeta->isTable)
      throw CZQError::Database(kDaoErrUnknownTable, "CZQDatabase::CopyJobTable", "No table '" + name + "'");
    std::vector<std::string> columns;
    // A column that only the target has is left out of the INSERT and gets its default there.
    for (const auto& c : targetMeta->columns)
      if (!IsKeyColumn(c.name) && sourceMeta->Find(c.name)) columns.push_back(c.name);

    CDaoRecordset rows(&from);
    // JobID comes first so that the SELECT is valid even without shared columns; it pushes column
    // i to field i + 1.
    std::string select = "SELECT [JobID]";
    if (!columns.empty()) select += ", " + JoinColumns(columns, false);
    select += ZQFormat(" FROM [%s] WHERE [JobID] = %d AND [VersionNo] = %d", name.c_str(), sourceJob, sourceVersion);
    rows.Open(dbOpenSnapshot, select);
    if (rows.IsEOF()) return;

    std::string insert = "INSERT INTO main." + ZQQuote(name) + " ([JobID], [VersionNo]";
    std::string values = "?1, ?2";
    // Column i binds to ?(i + 3), which is params[i + 2]: the first column is field 1, ?3 and
    // params[2].
    for (size_t i = 0; i < columns.size(); ++i) {
      insert += ", " + ZQQuote(columns[i]);
      values += ", ?" + std::to_string(i + 3);
    }
    insert += ") VALUES (" + values + ")";
    CDaoParams params(columns.size() + 2);
    params[0] = CDaoVariant(targetJob);
    params[1] = CDaoVariant(targetVersion);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      for (size_t i = 0; i < columns.size(); ++i) {
        CDaoVariant value = rows.GetFieldValue(static_cast<int>(i + 1));
        // A null stays null, as it does in the SQL form.
        if (widen && IsDevType(columns[i]) && !value.IsNull())
          value = CDaoVariant(static_cast<int>(WidenDevType(value.AsInt())));
        params[i + 2] = value;
      }
      db.Execute(insert, params);
    }
  } catch (const CDaoException& e) {
    throw ZQEngineError(e);
  }
}

// No converter runs and DevType is not widened here: rows arrive as stored. The name is settled
// before the file is touched, and the version is checked before a job row is read.
void CZQDatabase::ImportTable(const std::string& table, const std::string& sourcePath, const std::string& filter,
                              bool resetGUID) {
  theApp.Trace("CZQDatabase::ImportTable: importing %s\n", table.c_str());
  const char* name = ZQImportableTable(table);
  if (!name) throw CZQError::Database(kDaoErrUnknownTable, "CZQDatabase::ImportTable", "No job table '" + table + "'");
  try {
    CZQSourceAttachment attachment(GetDaoDatabase(), sourcePath);
    ZQCheckJobSource(GetDaoDatabase(), kZQSourceSchema);
    ImportAttached(name, filter, resetGUID);
  } catch (const CDaoException& e) {
    throw ZQEngineError(e);
  }
}

// The rows of `table` in the attached source that match `filter` (an SQL
// condition on the table's own columns, made of numbers) join this database's
// table, column by column where both tables have the column.
void CZQDatabase::ImportAttached(const std::string& table, const std::string& filter, bool resetGUID) {
  CDaoDatabase& db = GetDaoDatabase();
  const std::string where = filter.empty() ? std::string() : " WHERE " + filter;
  // The keys are included, so imported rows keep their JobID and VersionNo.
  const std::string columns = JoinColumns(ZQCommonColumns(db, "main", kZQSourceSchema, table), false);
  db.Execute("INSERT INTO main." + ZQQuote(table) + " (" + columns + ") SELECT " + columns + " FROM " +
             ZQQuote(kZQSourceSchema) + "." + ZQQuote(table) + where);
  // The exact comparison works because the callers pass the spelling of the table lists. The
  // filter now runs against main, so it must pick out the imported rows there too.
  if (resetGUID && table == "JobVersions" && db.GetTableMeta("main", table)->Find("VersionGUID"))
    db.Execute("UPDATE main.[JobVersions] SET [VersionGUID] = ?1" + where, {CDaoVariant(CZQGUID::Null().Format())});
}
