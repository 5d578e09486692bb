// The settings-form tests on a private copy of the sample job database (jobs
// 1 to 4 with their dialer and display rows). The database is theApp's while
// the environment lives; a node document opens job 1, version 1, and tells
// whether the version is locked or write-protected.
#pragma once

#include <optional>
#include <string>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"

class CZQFormTestDoc : public CZQTestNodeDoc {
public:
  bool IsLocked() const override { return locked; }
  bool IsWriteProtected() const override { return writeProtected; }
  void SetModified(bool value) override { modified = value; }

  bool locked = false;
  bool writeProtected = false;
  std::optional<bool> modified;
};

class CZQFormTestEnv {
public:
  CZQFormTestEnv() {
    fx.CloseDb();
    db.Open(fx.Path());
    theApp.SetDatabase(&db);
    doc.Open(1, 1);
  }
  ~CZQFormTestEnv() {
    theApp.SetDatabase(nullptr);
    db.Close();
  }
  void Exec(const std::string& sql) { db.Execute(sql); }
  long long Value(const std::string& sql) { return db.GetValue(sql).AsInt(); }
  std::string Text(const std::string& sql) { return db.GetValue(sql).AsText(); }
  // The string ids of the messages shown so far.
  std::vector<int> Shown() const {
    std::vector<int> ids;
    for (const auto& shown : prompt.GetShown()) ids.push_back(shown.stringId);
    return ids;
  }

  CZQJobFixture fx;
  CZQDatabase db;
  CZQInstalledPrompt prompt;
  CZQFormTestDoc doc;
};
