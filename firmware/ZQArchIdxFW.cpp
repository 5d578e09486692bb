/*
 * Turns the name of a firmware image into the identity bytes of a 28-byte index record.
 * ParseFileName strips folder and extension, splits the rest at '-', maps the word fields to their
 * positions in fixed lists and reads the two versions as hexadecimal. The first unreadable field
 * throws, which leaves the identity bytes only partly filled.
 */
#include "firmware/ZQArchIdxFW.h"

#include <cstdio>

#include "core/ZQError.h"
#include "platform/fileio/ZQArchBytes.h"

namespace {

// Field n of the name at '-'; a field past the last '-' is empty. (The last
// field does not run to the end here: a name has seven fields at most.)
std::string NameField(const std::string& name, int n) {
  // Each pass moves start behind the next '-'. For "a-b-c", n = 1 gives "b" and n = 3 gives an
  // empty string.
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const size_t dash = name.find('-', start);
    if (dash == std::string::npos) return std::string();
    start = dash + 1;
  }
  const size_t dash = name.find('-', start);
  return name.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
}

// The file name without folder, cut before its first '.'.
std::string BaseName(const std::string& fileName) {
  // The folder goes first, so a '.' in a folder name does not cut the file name.
  const size_t slash = fileName.find_last_of("/\\");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

// Hexadecimal digits as a 32-bit version word ("%lx"): leading hexadecimal
// digits after optional blanks; false when there is none or more than eight.
bool ReadHexVersion(const std::string& text, uint32_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  uint64_t v = 0;
  size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    v = v << 4 | static_cast<uint64_t>(d);
    // The bound is on the value, so leading zeros do not count. Checking after each digit also
    // keeps the 64-bit v from overflowing.
    if (v > 0xFFFFFFFFull) return false;
  }
  if (digits == 0) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

// 0x01020003 gives "V1.2.3".
std::string ZQFormatVersion(uint32_t version) {
  char text[40];
  std::snprintf(text, sizeof text, "V%i.%i.%i", static_cast<int>(version >> 24), static_cast<int>(version >> 16 & 0xFF),
                static_cast<int>(version & 0xFFFF));
  return text;
}

uint32_t CZQArchIdxFW::GetStart() const { return zqarch::GetU32(&m_data[0]); }
void CZQArchIdxFW::SetStart(uint32_t start) { zqarch::PutU32(&m_data[0], start); }
uint32_t CZQArchIdxFW::GetEnd() const { return zqarch::GetU32(&m_data[4]); }
void CZQArchIdxFW::SetEnd(uint32_t end) { zqarch::PutU32(&m_data[4], end); }
uint32_t CZQArchIdxFW::GetFirmwareVersion() const { return zqarch::GetU32(&m_data[16]); }
uint32_t CZQArchIdxFW::GetHardwareVersion() const { return zqarch::GetU32(&m_data[24]); }

void CZQArchIdxFW::SetEndMarker() {
  m_data.fill(0);
  m_data[8] = kTypeEnd;
}

// The position found is stored in the record, so reordering a list changes what existing records
// mean; new words belong at the end. The list is split at '-' too, so its words use '_' inside.
int CZQArchIdxFW::FindListIndex(const std::string& fileName, const std::string& name, int field, const char* list,
                                const char* key) {
  const std::string value = NameField(name, field);
  if (!value.empty()) {
    const std::string words(list);
    for (int i = 0;; ++i) {
      const std::string word = NameField(words, i);
      if (word.empty()) break;
      if (word == value) return i;
    }
  }
  throw CZQError(15, fileName, key);
}

void CZQArchIdxFW::ParseFileName(const std::string& fileName) {
  const std::string name = BaseName(fileName);
  uint8_t* p = m_data.data();
  // Starts at 8 to keep the start and end offsets already set.
  for (int i = 8; i < kSize; ++i) p[i] = 0;

  const std::string type = NameField(name, 6);
  // A name without a seventh field is a firmware image; "updatefw" is the one word accepted there.
  if (!type.empty() && type != "updatefw") throw CZQError(15, fileName, "Type");
  p[8] = type.empty() ? kTypeFirmware : kTypeDownload;
  p[12] = 0xFF;

  // The fields stand in another order than the bytes: CPU type is field 2 but offset 11, language
  // is field 3 but offset 10.
  p[9] = static_cast<uint8_t>(FindListIndex(fileName, name, 0, kSystemTypes, "SYS_TYPE"));
  p[11] = static_cast<uint8_t>(FindListIndex(fileName, name, 2, kCPUTypes, "CPU_TYPE"));
  p[10] = static_cast<uint8_t>(FindListIndex(fileName, name, 3, kLanguages, "LANG_TYPE"));
  p[20] = static_cast<uint8_t>(FindListIndex(fileName, name, 4, kHardwareTypes, "HWTYPE"));

  uint32_t version = 0;
  // The field is one hexadecimal word, so "10" means build 16, not version 10.
  if (!ReadHexVersion(NameField(name, 1), version)) throw CZQError(15, fileName, "FWVERS");
  zqarch::PutU32(&p[16], version);
  if (!ReadHexVersion(NameField(name, 5), version)) throw CZQError(15, fileName, "HWVERS");
  zqarch::PutU32(&p[24], version);
}
