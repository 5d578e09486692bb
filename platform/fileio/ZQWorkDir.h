// Files written beside the file they replace: a private work folder in the
// same folder (so that its files can be renamed over the target in one step),
// flushing to the disk, and the renames that put a finished file in place.
#pragma once

#include <string>

// The folder of a file path ("." when it has none, "/" for a file in the root).
std::string ZQFolderOf(const std::string& path);
// The name after the last slash.
std::string ZQNameOf(const std::string& path);
// True when two paths name the same file.
bool ZQSameFile(const std::string& a, const std::string& b);

// A private work folder (mode 0700) made beside a file; removed with
// everything in it when the object goes, unless kept.
class CZQWorkDir {
public:
  // Throws CZQError ZQERR_FILE_ACCESS (the folder of `besideFile` and the
  // system's reason) when the work folder cannot be made.
  explicit CZQWorkDir(const std::string& besideFile);
  // Does not throw: when the work folder cannot be made, `error` receives the
  // system's error number and Path() is empty; else `error` is 0.
  CZQWorkDir(const std::string& besideFile, int& error);
  ~CZQWorkDir();
  CZQWorkDir(const CZQWorkDir&) = delete;
  CZQWorkDir& operator=(const CZQWorkDir&) = delete;

  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  // Leaves the folder and its files in place (for a copy the user may need).
  void Keep() { m_bKeep = true; }
  // Removes the folder with everything in it now (nothing when kept).
  void Remove() noexcept;

private:
  std::string m_path;
  bool m_bKeep = false;
};

// Flushes a file's data to the disk; CZQError ZQERR_FILE_ACCESS with the path
// on failure.
void ZQSyncFile(const std::string& path);
// Flushes a folder's entries (after a rename); failures are ignored.
void ZQSyncFolder(const std::string& folder);
// Copies a file into a new file (which must not exist), flushed to the disk;
// the new file is removed again on failure. CZQError ZQERR_FILE_ACCESS on failure.
void ZQCopyNewFile(const std::string& from, const std::string& to);
// Renames `from` over `to`, replacing it (one atomic step), and flushes the
// folder's entries; CZQError ZQERR_FILE_ACCESS with `to`.
void ZQReplaceFile(const std::string& from, const std::string& to);
// Renames `from` to `to`, which must not exist; CZQError ZQERR_FILE_ACCESS when it does or
// the rename fails.
void ZQRenameNew(const std::string& from, const std::string& to);
