// A file written in the place of another only once it is complete.
#pragma once

#include <optional>
#include <string>

#include "platform/fileio/ZQWorkDir.h"

// The writer writes the new file at GetPath(), a name (the target's own) in a
// private folder made beside the target, so that Commit can rename it over the
// target in one step. Until Commit the target stays as it was; without it (a
// failure, a cancel) the destructor removes the private folder with whatever
// the writer left there.
//
// The constructor refuses, before anything is written, a target that could not
// be replaced: a folder at its name, or a folder that does not exist or takes
// no new file. A target that is there and cannot be replaced throws
// CZQErrWinAPI ZQERR_DELETE_FAILED ("Unable to delete %1.\n\n%2") with the
// system's reason; a missing folder throws CZQError ZQERR_FILE_ACCESS naming
// it; any other failure CZQError ZQERR_FILE_ACCESS with the target.
class CZQFileReplacer {
public:
  explicit CZQFileReplacer(const std::string& target);
  ~CZQFileReplacer();
  CZQFileReplacer(const CZQFileReplacer&) = delete;
  CZQFileReplacer& operator=(const CZQFileReplacer&) = delete;

  // Where the writer makes the new file (which does not exist yet).
  const std::string& GetPath() const { return m_strPath; }
  const std::string& GetTarget() const { return m_strTarget; }

  // Flushes the new file to the disk and puts it in the target's place
  // (CZQError ZQERR_FILE_ACCESS with the target when it is missing or the
  // flush or the rename fails; the target is then as it was).
  void Commit();

private:
  std::string m_strTarget;
  std::optional<CZQWorkDir> m_folder;  // the private folder; empty once removed
  std::string m_strPath;
};
