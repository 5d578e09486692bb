#include "app/model/ZQDbCommands.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFileUtil.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQJobDbFile.h"
#include "platform/dao/DaoException.h"

std::string ZQBackupFileName(std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  return ZQFormat("%4i-%02i-%02i.mdb", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

namespace {

// Whether every job of the database holds only its latest version.
bool OnlyLatestVersions(CZQDatabase& db) {
  try {
    return db.GetDaoDatabase()
               .GetValue("SELECT COUNT(*) FROM [JobVersions] v WHERE [VersionNo] < (SELECT MAX([VersionNo]) FROM "
                         "[JobVersions] w WHERE w.[JobID] = v.[JobID])")
               .AsInt() == 0;
  } catch (const CDaoException&) {
    return false;
  }
}

}  // namespace

bool ZQBackupDatabase(CZQDatabase& db, const std::string& path, IZQBackupWindow* window) {
  try {
    // Deleting the open job database's own file would leave the program
    // writing into a file that no longer has a name.
    ZQRefuseJobDbFile(path, &db);
    if (!ZQDeleteFile(path)) return false;
    db.Backup(path);
    std::string text = ZQLoadString(378);
    if (theApp.GetProfile().GetInt("Misc", "KeepLatestVer", 0) == 1) {
      if (window) window->BeforePurge();
      // The purge shows its own failure; what the text says is what the
      // database now holds.
      db.PurgeOldVersions();
      const bool purged = OnlyLatestVersions(db);
      if (purged) text += ZQLoadString(148);
      if (window) text += window->AfterPurge(purged);
    }
    theApp.MessageBox(text, ZQ_MB_OK | ZQ_MB_ICONINFORMATION, 378);
    return true;
  } catch (const CDaoException& e) {
    CZQError(ZQERR_DATABASE, e.GetSource(), e.GetDescription()).ReportError();
  } catch (const CZQError& e) {
    e.ReportError();
  }
  return false;
}
