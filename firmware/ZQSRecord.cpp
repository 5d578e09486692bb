#include "firmware/ZQSRecord.h"

#include <unistd.h>


#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQInputFile.h"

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
  // A file that cannot be opened is error 10; one that is no regular file or
  // is past the bounds is refused by the reader with its reason.
  if (::access(path.c_str(), R_OK) != 0) throw CZQError(10, path, "");
  CZQLineReader file(path, kZQSRecordMaxFileSize, kZQSRecordMaxLine);
  ZQS3Image image;
  std::string line;
  while (file.ReadLine(line)) {
    ZQSRecord record;
    if (!ZQParseSRecord(line, record)) throw CZQError(11, path, line);
    if (record.type == '7') {
      if (line.size() != 14) throw CZQError(11, path, line);  // count 5: four address bytes
      image.startAddress = record.address;
    } else if (record.type == '3') {
      const uint64_t last = static_cast<uint64_t>(record.address) + record.data.size();
      if (record.address > maxAddress || (!record.data.empty() && last - 1 > maxAddress))
        throw CZQError(11, path, line);
      image.pieces.push_back({record.address, std::move(record.data), file.GetPosition()});
    }
  }
  image.fileSize = file.GetPosition();
  return image;
}

namespace {

// The boot loader's rules over the lines of an image, one line at a time.
class CBootImageCheck {
public:
  // False at a line that is no record.
  bool Take(std::string_view line) {
    if (line.empty()) return true;
    ZQSRecord record;
    if (!ZQParseSRecord(line, record)) return false;
    // A data record counts for the image only with data bytes: an image
    // without any would have the boot loader erase the application and
    // write nothing back.
    if (record.type >= '1' && record.type <= '3' && !record.data.empty()) m_bData = true;
    m_cLast = record.type;
    return true;
  }
  bool Complete() const { return m_bData && (m_cLast == '7' || m_cLast == '8' || m_cLast == '9'); }

private:
  bool m_bData = false;
  char m_cLast = 0;
};

}  // namespace

bool ZQCheckSRecordFile(const std::string& path) {
  CBootImageCheck check;
  try {
    CZQLineReader file(path, kZQSRecordMaxFileSize, kZQSRecordMaxLine);
    std::string line;
    while (file.ReadLine(line)) {
      if (!check.Take(line)) {
        theApp.Trace("ZQCheckSRecordFile: bad record in line %i of %s\n", file.GetLineNo(), path.c_str());
        return false;
      }
    }
  } catch (const CZQError& e) {
    theApp.Trace("ZQCheckSRecordFile: %s\n", e.GetErrorMessage().c_str());
    return false;
  }
  return check.Complete();
}

bool ZQCheckSRecordText(std::string_view text) {
  if (text.size() > kZQSRecordMaxFileSize) return false;
  CBootImageCheck check;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kZQSRecordMaxLine || !check.Take(line)) return false;
  }
  return check.Complete();
}

int ZQFindSRecordLine(const std::string& path, const std::function<bool(const std::string&)>& match,
                      std::string& text) {
  CZQLineReader file(path, kZQSRecordMaxFileSize, kZQSRecordMaxLine);
  std::string line;
  while (file.ReadLine(line)) {
    if (!match(line)) continue;
    text = line;
    return file.GetLineNo();
  }
  return 0;
}
