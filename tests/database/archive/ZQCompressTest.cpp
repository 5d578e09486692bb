// Entry compression: streams the system's gzip tool reads and writes.
#include <gtest/gtest.h>

#include "core/ZQError.h"
#include "platform/fileio/ZQCompress.h"
#include "tests/database/archive/ZQArchTestUtil.h"

namespace {

TEST(Compress, ExpandsWhatTheGzipToolWrote) {
  CZQTempDir dir;
  const Bytes content = MakeContent(300000, 7);
  WriteBytes(dir.File("plain"), content);
  // A fatal check, because RunProgram returns nonzero or -1 when gzip fails or cannot start, and
  // there would be no sound stream to expand.
  ASSERT_EQ(RunProgram({"gzip", "-c", dir.File("plain")}, dir.File("plain.gz")), 0);
  CZQCompress::ExpandFile(dir.File("plain.gz"), dir.File("out"));
  EXPECT_EQ(ReadBytes(dir.File("out")) == content, true);
}

TEST(Compress, WritesWhatTheGzipToolReads) {
  CZQTempDir dir;
  // An empty file, a single byte, then exactly 64 KiB and one byte more.
  for (size_t size : {0u, 1u, 65536u, 65537u}) {
    const Bytes content = MakeContent(size, 3);
    WriteBytes(dir.File("plain"), content);
    CZQCompress::CompressFile(dir.File("plain"), dir.File("packed.gz"));
    ASSERT_EQ(RunProgram({"gzip", "-dc", dir.File("packed.gz")}, dir.File("out")), 0) << size;
    EXPECT_EQ(ReadBytes(dir.File("out")) == content, true) << size;
  }
}

TEST(Compress, Faults) {
  CZQTempDir dir;
  WriteBytes(dir.File("plain"), MakeContent(5000));
  CZQCompress::CompressFile(dir.File("plain"), dir.File("packed.gz"));
  Bytes packed = ReadBytes(dir.File("packed.gz"));

  EXPECT_EQ(ErrorCodeOf([&] { CZQCompress::CompressFile(dir.File("missing"), dir.File("x.gz")); }), 13);
  EXPECT_EQ(ErrorCodeOf([&] { CZQCompress::ExpandFile(dir.File("missing"), dir.File("x")); }), 13);
  // The source exists here, but the folder "no" was never made, so it is the output that cannot be
  // opened.
  EXPECT_EQ(ErrorCodeOf([&] { CZQCompress::CompressFile(dir.File("plain"), dir.File("no/x.gz")); }), 13);

  // A stream cut short and a stream with a bad check value are faults of
  // the stream's file that say what zlib found.
  WriteBytes(dir.File("cut.gz"), Bytes(packed.begin(), packed.end() - 20));
  Bytes crc = packed;
  // A gzip stream ends in 8 bytes, the CRC-32 and then the length, so size - 6 is the third CRC
  // byte; the compressed data and the length stay intact.
  crc[crc.size() - 6] ^= 1;
  WriteBytes(dir.File("crc.gz"), crc);
  Bytes body = packed;
  // Past the 10-byte basic gzip header, so the damage hits the compressed data.
  body[30] ^= 0x55;
  WriteBytes(dir.File("body.gz"), body);
  const struct {
    const char* file;
    const char* message;
  } rows[] = {
      {"cut.gz", "gzclose: the compressed data ends early"},
      {"crc.gz", "gzread: incorrect data check"},
      {"body.gz", "gzread: "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    try {
      CZQCompress::ExpandFile(dir.File(row.file), dir.File("x"));
      // Not fatal, so the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 13);
      EXPECT_EQ(e.GetLocation(), dir.File(row.file));
      // rfind from position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(e.GetInfo().rfind(row.message, 0), 0u) << e.GetInfo();
      // The body.gz row gives just the 8-character prefix, so this demands some text after it.
      EXPECT_GT(e.GetInfo().size(), std::string("gzread: ").size()) << e.GetInfo();
      EXPECT_EQ(e.GetErrorMessage(), "Error accessing file " + dir.File(row.file) + "\n" + e.GetInfo());
    }
  }
}

}  // namespace
