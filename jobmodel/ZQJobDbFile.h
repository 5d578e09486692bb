// The files the program writes where the user chose (a database backup, a
// saved warnings list, the text of the comms log) are never the open job
// database's own file: writing there would destroy every job, or leave the
// program writing into a file that has lost its name.
#pragma once

#include <string>

class CZQDatabase;

// Throws CZQError ZQERR_FILE_ACCESS naming `path` when it is the file of the
// job database `db` (null: the application's open one), under any name or
// link.
void ZQRefuseJobDbFile(const std::string& path, const CZQDatabase* db = nullptr);
