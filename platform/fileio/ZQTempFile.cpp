/*
 * Creates uniquely named files in two places: a cache folder of the user for scratch data, and the
 * folder of a final file for content to be renamed over it. Both creators return an open
 * CZQPosixFile, whose destructor closes the descriptor but leaves the file on disk. Deleting is
 * left to CZQFileRemover, which holds a path until Release gives it up.
 */
#include "platform/fileio/ZQTempFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ZQError.h"

namespace {

// Makes `dir` (mode 0700) unless it exists; returns false with errno set.
bool MakeFolder(const std::string& dir) {
  // EEXIST also comes for a plain file of that name; the next deeper mkdir or the folder test in
  // ZQGetTempFolder then fails.
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return true;
  return false;
}

bool MakeFolders(const std::string& path) {
  // Starting at 1 skips the root slash: "/home/u/.cache" makes "/home", "/home/u" and, after the
  // loop, the whole path.
  for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
    if (!MakeFolder(path.substr(0, pos))) return false;
  return MakeFolder(path);
}

std::string BaseFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative or empty value is passed over, so the result does not depend on the current
  // directory.
  if (cache && cache[0] == '/') return cache;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache";
  return std::string();
}

}  // namespace

std::string ZQGetTempFolder() {
  const std::string base = BaseFolder();
  if (base.empty()) throw CZQErrWinAPI(ZQERR_SYSTEM_GENERAL, "GetTempPath", ENOENT);
  const std::string dir = base + "/ZQConfig/tmp";
  if (!MakeFolders(dir)) throw CZQErrWinAPI(ZQERR_SYSTEM_GENERAL, "GetTempPath");
  struct stat st {};
  // With lstat a symbolic link at the last name is not taken for a folder and ends in EPERM.
  if (::lstat(dir.c_str(), &st) != 0) throw CZQErrWinAPI(ZQERR_SYSTEM_GENERAL, "GetTempPath");
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) throw CZQErrWinAPI(ZQERR_SYSTEM_GENERAL, "GetTempPath", EPERM);
  // A folder open to group or others is narrowed: 0755 & 077 gives 055, so the mode is set to
  // 0700.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
    throw CZQErrWinAPI(ZQERR_SYSTEM_GENERAL, "GetTempPath");
  return dir;
}

CZQPosixFile ZQCreateTempFile(const char* prefix) {
  std::string name = ZQGetTempFolder() + "/" + prefix + "XXXXXX";
  // mkostemp writes the real name over the X characters, so name is the path to attach.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw CZQErrWinAPI(ZQERR_SYSTEM_GENERAL, "GetTempFileName");
  CZQPosixFile file;
  file.Attach(fd, name);
  return file;
}

CZQPosixFile ZQCreateBeside(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  int err = EEXIST;
  // Only a name already taken is tried again, up to 100 times; another error ends the loop at
  // once.
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    std::string candidate = dir + "." + name + ".";
    // sizeof counts the closing zero, so 37 - 1 leaves the 36 characters to pick from.
    for (int i = 0; i < 8; ++i) candidate += kDigits[random() % (sizeof kDigits - 1)];
    int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      CZQPosixFile file;
      file.Attach(fd, candidate);
      return file;
    }
    err = errno;
  }
  throw CZQError::File(path, std::strerror(err));
}

CZQFileRemover& CZQFileRemover::operator=(CZQFileRemover&& other) noexcept {
  if (this != &other) {
    Remove();
    m_strPath = other.Release();
  }
  return *this;
}

void CZQFileRemover::Reset(std::string path) {
  Remove();
  m_strPath = std::move(path);
}

void CZQFileRemover::Remove() noexcept {
  if (!m_strPath.empty()) ::unlink(m_strPath.c_str());
  m_strPath.clear();
}

std::string CZQFileRemover::Release() noexcept {
  std::string path = std::move(m_strPath);
  // A moved-from string has no promised content; clearing it makes sure that the destructor
  // deletes nothing.
  m_strPath.clear();
  return path;
}
