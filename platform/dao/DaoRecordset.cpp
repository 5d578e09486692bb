#include "platform/dao/DaoRecordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "core/ZQConvert.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoQueryDef.h"
#include "platform/dao/internal/DaoSqlText.h"
#include "platform/dao/internal/DaoKeyPack.h"
#include "platform/dao/internal/DaoStatement.h"

namespace {

CDaoException Error(int number, const std::string& description) {
  return CDaoException(number, kDaoSrcRecordset, description);
}

// A member's value as a variant (no null handling).
CDaoVariant ReadMember(const SDaoBinding& b) {
  switch (b.kind) {
    case SDaoBinding::kBool: return CDaoVariant(*static_cast<bool*>(b.member));
    case SDaoBinding::kByte: return CDaoVariant(*static_cast<uint8_t*>(b.member));
    case SDaoBinding::kShort: return CDaoVariant(*static_cast<int16_t*>(b.member));
    case SDaoBinding::kLong: return CDaoVariant(static_cast<long long>(*static_cast<int32_t*>(b.member)));
    case SDaoBinding::kDouble: return CDaoVariant(*static_cast<double*>(b.member));
    case SDaoBinding::kText: return CDaoVariant(*static_cast<std::string*>(b.member));
    case SDaoBinding::kDate: return CDaoVariant(*static_cast<CDaoDateTime*>(b.member));
    case SDaoBinding::kGuid: return CDaoVariant(static_cast<CDaoGuid*>(b.member)->Format());
  }
  return CDaoVariant();
}

// Writes a value into a member; a null writes the member's zero value.
void WriteMember(const SDaoBinding& b, const CDaoVariant& v) {
  switch (b.kind) {
    case SDaoBinding::kBool: *static_cast<bool*>(b.member) = v.AsBool(); break;
    case SDaoBinding::kByte: *static_cast<uint8_t*>(b.member) = static_cast<uint8_t>(v.AsInt()); break;
    case SDaoBinding::kShort: *static_cast<int16_t*>(b.member) = static_cast<int16_t>(v.AsInt()); break;
    case SDaoBinding::kLong: *static_cast<int32_t*>(b.member) = static_cast<int32_t>(v.AsInt()); break;
    case SDaoBinding::kDouble: *static_cast<double*>(b.member) = v.AsDouble(); break;
    case SDaoBinding::kText: *static_cast<std::string*>(b.member) = v.AsText(); break;
    case SDaoBinding::kDate: *static_cast<CDaoDateTime*>(b.member) = v.AsDate(); break;
    case SDaoBinding::kGuid: {
      CDaoGuid g;
      if (!v.IsNull()) g.Parse(v.AsText());
      *static_cast<CDaoGuid*>(b.member) = g;
      break;
    }
  }
}

// True when a member holds its zero value (what a null leaves in it).
bool MemberIsZero(const SDaoBinding& b) {
  switch (b.kind) {
    case SDaoBinding::kBool: return !*static_cast<bool*>(b.member);
    case SDaoBinding::kByte: return *static_cast<uint8_t*>(b.member) == 0;
    case SDaoBinding::kShort: return *static_cast<int16_t*>(b.member) == 0;
    case SDaoBinding::kLong: return *static_cast<int32_t*>(b.member) == 0;
    case SDaoBinding::kDouble: return *static_cast<double*>(b.member) == 0.0;
    case SDaoBinding::kText: return static_cast<std::string*>(b.member)->empty();
    case SDaoBinding::kDate: return static_cast<CDaoDateTime*>(b.member)->GetStatus() == CDaoDateTime::null;
    case SDaoBinding::kGuid: return static_cast<CDaoGuid*>(b.member)->IsNull();
  }
  return true;
}

int TypeOfKind(SDaoBinding::EKind kind) {
  switch (kind) {
    case SDaoBinding::kBool: return dbBoolean;
    case SDaoBinding::kByte: return dbByte;
    case SDaoBinding::kShort: return dbInteger;
    case SDaoBinding::kLong: return dbLong;
    case SDaoBinding::kDouble: return dbDouble;
    case SDaoBinding::kText: return dbText;
    case SDaoBinding::kDate: return dbDate;
    case SDaoBinding::kGuid: return dbGUID;
  }
  return 0;
}

// A value converted to a field type for writing (booleans as 0 and 1).
CDaoVariant ConvertTo(int type, const CDaoVariant& v) {
  if (v.IsNull()) return v;
  switch (type) {
    case dbBoolean: return CDaoVariant(v.AsBool());
    case dbByte: return CDaoVariant(static_cast<uint8_t>(v.AsInt()));
    case dbInteger: return CDaoVariant(static_cast<int16_t>(v.AsInt()));
    case dbLong: return CDaoVariant(v.AsInt());
    case dbDouble: return CDaoVariant(v.AsDouble());
    case dbDate: return CDaoVariant(v.AsDate());
    case dbText:
    case dbGUID: return CDaoVariant(v.AsText());
    default: return v;
  }
}

std::string QualifiedTable(const SDaoFromItem& item) {
  return (item.schema.empty() ? std::string() : DaoQuoteName(item.schema) + ".") + DaoQuoteName(item.table);
}

std::string ValuesKey(const CDaoVariant* values, size_t n) {
  std::string key;
  for (size_t i = 0; i < n; ++i) {
    key += static_cast<char>('0' + values[i].GetType());
    key += values[i].AsText();
    key += '\x1f';
  }
  return key;
}

}  // namespace

// The values of one field for every row of a set, kept by type.
class CDaoColumnStore {
public:
  explicit CDaoColumnStore(int type) : m_type(type) {
    switch (type) {
      case dbBoolean:
      case dbByte:
      case dbInteger:
      case dbLong: m_kind = kInt; break;
      case dbDouble: m_kind = kReal; break;
      case dbDate: m_kind = kDate; break;
      case dbText:
      case dbGUID: m_kind = kText; break;
      default: m_kind = kAny; break;
    }
  }

  void Append(sqlite3_stmt* s, int column) {
    switch (m_kind) {
      case kInt: m_ints.emplace_back(); break;
      case kReal:
      case kDate: m_reals.emplace_back(); break;
      case kText: m_texts.emplace_back(); break;
      case kAny: m_any.emplace_back(); break;
    }
    m_state.push_back(0);
    Read(m_state.size() - 1, s, column);
  }

  void Resize(size_t rows) {
    switch (m_kind) {
      case kInt: m_ints.resize(rows); break;
      case kReal:
      case kDate: m_reals.resize(rows); break;
      case kText: m_texts.resize(rows); break;
      case kAny: m_any.resize(rows); break;
    }
    m_state.resize(rows, 1);
  }
  size_t Size() const { return m_state.size(); }
  void Reserve(size_t rows) {
    switch (m_kind) {
      case kInt: m_ints.reserve(rows); break;
      case kReal:
      case kDate: m_reals.reserve(rows); break;
      case kText: m_texts.reserve(rows); break;
      case kAny: m_any.reserve(rows); break;
    }
    m_state.reserve(rows);
  }

  void Read(size_t p, sqlite3_stmt* s, int column) {
    // A null reads as 0 or as no text, so the storage class is asked only then.
    switch (m_kind) {
      case kInt: {
        const long long v = sqlite3_column_int64(s, column);
        m_ints[p] = v;
        m_state[p] = v == 0 && sqlite3_column_type(s, column) == SQLITE_NULL ? 1 : 0;
        return;
      }
      case kReal: {
        const double v = sqlite3_column_double(s, column);
        m_reals[p] = v;
        m_state[p] = v == 0.0 && sqlite3_column_type(s, column) == SQLITE_NULL ? 1 : 0;
        return;
      }
      case kText: {
        const unsigned char* text = sqlite3_column_text(s, column);
        if (!text) {
          m_texts[p].clear();
          m_state[p] = 1;
          return;
        }
        m_texts[p].assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, column)));
        m_state[p] = 0;
        return;
      }
      case kDate: {
        const int storage = sqlite3_column_type(s, column);
        CDaoDateTime d;
        if (storage == SQLITE_NULL) {
          m_state[p] = 1;
          return;
        }
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) d = CDaoDateTime(sqlite3_column_double(s, column));
        else d.Parse(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
        m_reals[p] = d.GetDays();
        m_state[p] = d.IsValid() ? 0 : 2;
        return;
      }
      case kAny:
        m_any[p] = DaoReadColumn(s, column, 0);
        m_state[p] = m_any[p].IsNull() ? 1 : 0;
        return;
    }
  }

  CDaoVariant Get(size_t p) const {
    if (m_state[p] == 1) return CDaoVariant();
    switch (m_kind) {
      case kInt:
        switch (m_type) {
          case dbBoolean: return CDaoVariant(m_ints[p] != 0);
          case dbByte:
          case dbInteger: return DaoSmallInt(m_ints[p], m_type);
          default: return CDaoVariant(m_ints[p]);
        }
      case kReal: return CDaoVariant(m_reals[p]);
      case kDate: {
        CDaoDateTime d(m_reals[p]);
        if (m_state[p] == 2) d.SetStatus(CDaoDateTime::invalid);
        return CDaoVariant(d);
      }
      case kText: return CDaoVariant(m_texts[p]);
      case kAny: return m_any[p];
    }
    return CDaoVariant();
  }

  // Writes row p's value into a member bound with the field's own type.
  void ToMember(size_t p, const SDaoBinding& b) const {
    const bool null = m_state[p] == 1;
    switch (b.kind) {
      case SDaoBinding::kBool: *static_cast<bool*>(b.member) = !null && m_ints[p] != 0; break;
      case SDaoBinding::kByte: *static_cast<uint8_t*>(b.member) = null ? 0 : static_cast<uint8_t>(m_ints[p]); break;
      case SDaoBinding::kShort: *static_cast<int16_t*>(b.member) = null ? 0 : static_cast<int16_t>(m_ints[p]); break;
      case SDaoBinding::kLong: *static_cast<int32_t*>(b.member) = null ? 0 : static_cast<int32_t>(m_ints[p]); break;
      case SDaoBinding::kDouble: *static_cast<double*>(b.member) = null ? 0.0 : m_reals[p]; break;
      case SDaoBinding::kText:
        if (null) static_cast<std::string*>(b.member)->clear();
        else *static_cast<std::string*>(b.member) = m_texts[p];
        break;
      default: WriteMember(b, Get(p)); break;
    }
  }
  bool IsNull(size_t p) const { return m_state[p] == 1; }

private:
  enum EKind : uint8_t { kInt, kReal, kDate, kText, kAny };
  int m_type;
  EKind m_kind = kAny;
  std::vector<long long> m_ints;
  std::vector<double> m_reals;
  std::vector<std::string> m_texts;
  std::vector<CDaoVariant> m_any;
  std::vector<uint8_t> m_state;  // 0 value, 1 null, 2 invalid date
};

// What makes a row of a keyed set the row it is: for each table of the FROM
// its row id and its primary-key values, and where the connection stood when
// they were read. A row id says which row it is only while no other
// connection has committed (another program's restore or compaction gives
// row ids out anew) and while this connection has not deleted the row
// (SQLite gives a deleted row's id to the next row added); the key says it
// always. Row ids and key are packed in one string (8 bytes a row id, then
// each key value with its kind), so that most rows need no storage of their
// own.
class CDaoRowKey {
public:
  uint64_t deleteSeq = 0;     // the connection's delete sequence then
  uint64_t otherCommits = 0;  // the commits of other connections seen then

  long long RowId(int k) const {
    long long id;
    std::memcpy(&id, m_packed.data() + static_cast<size_t>(k) * sizeof id, sizeof id);
    return id;
  }
  int RowIdCount() const { return m_nRowIds; }
  // The row ids from `count` columns of a statement from `first` on.
  void ReadRowIds(sqlite3_stmt* s, int first, int count) {
    if (count != m_nRowIds) {
      m_packed.clear();
      m_nRowIds = static_cast<uint8_t>(count);
      m_bKey = false;
    }
    if (m_packed.size() < KeyStart()) m_packed.resize(KeyStart());
    for (int k = 0; k < count; ++k) {
      const long long id = sqlite3_column_int64(s, first + k);
      std::memcpy(m_packed.data() + static_cast<size_t>(k) * sizeof id, &id, sizeof id);
    }
  }
  void SetRowId(long long id) {
    m_nRowIds = 1;
    m_packed.assign(reinterpret_cast<const char*>(&id), sizeof id);
    m_bKey = false;
  }
  bool SameRowIds(const CDaoRowKey& other) const {
    return m_nRowIds == other.m_nRowIds && m_packed.compare(0, KeyStart(), other.m_packed, 0, KeyStart()) == 0;
  }

  // Whether the key is known.
  bool HasKey() const { return m_bKey; }
  // The key from columns of a statement: `first` plus each of `at`.
  void ReadKey(sqlite3_stmt* s, int first, const std::vector<int>& at) {
    m_packed.resize(KeyStart());
    for (const int i : at) {
      const int c = first + i;
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: PutInt(sqlite3_column_int64(s, c)); break;
        case SQLITE_FLOAT: PutReal(sqlite3_column_double(s, c)); break;
        case SQLITE_NULL: m_packed += 'n'; break;
        default:
          PutText(sqlite3_column_type(s, c) == SQLITE_BLOB ? 'b' : 't',
                  static_cast<const char*>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
          break;
      }
    }
    m_bKey = true;
  }
  // The key from values as they are written.
  void SetKey(const std::vector<CDaoVariant>& values) {
    m_packed.resize(KeyStart());
    for (const auto& v : values) {
      switch (v.GetType()) {
        case CDaoVariant::Null: m_packed += 'n'; break;
        case CDaoVariant::Double: PutReal(v.AsDouble()); break;
        case CDaoVariant::Text: {
          const std::string text = v.AsText();
          PutText('t', text.data(), static_cast<int>(text.size()));
          break;
        }
        case CDaoVariant::Date: {
          const std::string text = v.AsDate().Format();
          if (text.empty()) m_packed += 'n';
          else PutText('t', text.data(), static_cast<int>(text.size()));
          break;
        }
        default: PutInt(v.AsInt()); break;
      }
    }
    m_bKey = true;
  }
  // `count` of the key's values from value number `first` on, packed (the
  // key of one table of the FROM).
  std::string KeyValues(int first, int count) const {
    const size_t from = KeyValueAt(first);
    size_t to = from;
    for (int i = 0; i < count && to < m_packed.size(); ++i) to = DaoSkipPacked(m_packed, to);
    return m_packed.substr(from, to - from);
  }
  void SetKeyValues(int first, int count, const std::string& packed) {
    const size_t from = KeyValueAt(first);
    size_t to = from;
    for (int i = 0; i < count && to < m_packed.size(); ++i) to = DaoSkipPacked(m_packed, to);
    m_packed.replace(from, to - from, packed);
  }
  // Binds the key's values to a statement's parameters from 1 on.
  void BindKey(sqlite3_stmt* s) const {
    size_t at = KeyStart();
    for (int index = 1; at < m_packed.size(); ++index) {
      const char kind = m_packed[at++];
      if (kind == 'n') {
        sqlite3_bind_null(s, index);
      } else if (kind == 'i') {
        uint64_t z = 0;
        for (int shift = 0;; shift += 7) {
          const auto b = static_cast<uint8_t>(m_packed[at++]);
          z |= static_cast<uint64_t>(b & 0x7F) << shift;
          if (!(b & 0x80)) break;
        }
        sqlite3_bind_int64(s, index, static_cast<long long>((z >> 1) ^ (~(z & 1) + 1)));
      } else if (kind == 'f') {
        double d;
        std::memcpy(&d, m_packed.data() + at, sizeof d);
        at += sizeof d;
        sqlite3_bind_double(s, index, d);
      } else {
        uint32_t n;
        std::memcpy(&n, m_packed.data() + at, sizeof n);
        at += sizeof n;
        if (kind == 'b') sqlite3_bind_blob(s, index, m_packed.data() + at, static_cast<int>(n), SQLITE_TRANSIENT);
        else sqlite3_bind_text(s, index, m_packed.data() + at, static_cast<int>(n), SQLITE_TRANSIENT);
        at += n;
      }
    }
  }

private:
  size_t KeyStart() const { return static_cast<size_t>(m_nRowIds) * sizeof(long long); }
  // Where the key's value number `index` starts.
  size_t KeyValueAt(int index) const {
    size_t at = KeyStart();
    for (int i = 0; i < index && at < m_packed.size(); ++i) at = DaoSkipPacked(m_packed, at);
    return at;
  }
  void PutInt(long long v) { DaoPackInt(m_packed, v); }
  void PutReal(double d) { DaoPackReal(m_packed, d); }
  void PutText(char kind, const char* data, int bytes) { DaoPackText(m_packed, kind, data, bytes); }

  std::string m_packed;
  uint8_t m_nRowIds = 0;
  bool m_bKey = false;
};

// Holds the file for one change a record set makes outside every
// transaction, so that no other program commits between finding the row and
// writing it; inside a transaction the transaction holds it.
class CDaoWriteLock {
public:
  CDaoWriteLock(CDaoDatabase& db, sqlite3* handle, bool needed) : m_db(db) {
    if (!needed || !sqlite3_get_autocommit(handle)) return;
    m_db.Execute("BEGIN IMMEDIATE");
    m_bHeld = true;
  }
  ~CDaoWriteLock() {
    if (!m_bHeld) return;
    try {
      m_db.Execute("ROLLBACK");
    } catch (const CDaoException&) {
    }
  }
  CDaoWriteLock(const CDaoWriteLock&) = delete;
  CDaoWriteLock& operator=(const CDaoWriteLock&) = delete;
  void Commit() {
    if (!m_bHeld) return;
    m_db.Execute("COMMIT");
    m_bHeld = false;
  }

private:
  CDaoDatabase& m_db;
  bool m_bHeld = false;
};

struct CDaoRecordset::Impl {
  explicit Impl(CDaoRecordset& owner) : rs(owner) {}

  struct Field {
    std::string name;    // the result column's name
    std::string column;  // the base column
    int table = -1;      // FROM item, -1: not a column of a table
    int type = 0;
    int columnType = 0;  // the base column's type
  };
  struct Extra {
    int table;
    std::string column;
    CDaoVariant value;
  };

  CDaoRecordset& rs;
  bool open = false;
  int type = dbOpenDynaset;
  bool keyed = false;     // rows known by their row ids and keys
  bool readOnly = false;
  bool frozen = false;    // values read once at open

  std::string source;     // Jet text of the source
  std::unordered_map<std::string, CDaoVariant> params;
  SDaoSelectShape shape;
  std::vector<std::shared_ptr<const SDaoTableMeta>> metas;
  std::string currentIndex;
  std::vector<std::string> indexColumns;

  std::string selectSql;
  std::vector<SDaoSlot> selectSlots;
  CDaoStatement fetch;       // a row's values and key by its row ids
  CDaoStatement fetchByKey;  // a row's row ids, values and key by its key

  std::vector<Field> fields;
  std::vector<SDaoBinding> bindings;
  std::vector<uint8_t> nulls;
  std::vector<uint8_t> explicitDirty;
  std::vector<CDaoVariant> snapshot;
  std::vector<CDaoVariant> savedMembers;
  std::vector<uint8_t> savedNulls;

  int stride = 0;
  int keyWidth = 0;        // the primary-key columns of all tables
  // Where each key column is read among the columns after the row ids: a
  // bound field that is that column, else one of the key columns after the
  // fields (F() + n).
  std::vector<int> keyAt;
  std::vector<int> keyField;  // the bound field of each key column, -1: none
  std::vector<int> allKeys;   // 0, 1, ... keyWidth - 1
  bool haveKeys = false;   // every table has a primary key
  std::vector<CDaoRowKey> rowKeys;
  std::vector<uint8_t> deleted;
  std::vector<std::string> tableKeys;  // CDaoDatabase::TableKey of each FROM item
  std::vector<CDaoColumnStore> cache;  // one per field
  std::vector<uint32_t> rowGen;
  uint32_t gen = 1;
  uint64_t stamp = 0;
  long rows = 0;
  long pos = -1;

  int editMode = dbEditNone;
  std::vector<CDaoVariant> editValues;
  std::vector<uint8_t> editDirty;
  std::vector<Extra> extras;

  std::unordered_map<std::string, CDaoStatement> writeStmts;
  // The rows matching the last find criteria, as ascending positions; kept
  // while the criteria, the data stamp and the rows stay the same.
  std::string findKey;
  uint64_t findStamp = 0;
  long findRows = 0;
  std::vector<long> findPos;
  // The positions of a keyed set ordered by their keys (ties by position),
  // so that a row id or a row-id tuple leads to its rows; made by the first
  // find or seek after the rows were read.
  std::vector<long> keyOrder;

  CDaoDatabase& Db() const {
    if (!rs.m_pDatabase || !rs.m_pDatabase->IsOpen()) throw Error(kDaoErrObjectClosed, "The database is not open");
    return *rs.m_pDatabase;
  }
  size_t F() const { return fields.size(); }

  void Reset() {
    fetch.Reset();
    fetchByKey.Reset();
    writeStmts.clear();
    fields.clear();
    bindings.clear();
    nulls.clear();
    explicitDirty.clear();
    snapshot.clear();
    rowKeys.clear();
    deleted.clear();
    tableKeys.clear();
    cache.clear();
    rowGen.clear();
    metas.clear();
    ForgetPositions();
    extras.clear();
    editValues.clear();
    editDirty.clear();
    rows = 0;
    pos = -1;
    editMode = dbEditNone;
    open = false;
  }

  // ---- opening ----

  void OpenSource(int openType, const std::string& text) {
    CDaoDatabase& db = Db();
    type = openType == AFX_DAO_USE_DEFAULT_TYPE ? rs.m_nDefaultType : openType;
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot)
      throw Error(kDaoErrInvalidArgument, "Invalid open type " + std::to_string(type));
    source = text;
    if (source.empty()) throw Error(kDaoErrInvalidArgument, "The record set has no source");
    bindings.clear();
    CDaoFieldExchange fx(bindings);
    rs.DoFieldExchange(&fx);

    shape = DaoParseSource(source);
    if (type == dbOpenTable && (!shape.keyable || shape.from.size() != 1 || DaoIsStatement(source)))
      throw Error(kDaoErrNotSupported, "A table-type record set opens on one table: '" + source + "'");
    keyed = shape.keyable;
    if (keyed) {
      for (const auto& item : shape.from) {
        auto meta = db.GetTableMeta(item.schema, item.table);
        if (!meta->exists) throw Error(kDaoErrUnknownTable, "No table or query '" + item.table + "'");
        if (!meta->isTable) keyed = false;
        metas.push_back(meta);
      }
    }
    if (!keyed) metas.clear();
    tableKeys.clear();
    keyWidth = 0;
    haveKeys = keyed;
    if (keyed) {
      for (const auto& item : shape.from) tableKeys.push_back(CDaoDatabase::TableKey(item.schema, item.table));
      for (const auto& meta : metas) {
        keyWidth += static_cast<int>(meta->primaryKey.size());
        if (meta->primaryKey.empty()) haveKeys = false;
      }
      PlaceKeyColumns();
    }
    readOnly = type == dbOpenSnapshot || !keyed || db.IsReadOnly();
    frozen = type == dbOpenSnapshot || !keyed;
    if (type == dbOpenTable && !currentIndex.empty()) ResolveIndex();
    Load();
    open = true;
    db.AddRecordset(&rs);
  }

  void ResolveIndex() {
    indexColumns.clear();
    const SDaoFromItem& item = shape.from.at(0);
    if (!item.schema.empty() && !DaoEqualNoCase(item.schema, "main"))
      throw Error(kDaoErrNotSupported, "Indexes are known for tables of the main file only");
    for (const auto& index : Db().GetIndexInfo(item.table)) {
      if (DaoEqualNoCase(index.m_strName, currentIndex)) {
        indexColumns = index.m_fields;
        return;
      }
    }
    throw Error(kDaoErrItemNotFound, "Item not found in this collection: index '" + currentIndex + "'");
  }

  std::string SelectList() const {
    if (bindings.empty()) return shape.keyable ? shape.selectList : "*";
    std::string list;
    for (const auto& b : bindings) {
      if (!list.empty()) list += ", ";
      list += b.column;
    }
    return list;
  }

  // The set's sort for the keyed statement, whose first columns are the row
  // ids: positions in the sort name the source's columns.
  std::string SortOfKeyedSelect() const {
    const auto resolved = DaoResolveOrdinals(rs.m_strSort, shape.selectList);
    if (!resolved) throw Error(kDaoErrSyntax, "A position in the sort '" + rs.m_strSort + "' names no column");
    return *resolved;
  }

  std::string DefaultOrder() const {
    std::string order;
    if (type == dbOpenTable && !indexColumns.empty()) {
      for (const auto& c : indexColumns) order += (order.empty() ? "" : ", ") + shape.from[0].Ref() + "." + DaoQuoteName(c);
      return order;
    }
    for (size_t i = 0; i < shape.from.size(); ++i) {
      const auto& pk = metas[i]->primaryKey;
      if (pk.empty()) {
        order += (order.empty() ? "" : ", ") + shape.from[i].Ref() + ".rowid";
      } else {
        for (const auto& c : pk) order += (order.empty() ? "" : ", ") + shape.from[i].Ref() + "." + DaoQuoteName(c);
      }
    }
    return order;
  }

  // The WHERE of the source and the filter, for statements over the FROM list.
  void AppendWhere(CDaoSqlBuilder& b, const std::string& criteria, const CDaoParams& criteriaParams) {
    std::vector<std::pair<const std::string*, int>> parts;
    size_t next = 0;
    bool any = false;
    auto add = [&](const std::string& text, const CDaoParams& values, size_t* cursor) {
      if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
      b.Raw(any ? " AND (" : " WHERE (");
      if (cursor) b.Jet(text, values, *cursor);
      else b.Jet(text, values);
      b.Raw(")");
      any = true;
    };
    add(shape.where, rs.m_filterParams, &next);
    add(rs.m_strFilter, rs.m_filterParams, &next);
    add(criteria, criteriaParams, nullptr);
  }

  // The table and column a bound column names plainly ("C", "[C]", "T.C",
  // "[T].[C]"); false for anything else.
  static bool PlainColumn(const std::string& text, std::string& table, std::string& column) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < text.size()) {
      std::string part;
      if (text[i] == '[') {
        const size_t close = text.find(']', i);
        if (close == std::string::npos || close == i + 1) return false;
        part = text.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) part += text[i++];
        if (part.empty()) return false;
      }
      parts.push_back(part);
      if (i == text.size()) break;
      if (text[i] != '.' || parts.size() == 2) return false;
      ++i;
    }
    if (parts.empty() || parts.size() > 2 || (i < text.size())) return false;
    table = parts.size() == 2 ? parts[0] : std::string();
    column = parts.back();
    return true;
  }

  // Where the key columns are read: from a bound field that names the
  // column plainly (one table, or the table named), else after the fields.
  void PlaceKeyColumns() {
    keyAt.clear();
    keyField.clear();
    allKeys.clear();
    int extra = 0;
    for (size_t t = 0; t < metas.size(); ++t) {
      for (const auto& c : metas[t]->primaryKey) {
        int field = -1;
        for (size_t f = 0; f < bindings.size() && field < 0; ++f) {
          std::string table, column;
          if (!PlainColumn(bindings[f].column, table, column) || !DaoEqualNoCase(column, c)) continue;
          const auto& item = shape.from[t];
          if (table.empty() ? metas.size() == 1 : DaoEqualNoCase(table, item.table) || DaoEqualNoCase(table, item.alias))
            field = static_cast<int>(f);
        }
        keyField.push_back(field);
        keyAt.push_back(field >= 0 ? field : static_cast<int>(bindings.size()) + extra++);
        allKeys.push_back(static_cast<int>(allKeys.size()));
      }
    }
  }

  // Whether the fields described are the columns PlaceKeyColumns took the
  // key from; when not, rows are never found by their key (safe: gone).
  void CheckKeyFields() {
    size_t i = 0;
    for (size_t t = 0; t < metas.size(); ++t) {
      for (const auto& c : metas[t]->primaryKey) {
        const int f = keyField[i++];
        if (f >= 0 && (static_cast<size_t>(f) >= fields.size() || fields[static_cast<size_t>(f)].table != static_cast<int>(t) ||
                       !DaoEqualNoCase(fields[static_cast<size_t>(f)].column, c)))
          haveKeys = false;
      }
    }
  }

  // The primary-key columns of every table not read from a field (all of
  // them with `all`), after a select list.
  void AppendKeyColumns(CDaoSqlBuilder& b, bool all = false) const {
    size_t i = 0;
    for (size_t t = 0; t < shape.from.size(); ++t)
      for (const auto& c : metas[t]->primaryKey)
        if (all || keyField[i++] < 0) b.Raw(", " + shape.from[t].Ref() + "." + DaoQuoteName(c));
  }

  void BuildKeyedSelect(CDaoSqlBuilder& b, bool withValues) {
    stride = static_cast<int>(shape.from.size());
    b.Raw("SELECT ");
    for (int i = 0; i < stride; ++i) b.Raw((i ? ", " : "") + shape.from[static_cast<size_t>(i)].Ref() + ".rowid");
    if (withValues) {
      b.Raw(", ").Jet(SelectList());
      AppendKeyColumns(b);
    }
    b.Raw(" FROM ");
    for (size_t i = 0; i < shape.from.size(); ++i) b.Raw((i ? ", " : "") + shape.from[i].FromText());
  }

  void Load() {
    CDaoDatabase& db = Db();
    CDaoSqlBuilder b;
    if (keyed) {
      BuildKeyedSelect(b, true);
      AppendWhere(b, std::string(), {});
      b.Raw(" ORDER BY ");
      if (!rs.m_strSort.empty()) b.Jet(SortOfKeyedSelect());
      else if (!shape.orderBy.empty()) b.Jet(shape.orderBy);
      else b.Raw(DefaultOrder());
    } else {
      stride = 0;
      size_t next = 0;
      const bool wrap = !rs.m_strFilter.empty() || !rs.m_strSort.empty();
      if (wrap) b.Raw("SELECT * FROM (");
      b.Jet(source, rs.m_filterParams, next);
      if (wrap) {
        b.Raw(") AS zq_source");
        if (!rs.m_strFilter.empty()) b.Raw(" WHERE (").Jet(rs.m_strFilter, rs.m_filterParams, next).Raw(")");
        if (!rs.m_strSort.empty()) b.Raw(" ORDER BY ").Jet(rs.m_strSort);
      }
    }
    selectSql = b.Text();
    selectSlots = b.Slots();

    deleted.clear();
    rowGen.clear();
    ForgetPositions();
    ++gen;
    std::string readKey;
    if (!ReadAgain(db, readKey)) {
      ReadRows(db);
      KeepRead(db, readKey);
    }
    if (keyed) CheckKeyFields();
    rows = stride ? static_cast<long>(rowKeys.size()) : F() ? static_cast<long>(cache[0].Size()) : 0;
    rowGen.assign(static_cast<size_t>(rows), gen);
    deleted.assign(static_cast<size_t>(rows), 0);
    const uint64_t deleteSeq = db.GetDeleteSeq();
    for (auto& row : rowKeys) row.deleteSeq = deleteSeq;
    stamp = db.GetDataStamp();

    if (keyed && !frozen) {
      auto rowStatement = [&](bool byKey) {
        CDaoSqlBuilder f;
        f.Raw("SELECT ");
        if (byKey)
          for (int i = 0; i < stride; ++i) f.Raw(shape.from[static_cast<size_t>(i)].Ref() + ".rowid, ");
        f.Jet(SelectList());
        AppendKeyColumns(f);
        f.Raw(" FROM ");
        for (size_t i = 0; i < shape.from.size(); ++i) f.Raw((i ? ", " : "") + shape.from[i].FromText());
        f.Raw(" WHERE ");
        int n = 0;
        for (size_t i = 0; i < shape.from.size(); ++i) {
          const std::string ref = shape.from[i].Ref();
          if (!byKey) {
            f.Raw((n ? " AND " : "") + ref + ".rowid = ?" + std::to_string(n + 1));
            ++n;
            continue;
          }
          for (const auto& c : metas[i]->primaryKey) {
            f.Raw((n ? " AND " : "") + ref + "." + DaoQuoteName(c) + " IS ?" + std::to_string(n + 1));
            ++n;
          }
        }
        return CDaoStatement(db, f.Text(), kDaoSrcRecordset);
      };
      fetch = rowStatement(false);
      if (haveKeys) fetchByKey = rowStatement(true);
    }
    nulls.assign(bindings.size(), 0);
    explicitDirty.assign(bindings.size(), 0);
    editMode = dbEditNone;
    pos = rows > 0 ? 0 : -1;
    if (rows > 0) LoadMembers(0);
    else pos = 0;  // empty: at BOF and EOF together
  }

  // The fields of a keyed statement depend only on its text, the tables'
  // facts (the same objects while their schema stands), the set's bound
  // kinds and its key width; sets open on the same text again and again, so
  // the fields are described once per thread and taken from there after.
  struct SFieldMemo {
    std::vector<std::shared_ptr<const SDaoTableMeta>> metas;
    std::vector<SDaoBinding::EKind> kinds;
    int stride;
    std::vector<Field> fields;
  };

  bool MemoMatches(const SFieldMemo& m) const {
    if (m.stride != stride || m.metas != metas || m.kinds.size() != bindings.size()) return false;
    for (size_t i = 0; i < bindings.size(); ++i)
      if (m.kinds[i] != bindings[i].kind) return false;
    return true;
  }

  // A row's row ids from the statement's columns from `rowids` on, and its
  // key from its fields and key columns from `values` on (-1: they stay).
  void ReadKey(CDaoRowKey& row, sqlite3_stmt* s, int rowids, int values) const {
    if (rowids >= 0) row.ReadRowIds(s, rowids, stride);
    if (values >= 0) row.ReadKey(s, values, keyAt);
  }

  // Runs the select statement into the keys and the columns.
  void ReadRows(CDaoDatabase& db) {
    CDaoStatement stmt(db, selectSql, kDaoSrcRecordset);
    // A source that changes data (an action query) is no source of rows: it
    // is refused before it runs.
    if (!sqlite3_stmt_readonly(stmt.Get()))
      throw Error(kDaoErrInvalidOperation, "Invalid operation: '" + source + "' is not a query that returns rows");
    stmt.BindSlots(selectSlots, &params);
    // A statement kept from before its tables changed is prepared anew by
    // its first step: its columns are described after that step.
    bool more = stmt.Step();
    DescribeFields(stmt.Get());
    // Asked while the statement holds the file: the rows are of that count.
    const uint64_t otherCommits = more && stride ? db.GetOtherCommitCount() : 0;
    rowKeys.clear();
    cache.clear();
    cache.reserve(fields.size());
    for (const auto& f : fields) cache.emplace_back(f.type);
    // Room for the rows of most sets at once, so the columns do not grow
    // step by step.
    constexpr size_t kFirstRows = 32;
    for (auto& c : cache) c.Reserve(kFirstRows);
    if (stride) rowKeys.reserve(kFirstRows);
    const size_t n = F();
    for (; more; more = stmt.Step()) {
      sqlite3_stmt* s = stmt.Get();
      if (stride) {
        CDaoRowKey& row = rowKeys.emplace_back();
        row.otherCommits = otherCommits;
        ReadKey(row, s, 0, stride);
      }
      for (size_t f = 0; f < n; ++f) cache[f].Append(s, stride + static_cast<int>(f));
    }
  }

  // ---- rows read before in the same transaction ----
  // Inside a workspace transaction that has read, no other connection's
  // commit shows, so the rows a keyed statement gave stay its rows until this
  // connection changes data (the data stamp) or a table's schema (its facts).
  // A build opens the same sets of one job version again and again: such an
  // open takes the rows read by the last open of the same statement and
  // values in this transaction instead of running the statement again.
  struct SRead {
    const CDaoDatabase* db;
    uint64_t transaction;
    uint64_t stamp;
    std::vector<std::shared_ptr<const SDaoTableMeta>> metas;
    std::vector<SDaoBinding::EKind> kinds;
    int stride;
    std::vector<Field> fields;
    std::vector<CDaoRowKey> rowKeys;
    std::vector<CDaoColumnStore> cache;
  };
  static std::unordered_map<std::string, SRead>& Reads() {
    thread_local std::unordered_map<std::string, SRead> reads;
    return reads;
  }

  // The key of the statement and its values; empty when its rows may not be
  // taken again (not keyed, named or inexact values).
  std::string ReadAgainKey(const CDaoDatabase& db) const {
    if (!keyed) return std::string();
    std::string key = selectSql;
    for (const SDaoSlot& slot : selectSlots) {
      const CDaoVariant::EType t = slot.value.GetType();
      if (!slot.name.empty() || t == CDaoVariant::Double || t == CDaoVariant::Date) return std::string();
      key += '\x1f';
      key += static_cast<char>('0' + t);
      key += slot.value.AsText();
    }
    return key;
  }

  bool SameKinds(const std::vector<SDaoBinding::EKind>& kinds) const {
    if (kinds.size() != bindings.size()) return false;
    for (size_t i = 0; i < bindings.size(); ++i)
      if (kinds[i] != bindings[i].kind) return false;
    return true;
  }

  bool ReadAgain(const CDaoDatabase& db, std::string& key) {
    key = ReadAgainKey(db);
    if (key.empty()) return false;
    auto& reads = Reads();
    auto it = reads.find(key);
    if (it == reads.end()) return false;
    const SRead& r = it->second;
    const uint64_t transaction = db.GetReadTransaction();
    if (!transaction || r.db != &db || r.transaction != transaction || r.stamp != db.GetDataStamp() ||
        r.stride != stride || r.metas != metas || !SameKinds(r.kinds))
      return false;
    fields = r.fields;
    rowKeys = r.rowKeys;
    cache = r.cache;
    return true;
  }

  void KeepRead(const CDaoDatabase& db, const std::string& key) {
    static constexpr size_t kMaxReads = 256;
    if (key.empty()) return;
    const uint64_t transaction = db.GetReadTransaction();
    if (!transaction) return;
    auto& reads = Reads();
    // Rows of another transaction are of no more use.
    if (!reads.empty() && (reads.size() >= kMaxReads || reads.begin()->second.transaction != transaction))
      reads.clear();
    SRead r{&db, transaction, db.GetDataStamp(), metas, {}, stride, fields, rowKeys, cache};
    for (const auto& b : bindings) r.kinds.push_back(b.kind);
    reads.insert_or_assign(key, std::move(r));
  }

  void DescribeFields(sqlite3_stmt* s) {
    static constexpr size_t kMaxMemos = 512;
    thread_local std::unordered_map<std::string, SFieldMemo> memo;
    if (!keyed) {
      DescribeStatement(s);
      return;
    }
    auto it = memo.find(selectSql);
    if (it != memo.end() && MemoMatches(it->second)) {
      fields = it->second.fields;
      return;
    }
    DescribeStatement(s);
    SFieldMemo entry{metas, {}, stride, fields};
    for (const auto& b : bindings) entry.kinds.push_back(b.kind);
    if (it != memo.end()) {
      it->second = std::move(entry);
      return;
    }
    if (memo.size() >= kMaxMemos) memo.clear();
    memo.emplace(selectSql, std::move(entry));
  }

  void DescribeStatement(sqlite3_stmt* s) {
    fields.clear();
    int extraKeys = 0;
    for (const int f : keyField) extraKeys += f < 0 ? 1 : 0;
    const int count = sqlite3_column_count(s) - stride - (keyed ? extraKeys : 0);
    if (!bindings.empty() && count != static_cast<int>(bindings.size()))
      throw Error(kDaoErrInvalidArgument, "The bound columns do not match the columns selected");
    for (int i = 0; i < count; ++i) {
      const int c = stride + i;
      Field f;
      f.name = sqlite3_column_name(s, c);
      if (const char* origin = sqlite3_column_origin_name(s, c)) f.column = origin;
      const char* table = sqlite3_column_table_name(s, c);
      const char* schema = sqlite3_column_database_name(s, c);
      if (keyed && table) {
        for (size_t t = 0; t < shape.from.size(); ++t) {
          const auto& item = shape.from[t];
          const std::string itemSchema = item.schema.empty() ? "main" : item.schema;
          if (DaoEqualNoCase(item.table, table) && (!schema || DaoEqualNoCase(itemSchema, schema))) {
            f.table = static_cast<int>(t);
            break;
          }
        }
      }
      if (f.table >= 0) {
        const auto* col = metas[static_cast<size_t>(f.table)]->Find(f.column);
        f.columnType = col ? col->type : 0;
      }
      if (!bindings.empty()) {
        f.type = TypeOfKind(bindings[static_cast<size_t>(i)].kind);
      } else {
        f.type = DaoTypeOfDecl(sqlite3_column_decltype(s, c));
      }
      fields.push_back(f);
    }
  }

  // ---- rows ----

  CDaoVariant Cell(long p, size_t f) const { return cache[f].Get(static_cast<size_t>(p)); }
  std::vector<CDaoVariant> RowValues(long p) const {
    std::vector<CDaoVariant> row(F());
    for (size_t f = 0; f < F(); ++f) row[f] = Cell(p, f);
    return row;
  }

  // Whether a row of the set was deleted by this connection since the set
  // keyed it; its row id may then belong to a row added later.
  bool Replaced(long p) const {
    if (!keyed || frozen) return false;
    const CDaoDatabase& db = Db();
    const CDaoRowKey& row = rowKeys[static_cast<size_t>(p)];
    for (int k = 0; k < stride; ++k)
      if (db.WasDeletedSince(tableKeys[static_cast<size_t>(k)], row.RowId(k), row.deleteSeq))
        return true;
    return false;
  }

  // Row p's values from the statement's columns from `first` on.
  void ReadValues(long p, sqlite3_stmt* s, int first) {
    const size_t n = F();
    for (size_t f = 0; f < n; ++f) {
      if (cache[f].Size() < static_cast<size_t>(rows)) cache[f].Resize(static_cast<size_t>(rows));
      cache[f].Read(static_cast<size_t>(p), s, first + static_cast<int>(f));
    }
    rowGen[static_cast<size_t>(p)] = gen;
  }

  // Brings the row's key up to this connection's own key changes since the
  // row was keyed (through this set, another set or a statement): its old
  // key may since be another row's. False when that cannot be told.
  bool FollowOwnKeyChanges(CDaoRowKey& row) const {
    const CDaoDatabase& db = Db();
    int first = 0;
    for (size_t t = 0; t < metas.size(); ++t) {
      const int n = static_cast<int>(metas[t]->primaryKey.size());
      std::string key = row.KeyValues(first, n);
      const std::string was = key;
      if (!db.FollowKeyChanges(tableKeys[t], row.deleteSeq, key)) return false;
      if (key != was) row.SetKeyValues(first, n, key);
      first += n;
    }
    // The key is as it stands now; the row is found by it or gone.
    row.deleteSeq = db.GetDeleteSeq();
    return true;
  }

  // Finds row p again by its key, after another connection committed: its
  // row ids follow (and its values are read when `values`). False when no
  // row holds the key any more, or a table has no key to find it by (its
  // row ids may now be other rows').
  bool FindByKey(long p, bool values) {
    CDaoRowKey& row = rowKeys[static_cast<size_t>(p)];
    if (!haveKeys || !row.HasKey() || !FollowOwnKeyChanges(row)) return false;
    CDaoDatabase& db = Db();
    row.BindKey(fetchByKey.Get());
    const bool found = fetchByKey.Step();
    if (found) {
      const CDaoRowKey before = row;
      ReadKey(row, fetchByKey.Get(), 0, -1);
      row.otherCommits = db.GetOtherCommitCount();
      row.deleteSeq = db.GetDeleteSeq();
      if (!row.SameRowIds(before)) keyOrder.clear();
      if (values) ReadValues(p, fetchByKey.Get(), stride);
      else rowGen[static_cast<size_t>(p)] = 0;
    }
    fetchByKey.Rewind();
    return found;
  }

  // Follows every row that was keyed before another connection's commit
  // (`now`: the count of those commits, taken where the file is held);
  // true when there was one.
  bool FollowAll(uint64_t now) {
    bool any = false;
    for (long p = 0; p < rows; ++p) {
      if (deleted[static_cast<size_t>(p)] || rowKeys[static_cast<size_t>(p)].otherCommits == now) continue;
      any = true;
      if (!FindByKey(p, false)) deleted[static_cast<size_t>(p)] = 1;
    }
    return any;
  }

  // Makes sure the current row's row ids are its own before they are used to
  // read or write: deleted by this connection, or no longer found by its key
  // after another connection committed, is 3167. Called where the file is
  // held (a write lock or a transaction), so nothing changes before they
  // are used.
  void FollowRow() {
    const size_t p = static_cast<size_t>(pos);
    bool gone;
    if (Db().GetOtherCommitCount() == rowKeys[p].otherCommits) gone = Replaced(pos);
    else gone = !FindByKey(pos, false);
    if (gone) {
      deleted[p] = 1;
      throw Error(kDaoErrRecordDeleted, "Record is deleted");
    }
  }

  // Makes row p's values current in the cache; false when the row is gone.
  bool EnsureRow(long p) {
    if (deleted[static_cast<size_t>(p)]) return false;
    if (frozen) return true;
    CDaoDatabase& db = Db();
    const uint64_t now = db.GetDataStamp();
    if (now != stamp) {
      stamp = now;
      ++gen;
    }
    if (rowGen[static_cast<size_t>(p)] == gen) return true;
    CDaoRowKey& row = rowKeys[static_cast<size_t>(p)];
    for (int k = 0; k < stride; ++k) fetch.BindInt(k + 1, row.RowId(k));
    bool found = fetch.Step();
    // Asked while the fetch holds the file: while the count stands, the row
    // ids are the row's (unless this connection deleted it).
    const bool same = db.GetOtherCommitCount() == row.otherCommits;
    // A row id this connection gave out anew itself (a changed integer key)
    // is followed by the key too.
    bool follow = !same;
    if (same) {
      const bool replaced = Replaced(p);
      follow = !found && !replaced;
      found = found && !replaced;
      if (found) {
        ReadValues(p, fetch.Get(), 0);
        // The key as it stands now (this connection may have changed it).
        ReadKey(row, fetch.Get(), -1, 0);
        row.deleteSeq = db.GetDeleteSeq();
      }
    }
    fetch.Rewind();
    if (follow) found = FindByKey(p, true);
    if (!found) deleted[static_cast<size_t>(p)] = 1;
    return found;
  }

  void LoadMembers(long p) {
    const size_t row = static_cast<size_t>(p);
    for (size_t i = 0; i < bindings.size(); ++i) {
      cache[i].ToMember(row, bindings[i]);
      nulls[i] = cache[i].IsNull(row);
    }
  }

  void MoveTo(long start, int dir) {
    editMode = dbEditNone;
    for (long p = start; p >= 0 && p < rows; p += dir) {
      if (EnsureRow(p)) {
        pos = p;
        LoadMembers(p);
        return;
      }
    }
    pos = dir > 0 ? rows : -1;
  }

  void RequireOpen() const {
    if (!open) throw Error(kDaoErrObjectClosed, "The record set is not open");
  }

  void RequireCurrent() {
    RequireOpen();
    if (rows == 0 || pos < 0 || pos >= rows) throw Error(kDaoErrNoCurrentRecord, "No current record");
    if (deleted[static_cast<size_t>(pos)]) throw Error(kDaoErrRecordDeleted, "Record is deleted");
  }

  void RequireUpdatable() const {
    RequireOpen();
    if (readOnly) throw Error(kDaoErrReadOnly, "Cannot update: the database or the record set is read-only");
  }

  // ---- field values ----

  CDaoVariant MemberValue(size_t i) const {
    if (nulls[i] && MemberIsZero(bindings[i])) return CDaoVariant();
    return ReadMember(bindings[i]);
  }

  int FindField(const std::string& name) const {
    std::string table, column = DaoUnquote(name);
    const size_t dot = name.find("].");
    const size_t plainDot = name.find('.');
    if (dot != std::string::npos) {
      table = DaoUnquote(name.substr(0, dot + 1));
      column = DaoUnquote(name.substr(dot + 2));
    } else if (plainDot != std::string::npos && name.front() != '[') {
      table = name.substr(0, plainDot);
      column = DaoUnquote(name.substr(plainDot + 1));
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      const Field& f = fields[i];
      if (!table.empty()) {
        if (f.table < 0) continue;
        const auto& item = shape.from[static_cast<size_t>(f.table)];
        if (!DaoEqualNoCase(item.table, table) && !DaoEqualNoCase(item.alias, table)) continue;
        if (DaoEqualNoCase(f.column, column) || DaoEqualNoCase(f.name, column)) return static_cast<int>(i);
      } else if (DaoEqualNoCase(f.name, column)) {
        return static_cast<int>(i);
      }
    }
    if (table.empty()) {
      for (size_t i = 0; i < fields.size(); ++i)
        if (DaoEqualNoCase(fields[i].column, column)) return static_cast<int>(i);
    }
    return -1;
  }

  // A column of the set's tables that is not among its fields.
  bool FindExtra(const std::string& name, int& table, std::string& column) const {
    if (!keyed) return false;
    std::string tableName;
    column = DaoUnquote(name);
    const size_t dot = name.find("].");
    if (dot != std::string::npos) {
      tableName = DaoUnquote(name.substr(0, dot + 1));
      column = DaoUnquote(name.substr(dot + 2));
    } else if (name.find('.') != std::string::npos && name.front() != '[') {
      tableName = name.substr(0, name.find('.'));
      column = DaoUnquote(name.substr(name.find('.') + 1));
    }
    for (size_t t = 0; t < shape.from.size(); ++t) {
      const auto& item = shape.from[t];
      if (!tableName.empty() && !DaoEqualNoCase(item.table, tableName) && !DaoEqualNoCase(item.alias, tableName))
        continue;
      if (const auto* c = metas[t]->Find(column)) {
        table = static_cast<int>(t);
        column = c->name;
        return true;
      }
    }
    return false;
  }

  int ColumnType(int table, const std::string& column) const {
    if (table < 0) return 0;
    const auto* c = metas[static_cast<size_t>(table)]->Find(column);
    return c ? c->type : 0;
  }

  CDaoVariant ColumnDefault(int table, const std::string& column) const {
    if (table < 0) return CDaoVariant();
    const auto* c = metas[static_cast<size_t>(table)]->Find(column);
    return c && c->hasDefault ? c->defaultValue : CDaoVariant();
  }

  CDaoVariant GetValue(int i) {
    RequireOpen();
    if (i < 0 || i >= static_cast<int>(F())) throw Error(kDaoErrItemNotFound, "Item not found in this collection: field " + std::to_string(i));
    const size_t index = static_cast<size_t>(i);
    if (editMode == dbEditNone) RequireCurrent();
    if (!bindings.empty()) return MemberValue(index);
    if (editMode != dbEditNone) return editValues[index];
    return Cell(pos, index);
  }

  CDaoVariant GetValue(const std::string& name) {
    RequireOpen();
    const int i = FindField(name);
    if (i >= 0) return GetValue(i);
    int table;
    std::string column;
    if (!FindExtra(name, table, column))
      throw Error(kDaoErrItemNotFound, "Item not found in this collection: field '" + name + "'");
    for (const auto& e : extras)
      if (e.table == table && DaoEqualNoCase(e.column, column)) return e.value;
    if (editMode == dbEditAdd) return ColumnDefault(table, column);
    RequireCurrent();
    CDaoDatabase& db = Db();
    CDaoStatement stmt(db, "SELECT " + DaoQuoteName(column) + " FROM " +
                               QualifiedTable(shape.from[static_cast<size_t>(table)]) + " WHERE rowid = ?1",
                       kDaoSrcRecordset);
    // Outside a transaction another program may commit between following
    // the row and reading it: the read counts only while the count stands.
    for (int tries = 0;; ++tries) {
      FollowRow();
      const CDaoRowKey& row = rowKeys[static_cast<size_t>(pos)];
      stmt.BindInt(1, row.RowId(table));
      const bool found = stmt.Step();
      if (tries < 3 && db.GetOtherCommitCount() != row.otherCommits) {
        stmt.Rewind();
        continue;
      }
      if (!found) throw Error(kDaoErrRecordDeleted, "Record is deleted");
      return DaoReadColumn(stmt.Get(), 0, ColumnType(table, column));
    }
  }

  void SetValue(int i, const CDaoVariant& value) {
    RequireOpen();
    if (i < 0 || i >= static_cast<int>(F())) throw Error(kDaoErrItemNotFound, "Item not found in this collection: field " + std::to_string(i));
    if (editMode == dbEditNone) throw Error(kDaoErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    const size_t index = static_cast<size_t>(i);
    if (!bindings.empty()) {
      WriteMember(bindings[index], value);
      nulls[index] = value.IsNull();
      explicitDirty[index] = 1;
    } else {
      editValues[index] = ConvertTo(fields[index].type, value);
      editDirty[index] = 1;
    }
  }

  void SetValue(const std::string& name, const CDaoVariant& value) {
    RequireOpen();
    const int i = FindField(name);
    if (i >= 0) return SetValue(i, value);
    int table;
    std::string column;
    if (!FindExtra(name, table, column))
      throw Error(kDaoErrItemNotFound, "Item not found in this collection: field '" + name + "'");
    if (editMode == dbEditNone) throw Error(kDaoErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    const CDaoVariant converted = ConvertTo(ColumnType(table, column), value);
    for (auto& e : extras) {
      if (e.table == table && DaoEqualNoCase(e.column, column)) {
        e.value = converted;
        return;
      }
    }
    extras.push_back({table, column, converted});
  }

  // ---- changes ----

  void BeginEdit(int mode) {
    snapshot.resize(bindings.size());
    for (size_t i = 0; i < bindings.size(); ++i) snapshot[i] = MemberValue(i);
    explicitDirty.assign(bindings.size(), 0);
    editDirty.assign(F(), 0);
    extras.clear();
    editMode = mode;
  }

  void AddNew() {
    RequireUpdatable();
    if (editMode != dbEditNone) CancelEdit();
    savedMembers.resize(bindings.size());
    savedNulls = nulls;
    for (size_t i = 0; i < bindings.size(); ++i) savedMembers[i] = ReadMember(bindings[i]);
    // The buffer starts with the columns' defaults. A column that is not set
    // is left out of the INSERT (its default applies), except a required
    // column without a default, which is always written (0 or empty).
    std::vector<uint8_t> forced(F(), 0);
    editValues.assign(F(), CDaoVariant());
    for (size_t i = 0; i < F(); ++i) {
      const Field& f = fields[i];
      const SDaoTableMeta::Column* c = f.table >= 0 ? metas[static_cast<size_t>(f.table)]->Find(f.column) : nullptr;
      if (!c) continue;
      if (c->hasDefault) {
        editValues[i] = c->defaultValue;
      } else if (c->defaultText.empty() && c->notNull) {
        editValues[i] = ConvertTo(c->type ? c->type : f.type, CDaoVariant(0));
        if (c->type == dbText || c->type == dbGUID) editValues[i] = CDaoVariant(std::string());
        forced[i] = 1;
      }
    }
    for (size_t i = 0; i < bindings.size(); ++i) {
      WriteMember(bindings[i], editValues[i]);
      nulls[i] = editValues[i].IsNull();
    }
    BeginEdit(dbEditAdd);
    for (size_t i = 0; i < F(); ++i) {
      if (!forced[i]) continue;
      if (bindings.empty()) editDirty[i] = 1;
      else explicitDirty[i] = 1;
    }
  }

  void Edit() {
    RequireUpdatable();
    RequireCurrent();
    if (editMode != dbEditNone) CancelEdit();
    editValues = RowValues(pos);
    BeginEdit(dbEditInProgress);
  }

  void CancelEdit() {
    if (editMode == dbEditAdd) {
      for (size_t i = 0; i < bindings.size(); ++i) WriteMember(bindings[i], savedMembers[i]);
      nulls = savedNulls;
    } else if (editMode == dbEditInProgress) {
      for (size_t i = 0; i < bindings.size(); ++i) {
        WriteMember(bindings[i], snapshot[i]);
        nulls[i] = snapshot[i].IsNull();
      }
    }
    editMode = dbEditNone;
    extras.clear();
  }

  void CancelUpdate() {
    RequireOpen();
    if (editMode == dbEditNone) throw Error(kDaoErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    CancelEdit();
  }

  struct Write {
    int table;
    int field;                  // -1 for a column reached by name only
    const std::string* column;
    CDaoVariant value;
  };

  std::vector<Write> CollectWrites() {
    std::vector<Write> writes;
    auto add = [&](int field, const CDaoVariant& value) {
      const Field& f = fields[static_cast<size_t>(field)];
      if (f.table < 0 || f.column.empty())
        throw Error(kDaoErrReadOnly, "Field '" + f.name + "' is not a column of a table and cannot be updated");
      writes.push_back({f.table, field, &f.column, ConvertTo(f.columnType, value)});
    };
    if (!bindings.empty()) {
      for (size_t i = 0; i < bindings.size(); ++i) {
        const CDaoVariant value = MemberValue(i);
        if (!explicitDirty[i] && value == snapshot[i]) continue;
        if (bindings[i].kind == SDaoBinding::kText && bindings[i].maxLength > 0 &&
            ZQCharCount(*static_cast<const std::string*>(bindings[i].member)) >
                static_cast<size_t>(bindings[i].maxLength))
          throw Error(kDaoErrFieldTooSmall, "The text for field '" + fields[i].name + "' is longer than " +
                                                std::to_string(bindings[i].maxLength) + " characters");
        add(static_cast<int>(i), value);
      }
    } else {
      for (size_t i = 0; i < F(); ++i)
        if (editDirty[i]) add(static_cast<int>(i), editValues[i]);
    }
    for (const auto& e : extras) writes.push_back({e.table, -1, &e.column, e.value});
    return writes;
  }

  // A short key naming a statement by its kind, table and columns.
  static std::string WriteKey(char kind, int table, const std::vector<Write>& writes) {
    std::string key(1, kind);
    key += static_cast<char>(table);
    for (const auto& w : writes) {
      if (w.field >= 0) {
        key += static_cast<char>(w.field & 0x7F);
        key += static_cast<char>(w.field >> 7);
      } else {
        key += '\xff';
        key += *w.column;
        key += '\0';
      }
    }
    return key;
  }

  // The statement cached under `key`, prepared from makeSql() the first time.
  template <class MakeSql>
  CDaoStatement& WriteStatement(const std::string& key, MakeSql makeSql) {
    auto it = writeStmts.find(key);
    if (it == writeStmts.end()) it = writeStmts.emplace(key, CDaoStatement(Db(), makeSql(), kDaoSrcRecordset)).first;
    return it->second;
  }

  // The key of a row just added to the first table: the values written, else
  // the columns' defaults, else (an integer primary key) its row id; shorter
  // when neither tells.
  std::vector<CDaoVariant> KeyOfNewRow(const std::vector<Write>& writes, long long rowid) const {
    const SDaoTableMeta& meta = *metas[0];
    std::vector<CDaoVariant> key;
    for (size_t i = 0; i < meta.primaryKey.size(); ++i) {
      const std::string& name = meta.primaryKey[i];
      const Write* written = nullptr;
      for (const auto& w : writes)
        if (w.table == 0 && WritesColumn(w, keyField[i], name)) written = &w;
      const auto* c = meta.Find(name);
      if (written) key.push_back(written->value);
      else if (c && c->hasDefault) key.push_back(c->defaultValue);
      else if (c && meta.primaryKey.size() == 1 && DaoEqualNoCase(c->declType, "INTEGER")) key.push_back(CDaoVariant(rowid));
      else break;
    }
    return key;
  }

  // Whether a write is to a column (`field`: the bound field that is it, -1: none).
  static bool WritesColumn(const Write& w, int field, const std::string& column) {
    return w.field >= 0 && field >= 0 ? w.field == field : DaoEqualNoCase(*w.column, column);
  }

  bool WritesKey(const std::vector<Write>& writes) const {
    for (const auto& w : writes) {
      size_t i = 0;
      for (size_t t = 0; t < metas.size(); ++t)
        for (const auto& c : metas[t]->primaryKey)
          if (WritesColumn(w, keyField[i++], c) && w.table == static_cast<int>(t)) return true;
    }
    return false;
  }

  // Reads row p's key from its row ids (right after this connection wrote it).
  void ReadKeyAgain(long p) {
    CDaoSqlBuilder b;
    b.Raw("SELECT 0");
    AppendKeyColumns(b, true);
    b.Raw(" FROM ");
    for (size_t i = 0; i < shape.from.size(); ++i) b.Raw((i ? ", " : "") + shape.from[i].FromText());
    b.Raw(" WHERE ");
    for (int i = 0; i < stride; ++i)
      b.Raw((i ? " AND " : "") + shape.from[static_cast<size_t>(i)].Ref() + ".rowid = ?" + std::to_string(i + 1));
    CDaoStatement stmt(Db(), b.Text(), kDaoSrcRecordset);
    CDaoRowKey& row = rowKeys[static_cast<size_t>(p)];
    for (int k = 0; k < stride; ++k) stmt.BindInt(k + 1, row.RowId(k));
    if (stmt.Step()) {
      row.ReadKey(stmt.Get(), 1, allKeys);
      row.deleteSeq = Db().GetDeleteSeq();
    }
  }

  void Update() {
    RequireOpen();
    if (editMode == dbEditNone) throw Error(kDaoErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    CDaoDatabase& db = Db();
    std::vector<Write> writes = CollectWrites();
    if (editMode == dbEditAdd) {
      const int table = writes.empty() ? 0 : writes[0].table;
      for (const auto& w : writes)
        if (w.table != table)
          throw Error(kDaoErrNotSupported, "A new row can be added to one table of a join only");
      CDaoStatement& stmt = WriteStatement(WriteKey('I', table, writes), [&] {
        std::string sql = "INSERT INTO " + QualifiedTable(shape.from[static_cast<size_t>(table)]);
        if (writes.empty()) return sql + " DEFAULT VALUES";
        std::string cols, values;
        for (size_t i = 0; i < writes.size(); ++i) {
          cols += (i ? ", " : "") + DaoQuoteName(*writes[i].column);
          values += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        return sql + " (" + cols + ") VALUES (" + values + ")";
      });
      for (size_t i = 0; i < writes.size(); ++i) stmt.Bind(static_cast<int>(i + 1), writes[i].value);
      stmt.Step();
      stmt.Rewind();
      const long long rowid = sqlite3_last_insert_rowid(db.GetHandle());
      if (keyed && stride == 1 && table == 0) {
        const bool atEnd = pos >= rows;
        CDaoRowKey& row = rowKeys.emplace_back();
        row.SetRowId(rowid);
        if (std::vector<CDaoVariant> key = KeyOfNewRow(writes, rowid); static_cast<int>(key.size()) == keyWidth) row.SetKey(key);
        else ReadKeyAgain(rows);
        row.deleteSeq = db.GetDeleteSeq();
        // The count as last seen is never more than the count at the insert:
        // at worst the row is found again by its key once.
        row.otherCommits = db.GetLastOtherCommitCount();
        deleted.push_back(0);
        rowGen.push_back(0);
        findKey.clear();
        // The new row is the last position: it goes after the rows of an
        // equal key (a row id that a deleted row had).
        if (!keyOrder.empty())
          keyOrder.insert(UpperBoundOfRow(rows), rows);
        ++rows;
        if (atEnd) pos = rows;
      }
      // The row current before AddNew stays current.
      if (pos >= 0 && pos < rows && !deleted[static_cast<size_t>(pos)] && EnsureRow(pos)) {
        editMode = dbEditNone;
        extras.clear();
        LoadMembers(pos);
      } else {
        CancelEdit();
      }
      return;
    }
    // Edit: each table of the changed columns is updated on its row.
    CDaoWriteLock lock(db, db.GetHandle(), !writes.empty());
    if (!writes.empty()) FollowRow();
    std::vector<int> tables;
    for (const auto& w : writes)
      if (std::find(tables.begin(), tables.end(), w.table) == tables.end()) tables.push_back(w.table);
    for (int table : tables) {
      std::vector<Write> mine;
      for (const auto& w : writes)
        if (w.table == table) mine.push_back(w);
      const int n = static_cast<int>(mine.size());
      CDaoStatement& stmt = WriteStatement(WriteKey('U', table, mine), [&] {
        std::string sql = "UPDATE " + QualifiedTable(shape.from[static_cast<size_t>(table)]) + " SET ";
        for (int i = 0; i < n; ++i)
          sql += (i ? ", " : "") + DaoQuoteName(*mine[static_cast<size_t>(i)].column) + " = ?" + std::to_string(i + 1);
        return sql + " WHERE rowid = ?" + std::to_string(n + 1);
      });
      int i = 0;
      for (const auto& w : writes)
        if (w.table == table) stmt.Bind(++i, w.value);
      stmt.BindInt(n + 1, rowKeys[static_cast<size_t>(pos)].RowId(table));
      stmt.Step();
      stmt.Rewind();
      if (sqlite3_changes(db.GetHandle()) == 0) throw Error(kDaoErrRecordDeleted, "Record is deleted");
    }
    // A key column written: the row is known by its new key from now on.
    if (WritesKey(writes)) ReadKeyAgain(pos);
    lock.Commit();
    editMode = dbEditNone;
    extras.clear();
    if (EnsureRow(pos)) LoadMembers(pos);
  }

  void Delete() {
    RequireUpdatable();
    RequireCurrent();
    CDaoWriteLock lock(Db(), Db().GetHandle(), true);
    FollowRow();
    editMode = dbEditNone;
    extras.clear();
    CDaoStatement& stmt = WriteStatement(std::string("D"),
                                         [&] { return "DELETE FROM " + QualifiedTable(shape.from[0]) + " WHERE rowid = ?1"; });
    stmt.BindInt(1, rowKeys[static_cast<size_t>(pos)].RowId(0));
    try {
      stmt.Step();
    } catch (const CDaoException& e) {
      stmt.Rewind();
      if (e.GetError() != kDaoErrRelatedRecordRequired) throw;
      // A row that others refer to without a cascade stays.
      throw CDaoException(kDaoErrRelatedRecords, e.GetSource(), e.GetDescription(), e.GetEngineCode());
    }
    stmt.Rewind();
    if (sqlite3_changes(Db().GetHandle()) == 0) throw Error(kDaoErrRecordDeleted, "Record is deleted");
    lock.Commit();
    deleted[static_cast<size_t>(pos)] = 1;
  }

  // ---- positions by key ----

  void ForgetPositions() {
    keyOrder.clear();
    findKey.clear();
    findPos.clear();
  }

  // Orders positions, and a position and row ids looked for, by row ids.
  bool KeyLess(long a, long b) const {
    const CDaoRowKey &x = rowKeys[static_cast<size_t>(a)], &y = rowKeys[static_cast<size_t>(b)];
    for (int k = 0; k < stride; ++k)
      if (x.RowId(k) != y.RowId(k)) return x.RowId(k) < y.RowId(k);
    return false;
  }
  bool KeyLess(long a, const long long* b) const {
    const CDaoRowKey& x = rowKeys[static_cast<size_t>(a)];
    for (int k = 0; k < stride; ++k)
      if (x.RowId(k) != b[k]) return x.RowId(k) < b[k];
    return false;
  }
  bool KeyLess(const long long* a, long b) const {
    const CDaoRowKey& y = rowKeys[static_cast<size_t>(b)];
    for (int k = 0; k < stride; ++k)
      if (a[k] != y.RowId(k)) return a[k] < y.RowId(k);
    return false;
  }

  void EnsureKeyOrder() {
    if (static_cast<long>(keyOrder.size()) == rows) return;
    keyOrder.resize(static_cast<size_t>(rows));
    std::iota(keyOrder.begin(), keyOrder.end(), 0L);
    std::stable_sort(keyOrder.begin(), keyOrder.end(), [&](long a, long b) { return KeyLess(a, b); });
  }

  std::vector<long>::iterator UpperBoundOfRow(long row) {
    return std::upper_bound(keyOrder.begin(), keyOrder.end(), row, [&](long r, long p) { return KeyLess(r, p); });
  }

  // The positions whose key is `key`, ascending: more than one when a row id
  // of a deleted row came back with a row this set added.
  std::pair<std::vector<long>::const_iterator, std::vector<long>::const_iterator> PositionsOf(const long long* key) {
    EnsureKeyOrder();
    auto first = std::lower_bound(keyOrder.cbegin(), keyOrder.cend(), key,
                                  [&](long p, const long long* k) { return KeyLess(p, k); });
    auto last = first;
    while (last != keyOrder.cend() && !KeyLess(key, *last)) ++last;
    return {first, last};
  }

  // ---- finds ----

  const std::vector<long>& Matches(const std::string& criteria, const CDaoParams& criteriaParams) {
    CDaoDatabase& db = Db();
    std::string key = criteria;
    for (const auto& p : criteriaParams) key += '\x1e' + std::to_string(p.GetType()) + p.AsText();
    const uint64_t now = db.GetDataStamp();
    if (key == findKey && now == findStamp && findRows == rows) return findPos;
    findKey.clear();
    findPos.clear();
    if (keyed) {
      CDaoSqlBuilder b;
      BuildKeyedSelect(b, false);
      AppendWhere(b, criteria.empty() ? std::string("1") : criteria, criteriaParams);
      CDaoStatement stmt(db, b.Text(), kDaoSrcRecordset);
      stmt.BindSlots(b.Slots(), &params);
      std::vector<long long> k(static_cast<size_t>(stride));
      bool more = stmt.Step();
      // The row ids found lead to the set's rows only when the rows were
      // keyed after the last commit of another connection: the others are
      // followed by their keys first.
      for (int tries = 0; more && tries < 3 && FollowAll(db.GetOtherCommitCount()); ++tries) {
        stmt.Rewind();
        more = stmt.Step();
      }
      for (; more; more = stmt.Step()) {
        for (int i = 0; i < stride; ++i) k[static_cast<size_t>(i)] = sqlite3_column_int64(stmt.Get(), i);
        const auto [first, last] = PositionsOf(k.data());
        findPos.insert(findPos.end(), first, last);
      }
      std::sort(findPos.begin(), findPos.end());
      findPos.erase(std::unique(findPos.begin(), findPos.end()), findPos.end());
    } else {
      CDaoSqlBuilder b("SELECT * FROM (" + selectSql + ") AS zq_find WHERE (", selectSlots);
      b.Jet(criteria, criteriaParams).Raw(")");
      CDaoStatement stmt(db, b.Text(), kDaoSrcRecordset);
      stmt.BindSlots(b.Slots(), &params);
      std::unordered_map<std::string, int> found;
      std::vector<CDaoVariant> row(F());
      while (stmt.Step()) {
        for (size_t f = 0; f < F(); ++f) row[f] = DaoReadColumn(stmt.Get(), static_cast<int>(f), fields[f].type);
        ++found[ValuesKey(row.data(), F())];
      }
      for (long p = 0; p < rows; ++p) {
        const std::vector<CDaoVariant> values = RowValues(p);
        if (found.count(ValuesKey(values.data(), F()))) findPos.push_back(p);
      }
    }
    findKey = key;
    findStamp = now;
    findRows = rows;
    return findPos;
  }

  bool Find(int findType, const std::string& criteria, const CDaoParams& criteriaParams) {
    RequireOpen();
    if (rows == 0) return false;
    long start;
    switch (findType) {
      case AFX_DAO_FIRST: start = 0; break;
      case AFX_DAO_LAST: start = rows - 1; break;
      case AFX_DAO_NEXT: start = pos < 0 ? 0 : pos + 1; break;
      case AFX_DAO_PREV: start = pos >= rows ? rows - 1 : pos - 1; break;
      default: throw Error(kDaoErrInvalidArgument, "Invalid find type " + std::to_string(findType));
    }
    const std::vector<long>& match = Matches(criteria, criteriaParams);
    auto take = [&](long p) {
      if (!EnsureRow(p)) return false;
      editMode = dbEditNone;
      pos = p;
      LoadMembers(p);
      return true;
    };
    if (findType == AFX_DAO_FIRST || findType == AFX_DAO_NEXT) {
      for (auto it = std::lower_bound(match.begin(), match.end(), start); it != match.end(); ++it)
        if (take(*it)) return true;
    } else {
      for (auto it = std::upper_bound(match.begin(), match.end(), start); it != match.begin();)
        if (take(*--it)) return true;
    }
    return false;
  }

  bool Seek(const char* comparison, const CDaoParams& values) {
    RequireOpen();
    if (type != dbOpenTable) throw Error(kDaoErrNotSupported, "Seek needs a table-type record set");
    if (indexColumns.empty()) throw Error(kDaoErrNoCurrentIndex, "Seek needs a current index");
    const std::string op = comparison ? comparison : "";
    if (op != "=" && op != "<" && op != "<=" && op != ">" && op != ">=")
      throw Error(kDaoErrInvalidArgument, "Invalid comparison '" + op + "' for Seek");
    if (values.empty() || values.size() > indexColumns.size())
      throw Error(kDaoErrInvalidArgument, "Seek needs one to " + std::to_string(indexColumns.size()) + " key values");
    const std::string ref = QualifiedTable(shape.from[0]);
    std::string lhs, rhs, order;
    const bool backward = op == "<" || op == "<=";
    for (size_t i = 0; i < indexColumns.size(); ++i) {
      const std::string col = DaoQuoteName(indexColumns[i]);
      if (i < values.size()) {
        lhs += (i ? ", " : "") + col;
        rhs += (i ? ", ?" : "?") + std::to_string(i + 1);
      }
      order += (i ? ", " : "") + col + (backward ? " DESC" : "");
    }
    std::string sql = "SELECT rowid FROM " + ref + " WHERE (" + lhs + ") " + op + " (" + rhs + ") ORDER BY " + order;
    CDaoStatement stmt(Db(), sql, kDaoSrcRecordset);
    const auto meta = metas[0];
    for (size_t i = 0; i < values.size(); ++i) {
      const auto* c = meta->Find(indexColumns[i]);
      stmt.Bind(static_cast<int>(i + 1), ConvertTo(c ? c->type : 0, values[i]));
    }
    bool more = stmt.Step();
    for (int tries = 0; more && tries < 3 && FollowAll(Db().GetOtherCommitCount()); ++tries) {
      stmt.Rewind();
      more = stmt.Step();
    }
    for (; more; more = stmt.Step()) {
      const long long rowid = sqlite3_column_int64(stmt.Get(), 0);
      const auto [first, last] = PositionsOf(&rowid);
      const std::vector<long> positions(first, last);
      for (long p : positions) {
        if (EnsureRow(p)) {
          editMode = dbEditNone;
          pos = p;
          LoadMembers(pos);
          return true;
        }
      }
    }
    return false;
  }
};

// ---- CDaoRecordset ----

CDaoRecordset::CDaoRecordset(CDaoDatabase* pDatabase)
    : m_pDatabase(pDatabase), m_pImpl(std::make_unique<Impl>(*this)) {}

CDaoRecordset::~CDaoRecordset() {
  if (m_pImpl->open) {
    if (m_pDatabase) m_pDatabase->RemoveRecordset(this);
    m_pImpl->Reset();
  }
}

void CDaoRecordset::ThrowError(const CDaoException& e, EDaoOperation) { throw e; }

#define ZQ_DAO_GUARD(op, body)            \
  try {                                   \
    body;                                 \
  } catch (const CDaoException& e) {      \
    ThrowError(e, op);                    \
    throw; /* not reached */              \
  }

void CDaoRecordset::Open(int nOpenType, const std::string& sql, int) {
  ZQ_DAO_GUARD(opOpen, {
    if (m_pImpl->open) Close();
    m_pImpl->params.clear();
    try {
      m_pImpl->OpenSource(nOpenType, sql.empty() ? GetDefaultSQL() : sql);
    } catch (...) {
      m_pImpl->Reset();
      throw;
    }
  })
}

void CDaoRecordset::Open(CDaoQueryDef* pQueryDef, int nOpenType, int) {
  ZQ_DAO_GUARD(opOpen, {
    if (!pQueryDef || !pQueryDef->IsOpen()) throw Error(kDaoErrObjectClosed, "The query definition is not open");
    if (m_pImpl->open) Close();
    m_pImpl->params = pQueryDef->GetParamValues();
    try {
      m_pImpl->OpenSource(nOpenType, pQueryDef->GetSQL());
    } catch (...) {
      m_pImpl->Reset();
      throw;
    }
  })
}

void CDaoRecordset::Open(CDaoTableDef* pTableDef, int nOpenType, int) {
  ZQ_DAO_GUARD(opOpen, {
    if (!pTableDef) throw Error(kDaoErrInvalidArgument, "No table definition");
    if (m_pImpl->open) Close();
    m_pImpl->params.clear();
    try {
      m_pImpl->OpenSource(nOpenType, DaoQuoteName(pTableDef->m_strName));
    } catch (...) {
      m_pImpl->Reset();
      throw;
    }
  })
}

void CDaoRecordset::Close() {
  if (!m_pImpl->open) return;
  if (m_pDatabase) m_pDatabase->RemoveRecordset(this);
  m_pImpl->Reset();
}

bool CDaoRecordset::IsOpen() const { return m_pImpl->open; }

void CDaoRecordset::Requery() {
  ZQ_DAO_GUARD(opRequery, {
    m_pImpl->RequireOpen();
    m_pImpl->Load();
  })
}

void CDaoRecordset::MoveFirst() {
  ZQ_DAO_GUARD(opMove, {
    m_pImpl->RequireOpen();
    if (m_pImpl->rows == 0) throw Error(kDaoErrNoCurrentRecord, "No current record");
    m_pImpl->MoveTo(0, 1);
  })
}

void CDaoRecordset::MoveLast() {
  ZQ_DAO_GUARD(opMove, {
    m_pImpl->RequireOpen();
    if (m_pImpl->rows == 0) throw Error(kDaoErrNoCurrentRecord, "No current record");
    m_pImpl->MoveTo(m_pImpl->rows - 1, -1);
  })
}

void CDaoRecordset::MoveNext() { Move(1); }
void CDaoRecordset::MovePrev() { Move(-1); }

void CDaoRecordset::Move(long rows) {
  ZQ_DAO_GUARD(opMove, {
    Impl& d = *m_pImpl;
    d.RequireOpen();
    if (rows == 0) {
      d.RequireCurrent();
      d.editMode = dbEditNone;
      if (!d.EnsureRow(d.pos)) throw Error(kDaoErrRecordDeleted, "Record is deleted");
      d.LoadMembers(d.pos);
      return;
    }
    const int dir = rows > 0 ? 1 : -1;
    if ((dir > 0 && IsEOF()) || (dir < 0 && IsBOF())) throw Error(kDaoErrNoCurrentRecord, "No current record");
    for (long n = rows > 0 ? rows : -rows; n > 0; --n) {
      d.MoveTo(d.pos + dir, dir);
      if (d.pos < 0 || d.pos >= d.rows) break;
    }
  })
}

bool CDaoRecordset::IsBOF() const { return m_pImpl->rows == 0 || m_pImpl->pos < 0; }
bool CDaoRecordset::IsEOF() const { return m_pImpl->rows == 0 || m_pImpl->pos >= m_pImpl->rows; }

bool CDaoRecordset::IsDeleted() const {
  const Impl& d = *m_pImpl;
  return d.open && d.pos >= 0 && d.pos < d.rows && d.deleted[static_cast<size_t>(d.pos)];
}

long CDaoRecordset::GetRecordCount() const {
  const Impl& d = *m_pImpl;
  if (!d.open) return 0;
  return static_cast<long>(std::count(d.deleted.begin(), d.deleted.end(), 0));
}

bool CDaoRecordset::FindFirst(const std::string& criteria, const CDaoParams& params) {
  return Find(AFX_DAO_FIRST, criteria, params);
}
bool CDaoRecordset::FindNext(const std::string& criteria, const CDaoParams& params) {
  return Find(AFX_DAO_NEXT, criteria, params);
}
bool CDaoRecordset::FindPrev(const std::string& criteria, const CDaoParams& params) {
  return Find(AFX_DAO_PREV, criteria, params);
}
bool CDaoRecordset::FindLast(const std::string& criteria, const CDaoParams& params) {
  return Find(AFX_DAO_LAST, criteria, params);
}

bool CDaoRecordset::Find(int nFindType, const std::string& criteria, const CDaoParams& params) {
  ZQ_DAO_GUARD(opFind, { return m_pImpl->Find(nFindType, criteria, params); })
}

void CDaoRecordset::SetCurrentIndex(const std::string& index) {
  ZQ_DAO_GUARD(opSeek, {
    m_pImpl->currentIndex = index;
    if (m_pImpl->open) {
      if (m_pImpl->type != dbOpenTable) throw Error(kDaoErrNotSupported, "Indexes belong to table-type record sets");
      m_pImpl->ResolveIndex();
      m_pImpl->Load();
    }
  })
}

const std::string& CDaoRecordset::GetCurrentIndex() const { return m_pImpl->currentIndex; }

bool CDaoRecordset::Seek(const char* comparison, const CDaoParams& keys) {
  ZQ_DAO_GUARD(opSeek, { return m_pImpl->Seek(comparison, keys); })
}

void CDaoRecordset::AddNew() { ZQ_DAO_GUARD(opAddNew, m_pImpl->AddNew()) }
void CDaoRecordset::Edit() { ZQ_DAO_GUARD(opEdit, m_pImpl->Edit()) }
void CDaoRecordset::Update() { ZQ_DAO_GUARD(opUpdate, m_pImpl->Update()) }
void CDaoRecordset::Delete() { ZQ_DAO_GUARD(opDelete, m_pImpl->Delete()) }
void CDaoRecordset::CancelUpdate() { ZQ_DAO_GUARD(opCancel, m_pImpl->CancelUpdate()) }

int CDaoRecordset::GetEditMode() const { return m_pImpl->editMode; }
bool CDaoRecordset::CanUpdate() const { return m_pImpl->open && !m_pImpl->readOnly; }

int CDaoRecordset::GetFieldCount() const { return static_cast<int>(m_pImpl->fields.size()); }

std::string CDaoRecordset::GetFieldName(int index) const {
  if (index < 0 || index >= GetFieldCount()) return std::string();
  return m_pImpl->fields[static_cast<size_t>(index)].name;
}

int CDaoRecordset::GetFieldType(int index) const {
  if (index < 0 || index >= GetFieldCount()) return 0;
  return m_pImpl->fields[static_cast<size_t>(index)].type;
}

CDaoVariant CDaoRecordset::GetFieldValue(const std::string& name) {
  ZQ_DAO_GUARD(opFieldValue, { return m_pImpl->GetValue(name); })
}

CDaoVariant CDaoRecordset::GetFieldValue(int index) {
  ZQ_DAO_GUARD(opFieldValue, { return m_pImpl->GetValue(index); })
}

void CDaoRecordset::SetFieldValue(const std::string& name, const CDaoVariant& value) {
  ZQ_DAO_GUARD(opFieldValue, m_pImpl->SetValue(name, value))
}

void CDaoRecordset::SetFieldValue(int index, const CDaoVariant& value) {
  ZQ_DAO_GUARD(opFieldValue, m_pImpl->SetValue(index, value))
}

bool CDaoRecordset::IsFieldNull(const void* pMember) const {
  const Impl& d = *m_pImpl;
  for (size_t i = 0; i < d.bindings.size(); ++i)
    if (d.bindings[i].member == pMember) return d.nulls[i] && MemberIsZero(d.bindings[i]);
  throw Error(kDaoErrItemNotFound, "The member is not a bound field");
}

bool CDaoRecordset::IsFieldNull(int index) { return GetFieldValue(index).IsNull(); }

void CDaoRecordset::SetFieldNull(void* pMember, bool bNull) {
  Impl& d = *m_pImpl;
  for (size_t i = 0; i < d.bindings.size(); ++i) {
    if (d.bindings[i].member != pMember) continue;
    if (bNull) WriteMember(d.bindings[i], CDaoVariant());
    d.nulls[i] = bNull;
    if (d.editMode != dbEditNone) d.explicitDirty[i] = 1;
    return;
  }
  throw Error(kDaoErrItemNotFound, "The member is not a bound field");
}

void CDaoRecordset::SetParamValue(const std::string& name, const CDaoVariant& value) {
  m_pImpl->params[DaoUnquote(name)] = value;
}

CDaoVariant CDaoRecordset::GetParamValue(const std::string& name) const {
  for (const auto& [n, v] : m_pImpl->params)
    if (DaoEqualNoCase(n, DaoUnquote(name))) return v;
  throw Error(kDaoErrItemNotFound, "Item not found in this collection: parameter '" + name + "'");
}

std::string CDaoRecordset::GetSQL() const { return m_pImpl->selectSql; }
