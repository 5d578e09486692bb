/*
 * Replaces a file by renaming a finished one over it out of a private folder beside it. The
 * constructor makes every refusal it can, so that no work is spent on a hopeless target; Commit
 * syncs, renames, then drops the folder.
 */
#include "platform/fileio/ZQFileReplacer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/ZQError.h"

CZQFileReplacer::CZQFileReplacer(const std::string& target) : m_strTarget(target) {
  struct stat st {};
  const bool exists = ::lstat(target.c_str(), &st) == 0;
  // lstat does not follow links, so a symbolic link to a folder passes here, and Commit replaces
  // the link itself.
  if (exists && S_ISDIR(st.st_mode)) throw CZQErrWinAPI(ZQERR_DELETE_FAILED, target, EISDIR);
  int err = 0;
  m_folder.emplace(target, err);
  if (err) {
    m_folder.reset();
    if (err == ENOENT || err == ENOTDIR)
      throw CZQError(ZQERR_FILE_ACCESS, target, "The folder \"" + ZQFolderOf(target) + "\" does not exist");
    // The target cannot be removed from a folder that takes no new name.
    if (exists) throw CZQErrWinAPI(ZQERR_DELETE_FAILED, target, err);
    throw CZQError::File(target, std::strerror(err));
  }
  m_strPath = m_folder->File(ZQNameOf(target));
}

CZQFileReplacer::~CZQFileReplacer() = default;

void CZQFileReplacer::Commit() {
  struct stat st {};
  // A second Commit finds no folder and fails with the same text as a writer that left no file.
  if (!m_folder || ::lstat(m_strPath.c_str(), &st) != 0) throw CZQError::File(m_strTarget, std::strerror(ENOENT));
  try {
    ZQSyncFile(m_strPath);
    ZQReplaceFile(m_strPath, m_strTarget);
  } catch (const CZQError& e) {
    // The writer knows the file by the target's name.
    throw CZQError::File(m_strTarget, e.GetInfo());
  }
  m_folder.reset();
}
