#include "platform/fileio/ZQFileReplacer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/ZQError.h"

namespace {

// The folder part of a path ("." when it has none) and the name after it.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CZQFileReplacer::CZQFileReplacer(const std::string& target) : m_strTarget(target) {
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  struct stat st {};
  const bool exists = ::lstat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw CZQErrWinAPI(ZQERR_DELETE_FAILED, target, EISDIR);
  std::string pattern = folder + "/.zqnew-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
      throw CZQError(ZQERR_FILE_ACCESS, target, "The folder \"" + folder + "\" does not exist");
    // The target cannot be removed from a folder that takes no new name.
    if (exists) throw CZQErrWinAPI(ZQERR_DELETE_FAILED, target, err);
    throw CZQError::File(target, std::strerror(err));
  }
  m_strFolder = pattern;
  m_strPath = m_strFolder + "/" + name;
}

CZQFileReplacer::~CZQFileReplacer() { RemoveFolder(); }

void CZQFileReplacer::Commit() {
  struct stat st {};
  if (m_strFolder.empty() || ::lstat(m_strPath.c_str(), &st) != 0)
    throw CZQError::File(m_strTarget, std::strerror(ENOENT));
  if (std::rename(m_strPath.c_str(), m_strTarget.c_str()) != 0) {
    const int err = errno;
    throw CZQError::File(m_strTarget, std::strerror(err));
  }
  // The new name reaches the disk with the folder's entries.
  const int dir = ::open(FolderOf(m_strTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  RemoveFolder();
}

void CZQFileReplacer::RemoveFolder() noexcept {
  if (m_strFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(m_strFolder, ec);
  m_strFolder.clear();
}
