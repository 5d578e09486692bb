// What the tests of the panel identity structures share: a private copy of
// the job database as the application's database, a panel link that
// answers with given bytes, a dump file that collects its text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "database/recordsets/ZQDatabase.h"
#include "structs/ZQStruct.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"

// Sets the program-wide byte-swap default for the life of the object.
class CZQSwapDefault {
public:
  explicit CZQSwapDefault(bool swap) : m_saved(g_bStructByteSwap) { g_bStructByteSwap = swap ? 1 : 0; }
  ~CZQSwapDefault() { g_bStructByteSwap = m_saved; }
  CZQSwapDefault(const CZQSwapDefault&) = delete;
  CZQSwapDefault& operator=(const CZQSwapDefault&) = delete;

private:
  int32_t m_saved;
};

// The panel: answers every read with one entry of the given bytes.
class CZQReplyLink : public IZQStructLink {
public:
  explicit CZQReplyLink(std::vector<uint8_t> reply) : m_reply(std::move(reply)) {}
  void SendData(int, CFG_ID, const uint8_t*, int, int, int, int, CZQDlgAbort*) override { ++m_nSends; }
  void GetData(int, CFG_ID id, uint8_t* buffer, int maxEntries, int entrySize, int& count, int,
               CZQDlgAbort*) override {
    m_nId = id;
    m_nEntrySize = entrySize;
    const size_t n = std::min(m_reply.size(), static_cast<size_t>(entrySize));
    std::copy(m_reply.begin(), m_reply.begin() + static_cast<long>(n), buffer);
    count = maxEntries > 0 ? 1 : 0;
  }
  std::vector<uint8_t> m_reply;
  int m_nSends = 0;
  int m_nId = -1;
  int m_nEntrySize = -1;
};

class CZQCollectDump : public CZQDumpFile {
public:
  void Write(const char* text, size_t length) override { m_text.append(text, length); }
  std::string m_text;
};

// A copy of the generated database (sample jobs 1 to 4) as the
// application's database; Sql() edits it with the connection of the
// record sets closed.
class CZQStructDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_nAsserts = theApp.GetAssertCount();
    ZQOpenAppDatabase(m_fx, m_db);
  }
  void TearDown() override {
    theApp.SetDatabase(nullptr);
    m_db.Close();
  }
  void Sql(const std::string& sql) {
    theApp.SetDatabase(nullptr);
    m_db.Close();
    m_fx.Db().Exec(sql);
    ZQOpenAppDatabase(m_fx, m_db);
  }
  long long Int(const std::string& sql) { return m_db.GetValue(sql).AsInt(); }
  int NewAsserts() const { return theApp.GetAssertCount() - m_nAsserts; }

  int m_nAsserts = 0;
  CZQJobFixture m_fx;
  CZQDatabase m_db;
};

inline std::vector<uint8_t> Image(CZQStruct& s) {
  const uint8_t* p = s.GetImage();
  return std::vector<uint8_t>(p, p + static_cast<long>(s.GetEntrySize()) * s.GetEntryCount());
}
