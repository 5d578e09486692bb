/*
 * Throws when a path names the same file as the open job database; while no database is open, each
 * path passes.
 */
#include "jobmodel/ZQJobDbFile.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/fileio/ZQWorkDir.h"

void ZQRefuseJobDbFile(const std::string& path, const CZQDatabase* db) {
  if (!db) db = theApp.GetDatabase();
  if (db && db->IsOpen() && ZQSameFile(path, db->GetPath()))
    throw CZQError(ZQERR_FILE_ACCESS, path, "This file is the open job database; choose another file.");
}
