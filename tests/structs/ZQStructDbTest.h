// A private copy of the generated job database opened as the application's
// database, for structure tests that build from job versions and extract
// into them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "database/recordsets/ZQDatabase.h"
#include "structs/ZQStruct.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"

// Restores the program-wide byte-swap default after a test.
class CZQByteSwapDefault {
public:
  explicit CZQByteSwapDefault(int32_t v) : m_saved(g_bStructByteSwap) { g_bStructByteSwap = v; }
  ~CZQByteSwapDefault() { g_bStructByteSwap = m_saved; }
  CZQByteSwapDefault(const CZQByteSwapDefault&) = delete;
  CZQByteSwapDefault& operator=(const CZQByteSwapDefault&) = delete;

private:
  int32_t m_saved;
};

// Collects the text of a dump.
class CZQDumpText : public CZQDumpFile {
public:
  void Write(const char* text, size_t length) override { m_text.append(text, length); }
  std::string m_text;
};

class StructDbTest : public ::testing::Test {
protected:
  ~StructDbTest() override {
    theApp.SetDatabase(nullptr);
    if (m_db) m_db->Close();
  }

  // Hands the file to the code under test.
  void OpenDb() {
    m_db = std::make_unique<CZQDatabase>();
    ZQOpenAppDatabase(m_fx, *m_db);
  }
  // Gives the builder's connection the file again.
  void CloseDb() {
    theApp.SetDatabase(nullptr);
    if (m_db) m_db->Close();
    m_db.reset();
  }

  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    CZQSqliteDb raw(m_fx.Path(), true);
    return raw.Rows(sql);
  }

  static std::vector<uint8_t> Image(const CZQStruct& s) {
    const uint8_t* p = s.GetImage();
    return std::vector<uint8_t>(p, p + s.GetEntryCount() * s.GetEntrySize());
  }

  CZQJobFixture m_fx;
  std::unique_ptr<CZQDatabase> m_db;
};

// Runs a statement and expects a CZQError of that code and info.
#define EXPECT_STRUCT_ERROR(statement, code, info)        \
  do {                                                    \
    try {                                                 \
      statement;                                          \
      ADD_FAILURE() << "no CZQError " << (code);          \
    } catch (const CZQError& e) {                         \
      EXPECT_EQ((code), e.GetCode());                     \
      EXPECT_EQ(std::string(info), e.GetInfo());          \
    }                                                     \
  } while (0)
