/*
 * Opens and reads files under limits, either whole or line by line. Both readers go through
 * ZQOpenRegularFile, which examines the open descriptor rather than the path, so the file checked
 * is the file read. In CZQLineReader the bytes of m_buffer from m_nBegin up to m_nEnd are read but
 * not yet given out; ReadLine takes lines from there and calls Fill when it finds no line feed.
 */
#include "core/ZQInputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ZQError.h"
#include "core/ZQStrings.h"

namespace {

[[noreturn]] void ThrowSystem(const std::string& path, int err) { throw CZQError::File(path, std::strerror(err)); }

[[noreturn]] void ThrowNotRegular(const std::string& path) { throw ZQNotRegularFileError(path); }

[[noreturn]] void ThrowTooLarge(const std::string& path, uint64_t maxSize) {
  throw CZQError::File(path, ZQFormat("The file is larger than %llu bytes.", static_cast<unsigned long long>(maxSize)));
}

// Owns one descriptor and closes it when the scope is left, also by an exception; a negative value
// stands for none. Copies are barred because two owners would close the same number twice.
class CDescriptor {
public:
  explicit CDescriptor(int fd) : m_fd(fd) {}
  ~CDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CDescriptor(const CDescriptor&) = delete;
  CDescriptor& operator=(const CDescriptor&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

private:
  int m_fd;
};

// One read, repeated after an interruption; the byte count, 0 at the end.
size_t ReadSome(int fd, const std::string& path, void* buffer, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) ThrowSystem(path, errno);
  }
}

uint64_t SizeOf(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowSystem(path, errno);
  return static_cast<uint64_t>(st.st_size);
}

}  // namespace

CZQError ZQNotRegularFileError(const std::string& path) { return CZQError::File(path, "It is not a regular file."); }

int ZQOpenRegularFile(const std::string& path, uint64_t maxSize) {
  // Without waiting: opening a FIFO for reading would wait for a writer.
  CDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) ThrowSystem(path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) ThrowSystem(path, errno);
  // A device, FIFO or socket would block or never end: only files are read.
  if (!S_ISREG(st.st_mode)) ThrowNotRegular(path);
  if (static_cast<uint64_t>(st.st_size) > maxSize) ThrowTooLarge(path, maxSize);
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowSystem(path, errno);
  // Release hands the descriptor to the caller; without it the destructor would close it on
  // return.
  return fd.Release();
}

void ZQCheckRegularFile(const std::string& path) {
  // By its status only: closing a descriptor of a database file would drop
  // the locks the engine holds on it in this process.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) ThrowSystem(path, errno);
  if (!S_ISREG(st.st_mode)) ThrowNotRegular(path);
}

std::vector<uint8_t> ZQReadRegularFile(const std::string& path, uint64_t maxSize) {
  CDescriptor fd(ZQOpenRegularFile(path, maxSize));
  std::vector<uint8_t> bytes(static_cast<size_t>(SizeOf(fd.Get(), path)));
  size_t done = 0;
  for (;;) {
    // A full vector does not prove the end, only a read of 0 does. With 40000 bytes measured and a
    // maxSize of 100000 the vector next grows to 100000, and once that is full one probe byte
    // tells a file of exactly that size from a larger one.
    if (done == bytes.size()) {
      // The file may have grown since it was measured: read on, within the bound.
      if (bytes.size() >= maxSize) {
        uint8_t probe = 0;
        if (ReadSome(fd.Get(), path, &probe, 1) != 0) ThrowTooLarge(path, maxSize);
        break;
      }
      bytes.resize(static_cast<size_t>(std::min<uint64_t>(maxSize, bytes.size() + 65536)));
    }
    const size_t n = ReadSome(fd.Get(), path, bytes.data() + done, bytes.size() - done);
    if (n == 0) break;
    done += n;
  }
  bytes.resize(done);
  return bytes;
}

CZQLineReader::CZQLineReader(const std::string& path, uint64_t maxSize, size_t maxLine, bool keepCR)
    : m_strPath(path), m_nMaxSize(maxSize), m_nMaxLine(maxLine), m_bKeepCR(keepCR) {
  m_fd = ZQOpenRegularFile(path, maxSize);
  // No destructor runs for an object whose constructor throws, so the descriptor is closed by hand
  // when measuring fails.
  try {
    m_nSize = SizeOf(m_fd, path);
  } catch (...) {
    ::close(m_fd);
    throw;
  }
  m_buffer.resize(65536);
}

CZQLineReader::~CZQLineReader() {
  if (m_fd >= 0) ::close(m_fd);
}

bool CZQLineReader::Fill() {
  if (m_bEof) return false;
  // Unread bytes move to the front to make room behind them, so pointers taken into the buffer
  // before this call no longer hold.
  if (m_nBegin > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_nBegin, m_nEnd - m_nBegin);
    m_nEnd -= m_nBegin;
    m_nBegin = 0;
  }
  const size_t n = ReadSome(m_fd, m_strPath, m_buffer.data() + m_nEnd, m_buffer.size() - m_nEnd);
  if (n == 0) {
    m_bEof = true;
    return false;
  }
  m_nRead += n;
  // The bytes really read are counted, so a file that grows after the open is caught too, before
  // m_nEnd takes in the new bytes.
  if (m_nRead > m_nMaxSize) ThrowTooLarge(m_strPath, m_nMaxSize);
  m_nEnd += n;
  return true;
}

bool CZQLineReader::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    const char* begin = m_buffer.data() + m_nBegin;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', m_nEnd - m_nBegin));
    const size_t length = lf ? static_cast<size_t>(lf - begin) : m_nEnd - m_nBegin;
    // A CR before the LF is no part of the line, so it is allowed one more.
    const bool cr = !m_bKeepCR && length > 0 && begin[length - 1] == '\r';
    const size_t counted = cr && lf ? length - 1 : length;
    // While no line feed is found, a final CR may still belong to the line end, so one more
    // character is let through unless CRs are kept: with a limit of 514, 515 characters wait for
    // more input and 516 are refused.
    if (counted > m_nMaxLine && (lf || length > m_nMaxLine + (m_bKeepCR ? 0 : 1)))
      throw CZQError::File(m_strPath, ZQFormat("Line %i is longer than %zu characters.", m_nLineNo + 1, m_nMaxLine));
    if (lf) {
      line.assign(begin, counted);
      m_nBegin += length + 1;
      // The position counts raw bytes, line end included: "ab\r\n" moves it by 4, though the line
      // given out has two characters when CRs are dropped.
      m_nPosition += length + 1;
      ++m_nLineNo;
      return true;
    }
    // Fill needs free room, since a read into none would give 0 and pass for the end of the file.
    // It gains room by moving unless one line fills the whole buffer, and then the buffer doubles.
    if (m_nEnd - m_nBegin == m_buffer.size() && m_nBegin == 0) m_buffer.resize(m_buffer.size() * 2);
    if (!Fill()) {
      if (m_nEnd == m_nBegin) return false;
      // The last line has no line end.
      const size_t rest = m_nEnd - m_nBegin;
      const size_t kept = !m_bKeepCR && m_buffer[m_nEnd - 1] == '\r' ? rest - 1 : rest;
      // Tested again because 515 characters without a CR pass the check above under a limit of
      // 514.
      if (kept > m_nMaxLine)
        throw CZQError::File(m_strPath, ZQFormat("Line %i is longer than %zu characters.", m_nLineNo + 1, m_nMaxLine));
      line.assign(m_buffer.data() + m_nBegin, kept);
      m_nPosition += rest;
      m_nBegin = m_nEnd;
      ++m_nLineNo;
      return true;
    }
  }
}
