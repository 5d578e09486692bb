#include "core/ZQFileUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"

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
  if (fd < 0) return -1;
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
