/*
 * Checks how CZQError turns a code, a location and an info into a message, and where that message
 * goes. Errors are made from text, numbers, a structure, a database code or a system error number;
 * the tests read the parts back and compare the finished text. Making an error also writes a trace
 * line to the sink that is set, while ReportError shows the message through the prompt. Handlers
 * that know only std::exception are covered as well.
 */
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQTrace.h"
#include "tests/core/ZQTestFiles.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// Stands in for a configuration structure that can say which CPU and loop it belongs to; the error
// builds its location from these answers.
struct FakeStruct : CZQErrorSource {
  FakeStruct(int cpu, int loop) : cpu(cpu), loop(loop) {}
  std::string GetName() const override { return "SCU_CONFIG_INFO"; }
  int GetCPUNo() const override { return cpu; }
  int GetLoopNo() const override { return loop; }
  int cpu, loop;
};

TEST(ZQError, StructureLocation) {
  // 255 means that there is no such number: loop 255 drops the loop part, and 255 for both leaves
  // the bare name.
  struct Case { int cpu, loop; const char* location; };
  const Case cases[] = {
      {2, 1, "SCU_CONFIG_INFO for Loop Number 1 on CPU 2"},
      {2, 255, "SCU_CONFIG_INFO for CPU 2"},
      {255, 255, "SCU_CONFIG_INFO"},
  };
  for (const auto& c : cases) {
    FakeStruct s(c.cpu, c.loop);
    EXPECT_EQ(CZQError(200, &s, "x").GetLocation(), c.location);
    // A number given as info is kept as its decimal text.
    EXPECT_EQ(CZQError(214, &s, 7).GetInfo(), "7");
  }
}

TEST(ZQError, Messages) {
  // Empty parts leave no empty lines behind: location and info follow a blank line when present,
  // and with both empty only the first line remains.
  struct Case { CZQError err; const char* message; };
  const Case cases[] = {
      // A code without a text of its own still says where and what.
      {CZQError(0, "a", "b"), "Unknown error: 0 \n\na\nb"},
      {CZQError(4799, "a", "b"), "Unknown error: 4799 \n\na\nb"},
      {CZQError(4712, "", ""), "Cannot export the job: not enough memory for the XML document."},
      {CZQError(4711, "no locale", ""), "Cannot export the job: the XML library could not be started.\n\nno locale"},
      {CZQError(0, "", "b"), "Unknown error: 0 \n\nb"},
      {CZQError(0, "a", ""), "Unknown error: 0 \n\na"},
      {CZQError(0, "", ""), "Unknown error: 0 "},
      {CZQError(3, "", ""), "Operation aborted."},
      {CZQError::Database(3022, "CSetInputCircuits", "duplicate key"),
       "Database error in CSetInputCircuits\n\nduplicate key"},
      {CZQError(14, "job.zq7Job", ""), "Invalid or corrupt archive file: job.zq7Job"},
      {CZQError(1, 5, 6), "General exception"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.err.GetErrorMessage(), c.message);
}

// A file error keeps at most 256 characters of its message, never part of one.
TEST(ZQError, FileMessageIsCutInWholeCharacters) {
  std::string message;
  // 300 characters are 600 bytes. The limit counts characters, so 256 of them, 512 bytes, stay; a
  // limit in bytes would keep just 128.
  for (int i = 0; i < 300; ++i) message += "\xC3\xA9";  // U+00E9
  const CZQError e = CZQError::File("/tmp/job.zq7Job", message);
  EXPECT_EQ(e.GetCode(), ZQERR_FILE_ACCESS);
  std::string expected;
  for (int i = 0; i < 256; ++i) expected += "\xC3\xA9";
  EXPECT_EQ(e.GetInfo(), expected);
  EXPECT_EQ(CZQError::File("f", "short").GetInfo(), "short");
}

TEST(ZQError, UnknownCodeLeavesLocationAlone) {
  CZQError e(4799, "loc", "info");
  EXPECT_EQ(e.GetErrorMessage(), "Unknown error: 4799 \n\nloc\ninfo");
  // Building the message must not change the stored location, even where the text is put together
  // from it.
  EXPECT_EQ(e.GetLocation(), "loc");
}

TEST(ZQError, ClearKeepsExtra) {
  CZQError e = CZQError::Database(3022, "CSetJob", "dup");
  // Clear resets code, location and info, but the database's own number 3022 stays readable in the
  // extra value.
  e.Clear();
  EXPECT_EQ(e.GetCode(), 0);
  EXPECT_TRUE(e.GetLocation().empty());
  EXPECT_TRUE(e.GetInfo().empty());
  EXPECT_EQ(e.GetExtra(), 3022);
}

TEST(ZQError, SystemErrorText) {
  CZQErrWinAPI known(52, "/dev/ttyS9", ENOENT);
  EXPECT_EQ(known.GetInfo(), "No such file or directory");
  // A number the system has no text for is shown in hex with eight digits.
  CZQErrWinAPI unknown(50, "x", 0x7777);
  EXPECT_EQ(unknown.GetInfo(), "0x00007777");
}

TEST(ZQError, ReportGoesThroughPrompt) {
  CZQError(3, "", "").ReportError();
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, "Operation aborted.");
}

TEST(ZQError, UnknownCodeIsReportedAsEntry1000) {
  CZQError(4799, "loc", "info").ReportError();
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  // The message table has no entry 4799, so the box is shown under the general entry 1000.
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 1000);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].style, ZQ_MB_OK | ZQ_MB_ICONERROR);
}

TEST(ZQError, EveryFormButCodeZeroTracesOneLine) {
  CZQTraceCapture trace;
  // The errors here are temporaries: making one is enough to trace it, and code 0 alone stays
  // silent.
  CZQError(0, "gzread", "");
  EXPECT_EQ(trace.Text(), "");
  CZQError(200, "CZQSCUConfigInfo", "Model");
  // Numbers are traced in decimal, so 0x45 appears as 69.
  CZQError(102, 0x45, 0);
  CZQError(214, "CZQFCU900Corrs", 12);
  // A database error carries code 2; its own number 3022 is not in the trace line.
  CZQError::Database(3022, "CSetIOCorrs", "duplicate key");
  EXPECT_EQ(trace.Text(),
            "CZQError 200: szLocation=CZQSCUConfigInfo, szInfo=Model\n"
            "CZQError 102: szLocation=69, szInfo=0\n"
            "CZQError 214: szLocation=CZQFCU900Corrs, szInfo=12\n"
            "CZQError 2: szLocation=CSetIOCorrs, szInfo=duplicate key\n");
}

TEST(ZQError, SystemErrorTraces) {
  CZQTraceCapture trace;
  // Set after the capture is in place and directly before the error is made, as the constructor
  // without a number reads errno and a call in between could change it.
  errno = EACCES;
  CZQErrWinAPI e(52, "/dev/ttyS0");
  EXPECT_EQ(e.GetSystemError(), EACCES);
  EXPECT_EQ(e.GetErrorMessage(), "Error opening serial port /dev/ttyS0\n\nPermission denied");
  // Two lines for one error: the first has an empty szInfo, the second adds the number, 13 as
  // 0x0000000d, and its text.
  EXPECT_EQ(trace.Text(),
            "CZQError 52: szLocation=/dev/ttyS0, szInfo=\n"
            "CZQErrWinAPI 52: szLocation=/dev/ttyS0, Err=0x0000000d: Permission denied\n");
}

// Handlers of std::exception see the error with its message; the copy they
// catch is the whole error, not a slice.
TEST(ZQError, CaughtAsStdExceptionCarriesItsMessage) {
  try {
    throw CZQError(ZQERR_CORRUPT_ARCHIVE, "job.zq7Job", "");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Invalid or corrupt archive file: job.zq7Job");
    // The cast succeeds only if the caught object is still a CZQError, so the code can be read
    // from it.
    const auto* error = dynamic_cast<const CZQError*>(&e);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetCode(), 14);
  }
}

// Creating an error reaches the trace sink that is set, not the application
// object; with no sink the line is dropped.
TEST(ZQError, CreationTracesThroughTheSinkThatIsSet) {
  struct SSink : IZQTraceSink {
    bool IsTraceOn() const override { return true; }
    void WriteTrace(const char* text, size_t size) override { lines.append(text, size); }
    std::string lines;
  } sink;
  // The sink of the test is a local object, so the former one is remembered and set again before
  // the test ends.
  IZQTraceSink* const before = ZQGetTraceSink();
  ZQSetTraceSink(&sink);
  CZQError(ZQERR_ABORTED, "here", "why");
  ZQSetTraceSink(nullptr);
  // Made while no sink is set: its line must not turn up in the text below.
  CZQError(ZQERR_ABORTED, "dropped", "");
  ZQSetTraceSink(before);
  EXPECT_EQ(sink.lines, "CZQError 3: szLocation=here, szInfo=why\n");
}

}  // namespace
