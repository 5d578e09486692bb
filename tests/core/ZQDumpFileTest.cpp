#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "core/ZQDumpFile.h"
#include "core/ZQInputFile.h"
#include "core/ZQError.h"
#include "tests/core/ZQTestFiles.h"

namespace {

TEST(ZQDumpFile, WritesPiecesAndNumbers) {
  CZQTempDir dir;
  const std::string path = dir.File("dump.c");
  {
    CZQDumpFile f(path);
    ASSERT_TRUE(f.IsOpen());
    f.Write("abcdef", 3);              // the first three bytes
    f.Write("gh\0ij", 5);              // up to the NUL
    f.Write("ignored", 0);             // nothing
    f << "\n" << 42 << " " << -7L << " " << 4000000000LL << "\n";
    f << std::string_view("caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9\n");  // "café € Ω"
  }  // closed (and flushed) here
  EXPECT_EQ(ZQReadFileText(path), "abcgh\n42 -7 4000000000\ncaf\xE9 \x80 ?\n");
}

TEST(ZQDumpFile, LongPiecesAreWrittenWhole) {
  CZQTempDir dir;
  const std::string path = dir.File("dump.c");
  const std::string big(10000, 'z');
  CZQDumpFile f(path);
  f.Write(big);
  f.Close();
  EXPECT_EQ(ZQReadFileText(path), big);
  f.Close();  // closing twice does nothing
}

TEST(ZQDumpFile, EmptiesAnExistingFile) {
  CZQTempDir dir;
  const std::string path = dir.File("list.txt");
  ZQWriteFileText(path, "old contents that are longer");
  CZQDumpFile f(path);
  f << "new";
  f.Close();
  EXPECT_EQ(ZQReadFileText(path), "new");
}

TEST(ZQDumpFile, OpenFailure) {
  CZQTempDir dir;
  CZQDumpFile f;
  EXPECT_FALSE(f.Open(dir.File("missing/dump.c")));
  EXPECT_FALSE(f.IsOpen());
  f << "dropped";  // a closed file writes nothing
}

// A disk that takes no more (here: the file size limit of the process).
TEST(ZQDumpFile, WriteErrorThrows) {
  CZQTempDir dir;
  const std::string path = dir.File("full.c");
  CZQDumpFile f(path);
  ASSERT_TRUE(f.IsOpen());
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto xfsz = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  try {
    f.Write(std::string(100000, 'x'));
    f.Close();
    ADD_FAILURE() << "no error on a full disk";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 13);
    EXPECT_EQ(e.GetLocation(), path);
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, xfsz);
}

// A device is no file: /dev/full, /dev/null or a terminal would take (or
// refuse) the text and leave no file.
TEST(ZQDumpFile, ADeviceIsRefused) {
  for (const char* device : {"/dev/full", "/dev/null"}) {
    CZQDumpFile f;
    try {
      f.Open(device);
      ADD_FAILURE() << device << " was opened";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetErrorMessage(), ZQNotRegularFileError(device).GetErrorMessage());
    }
    EXPECT_FALSE(f.IsOpen());
  }
}

}  // namespace
