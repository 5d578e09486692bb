#include "core/ZQFileUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

namespace {

// Opens `path` for writing only when it is or becomes a regular file,
// without ever waiting; the file is not emptied. The descriptor, or -1.
int OpenRegularFile(const std::string& path, int flags) {
  // Without waiting: opening a FIFO for writing would wait for a reader.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags, 0666);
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
  else if (const int fl = ::fcntl(fd, F_GETFL); fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
    err = errno;
  if (err == 0) return fd;
  ::close(fd);
  errno = err;
  return -1;
}

// Closes `fd` and gives -1 with errno kept as `err`.
int CloseWith(int fd, int err) {
  ::close(fd);
  errno = err;
  return -1;
}

}  // namespace

int ZQCreateRegularFile(const std::string& path) {
  const int fd = OpenRegularFile(path, 0);
  if (fd < 0) return -1;
  return ::ftruncate(fd, 0) == 0 ? fd : CloseWith(fd, errno);
}

int ZQOpenSharedLog(const std::string& path) {
  const int fd = OpenRegularFile(path, O_APPEND);
  if (fd < 0) return -1;
  // Every writer holds a shared lock while it has the log open. Only one
  // that gets the file to itself empties it; beside another writer it adds
  // its lines at the end, as that writer does.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    if (::ftruncate(fd, 0) != 0) return CloseWith(fd, errno);
  } else if (errno != EWOULDBLOCK) {
    return CloseWith(fd, errno);
  }
  while (::flock(fd, LOCK_SH) != 0)
    if (errno != EINTR) return CloseWith(fd, errno);
  return fd;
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
