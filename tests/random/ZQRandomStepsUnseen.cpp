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
#include <set>
#include <string>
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

}  // namespace

void ZQAddUnseenSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"unseen-value", 3,
                   [](SZQStep& s) {
                     s.Set("item", ZQDraw::Open());
                     s.Set("choice", std::to_string(ZQDraw::Int(0, 9999)));
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!u.doc.IsJobOpen() || u.doc.GetOpenJobID() <= 0) return;
                     const long long job = u.doc.GetOpenJobID(), version = u.doc.GetOpenVersionNo();
                     Item item = u.PickItem(s, "item", [&](Item i) {
                       CZQNodeBase* node = u.NodeOf(i);
                       return node && ZQFindNodeView(*node);
                     });
                     if (!item) return;
                     const std::string path = s.Get("item");
                     ZQRunCommand([&] { u.Select(item); });
                     const std::map<std::string, std::string> before = ZQShownTexts(u);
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
                             SCell cell{name, key, t.columns[c], row[c], {}};
                             for (int k : t.keyColumns) cell.where.push_back(t.columns[static_cast<size_t>(k)]);
                             cells.push_back(cell);
                           }
                         }
                       }
                     }
                     if (cells.empty()) return;
                     // A few cells are tried: the first whose value the view shows is
                     // kept (else the last, which no control of the view shows).
                     const int kAttempts = s.Has("attempts") ? s.GetInt("attempts") : 3;
                     for (int attempt = 0; attempt < kAttempts; ++attempt) {
                       const SCell cell = cells[pick(cells.size())];
                       const std::string value = UnseenValue(cell.value, static_cast<unsigned>(pick(1000)));
                       std::string where;
                       std::vector<ZQSqlValue> values{value};
                       if (cell.where.empty()) {
                         where = "rowid = ?2";
                         values.push_back(std::atoll(cell.key.c_str()));
                       } else {
                         size_t from = 0;
                         for (size_t k = 0; k < cell.where.size(); ++k) {
                           const size_t bar = cell.key.find('|', from);
                           const std::string part = cell.key.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
                           from = bar == std::string::npos ? cell.key.size() : bar + 1;
                           where += (k ? " AND [" : "[") + cell.where[k] + "] = ?" + std::to_string(k + 2);
                           values.push_back(IsInteger(part) ? ZQSqlValue(std::atoll(part.c_str())) : ZQSqlValue(part));
                         }
                       }
                       try {
                         // Another program's connection.
                         CZQSqliteDb other(u.copy.JobDbPath());
                         other.Exec("UPDATE [" + cell.table + "] SET [" + cell.column + "] = ?1 WHERE " + where, values);
                         if (sqlite3_changes(other.Handle()) != 1) continue;
                       } catch (const std::exception&) {
                         continue;  // a constraint of the column refuses it
                       }
                       // The program reads the job again, and the user looks at the item.
                       ZQRunCommand([&] { u.doc.RefreshAll(); });
                       item = u.FindPath(path);
                       if (item) ZQRunCommand([&] { u.Select(item); });
                       SZQOutsideValue unseen{cell.table, cell.key, cell.column, value, path, {}};
                       if (item)
                         for (const auto& [shown, text] : ZQShownTexts(u)) {
                           const auto was = before.find(shown);
                           if (was == before.end() || was->second != text)
                             unseen.shownBy.push_back(shown.substr(shown.find('\t') + 1));
                         }
                       out.ran = true;
                       s.note = "[" + cell.table + "] " + cell.key + " " + cell.column + " = \"" + value + "\"" +
                                (unseen.shownBy.empty() ? ", shown nowhere in the view" : ", shown by " + unseen.shownBy.front());
                       u.unseen.push_back(unseen);
                       if (!unseen.shownBy.empty() || attempt == kAttempts - 1) return;
                       // Not shown: put the value back and try another cell.
                       u.unseen.pop_back();
                       CZQSqliteDb other(u.copy.JobDbPath());
                       values[0] = cell.value;
                       other.Exec("UPDATE [" + cell.table + "] SET [" + cell.column + "] = ?1 WHERE " + where, values);
                       ZQRunCommand([&] { u.doc.RefreshAll(); });
                       item = u.FindPath(path);
                       if (!item) return;
                       ZQRunCommand([&] { u.Select(item); });
                     }
                   }});
}
