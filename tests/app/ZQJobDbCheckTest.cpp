// The start-up's look at the job database file: each fault is found and told
// in words that name the file, never with the engine's text or SQL.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/model/ZQJobDbCheck.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"

namespace fs = std::filesystem;

namespace {

// Each row builds its file in a fresh fixture and temporary folder. The loop then opens the file
// through ZQOpenJobDb and compares the fault, the open state, the version read and the message
// text with the row's expectations.
TEST(JobDbCheck, EachFaultOfTheFileIsFoundAndToldInWordsThatNameIt) {
  struct Case {
    const char* name;
    // Makes the file at the path given (or nothing); returns the path to check.
    std::function<std::string(CZQJobFixture&, CZQTempDir&)> make;
    ZQJobDbFault fault;
    const char* words;  // in the message
    bool lockedByAnother = false;  // another connection keeps the file locked for reading too
  };
  const Case cases[] = {
      {"the sample database, locked by another program",
       [](CZQJobFixture& fx, CZQTempDir&) {
         // The fixture's own connection goes first, so the only lock on the file is the one the
         // loop takes for this row.
         fx.CloseDb();
         return fx.Path();
       },
       ZQJobDbFault::InUse, "is in use by another program", true},
      {"missing", [](CZQJobFixture&, CZQTempDir& d) { return d.File(kZQJobDbName); }, ZQJobDbFault::Missing,
       "does not exist"},
      {"a folder in its place",
       [](CZQJobFixture&, CZQTempDir& d) {
         // Something does exist at this path, so a test for mere existence would pass; a folder
         // must still count as Missing.
         fs::create_directories(d.File(kZQJobDbName));
         return d.File(kZQJobDbName);
       },
       ZQJobDbFault::Missing, "does not exist"},
      {"read-only job database",
       [](CZQJobFixture& fx, CZQTempDir&) {
         fx.CloseDb();
         ::chmod(fx.Path().c_str(), 0444);
         return fx.Path();
       },
       ZQJobDbFault::NotWritable, "cannot be written"},
      {"a text file",
       [](CZQJobFixture&, CZQTempDir& d) {
         std::ofstream(d.File(kZQJobDbName)) << "these are not the rows you are looking for\n";
         return d.File(kZQJobDbName);
       },
       ZQJobDbFault::NotJobDatabase, "is not a job database"},
      {"an empty file (an empty database)",
       [](CZQJobFixture&, CZQTempDir& d) {
         // Creates a file of zero bytes, which SQLite opens as a valid empty database, so the
         // fault has to come from what the database lacks.
         std::ofstream(d.File(kZQJobDbName)).flush();
         return d.File(kZQJobDbName);
       },
       ZQJobDbFault::NotJobDatabase, "is not a job database"},
      {"a database without the version table",
       [](CZQJobFixture& fx, CZQTempDir&) {
         // The other tables stay, so the absence of this one alone must be enough for
         // NotJobDatabase.
         fx.Db().Exec("DROP TABLE SYSDBVersion");
         fx.CloseDb();
         return fx.Path();
       },
       ZQJobDbFault::NotJobDatabase, "is not a job database"},
      {"an older job database",
       [](CZQJobFixture& fx, CZQTempDir&) {
         // Clearing 153 and everything above it first leaves the row inserted next as the highest
         // version, whatever the sample held.
         fx.Db().Exec("DELETE FROM SYSDBVersion WHERE VersionNo >= 153");
         fx.Db().Exec("INSERT INTO SYSDBVersion (VersionNo, [By], [Date], Description, IncrVersion) "
                      "VALUES (153, 'test', '2024-01-01 00:00:00', 'older', 0)");
         fx.CloseDb();
         return fx.Path();
       },
       ZQJobDbFault::WrongVersion, "Actual DB V153"},
      {"the sample database", [](CZQJobFixture& fx, CZQTempDir&) {
         fx.CloseDb();
         return fx.Path();
       },
       ZQJobDbFault::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQJobFixture fx;
    CZQTempDir dir;
    CZQInstalledPrompt prompt;  // nothing may come up on the way
    const std::string path = c.make(fx, dir);
    // Declared after the fixture and the folder, so it is destroyed before them and the lock ends
    // with each pass.
    std::unique_ptr<CZQSqliteDb> otherProgram;
    if (c.lockedByAnother) {
      otherProgram = std::make_unique<CZQSqliteDb>(path);
      // EXCLUSIVE takes the lock at once; a plain BEGIN would lock nothing until the first
      // statement that needs it.
      otherProgram->Exec("BEGIN EXCLUSIVE");
    }
    CZQDatabase db;
    int version = 0;
    EXPECT_EQ(ZQOpenJobDb(db, path, &version), c.fault);
    // The streamed text is evaluated only when the expectation fails, so index 0 is never read
    // from an empty list.
    EXPECT_TRUE(prompt.GetShown().empty()) << prompt.GetShown()[0].text;
    // A wrong version still leaves the database open, and version is filled in; after the other
    // faults it must be closed.
    const bool opened = c.fault == ZQJobDbFault::None || c.fault == ZQJobDbFault::WrongVersion;
    EXPECT_EQ(db.IsOpen(), opened);
    if (opened) {
      EXPECT_EQ(version, c.fault == ZQJobDbFault::None ? ZQ_DB_VERSION : 153);
    }
    // Built from the expected fault, not the returned one, so the wording is tested even if the
    // open gave another result.
    const std::string text = ZQJobDbFaultText(c.fault, path, version);
    if (c.fault == ZQJobDbFault::None) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
    if (c.fault == ZQJobDbFault::WrongVersion) {
      EXPECT_EQ(text, ZQFormat(ZQLoadString(204).c_str(), ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_BUILD,
                               ZQ_DB_VERSION, 153));
    } else {
      EXPECT_NE(text.find(path), std::string::npos) << text;
      for (const char* engine : {"SELECT", "sqlite", "SQLite", "pragma", "PRAGMA", "3049", "3260"})
        EXPECT_EQ(text.find(engine), std::string::npos) << text;
    }
    // The file tests of the preferences agree with the start-up's.
    if (c.fault == ZQJobDbFault::Missing || c.fault == ZQJobDbFault::NotWritable) {
      // This runs after the open attempt, so for a missing file it also shows that the attempt did
      // not create one.
      EXPECT_EQ(ZQCheckJobDbFile(path), c.fault);
    }
  }
}

}  // namespace
