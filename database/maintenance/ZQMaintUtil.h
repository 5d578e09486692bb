// Helpers of the job database maintenance (copies, imports, exports, backup,
// compaction, purge, restore): transactions and attachments held for one
// operation and the check of a source database; the work folders beside a
// database and the file steps come from platform/fileio. Internal to database/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fileio/ZQWorkDir.h"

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

// Removes a database file and its journal; failures are ignored.
void ZQRemoveDatabaseFile(const std::string& path);
