#include "firmware/ZQFirmwareFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "platform/fileio/ZQTempFile.h"

// The encoding keeps the images of a firmware archive from reading as plain
// gzip streams. It protects nothing: the archive's integrity rests on the
// MD5 digest of the container, checked on the plain bytes.
void CZQFirmwareFile::Encode(uint8_t* data, size_t size, uint64_t offset) {
  for (size_t i = 0; i < size; ++i) {
    const uint32_t n = static_cast<uint32_t>(offset + i);
    data[i] ^= static_cast<uint8_t>((n * 0x9E3779B1u + 0x7F4A7C15u) >> 24);
  }
}

namespace {

constexpr size_t kChunk = 64 * 1024;

// Copies `source` from its start into `target` at its current position,
// encoding (or decoding) by the file offset.
void CopyEncoded(CZQPosixFile& source, CZQPosixFile& target) {
  std::vector<uint8_t> buffer(kChunk);
  source.Seek(0);
  uint64_t offset = 0;
  for (;;) {
    const size_t n = source.Read(buffer.data(), buffer.size());
    if (n == 0) break;
    CZQFirmwareFile::Encode(buffer.data(), n, offset);
    target.Write(buffer.data(), n);
    offset += n;
  }
}

}  // namespace

CZQPosixFile CZQFirmwareFile::MakePlainCopy(const std::string& path) {
  CZQPosixFile stored;
  stored.OpenRead(path);
  CZQPosixFile plain = ZQCreateTempFile("~zq");
  // The copy goes with its descriptor: no name is left behind on any path.
  ::unlink(plain.GetPath().c_str());
  CopyEncoded(stored, plain);
  plain.Seek(0);
  return plain;
}

void CZQFirmwareFile::EncipherInPlace(CZQPosixFile& file) {
  std::vector<uint8_t> buffer(kChunk);
  uint64_t offset = 0;
  for (;;) {
    file.Seek(offset);
    const size_t n = file.Read(buffer.data(), buffer.size());
    if (n == 0) break;
    Encode(buffer.data(), n, offset);
    file.Seek(offset);
    file.Write(buffer.data(), n);
    offset += n;
  }
}

void CZQFirmwareFile::AddEntry(const std::string& path) {
  theApp.Trace("CZQFirmwareFile::AddEntry %s\n", path.c_str());
  {
    // The file must exist and be readable.
    CZQPosixFile image;
    image.OpenRead(path);
  }
  const size_t slash = path.rfind('/');
  CZQArchIdxFW entry;
  entry.ParseFileName(slash == std::string::npos ? path : path.substr(slash + 1));
  // What the reader refuses is never written: an image of another firmware
  // version than the first, or one entry past the limit.
  if (GetEntryCount() > 0 && entry.GetFirmwareVersion() != m_nFirmwareVersion)
    throw CZQError(ZQERR_FILE_ACCESS, path,
                   "Firmware version " + ZQFormatVersion(entry.GetFirmwareVersion()) + " differs from " +
                       ZQFormatVersion(m_nFirmwareVersion) + " of the archive's first image");
  if (GetEntryCount() >= kMaxEntries)
    throw CZQError(ZQERR_FILE_ACCESS, path, "An archive holds at most " + std::to_string(kMaxEntries) + " images");
  m_index = entry;
  AddFile(path);
  if (GetEntryCount() == 1) m_nFirmwareVersion = entry.GetFirmwareVersion();
}

const CZQArchIdxFW& CZQFirmwareFile::GetEntry(int n) {
  theApp.Trace("CZQFirmwareFile::GetEntry: Entry %i\n", n);
  CZQArchBase::GetEntry(n);
  return m_index;
}

uint32_t CZQFirmwareFile::GetFirmwareVersion() { return GetEntry(0).GetFirmwareVersion(); }

int CZQFirmwareFile::IndexValidate() {
  if (!ReadRecord(m_index)) ThrowCorrupt();
  m_nDataSize += CZQArchIdxFW::kSize;
  const uint32_t version = m_index.GetFirmwareVersion();
  int count = 1;
  CZQArchIdxFW next;
  for (;;) {
    if (!ReadRecord(next)) ThrowCorrupt();
    m_nDataSize += CZQArchIdxFW::kSize;
    if (next.GetEntryType() == CZQArchIdxFW::kTypeEnd) return count;
    if (next.GetEnd() <= next.GetStart() || next.GetFirmwareVersion() != version) ThrowCorrupt();
    theApp.Trace("   Firmware Version V%i.%i.%i, %i Entries\n", static_cast<int>(version >> 24),
                 static_cast<int>(version >> 16 & 0xFF), static_cast<int>(version & 0xFFFF), count);
    ++count;
    // Entries past the last number a plan can carry are refused, not cut off.
    if (count > kMaxEntries) {
      theApp.Trace("CZQFirmwareFile::IndexValidate: more than %i entries\n", kMaxEntries);
      ThrowCorrupt();
    }
  }
}

int CZQFirmwareFile::FindEntry(uint8_t entryType, uint8_t systemType, uint8_t cpuType, uint8_t language,
                               uint8_t hardwareType, uint32_t hardwareVersion) {
  if (!m_file.IsOpen()) ThrowCorrupt();
  m_file.Seek(static_cast<uint64_t>(m_header.GetSize()));
  for (int n = 0;; ++n) {
    if (!ReadRecord(m_index)) ThrowCorrupt();
    if (m_index.GetEntryType() == CZQArchIdxFW::kTypeEnd || n >= m_nEntries) return -1;
    auto matches = [](uint8_t key, uint8_t value) { return key == CZQArchIdxFW::kAny || key == value; };
    if (matches(entryType, m_index.GetEntryType()) && matches(systemType, m_index.GetSystemType()) &&
        matches(cpuType, m_index.GetCPUType()) && matches(language, m_index.GetLanguage()) &&
        matches(hardwareType, m_index.GetHardwareType()) &&
        (hardwareVersion == 0xFFFFFFFFu || (hardwareVersion >> 16) == (m_index.GetHardwareVersion() >> 16)))
      return n;
  }
}
