/*
 * Keeps job data consistent when numbered rows are deleted, moved or renumbered, guided by a table
 * of references between columns. Parse reads that table from text once, and Get hands out the
 * shared result. Deletes walk the references recursively in DeleteRows, renumbering moves whole
 * ranges in Shift or one number in ChangeNumber, and the public operations wrap these in a
 * transaction. The last part uses the same references to find rows whose value names no existing
 * row, and to drop or reset them.
 */
#include "database/recordsets/ZQReferenceMap.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoTransaction.h"

// The text of database/schema/references.txt (generated at build time).
extern const char* const g_szZQReferencesText;

namespace {

// Numbers are moved out of the way by this much while they are shifted, so
// that a shift never meets a key that is still in its old place.
constexpr long long kShiftOffset = 1000000;

// An empty text gives no parts. std::getline yields nothing after a final separator, so "a,b,"
// would lose its last, empty part; the check after the loop adds it back.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Strips '\r' too, so lines ending in CR LF parse like those ending in LF.
std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return std::string();
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// Names are pasted into SQL between brackets by Q. Allowing only ASCII letters, digits and '_'
// means that a name from the table cannot contain a closing bracket.
bool IsName(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string Q(const std::string& name) { return "[" + name + "]"; }

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsVersionKey(const std::string& column) { return SameName(column, "JobID") || SameName(column, "VersionNo"); }

// The condition that places a row of a table in the scope of a number: its
// version and the further scope `columns`, taken from the number's scope by
// name. Every value is an integer of the program, written as a literal.
std::string ScopeOf(const SZQNumber& n, const std::vector<std::string>& columns) {
  // Job 3, version 1 and the columns JobID, VersionNo, LoopNo with LoopNo 2 in the number's scope
  // give "[JobID] = 3 AND [VersionNo] = 1 AND [LoopNo] = 2".
  std::string where = "[JobID] = " + std::to_string(n.jobID) + " AND [VersionNo] = " + std::to_string(n.versionNo);
  for (const std::string& column : columns) {
    if (IsVersionKey(column)) continue;
    auto it = std::find_if(n.scope.begin(), n.scope.end(), [&](const auto& p) { return SameName(p.first, column); });
    // Leaving the column out would widen the condition to other scopes, and a delete would then
    // take rows it must not touch; hence the exception.
    if (it == n.scope.end())
      throw std::invalid_argument("the number of " + n.table + "." + n.column + " lacks its scope column " + column);
    where += " AND " + Q(column) + " = " + std::to_string(it->second);
  }
  return where;
}

// The number's own scope (its table's rows).
std::string OwnScope(const SZQNumber& n) {
  // Uses every scope column the number carries, whereas a reference uses just the columns it
  // declares itself.
  std::vector<std::string> columns;
  for (const auto& p : n.scope) columns.push_back(p.first);
  return ScopeOf(n, columns);
}

std::string Equals(const std::string& column, long long value) { return Q(column) + " = " + std::to_string(value); }

// Yields a tail such as " AND [LoopNo] <> 255" for each sentinel, to be appended to an existing
// condition; empty without sentinels.
std::string NotSentinel(const SZQReference& r) {
  std::string text;
  for (int v : r.sentinels) text += " AND " + Q(r.column) + " <> " + std::to_string(v);
  return text;
}

// The rows of a read-only query, each a list of integers.
std::vector<std::vector<long long>> Rows(CZQDatabase& db, const std::string& sql) {
  // The whole result is read into memory and the set is gone on return, so callers can change the
  // same tables while they walk the rows.
  std::vector<std::vector<long long>> rows;
  CDaoRecordset set(&db);
  set.Open(dbOpenSnapshot, sql);
  const int fields = set.GetFieldCount();
  while (!set.IsEOF()) {
    std::vector<long long> row;
    for (int i = 0; i < fields; ++i) row.push_back(set.GetFieldValue(i).AsInt());
    rows.push_back(std::move(row));
    set.MoveNext();
  }
  return rows;
}

}  // namespace

// ---- SZQReference ----

bool SZQReference::IsSentinel(long long value) const {
  return std::find(sentinels.begin(), sentinels.end(), value) != sentinels.end();
}

// An empty caller name matches no reference, so nothing is left out for it.
bool SZQReference::IsExplicitFor(const std::string& caller) const {
  return !caller.empty() && std::find(explicitBy.begin(), explicitBy.end(), caller) != explicitBy.end();
}

// In SQL, NULL <> 5 is not true, so rows with NULL in the except column need the IS NULL test to
// count as referring. `alias` includes its dot, as in "r.".
std::string SZQReference::ReferringRows(const std::string& alias) const {
  if (exceptColumn.empty()) return std::string();
  const std::string c = alias + Q(exceptColumn);
  return " AND (" + c + " IS NULL OR " + c + " <> " + std::to_string(exceptValue) + ")";
}

// ---- the map ----

const CZQReferenceMap& CZQReferenceMap::Get() {
  // Parsed on the first call. If Parse throws, the static stays uninitialized and the next call
  // tries again.
  static const CZQReferenceMap map = Parse(g_szZQReferencesText);
  return map;
}

// Each line gives, in order: table, column, referred table, referred column, scope, sentinels,
// on_delete, on_renumber, explicit callers and exception. The first bad line stops the parse with
// an exception naming its number.
CZQReferenceMap CZQReferenceMap::Parse(const std::string& text) {
  CZQReferenceMap map;
  int lineNo = 0;
  for (const std::string& raw : Split(text, '\n')) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // Always throws, so the code after a failed check may rely on the check having held.
    auto fail = [&](const std::string& why) {
      throw std::invalid_argument("references line " + std::to_string(lineNo) + ": " + why);
    };
    std::vector<std::string> f;
    // Empty fields are dropped, so several tabs may align the columns. A field without a value
    // therefore has to be written as "-", or the count of 10 fails.
    for (const std::string& field : Split(line, '\t'))
      if (!Trim(field).empty()) f.push_back(Trim(field));
    if (f.size() != 10) fail("10 fields separated by tabs expected");
    SZQReference r;
    r.table = f[0];
    r.column = f[1];
    r.refTable = f[2];
    r.refColumn = f[3];
    for (const std::string* name : {&r.table, &r.column, &r.refTable, &r.refColumn})
      if (!IsName(*name)) fail("\"" + *name + "\" is no name");
    for (const std::string& s : Split(f[4], ',')) {
      if (!IsName(Trim(s))) fail("bad scope \"" + f[4] + "\"");
      r.scope.push_back(Trim(s));
    }
    // The version keys must be among the scope columns, since DanglingRows joins on these columns
    // alone; without them a row of another job could satisfy a reference.
    if (std::count_if(r.scope.begin(), r.scope.end(), IsVersionKey) != 2) fail("the scope must hold JobID and VersionNo");
    if (f[5] != "-") {
      for (const std::string& s : Split(f[5], ',')) {
        try {
          size_t used = 0;
          r.sentinels.push_back(std::stoi(Trim(s), &used));
          // std::stoi stops at the first character that is no digit: "12x" gives 12 with `used` 2,
          // while the text has 3 characters. The throw lands in the handler below and is reported
          // with the line number.
          if (used != Trim(s).size()) throw std::invalid_argument(s);
        } catch (const std::exception&) {
          fail("bad sentinel \"" + s + "\"");
        }
      }
    }
    if (f[6] == "cascade")
      r.onDelete = SZQReference::kCascade;
    else if (f[6] == "sentinel")
      r.onDelete = SZQReference::kSentinel;
    else if (f[6] == "none")
      r.onDelete = SZQReference::kNone;
    else
      fail("on_delete must be cascade, sentinel or none");
    // The delete code takes sentinels.front() without looking, so the list must not be empty for
    // this action.
    if (r.onDelete == SZQReference::kSentinel && r.sentinels.empty()) fail("on_delete sentinel without a sentinel");
    if (f[7] == "follow")
      r.followRenumber = true;
    else if (f[7] == "none")
      r.followRenumber = false;
    else
      fail("on_renumber must be follow or none");
    if (f[8] != "-")
      for (const std::string& s : Split(f[8], ',')) r.explicitBy.push_back(Trim(s));
    if (f[9] != "-") {
      // "Kind=4" gives the column Kind and the value 4; rows with Kind 4 then do not count as
      // referring.
      const size_t eq = f[9].find('=');
      if (eq == std::string::npos || !IsName(f[9].substr(0, eq))) fail("except must be column=value");
      r.exceptColumn = f[9].substr(0, eq);
      try {
        size_t used = 0;
        const std::string value = f[9].substr(eq + 1);
        r.exceptValue = std::stoll(value, &used);
        if (used != value.size()) throw std::invalid_argument(value);
      } catch (const std::exception&) {
        fail("bad except value \"" + f[9] + "\"");
      }
    }
    map.m_refs.push_back(std::move(r));
  }
  return map;
}

// The pointers lead into m_refs and stay valid as long as this map does.
std::vector<const SZQReference*> CZQReferenceMap::ReferencesTo(const std::string& refTable,
                                                               const std::string& refColumn) const {
  std::vector<const SZQReference*> refs;
  for (const SZQReference& r : m_refs)
    if (SameName(r.refTable, refTable) && SameName(r.refColumn, refColumn)) refs.push_back(&r);
  return refs;
}

// ---- deletes ----

void CZQReferenceMap::DeleteRows(CZQDatabase& db, const SZQNumber& n, const std::string& caller, int depth) const {
  // References that form a circle could recurse without end; this limit turns that into an
  // exception, and the transaction of the public method rolls back.
  if (depth > 16) throw std::logic_error("references: cascades too deep at " + n.table + "." + n.column);

  // The numbers held by the rows of `table` matching `where` that other rows
  // refer to: they go with the rows.
  std::vector<SZQNumber> children;
  auto noteNumbersHeld = [&](const std::string& table, const std::string& where) {
    // Several references may point at the same column with the same further scope. They would
    // select the same numbers, so each such pair is queried once.
    std::set<std::pair<std::string, std::vector<std::string>>> seen;
    for (const SZQReference& f : m_refs) {
      if (!SameName(f.refTable, table)) continue;
      std::vector<std::string> extra;
      for (const std::string& s : f.scope)
        if (!IsVersionKey(s)) extra.push_back(s);
      if (!seen.insert({f.refColumn, extra}).second) continue;
      std::string select = "SELECT DISTINCT " + Q(f.refColumn);
      for (const std::string& s : extra) select += ", " + Q(s);
      for (const auto& row : Rows(db, select + " FROM " + Q(table) + " WHERE " + where)) {
        // The first selected column is the number, and the further scope columns follow, which is
        // why extra[i] pairs with row[i + 1].
        SZQNumber child{table, f.refColumn, n.jobID, n.versionNo, {}, row[0]};
        for (size_t i = 0; i < extra.size(); ++i) child.scope.emplace_back(extra[i], static_cast<int>(row[i + 1]));
        children.push_back(std::move(child));
      }
    }
  };

  for (const SZQReference* r : ReferencesTo(n.table, n.column)) {
    // Skips references the caller handles itself. A number equal to a sentinel is skipped too:
    // rows holding it mean "no reference", and deleting them would hit unrelated rows.
    if (r->IsExplicitFor(caller) || r->IsSentinel(n.number) || r->onDelete == SZQReference::kNone) continue;
    const std::string where = ScopeOf(n, r->scope) + " AND " + Equals(r->column, n.number) + r->ReferringRows();
    if (r->onDelete == SZQReference::kSentinel) {
      // The referring rows stay and now hold the reference's first sentinel, so they name nothing
      // any more.
      db.Execute("UPDATE " + Q(r->table) + " SET " + Equals(r->column, r->sentinels.front()) + " WHERE " + where);
    } else {
      // Has to run before the DELETE, because afterwards the numbers of these rows can no longer
      // be read.
      noteNumbersHeld(r->table, where);
      db.Execute("DELETE FROM " + Q(r->table) + " WHERE " + where);
    }
  }
  // The numbered rows themselves, and what else they hold.
  const std::string where = OwnScope(n) + " AND " + Equals(n.column, n.number);
  // Marks where the numbers of the rows' own table begin, so that the filter below leaves those
  // gathered from cascades alone.
  const size_t before = children.size();
  noteNumbersHeld(n.table, where);
  // Drops the column being deleted: its references were settled in the loop above, and keeping it
  // would make the method call itself for the same number again.
  children.erase(std::remove_if(children.begin() + static_cast<long>(before), children.end(),
                                [&](const SZQNumber& c) { return SameName(c.column, n.column); }),
                 children.end());
  db.Execute("DELETE FROM " + Q(n.table) + " WHERE " + where);

  // The rows that held these numbers are gone by now; the calls settle the references still
  // pointing at them. `caller` goes along, so its exemptions hold at each level.
  for (const SZQNumber& child : children) DeleteRows(db, child, caller, depth + 1);
}

// Adds `delta` to the numbers from `from` up within the scope of `n`, in the number's own table
// and in references that follow renumbering. Relies on ordinary numbers staying below
// kShiftOffset.
void CZQReferenceMap::Shift(CZQDatabase& db, const SZQNumber& n, long long from, long long delta) const {
  // Two steps: every number to move is first lifted above all others, then
  // put in its new place, so no step meets a key still in its old place.
  auto shift = [&](const std::string& table, const std::string& column, const std::string& scope,
                   const std::string& notSentinel) {
    const std::string c = Q(column);
    // Closing the place of a deleted 5 means from 6 and delta -1: 6 becomes 1000006 here, and the
    // second step subtracts 1000001, giving 5.
    db.Execute("UPDATE " + Q(table) + " SET " + c + " = " + c + " + " + std::to_string(kShiftOffset) + " WHERE " +
               scope + " AND " + c + " >= " + std::to_string(from) + notSentinel);
    // Needs no sentinel condition: a sentinel of 255 was not lifted, so it lies below from +
    // kShiftOffset and stays as it is.
    db.Execute("UPDATE " + Q(table) + " SET " + c + " = " + c + " - " + std::to_string(kShiftOffset - delta) +
               " WHERE " + scope + " AND " + c + " >= " + std::to_string(from + kShiftOffset));
  };
  // The own table has no sentinels to spare; they have a meaning just in referring columns.
  shift(n.table, n.column, OwnScope(n), "");
  for (const SZQReference* r : ReferencesTo(n.table, n.column)) {
    if (!r->followRenumber) continue;
    shift(r->table, r->column, ScopeOf(n, r->scope), NotSentinel(*r) + r->ReferringRows());
  }
}

// Leaves a gap at the number; DeleteAndRenumber is the form that closes it.
void CZQReferenceMap::DeleteNumber(CZQDatabase& db, const SZQNumber& n, const std::string& caller) const {
  CDaoTransaction trans(db);  // rolled back when the operation throws
  DeleteRows(db, n, caller, 0);
  trans.Commit();
}

void CZQReferenceMap::DeleteAndRenumber(CZQDatabase& db, const SZQNumber& n, const std::string& caller) const {
  CDaoTransaction trans(db);  // rolled back when the operation throws
  DeleteRows(db, n, caller, 0);
  // Must follow the delete, which frees the place the next number moves into. Deleting 3 out of 0
  // to 5 turns 4 and 5 into 3 and 4.
  Shift(db, n, n.number + 1, -1);
  trans.Commit();
}

void CZQReferenceMap::OpenGap(CZQDatabase& db, const SZQNumber& n) const {
  CDaoTransaction trans(db);  // rolled back when the operation throws
  // With numbers 0 to 4 and n.number 2, rows 2, 3 and 4 become 3, 4 and 5, and 2 is free for a new
  // row.
  Shift(db, n, n.number, +1);
  trans.Commit();
}

bool CZQReferenceMap::ChangeNumber(CZQDatabase& db, const SZQNumber& n, long long newNumber) const {
  if (newNumber == n.number) return true;
  const std::string own = OwnScope(n);
  // A taken number is refused with false before anything is written. Otherwise two rows would
  // share the number and their references could not be told apart.
  if (!db.GetValue("SELECT 1 FROM " + Q(n.table) + " WHERE " + own + " AND " + Equals(n.column, newNumber)).IsNull())
    return false;
  CDaoTransaction trans(db);  // rolled back when the operation throws
  db.Execute("UPDATE " + Q(n.table) + " SET " + Equals(n.column, newNumber) + " WHERE " + own + " AND " +
             Equals(n.column, n.number));
  for (const SZQReference* r : ReferencesTo(n.table, n.column)) {
    // Where the old number equals a sentinel, rows holding it refer to nothing, so they keep their
    // value.
    if (!r->followRenumber || r->IsSentinel(n.number)) continue;
    db.Execute("UPDATE " + Q(r->table) + " SET " + Equals(r->column, newNumber) + " WHERE " + ScopeOf(n, r->scope) +
               " AND " + Equals(r->column, n.number) + r->ReferringRows());
  }
  trans.Commit();
  return true;
}

// Numbers the rows of the scope from 0 without holes and returns how many numbers moved: 0, 2, 5
// become 0, 1, 2 and the result is 2. Negative numbers are not selected and stay. The number in
// `n` itself is not used.
long long CZQReferenceMap::CloseGaps(CZQDatabase& db, const SZQNumber& n) const {
  CDaoTransaction trans(db);  // rolled back when the operation throws
  long long next = 0, changed = 0;
  // From the lowest number up: every number below the one moved is taken
  // already, so its new number is free.
  for (const std::vector<long long>& row : Rows(db, "SELECT DISTINCT " + Q(n.column) + " FROM " + Q(n.table) +
                                                        " WHERE " + OwnScope(n) + " AND " + Q(n.column) +
                                                        " >= 0 ORDER BY 1")) {
    if (row.front() != next) {
      SZQNumber from = n;
      from.number = row.front();
      // The result needs no check because `next` is free. ChangeNumber opens its own transaction
      // object inside the one held here.
      ChangeNumber(db, from, next);
      ++changed;
    }
    ++next;
  }
  trans.Commit();
  return changed;
}

// ---- the check ----

namespace {

// "FROM <table> AS r WHERE ..." selecting the rows of `r` in `version` (a
// condition on r) whose value is no sentinel and names no existing row.
std::string DanglingRows(const SZQReference& r, const std::string& version) {
  // Compares the scope columns under the same names in both tables, so a row of another version or
  // scope does not count as the one referred to. Callers depend on the alias r for the referring
  // table.
  std::string match;
  for (const std::string& s : r.scope) match += "o." + Q(s) + " = r." + Q(s) + " AND ";
  std::string notSentinel;
  for (int v : r.sentinels) notSentinel += " AND r." + Q(r.column) + " <> " + std::to_string(v);
  return " FROM " + Q(r.table) + " AS r WHERE " + version + " AND r." + Q(r.column) + " IS NOT NULL" + notSentinel +
         r.ReferringRows("r.") + " AND NOT EXISTS (SELECT 1 FROM " + Q(r.refTable) + " AS o WHERE " + match + "o." + Q(r.refColumn) +
         " = r." + Q(r.column) + ")";
}

}  // namespace

// Reports without changing anything. ZQ_NO_JOB checks all jobs and ignores versionNo; a null
// `tables` checks every reference.
std::vector<std::string> CZQReferenceMap::FindDanglingReferences(CZQDatabase& db, int16_t jobID, int16_t versionNo,
                                                                 const std::set<std::string>* tables) const {
  std::vector<std::string> findings;
  const bool all = jobID == ZQ_NO_JOB;
  const std::string version =
      all ? std::string("1 = 1") : ZQFormat("r.[JobID] = %d AND r.[VersionNo] = %d", jobID, versionNo);
  const auto among = [tables](const std::string& table) {
    return !tables || std::any_of(tables->begin(), tables->end(), [&](const std::string& t) { return SameName(t, table); });
  };
  for (const SZQReference& r : m_refs) {
    // A reference counts when either side is listed, since a change to the referred table can
    // leave rows of the other dangling.
    if (!among(r.table) && !among(r.refTable)) continue;
    const std::string sql = "SELECT r.[JobID], r.[VersionNo], r." + Q(r.column) + DanglingRows(r, version);
    for (const auto& row : Rows(db, sql))
      findings.push_back(ZQFormat("%s.%s = %lld in job %lld version %lld names no %s.%s", r.table.c_str(),
                                  r.column.c_str(), row[2], row[0], row[1], r.refTable.c_str(),
                                  r.refColumn.c_str()));
  }
  // Asks SQLite's own foreign key check, which covers whole tables: its counts are not limited to
  // the job and version given.
  const auto foreignKeys = [&](const std::string& from) {
    for (const auto& row : Rows(db, "SELECT count(*) FROM " + from))
      if (row[0] > 0) findings.push_back(ZQFormat("%lld rows break a foreign key", row[0]));
  };
  if (!tables) foreignKeys("pragma_foreign_key_check");
  else
    for (std::string t : *tables) {
      // Doubles each quote for the SQL text literal, a'b becoming a''b. The search resumes two
      // characters on, past the pair, or it would find the same quote for ever.
      for (size_t at = t.find('\''); at != std::string::npos; at = t.find('\'', at + 2)) t.insert(at, 1, '\'');
      foreignKeys("pragma_foreign_key_check('" + t + "')");
    }
  return findings;
}

// Repairs one job version by each reference's on_delete action and reports the rows touched per
// reference. References with action none are left dangling.
std::vector<SZQDroppedReferences> CZQReferenceMap::DropDanglingReferences(CZQDatabase& db, int16_t jobID,
                                                                           int16_t versionNo) const {
  std::vector<SZQDroppedReferences> dropped;
  const std::string version = ZQFormat("r.[JobID] = %d AND r.[VersionNo] = %d", jobID, versionNo);
  CDaoTransaction trans(db);
  // A deleted row may be referred to itself: repeat until nothing dangles.
  for (bool changed = true; changed;) {
    changed = false;
    for (const SZQReference& r : m_refs) {
      if (r.onDelete == SZQReference::kNone) continue;
      const std::string rows = DanglingRows(r, version);
      // Counted before the change; afterwards the same condition no longer matches these rows.
      const long long count = Rows(db, "SELECT count(*)" + rows).front().front();
      if (count == 0) continue;
      // The condition is written for the alias r, so it sits in a subquery and the outer statement
      // picks its rows by rowid.
      const std::string which = " WHERE rowid IN (SELECT r.rowid" + rows + ")";
      if (r.onDelete == SZQReference::kSentinel)
        db.Execute("UPDATE " + Q(r.table) + " SET " + Equals(r.column, r.sentinels.front()) + which);
      else
        db.Execute("DELETE FROM " + Q(r.table) + which);
      // A reference may dangle again in a later pass. Its rows are added to the existing entry,
      // found by the address of the reference in the map, so the result must not outlive the map.
      auto it = std::find_if(dropped.begin(), dropped.end(),
                             [&](const SZQDroppedReferences& d) { return d.reference == &r; });
      if (it == dropped.end()) it = dropped.insert(dropped.end(), SZQDroppedReferences{&r, 0});
      it->rows += count;
      changed = true;
    }
  }
  trans.Commit();
  return dropped;
}
