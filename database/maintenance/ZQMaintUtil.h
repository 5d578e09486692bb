// Helpers of the job database maintenance (copies, imports, exports, backup,
// compaction, purge, restore): transactions and attachments held for one
// operation, the check of a source database, private work folders beside a
// database, and file replacement. Internal to database/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDaoDatabase;
class CDaoException;
class CZQError;

// The schema name under which a source database is attached for imports.
inline constexpr const char* kZQSourceSchema = "zqsrc";

// An engine error as CZQError ZQERR_DATABASE, located at the engine's source.
CZQError ZQEngineError(const CDaoException& e);

// A source database file attached read-only to `db` under kZQSourceSchema for
// the life of the object. When that file is attached already (an outer
// operation attached it), the attachment is used as it is and left in place.
class CZQSourceAttachment {
public:
  CZQSourceAttachment(CDaoDatabase& db, const std::string& path);
  ~CZQSourceAttachment();
  CZQSourceAttachment(const CZQSourceAttachment&) = delete;
  CZQSourceAttachment& operator=(const CZQSourceAttachment&) = delete;

  // True when the file at `path` is attached to `db` under kZQSourceSchema.
  static bool IsAttached(CDaoDatabase& db, const std::string& path);
  // True when `db` can take an attachment now (no transaction open on it).
  static bool CanAttach(CDaoDatabase& db);

private:
  CDaoDatabase& m_db;
  bool m_bOwned = false;
};

// The database version of the job database in `schema` of `db` ("main" or an
// attached one): [SYSDBVersion] must be a table and the version must lie in
// 16..154; anything else throws CZQError ZQERR_INCOMPATIBLE_DB_VERSION. No job row is read.
int ZQCheckJobSource(CDaoDatabase& db, const std::string& schema);
// True when a database version may serve as a source of job data.
inline bool ZQIsSourceVersion(int version) { return version >= 16 && version <= 154; }

// A table of a schema as the file attached under that name holds it now.
// The record-set layer keeps what it knows of a table per schema name and
// schema cookie, and two files attached one after the other under the same
// name may carry the same cookie: the tables of an attached source are read
// anew ("main" is the connection's own file, whose tables the layer knows).
struct SZQTableColumns {
  bool isTable = false;  // false also for a view or a missing table
  std::vector<std::string> columns;
  bool Has(const std::string& name) const;  // any case
};
SZQTableColumns ZQReadTableColumns(CDaoDatabase& db, const std::string& schema, const std::string& table);

// The columns of `table` in the target schema that the source schema's
// table has too, in the target's order. The source's table must be a table
// (not a view); a missing table throws CZQError ZQERR_DATABASE.
std::vector<std::string> ZQCommonColumns(CDaoDatabase& db, const std::string& targetSchema,
                                         const std::string& sourceSchema, const std::string& table);
// "[name]" for a name of our own schema.
std::string ZQQuote(const std::string& name);

// The folder of a file path ("." when it has none).
std::string ZQFolderOf(const std::string& path);
// True when two paths name the same file.
bool ZQSameFile(const std::string& a, const std::string& b);

// A private work folder (mode 0700) made beside a file, in the same folder so
// that its files can be renamed over that file; removed with its files when
// the object goes, unless kept. Throws CZQError ZQERR_FILE_ACCESS when it cannot be made.
class CZQWorkDir {
public:
  explicit CZQWorkDir(const std::string& besideFile);
  ~CZQWorkDir();
  CZQWorkDir(const CZQWorkDir&) = delete;
  CZQWorkDir& operator=(const CZQWorkDir&) = delete;
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  // Leaves the folder and its files in place (for a copy the user may need).
  void Keep() { m_bKeep = true; }

private:
  std::string m_path;
  bool m_bKeep = false;
};

// Flushes a file's data to the disk; CZQError ZQERR_FILE_ACCESS on failure.
void ZQSyncFile(const std::string& path);
// Flushes a folder's entries (after a rename); failures are ignored.
void ZQSyncFolder(const std::string& folder);
// Copies a file into a new file (which must not exist), flushed to the disk;
// the new file is removed again on failure. CZQError ZQERR_FILE_ACCESS on failure.
void ZQCopyNewFile(const std::string& from, const std::string& to);
// Renames `from` over `to`, replacing it (one atomic step); CZQError ZQERR_FILE_ACCESS.
void ZQReplaceFile(const std::string& from, const std::string& to);
// Renames `from` to `to`, which must not exist; CZQError ZQERR_FILE_ACCESS when it does or
// the rename fails.
void ZQRenameNew(const std::string& from, const std::string& to);
// Removes a database file and its journal; failures are ignored.
void ZQRemoveDatabaseFile(const std::string& path);
