// The job of the correlation tests on a private copy of the job database:
// job 30 (product type 2) with versions 1 and 2. Loop 1 holds input circuits
// 1-9 (tags "In 1" ..., process type 2) and output circuits 1-4 (process type
// 15). Version 1 correlates output 1 with inputs {1, 4, 7}, output 2 with
// {4, 7, 9}, output 3 with {2, 4, 7}, output 4 with none; version 2 is the
// same but output 2 has {4, 7} and input 1's tag is "IN 1". The database is theApp's while the environment lives, and a
// node document on version 1 serves the pages.
#pragma once

#include <memory>
#include <string>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"

class CZQCorrTestEnv {
public:
  CZQCorrTestEnv() {
    CZQJobBuilder job = fx.AddJob(30, "Corr job", 2);
    CZQVersionBuilder v1 = job.AddVersion(1);
    CZQVersionBuilder v2 = job.AddVersion(2);
    for (CZQVersionBuilder* v : {&v1, &v2}) {
      v->Options(3, 1).Cpu(0, 0).Loop(1, 8);
      for (int i = 1; i <= 9; ++i) {
        const std::string tag = v == &v2 && i == 1 ? "IN 1" : "In " + std::to_string(i);
        v->Row("InputCircuits", {{"CktNo", i}, {"LoopNo", 1}, {"DevAddr", i}, {"DevType", 2304}, {"ProcessType", 2},
                                 {"Tag", tag}});
      }
      for (int i = 1; i <= 4; ++i)
        v->Row("OutputCircuits", {{"CktNo", i}, {"LoopNo", 1}, {"DevAddr", 100 + i}, {"DevType", 2308},
                                  {"ProcessType", 15}, {"Tag", "Out " + std::to_string(i)}});
      for (int in : {1, 4, 7}) v->IOCorr(in, 1);
      for (int in : {4, 7}) v->IOCorr(in, 2);
      if (v == &v1) v->IOCorr(9, 2);
      for (int in : {2, 4, 7}) v->IOCorr(in, 3);
    }
    ZQOpenAppDatabase(fx, db);
    doc.Open(30, 1);
  }
  ~CZQCorrTestEnv() {
    theApp.SetDatabase(nullptr);
    db.Close();
  }
  // Turns differences mode on against version 2.
  void CompareWithVersion2() {
    doc.compared = {30, 2};
    doc.diffMode = true;
  }
  void Exec(const std::string& sql) { db.Execute(sql); }
  long long Value(const std::string& sql) { return db.GetValue(sql).AsInt(); }

  CZQJobFixture fx;
  CZQDatabase db;
  // Installed while the environment lives; the prompt before comes back.
  CZQInstalledPrompt prompt;
  CZQTestNodeDoc doc;
};
