// The job database object: one SQLite file reached through the record-set
// layer. The application owns the main one ("razodozudezi.mdb"); maintenance
// opens further ones for the reference database, exported job files and
// temporary copies. Every database lives in the process's one workspace, so
// a transaction begun by the application covers changes made through any of
// them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/DaoDatabase.h"

class wxWindow;

// File names the messages, dialogs and filters of the program use.
inline constexpr const char* kZQJobDbName = "razodozudezi.mdb";
inline constexpr const char* kZQRefDbName = "config-ref.mdb";
inline constexpr const char* kZQTempDbName = "zqtemp.mdb";

// Unset 16-bit keys: no job, no version (as a VersionNo filter: every version,
// or the latest where one version is chosen).
inline constexpr int16_t ZQ_NO_JOB = static_cast<int16_t>(0x8000);
inline constexpr int16_t ZQ_NO_VERSION = static_cast<int16_t>(0x8000);

class CZQDatabase : public CDaoDatabase {
public:
  CZQDatabase();
  ~CZQDatabase();

  // Opens an existing file (never creates one), not exclusive.
  void Open(const std::string& path, bool readOnly = false);
  void Close();
  // Closes and opens the same file again, with the same access.
  void Reopen();
  // The file of the database ("" before the first open).
  const std::string& GetPath() const { return m_strPath; }
  bool IsMainDatabase() const;
  // The record-set layer's database (this object).
  CDaoDatabase& GetDaoDatabase() { return *this; }

  // ---- database version ----
  // The version of the database: the highest [SYSDBVersion] VersionNo, and
  // among its rows the highest IncrVersion (the revision). Fills the date and
  // revision of that row when asked. -1 when the table has no row or cannot
  // be read (the error is shown, never thrown). Cheap: the answer is kept
  // until data of the database changes.
  int GetDbVersion(CDaoDateTime* pDate = nullptr, int* pRevision = nullptr);
  // [Jobs].[JobGUID] and [JobVersions].[VersionGUID] exist: above version
  // 131, or 131 from revision 21 on.
  bool HasGUIDColumns();
  // [Jobs].[Brand] and [Jobs].[ProductType] exist: version 122 and later.
  bool HasProductColumns();
  static bool HasGUIDColumns(int version, int revision) { return version > 131 || (version == 131 && revision >= 21); }
  static bool HasProductColumns(int version) { return version >= 122; }

  // ---- reference database and copies ----
  // "config-ref.mdb" in the folder of profile value Database/DbPath (the
  // folder of this database's file while that value is empty).
  std::string GetRefDbPath() const;
  // Makes "zqtemp.mdb" a copy of this database (compacted when asked) and
  // returns its path. The copy lives in a private folder (mode 0700) of this
  // object, which its destructor removes; the next call replaces the copy.
  std::string MakeTempCopy(bool compact);
  // Removes the file of a temporary copy; true when it is gone.
  bool DeleteTempCopy();
  // Writes this database to `target`, which must not exist: compacted, or
  // as a consistent page copy. The database stays open on every path, so
  // open record sets stay valid; a failed copy leaves no target file and is
  // thrown (CDaoException; 3204 when the target exists).
  void CopyTo(const std::string& target, bool compact);
  // Compares the reference database with this one and rebuilds it after
  // asking (message 171) when they differ. TRUE when the reference database
  // matches or has just been rebuilt. The rebuild shows its progress window
  // under `progressParent` (none: silent).
  bool CheckRefDb(wxWindow* progressParent = nullptr);

  // ---- the default database of a user ----
  // The default database folder: $XDG_DATA_HOME/ZQConfig (default
  // ~/.local/share/ZQConfig).
  static std::string GetDefaultFolder();
  // Copies the shipped "razodozudezi.mdb" and "config-ref.mdb" from
  // `dataFolder` into `targetFolder` (made with mode 0700 when missing),
  // each only when the target has no such file yet; a copy is written beside
  // the target and renamed over it, so a failed copy leaves nothing. Returns
  // the path of the job database in `targetFolder`. Throws CZQError 13 when a
  // file cannot be read or written.
  static std::string InstallDefault(const std::string& dataFolder, const std::string& targetFolder);

private:
  // Reads the version row into the cache.
  void ReadDbVersion();
  bool CompareWithRef(const std::string& refPath);
  bool RebuildRef(const std::string& refPath, wxWindow* progressParent);

  std::string m_strPath;
  bool m_bOpenReadOnly = false;

  // The version answer and the data stamp of the database it was read at.
  bool m_bVersionKnown = false;
  uint64_t m_nVersionStamp = 0;
  int m_nVersion = -1;
  int m_nRevision = 0;
  CDaoDateTime m_versionDate;

  std::string m_strTempFolder;  // private folder of MakeTempCopy, made on first use
};
