// The job database object: one SQLite file reached through the record-set
// layer. The application owns the main one ("razodozudezi.mdb"); maintenance
// opens further ones for the reference database, exported job files and
// temporary copies. Every database lives in the process's one workspace, so
// a transaction begun by the application covers changes made through any of
// them.
//
// The class is split over two libraries, by layer:
//   database/recordsets (zq_database)  opening, the database version, copies,
//     the reference database and the default database (ZQDatabase.cpp,
//     ZQDatabaseRefCheck.cpp): what the record sets need of their database;
//   database/maintenance (zq_dbmaint)  the members from "job data maintenance"
//     on: copies of job data, jobs and versions, whole-file operations and the
//     converters (ZQDatabaseMaint.cpp, ZQDatabaseJobs.cpp, ZQDatabaseFiles.cpp,
//     ZQDatabaseConvert*.cpp). They use the job-table list above the record
//     sets; code that calls them links zq_dbmaint.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ZQJobKeys.h"
#include "platform/dao/DaoDatabase.h"

class wxWindow;
class CZQGUID;
struct SZQJobTable;

// File names the messages, dialogs and filters of the program use.
inline constexpr const char* kZQJobDbName = "razodozudezi.mdb";
inline constexpr const char* kZQRefDbName = "config-ref.mdb";
inline constexpr const char* kZQTempDbName = "zqtemp.mdb";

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
  // the path of the job database in `targetFolder`. Throws CZQError ZQERR_FILE_ACCESS when a
  // file cannot be read or written.
  static std::string InstallDefault(const std::string& dataFolder, const std::string& targetFolder);

  // ==== defined in database/maintenance (zq_dbmaint) from here to the shell's hooks ====
  // ---- job data maintenance (ZQDatabaseMaint.cpp, ZQDatabaseJobs.cpp) ----
  // Copies one job version's rows of every table of the job-table list (not
  // [Jobs] and [JobVersions]) from the source (none: this database) into the
  // target version of this database, through the converters for tables of
  // older databases, in one transaction. A source outside database versions
  // 16..154 throws CZQError ZQERR_INCOMPATIBLE_DB_VERSION; engine errors become CZQError ZQERR_DATABASE.
  void CopyJobData(int16_t targetJobID, int16_t targetVersionNo, int16_t sourceJobID, int16_t sourceVersionNo,
                   CZQDatabase* source = nullptr, bool showProgress = true);
  // Copies one table's rows of one version into the target version, column
  // by column where both tables have the column; device types of databases
  // before version 152 are widened. Only tables of the job-table list.
  void CopyJobTable(const std::string& table, int16_t targetJobID, int16_t targetVersionNo, int16_t sourceJobID,
                    int16_t sourceVersionNo, CZQDatabase& source);
  // Copies the rows of [Jobs], [JobVersions] or a table of the job-table list
  // that match `filter` (a condition of numbers, e.g. "JobID = 5") from the
  // job database file at `sourcePath`, attached read-only by a bound path;
  // with `resetGUID` the imported [JobVersions] rows get the null GUID.
  void ImportTable(const std::string& table, const std::string& sourcePath, const std::string& filter = std::string(),
                   bool resetGUID = false);
  // A new job with its first version (0 for version type 2), filled from the
  // template version when a template JobID (not 0x8000) is given.
  int16_t CreateJob(const std::string& jobDescription, int versionType, const std::string& versionDescription,
                    const std::string& userName, const CZQGUID& jobGUID, const CZQGUID& versionGUID, int productType,
                    int brand, int16_t templateJobID = ZQ_NO_JOB, int16_t templateVersionNo = ZQ_NO_JOB,
                    CZQDatabase* templateDb = nullptr);
  // A new version of a job (0 for version type 2), filled from another version
  // of the job when a template VersionNo (not 0x8000) is given.
  int16_t CreateJobVersion(int16_t jobID, int versionType, const CZQGUID& versionGUID, const std::string& description,
                           const std::string& userName, int16_t templateVersionNo = ZQ_NO_JOB);
  // Deletes a version with its rows, and the job when it was its last version.
  void DeleteJobVersion(int16_t jobID, int16_t versionNo);

  // ---- whole-file operations (ZQDatabaseFiles.cpp) ----
  // Writes one job version into a new job database file at `targetPath`
  // (which must not exist yet); reports its own errors and returns whether
  // the file was written.
  bool ExportJob(int16_t jobID, int16_t versionNo, const std::string& targetPath);
  // Writes a compacted copy of this database to a new file; throws.
  void Backup(const std::string& targetPath);
  // Compacts this database in place; throws. The database is open afterwards.
  void Compact();
  // Keeps only the highest version of every job; reports its own errors.
  void PurgeOldVersions();
  // Replaces the jobs above 0 of this database with those of another job
  // database file; reports its own errors. After a failure or Cancel the
  // jobs this database held before are back.
  bool Restore(const std::string& sourcePath);

  // ---- converters of tables of older job databases (ZQDatabaseConvert*.cpp) ----
  // Each is called with (its row of the job-table list, target JobID,
  // target VersionNo, target database, source JobID, source VersionNo,
  // source database) when the source is older than the row's version.
  void Options(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
               int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertCPUConfig(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                        int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertIptCkts(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                      int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertOptCkts(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                      int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void StatusFlags(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                   int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertManCtrlGrps(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                          int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertProvingCtrl(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                          int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertSysMsg(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                     int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertDispFrames(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                         int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void Messages(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertLedDefs(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                      int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertLedLookup(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                        int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);
  void ConvertSwComCtrl(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo, CZQDatabase& target,
                        int16_t sourceJobID, int16_t sourceVersionNo, CZQDatabase& source);

  // ==== back in database/recordsets (zq_database) ====
  // ---- for the shell and the tests ----
  // The parent window of the progress windows of the maintenance (none: silent).
  void SetProgressParent(wxWindow* parent) { m_pProgressParent = parent; }
  wxWindow* GetProgressParent() const { return m_pProgressParent; }
  // Called with the name of each step of the maintenance operations; a test
  // throws from it to fail an operation between two steps. Only tests set
  // it: the program runs its operations without one.
  void SetMaintenanceHook(std::function<void(const char* step)> hook) { m_fnMaintHook = std::move(hook); }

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

  // ---- maintenance (defined in database/maintenance) ----
  void MaintStep(const char* step);
  void ImportAttached(const std::string& table, const std::string& filter, bool resetGUID);
  void CheckNewFile(const std::string& path);
  void ReplaceFileWith(const std::string& newFile);
  wxWindow* m_pProgressParent = nullptr;
  std::function<void(const char* step)> m_fnMaintHook;
};
