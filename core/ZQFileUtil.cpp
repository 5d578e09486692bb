#include "core/ZQFileUtil.h"

#include <cerrno>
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
