#include "export/ZQExportFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/ZQError.h"
#include "platform/fileio/ZQTempFile.h"

namespace {

// The folder of `path`, as the user would name it.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// A missing folder is the one reason the user can mend at once: it is said in
// plain words, whatever `errorCode`.
[[noreturn]] void ThrowExportError(const std::string& path, int errorCode, const std::string& reason) {
  const std::string folder = FolderOf(path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 ? (errno == ENOENT || errno == ENOTDIR) : !S_ISDIR(st.st_mode))
    throw CZQError(ZQERR_FILE_ACCESS, path, "The folder \"" + folder + "\" does not exist");
  throw CZQError(errorCode, path, reason);
}

}  // namespace

// The new file is not synced: the rename shows readers the old or the whole
// new file, and an export lost to a power failure is made again from the job
// database.
void ZQWriteExportFile(const std::string& path, const std::string& bytes, int errorCode) {
  CZQPosixFile file;
  try {
    file = ZQCreateBeside(path);
  } catch (const CZQError& e) {
    ThrowExportError(path, errorCode, e.GetInfo());
  }
  CZQFileRemover remover(file.GetPath());
  try {
    file.Write(bytes.data(), bytes.size());
    file.Close();
  } catch (const CZQError& e) {
    throw CZQError(errorCode, path, e.GetInfo());
  }
  if (std::rename(remover.GetPath().c_str(), path.c_str()) != 0) throw CZQError(errorCode, path, std::strerror(errno));
  remover.Release();
}
