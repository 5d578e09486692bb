#include "tests/random/ZQRandomSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQProfile.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQJobData.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/random/ZQRandomDangling.h"
#include "tests/random/ZQRandomForms.h"
#include "tests/random/ZQRandomPages.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomStores.h"
#include "tests/random/ZQRandomTables.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQBuildCompare.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQJobFixture.h"

namespace {

constexpr uint32_t kFirmware = 0x0201000C;

// The texts of a failure met under a lock.
bool IsLockedText(const std::string& text) {
  return text.find("locked") != std::string::npos || text.find("busy") != std::string::npos;
}

// The first line of a text.
std::string FirstLine(const std::string& text) {
  const size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

// A message that tells of a fault of the program rather than of the
// user's input: the database is a sound private copy that no other program
// holds, so an error of its engine (a record set left closed, a broken
// constraint) is the program's; and an error without words.
bool IsFaultMessage(const std::string& text) {
  // A form whose row another program deleted or renumbered since it was
  // shown says that its settings are missing and stores nothing: that is
  // the program's due (the reach oracles hold its own deletes).
  if (text.find(" are missing.") != std::string::npos) return false;
  for (const char* sign : {"Database error in", "constraint failed", "record set is not open", "Unknown error",
                           "database disk image is malformed"})
    if (text.find(sign) != std::string::npos) return true;
  return false;
}

// The part of a database message that names the fault: the engine's own
// words (after the blank line), for the site.
std::string FaultSite(const std::string& text) {
  const size_t blank = text.find("\n\n");
  std::string site = blank == std::string::npos ? text : text.substr(blank + 2);
  site = FirstLine(site);
  if (site.size() > 100) site.resize(100);
  return site;
}

}  // namespace

// Adds the seconds of its life to an entry of the session's times.
class CZQRandomSession::CTimer {
public:
  CTimer(const CZQRandomSession& session, const char* what)
      : m_seconds(session.m_options.seconds), m_what(what), m_start(std::chrono::steady_clock::now()) {}
  ~CTimer() {
    if (m_seconds) (*m_seconds)[m_what] += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  }
  CTimer(const CTimer&) = delete;
  CTimer& operator=(const CTimer&) = delete;

private:
  std::map<std::string, double>* m_seconds;
  const char* m_what;
  std::chrono::steady_clock::time_point m_start;
};

CZQRandomSession::CZQRandomSession(CZQRandomUser& user, const SZQSessionOptions& options)
    : m_user(user), m_options(options) {
  DataVersion();
  m_pTables = std::make_unique<CZQDbTables>(*m_pWatch);
}

CZQRandomSession::~CZQRandomSession() = default;

std::string CZQRandomSession::FileStamp() const {
  struct stat st {};
  if (stat(m_user.copy.JobDbPath().c_str(), &st) != 0) return std::string();
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

std::string CZQRandomSession::FileIdentity() const {
  struct stat st {};
  if (stat(m_user.copy.JobDbPath().c_str(), &st) != 0) return std::string();
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

long long CZQRandomSession::DataVersion() {
  if (!m_pWatch) {
    m_watched = FileIdentity();
    m_pWatch = std::make_unique<CZQSqliteDb>(m_user.copy.JobDbPath(), true);
  }
  return m_pWatch->Int("PRAGMA data_version");
}

std::vector<SZQFinding> CZQRandomSession::Step(SZQStep step) {
  std::vector<SZQFinding> findings;
  const int index = static_cast<int>(m_log.size());
  const SZQStepKind* kind = ZQFindStepKind(step.verb);
  if (!kind) throw std::invalid_argument("no step \"" + step.verb + "\"");

  CZQRandomUser& u = m_user;
  u.prompt.Clear();
  u.CommandStarts();
  u.prompt.SetAnswers(step.Get("answers"));
  u.prompt.ResetAccepted();
  u.shell.cancelled = false;
  u.shell.file.reset();
  u.shell.continueWarnings = true;
  u.dialogs.loop.reset();
  u.dialogs.display.reset();
  u.dialogs.cancelled = false;
  const int warningsBefore = u.warnings.shown;
  const std::pair<int16_t, int16_t> openBefore{u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()};
  const long long versionBefore = DataVersion();
  const std::string stampBefore = FileStamp();

  SZQStepOutcome out;
  u.SetStep(&step);
  u.DropReplacedViews();
  {
    CZQExpectAsserts traps;
    try {
      const CTimer timer(*this, "step command");
      kind->run(u, step, out);
    } catch (const std::exception& e) {
      findings.push_back({"exception", step.verb, e.what(), index});
    } catch (...) {
      findings.push_back({"exception", step.verb, "an exception of no known type", index});
    }
    if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), step.Text(), index});
  }
  u.SetStep(nullptr);
  for (SZQFinding f : out.found) {
    f.step = index;
    findings.push_back(f);
  }
  m_bLastRan = out.ran && out.ranWhatWasDrawn;
  m_lastTally = out.tally;
  if (!out.ran && step.note.empty()) step.note = "not run: nothing to do, or not enabled";
  m_log.push_back(step);
  if (std::getenv("ZQ_RANDOM_VERBOSE")) {
    std::fprintf(stderr, "%3d %s\n", index + 1, step.Text(true).c_str());
    for (const auto& shown : u.prompt.GetShown()) std::fprintf(stderr, "      shown %d: %s\n", shown.stringId, FirstLine(shown.text).c_str());
  }

  // Under a third party's lock the engine's "locked" is the program's
  // failure to show, not a fault of its own.
  if (out.lockHeld) {
    std::vector<SZQFinding> found;
    CheckMessages(found, 0, index, step.verb.c_str());
    for (const SZQFinding& f : found)
      if (f.detail.find("locked") == std::string::npos && f.detail.find("busy") == std::string::npos) findings.push_back(f);
  } else {
    CheckMessages(findings, 0, index, step.verb.c_str());
  }
  // A lock let go well within the engine's wait of two seconds is waited
  // for: the command does not fail on it.
  if (out.lockHeld && step.GetInt("ms", 0) <= 500)
    for (const auto& shown : u.prompt.GetShown())
      if (IsLockedText(shown.text)) {
        findings.push_back({"lock-wait", CommandOf(step) + " failed under a short lock",
                            "a lock of " + step.Get("ms") + " ms: " + shown.text, index});
        break;
      }
  CheckSettings(findings, index, step);
  const bool changed = DataVersion() != versionBefore;
  // A restore, a compaction or a backup that keeps the latest versions puts
  // another file in place: the connection that watched the step still reads
  // the one before.
  const bool rowsRead = changed || FileStamp() != stampBefore;
  // A file put in place of the one the connection watched (a restore, a
  // compaction) is watched by a connection of its own from now on; the
  // engine tells the connection of any change of the file it has open.
  if (FileIdentity() != m_watched) {
    m_pWatch.reset();
    m_children.clear();
    m_bWholeChecked = false;
  }
  DataVersion();
  m_changedTables.reset();
  // Whether a row changed: the data version does not see a file put in
  // place, the rows do.
  const CTimer rowsTimer(*this, "step rows");
  const bool rowsChanged =
      rowsRead && CheckRows(findings, index, step, out, {openBefore, {u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()}});
  const std::pair<int16_t, int16_t> openAfter{u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()};
  if (changed)
    for (const auto& v : {openBefore, openAfter})
      if (v.first > 0 && v.first != ZQ_NO_JOB && v.second != ZQ_NO_VERSION) {
        m_touched.insert(v);
        ++m_touches[v];
      }
  // Enabled and confirmed, with its dialogs closed with OK: the command
  // changes the job or says why it does not.
  const bool confirmedAndSilent = out.ran && u.prompt.AllAccepted() && !u.shell.cancelled && !u.dialogs.cancelled &&
                                  u.prompt.GetShown().empty() && u.warnings.shown == warningsBefore;
  if (confirmedAndSilent && ((out.expectChange && !rowsChanged) || out.expectMessage))
    findings.push_back({"silent", step.verb, "the command changed nothing and said nothing", index});
  const auto t0 = std::chrono::steady_clock::now();
  // The database's soundness changes only with its rows.
  if (rowsRead) {
    const CTimer timer(*this, "step database");
    CheckDatabase(findings, index);
  }
  const auto t1 = std::chrono::steady_clock::now();
  {
    const CTimer timer(*this, "step document");
    CheckDocument(findings, index);
  }
  const auto t2 = std::chrono::steady_clock::now();
  if (std::getenv("ZQ_RANDOM_VERBOSE"))
    std::fprintf(stderr, "      checks: database %.0f ms, document %.0f ms\n",
                 std::chrono::duration<double, std::milli>(t1 - t0).count(),
                 std::chrono::duration<double, std::milli>(t2 - t1).count());
  return findings;
}

void CZQRandomSession::CheckMessages(std::vector<SZQFinding>& findings, size_t from, int step, const char* what) {
  const auto& shown = m_user.prompt.GetShown();
  for (size_t i = from; i < shown.size(); ++i)
    if (IsFaultMessage(shown[i].text)) {
      findings.push_back({"database-error", FaultSite(shown[i].text), std::string(what) + ": " + shown[i].text, step});
      return;
    }
}

namespace {

// What a step's command may change: the rows of the open version (before
// and after the step), or any row (the commands that make, bring in,
// replace or delete versions, and another program's writes).
enum class EReach { Version, Any };

struct SReach {
  const char* verb;
  EReach reach;
};

const SReach kReaches[] = {
    {"new-version", EReach::Any}, {"new-job", EReach::Any},     {"delete-version", EReach::Any},
    {"import", EReach::Any},      {"backup", EReach::Any},      {"restore", EReach::Any},
    {"convert", EReach::Any},     {"compare", EReach::Any},     {"build-old", EReach::Any},
    {"outside", EReach::Any},     {"outside-job", EReach::Any}, {"get", EReach::Any},
    {"modify-mode", EReach::Any}, {"unseen-value", EReach::Any}, {"second-program", EReach::Any},
    {"second-document", EReach::Any}, {"unseen-store", EReach::Any},
};

// The verbs whose commands may delete a job version: Delete, Restore (the
// versions since the backup), Backup keeping the latest versions only, and
// the scratch version of Modify Mode; a second program's step tells its own.
const char* const kDeleters[] = {"delete-version", "restore", "backup", "modify-mode", "quick-update", "get",
                                 "second-document"};

// The steps in the gap (tests/random/ZQRandomStepsGap.cpp) run another
// program's change (which may delete the open version, compact or restore)
// before the user's action, whose reach their own oracles judge.
bool InTheGap(const std::string& verb) { return verb.rfind("gap-", 0) == 0; }

bool MayDeleteVersions(const std::string& verb) {
  if (InTheGap(verb)) return true;
  return std::find_if(std::begin(kDeleters), std::end(kDeleters), [&](const char* v) { return verb == v; }) !=
         std::end(kDeleters);
}

EReach ReachOf(const std::string& verb) {
  if (InTheGap(verb)) return EReach::Any;
  for (const SReach& r : kReaches)
    if (verb == r.verb) return r.reach;
  return EReach::Version;
}

// The steps that store what the user typed or chose into the shown rows.
bool IsStore(const std::string& verb) {
  return verb == "form" || verb == "cell" || verb == "cells" || verb == "unseen-store";
}

// The steps whose field edited is a control of a form.
bool StoresAControl(const std::string& verb) { return verb == "form" || verb == "unseen-store"; }

}  // namespace

bool ZQCommandFailedUnderLock(const std::vector<CZQScriptedPrompt::Shown>& shown, size_t from) {
  // What the step did before its command (the click that showed the item's
  // views, whose reads fail while every lock is held) is not the command:
  // the command waits for the lock and may go through once it has ended. So
  // is a failure shown before a question the user then answered: what asked
  // went on.
  bool failed = false;
  for (size_t i = from; i < shown.size(); ++i)
    failed = (shown[i].style & ZQ_MB_TYPEMASK) != ZQ_MB_OK ? false : failed || IsLockedText(shown[i].text);
  return failed;
}

std::string CZQRandomSession::CommandOf(const SZQStep& s) { return s.verb == "lock" ? s.Get("command") : s.verb; }

void CZQRandomSession::CheckSettings(std::vector<SZQFinding>& findings, int step, const SZQStep& s) {
  if (m_user.othersSettings.empty()) return;
  CZQProfile file;
  file.SetProfileName(theApp.GetProfile().GetProfileName());
  for (const auto& setting : m_user.othersSettings) {
    const std::string now = file.GetString(setting[0], setting[1], "(none)");
    if (now != setting[2]) {
      findings.push_back({"others-work", CommandOf(s) + " lost a setting of the profile",
                          "[" + setting[0] + "] " + setting[1] + " held \"" + setting[2] + "\", now " + now, step});
      m_user.othersSettings.clear();
      return;
    }
  }
}

bool CZQRandomSession::CheckRows(std::vector<SZQFinding>& findings, int step, const SZQStep& s,
                                 const SZQStepOutcome& out, const std::vector<std::pair<int16_t, int16_t>>& open) {
  std::unique_ptr<CZQDbTables> after;
  try {
    after = std::make_unique<CZQDbTables>(*m_pWatch, m_pTables.get());
  } catch (const std::exception& e) {
    findings.push_back({"integrity", "open", e.what(), step});
    return true;
  }
  const std::vector<CZQDbTables::SChange> changes = m_pTables->Diff(*after);
  // The tables whose rows changed: the database's soundness is checked
  // where they can have broken it (a table gone: everywhere).
  m_changedTables.emplace();
  for (const CZQDbTables::SChange& c : changes) {
    if (!after->Table(c.table)) {
      m_changedTables.reset();
      break;
    }
    m_changedTables->insert(c.table);
  }
  const std::string verb = CommandOf(s);
  // A failure under a lock is shown and leaves every row as it was.
  bool lockFailed = out.lockHeld && ZQCommandFailedUnderLock(m_user.prompt.GetShown(), m_user.CommandShownFrom());
  // A form's field whose store failed keeps its text and the focus, and the
  // store goes through when the field is left again, as the step's own check
  // of the form does once the lock has ended: that change is the store the
  // user asked for (the reach oracles still hold it to its row).
  if (verb == "form") lockFailed = false;
  // No job or version disappears but by a command that deletes them.
  if (!MayDeleteVersions(verb))
    for (const CZQDbTables::SChange& c : changes)
      if ((c.table == "JobVersions" || c.table == "Jobs") && !c.after && c.job > 0) {
        findings.push_back({"lost-version", verb + " deleted a row of [" + c.table + "]",
                            c.Text(*m_pTables->Table(c.table)), step});
        break;
      }
  // A step that ran another program's writes, or Convert Job's job of an
  // earlier release brought in first, changes rows whether its command ran
  // or not.
  const bool writesFirst = ReachOf(verb) == EReach::Any && verb != "compact";
  // A step made of parts may make a new version in one of them (the change
  // of a copy-change-paste, the version a locked one takes first): the
  // rows of the versions it made are its own.
  std::set<std::pair<long long, long long>> made;
  const bool makesVersions = std::any_of(s.args.begin(), s.args.end(), [](const auto& arg) {
    return arg.second == "new-version" && arg.first.find('.') == std::string::npos;
  });
  if (makesVersions)
    for (const CZQDbTables::SChange& c : changes)
      if (c.table == "JobVersions" && !c.before && c.after) made.insert({c.job, c.version});
  const auto inReach = [&](const CZQDbTables::SChange& c) {
    if (c.job == CZQDbTables::kNone) return false;  // a reference table
    if (out.enteredModifyMode && c.job == 0) return true;
    if (made.count({c.job, c.version})) return true;
    for (const auto& [job, version] : open)
      if (c.job == job && (c.version == CZQDbTables::kNone || c.version == version)) return true;
    return false;
  };
  // The status list completes the flags rows of the open version with their
  // defaults when it is filled again after the failure (once the lock has
  // ended): those rows are the list's, not the failed command's.
  const auto completedByList = [&](const CZQDbTables::SChange& c) {
    const auto is = [&](const char* column, const char* value) {
      const std::string* now = after->Value(c.table, c.key, column);
      return now && *now == value;
    };
    return c.table == "StatusFlags" && !c.before && inReach(c) && is("Silenceable", "1") && is("2ndStage", "0") &&
           is("EnableRqd", "0");
  };
  if (lockFailed)
    for (const CZQDbTables::SChange& c : changes) {
      if (completedByList(c)) continue;
      findings.push_back({"rolled-back", verb + " under a lock changed [" + c.table + "]",
                          "the command failed under a lock and said so, but changed a row: " +
                              c.Text(*(c.before ? m_pTables : after)->Table(c.table)),
                          step});
      break;
    }
  for (const CZQDbTables::SChange& c : changes) {
    const CZQDbTables::STable& table = *(c.before ? m_pTables : after)->Table(c.table);
    // A view shown completes the rows of the open version it lists with
    // their defaults (where nobody has to be asked): rows added there are
    // the view's, not the command's.
    if (!out.ran && !writesFirst && !(!c.before && inReach(c))) {
      findings.push_back({"untouched", verb + " changed [" + c.table + "]",
                          "a step whose command did not run changed a row: " + c.Text(table), step});
      break;
    }
    if (ReachOf(verb) == EReach::Version && !inReach(c)) {
      findings.push_back({"reach", verb + " changed [" + c.table + "]",
                          "a command of the open version changed a row outside it: " + c.Text(table), step});
      break;
    }
  }
  // The values stored from outside: a store of a field that does not show
  // one leaves it as it is.
  auto& unseen = m_user.unseen;
  for (auto it = unseen.begin(); it != unseen.end();) {
    const std::string* now = after->Value(it->table, it->key, it->column);
    if (now && *now == it->value) {
      ++it;
      continue;
    }
    const std::string edited = StoresAControl(verb) ? s.Get("control") : s.Get("column");
    // The field edited shows the value when it is one of the controls that
    // changed with it, or shows another part of the same column (a line of
    // a message whose other lines were blank before and after).
    bool shows = std::find(it->shownBy.begin(), it->shownBy.end(), edited) != it->shownBy.end();
    if (StoresAControl(verb))
      for (int part : ZQControlsOfOneColumn(std::atoi(edited.c_str())))
        shows = shows || std::find(it->shownBy.begin(), it->shownBy.end(), std::to_string(part)) != it->shownBy.end();
    // A column the form's rules set from its other fields is written by
    // every store of the form, and one shown by a control the form's rules
    // set anew from the edited one (an inhibit time past a new automatic
    // signal silence is lowered below it) by a store of that control.
    shows = shows || (StoresAControl(verb) && ZQSetByFormRules(it->table, it->column));
    // The after-hours schedule writes its intervals by its own rules.
    if (StoresAControl(verb) && it->table == "Intervals")
      if (const CZQVwBaseForm* form = m_user.UpperForm())
        shows = shows || ZQScheduleStoreWrites(*form, std::atoi(edited.c_str()), *m_pTables, it->key, it->column);
    if (StoresAControl(verb))
      for (const std::string& id : ZQFormRuleFollowers(m_user, edited))
        shows = shows || std::find(it->shownBy.begin(), it->shownBy.end(), id) != it->shownBy.end();
    // Another item's view may show the row too: only the item that was
    // looked at is known.
    const bool sameItem = s.Get("item") == it->item;
    if (now && ((IsStore(verb) && sameItem && !shows) || (!out.ran && !writesFirst)))
      findings.push_back({"unseen-value", verb + " rewrote [" + it->table + "] " + it->column,
                          "[" + it->table + "] " + it->key + " " + it->column + " held \"" + it->value + "\", now \"" +
                              *now + "\"; " + (it->shownBy.empty() ? "no field of the view shows it"
                                                                    : "the field edited (" + edited + ") does not show it"),
                          step});
    it = unseen.erase(it);
  }
  // What another program wrote stays, but where the user deleted or
  // restored it.
  auto& others = m_user.others;
  for (auto it = others.begin(); it != others.end();) {
    const std::string* now = after->Value(it->table, it->key, it->column);
    if (now && *now == it->value) {
      ++it;
      continue;
    }
    // The user may change a version once it is open.
    bool opened = false;
    for (const auto& [job, version] : open)
      opened = opened || it->key == std::to_string(job) + "|" + std::to_string(version);
    // The other program may change its own work.
    if (!MayDeleteVersions(verb) && !opened && verb != "second-program")
      findings.push_back({"others-work", verb + " lost [" + it->table + "] " + it->column,
                          "another program wrote [" + it->table + "] " + it->key + " " + it->column + " = \"" +
                              it->value + "\"; now " + (now ? "\"" + *now + "\"" : std::string("the row is gone")),
                          step});
    it = others.erase(it);
  }
  m_pTables = std::move(after);
  return !changes.empty();
}

std::optional<std::set<std::string>> CZQRandomSession::TablesToCheck() {
  // The whole database once; then the tables whose rows changed, with the
  // tables whose foreign keys name them.
  if (!m_bWholeChecked || !m_changedTables) return std::nullopt;
  if (m_children.empty())
    for (const auto& key : m_pWatch->Rows("SELECT m.[name], k.[table] FROM sqlite_master AS m, "
                                          "pragma_foreign_key_list(m.[name]) AS k WHERE m.[type] = 'table'"))
      m_children[key.at(1)].insert(key.at(0));
  std::set<std::string> tables = *m_changedTables;
  for (const std::string& t : *m_changedTables)
    if (const auto children = m_children.find(t); children != m_children.end())
      tables.insert(children->second.begin(), children->second.end());
  return tables;
}

void CZQRandomSession::CheckDatabase(std::vector<SZQFinding>& findings, int step) {
  std::optional<std::set<std::string>> tables;
  try {
    CZQSqliteDb& db = *m_pWatch;
    tables = TablesToCheck();
    const auto integrity = db.Rows("PRAGMA integrity_check");
    if (integrity.empty() || integrity[0].empty() || integrity[0][0] != "ok")
      findings.push_back({"integrity", "integrity_check", integrity.empty() ? "" : integrity[0][0], step});
    std::vector<std::vector<std::string>> keys;
    if (!tables) keys = db.Rows("PRAGMA foreign_key_check");
    for (const std::string& t : tables ? *tables : std::set<std::string>())
      if (keys.empty()) keys = db.Rows("SELECT * FROM pragma_foreign_key_check(?1)", {t});
    if (!keys.empty()) findings.push_back({"reference", "foreign key of [" + keys[0][0] + "]", keys[0][0], step});
  } catch (const std::exception& e) {
    findings.push_back({"integrity", "open", e.what(), step});
  }
  try {
    const std::vector<std::string> dangling = CZQReferenceMap::Get().FindDanglingReferences(
        m_user.copy.Db(), ZQ_NO_JOB, ZQ_NO_VERSION, tables ? &*tables : nullptr);
    if (findings.empty()) m_bWholeChecked = true;
    if (!dangling.empty()) {
      std::string site = dangling.front();
      // The referring column names the fault; the numbers name the case.
      const size_t colon = site.find(':');
      if (colon != std::string::npos) site.resize(colon);
      findings.push_back({"reference", site, dangling.front(), step});
    }
  } catch (const std::exception& e) {
    findings.push_back({"reference", "check", e.what(), step});
  }
  // The same read of its own: a delete whose cascade stopped short leaves
  // rows that name a number no longer there.
  try {
    const std::vector<SZQDangling> dangling =
        ZQDanglingCheck().Find(*m_pWatch, CZQDanglingCheck::kAll, CZQDanglingCheck::kAll, tables ? &*tables : nullptr);
    if (!dangling.empty()) findings.push_back({"dangling", dangling.front().Site(), dangling.front().Text(), step});
  } catch (const std::exception& e) {
    findings.push_back({"dangling", "check", e.what(), step});
  }
}

void CZQRandomSession::CheckDocument(std::vector<SZQFinding>& findings, int step) {
  CZQRandomUser& u = m_user;
  if (!u.doc.IsJobOpen()) return;
  const int16_t job = u.doc.GetOpenJobID(), version = u.doc.GetOpenVersionNo();
  try {
    if (m_pWatch->Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = ?1 AND VersionNo = ?2", {job, version}, 0) == 0)
      findings.push_back({"dead-document", "open version gone",
                          "the window shows " + CZQJobInfo::FormatJobName(job, version) + ", which is gone", step});
  } catch (const std::exception&) {
  }
  // The version compared in differences mode may be gone while the open one
  // is there (the second program deleted it, or a backup keeping the latest
  // versions did): the window still shows it, and the next command of the
  // document says so ("Job ID %1, Version %2 not found in database." naming
  // the compared version), leaves differences mode and does not run. That
  // is the program's answer; the command given again then works.
  std::string comparedGone;
  if (u.doc.IsDifferencesMode()) {
    CZQJobInfo& compared = u.doc.GetSecondaryJob();
    const int16_t cJob = compared.GetJobID(), cVersion = compared.GetVersionNo();
    try {
      if (m_pWatch->Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = ?1 AND VersionNo = ?2", {cJob, cVersion}, 1) == 0)
        comparedGone = "Job ID " + std::to_string(cJob) + ", Version " + std::to_string(cVersion) + " not found";
    } catch (const std::exception&) {
    }
  }
  // The next command still works: Export Job reads the open version to
  // propose its name (the file dialog is then cancelled).
  CZQExpectAsserts traps;
  for (int round = 0; round < 2; ++round) {
    const size_t before = u.prompt.GetShown().size();
    u.shell.file.reset();
    u.shell.fileRequests.clear();
    try {
      ZQRunCommand([&u] { u.doc.OnCommand(ZQCmd::ExportJob); });
    } catch (...) {
      findings.push_back({"dead-document", "Export Job", "an error escaped", step});
      break;
    }
    const auto& shown = u.prompt.GetShown();
    if (round == 0 && !comparedGone.empty() && shown.size() == before + 1 &&
        shown[before].text.find(comparedGone) == 0 && !u.doc.IsDifferencesMode() && u.shell.fileRequests.empty())
      continue;
    if (shown.size() > before)
      findings.push_back({"dead-document", FaultSite(shown[before].text),
                          "Export Job after the step: " + shown[before].text, step});
    else if (u.shell.fileRequests.empty())
      findings.push_back({"dead-document", "Export Job", "Export Job offered no file dialog", step});
    break;
  }
  if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), "Export Job after the step", step});
}

// ---- the end of the sequence ----

std::vector<SZQFinding> CZQRandomSession::End() {
  std::vector<SZQFinding> findings;
  if (m_bEnded) return findings;
  std::vector<std::pair<int16_t, int16_t>> versions(m_touched.begin(), m_touched.end());
  int checkedHere = 0;
  // The versions the most steps changed first.
  std::stable_sort(versions.begin(), versions.end(), [this](const auto& a, const auto& b) {
    return m_touches.at(a) > m_touches.at(b);
  });
  if (m_options.endVersions >= 0 && versions.size() > static_cast<size_t>(m_options.endVersions))
    versions.resize(static_cast<size_t>(m_options.endVersions));
  for (const auto& [job, version] : versions) {
    bool exists = false;
    try {
      DataVersion();
      exists = m_pWatch->Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = ?1 AND VersionNo = ?2", {job, version}, 0) > 0;
    } catch (const std::exception&) {
    }
    if (!exists) continue;
    const size_t content = m_options.checked ? ContentOf(job, version) : 0;
    if (m_options.checked && m_options.checked->count(content)) continue;
    // The panel's round trip, the slowest, for the version the most steps
    // changed.
    CheckVersion(job, version, findings, checkedHere++ == 0);
    if (!findings.empty()) break;
    if (m_options.checked) m_options.checked->insert(content);
  }
  // The printed pages last, once every other check of the end has held;
  // not again for a version whose pages were printed from the same rows.
  for (const auto& [job, version] : versions)
    if (findings.empty()) {
      const size_t key = m_options.paged ? PagesKey(job, version) : 0;
      if (m_options.paged && m_options.paged->count(key)) continue;
      const CTimer timer(*this, "end pages");
      ZQCheckPages(m_user, job, version, findings);
      if (m_options.paged && findings.empty()) m_options.paged->insert(key);
    }
  return findings;
}

size_t CZQRandomSession::PagesKey(int16_t job, int16_t version) const {
  // The version's name is printed on its pages, and the reference tables
  // give the texts of its codes.
  std::string text = std::to_string(job) + "|" + std::to_string(version) + "|" + std::to_string(ContentOf(job, version));
  for (const auto& [name, table] : m_pTables->Tables())
    if (table->jobColumn < 0) text += "|" + name + ":" + std::to_string(table->digest);
  return std::hash<std::string>{}(text);
}

size_t CZQRandomSession::ContentOf(int16_t job, int16_t version) const {
  std::string text;
  for (const auto& [name, shared] : m_pTables->Tables()) {
    const CZQDbTables::STable& table = *shared;
    // The version's rows, and its job's own (the product, the brand).
    if (table.jobColumn < 0) continue;
    text += "[" + name + "]";
    for (const auto& [key, row] : table.rows) {
      if (std::atoll(row[static_cast<size_t>(table.jobColumn)].c_str()) != job ||
          (table.versionColumn >= 0 && std::atoll(row[static_cast<size_t>(table.versionColumn)].c_str()) != version))
        continue;
      for (size_t c = 0; c < row.size(); ++c)
        if (static_cast<int>(c) != table.jobColumn && static_cast<int>(c) != table.versionColumn) text += row[c] + "\x1F";
      text += "\n";
    }
  }
  return std::hash<std::string>{}(text);
}

void CZQRandomSession::CheckVersion(int16_t job, int16_t version, std::vector<SZQFinding>& findings, bool withPanel) {
  CZQRandomUser& u = m_user;
  const std::string name = CZQJobInfo::FormatJobName(job, version);
  u.prompt.Clear();
  u.prompt.SetAnswers("");
  bool built = false;
  std::string error;
  {
    CZQExpectAsserts traps;
    CZQJobData data;
    CZQRandomWarnings ok;  // the warnings answered OK
    data.SetWarningsPrompt(&ok);
    try {
      const CTimer timer(*this, "end build");
      built = data.ValidateLatest(job, version, false, false);
    } catch (const CZQError& e) {
      error = e.GetErrorMessage();
    } catch (const std::exception& e) {
      findings.push_back({"exception", "Build " + name, e.what()});
    }
    if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), "Build " + name});
  }
  CheckMessages(findings, 0, -1, ("Build " + name).c_str());
  if (!findings.empty()) return;
  if (!built) {
    // Refused: it says why.
    if (error.empty() && u.prompt.GetShown().empty())
      findings.push_back({"build", "refused silently", "Build " + name + " refused and said nothing"});
    return;
  }
  std::optional<SVersion> copy;
  {
    const CTimer timer(*this, "end archive");
    copy = ExportAndImport(job, version, "zq7job", findings);
  }
  if (copy) CompareBuilds({job, version}, *copy, "archive-round-trip", findings);
  if (!findings.empty()) return;
  {
    const CTimer timer(*this, "end database");
    copy = ExportAndImport(job, version, "mdb", findings);
  }
  if (copy) CompareBuilds({job, version}, *copy, "mdb-round-trip", findings);
  if (!findings.empty() || !m_options.sendAndGet || !withPanel) return;
  {
    const CTimer timer(*this, "end panel");
    copy = SendAndGet(job, version, findings);
  }
  if (copy) CompareBuilds({job, version}, *copy, "send-get-round-trip", findings);
}

std::optional<CZQRandomSession::SVersion> CZQRandomSession::ExportAndImport(int16_t job, int16_t version,
                                                                          const char* format,
                                                                          std::vector<SZQFinding>& findings) {
  CZQRandomUser& u = m_user;
  const std::string name = CZQJobInfo::FormatJobName(job, version);
  const std::string path = u.File("end-" + name + "." + format);
  const bool mdb = std::string(format) == "mdb";
  // The dialogs of the import: the job of the exported database, a new version.
  SZQStep dialogs;
  dialogs.verb = "end";
  dialogs.Set("by", "random");
  dialogs.Set("comments", "round trip");
  dialogs.Set("job", "#0");
  dialogs.Set("version", "#0");
  u.SetStep(&dialogs);
  u.prompt.Clear();
  u.prompt.SetAnswers("");
  bool exported = false;
  CZQExpectAsserts traps;
  ZQRunCommand([&] {
    u.doc.SetActiveJob(job, version);
    exported = u.doc.ExportOpenVersion(path, mdb ? 2 : 1);
  });
  std::optional<SVersion> copy;
  const std::string what = std::string("Export Job (") + format + ") of " + name;
  if (!exported) {
    // A refusal gives its reason.
    if (u.prompt.GetShown().empty()) findings.push_back({"export", "refused silently", what + " wrote nothing and said nothing"});
  } else {
    u.prompt.Clear();
    u.shell.file = ZQFileChoice{path, mdb ? 2 : 1};
    ZQRunCommand([&] { u.doc.OnImportJob(); });
    u.shell.file.reset();
    const SVersion open{u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()};
    // The database copy carries a value another program stored that no
    // build takes (the archive's export refused it): the import, which
    // builds, refuses it naming the column, as it should.
    const auto plantedNamed = [&](const std::string& text) {
      for (const auto& planted : u.unseen)
        if (text.find("Invalid value in " + planted.table + "." + planted.column) != std::string::npos) return true;
      return false;
    };
    const bool refusedAsDue = mdb && !u.prompt.GetShown().empty() && plantedNamed(u.prompt.GetShown().back().text);
    if (u.prompt.WasShown(149) && open != SVersion{job, version}) {
      copy = open;
    } else if (!refusedAsDue) {
      const auto& shown = u.prompt.GetShown();
      findings.push_back({"import-refused", shown.empty() ? std::string("silently") : FaultSite(shown.back().text),
                          "Import Job of the export (" + std::string(format) + ") of " + name + ": " +
                              (shown.empty() ? std::string("nothing said") : shown.back().text)});
    }
  }
  if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), what + " and its import"});
  CheckMessages(findings, 0, -1, what.c_str());
  u.SetStep(nullptr);
  return findings.empty() ? copy : std::nullopt;
}

std::optional<CZQRandomSession::SVersion> CZQRandomSession::SendAndGet(int16_t job, int16_t version,
                                                                     std::vector<SZQFinding>& findings) {
  CZQRandomUser& u = m_user;
  const std::string name = CZQJobInfo::FormatJobName(job, version);
  // A version that cannot be built for a panel has no panel to go to.
  {
    const CTimer timer(*this, "end panel connect");
    if (!u.ConnectPanel(job, version)) return std::nullopt;
  }
  SZQStep dialogs;
  dialogs.verb = "end";
  dialogs.Set("by", "random");
  dialogs.Set("comments", "from the panel");
  // A job the panel's GUID does not name comes back as a new job, which the
  // user names apart from the job sent.
  dialogs.Set("description", "From the panel " + name);
  dialogs.Set("author", "random");
  u.SetStep(&dialogs);
  std::optional<SVersion> copy;
  CZQExpectAsserts traps;
  u.prompt.Clear();
  u.prompt.SetAnswers("");
  {
    const CTimer timer(*this, "end panel send");
    ZQRunCommand([&] {
      u.doc.SetActiveJob(job, version);
      u.doc.OnSendJob();
    });
  }
  if (u.prompt.WasShown(207)) {
    u.prompt.Clear();
    {
      const CTimer timer(*this, "end panel get");
      ZQRunCommand([&] { u.doc.OnGetJob(); });
    }
    const SVersion open{u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()};
    if (u.prompt.WasShown(206) && open != SVersion{job, version}) {
      copy = open;
    } else {
      const auto& shown = u.prompt.GetShown();
      findings.push_back({"get-refused", shown.empty() ? std::string("silently") : FaultSite(shown.back().text),
                          "Get Job of " + name + " sent: " + (shown.empty() ? std::string("nothing said") : shown.back().text)});
    }
  } else if (u.prompt.GetShown().empty()) {
    findings.push_back({"send", "refused silently", "Send Job of " + name + " sent nothing and said nothing"});
  }
  if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), "Send Job and Get Job of " + name});
  CheckMessages(findings, 0, -1, ("Send Job and Get Job of " + name).c_str());
  {
    const CTimer timer(*this, "end panel disconnect");
    u.DisconnectPanel();
  }
  u.SetStep(nullptr);
  return findings.empty() ? copy : std::nullopt;
}

void CZQRandomSession::CompareBuilds(SVersion original, SVersion copy, const char* oracle,
                                     std::vector<SZQFinding>& findings) {
  const CTimer timer(*this, "end compare");
  const std::string what = CZQJobInfo::FormatJobName(original.first, original.second) + " against " +
                           CZQJobInfo::FormatJobName(copy.first, copy.second);
  CZQExpectAsserts traps;
  try {
    CZQJobData a, b;
    ZQBuildForCompare(a, original.first, original.second, kFirmware);
    ZQBuildForCompare(b, copy.first, copy.second, kFirmware);
    ZQBuildCompareOptions options;
    options.ignoreVersionGUID = true;
    std::vector<std::string> diffs = ZQCompareBuilds(a, b, options);
    // A copy in another job (an archive of a job without a GUID comes back
    // as a new job) carries its own job number in its configuration
    // information.
    if (copy.first != original.first)
      std::erase_if(diffs, [](const std::string& d) { return d.rfind("gSCUConfigInfo ", 0) == 0; });
    if (!diffs.empty()) {
      std::string site = diffs.front();
      if (const size_t cut = site.find(" ("); cut != std::string::npos) site.resize(cut);
      findings.push_back({oracle, site, what + ":\n" + ZQJoinedDiffs(diffs)});
    }
  } catch (const CZQError& e) {
    findings.push_back({oracle, "build", what + ": " + e.GetErrorMessage()});
  }
  if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), "the builds of " + what});
}
