/*
 * Wraps one POSIX descriptor, owned by one object at a time, with -1 as the closed state, and
 * reports errors under the stored path. Opening, attaching and move-assigning first abandon
 * whatever was open, so a writer that must hear of a close failure calls Close before it reuses or
 * drops the object. Read and Write loop over partial transfers, and CopyFrom relies on that.
 */
#include "platform/fileio/ZQPosixFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/ZQError.h"
#include "core/ZQInputFile.h"

CZQPosixFile::~CZQPosixFile() { Abandon(); }

CZQPosixFile::CZQPosixFile(CZQPosixFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_strPath(std::move(other.m_strPath)) {}

CZQPosixFile& CZQPosixFile::operator=(CZQPosixFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    m_fd = std::exchange(other.m_fd, -1);
    m_strPath = std::move(other.m_strPath);
  }
  return *this;
}

void CZQPosixFile::ThrowError(int err) const { throw CZQError::File(m_strPath, std::strerror(err)); }

void CZQPosixFile::OpenRead(const std::string& path) {
  Abandon();
  m_strPath = path;
  m_fd = ZQOpenRegularFile(path);
}

void CZQPosixFile::OpenWrite(const std::string& path) {
  Abandon();
  // Set before the open, because ThrowError names m_strPath.
  m_strPath = path;
  m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (m_fd < 0) ThrowError(errno);
}

void CZQPosixFile::Attach(int fd, const std::string& path) {
  Abandon();
  m_fd = fd;
  m_strPath = path;
}

size_t CZQPosixFile::Read(void* buffer, size_t size) {
  auto* p = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(m_fd, p + done, size - done);
    if (n < 0) {
      // A signal came before any byte was moved, so the same request is made again.
      if (errno == EINTR) continue;
      ThrowError(errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void CZQPosixFile::Write(const void* buffer, size_t size) {
  const auto* p = static_cast<const char*>(buffer);
  while (size > 0) {
    ssize_t n = ::write(m_fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowError(errno);
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
}

void CZQPosixFile::Seek(uint64_t position) {
  if (::lseek(m_fd, static_cast<off_t>(position), SEEK_SET) < 0) ThrowError(errno);
}

uint64_t CZQPosixFile::GetPosition() const {
  off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
  if (pos < 0) ThrowError(errno);
  return static_cast<uint64_t>(pos);
}

uint64_t CZQPosixFile::GetLength() const {
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) ThrowError(errno);
  return static_cast<uint64_t>(st.st_size);
}

void CZQPosixFile::SetLength(uint64_t length) {
  if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) ThrowError(errno);
}

// Copies through a buffer of at most 256 KiB: 600 KiB goes as 256, 256 and 88. A count of 0 copies
// nothing.
void CZQPosixFile::CopyFrom(CZQPosixFile& source, uint64_t count, uint64_t* shortCount) {
  std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(count, 256 * 1024)));
  uint64_t done = 0;
  while (done < count) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(count - done, buffer.size()));
    size_t got = source.Read(buffer.data(), want);
    Write(buffer.data(), got);
    done += got;
    // Read falls short only at the end of the file, so a short block is the last one.
    if (got < want) break;
  }
  // Without shortCount a missing tail is thrown as EIO under the source's path, not this file's.
  if (shortCount) *shortCount = done;
  else if (done < count) source.ThrowError(EIO);
}

void CZQPosixFile::Close() {
  if (m_fd < 0) return;
  // The descriptor is given up before the close: Linux frees the number even when close fails, and
  // closing it again could hit a file opened since.
  int fd = std::exchange(m_fd, -1);
  if (::close(fd) != 0 && errno != EINTR) ThrowError(errno);
}

void CZQPosixFile::Abandon() noexcept {
  if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}
