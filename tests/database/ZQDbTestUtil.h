// Test helpers for the job database: a private copy of the generated job
// database and reference database, opened as the application's database.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "tests/support/ZQTestEnv.h"

// Copies the two generated files into a private folder, names that folder
// in Database/DbPath and opens the job database as theApp's database.
class CZQDbTestCopy {
public:
  CZQDbTestCopy() : CZQDbTestCopy(std::string()) {}
  // With a folder: the files another program of this machine keeps there,
  // opened where they are (neither copied nor, at the end, forgotten in the
  // profile that program shares).
  explicit CZQDbTestCopy(const std::string& shared) : m_shared(shared) {
    if (m_shared.empty()) {
      CopyGenerated(kZQJobDbName);
      CopyGenerated(kZQRefDbName);
    }
    theApp.GetProfile().WriteString("Database", "DbPath", Folder());
    m_db.Open(JobDbPath());
    theApp.SetDatabase(&m_db);
  }
  ~CZQDbTestCopy() {
    theApp.SetDatabase(nullptr);
    m_db.Close();
    if (m_shared.empty()) theApp.GetProfile().Remove("Database", "DbPath");
  }
  CZQDbTestCopy(const CZQDbTestCopy&) = delete;
  CZQDbTestCopy& operator=(const CZQDbTestCopy&) = delete;

  CZQDatabase& Db() { return m_db; }
  const CZQTempDir& Dir() const { return m_dir; }
  // The folder of the two files.
  std::string Folder() const { return m_shared.empty() ? m_dir.Path() : m_shared; }
  std::string JobDbPath() const { return Folder() + "/" + kZQJobDbName; }
  std::string RefDbPath() const { return Folder() + "/" + kZQRefDbName; }

  // Runs SQLite SQL on another database file of the folder.
  static void ExecOn(const std::string& path, const std::string& sql) {
    CZQDatabase other;
    other.Open(path);
    other.Execute(sql);
  }
  long long Count(const std::string& sql) { return m_db.GetValue(sql).AsInt(); }
  // The rows of a query, each value as text.
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    CDaoRecordset set(&m_db);
    set.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !set.IsEOF(); set.MoveNext()) {
      std::vector<std::string> row;
      for (int i = 0; i < set.GetFieldCount(); ++i) row.push_back(set.GetFieldValue(i).AsText());
      rows.push_back(std::move(row));
    }
    return rows;
  }

private:
  // The generated file of that name into the private folder.
  void CopyGenerated(const char* name) const {
    const std::filesystem::path folder(ZQ_TEST_DATA_DIR);
    std::filesystem::copy_file(folder / name, std::filesystem::path(m_dir.Path()) / name);
  }

  CZQTempDir m_dir;
  std::string m_shared;
  CZQDatabase m_db;
};

// Collects the trace lines written while it exists.
class CZQTraceCapture {
public:
  CZQTraceCapture() { theApp.OpenTraceFile(m_dir.File("trace.log")); }
  ~CZQTraceCapture() { theApp.OpenTraceLog(false); }
  std::string Text() const {
    std::ifstream in(m_dir.File("trace.log"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Has(const std::string& line) const { return Text().find(line) != std::string::npos; }

private:
  CZQTempDir m_dir;
};
