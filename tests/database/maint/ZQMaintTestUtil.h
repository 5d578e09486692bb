// Helpers of the maintenance tests: what a database file holds (for
// before-and-after comparisons), its integrity, child processes with a
// read-only folder or a small file-size limit, a progress window whose
// Cancel the test presses, and the trace lines of an operation.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQAppServices.h"

// The rows of one table as sorted texts; with a job version, only its rows,
// and without their JobID and VersionNo columns.
std::vector<std::string> ZQTableRows(const std::string& dbPath, const std::string& table, int jobID = -32768,
                                     int versionNo = -32768);
// Every job table's rows of one version, by table (see ZQTableRows).
std::map<std::string, std::vector<std::string>> ZQVersionRows(const std::string& dbPath, int jobID, int versionNo);
// Every table's rows of a database: equal for two files that hold the same.
std::map<std::string, std::vector<std::string>> ZQDatabaseRows(const std::string& dbPath);
// The (JobID, VersionNo) pairs of [JobVersions].
std::set<std::pair<int, int>> ZQVersions(const std::string& dbPath);
// The JobIDs of [Jobs].
std::set<int> ZQJobs(const std::string& dbPath);
// "ok" when SQLite's integrity check passes and no foreign key is broken;
// else what was found.
std::string ZQIntegrity(const std::string& dbPath);
// One integer from a query.
long long ZQQueryInt(const std::string& dbPath, const std::string& sql);
// The text rows of a query ("|" between columns).
std::vector<std::string> ZQQueryRows(const std::string& dbPath, const std::string& sql);

// Runs `body` in a child process and returns its exit status (-1 when it did
// not exit normally). The child must not touch the parent's connections.
int ZQRunInChild(const std::function<int()>& body);
// In a child: the process loses its power to write where file modes forbid
// it (also as root). False when that is not possible.
bool ZQDropFileOverride();
// In a child: files may not grow beyond `bytes`.
void ZQLimitFileSize(long bytes);

// A progress window for the tests: records the texts it shows and presses
// Cancel at the given count of event checks (0: never).
struct SZQProgressLog {
  std::vector<std::string> texts;
  int checks = 0;
  int cancelAt = 0;
};
class CZQTestWindows : public IZQWindowFactory {
public:
  explicit CZQTestWindows(SZQProgressLog& log) : m_log(log) {}
  std::unique_ptr<IZQProgressWindow> CreateProgress(wxWindow* parent) override;
  // A parent window for progress windows (never dereferenced).
  static wxWindow* Parent();

private:
  SZQProgressLog& m_log;
};

// Collects the trace lines written while it lives.
class CZQTraceCapture {
public:
  CZQTraceCapture();
  ~CZQTraceCapture();
  std::string Text() const;
  int Count(const std::string& part) const;

private:
  std::string m_path;
};
