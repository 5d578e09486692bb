#include "database/archive/ZQArchBase.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "platform/fileio/ZQArchBytes.h"
#include "platform/fileio/ZQCompress.h"
#include "platform/fileio/ZQMD5.h"

namespace {

constexpr uint32_t kMaxDataSize = 0xFFFFFFFFu;  // start and end are 32-bit offsets

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AscTime(uint32_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  char text[64] = "\n";
  if (localtime_r(&t, &tm)) asctime_r(&tm, text);
  return text;
}

}  // namespace

CZQArchBase::~CZQArchBase() {
  if (m_nMode != kModeNone) {
    theApp.Trace("CZQArchBase::~CZQArchBase: Warning. derived class did not close file\n");
    AbandonWrite();
  }
}

void CZQArchBase::ThrowCorrupt() const { throw CZQError(ZQERR_CORRUPT_ARCHIVE, m_strName, ""); }

void CZQArchBase::AbandonWrite() noexcept {
  m_file.Abandon();
  m_fileRemover.Remove();
  m_dataTemp.Abandon();
  m_dataTempRemover.Remove();
  m_nMode = kModeNone;
}

std::string CZQArchBase::MakeTempFile() {
  CZQPosixFile file = ZQCreateTempFile("~zq");
  std::string path = file.GetPath();
  file.Close();
  return path;
}

CZQPosixFile CZQArchBase::MakePlainCopy(const std::string& path) {
  // Only archive types that are enciphered come here, and they bring their
  // own step.
  ZQVERIFY_FAILED();
  throw CZQError(ZQERR_CORRUPT_ARCHIVE, path, "");
}

void CZQArchBase::EncipherInPlace(CZQPosixFile&) {
  // As MakePlainCopy: only types that are enciphered come here.
  ZQVERIFY_FAILED();
}

// ---- writing ----

void CZQArchBase::Create(const std::string& path) {
  theApp.Trace("CZQArchBase::Create %s\n", path.c_str());
  ZQASSERT(m_nMode != kModeWrite);
  if (m_nMode == kModeWrite) AbandonWrite();
  m_file.Abandon();
  m_nEntries = 0;
  m_nDataSize = 0;
  m_nFileSize = 0;

  CZQPosixFile file = ZQCreateBeside(path);
  CZQFileRemover fileRemover(file.GetPath());
  CZQPosixFile dataTemp = ZQCreateTempFile("~zq");
  CZQFileRemover dataTempRemover(dataTemp.GetPath());

  m_strPath = path;
  m_strName = FileNameOf(path);
  m_header.Make(CZQArchHeader::kCurrentVersion, static_cast<uint32_t>(std::time(nullptr)), GetArchiveType());
  file.Write(m_header.GetData(), m_header.GetSize());
  // The index records follow the header's version.
  GetIndex()->SetVersion(CZQArchHeader::kCurrentVersion);

  m_file = std::move(file);
  m_fileRemover = std::move(fileRemover);
  m_dataTemp = std::move(dataTemp);
  m_dataTempRemover = std::move(dataTempRemover);
  m_nMode = kModeWrite;
}

void CZQArchBase::WriteIndexRecord(int slot) {
  CZQArchIdxBase* index = GetIndex();
  const int size = index->GetSize();
  m_file.Seek(static_cast<uint64_t>(m_header.GetSize()) + static_cast<uint64_t>(slot) * size);
  m_file.Write(index->GetData(), size);
}

void CZQArchBase::AddFile(const std::string& file) {
  theApp.Trace("CZQArchBase::AddFile %s\n", file.c_str());
  ZQASSERT(m_nMode == kModeWrite);
  if (m_nMode != kModeWrite) return;

  CZQArchIdxBase* index = GetIndex();
  const uint64_t start = m_nDataSize;
  index->SetStart(static_cast<uint32_t>(start));

  CZQPosixFile packed = ZQCreateTempFile("~zq");
  CZQFileRemover packedRemover(packed.GetPath());
  packed.Close();
  CZQCompress::CompressFile(file, packedRemover.GetPath());
  packed.OpenRead(packedRemover.GetPath());
  const uint64_t size = packed.GetLength();
  if (start + size > static_cast<uint64_t>(kMaxDataSize) + 1) throw CZQError::File(m_strName, std::strerror(EFBIG));
  try {
    m_dataTemp.Seek(start);
    m_dataTemp.CopyFrom(packed, size);
    m_nDataSize = start + size;
    if (size > 0) {
      index->SetEnd(static_cast<uint32_t>(m_nDataSize - 1));
      WriteIndexRecord(m_nEntries);
      ++m_nEntries;
    }
  } catch (...) {
    // Leave the data area as it was before this entry.
    m_nDataSize = start;
    try {
      m_dataTemp.SetLength(start);
    } catch (const CZQError&) {
    }
    throw;
  }
}

void CZQArchBase::Close() {
  if (m_nMode != kModeWrite) return;
  theApp.Trace("CZQArchBase::Close %i Entries\n", m_nEntries);
  try {
    GetIndex()->SetEndMarker();
    WriteIndexRecord(m_nEntries);
    m_dataTemp.Seek(0);
    m_file.CopyFrom(m_dataTemp, m_nDataSize);
    HashFile(false);
    if (IsEnciphered()) EncipherInPlace(m_file);
    m_file.Close();
    if (::rename(m_fileRemover.GetPath().c_str(), m_strPath.c_str()) != 0)
      throw CZQError::File(m_strPath, std::strerror(errno));
    m_fileRemover.Release();
    m_dataTemp.Abandon();
    m_dataTempRemover.Remove();
    m_nMode = kModeNone;
  } catch (...) {
    AbandonWrite();
    throw;
  }
}

// ---- reading ----

void CZQArchBase::ReadHeader(CZQArchHeader& header) {
  uint8_t version[4] = {};
  m_file.Seek(0);
  if (m_file.Read(version, sizeof version) != sizeof version) throw CZQError(ZQERR_CORRUPT_ARCHIVE, m_strPath, "");
  const int v = static_cast<int32_t>(zqarch::GetU32(version));
  if (!CZQArchHeader::IsValidVersion(v)) throw CZQError(ZQERR_CORRUPT_ARCHIVE, m_strPath, "");
  header.SetVersion(v);
  m_file.Seek(0);
  const size_t size = static_cast<size_t>(header.GetSize());
  if (m_file.Read(header.GetData(), size) != size) throw CZQError(ZQERR_CORRUPT_ARCHIVE, m_strPath, "");
  const std::string created = AscTime(header.GetCreationTime());
  if (v == 1)
    theApp.Trace("   Header version %i, created on %s", v, created.c_str());
  else
    theApp.Trace("   Header version %i, type %i, created on %s", v, header.GetType(), created.c_str());
}

int CZQArchBase::Open(const std::string& path) {
  theApp.Trace("CZQArchBase::Open: %s\n", path.c_str());
  ZQASSERT(m_nMode != kModeWrite);
  if (m_nMode == kModeWrite) AbandonWrite();
  m_nEntries = 0;
  m_nDataSize = 0;
  m_strPath = path;
  m_strName = FileNameOf(path);
  try {
    if (IsEnciphered()) {
      m_file = MakePlainCopy(path);
    } else {
      m_file.OpenRead(path);
    }
    m_nFileSize = m_file.GetLength();
    ReadHeader(m_header);
    m_nDataSize = static_cast<uint64_t>(m_header.GetSize());
    if (m_header.GetType() != GetArchiveType()) ThrowCorrupt();
    HashFile(true);
    m_file.Seek(static_cast<uint64_t>(m_header.GetSize()));
    m_nEntries = IndexValidate();
  } catch (...) {
    m_file.Abandon();
    m_nEntries = 0;
    throw;
  }
  return m_nEntries;
}

bool CZQArchBase::ReadRecord(CZQArchIdxBase& index) {
  const int size = index.GetSize();
  if (size <= 0) return false;
  return m_file.Read(index.GetData(), static_cast<size_t>(size)) == static_cast<size_t>(size);
}

int CZQArchBase::GetEntry(int n) {
  theApp.Trace("CZQArchBase::GetEntry: Entry %i\n", n);
  ZQASSERT(n >= 0 && n < m_nEntries);
  if (n < 0 || n >= m_nEntries || !m_file.IsOpen()) ThrowCorrupt();
  CZQArchIdxBase* index = GetIndex();
  const int size = index->GetSize();
  m_file.Seek(static_cast<uint64_t>(m_header.GetSize()) + static_cast<uint64_t>(n) * size);
  if (!ReadRecord(*index)) ThrowCorrupt();
  return size;
}

std::string CZQArchBase::ExtractEntry(int n, uint64_t maxBytes) {
  CZQPosixFile packed = ZQCreateTempFile("~zq");
  CZQFileRemover packedRemover(packed.GetPath());
  GetEntry(n);
  const CZQArchIdxBase* index = GetIndex();
  const uint64_t start = index->GetStart();
  const uint64_t end = index->GetEnd();
  // The stream must lie inside the data area of the file.
  if (end < start || m_nDataSize + end >= m_nFileSize) ThrowCorrupt();
  m_file.Seek(m_nDataSize + start);
  uint64_t copied = 0;
  packed.CopyFrom(m_file, end - start + 1, &copied);
  if (copied != end - start + 1) ThrowCorrupt();
  packed.Close();

  CZQPosixFile expanded = ZQCreateTempFile("~zq");
  CZQFileRemover expandedRemover(expanded.GetPath());
  expanded.Close();
  bool complete = false;
  try {
    complete = CZQCompress::ExpandFile(packedRemover.GetPath(), expandedRemover.GetPath(), maxBytes);
  } catch (const CZQError& e) {
    // A fault of the entry's stream is damage of the archive: the user learns
    // its name, the trace what zlib found. Faults of the expanded copy stay
    // file errors of the temporary folder.
    if (e.GetLocation() != packedRemover.GetPath()) throw;
    theApp.Trace("CZQArchBase::ExtractEntry: entry %i of %s: %s\n", n, m_strName.c_str(), e.GetInfo().c_str());
    throw CZQError(ZQERR_CORRUPT_ARCHIVE, m_strName, "entry " + std::to_string(n) + ": " + e.GetInfo());
  }
  if (!complete) {
    theApp.Trace("CZQArchBase::ExtractEntry: entry %i expands to more than %llu bytes\n", n,
                 static_cast<unsigned long long>(maxBytes));
    return std::string();
  }
  return expandedRemover.Release();
}

// ---- digest ----

// The digest is MD5 over the header image with a zero digest field, then
// over the rest of the file as read in blocks of 256 bytes into one buffer:
// after every read that returns at least one byte all 256 bytes of the
// buffer are hashed. A last, shorter block is therefore followed by the
// bytes the block before it left in the buffer (zero bytes when the rest of
// the file is shorter than one block). Archives in use carry digests made
// this way, so the rule is part of the format. The file is read in large
// multiples of the block size; the result is the same.
void CZQArchBase::HashFile(bool verify) {
  CZQArchHeader header;
  ReadHeader(header);
  header.ClearHash();
  CZQMD5 md5;
  md5.Update(header.GetData(), static_cast<size_t>(header.GetSize()));

  constexpr size_t kBlock = 256;
  std::vector<uint8_t> buffer(1024 * kBlock);
  uint8_t block[kBlock] = {};
  m_file.Seek(static_cast<uint64_t>(header.GetSize()));
  for (;;) {
    const size_t n = m_file.Read(buffer.data(), buffer.size());
    const size_t full = n - n % kBlock;
    if (full > 0) {
      md5.Update(buffer.data(), full);
      std::memcpy(block, buffer.data() + full - kBlock, kBlock);
    }
    if (n > full) {
      std::memcpy(block, buffer.data() + full, n - full);
      md5.Update(block, kBlock);
    }
    if (n < buffer.size()) break;
  }
  const CZQMD5::Digest digest = md5.Final();

  if (!verify) {
    std::memcpy(m_header.GetHash(), digest.data(), digest.size());
    m_file.Seek(0);
    m_file.Write(m_header.GetData(), static_cast<size_t>(m_header.GetSize()));
    return;
  }
  CZQArchHeader stored;
  ReadHeader(stored);
  if (std::memcmp(stored.GetHash(), digest.data(), digest.size()) != 0) {
    theApp.Trace("  CZQArchBase::HashFile *** Bad file hash***\n");
    ThrowCorrupt();
  }
}
