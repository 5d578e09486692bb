#include "tests/random/ZQRandomSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQJobInfo.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQJobData.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/random/ZQRandomPages.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQBuildCompare.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQJobFixture.h"

namespace {

constexpr uint32_t kFirmware = 0x0201000C;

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

CZQRandomSession::CZQRandomSession(CZQRandomUser& user, const SZQSessionOptions& options)
    : m_user(user), m_options(options) {
  DataVersion();
}

CZQRandomSession::~CZQRandomSession() = default;

long long CZQRandomSession::DataVersion() {
  if (!m_pWatch) m_pWatch = std::make_unique<CZQSqliteDb>(m_user.copy.JobDbPath(), true);
  return m_pWatch->Int("PRAGMA data_version");
}

std::vector<SZQFinding> CZQRandomSession::Step(SZQStep step) {
  std::vector<SZQFinding> findings;
  const int index = static_cast<int>(m_log.size());
  const SZQStepKind* kind = ZQFindStepKind(step.verb);
  if (!kind) throw std::invalid_argument("no step \"" + step.verb + "\"");

  CZQRandomUser& u = m_user;
  u.prompt.Clear();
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

  SZQStepOutcome out;
  u.SetStep(&step);
  {
    CZQExpectAsserts traps;
    try {
      kind->run(u, step, out);
    } catch (const std::exception& e) {
      findings.push_back({"exception", step.verb, e.what(), index});
    } catch (...) {
      findings.push_back({"exception", step.verb, "an exception of no known type", index});
    }
    if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), step.Text(), index});
  }
  u.SetStep(nullptr);
  for (SZQFinding& f : out.findings) findings.push_back({f.oracle, f.site, f.detail, index});
  m_bLastRan = out.ran;
  if (!out.ran && step.note.empty()) step.note = "not run: nothing to do, or not enabled";
  m_log.push_back(step);
  if (std::getenv("ZQ_RANDOM_VERBOSE")) {
    std::fprintf(stderr, "%3d %s\n", index + 1, step.Text(true).c_str());
    for (const auto& shown : u.prompt.GetShown()) std::fprintf(stderr, "      shown %d: %s\n", shown.stringId, FirstLine(shown.text).c_str());
  }

  CheckMessages(findings, 0, index, step.verb.c_str());
  const bool changed = DataVersion() != versionBefore;
  // A connection of its own for the next step: a restore or a compaction
  // replaces the file under the one that watched this step.
  m_pWatch.reset();
  DataVersion();
  const std::pair<int16_t, int16_t> openAfter{u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()};
  if (changed)
    for (const auto& v : {openBefore, openAfter})
      if (v.first > 0 && v.first != ZQ_NO_JOB && v.second != ZQ_NO_VERSION) m_touched.insert(v);
  // Enabled and confirmed, with its dialogs closed with OK: the command
  // changes the job or says why it does not.
  const bool confirmedAndSilent = out.ran && u.prompt.AllAccepted() && !u.shell.cancelled && !u.dialogs.cancelled &&
                                  u.prompt.GetShown().empty() && u.warnings.shown == warningsBefore;
  if (confirmedAndSilent && ((out.expectChange && !changed) || out.expectMessage))
    findings.push_back({"silent", step.verb, "the command changed nothing and said nothing", index});
  const auto t0 = std::chrono::steady_clock::now();
  CheckDatabase(findings, index);
  const auto t1 = std::chrono::steady_clock::now();
  CheckDocument(findings, index);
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

void CZQRandomSession::CheckDatabase(std::vector<SZQFinding>& findings, int step) {
  try {
    CZQSqliteDb db(m_user.copy.JobDbPath(), true);
    const auto integrity = db.Rows("PRAGMA integrity_check");
    if (integrity.empty() || integrity[0].empty() || integrity[0][0] != "ok")
      findings.push_back({"integrity", "integrity_check", integrity.empty() ? "" : integrity[0][0], step});
    const auto keys = db.Rows("PRAGMA foreign_key_check");
    if (!keys.empty()) findings.push_back({"reference", "foreign key of [" + keys[0][0] + "]", keys[0][0], step});
  } catch (const std::exception& e) {
    findings.push_back({"integrity", "open", e.what(), step});
  }
  try {
    const std::vector<std::string> dangling =
        CZQReferenceMap::Get().FindDanglingReferences(m_user.copy.Db(), ZQ_NO_JOB, ZQ_NO_VERSION);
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
}

void CZQRandomSession::CheckDocument(std::vector<SZQFinding>& findings, int step) {
  CZQRandomUser& u = m_user;
  if (!u.doc.IsJobOpen()) return;
  const int16_t job = u.doc.GetOpenJobID(), version = u.doc.GetOpenVersionNo();
  try {
    CZQSqliteDb db(u.copy.JobDbPath(), true);
    if (db.Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = ?1 AND VersionNo = ?2", {job, version}, 0) == 0)
      findings.push_back({"dead-document", "open version gone",
                          "the window shows " + CZQJobInfo::FormatJobName(job, version) + ", which is gone", step});
  } catch (const std::exception&) {
  }
  // The next command still works: Export Job reads the open version to
  // propose its name (the file dialog is then cancelled).
  const size_t before = u.prompt.GetShown().size();
  u.shell.file.reset();
  u.shell.fileRequests.clear();
  CZQExpectAsserts traps;
  try {
    ZQRunCommand([&u] { u.doc.OnCommand(ZQCmd::ExportJob); });
  } catch (...) {
    findings.push_back({"dead-document", "Export Job", "an error escaped", step});
  }
  const auto& shown = u.prompt.GetShown();
  if (shown.size() > before)
    findings.push_back({"dead-document", FaultSite(shown[before].text), "Export Job after the step: " + shown[before].text,
                        step});
  else if (u.shell.fileRequests.empty())
    findings.push_back({"dead-document", "Export Job", "Export Job offered no file dialog", step});
  if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), "Export Job after the step", step});
}

// ---- the end of the sequence ----

std::vector<SZQFinding> CZQRandomSession::End() {
  std::vector<SZQFinding> findings;
  if (m_bEnded) return findings;
  std::vector<std::pair<int16_t, int16_t>> versions(m_touched.begin(), m_touched.end());
  if (m_options.endVersions >= 0 && versions.size() > static_cast<size_t>(m_options.endVersions))
    versions.resize(static_cast<size_t>(m_options.endVersions));
  for (const auto& [job, version] : versions) {
    bool exists = false;
    try {
      CZQSqliteDb db(m_user.copy.JobDbPath(), true);
      exists = db.Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = ?1 AND VersionNo = ?2", {job, version}, 0) > 0;
    } catch (const std::exception&) {
    }
    if (exists) CheckVersion(job, version, findings);
    if (!findings.empty()) break;
  }
  // The printed pages last, once every other check of the end has held.
  for (const auto& [job, version] : versions)
    if (findings.empty()) ZQCheckPages(m_user, job, version, findings);
  return findings;
}

void CZQRandomSession::CheckVersion(int16_t job, int16_t version, std::vector<SZQFinding>& findings) {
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
  if (const auto copy = ExportAndImport(job, version, "zq7job", findings))
    CompareBuilds({job, version}, *copy, "archive-round-trip", findings);
  if (!findings.empty()) return;
  if (const auto copy = ExportAndImport(job, version, "mdb", findings))
    CompareBuilds({job, version}, *copy, "mdb-round-trip", findings);
  if (!findings.empty() || !m_options.sendAndGet) return;
  if (const auto copy = SendAndGet(job, version, findings))
    CompareBuilds({job, version}, *copy, "send-get-round-trip", findings);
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
    if (u.prompt.WasShown(149) && open != SVersion{job, version}) {
      copy = open;
    } else {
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
  if (!u.ConnectPanel(job, version)) return std::nullopt;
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
  ZQRunCommand([&] {
    u.doc.SetActiveJob(job, version);
    u.doc.OnSendJob();
  });
  if (u.prompt.WasShown(207)) {
    u.prompt.Clear();
    ZQRunCommand([&] { u.doc.OnGetJob(); });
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
  u.DisconnectPanel();
  u.SetStep(nullptr);
  return findings.empty() ? copy : std::nullopt;
}

void CZQRandomSession::CompareBuilds(SVersion original, SVersion copy, const char* oracle,
                                     std::vector<SZQFinding>& findings) {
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
