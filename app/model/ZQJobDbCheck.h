// The start-up's look at the job database file: what is wrong with it, told
// in words that name the file (no engine message, no SQL).
#pragma once

#include <string>

class CDaoDateTime;
class CZQDatabase;

enum class ZQJobDbFault {
  None,
  Missing,         // no file of that name (or a folder in its place)
  NotWritable,     // read-only, or the user may not write it
  NotJobDatabase,  // not a database, or one without the version table
  InUse,           // another program holds it locked beyond the engine's wait
  WrongVersion,    // a job database of another version (message 204)
};

// The file tests of start-up: the file exists, is not a folder and can be
// written.
ZQJobDbFault ZQCheckJobDbFile(const std::string& path);

// Opens `db` on `path` and reads its version (with its date and revision
// when given). Missing, NotWritable, NotJobDatabase and InUse leave `db` closed;
// WrongVersion and None leave it open with `*version` set.
ZQJobDbFault ZQOpenJobDb(CZQDatabase& db, const std::string& path, int* version, CDaoDateTime* date = nullptr,
                         int* revision = nullptr);

// The message for a fault: message 204 with the program's and the database's
// versions for WrongVersion; a sentence naming the file for the others; empty
// for None.
std::string ZQJobDbFaultText(ZQJobDbFault fault, const std::string& path, int version = -1);
