// The second program as a document of its own ("second-document"): a step
// the first program's user does not take, but a user of another program on
// the same job database and profile, between two of the first user's steps.
// The step names the command the second program runs with that command's
// own arguments; the second program makes its choices against what its own
// window shows and sends them back, so that the step list replays.
//
// Oracles: the second program's step passes the oracles of a step on its
// side (no trap, no error that escapes, no database error shown, a failure
// on a lock is shown and changes no row, its command changes only its open
// version); on this side, no job or version disappears unless the second
// program's command deletes versions, and the versions it made are kept by
// what the first user does later.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/random/ZQRandomSecondDoc.h"
#include "tests/random/ZQRandomSession.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQJobFixture.h"

extern char** environ;

namespace {

// The descriptor of the connection in the second program.
constexpr int kChannel = 3;
// How long a step of the second program may take.
constexpr int kStepMs = 180000;

// What the second program's user does: the document commands that read
// and write jobs.
const std::vector<std::pair<int, std::string>> kCommands = {
    {5, "open"},        {1, "edit-job"},       {2, "new-version"}, {2, "delete-version"}, {4, "cell"},
    {3, "form"},        {2, "list-delete"},    {2, "list-add"},    {1, "tree-delete"},    {1, "tree-add"},
    {1, "add-corrs"},   {1, "compact"},        {1, "backup"},      {1, "restore"},        {1, "new-job"},
};

// The commands that may delete job versions, as the first program's
// oracles know them.
bool MayDelete(const std::string& verb) {
  for (const char* v : {"delete-version", "restore", "backup"})
    if (verb == v) return true;
  return false;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::set<std::pair<long long, long long>> Versions(const std::string& path) {
  std::set<std::pair<long long, long long>> versions;
  CZQSqliteDb db(path, true);
  for (const auto& r : db.Rows("SELECT JobID, VersionNo FROM JobVersions WHERE JobID > 0"))
    versions.insert({std::stoll(r[0]), std::stoll(r[1])});
  return versions;
}

// A failure the engine met, as the program shows it.
bool IsDatabaseFailure(const std::string& text) {
  return text.find("locked") != std::string::npos || text.find("busy") != std::string::npos ||
         text.find("Database error") != std::string::npos;
}

}  // namespace

// When the version a program shows was deleted by the other program, its
// user opens a job again (the first the job chooser offers): the step of
// the open, run as the user runs it; a note of what it opened.
std::string ZQReopenWhenGone(CZQRandomUser& u) {
  if (!u.doc.IsJobOpen()) return std::string();
  {
    CZQSqliteDb db(u.copy.JobDbPath(), true);
    if (db.Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = ?1 AND VersionNo = ?2",
               {static_cast<long long>(u.doc.GetOpenJobID()), static_cast<long long>(u.doc.GetOpenVersionNo())}, 0) > 0)
      return std::string();
  }
  SZQStep step;
  step.verb = "open";
  step.Set("job", "#0");
  step.Set("version", "#0");
  ZQRunStepNow(u, step);
  return "the version shown was gone: the user opened " + step.Get("job") + " version " + step.Get("version");
}

// ---- the first program's side ----

CZQSecondDocument::CZQSecondDocument(const std::string& folder) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) throw std::runtime_error("socketpair failed");
  // Above the descriptor the child gets, so that its dup2 clears the
  // close-on-exec flag.
  const int child = fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
  close(pair[1]);
  m_to = m_from = pair[0];
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("ZQ_RANDOM_SECOND_DB=" + folder);
  const char* config = std::getenv("XDG_CONFIG_HOME");
  env.push_back(std::string("ZQ_RANDOM_SECOND_CONFIG=") + (config ? config : ""));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe", filter = "--gtest_filter=RandomTool.SecondProgram";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, child, kChannel);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&m_pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(child);
  if (spawned != 0) {
    m_pid = -1;
    m_lost = "the second program did not start";
    return;
  }
  std::string line;
  if (!ReadLine(line, kStepMs) || line != "ready") m_lost = "the second program did not start: " + line;
}

CZQSecondDocument::~CZQSecondDocument() {
  if (m_to >= 0) {
    WriteAll(m_to, "end\n");
    shutdown(m_to, SHUT_WR);
  }
  if (m_pid > 0) {
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (m_to >= 0) close(m_to);
}

bool CZQSecondDocument::ReadLine(std::string& line, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const size_t end = m_buffer.find('\n');
    if (end != std::string::npos) {
      line = m_buffer.substr(0, end);
      m_buffer.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{m_from, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(m_from, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    m_buffer.append(chunk, static_cast<size_t>(n));
  }
}

SZQSecondReply CZQSecondDocument::Run(const SZQStep& step) {
  SZQSecondReply reply;
  reply.step = step;
  if (!m_lost.empty()) {
    reply.lost = m_lost;
    return reply;
  }
  SZQStep request = step;
  request.note.clear();
  if (!WriteAll(m_to, request.Text() + "\n")) {
    reply.lost = m_lost = "the second program ended before the step";
    return reply;
  }
  std::string line;
  while (ReadLine(line, kStepMs)) {
    if (line == "done") return reply;
    std::optional<SZQStep> record;
    try {
      record = SZQStep::Parse(line);
    } catch (const std::invalid_argument&) {
    }
    if (!record) continue;
    if (record->verb == "ran") reply.ran = record->Get("value") == "1";
    if (record->verb == "step")
      if (std::optional<SZQStep> done = SZQStep::Parse(record->Get("text"))) {
        reply.step = *done;
        reply.step.note = record->Get("note");
      }
    if (record->verb == "finding")
      reply.findings.push_back({record->Get("oracle"), record->Get("site"), record->Get("detail")});
  }
  m_lost = "the second program ended or did not answer during " + step.Text();
  if (m_pid > 0) {
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      if (WIFSIGNALED(status)) m_lost += " (signal " + std::to_string(WTERMSIG(status)) + ")";
      m_pid = -1;
    }
  }
  reply.lost = m_lost;
  return reply;
}

// ---- the second program's side ----

void ZQServeSecondDocument(const std::string& folder, int in, int out) {
  CZQRandomUser user(folder);
  SZQSessionOptions options;
  options.endVersions = 0;
  options.sendAndGet = false;
  WriteAll(out, "ready\n");
  std::string buffer;
  char chunk[4096];
  for (;;) {
    size_t end;
    while ((end = buffer.find('\n')) == std::string::npos) {
      const ssize_t n = read(in, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      buffer.append(chunk, static_cast<size_t>(n));
    }
    const std::string line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    if (line == "end") return;
    std::vector<SZQFinding> findings;
    SZQStep done;
    bool ran = false;
    try {
      std::optional<SZQStep> step = SZQStep::Parse(line);
      if (!step) continue;
      done = *step;
      // The first program waits: nothing else writes while this step runs.
      std::string reopened;
      {
        CZQExpectAsserts traps;
        reopened = ZQReopenWhenGone(user);
        if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), "the open after the version was gone"});
      }
      CZQSqliteDb watch(user.copy.JobDbPath(), true);
      const long long before = watch.Int("PRAGMA data_version");
      CZQRandomSession session(user, options);
      findings = session.Step(*step);
      done = session.Log().back();
      if (!reopened.empty()) done.note = reopened + "; " + done.note;
      ran = session.LastRan();
      // A failure the engine met is shown, and what the command wrote is
      // rolled back.
      for (const auto& shown : user.prompt.GetShown())
        if (IsDatabaseFailure(shown.text) && watch.Int("PRAGMA data_version") != before) {
          findings.push_back({"rolled-back", step->verb + " failed and changed the job database",
                              "shown: " + shown.text});
          break;
        }
    } catch (const std::exception& e) {
      findings.push_back({"exception", done.verb, e.what()});
    }
    std::string reply = "ran value=" + std::string(ran ? "1" : "0") + "\n";
    SZQStep plain = done;
    plain.note.clear();
    reply += "step text=" + ZQStepQuote(plain.Text()) + " note=" + ZQStepQuote(done.note) + "\n";
    for (const SZQFinding& f : findings)
      reply += "finding oracle=" + ZQStepQuote(f.oracle) + " site=" + ZQStepQuote(f.site) +
               " detail=" + ZQStepQuote(f.detail) + "\n";
    reply += "done\n";
    if (!WriteAll(out, reply)) return;
  }
}

// The second program's process: the test binary started again by the
// first program's session, on the folder and profile it names.
TEST(RandomTool, SecondProgram) {
  const char* folder = std::getenv("ZQ_RANDOM_SECOND_DB");
  if (!folder || !*folder) GTEST_SKIP() << "started by the random user's second-document step";
  if (const char* config = std::getenv("ZQ_RANDOM_SECOND_CONFIG"); config && *config)
    setenv("XDG_CONFIG_HOME", config, 1);
  ZQServeSecondDocument(folder, kChannel, kChannel);
}

void ZQAddSecondDocSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"second-document", 5,
                   [](SZQStep& s) {
                     int total = 0;
                     for (const auto& [weight, verb] : kCommands) total += weight;
                     int pick = ZQDraw::Int(0, total - 1);
                     size_t i = 0;
                     while (pick >= kCommands[i].first) pick -= kCommands[i++].first;
                     ZQDraw::Command(s, kCommands[i].second);
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!u.second) u.second = std::make_unique<CZQSecondDocument>(u.copy.Folder());
                     SZQStep request;
                     request.verb = s.Get("command");
                     for (const auto& [k, v] : s.args)
                       if (k != "command") request.args.emplace_back(k, v);
                     const auto before = Versions(u.copy.JobDbPath());
                     const SZQSecondReply reply = u.second->Run(request);
                     // The choices the second program made, for the step list.
                     s.args.clear();
                     s.Set("command", request.verb);
                     for (const auto& [k, v] : reply.step.args) s.Set(k, v);
                     s.note = "second program: " + (reply.ran ? reply.step.note : std::string("not run"));
                     out.ran = reply.ran;
                     if (!reply.lost.empty()) {
                       out.found.push_back({"second-program", "ended", reply.lost});
                       return;
                     }
                     for (SZQFinding f : reply.findings) {
                       f.site = "second program: " + f.site;
                       out.found.push_back(f);
                     }
                     const auto after = Versions(u.copy.JobDbPath());
                     for (const auto& v : before)
                       if (!after.count(v) && !MayDelete(request.verb)) {
                         out.found.push_back({"lost-version", "second program's " + request.verb + " deleted a version",
                                              "version " + std::to_string(v.second) + " of job " +
                                                  std::to_string(v.first) + " is gone"});
                         break;
                       }
                     // The version the first program shows, deleted by the second:
                     // its user opens a job again.
                     const std::pair<long long, long long> shown{u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()};
                     if (u.doc.IsJobOpen() && before.count(shown) && !after.count(shown)) s.note += "; " + ZQReopenWhenGone(u);
                     // What the second program made is its work, which the first
                     // program's user keeps.
                     for (const auto& v : after)
                       if (!before.count(v)) {
                         const std::string key = std::to_string(v.first) + "|" + std::to_string(v.second);
                         u.others.push_back({"JobVersions", key, "VersionNo", std::to_string(v.second), "", {}});
                       }
                   }});
}
