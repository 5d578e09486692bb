#include "firmware/ZQSRecord.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool HexByte(std::string_view text, size_t at, uint8_t& value) {
  if (at + 2 > text.size()) return false;
  const int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
  if (hi < 0 || lo < 0) return false;
  value = static_cast<uint8_t>(hi << 4 | lo);
  return true;
}

// Address bytes of each record type; 0 for the types that do not exist.
int AddressBytes(char type) {
  switch (type) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '8': return 3;
    case '3': case '7': return 4;
    default: return 0;
  }
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct LineBuffer {
  char* data = nullptr;
  size_t capacity = 0;
  ~LineBuffer() { std::free(data); }
};

std::string_view WithoutLineEnd(const char* data, size_t n) {
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

bool ZQParseSRecord(std::string_view line, ZQSRecord& record) {
  if (line.size() < 2 || line[0] != 'S') return false;
  const int addressBytes = AddressBytes(line[1]);
  if (addressBytes == 0) return false;
  uint8_t count = 0;
  if (!HexByte(line, 2, count)) return false;
  // The count covers the address, the data and the checksum, and the line
  // holds exactly that many bytes after it.
  if (count < addressBytes + 1 || line.size() != 4 + 2 * static_cast<size_t>(count)) return false;
  unsigned sum = count;
  uint32_t address = 0;
  std::vector<uint8_t> data;
  data.reserve(count - addressBytes - 1);
  for (int i = 0; i < count; ++i) {
    uint8_t b = 0;
    if (!HexByte(line, 4 + 2 * static_cast<size_t>(i), b)) return false;
    if (i == count - 1) {
      if (static_cast<uint8_t>(~sum) != b) return false;
      break;
    }
    sum += b;
    if (i < addressBytes) address = address << 8 | b;
    else data.push_back(b);
  }
  record.type = line[1];
  record.address = address;
  record.data = std::move(data);
  return true;
}

ZQS3Image ZQReadS3File(const std::string& path, uint32_t maxAddress) {
  theApp.Trace("CZQBDMLink::SendFile: Sending %s\n", path.c_str());
  FilePtr file(std::fopen(path.c_str(), "re"));
  if (!file) throw CZQError(10, path, "");
  ZQS3Image image;
  LineBuffer buf;
  for (;;) {
    const ssize_t n = ::getline(&buf.data, &buf.capacity, file.get());
    if (n < 0) break;
    const std::string_view line = WithoutLineEnd(buf.data, static_cast<size_t>(n));
    const std::string whole(line);
    ZQSRecord record;
    if (line.size() > 514 || !ZQParseSRecord(line, record)) throw CZQError(11, path, whole);
    if (record.type == '7') {
      if (line.size() != 14) throw CZQError(11, path, whole);  // count 5: four address bytes
      image.startAddress = record.address;
    } else if (record.type == '3') {
      const uint64_t last = static_cast<uint64_t>(record.address) + record.data.size();
      if (record.address > maxAddress || (!record.data.empty() && last - 1 > maxAddress))
        throw CZQError(11, path, whole);
      const long position = std::ftell(file.get());
      image.pieces.push_back({record.address, std::move(record.data), position < 0 ? 0u : static_cast<uint64_t>(position)});
    }
  }
  if (std::ferror(file.get())) throw CZQError(10, path, "");
  const long size = std::ftell(file.get());
  image.fileSize = size < 0 ? 0 : static_cast<uint64_t>(size);
  return image;
}

bool ZQCheckSRecordFile(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "re"));
  if (!file) return false;
  LineBuffer buf;
  bool data = false;
  char last = 0;
  int lineNo = 0;
  for (;;) {
    const ssize_t n = ::getline(&buf.data, &buf.capacity, file.get());
    if (n < 0) break;
    ++lineNo;
    const std::string_view line = WithoutLineEnd(buf.data, static_cast<size_t>(n));
    if (line.empty()) continue;
    ZQSRecord record;
    if (!ZQParseSRecord(line, record)) {
      theApp.Trace("ZQCheckSRecordFile: bad record in line %i of %s\n", lineNo, path.c_str());
      return false;
    }
    if (record.type >= '1' && record.type <= '3') data = true;
    last = record.type;
  }
  if (std::ferror(file.get())) return false;
  return data && (last == '7' || last == '8' || last == '9');
}
