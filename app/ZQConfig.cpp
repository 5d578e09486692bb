// ZQConfig: configuration tool for the ZQ family of fire-alarm control panels.
#include <cstdio>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"

int main(int argc, char** argv) {
  theApp.GetProfile().SetProfileName(theApp.GetTitle());
  std::printf("%s V%i.%i.%i\n", theApp.GetTitle().c_str(), ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR,
              ZQ_VERSION_BUILD);
  std::printf("The main window is not built yet. This build provides:\n"
              "  - the error messages, the string table, the trace log and the settings profile\n"
              "    (%s)\n",
              theApp.GetProfile().GetPath().c_str());
  return 0;
}
