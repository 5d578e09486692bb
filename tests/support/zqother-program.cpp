// A second program on a job database file, for the tests of what the
// program does beside it: zqother-program FILE write|read MILLISECONDS.
// Takes the file's write lock (with a change of its own: a row of its table
// [OtherProgram]) or a read lock, without waiting for it; writes "1" to
// standard output when it holds the lock, "0" when it could not take it;
// holds it for the time given, then commits (waiting for the lock as a
// program does). Exit status 0 when it took the lock and committed.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  const bool write = std::strcmp(argv[2], "write") == 0;
  const int holdMs = std::atoi(argv[3]);
  sqlite3* db = nullptr;
  bool took = false;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    const char* begin = write ? "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS [OtherProgram] ([Change] INTEGER); "
                                "INSERT INTO [OtherProgram] VALUES (1);"
                              : "BEGIN; SELECT count(*) FROM [Jobs];";
    took = sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!took) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  std::fputs(took ? "1" : "0", stdout);
  std::fflush(stdout);
  int status = took ? 0 : 1;
  if (took) {
    usleep(static_cast<useconds_t>(holdMs) * 1000);
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) status = 2;
  }
  sqlite3_close_v2(db);
  return status;
}
