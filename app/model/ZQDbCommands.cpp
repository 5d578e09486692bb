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

bool ZQBackupDatabase(CZQDatabase& db, const std::string& path) {
  try {
    // Deleting the open job database's own file would leave the program
    // writing into a file that no longer has a name.
    ZQRefuseJobDbFile(path, &db);
    if (!ZQDeleteFile(path)) return false;
    db.Backup(path);
    std::string text = ZQLoadString(378);
    if (theApp.GetProfile().GetInt("Misc", "KeepLatestVer", 0) == 1) {
      db.PurgeOldVersions();
      text += ZQLoadString(148);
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
