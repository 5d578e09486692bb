// ZQConfig: configuration tool for the ZQ family of fire-alarm control panels.
#include <cstdio>

#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "core/ZQTimeStamp.h"

int main(int argc, char** argv) {
  theApp.GetProfile().SetProfileName(theApp.GetTitle());
  if (theApp.GetProfile().GetInt("Test", "Trace") != 0) theApp.OpenTraceLog(true);

  std::printf("%s V%i.%i.%i\n", theApp.GetTitle().c_str(), ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR,
              ZQ_VERSION_BUILD);
  std::printf("The main window is not built yet. This build provides:\n"
              "  - the error messages, the string table, the trace log and the settings profile\n"
              "    (%s)\n"
              "  - GUIDs in the database's text form, e.g. %s\n"
              "  - panel time stamps (seconds since 1981-01-01 local time), now %s\n"
              "  - Windows-1252 panel text fields, string-table lists, CSV quoting, the firmware\n"
              "    file helpers, dump files and the progress-window contract\n",
              theApp.GetProfile().GetPath().c_str(), CZQGUID().Format().c_str(), [] {
                CZQTimeStamp now;
                now.SetNow();
                return now.Format();
              }().c_str());
  return 0;
}
