/*
 * Opens a job database file, answers which version it has, and makes copies of it. The version is
 * read from its table once and then kept with a data stamp; a changed stamp, Open or Close forces
 * a new read. Temporary copies go through CopyTo into a private folder that lives as long as the
 * object. Installing the default databases is separate: it works on files alone and needs no open
 * database.
 */
#include "database/recordsets/ZQDatabase.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFileUtil.h"
#include "database/recordsets/SetSYSDBVersion.h"

namespace fs = std::filesystem;

CZQDatabase::CZQDatabase() = default;

CZQDatabase::~CZQDatabase() {
  if (!m_strTempFolder.empty()) {
    std::error_code ec;
    fs::remove_all(m_strTempFolder, ec);
  }
}

void CZQDatabase::Open(const std::string& path, bool readOnly) {
  // The kept version is dropped before the file is opened, so it cannot survive a failed open. The
  // path and access mode are stored only after success, which is what Reopen relies on.
  m_bVersionKnown = false;
  CDaoDatabase::Open(path, readOnly);
  m_strPath = path;
  m_bOpenReadOnly = readOnly;
}

void CZQDatabase::Close() {
  m_bVersionKnown = false;
  CDaoDatabase::Close();
}

void CZQDatabase::Reopen() {
  Close();
  Open(m_strPath, m_bOpenReadOnly);
}

bool CZQDatabase::IsMainDatabase() const { return theApp.GetDatabase() == this; }

// ---- database version ----

void CZQDatabase::ReadDbVersion() {
  // These values stay when the table has no row, so -1 stands for an unknown version.
  m_nVersion = -1;
  m_nRevision = 0;
  m_versionDate = CDaoDateTime();
  CSetSYSDBVersion set(this);
  // Descending order puts the wanted row first: 131 with revision 21 comes before 131 with
  // revision 5, and both before 130 with revision 99.
  set.m_strSort = "VersionNo DESC, IncrVersion DESC";
  if (set.OpenFiltered()) {
    m_nVersion = set.m_VersionNo;
    m_nRevision = set.m_IncrVersion;
    m_versionDate = set.m_Date;
  }
}

int CZQDatabase::GetDbVersion(CDaoDateTime* pDate, int* pRevision) {
  try {
    // Commits of other connections count from the last statement on.
    CheckDataVersion();
    const uint64_t stamp = GetDataStamp();
    if (!m_bVersionKnown || stamp != m_nVersionStamp) {
      // Cleared before the read, so that an exception leaves the answer unknown and the next call
      // tries again.
      m_bVersionKnown = false;
      ReadDbVersion();
      m_nVersionStamp = GetDataStamp();
      m_bVersionKnown = true;
    }
  } catch (const CZQError& e) {
    e.ReportError();
    return -1;
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
    return -1;
  }
  // With version -1 the caller's date and revision are left untouched, so callers should give them
  // a start value, as HasGUIDColumns does.
  if (m_nVersion >= 0) {
    if (pDate) *pDate = m_versionDate;
    if (pRevision) *pRevision = m_nRevision;
  }
  return m_nVersion;
}

bool CZQDatabase::HasGUIDColumns() {
  int revision = 0;
  const int version = GetDbVersion(nullptr, &revision);
  return HasGUIDColumns(version, revision);
}

bool CZQDatabase::HasProductColumns() { return HasProductColumns(GetDbVersion()); }

// ---- copies ----

std::string CZQDatabase::GetRefDbPath() const {
  std::string folder = theApp.GetProfile().GetString("Database", "DbPath");
  if (folder.empty()) folder = fs::path(m_strPath).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + kZQRefDbName;
}

void CZQDatabase::CopyTo(const std::string& target, bool compact) {
  // SQLite writes a consistent copy of an open database, so unlike a file
  // copy this needs no close: the database and its record sets stay usable
  // whatever happens to the copy.
  if (compact && !IsReadOnly()) {
    CompactTo(target);
  } else {
    CDaoDatabase::CopyTo(target);
    if (compact) {
      // A read-only database cannot compact itself: its copy is compacted.
      try {
        CDaoDatabase copy;
        copy.Open(target);
        copy.Execute("VACUUM");
      } catch (const CDaoException&) {
        ::unlink(target.c_str());
        throw;
      }
    }
  }
  ::chmod(target.c_str(), 0600);
}

std::string CZQDatabase::MakeTempCopy(bool compact) {
  if (m_strTempFolder.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zqconfig-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data())) throw CZQError::File(pattern, std::strerror(errno));
    m_strTempFolder = pattern;
  }
  const std::string path = m_strTempFolder + "/" + kZQTempDbName;
  // The previous copy has to go first, because CopyTo needs a target that does not exist.
  ZQDeleteFile(path);
  CopyTo(path, compact);
  return path;
}

bool CZQDatabase::DeleteTempCopy() {
  if (m_strTempFolder.empty()) return true;
  return ZQDeleteFile(m_strTempFolder + "/" + kZQTempDbName) != 0;
}

// ---- the default database ----

std::string CZQDatabase::GetDefaultFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the folder under HOME is used.
  if (data && *data == '/') return std::string(data) + "/ZQConfig";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/ZQConfig";
}

namespace {

// Copies one file through a private file beside the target and a rename.
void InstallFile(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  // An existing file is never replaced, so a user's own data survives a repeated install.
  if (fs::exists(target, ec)) return;
  // The temporary name lies in the target's folder, which keeps the rename within one file system,
  // where it replaces the name in one step.
  std::string temp = target.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw CZQError::File(target.string(), std::strerror(errno));
  ::close(fd);
  // mkstemp has already created the file, so the copy must be allowed to overwrite it.
  fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) ::chmod(temp.c_str(), 0600);
  if (!ec) fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    // ENOENT is reported against the source, the file most likely to be missing; other errors name
    // the target.
    throw CZQError::File(ec.value() == ENOENT ? source.string() : target.string(), ec.message());
  }
}

}  // namespace

std::string CZQDatabase::InstallDefault(const std::string& dataFolder, const std::string& targetFolder) {
  std::error_code ec;
  // Only a newly made folder gets mode 0700; one that exists keeps its own.
  if (!fs::is_directory(targetFolder, ec)) {
    fs::create_directories(targetFolder, ec);
    if (ec) throw CZQError::File(targetFolder, ec.message());
    ::chmod(targetFolder.c_str(), 0700);
  }
  const fs::path from(dataFolder), to(targetFolder);
  // If the second file fails, the first stays installed, and a later call skips it and goes on
  // with the second.
  InstallFile(from / kZQJobDbName, to / kZQJobDbName);
  InstallFile(from / kZQRefDbName, to / kZQRefDbName);
  return (to / kZQJobDbName).string();
}
