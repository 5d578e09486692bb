// A job database file on SQLite: open, execute, attach, schema information,
// stored queries, compaction and copy. Every database belongs to the process's
// workspace, whose transactions cover it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoVariant.h"

struct sqlite3;
class CDaoRecordset;
class CDaoStatementCache;
class CDaoWorkspace;

// Attribute bits of a table definition.
enum : long { dbSystemObject = static_cast<long>(0x80000002), dbHiddenObject = 1 };

struct CDaoTableDefInfo {
  std::string m_strName;
  long m_lAttributes = 0;
  int m_nFieldCount = 0;
  int m_nIndexCount = 0;     // the primary key counts as an index
  long m_lRecordCount = 0;
  std::string m_strSQL;      // the table's CREATE statement as stored
};

struct CDaoFieldInfo {
  std::string m_strName;
  int m_nType = 0;            // EDaoFieldType, 0 when the declared type names none
  std::string m_strDeclType;  // the declared SQL type
  bool m_bRequired = false;   // NOT NULL
  std::string m_strDefaultValue;  // the DEFAULT expression as written, empty for none
  int m_nOrdinalPosition = 0;
  int m_nPrimaryKeyPart = 0;  // position in the primary key from 1, 0 when not part of it
};

struct CDaoIndexInfo {
  std::string m_strName;      // "PrimaryKey" for the primary key
  std::vector<std::string> m_fields;
  bool m_bPrimary = false;
  bool m_bUnique = false;
};

// A relation: the foreign table's fields refer to the primary table's.
struct CDaoRelationInfo {
  std::string m_strTable;         // the referred (primary) table
  std::string m_strForeignTable;  // the referring table
  std::vector<std::pair<std::string, std::string>> m_fields;  // (primary field, foreign field)
  bool m_bCascadeUpdate = false;
  bool m_bCascadeDelete = false;
};

struct CDaoQueryDefInfo {
  std::string m_strName;
  std::string m_strSQL;
};

// What the layer knows of one table (cached per connection).
struct SDaoTableMeta {
  struct Column {
    std::string name;
    std::string declType;
    int type = 0;
    bool notNull = false;
    bool hasDefault = false;
    std::string defaultText;
    CDaoVariant defaultValue;  // the default when it is a constant
    int pk = 0;
  };
  bool exists = false;
  bool isTable = false;  // false: a view
  std::vector<Column> columns;
  std::vector<std::string> primaryKey;  // in key order
  const Column* Find(const std::string& name) const;
};

// The name of the table of stored queries in every job database.
inline constexpr const char* kDaoQueryDefTable = "ZQQueryDefs";

class CDaoDatabase {
public:
  CDaoDatabase();
  explicit CDaoDatabase(CDaoWorkspace& workspace);
  ~CDaoDatabase();
  CDaoDatabase(const CDaoDatabase&) = delete;
  CDaoDatabase& operator=(const CDaoDatabase&) = delete;

  // Opens an existing file; never creates one. Read-only opens refuse every
  // write. Missing file: 3024; not a database: 3049; other failures: 3051.
  void Open(const std::string& path, bool readOnly = false);
  // Closes every record set open on it, then the file. Harmless when closed.
  void Close();
  bool IsOpen() const { return m_db != nullptr; }
  bool IsReadOnly() const { return m_bReadOnly; }
  const std::string& GetName() const { return m_strPath; }
  CDaoWorkspace& GetWorkspace() const { return *m_pWorkspace; }

  // Runs SQLite SQL (no Jet translation) with values for its '?' parameters;
  // returns the rows changed by the last statement. Several statements may be
  // given when there are no parameters.
  int Execute(const std::string& sql, const CDaoParams& params = {});
  // The first column of the first row of a query, null when there is none.
  CDaoVariant GetValue(const std::string& sql, const CDaoParams& params = {});

  // Attaches a file that must exist under a schema name (letters, digits and
  // '_'); the path is bound, never put into SQL text. Not inside a transaction.
  void Attach(const std::string& path, const std::string& schema, bool readOnly = true);
  void Detach(const std::string& schema);

  // ---- schema information (main schema) ----
  int GetTableDefCount();
  CDaoTableDefInfo GetTableDefInfo(int index);
  CDaoTableDefInfo GetTableDefInfo(const std::string& name);
  std::vector<std::string> GetTableNames();
  std::vector<CDaoFieldInfo> GetFieldInfo(const std::string& table);
  std::vector<CDaoIndexInfo> GetIndexInfo(const std::string& table);
  int GetRelationCount();
  std::vector<CDaoRelationInfo> GetRelations();

  // ---- stored queries ----
  int GetQueryDefCount();
  std::vector<CDaoQueryDefInfo> GetQueryDefs();
  bool HasQueryDef(const std::string& name);
  // The SQL of a stored query; 3265 when there is none of that name.
  std::string GetQueryDefSQL(const std::string& name);
  // Stores (or replaces) a query; makes the table of stored queries when needed.
  void CreateQueryDef(const std::string& name, const std::string& sql);
  void DeleteQueryDef(const std::string& name);

  // ---- whole-file copies ----
  // Writes a compacted copy to a new file (3204 when it exists). Not inside a transaction.
  void CompactTo(const std::string& path);
  // Writes a consistent copy to a new file through the backup interface (3204 when it exists).
  void CopyTo(const std::string& path);

  // ---- for the layer ----
  // Table facts of "[schema.]table"; cached until the schema changes.
  std::shared_ptr<const SDaoTableMeta> GetTableMeta(const std::string& schema, const std::string& table);
  // A stamp that changes whenever data may have changed: writes of this
  // connection, rollbacks, and commits of other connections that this one has
  // noticed (it notices them when it starts a statement).
  uint64_t GetDataStamp() const;
  void NoteDataChanged() { ++m_nDataGen; }
  // Called when a statement has started: notes commits of other connections.
  void CheckDataVersion();

  // ---- what another program committed ----
  // Where this connection stands among the commits of other connections
  // (other programs on the file): the connection's open serial and the
  // engine's data version, read now. Two marks differ when the connection
  // was opened again or another connection committed in between; the
  // connection's own writes leave the mark as it is.
  struct SOtherCommits {
    uint64_t openSerial = 0;  // 0: no open connection
    long long version = 0;  // -1: could not be read (another program's lock)
    bool operator==(const SOtherCommits& other) const {
      return openSerial == other.openSerial && version == other.version && version >= 0;
    }
  };
  SOtherCommits MarkOtherCommits();
  // How many commits of other connections this connection has seen. Exact
  // for the read it is asked in: ask it while a statement has a row or a
  // transaction holds the file (inside a write lock nobody else commits).
  // Runs a statement only when the file changed since the last time asked;
  // otherwise it costs nothing. Record sets keep it with every row they key:
  // while it stands, a row id is still the row it was.
  uint64_t GetOtherCommitCount();
  // The count as last seen, without looking at the file: never more than the
  // count now.
  uint64_t GetLastOtherCommitCount() const { return m_nOtherCommits; }
  // A check run once, before the first statement that writes (not at all
  // when no statement writes): inside the transaction the write begins in,
  // when there is one, so that no other program commits between the check and
  // the write. It may throw; the statement then does not run. Setting a gate
  // hands back the one it replaces.
  using WriteGate = std::function<void()>;
  WriteGate SetWriteGate(WriteGate gate);
  // Runs the gate when one is set (and takes it away first).
  void PassWriteGate();
  bool HasWriteGate() const { return static_cast<bool>(m_writeGate); }
  // The workspace transaction this connection is reading in, once it has
  // read (0 otherwise): a number of its own for each outermost transaction.
  // While it lasts no commit of another connection shows, so rows read in it
  // stay as they were until GetDataStamp changes.
  uint64_t GetReadTransaction() const;
  // Record sets register while open so that Close can close them.
  void AddRecordset(CDaoRecordset* rs) { m_openSets.insert(rs); }
  void RemoveRecordset(CDaoRecordset* rs);
  int GetOpenRecordsetCount() const { return static_cast<int>(m_openSets.size()); }

  // Rows deleted on this connection while record sets are open. SQLite gives
  // a new row the highest row id plus one, so a row added after the row with
  // the highest id was deleted takes that row's id; a dynaset that keys its
  // rows by row id asks here, so that it never takes the new row for its
  // deleted one (and never writes to it). Deletes undone by a rollback are
  // forgotten again.
  static std::string TableKey(const std::string& schema, const std::string& table);
  uint64_t GetDeleteSeq() const { return m_nDeleteSeq; }
  // Whether the row of the table (a TableKey) was deleted after `seq`.
  bool WasDeletedSince(const std::string& tableKey, long long rowid, uint64_t seq) const;
  // The connection notes, in the same sequence, the changes it makes to the
  // primary keys of rows of tables whose key is known here (a record set read
  // them), by any statement: a row a set keyed before is then found by its
  // key as it stands now. Follows `key` (packed, one table's values) through
  // the changes after `since`; false when it cannot be told (a statement that
  // changed keys failed part way).
  bool FollowKeyChanges(const std::string& tableKey, uint64_t since, std::string& key) const;
  // Key changes noted after `seq` may have been undone (a statement failed).
  void DoubtKeyChangesSince(uint64_t seq);

  // No savepoint of a workspace transaction is held on this connection
  // (SQLite attaches files only then).
  bool CanAttach() const { return m_nSavepoints == 0; }

  // Adds each statement's run time in nanoseconds to *counter while set
  // (null stops it); for benchmarks that tell the engine's share of a task.
  void SetStatementTimeCounter(unsigned long long* counter);

  [[noreturn]] void ThrowEngine(int rc, const std::string& context = {}) const;
  void CheckOpen(const char* source) const;

private:
  // The internals of the layer: the connection, its statement cache and the
  // savepoints of the workspace's transactions held on it (the workspace
  // notes each one it sets, releases or rolls back).
  friend class CDaoWorkspace;
  friend class CDaoRecordset;
  friend class CDaoStatement;
  sqlite3* GetHandle() const { return m_db; }
  CDaoStatementCache& GetStatementCache() { return *m_pCache; }
  int m_nSavepoints = 0;
  void NoteSavepointSet(int level);
  void NoteSavepointEnded(int level, bool rolledBack);

  void Configure();
  std::string QueryDefTableSQL() const;
  bool HasQueryDefTable();

  CDaoWorkspace* m_pWorkspace;
  sqlite3* m_db = nullptr;
  std::unique_ptr<CDaoStatementCache> m_pCache;
  std::string m_strPath;
  bool m_bReadOnly = false;
  uint64_t m_nDataGen = 0;
  uint64_t m_nTransaction = 0;  // the outermost workspace transaction held, 0: none
  unsigned int m_nDataVersion = 0;
  uint64_t m_nOpenSerial = 0;
  uint64_t m_nOtherCommits = 0;
  bool m_bOtherCounted = false;        // a data version was read on this connection
  long long m_nOtherVersion = 0;       // the data version read last
  unsigned int m_nOtherCountedAt = 0;  // the engine's change counter of this file then
  WriteGate m_writeGate;
  std::set<CDaoRecordset*> m_openSets;
  static void OnRowChange(void* self, int op, const char* schema, const char* table, long long rowid);
  static void OnKeyChange(void* self, sqlite3* handle, int op, const char* schema, const char* table, long long before,
                          long long after);
  static int OnCommit(void* self);
  static void OnRollback(void* self);
  struct SKeyChange {
    uint64_t seq = 0;
    std::string from, to;  // packed key values
    bool doubt = false;    // changes before it may have been undone
  };
  std::unordered_map<std::string, std::vector<SKeyChange>> m_keyChanges;  // by TableKey
  std::unordered_map<std::string, std::vector<int>> m_keyColumns;  // each table's key columns (indexes), by TableKey
  uint64_t m_nCommittedSeq = 0;  // the sequence at the last commit
  uint64_t m_nDeleteSeq = 0;
  // Table key -> row id -> the sequence numbers of its deletes.
  std::unordered_map<std::string, std::unordered_map<long long, std::vector<uint64_t>>> m_deletedRows;
  std::vector<uint64_t> m_savepointDeleteSeq;  // the delete sequence when each level began
  // Drops the cached table information of one schema.
  void ForgetTableMeta(const std::string& schema);
  std::unordered_map<std::string, std::shared_ptr<const SDaoTableMeta>> m_meta;
};
