// Whole-file operations that fail part-way: the job database afterwards is
// open, intact and holds every job it held before.
#include <dirent.h>
#include <sys/stat.h>

#include <functional>

#include "tests/database/maint/ZQMaintTestBase.h"

#include "core/ZQError.h"
#include "core/ZQGUID.h"

namespace {

struct SOperation {
  const char* name;
  // Runs the operation on `db`; `out` is a folder for files it writes.
  std::function<void(CZQDatabase& db, const std::string& out, const std::string& source)> run;
};

// Operations that report their own errors return normally; the others throw.
const SOperation kOperations[] = {
    {"purge", [](CZQDatabase& db, const std::string&, const std::string&) { db.PurgeOldVersions(); }},
    {"compact", [](CZQDatabase& db, const std::string&, const std::string&) { db.Compact(); }},
    {"backup", [](CZQDatabase& db, const std::string& out, const std::string&) { db.Backup(out + "/backup.mdb"); }},
    {"export",
     [](CZQDatabase& db, const std::string& out, const std::string&) { db.ExportJob(1, 1, out + "/Job1-01.mdb"); }},
    {"restore", [](CZQDatabase& db, const std::string&, const std::string& source) { db.Restore(source); }},
};

void RunCatching(const SOperation& op, CZQDatabase& db, const std::string& out, const std::string& source) {
  try {
    op.run(db, out, source);
  } catch (const CZQError&) {
  }
}

class ZQFaultTest : public ZQMaintTest {
protected:
  void SetUp() override {
    ZQMaintTest::SetUp();
    // Old versions for the purge to remove.
    m_db.CreateJobVersion(1, 0, CZQGUID::Null(), "v2", "tester", 1);
    m_db.CreateJobVersion(3, 0, CZQGUID::Null(), "v3", "tester", 2);
    m_before = ZQDatabaseRows(Path());
    m_source.CloseDb();
  }
  // The database is what it was before the operation.
  void ExpectUnchanged() {
    EXPECT_EQ(ZQIntegrity(Path()), "ok");
    EXPECT_EQ(ZQDatabaseRows(Path()), m_before);
  }
  // No file of the operation is left beside the database or in `out`.
  void ExpectNoLeftovers(const CZQTempDir& out) {
    EXPECT_EQ(ZQQueryInt(Path(), "SELECT 1"), 1);
    for (const std::string& folder : {m_fx.Folder(), out.Path()}) {
      std::vector<std::string> names;
      if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir)) names.push_back(e->d_name);
        closedir(dir);
      }
      for (const std::string& name : names)
        EXPECT_TRUE(name == "." || name == ".." || name == "razodozudezi.mdb" || name == "config-ref.mdb")
            << folder << "/" << name;
    }
  }

  std::map<std::string, std::vector<std::string>> m_before;
  CZQJobFixture m_source{ZQGeneratedJobDb(), "source.mdb"};
};

}  // namespace

TEST_F(ZQFaultTest, AFailureBetweenTwoStepsLosesNothing) {
  struct Case {
    const char* operation;
    const char* step;
  } cases[] = {
      {"purge", "purge.deleted"},    {"compact", "compact.started"}, {"compact", "compact.compacted"},
      {"compact", "compact.closed"},
      {"backup", "backup.copied"},   {"export", "export.copied"},    {"export", "export.imported"},
      {"restore", "restore.saved"},  {"restore", "restore.wiped"},   {"restore", "restore.version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " failing after " + c.step);
    const SOperation* op = nullptr;
    for (const SOperation& o : kOperations)
      if (std::string(o.name) == c.operation) op = &o;
    ASSERT_NE(op, nullptr);
    bool failed = false;
    m_db.SetMaintenanceHook([&](const char* step) {
      if (!failed && std::string(step) == c.step) {
        failed = true;
        throw CZQError(13, "test", "injected failure");
      }
    });
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDOK);      // the error of a failed version
    ZQTestPrompt().Answer(ZQ_IDCANCEL);  // question 259: stop
    CZQTempDir out;
    RunCatching(*op, m_db, out.Path(), m_source.Path());
    EXPECT_TRUE(failed);
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_EQ(m_db.GetDbVersion(), 154);
    ExpectUnchanged();
    ExpectNoLeftovers(out);
    m_db.SetMaintenanceHook(nullptr);
  }
}

TEST_F(ZQFaultTest, AReadOnlyFolderLosesNothing) {
  for (const SOperation& op : kOperations) {
    SCOPED_TRACE(op.name);
    CZQTempDir out;
    // The folder that the operation writes into is read-only: the database's
    // folder, or the target's for backup and export.
    const bool targetFolder = std::string(op.name) == "backup" || std::string(op.name) == "export";
    const std::string folder = targetFolder ? out.Path() : m_fx.Folder();
    m_db.Close();
    chmod(folder.c_str(), 0555);
    const int status = ZQRunInChild([&]() {
      if (!ZQDropFileOverride()) return 10;
      CZQDatabase db;
      db.Open(Path());
      theApp.SetDatabase(&db);
      RunCatching(op, db, out.Path(), m_source.Path());
      if (!db.IsOpen() || db.GetDbVersion() != 154) return 11;
      db.Close();
      return 0;
    });
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(status, 0);
    ExpectUnchanged();
    ExpectNoLeftovers(out);
    m_db.Open(Path());
  }
}

TEST_F(ZQFaultTest, AFullDiskLosesNothing) {
  struct stat st {};
  stat(Path().c_str(), &st);
  for (const SOperation& op : kOperations) {
    SCOPED_TRACE(op.name);
    CZQTempDir out;
    m_db.Close();
    const int status = ZQRunInChild([&]() {
      CZQDatabase db;
      db.Open(Path());
      theApp.SetDatabase(&db);
      // No file may grow to half the database's size.
      ZQLimitFileSize(static_cast<long>(st.st_size / 2));
      RunCatching(op, db, out.Path(), m_source.Path());
      // The purge changes the file in place: when its commit fails midway,
      // the engine undoes it from its journal, which writes pages past the
      // limit (a full disk still takes the rewrite of its own blocks): that
      // waits for the next open of the file without the limit. The failure
      // was shown.
      if (std::string(op.name) == "purge" && !ZQTestPrompt().GetShown().empty()) return 0;
      if (!db.IsOpen() || db.GetDbVersion() != 154) return 11;
      db.Close();
      return 0;
    });
    EXPECT_EQ(status, 0);
    {
      // The program's next open of the file (the engine undoes a failed
      // change from its journal).
      CZQDatabase next;
      next.Open(Path());
      EXPECT_EQ(next.GetDbVersion(), 154);
    }
    ExpectUnchanged();
    ExpectNoLeftovers(out);
    m_db.Open(Path());
  }
}
