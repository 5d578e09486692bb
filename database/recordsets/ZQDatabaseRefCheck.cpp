// CZQDatabase::CheckRefDb: the comparison of the reference database with the
// job database and its rebuild.
//
// The reference database "config-ref.mdb" is the job database's structure
// and reference (SYS) rows without jobs. The comparison wants, per table, the
// same field and index counts and the same time of the last change of the
// table's definition. SQLite keeps no such time, so a table's structure
// stamp stands in for it: its CREATE statement together with those of its
// indexes and triggers, with runs of blanks folded. Two tables of the same
// structure have the same stamp whichever file they are in; any change of a
// column, type, default, key or index changes it.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQFileUtil.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"
#include "resources/ZQStringIds.h"

namespace {

// Thrown inside the comparison to end it with a trace line.
struct SRefMismatch {};

std::string FoldBlanks(const std::string& sql) {
  std::string out;
  bool blank = false;
  for (char c : sql) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The structure stamp of a table (see above).
std::string StructureStamp(CZQDatabase& db, const CDaoTableDefInfo& table) {
  std::string stamp = FoldBlanks(table.m_strSQL);
  const CDaoVariant more = db.GetValue(
      "SELECT group_concat(sql, ';') FROM (SELECT sql FROM main.sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE "
      "AND type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY name)",
      {CDaoVariant(table.m_strName)});
  if (!more.IsNull()) stamp += ";" + FoldBlanks(more.AsText());
  return stamp;
}

bool IsSysTable(const std::string& name) {
  return name.size() >= 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'S' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'Y' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'S';
}

// Walks "SELECT * FROM table" of both databases in step; false at the first
// row or field that differs.
bool SameRows(CZQDatabase& db, CZQDatabase& ref, const std::string& table) {
  const std::string sql = "SELECT * FROM [" + table + "]";
  CZQRecordset mine(&db), theirs(&ref);
  mine.OpenSQL(sql);
  theirs.OpenSQL(sql);
  bool moreMine = !mine.IsEOF();
  bool moreTheirs = !theirs.IsEOF();
  const int fields = mine.GetFieldCount();
  while (moreMine && moreTheirs) {
    for (int i = 0; i < fields; ++i)
      if (mine.GetFieldValue(i) != theirs.GetFieldValue(i)) return false;
    mine.MoveNext();
    theirs.MoveNext();
    moreMine = !mine.IsEOF();
    moreTheirs = !theirs.IsEOF();
  }
  return moreMine == moreTheirs;
}

}  // namespace

bool CZQDatabase::CompareWithRef(const std::string& refPath) {
  CZQDatabase ref;
  try {
    ref.Open(refPath, true);
    if (GetTableDefCount() != ref.GetTableDefCount() || GetRelationCount() != ref.GetRelationCount() ||
        GetQueryDefCount() != ref.GetQueryDefCount()) {
      theApp.Trace("CZQDatabase::CheckRefDb: TableDefCount, RelationCount, or QueryDefCount changed\n");
      return false;
    }
    for (const std::string& name : GetTableNames()) {
      const CDaoTableDefInfo mine = GetTableDefInfo(name);
      if (mine.m_lAttributes & (dbSystemObject | dbHiddenObject)) continue;
      const CDaoTableDefInfo theirs = ref.GetTableDefInfo(name);
      if (mine.m_nFieldCount != theirs.m_nFieldCount || mine.m_nIndexCount != theirs.m_nIndexCount ||
          StructureStamp(*this, mine) != StructureStamp(ref, theirs)) {
        theApp.Trace("CZQDatabase::CheckRefDb: Table %s structure changed\n", name.c_str());
        return false;
      }
      if (!IsSysTable(name)) continue;
      if (mine.m_lRecordCount != theirs.m_lRecordCount) {
        theApp.Trace("CZQDatabase::CheckRefDb: Table %s record count changed\n", name.c_str());
        return false;
      }
      if (!SameRows(*this, ref, name)) {
        theApp.Trace("CZQDatabase::CheckRefDb: Table %s data changed\n", name.c_str());
        return false;
      }
    }
  } catch (const CDaoException& e) {
    theApp.Trace("CZQDatabase::CheckRefDb: dao exception %s\n", e.GetDescription().c_str());
    return false;
  } catch (const CZQError& e) {
    theApp.Trace("CZQDatabase::CheckRefDb: dao exception %s\n", e.GetInfo().c_str());
    return false;
  }
  return true;
}

bool CZQDatabase::RebuildRef(const std::string& refPath, wxWindow* progressParent) {
  if (!ZQDeleteFile(refPath)) return false;
  if (theApp.MessageBoxId(ZQ_IDS_REBUILD_REFDB, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return false;

  bool ok = false;
  try {
    const int jobs = static_cast<int>(GetValue("SELECT count(*) FROM [Jobs]").AsInt());
    CZQDlgAbort progress(true, true, progressParent);
    progress.Start(172, 0, jobs + 30, 1);
    const std::string copyPath = MakeTempCopy(false);
    progress.CheckCancel();
    progress.SetPos(15);
    {
      CZQDatabase copy;
      copy.Open(copyPath);
      CSetJob job(&copy);
      job.OpenFiltered();
      while (!job.IsEOF()) {
        job.DeleteJob();
        progress.Step();
        job.MoveNext();
      }
      job.Close();
      copy.CompactTo(refPath);
      ::chmod(refPath.c_str(), 0600);
    }
    progress.CheckCancel();
    progress.SetPos(jobs + 30);
    ok = true;
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
  } catch (const CZQError& e) {
    e.ReportError();
  }
  DeleteTempCopy();
  if (!ok) {
    // A cancelled rebuild leaves no reference database behind.
    ::unlink(refPath.c_str());
  }
  return ok;
}

bool CZQDatabase::CheckRefDb(wxWindow* progressParent) {
  const std::string refPath = GetRefDbPath();
  struct stat st;
  const bool usable = ::stat(refPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(refPath.c_str(), W_OK) == 0;
  if (!usable) {
    theApp.Trace("CZQDatabase::CheckRefDb: Ref Db missing or inaccessable\n");
  } else if (CompareWithRef(refPath)) {
    return true;
  }
  return RebuildRef(refPath, progressParent);
}
