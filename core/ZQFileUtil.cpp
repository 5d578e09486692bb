#include "core/ZQFileUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQInputFile.h"

int ZQDeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return 1;
  CZQErrWinAPI(ZQERR_DELETE_FAILED, path, errno).ReportError();
  return 0;
}

std::string ZQBuildFilePath(const std::string& name) {
  std::string folder = theApp.GetProfile().GetString("Folders", "BuildFilePath");
  if (folder.empty()) return name;
  if (folder.back() != '/') folder += '/';
  return folder + name;
}

int ZQCreateRegularFile(const std::string& path) {
  // Without waiting: opening a FIFO for writing would wait for a reader.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) {
    // A FIFO that nobody reads refuses the open (ENXIO): it is no file either.
    const int err = errno;
    struct stat st {};
    errno = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) ? EINVAL : err;
    return -1;
  }
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = EINVAL;
  else if (::ftruncate(fd, 0) != 0) err = errno;
  else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    err = errno;
  if (err == 0) return fd;
  ::close(fd);
  errno = err;
  return -1;
}

int ZQCreateOutputFile(const std::string& path) {
  const int fd = ZQCreateRegularFile(path);
  if (fd < 0 && errno == EINVAL) throw ZQNotRegularFileError(path);
  return fd;
}

bool ZQWriteOutputFile(const std::string& path, std::string_view bytes) {
  const int fd = ZQCreateOutputFile(path);
  if (fd < 0) return false;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      errno = err;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0;
}
