// Writes the kept damaged job archives (tests/app/data/damaged/made-*) from a
// job database, each sample version's archive with the one damage its row
// of the table gives (not installed):
//   zqkept-damage --db FILE FOLDER
// Exit 0 when every archive was written; 1 when a damage found nothing to
// aim at (the message names it); 2 for a bad command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQKeptDamage.h"
#include "tests/support/ZQToolExit.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::string(argv[1]) != "--db") {
    std::fprintf(stderr, "usage: zqkept-damage --db FILE FOLDER\n");
    return 2;
  }
  int status = 0;
  try {
    CZQDatabase db;
    db.Open(argv[2]);
    theApp.SetDatabase(&db);
    const std::string scratch = argv[3];
    for (const SZQKeptDamage& k : ZQKeptDamages()) {
      try {
        ZQMakeKeptDamage(k, (std::filesystem::path(argv[3]) / k.file).string(), scratch);
        std::printf("%s: %s\n", k.file, k.reaches);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", k.file, e.what());
        status = 1;
      }
    }
    theApp.SetDatabase(nullptr);
    db.Close();
  } catch (const CZQError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.GetCode(), e.GetErrorMessage().c_str());
    status = 1;
  }
  return ZQToolExitStatus(status);
}
