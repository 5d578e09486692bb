// A file written in the place of another: the target changes only with the
// commit, and a target that could not be replaced is refused before the
// writer starts, also where the folder is read-only to the user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "platform/fileio/ZQFileReplacer.h"
#include "tests/database/maint/ZQMaintTestUtil.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQTestEnv.h"

namespace fs = std::filesystem;

namespace {

size_t Entries(const std::string& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ZQFileReplacer, TheTargetChangesOnlyWithTheCommit) {
  for (bool commit : {false, true}) {
    for (bool existing : {false, true}) {
      SCOPED_TRACE(std::string(commit ? "committed" : "abandoned") + (existing ? ", over a file" : ", new"));
      CZQTempDir dir;
      const std::string target = dir.File("Job1-01.mdb");
      if (existing) ZQWriteFileText(target, "old");
      {
        CZQFileReplacer file(target);
        EXPECT_EQ(file.GetTarget(), target);
        EXPECT_EQ(fs::path(file.GetPath()).filename(), "Job1-01.mdb");
        EXPECT_EQ(fs::path(file.GetPath()).parent_path().parent_path(), fs::path(dir.Path()));
        EXPECT_FALSE(fs::exists(file.GetPath()));
        ZQWriteFileText(file.GetPath(), "new");
        ZQWriteFileText(file.GetPath() + "-journal", "left by the writer");
        EXPECT_EQ(ZQReadFileText(target), existing ? "old" : "");
        if (commit) file.Commit();
      }
      EXPECT_EQ(fs::exists(target), commit || existing);
      if (fs::exists(target)) {
        EXPECT_EQ(ZQReadFileText(target), commit ? "new" : "old");
      }
      EXPECT_EQ(Entries(dir.Path()), fs::exists(target) ? 1u : 0u);
    }
  }
}

TEST(ZQFileReplacer, ACommitWithoutTheNewFileKeepsTheTarget) {
  CZQTempDir dir;
  const std::string target = dir.File("a.json");
  ZQWriteFileText(target, "old");
  {
    CZQFileReplacer file(target);
    try {
      file.Commit();
      ADD_FAILURE() << "committed";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), ZQERR_FILE_ACCESS);
      EXPECT_EQ(e.GetLocation(), target);
    }
  }
  EXPECT_EQ(ZQReadFileText(target), "old");
  EXPECT_EQ(Entries(dir.Path()), 1u);
}

// The refusals come from the constructor, before a writer could start.
TEST(ZQFileReplacer, ATargetThatCannotBeReplacedIsRefusedAtOnce) {
  CZQTempDir dir;
  fs::create_directories(dir.File("taken/inner"));
  ZQWriteFileText(dir.File("plain"), "a file, not a folder");
  const struct {
    const char* name;
    int code;
    const char* info;  // the error's info text
  } cases[] = {
      {"taken", ZQERR_DELETE_FAILED, nullptr},
      {"missing/Job1-01.mdb", ZQERR_FILE_ACCESS, "The folder \"%s/missing\" does not exist"},
      {"plain/Job1-01.mdb", ZQERR_FILE_ACCESS, "The folder \"%s/plain\" does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.File(c.name);
    try {
      CZQFileReplacer file(target);
      ADD_FAILURE() << "accepted";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), c.code);
      EXPECT_EQ(e.GetLocation(), target);
      if (c.info) {
        EXPECT_EQ(e.GetInfo(), ZQFormat(c.info, dir.Path().c_str()));
      }
    }
  }
  EXPECT_TRUE(fs::is_directory(dir.File("taken/inner")));
  EXPECT_EQ(ZQReadFileText(dir.File("plain")), "a file, not a folder");
  EXPECT_EQ(Entries(dir.Path()), 2u);
}

// A folder the user may not write to: the file there cannot be deleted, so
// it is refused as such; a new name there is refused as a file error.
TEST(ZQFileReplacer, AReadOnlyFolderIsRefusedAtOnce) {
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over a file" : "new");
    CZQTempDir dir;
    const std::string target = dir.File("Job1-01.zq7job");
    if (existing) ZQWriteFileText(target, "old");
    chmod(dir.Path().c_str(), 0555);
    const int status = ZQRunInChild([&]() {
      if (!ZQDropFileOverride()) return 10;
      try {
        CZQFileReplacer file(target);
        return 11;
      } catch (const CZQError& e) {
        if (e.GetLocation() != target) return 12;
        return e.GetCode();
      }
    });
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(status, existing ? ZQERR_DELETE_FAILED : ZQERR_FILE_ACCESS);
    EXPECT_EQ(Entries(dir.Path()), existing ? 1u : 0u);
    if (existing) {
      EXPECT_EQ(ZQReadFileText(target), "old");
    }
  }
}

}  // namespace
