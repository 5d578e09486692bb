/*
 * Supplies the steps that put a finished file in place: a work folder beside the target, a sync of
 * the data, the rename, and a sync of the folder. The work folder lies in the target's own folder
 * because rename cannot cross file systems. Data must be synced before the rename, or a crash
 * could leave the final name on incomplete content. Most failures are thrown as CZQError with a
 * path; ZQSyncFolder and Remove stay silent, since the rename or the work is already done by then.
 */
#include "platform/fileio/ZQWorkDir.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/ZQError.h"

namespace {

CZQError FileError(const std::string& path, int err) { return CZQError::File(path, std::strerror(err)); }

std::string MakeWorkDir(const std::string& besideFile, int& error) {
  std::string pattern = ZQFolderOf(besideFile) + "/.zqwork-XXXXXX";
  // mkdtemp fills in the X characters in place, so pattern is the real path afterwards. On failure
  // the path is empty, which Remove takes as nothing to do.
  error = ::mkdtemp(pattern.data()) ? 0 : errno;
  return error ? std::string() : pattern;
}

}  // namespace

// "a.txt" gives ".", "/a.txt" gives "/" and "/d/a.txt" gives "/d".
std::string ZQFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string ZQNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ZQSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // stat follows links, so a link and the file it leads to count as the same. A path that cannot
  // be examined gives false.
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

CZQWorkDir::CZQWorkDir(const std::string& besideFile) {
  int error = 0;
  m_path = MakeWorkDir(besideFile, error);
  if (error) throw FileError(ZQFolderOf(besideFile), error);
}

CZQWorkDir::CZQWorkDir(const std::string& besideFile, int& error) : m_path(MakeWorkDir(besideFile, error)) {}

CZQWorkDir::~CZQWorkDir() { Remove(); }

void CZQWorkDir::Remove() noexcept {
  if (m_bKeep || m_path.empty()) return;
  std::error_code ec;
  // The error_code form reports file system errors without throwing, as a noexcept function needs.
  std::filesystem::remove_all(m_path, ec);
  m_path.clear();
}

void ZQSyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, errno);
  const int rc = ::fsync(fd);
  // Saved at once, because the close may change errno.
  const int err = errno;
  ::close(fd);
  if (rc != 0) throw FileError(path, err);
}

void ZQSyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void ZQCopyNewFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw FileError(from, errno);
  // O_EXCL makes an existing file fail here, so the unlink at the end only concerns a file made by
  // this call.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    throw FileError(to, err);
  }
  char buffer[1 << 16];
  int err = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    // write may take less than it was offered, so the rest is sent from done on; EINTR leaves err
    // at 0 and repeats.
    for (ssize_t done = 0; done < n && !err;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno != EINTR) err = errno;
      } else {
        done += w;
      }
    }
    if (err) break;
  }
  if (!err && ::fsync(out) != 0) err = errno;
  ::close(in);
  // A close can report a late write failure, so it counts too, but an earlier error is kept.
  if (::close(out) != 0 && !err) err = errno;
  if (err) {
    ::unlink(to.c_str());
    throw FileError(to, err);
  }
}

void ZQReplaceFile(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) throw FileError(to, errno);
  ZQSyncFolder(ZQFolderOf(to));
}

void ZQRenameNew(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE has the kernel check for the name and rename in a single step.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
      // The file system cannot refuse a replacement by itself.
      struct stat st;
      // With lstat even a link that leads nowhere counts as a taken name.
      if (::lstat(to.c_str(), &st) == 0) throw FileError(to, EEXIST);
      if (std::rename(from.c_str(), to.c_str()) == 0) {
        ZQSyncFolder(ZQFolderOf(to));
        return;
      }
      err = errno;
    }
    throw FileError(to, err);
  }
  ZQSyncFolder(ZQFolderOf(to));
}
