// Values another program stored that the views cannot show as they stand: a
// text past its field's length, a number past its field's range, a code in
// another spelling, written into a row of the open version that the view of
// a tree item shows. The program then reads the job again and the item's
// view is shown anew; which of its controls (a form) or columns (a list)
// show the value is what changed on screen. The session then holds the
// value: a later store of a field that does not show it must leave it as
// it is.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQNodeBase.h"
#include "platform/ui/ZQCmdGuard.h"
#include "tests/random/ZQRandomForms.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomStores.h"
#include "tests/random/ZQRandomTables.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQJobFixture.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"

namespace {

using Item = CZQRandomUser::Item;

// Whether a column takes part in a reference (it refers to a number, or is a
// number referred to), or selects the rows of reference tables (the device
// parameter set: its sensitivity levels, thresholds and pulse widths): a
// value there would name other rows, and one that names none leaves the
// version one that nothing can build, print, export or fetch.
bool IsReference(const std::string& table, const std::string& column) {
  if (table == "Options" && column == "DevParamType") return true;
  for (const SZQReference& r : CZQReferenceMap::Get().GetReferences())
    if ((r.table == table && r.column == column) || (r.refTable == table && r.refColumn == column)) return true;
  return false;
}

bool IsInteger(const std::string& v) {
  if (v.empty()) return false;
  size_t i = v[0] == '-' ? 1 : 0;
  if (i == v.size()) return false;
  for (; i < v.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

// A value the views cannot show as it stands, in place of `value`.
std::string UnseenValue(const std::string& value, unsigned choice) {
  if (IsInteger(value)) {
    static const char* const kNumbers[] = {"9999", "-1", "255", "32767", "-32768", "65535", "1000"};
    std::string v = kNumbers[choice % std::size(kNumbers)];
    return v == value ? "4095" : v;
  }
  switch (choice % 4) {
    case 0: {
      // Past every field's length.
      std::string v = value.empty() ? "Stored" : value;
      while (v.size() < 90) v += " and more words";
      return v;
    }
    case 1: {
      // Another spelling: the letters in the other case.
      std::string v = value;
      bool changed = false;
      for (char& c : v)
        if (std::isalpha(static_cast<unsigned char>(c))) {
          c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : static_cast<char>(std::toupper(c));
          changed = true;
        }
      return changed ? v : value + "x";
    }
    case 2: return " " + value + "  ";  // blanks at the ends
    default: return value + "\xE2\x98\x83\xE6\x97\xA5";  // characters the panel cannot show
  }
}

// The connections of this process that are open, by the engine's hook for
// each new connection; a function of the connection's own, dropped as the
// connection closes, forgets it.
std::set<sqlite3*>& Connections() {
  static std::set<sqlite3*> open;
  return open;
}

int NoteConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  Connections().insert(db);
  sqlite3_create_function_v2(
      db, "zq_random_connection", 0, SQLITE_UTF8, db, [](sqlite3_context*, int, sqlite3_value**) {}, nullptr,
      nullptr, [](void* closed) { Connections().erase(static_cast<sqlite3*>(closed)); });
  return SQLITE_OK;
}

// Every connection the process opens is known, from its start on.
[[maybe_unused]] const bool kConnectionsNoted =
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&NoteConnection)) == SQLITE_OK;

// The columns the connections of one file read while it is set: the
// engine's authorizer names every column a statement reads as the
// statement is prepared, and setting one has every statement prepared anew.
class CColumnsRead {
public:
  explicit CColumnsRead(const std::string& path) {
    for (sqlite3* db : Connections()) {
      const char* file = sqlite3_db_filename(db, "main");
      std::error_code error;
      if (!file || !*file || !std::filesystem::equivalent(file, path, error)) continue;
      sqlite3_set_authorizer(db, &Note, this);
      m_dbs.push_back(db);
    }
  }
  ~CColumnsRead() {
    for (sqlite3* db : m_dbs)
      if (Connections().count(db)) sqlite3_set_authorizer(db, nullptr, nullptr);
  }
  CColumnsRead(const CColumnsRead&) = delete;
  CColumnsRead& operator=(const CColumnsRead&) = delete;
  std::set<std::pair<std::string, std::string>> columns;  // table, column

private:
  static int Note(void* self, int action, const char* table, const char* column, const char* schema, const char*) {
    if (action == SQLITE_READ && table && column && *column && schema && std::strcmp(schema, "main") == 0)
      static_cast<CColumnsRead*>(self)->columns.emplace(table, column);
    return SQLITE_OK;
  }
  std::vector<sqlite3*> m_dbs;
};

// The columns the view of `item` reads as it is shown anew: the user comes
// to it from another item. Empty when that cannot be told (the program's
// connection was opened before the hook was set).
std::set<std::pair<std::string, std::string>> ColumnsShown(CZQRandomUser& u, Item item) {
  Item other = nullptr;
  for (Item i : u.Items())
    if (i != item) {
      other = i;
      break;
    }
  if (!other) return {};
  ZQRunCommand([&] { u.Select(other); });
  std::set<std::pair<std::string, std::string>> read;
  {
    CColumnsRead reading(u.copy.JobDbPath());
    ZQRunCommand([&] { u.Select(item); });
    read = std::move(reading.columns);
  }
  return read;
}

bool ShowsForm(CZQRandomUser& u, Item item) {
  CZQNodeBase* node = u.NodeOf(item);
  const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
  return row && row->shape == EZQViewShape::Form;
}

}  // namespace

void ZQAddUnseenSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"unseen-value", 3,
                   [](SZQStep& s) {
                     s.Set("item", ZQDraw::Open());
                     s.Set("choice", std::to_string(ZQDraw::Int(0, 9999)));
                     s.Set("columns", "read");
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // In differences mode the views compare two versions: a form
                     // is a list of its lines there, and what changes on screen
                     // names none of the fields a later store edits.
                     if (!u.doc.IsJobOpen() || u.doc.GetOpenJobID() <= 0 || u.doc.IsDifferencesMode()) return;
                     const long long job = u.doc.GetOpenJobID(), version = u.doc.GetOpenVersionNo();
                     const bool formsOnly = s.Get("form") == "1";
                     Item item = u.PickItem(s, "item", [&](Item i) {
                       CZQNodeBase* node = u.NodeOf(i);
                       return node && ZQFindNodeView(*node) && (!formsOnly || ShowsForm(u, i));
                     });
                     if (!item) return;
                     const std::string path = s.Get("item");
                     // The cells of the columns the view reads (step lists kept from
                     // before the step knew them draw from every column).
                     std::set<std::pair<std::string, std::string>> read;
                     if (s.Get("columns") == "read") read = ColumnsShown(u, item);
                     else ZQRunCommand([&] { u.Select(item); });
                     std::map<std::string, std::string> before = ZQShownTexts(u);
                     unsigned seed = static_cast<unsigned>(s.GetInt("choice"));
                     const auto pick = [&seed](size_t n) -> size_t {
                       seed = seed * 1103515245u + 12345u;
                       return n == 0 ? 0 : (seed >> 8) % n;
                     };
                     // The cells of the open version that name no other row.
                     struct SCell {
                       std::string table, key, column, value;
                       std::vector<std::string> where;  // key columns, or none for the row id
                     };
                     std::vector<SCell> cells;
                     const bool numbersOnly = s.Get("number") == "1";
                     {
                       CZQSqliteDb db(u.copy.JobDbPath(), true);
                       const CZQDbTables tables(db);
                       for (const auto& [name, shared] : tables.Tables()) {
                         const CZQDbTables::STable& t = *shared;
                         if (t.jobColumn < 0 || t.versionColumn < 0) continue;
                         for (const auto& [key, row] : t.rows) {
                           if (std::atoll(row[static_cast<size_t>(t.jobColumn)].c_str()) != job ||
                               std::atoll(row[static_cast<size_t>(t.versionColumn)].c_str()) != version)
                             continue;
                           for (size_t c = 0; c < t.columns.size(); ++c) {
                             const int column = static_cast<int>(c);
                             if (column == t.jobColumn || column == t.versionColumn || row[c] == "NULL" ||
                                 std::find(t.keyColumns.begin(), t.keyColumns.end(), column) != t.keyColumns.end() ||
                                 IsReference(name, t.columns[c]))
                               continue;
                             // The columns the view reads (all, when that is not known); the
                             // numbers alone (codes of drop-down lists, values of a range)
                             // when the step asks for them.
                             if (!read.empty() && !read.count({name, t.columns[c]})) continue;
                             if (numbersOnly && !IsInteger(row[c])) continue;
                             SCell cell{name, key, t.columns[c], row[c], {}};
                             for (int k : t.keyColumns) cell.where.push_back(t.columns[static_cast<size_t>(k)]);
                             cells.push_back(cell);
                           }
                         }
                       }
                     }
                     if (cells.empty()) return;
                     // A few cells are tried: each whose value the view shows is kept
                     // (else the last, which no control of the view shows), until the
                     // step's number of cells hold a value of their own. The cells are
                     // written one at a time, so that what each changed on screen is
                     // its own. Of the columns the view reads every value is kept:
                     // one that changes nothing on screen is one the view cannot
                     // show, and the field of its column is found by a value it can
                     // (when none can, the value goes back).
                     const bool keepEvery = !read.empty();
                     const size_t wanted = static_cast<size_t>(std::max(1, s.Has("cells") ? s.GetInt("cells") : 1));
                     const int kAttempts =
                         std::max(s.Has("attempts") ? s.GetInt("attempts") : 3, static_cast<int>(3 * wanted));
                     size_t kept = 0;
                     std::string notes;
                     std::set<std::string> planted;
                     for (int attempt = 0; attempt < kAttempts && kept < wanted; ++attempt) {
                       const SCell cell = cells[pick(cells.size())];
                       const std::string at = cell.table + "\t" + cell.key + "\t" + cell.column;
                       if (planted.count(at)) continue;  // a cell already holding a value of the step's
                       if (keepEvery) planted.insert(at);  // or tried already
                       const std::string value = UnseenValue(cell.value, static_cast<unsigned>(pick(1000)));
                       std::string where;
                       std::vector<ZQSqlValue> keys;
                       if (cell.where.empty()) {
                         where = "rowid = ?2";
                         keys.push_back(std::atoll(cell.key.c_str()));
                       } else {
                         size_t from = 0;
                         for (size_t k = 0; k < cell.where.size(); ++k) {
                           const size_t bar = cell.key.find('|', from);
                           const std::string part = cell.key.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
                           from = bar == std::string::npos ? cell.key.size() : bar + 1;
                           where += (k ? " AND [" : "[") + cell.where[k] + "] = ?" + std::to_string(k + 2);
                           keys.push_back(IsInteger(part) ? ZQSqlValue(std::atoll(part.c_str())) : ZQSqlValue(part));
                         }
                       }
                       // Another program's connection writes the cell; the program reads
                       // the job again, and the user looks at the item: the controls or
                       // columns whose texts changed (false: the write was refused).
                       const auto writeAndLook = [&](const std::string& v, std::vector<std::string>& changed) {
                         std::vector<ZQSqlValue> values{v};
                         values.insert(values.end(), keys.begin(), keys.end());
                         try {
                           CZQSqliteDb other(u.copy.JobDbPath());
                           other.Exec("UPDATE [" + cell.table + "] SET [" + cell.column + "] = ?1 WHERE " + where, values);
                           if (sqlite3_changes(other.Handle()) != 1) return false;
                         } catch (const std::exception&) {
                           return false;  // a constraint of the column refuses it
                         }
                         ZQRunCommand([&] { u.doc.RefreshAll(); });
                         item = u.FindPath(path);
                         if (item) ZQRunCommand([&] { u.Select(item); });
                         changed.clear();
                         if (item)
                           for (const auto& [shown, text] : ZQShownTexts(u)) {
                             const auto was = before.find(shown);
                             if (was == before.end() || was->second != text)
                               changed.push_back(shown.substr(shown.find('\t') + 1));
                           }
                         return true;
                       };
                       SZQOutsideValue unseen{cell.table, cell.key, cell.column, value, path, {}};
                       if (!writeAndLook(value, unseen.shownBy)) continue;
                       out.ran = true;
                       if (keepEvery || !unseen.shownBy.empty() || attempt == kAttempts - 1) {
                         if (item && unseen.shownBy.empty() && keepEvery) {
                           // Values the field can show, until one changes what it shows;
                           // then the stored value again.
                           std::vector<std::string> probes;
                           if (IsInteger(cell.value)) {
                             const long long v = std::atoll(cell.value.c_str());
                             for (long long p : {v + 1, v - 1, 2 * v, 3 * v, v / 2, 0LL, 1LL, 5LL, 60LL})
                               if (p != v) probes.push_back(std::to_string(p));
                           } else {
                             probes = {"Probe", cell.value.empty() ? "A" : cell.value.substr(0, cell.value.size() - 1)};
                           }
                           std::vector<std::string> changed;
                           for (const std::string& probe : probes)
                             if (writeAndLook(probe, changed) && !changed.empty()) {
                               unseen.shownBy = changed;
                               break;
                             }
                           std::vector<std::string> none;
                           // A column no value shows on screen (a field that always
                           // shows one value) names no field: the value is not kept.
                           writeAndLook(unseen.shownBy.empty() ? cell.value : value, none);
                           if (unseen.shownBy.empty()) {
                             if (!item) return;
                             before = ZQShownTexts(u);
                             continue;
                           }
                         }
                         ++kept;
                         planted.insert(at);
                         // A value stored there before by another step is written over.
                         std::erase_if(u.unseen, [&](const SZQOutsideValue& v) {
                           return v.table == cell.table && v.key == cell.key && v.column == cell.column;
                         });
                         u.unseen.push_back(unseen);
                         s.note = notes += std::string(notes.empty() ? "" : "; ") + "[" + cell.table + "] " + cell.key +
                                           " " + cell.column + " = \"" + value + "\"" +
                                           (unseen.shownBy.empty() ? ", shown nowhere in the view"
                                                                   : ", shown by " + unseen.shownBy.front());
                         if (!item) return;
                         before = ZQShownTexts(u);  // the next cell's changes are its own
                         continue;
                       }
                       // Not shown: put the value back and try another cell.
                       std::vector<std::string> none;
                       writeAndLook(cell.value, none);
                       if (!item) return;
                     }
                   }});
}
