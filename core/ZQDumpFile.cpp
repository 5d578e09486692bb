/*
 * Writes UTF-8 text to a regular file as Windows-1252 bytes, through a stdio stream that the
 * object owns. Open must succeed first: Write on a closed file returns silently. Output is
 * buffered, so a disk error may show only in Close, which throws; the destructor drops that
 * result, so call Close where the outcome matters.
 */
#include "core/ZQDumpFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQFileUtil.h"
#include "core/ZQPanelText.h"
#include "core/ZQStrings.h"

namespace {

// Windows-1252 bytes of the text; a character without a form becomes '?'.
std::string ToFileBytes(std::string_view text) {
  std::string bytes;
  if (ZQToCP1252(text, bytes)) return bytes;
  // Slow path: character by character.
  bytes.clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t len = 1;
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the sequence. A stray continuation byte counts as one
    // byte, so bad input still moves on and comes out as '?'.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    len = std::min(len, text.size() - i);
    std::string one;
    bytes += ZQToCP1252(text.substr(i, len), one) ? one : std::string("?");
    i += len;
  }
  return bytes;
}

}  // namespace

CZQDumpFile::~CZQDumpFile() {
  if (m_pFile) std::fclose(m_pFile);
}

bool CZQDumpFile::Open(const std::string& path) {
  if (m_pFile) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  m_strPath = path;
  // Only a regular file is written: a FIFO would hold the program until
  // someone read it, or take the text and leave no file.
  const int fd = ZQCreateOutputFile(path);
  if (fd < 0) return false;
  m_pFile = ::fdopen(fd, "w");
  // fdopen takes over the descriptor only when it succeeds, so a failure must close it here.
  if (!m_pFile) ::close(fd);
  return m_pFile != nullptr;
}

void CZQDumpFile::Write(const char* text, size_t length) {
  if (length == 0 || !text || !m_pFile) return;
  const void* nul = std::memchr(text, 0, length);
  if (nul) length = static_cast<size_t>(static_cast<const char*>(nul) - text);
  const std::string bytes = ToFileBytes(std::string_view(text, length));
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_pFile) != bytes.size())
    throw CZQError::File(m_strPath, std::strerror(errno ? errno : EIO));
}

CZQDumpFile& CZQDumpFile::operator<<(long long n) {
  Write(ZQFormat("%lld", n));
  return *this;
}

void CZQDumpFile::Close() {
  if (!m_pFile) return;
  std::FILE* f = m_pFile;
  // Cleared before fclose, because the stream is gone even when fclose fails; the destructor would
  // otherwise close it a second time.
  m_pFile = nullptr;
  if (std::fclose(f) != 0) throw CZQError::File(m_strPath, std::strerror(errno ? errno : EIO));
}

std::string ZQDumpTextEntry(int indent, std::string_view literal, int number, int offset) {
  return std::string(static_cast<size_t>(indent), ' ') + ZQPadChars(literal, 45) +
         ZQFormat("   // %3i: Idx %4d (0x%04X)\n", number, offset, offset);
}
