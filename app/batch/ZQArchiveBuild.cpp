#include "app/batch/ZQArchiveBuild.h"

#include <climits>
#include <cstdint>
#include <unistd.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQInputFile.h"
#include "core/ZQFields.h"
#include "firmware/ZQFirmwareFile.h"

namespace {

std::string Trim(const std::string& text, bool left = true, bool right = true) {
  const char* blanks = " \t\r\n";
  size_t first = left ? text.find_first_not_of(blanks) : 0;
  if (first == std::string::npos) return std::string();
  size_t last = right ? text.find_last_not_of(blanks) : text.size() - 1;
  return text.substr(first, last - first + 1);
}

constexpr const char* kUsage =
    "Usage: ZQConfig /a ARCHIVE,SCRIPT\n"
    "Builds the firmware archive ARCHIVE (*.zq7) from the image files that the text file SCRIPT names, one a "
    "line; lines starting with ';' are comments.";

constexpr uint64_t kScriptMaxSize = 1u << 20;

}  // namespace

bool ZQMakeArchiveFile(const std::string& switchArgument) {
  theApp.Trace("CZQConfigApp::MakeArchiveFile /a %s\n", switchArgument.c_str());
  const std::string argument = Trim(switchArgument);
  const std::string archivePath = Trim(ZQGetField(argument, 0, ','));
  if (archivePath.empty()) {
    theApp.MessageBox(kUsage, ZQ_MB_OK);
    return false;
  }
  // The script is everything after the first comma: its path may hold commas.
  const size_t comma = argument.find(',');
  const std::string scriptPath = comma == std::string::npos ? std::string() : Trim(argument.substr(comma + 1), true, false);

  try {
    // Destroyed before Close the archive leaves nothing under its name.
    CZQFirmwareFile archive;
    archive.Create(archivePath);
    if (::access(scriptPath.c_str(), R_OK) != 0) {
      theApp.MessageBox("Unable to open script file", ZQ_MB_OK);
      return false;
    }
    // A script names image files, one a line: no line is longer than a path.
    CZQLineReader script(scriptPath, kScriptMaxSize, PATH_MAX);
    std::string line;
    while (script.ReadLine(line)) {
      if (!line.empty() && line[0] == ';') continue;
      line = Trim(line);
      if (!line.empty()) archive.AddEntry(line);
    }
    // An archive without an entry is one its reader refuses.
    if (archive.GetEntryCount() == 0) throw CZQError(ZQERR_FILE_ACCESS, scriptPath, "The script names no image file");
    archive.Close();
    return true;
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
}
