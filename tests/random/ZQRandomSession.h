// One sequence of the random user with its oracles. After every step: no
// assertion trap, no error that escapes the command's guard, no database
// error in a message (the database is sound and free: a record set left
// closed, a broken constraint), a command that was enabled and confirmed
// either changed the job database or said why not, the job database passes
// its reference check and SQLite's integrity and foreign-key checks, and the
// document still works (its open version exists and Export Job reads it).
// After the sequence, for each job version it changed: Build builds it or
// refuses with a message; a version that builds comes back from an export
// and import of a job archive and of a job database, and (the version the
// most steps changed) from Send Job and Get Job against a simulated panel
// made for it, with byte-equal panel tables; what the build only warns of never makes an export that Import
// refuses.
//
// Every row of the job database is compared before and after each step: a
// step whose command did not run changes no row; a command of the open
// version changes rows of that version only (and of its job's own row),
// never another job or version nor a reference table; and a value stored
// from outside that the views cannot show (SZQUnseenValue) stays as it is
// through a store of a field that does not show it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomStep.h"
#include "tests/support/ZQScriptedPrompt.h"

class CZQRandomUser;
class CZQDbTables;
class CZQSqliteDb;
struct SZQStepOutcome;

struct SZQSessionOptions {
  // How many changed versions the end of a sequence checks (-1: every one),
  // those the most steps changed first.
  int endVersions = -1;
  // Whether the round trips through the simulated panel run at the end.
  bool sendAndGet = true;
  // The contents of versions whose end checks passed in sessions before
  // (their rows, as a hash): a version of the same rows is not checked
  // again. None: every version is checked.
  std::set<size_t>* checked = nullptr;
  // The versions whose printed pages held in sessions before (their name,
  // rows and the reference tables, as a hash): not printed again. None:
  // every version is printed.
  std::set<size_t>* paged = nullptr;
  // Where the session's seconds went, by part of its checks (none: not
  // kept).
  std::map<std::string, double>* seconds = nullptr;
};

// Whether a step's command that ran under a third party's lock failed on
// it and said so: a message of the lock among those shown from the
// command's start (`from`) on, with no question after it.
bool ZQCommandFailedUnderLock(const std::vector<CZQScriptedPrompt::Shown>& shown, size_t from);

class CZQRandomSession {
public:
  CZQRandomSession(CZQRandomUser& user, const SZQSessionOptions& options);
  ~CZQRandomSession();
  CZQRandomSession(const CZQRandomSession&) = delete;
  CZQRandomSession& operator=(const CZQRandomSession&) = delete;

  // Runs one step with every oracle after it; what they found.
  std::vector<SZQFinding> Step(SZQStep step);
  // The checks of the end of the sequence.
  std::vector<SZQFinding> End();

  // The steps run so far, with their choices made.
  const std::vector<SZQStep>& Log() const { return m_log; }
  // Whether the last step's command ran (it was enabled and had something to
  // work on).
  bool LastRan() const { return m_bLastRan; }
  // What the run counts of the last step beside its verb.
  const std::vector<std::string>& LastTally() const { return m_lastTally; }
  // A sequence that met a fault ends: its later steps are not run.
  bool IsEnded() const { return m_bEnded; }
  void SetEnded() { m_bEnded = true; }
  // The versions changed by the steps.
  const std::set<std::pair<int16_t, int16_t>>& Touched() const { return m_touched; }

private:
  class CTimer;
  // The oracles after a step.
  void CheckMessages(std::vector<SZQFinding>& findings, size_t from, int step, const char* what);
  void CheckDatabase(std::vector<SZQFinding>& findings, int step);
  // The tables the database checks look at after a step; none: every one.
  std::optional<std::set<std::string>> TablesToCheck();
  void CheckDocument(std::vector<SZQFinding>& findings, int step);
  // The verb whose command the step runs (a lock step's command).
  static std::string CommandOf(const SZQStep& s);
  void CheckSettings(std::vector<SZQFinding>& findings, int step, const SZQStep& s);
  // The row oracles; whether a row changed.
  bool CheckRows(std::vector<SZQFinding>& findings, int step, const SZQStep& s, const SZQStepOutcome& out,
                 const std::vector<std::pair<int16_t, int16_t>>& open);
  long long DataVersion();
  // The job database file's identity, size and time of change.
  std::string FileStamp() const;
  // The job database file's identity alone (device and inode).
  std::string FileIdentity() const;
  // The end checks of one version.
  void CheckVersion(int16_t job, int16_t version, std::vector<SZQFinding>& findings, bool withPanel);
  // The hash of the rows of a version (without their job and version).
  size_t ContentOf(int16_t job, int16_t version) const;
  // The hash of what the pages of a version print from.
  size_t PagesKey(int16_t job, int16_t version) const;
  using SVersion = std::pair<int16_t, int16_t>;
  // An export of the version in a format, imported again: the new version,
  // of the same job or (a job without a GUID) of a new one; none when
  // refused, which is a finding.
  std::optional<SVersion> ExportAndImport(int16_t job, int16_t version, const char* format,
                                          std::vector<SZQFinding>& findings);
  std::optional<SVersion> SendAndGet(int16_t job, int16_t version, std::vector<SZQFinding>& findings);
  void CompareBuilds(SVersion original, SVersion copy, const char* oracle, std::vector<SZQFinding>& findings);

  CZQRandomUser& m_user;
  SZQSessionOptions m_options;
  std::unique_ptr<CZQSqliteDb> m_pWatch;  // reads the data version across a step, then the rows after it
  std::string m_watched;                  // the identity of the file m_pWatch has open
  // The tables whose rows the last step changed (none: not known), the
  // tables whose foreign keys name each table, and whether the whole
  // database was found sound since m_pWatch opened it.
  std::optional<std::set<std::string>> m_changedTables;
  std::map<std::string, std::set<std::string>> m_children;
  bool m_bWholeChecked = false;
  std::unique_ptr<CZQDbTables> m_pTables;  // every row, as the last step left them
  std::vector<SZQStep> m_log;
  std::set<std::pair<int16_t, int16_t>> m_touched;
  std::map<std::pair<int16_t, int16_t>, int> m_touches;  // steps that changed each
  bool m_bEnded = false;
  bool m_bLastRan = false;
  std::vector<std::string> m_lastTally;
};
