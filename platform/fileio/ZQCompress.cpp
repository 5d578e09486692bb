/*
 * Moves data between plain files and gzip files through a zlib stream that owns its file
 * descriptor. A stream is opened for one direction, read or written in blocks, then closed;
 * failures are thrown with the file's path. Close is part of the work, since some errors show up
 * only there.
 */
#include "platform/fileio/ZQCompress.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "core/ZQError.h"
#include "platform/fileio/ZQPosixFile.h"

namespace {

constexpr unsigned kBlockSize = 64 * 1024;     // bytes moved per call
constexpr unsigned kStreamBuffer = 128 * 1024; // zlib's own buffer

gzFile AsGz(void* p) { return static_cast<gzFile>(p); }

}  // namespace

CZQCompress::~CZQCompress() {
  // The result is dropped here, so a writer has to call Close to learn that its last data failed
  // to reach the file.
  if (m_pFile) gzclose(AsGz(m_pFile));
}

void CZQCompress::ThrowStreamError(const char* call) {
  int err = Z_OK;
  const char* text = m_pFile ? gzerror(AsGz(m_pFile), &err) : nullptr;
  std::string reason = text && *text ? text : "stream error";
  // zlib puts its name of the stream ("<fd:3>") before its text; the file's
  // name is the error's location.
  if (reason.rfind("<fd:", 0) == 0) {
    // "<fd:3>: data error" becomes "data error".
    const size_t colon = reason.find(">: ");
    if (colon != std::string::npos) reason.erase(0, colon + 3);
  }
  throw CZQError::File(m_strPath, std::string(call) + ": " + reason);
}

namespace {

// What a failed gzclose means.
std::string CloseReason(int rc, bool write, int sysErr) {
  switch (rc) {
    case Z_BUF_ERROR: return "the compressed data ends early";
    case Z_ERRNO: return sysErr ? std::strerror(sysErr) : (write ? "the file cannot be written" : "read error");
    case Z_MEM_ERROR: return "out of memory";
    case Z_DATA_ERROR: return "the compressed data is damaged";
    default: return "stream error " + std::to_string(rc);
  }
}

}  // namespace

void CZQCompress::Open(const std::string& path, bool write) {
  if (m_pFile) Close();
  m_strPath = path;
  m_bWrite = write;
  // Writing empties an existing file and refuses a path whose last part is a symbolic link;
  // reading follows links.
  const int fd = write ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666)
                       : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw CZQError::File(path, std::strerror(errno));
  m_pFile = gzdopen(fd, write ? "wb" : "rb");
  // The descriptor passes to zlib only on success, so after a failure it is still ours to close.
  if (!m_pFile) {
    ::close(fd);
    throw CZQError::File(path, "gzdopen: out of memory");
  }
  // zlib accepts a buffer size only before the first read or write.
  gzbuffer(AsGz(m_pFile), kStreamBuffer);
}

int CZQCompress::Read(void* buffer, unsigned size) {
  // Returns 0 at the end of the data, and may return less than was asked for.
  int n = gzread(AsGz(m_pFile), buffer, size);
  if (n < 0) ThrowStreamError("gzread");
  return n;
}

int CZQCompress::Write(const void* buffer, unsigned size) {
  int n = gzwrite(AsGz(m_pFile), buffer, size);
  // gzwrite returns 0 on failure, so a size of 0 would throw as well; callers pass at least one
  // byte.
  if (n <= 0) ThrowStreamError("gzwrite");
  return n;
}

void CZQCompress::Close() {
  if (!m_pFile) return;
  gzFile file = AsGz(m_pFile);
  // gzclose frees the stream even when it fails. Clearing the member first keeps the destructor
  // from closing it again after the throw.
  m_pFile = nullptr;
  // gzclose reports Z_BUF_ERROR for a read stream that ended inside the
  // compressed data, and Z_ERRNO when the last write or the close failed.
  errno = 0;
  int rc = gzclose(file);
  if (rc != Z_OK) throw CZQError::File(m_strPath, "gzclose: " + CloseReason(rc, m_bWrite, errno));
}

void CZQCompress::CompressFile(const std::string& source, const std::string& target) {
  CZQPosixFile in;
  in.OpenRead(source);
  CZQCompress out;
  out.Open(target, true);
  std::vector<char> buffer(kBlockSize);
  for (;;) {
    size_t n = in.Read(buffer.data(), buffer.size());
    if (n == 0) break;
    out.Write(buffer.data(), static_cast<unsigned>(n));
    // A block that does not fill the buffer is taken as the last.
    if (n < buffer.size()) break;
  }
  out.Close();
  in.Close();
}

bool CZQCompress::ExpandFile(const std::string& source, const std::string& target, uint64_t maxBytes) {
  CZQCompress in;
  in.Open(source, false);
  CZQPosixFile out;
  out.OpenWrite(target);
  std::vector<char> buffer(kBlockSize);
  uint64_t total = 0;
  for (;;) {
    int n = in.Read(buffer.data(), kBlockSize);
    if (n <= 0) break;
    total += static_cast<uint64_t>(n);
    // Exactly maxBytes is allowed. The block that crosses the limit is not written, but earlier
    // ones were: with a limit of 100000, a first block of 65536 bytes is already out when the
    // second is refused.
    if (total > maxBytes) return false;  // the stream is dropped unread
    out.Write(buffer.data(), static_cast<size_t>(n));
  }
  // Closing the input first makes a source that was cut short throw before success can be
  // returned.
  in.Close();
  out.Close();
  return true;
}
