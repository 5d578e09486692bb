// The reader of outside files: regular files only, bounded in size and in
// the length of a line, refused at once with a message that names why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQError.h"
#include "core/ZQInputFile.h"
#include "tests/core/ZQTestFiles.h"
#include "tests/support/ZQHostileFiles.h"

namespace {

// The refusal's message; empty when nothing was refused.
template <class F> std::string Refusal(F&& read) {
  try {
    read();
  } catch (const CZQError& e) {
    // The refusals share one code, so the message alone tells them apart. An exception of another
    // type is not caught here and fails the test.
    EXPECT_EQ(e.GetCode(), ZQERR_FILE_ACCESS);
    return e.GetErrorMessage();
  }
  return std::string();
}

// Opening and reading both happen in here, so a caller that wraps this call in Refusal catches a
// failure of either. Lines read before a refusal are lost.
std::vector<std::string> ReadAll(const std::string& path, uint64_t maxSize, size_t maxLine) {
  CZQLineReader in(path, maxSize, maxLine);
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(ZQInputFile, NonRegularFilesAreRefusedAtOnce) {
  CZQHostileFiles files;
  for (const SZQHostileFile& f : files.NotRegular()) {
    EXPECT_NE(Refusal([&] { ReadAll(f.path, 1 << 20, 100); }).find("It is not a regular file."), std::string::npos)
        << f.name;
    EXPECT_NE(Refusal([&] { ZQReadRegularFile(f.path, 1 << 20); }).find("It is not a regular file."),
              std::string::npos)
        << f.name;
  }
  // A missing file is refused with the system's reason, not as an irregular file.
  EXPECT_NE(Refusal([&] { ReadAll(files.Dir().File("missing"), 100, 10); }).find("No such file"), std::string::npos);
}

TEST(ZQInputFile, LinesWithinTheBoundReadWithEitherLineEnd) {
  CZQTempDir dir;
  const std::string path = dir.File("lines.txt");
  ZQWriteFileText(path, "abcd\r\nefgh\n\nijkl\r");
  // The CR of a line end is dropped and does not count towards the bound of 4, even in the last
  // line, where no line feed follows it.
  EXPECT_EQ(ReadAll(path, 100, 4), (std::vector<std::string>{"abcd", "efgh", "", "ijkl"}));
  CZQLineReader in(path, 100, 4);
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  // The position counts the bytes used up, line end included: four letters, CR and LF make 6. The
  // size is 6 + 5 + 1 + 5 = 17.
  EXPECT_EQ(in.GetPosition(), 6u);
  EXPECT_EQ(in.GetLineNo(), 1);
  EXPECT_EQ(in.GetSize(), 17u);
}

// Both bounds are inclusive: a line of 300 characters and a file of 4096 bytes are read, while 301
// and 4097 are refused.
TEST(ZQInputFile, ALineOrAFilePastItsBoundIsRefused) {
  CZQHostileFiles files;
  const std::string noEnd = files.Dir().File("noend");
  // Without a line feed the line ends with the file, and the bound must hold there too.
  ZQWriteFileText(noEnd, std::string(301, 'x'));
  struct {
    const char* name;
    std::string path;
    uint64_t maxSize;
    size_t maxLine;
    const char* refusal;  // null: read whole
  } cases[] = {
      {"line at the bound", files.LongLine("at", 300), 1000, 300, nullptr},
      {"line one past", files.LongLine("past", 301, "S0\n"), 1000, 300, "Line 2 is longer than 300 characters."},
      {"line far past the buffer", files.LongLine("far", 200000), 1 << 20, 1000, "Line 1 is longer than 1000"},
      {"last line without end", noEnd, 1000, 300, "Line 1 is longer"},
      {"file at the size bound", files.Sparse("sparse-at", 4096), 4096, 8192, nullptr},
      {"sparse file one past", files.Sparse("sparse", 4097), 4096, 8192, "The file is larger than 4096 bytes."},
      {"sparse gigabytes", files.Sparse("huge", 3ull << 30), 16 << 20, 514, "The file is larger than"},
  };
  for (const auto& c : cases) {
    const std::string refusal = Refusal([&] { ReadAll(c.path, c.maxSize, c.maxLine); });
    // A case without a refusal must give an empty message, which proves that the file was read to
    // its end.
    if (c.refusal) EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << ": " << refusal;
    else EXPECT_EQ(refusal, "") << c.name;
  }
  // Reading a file whole keeps the same inclusive size bound as reading it by lines.
  EXPECT_NE(Refusal([&] { ZQReadRegularFile(files.Sparse("whole", 4097), 4096); }).find("larger than 4096"),
            std::string::npos);
  EXPECT_EQ(ZQReadRegularFile(files.Sparse("whole-at", 4096), 4096).size(), 4096u);
}

}  // namespace
