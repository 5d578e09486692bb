// Entry compression: streams the system's gzip tool reads and writes.
#include <gtest/gtest.h>

#include "platform/fileio/ZQCompress.h"
#include "tests/database/archive/ZQArchTestUtil.h"

namespace {

TEST(Compress, ExpandsWhatTheGzipToolWrote) {
  CZQTempDir dir;
  const Bytes content = MakeContent(300000, 7);
  WriteBytes(dir.File("plain"), content);
  ASSERT_EQ(RunProgram({"gzip", "-c", dir.File("plain")}, dir.File("plain.gz")), 0);
  CZQCompress::ExpandFile(dir.File("plain.gz"), dir.File("out"));
  EXPECT_EQ(ReadBytes(dir.File("out")) == content, true);
}

TEST(Compress, WritesWhatTheGzipToolReads) {
  CZQTempDir dir;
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
  EXPECT_EQ(ErrorCodeOf([&] { CZQCompress::CompressFile(dir.File("plain"), dir.File("no/x.gz")); }), 13);

  // A stream cut short and a stream with a bad check value are gzip faults.
  WriteBytes(dir.File("cut.gz"), Bytes(packed.begin(), packed.end() - 20));
  EXPECT_EQ(ErrorCodeOf([&] { CZQCompress::ExpandFile(dir.File("cut.gz"), dir.File("x")); }), 0);
  packed[packed.size() - 6] ^= 1;
  WriteBytes(dir.File("crc.gz"), packed);
  EXPECT_EQ(ErrorCodeOf([&] { CZQCompress::ExpandFile(dir.File("crc.gz"), dir.File("x")); }), 0);
}

}  // namespace
