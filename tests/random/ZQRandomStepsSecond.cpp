// Another program on the same job database and profile. "second-program":
// another installation of the program, with its own connection, does its
// own work between two of the user's steps: a new version of a job it has
// open (every row of a version copied, as New Version copies them), a text
// of a version changed, a setting of its own written into the shared
// profile, a loop controller deleted through the reference map alone (in a
// copy of a version it makes for that and drops again), a delete whose
// cascade runs through the controller's loops and their circuits to the
// rows that refer to those: afterwards no row of the copy refers to a
// number that is gone. What it wrote is held by the session, which checks after every
// step that the user's commands kept it. "lock": a third party holds the
// write lock of the job database (or every lock) for a time shorter or
// longer than the engine waits, while the user runs a command that writes;
// a failure it meets is shown and leaves every row as it was, and no job or
// version disappears that a delete did not ask for.
#include <rapidcheck.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "tests/random/ZQRandomDangling.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomTables.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQJobFixture.h"

namespace {

// The write lock (or, "exclusive", every lock) of the database file held by
// a connection of its own on a thread of its own for `ms` milliseconds from
// construction, or until the destructor (the command's end) comes first.
class CLockHolder {
public:
  CLockHolder(const std::string& path, bool exclusive, int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_thread = std::thread([this, path, exclusive, ms] { Hold(path, exclusive, ms); });
    m_started.wait(lock, [this] { return m_bStarted; });
  }
  // The command has ended: nobody waits for the lock any more, and the
  // holder lets it go.
  ~CLockHolder() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bDone = true;
    }
    m_done.notify_all();
    m_thread.join();
  }
  CLockHolder(const CLockHolder&) = delete;
  CLockHolder& operator=(const CLockHolder&) = delete;
  bool Held() const { return m_bHeld; }

private:
  void Hold(const std::string& path, bool exclusive, int ms) {
    sqlite3* db = nullptr;
    bool held = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 5000);
      held = sqlite3_exec(db, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bHeld = held;
      m_bStarted = true;
    }
    m_started.notify_all();
    if (held) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bDone; });
      lock.unlock();
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
  }

  std::mutex m_mutex;
  std::condition_variable m_started;
  std::condition_variable m_done;
  bool m_bStarted = false;
  bool m_bDone = false;
  bool m_bHeld = false;
  std::thread m_thread;
};

// The commands the user runs while the lock is held: those that write.
const std::vector<std::string> kLockedVerbs = {"list-delete", "cell", "form", "new-version", "tree-paste",
                                               "import", "restore", "compact", "delete-version", "backup",
                                               "tree-delete", "list-add", "edit-job"};

// The rows of every job table of a version copied into a new version of
// its job, as another program's New Version writes them; the new number.
long long CopyVersion(CZQSqliteDb& db, long long job, long long version) {
  const long long next = db.Int("SELECT IFNULL(MAX(VersionNo), 0) + 1 FROM JobVersions WHERE JobID = ?1", {job}, 1);
  db.Exec("BEGIN IMMEDIATE");
  try {
    for (const auto& t : db.Rows("SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND "
                                 "EXISTS (SELECT 1 FROM pragma_table_info(m.name) WHERE name = 'JobID') AND "
                                 "EXISTS (SELECT 1 FROM pragma_table_info(m.name) WHERE name = 'VersionNo') "
                                 "ORDER BY m.name = 'JobVersions' DESC")) {
      std::string columns, select;
      for (const auto& c : db.Rows("SELECT name FROM pragma_table_info(?1)", {t[0]})) {
        columns += (columns.empty() ? "[" : ", [") + c[0] + "]";
        select += (select.empty() ? "" : ", ") + (c[0] == "VersionNo" ? std::string("?3") : "[" + c[0] + "]");
      }
      db.Exec("INSERT INTO [" + t[0] + "] (" + columns + ") SELECT " + select + " FROM [" + t[0] +
                  "] WHERE JobID = ?1 AND VersionNo = ?2",
              {job, version, next});
    }
    // A version of its own: no version GUID yet, as New Version leaves it.
    db.Exec("UPDATE JobVersions SET VersionGUID = '{guid {00000000-0000-0000-0000-000000000000}}', "
            "Description = 'Another program''s version' WHERE JobID = ?1 AND VersionNo = ?2",
            {job, next});
    db.Exec("COMMIT");
  } catch (...) {
    db.Exec("ROLLBACK");
    throw;
  }
  return next;
}

// A loop controller or a loop deleted as another program deletes a number
// through the reference map, with everything that hangs on it in chains:
// a controller's loops, their circuits, the correlations of those, and a
// loop's circuits with their correlations and the proving groups of its
// outputs with the inputs of those. In a copy of the version made for it (as
// another program's New Version), dropped again afterwards: the copy's loops
// and circuits are not numbered anew, which the program's own delete does.
// The program's own commands delete a controller and a loop level by level
// themselves, so no command of the user's reaches a cascade this deep.
// Mostly the number whose cascade runs deepest (three levels or more), and
// the rows it leaves are judged by the random user's own reading of the
// references, not by the map's.
void DeleteThroughMap(CZQRandomUser& u, CZQSqliteDb& db, long long job, long long version, const std::string& what,
                      unsigned choice, SZQStep& s, SZQStepOutcome& out) {
  const long long made = CopyVersion(db, job, version);
  struct SDrop {
    CZQSqliteDb& db;
    long long job, made;
    ~SDrop() {
      try {
        db.Exec("DELETE FROM JobVersions WHERE JobID = ?1 AND VersionNo = ?2", {job, made});
      } catch (const std::exception&) {
      }
    }
  } drop{db, job, made};
  const CZQDanglingCheck& check = ZQDanglingCheck();
  const bool loop = what == "loop";
  const std::string table = loop ? "LoopConfig" : "CPUConfig", column = loop ? "LoopNo" : "CPUNo";
  std::vector<std::pair<long long, int>> numbers;  // number, reach
  int deepest = 0;
  for (const auto& row : db.Rows("SELECT DISTINCT [" + column + "] FROM [" + table +
                                     "] WHERE JobID = ?1 AND VersionNo = ?2 ORDER BY 1",
                                 {job, made})) {
    const long long number = std::stoll(row[0]);
    const int reach = check.Reach(db, job, made, table, column, number);
    numbers.emplace_back(number, reach);
    deepest = std::max(deepest, reach);
  }
  // The deepest ones, or any with three levels and more.
  std::erase_if(numbers, [&](const auto& n) { return n.second < std::min(deepest, 3); });
  if (!numbers.empty() && deepest > 0) {
    const auto [number, reach] = numbers[choice % numbers.size()];
    s.note = (loop ? "loop " : "loop controller ") + std::to_string(number) + " of a copy of version " +
             std::to_string(version) + " of job " + std::to_string(job) + " deleted through the reference map, " +
             std::to_string(reach) + " levels of rows with it";
    CZQDatabase other;
    other.Open(u.copy.JobDbPath());
    const SZQNumber n{table, column, static_cast<int16_t>(job), static_cast<int16_t>(made), {}, number};
    if (loop)
      CZQReferenceMap::Get().DeleteAndRenumber(other, n);
    else
      CZQReferenceMap::Get().DeleteNumber(other, n);
    other.Close();
    // Every row that referred to a number deleted went with it.
    const std::vector<SZQDangling> dangling = check.Find(db, job, made);
    if (!dangling.empty())
      out.found.push_back({"dangling", "a delete through the map left " + dangling.front().Site(),
                           dangling.front().Text() + " after the delete of " + table + "." + column + " " +
                               std::to_string(number)});
  } else {
    s.note = std::string("no ") + (loop ? "loop" : "loop controller") + " of version " + std::to_string(version) +
             " of job " + std::to_string(job) + " holds rows that refer to it";
  }
}

}  // namespace

void ZQAddSecondSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"second-program", 2,
                   [](SZQStep& s) {
                     s.Set("work", ZQDraw::OneOf({"new-version", "description", "setting", "delete-controller"}));
                     s.Set("choice", std::to_string(ZQDraw::Int(0, 9999)));
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     const std::string work = s.Get("work");
                     const unsigned choice = static_cast<unsigned>(s.GetInt("choice"));
                     if (work == "setting") {
                       // A setting of the other program's own, written into the shared
                       // profile file as that program writes it.
                       const std::string value = "written " + std::to_string(choice);
                       CZQProfile other;
                       other.SetProfileName(theApp.GetProfile().GetProfileName());
                       other.WriteString("Other program", "Entry" + std::to_string(choice % 5), value);
                       // What it wrote there before is its own to replace.
                       std::erase_if(u.othersSettings, [&](const std::vector<std::string>& e) {
                         return e[1] == "Entry" + std::to_string(choice % 5);
                       });
                       u.othersSettings.push_back({"Other program", "Entry" + std::to_string(choice % 5), value});
                       out.ran = true;
                       s.note = "the profile's [Other program] Entry" + std::to_string(choice % 5) + " = " + value;
                       return;
                     }
                     CZQSqliteDb db(u.copy.JobDbPath());
                     // A version of a job above 0 that the user does not have open.
                     const auto versions = db.Rows(
                         "SELECT JobID, VersionNo FROM JobVersions WHERE JobID > 0 AND NOT (JobID = ?1 AND VersionNo = ?2) "
                         "ORDER BY JobID, VersionNo",
                         {static_cast<long long>(u.doc.GetOpenJobID()), static_cast<long long>(u.doc.GetOpenVersionNo())});
                     if (versions.empty()) return;
                     const auto& v = versions[choice % versions.size()];
                     const long long job = std::stoll(v[0]), version = std::stoll(v[1]);
                     out.ran = true;
                     try {
                       if (work == "delete-controller") {
                         DeleteThroughMap(u, db, job, version, "controller", choice, s, out);
                       } else if (work == "new-version") {
                         const long long made = CopyVersion(db, job, version);
                         const std::string key = std::to_string(job) + "|" + std::to_string(made);
                         u.others.push_back({"JobVersions", key, "VersionNo", std::to_string(made), "", {}});
                         s.note = "version " + std::to_string(made) + " of job " + v[0] + " copied from " + v[1];
                       } else {
                         const std::string text = "Another program's comment " + std::to_string(choice);
                         db.Exec("UPDATE JobVersions SET Description = ?1 WHERE JobID = ?2 AND VersionNo = ?3", {text, job, version});
                         std::erase_if(u.others, [&](const SZQOutsideValue& o) { return o.key == v[0] + "|" + v[1] && o.column == "Description"; });
                         u.others.push_back({"JobVersions", v[0] + "|" + v[1], "Description", text, "", {}});
                         s.note = "the description of version " + v[1] + " of job " + v[0];
                       }
                     } catch (const std::exception& e) {
                       s.note = std::string("the other program's write failed: ") + e.what();
                     }
                   }});
  // Another program deletes a loop controller or a loop of a version the
  // user does not have open through the reference map, its cascade mostly
  // three levels deep or more.
  kinds.push_back({"map-delete", 2,
                   [](SZQStep& s) {
                     s.Set("what", ZQDraw::OneOf({"controller", "loop"}));
                     s.Set("choice", std::to_string(ZQDraw::Int(0, 9999)));
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     const unsigned choice = static_cast<unsigned>(s.GetInt("choice"));
                     CZQSqliteDb db(u.copy.JobDbPath());
                     const long long openJob = u.doc.IsJobOpen() ? u.doc.GetOpenJobID() : -1;
                     const long long openVersion = u.doc.IsJobOpen() ? u.doc.GetOpenVersionNo() : -1;
                     const auto versions = db.Rows(
                         "SELECT JobID, VersionNo FROM JobVersions WHERE JobID > 0 AND NOT (JobID = ?1 AND VersionNo = ?2) "
                         "ORDER BY JobID, VersionNo",
                         {openJob, openVersion});
                     if (versions.empty()) return;
                     const auto& v = versions[(choice / 7) % versions.size()];
                     out.ran = true;
                     try {
                       DeleteThroughMap(u, db, std::stoll(v[0]), std::stoll(v[1]), s.Get("what"), choice, s, out);
                     } catch (const std::exception& e) {
                       s.note = std::string("the other program's write failed: ") + e.what();
                     }
                   }});
  kinds.push_back({"lock", 1,
                   [](SZQStep& s) {
                     s.Set("lock", ZQDraw::OneOf({"write", "write", "every"}));
                     // Shorter and longer than the engine's wait of two seconds.
                     s.Set("ms", ZQDraw::OneOf({"100", "500", "2300"}));
                     ZQDraw::Command(s, ZQDraw::OneOf(kLockedVerbs));
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     const SZQStepKind* kind = ZQFindStepKind(s.Get("command"));
                     if (!kind) return;
                     // A restore needs a backup: the user made one before.
                     const bool backedUp = std::any_of(u.exported.begin(), u.exported.end(), [](const std::string& f) {
                       return std::filesystem::path(f).filename().string().starts_with("backup-");
                     });
                     if (s.Get("command") == "restore" && !backedUp)
                       if (const SZQStepKind* backup = ZQFindStepKind("backup")) {
                         SZQStep first;
                         first.verb = "backup";
                         SZQStepOutcome made;
                         backup->run(u, first, made);
                       }
                     CLockHolder holder(u.copy.JobDbPath(), s.Get("lock") == "every", s.GetInt("ms", 200));
                     out.lockHeld = holder.Held();
                     kind->run(u, s, out);
                   }});
}
