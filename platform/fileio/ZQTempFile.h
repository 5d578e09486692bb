// Private temporary files and files written beside their final name.
#pragma once

#include <string>

#include "platform/fileio/ZQPosixFile.h"

// The program's private folder for temporary files,
// $XDG_CACHE_HOME/ZQConfig/tmp (by default ~/.cache/ZQConfig/tmp), made with
// mode 0700 when missing. A folder that is not ours or that others may enter
// is refused: CZQErrWinAPI ZQERR_SYSTEM_GENERAL with location "GetTempPath".
std::string ZQGetTempFolder();

// Creates a new, empty, uniquely named file with mode 0600 and the prefix in
// the private folder, and returns it open for reading and writing. A failure
// is CZQErrWinAPI ZQERR_SYSTEM_GENERAL with location "GetTempFileName".
CZQPosixFile ZQCreateTempFile(const char* prefix = "~zq");

// Creates a new file in the folder of `path`, named after it, for content
// that replaces `path` by a rename once complete. Mode 0666 less the umask.
// A failure is CZQError ZQERR_FILE_ACCESS with `path`.
CZQPosixFile ZQCreateBeside(const std::string& path);

// Deletes a file when it goes out of scope, unless it was released.
class CZQFileRemover {
public:
  CZQFileRemover() = default;
  explicit CZQFileRemover(std::string path) : m_strPath(std::move(path)) {}
  ~CZQFileRemover() { Remove(); }
  CZQFileRemover(CZQFileRemover&& other) noexcept : m_strPath(other.Release()) {}
  CZQFileRemover& operator=(CZQFileRemover&& other) noexcept;
  CZQFileRemover(const CZQFileRemover&) = delete;
  CZQFileRemover& operator=(const CZQFileRemover&) = delete;

  void Reset(std::string path);
  // Deletes the file now (a missing file is no error).
  void Remove() noexcept;
  // Keeps the file; returns its path.
  std::string Release() noexcept;
  const std::string& GetPath() const { return m_strPath; }

private:
  std::string m_strPath;
};
