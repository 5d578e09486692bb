#include "app/model/ZQJobDbCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoException.h"

namespace {

// The table that holds the database's version.
constexpr const char* kVersionTable = "SYSDBVersion";

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

ZQJobDbFault ZQCheckJobDbFile(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return ZQJobDbFault::Missing;
  // Read-only: no write permission bits (also for root, who passes access()).
  if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return ZQJobDbFault::NotWritable;
  return ZQJobDbFault::None;
}

ZQJobDbFault ZQOpenJobDb(CZQDatabase& db, const std::string& path, int* version, CDaoDateTime* date, int* revision) {
  if (const ZQJobDbFault fault = ZQCheckJobDbFile(path); fault != ZQJobDbFault::None) return fault;
  try {
    db.Open(path);
    // A database of some other program has no version table; reading it
    // would end in the engine's message.
    const std::vector<std::string> tables = db.GetTableNames();
    if (std::none_of(tables.begin(), tables.end(), [](const std::string& t) { return SameName(t, kVersionTable); })) {
      db.Close();
      return ZQJobDbFault::NotJobDatabase;
    }
  } catch (const CDaoException& e) {
    if (db.IsOpen()) db.Close();
    // A file that another program keeps locked may be a good job database:
    // it is in use, not something else.
    return e.GetError() == kDaoErrLocked ? ZQJobDbFault::InUse : ZQJobDbFault::NotJobDatabase;
  }
  const int read = db.GetDbVersion(date, revision);
  if (version) *version = read;
  return read == ZQ_DB_VERSION ? ZQJobDbFault::None : ZQJobDbFault::WrongVersion;
}

std::string ZQJobDbFaultText(ZQJobDbFault fault, const std::string& path, int version) {
  switch (fault) {
    case ZQJobDbFault::None: return {};
    case ZQJobDbFault::Missing:
      return "The job database \"" + path + "\" does not exist.";
    case ZQJobDbFault::NotWritable:
      return "The job database \"" + path + "\" cannot be written: it is read-only or you may not change it.";
    case ZQJobDbFault::NotJobDatabase:
      return "The file \"" + path + "\" is not a job database.";
    case ZQJobDbFault::InUse:
      return "The job database \"" + path +
             "\" is in use by another program that keeps it locked. Try again when that program has finished.";
    case ZQJobDbFault::WrongVersion:
      return ZQFormat(ZQLoadString(204).c_str(), ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_BUILD, ZQ_DB_VERSION,
                      version);
  }
  return {};
}
