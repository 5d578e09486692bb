// A private copy of the generated job database opened as the application's
// database, with an empty second version of sample job 1 to extract into.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "database/recordsets/ZQDatabase.h"
#include "structs/ZQStruct.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"

class ZQSettingsDbTest : public ::testing::Test {
protected:
  static constexpr int16_t kJob = 1;
  static constexpr int16_t kVersion = 1;
  static constexpr int16_t kNewVersion = 2;

  void SetUp() override {
    m_nSavedSwap = g_bStructByteSwap;
    CZQJobBuilder(m_fx.Db(), kJob).AddVersion(kNewVersion, "Read from panel");
    ZQOpenAppDatabase(m_fx, m_db);
  }
  void TearDown() override {
    theApp.SetDatabase(nullptr);
    m_db.Close();
    g_bStructByteSwap = m_nSavedSwap;
  }

  void Exec(const std::string& sql) { m_db.Execute(sql); }
  long long Int(const std::string& sql) { return m_db.GetValue(sql).AsInt(); }
  std::string Text(const std::string& sql) { return m_db.GetValue(sql).AsText(); }

  static std::vector<uint8_t> Image(CZQStruct& s) {
    const uint8_t* p = s.GetImage();
    return std::vector<uint8_t>(p, p + static_cast<size_t>(s.GetEntryCount()) * s.GetEntrySize());
  }
  // The error a call throws; code 0 when it throws none.
  template <class F>
  static CZQError Thrown(F&& f) {
    try {
      f();
    } catch (const CZQError& e) {
      return e;
    }
    return CZQError();
  }

  CZQJobFixture m_fx;
  CZQDatabase m_db;
  int32_t m_nSavedSwap = 1;
};

class ZQCollectDump : public CZQDumpFile {
public:
  void Write(const char* text, size_t length) override { m_text.append(text, length); }
  std::string m_text;
};
