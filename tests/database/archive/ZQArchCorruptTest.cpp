// Archives are outside input: every changed byte, every truncation and
// records that point anywhere are refused with CZQError 14 (gzip faults of
// an entry with CZQError 0), never with a read outside a buffer. This file
// also runs in a build with AddressSanitizer.
#include <gtest/gtest.h>

#include "core/ZQConfigApp.h"
#include "tests/database/archive/ZQArchTestUtil.h"

namespace {

class ArchCorrupt : public ::testing::Test {
protected:
  void SetUp() override {
    WriteJobArchive(m_dir, m_dir.File("good.zq7job"), {MakeContent(1, 1), MakeContent(300, 2)});
    m_image = ReadBytes(m_dir.File("good.zq7job"));
  }
  void TearDown() override { EXPECT_EQ(ListFolder(ZQGetTempFolder()), std::vector<std::string>{}); }

  // Opens the image and extracts every entry; the code of the first error,
  // -1 when all went through.
  int OpenAndExtract(const Bytes& image, int* entries = nullptr) {
    const std::string path = m_dir.File("test.zq7job");
    WriteBytes(path, image);
    CZQArchFileJob arch;
    return ErrorCodeOf([&] {
      const int n = arch.Open(path);
      if (entries) *entries = n;
      for (int i = 0; i < n; ++i) {
        arch.GetEntry(i);
        (void)arch.GetJobIndex().GetDescription();
        (void)arch.GetJobIndex().GetChangedBy();
        ::unlink(arch.ExtractEntry(i).c_str());
      }
    });
  }

  // The image of the good archive with a record field changed and the
  // digest made again, as a forger would.
  Bytes Forged(size_t record, size_t offset, uint32_t value) const {
    Bytes image = m_image;
    PutLE32(image, 28 + record * 148 + offset, value);
    Seal(image);
    return image;
  }

  CZQTempDir m_dir;
  Bytes m_image;
};

TEST_F(ArchCorrupt, GoodArchiveReads) {
  int entries = 0;
  EXPECT_EQ(OpenAndExtract(m_image, &entries), -1);
  EXPECT_EQ(entries, 2);
}

TEST_F(ArchCorrupt, EverySingleByteChangeIsRefused) {
  for (size_t at = 0; at < m_image.size(); ++at) {
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      Bytes image = m_image;
      image[at] ^= mask;
      ASSERT_EQ(OpenAndExtract(image), 14) << "byte " << at << " ^ " << int(mask);
    }
  }
}

TEST_F(ArchCorrupt, EveryTruncationIsRefused) {
  for (size_t size = 0; size < m_image.size(); ++size) {
    const Bytes image(m_image.begin(), m_image.begin() + static_cast<long>(size));
    ASSERT_EQ(OpenAndExtract(image), 14) << "length " << size;
  }
}

TEST_F(ArchCorrupt, ForgedRecordsAreRefused) {
  const uint32_t dataSize = static_cast<uint32_t>(m_image.size() - (28 + 3 * 148));
  const uint32_t end0 = LE32(m_image, 28 + 4);
  const struct {
    const char* what;
    size_t record, offset;
    uint32_t value;
    int code;  // -1: reads
  } rows[] = {
      {"first entry of one byte", 0, 4, 0, -1},  // not tested on open; a raw byte
      {"first entry ends before it starts", 0, 0, end0 + 1, 14},
      {"first entry runs past the file", 0, 4, dataSize, 14},
      {"first entry ends at 4 GiB", 0, 4, 0xFFFFFFFF, 14},
      {"second entry starts past the file", 1, 0, 0xFFFFFFF0, 14},
      {"second entry runs past the file", 1, 4, dataSize, 14},
      {"second entry ends where it starts", 1, 4, end0 + 1, 14},
      {"end record missing", 2, 8, 0, 14},
      {"end record first", 0, 8, 0xFF, -1},
      {"gzip stream cut short", 1, 4, dataSize - 5, 14},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes image = row.offset == 8 ? m_image : Forged(row.record, row.offset, row.value);
    if (row.offset == 8) {
      image[28 + row.record * 148 + 8] = static_cast<uint8_t>(row.value);
      Seal(image);
    }
    EXPECT_EQ(OpenAndExtract(image), row.code);
  }
}

// Random changes of header and index with a digest made again: the archive
// reads, or is refused as corrupt (14), also when an entry's stream is bad.
TEST_F(ArchCorrupt, ForgedIndexNeverBreaksTheReader) {
  uint32_t x = 2024;
  auto next = [&x] { return x = x * 1664525u + 1013904223u; };
  const size_t indexEnd = 28 + 3 * 148;
  for (int round = 0; round < 1500; ++round) {
    Bytes image = m_image;
    const int changes = 1 + static_cast<int>(next() >> 30);
    for (int i = 0; i < changes; ++i) {
      // Mostly the fields that steer the reader: start, end, type, version.
      const uint32_t r = next();
      size_t at = (r >> 8) % indexEnd;
      if (r % 3 == 0) at = 28 + ((r >> 4) % 3) * 148 + (r >> 12) % 9;
      if (r % 11 == 0) at = 0;
      image[at] = static_cast<uint8_t>(next() >> 24);
    }
    if (image[0] == 0 || image[0] > 4 || image[1] || image[2] || image[3]) continue;
    Seal(image);
    const int code = OpenAndExtract(image);
    ASSERT_TRUE(code == -1 || code == 14) << "round " << round << ": code " << code;
  }
}

// A damaged entry stream names the archive, and the trace keeps what zlib
// found.
TEST_F(ArchCorrupt, DamagedStreamIsADamagedArchive) {
  const size_t dataOffset = 28 + 3 * 148;
  Bytes inside = m_image;
  inside[dataOffset + LE32(inside, 28 + 148) + 20] ^= 0x55;  // inside the compressed data of entry 1
  Bytes trailer = m_image;
  trailer[dataOffset + LE32(trailer, 28 + 4) - 5] ^= 0x01;  // the gzip trailer (CRC) of entry 0
  for (Bytes* image : {&inside, &trailer}) {
    Seal(*image);
    EXPECT_EQ(OpenAndExtract(*image), 14);
    const std::string path = m_dir.File("test.zq7job");
    CZQArchFileJob arch;
    const int n = arch.Open(path);
    try {
      for (int i = 0; i < n; ++i) ::unlink(arch.ExtractEntry(i).c_str());
      ADD_FAILURE() << "accepted";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetErrorMessage(), "Invalid or corrupt archive file: test.zq7job");
      EXPECT_EQ(e.GetInfo().rfind(image == &inside ? "entry 1: gzread: " : "entry 0: gzread: ", 0), 0u)
          << e.GetInfo();
    }
  }
}

TEST_F(ArchCorrupt, TextFieldsWithoutTerminatorStayInTheirField) {
  Bytes image = m_image;
  for (size_t i = 0; i < 51; ++i) image[28 + 48 + i] = 'D';
  for (size_t i = 0; i < 16; ++i) image[28 + 99 + i] = 0xE9;  // Windows-1252 e acute
  image[28 + 115] = 'X';
  Seal(image);
  const std::string path = m_dir.File("texts.zq7job");
  WriteBytes(path, image);
  CZQArchFileJob arch;
  ASSERT_EQ(arch.Open(path), 2);
  arch.GetEntry(0);
  EXPECT_EQ(arch.GetJobIndex().GetDescription(), std::string(51, 'D'));
  std::string user;
  for (int i = 0; i < 16; ++i) user += "\xC3\xA9";
  EXPECT_EQ(arch.GetJobIndex().GetChangedBy(), user);
}

}  // namespace
