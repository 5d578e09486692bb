#include "app/batch/ZQArchiveBuild.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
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

struct LineBuffer {
  char* data = nullptr;
  size_t capacity = 0;
  ~LineBuffer() { std::free(data); }
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool ZQMakeArchiveFile(const std::string& switchArgument) {
  theApp.Trace("CZQConfigApp::MakeArchiveFile /a %s\n", switchArgument.c_str());
  const std::string argument = Trim(switchArgument);
  const std::string archivePath = Trim(ZQGetField(argument, 0, ','));
  if (archivePath.empty()) {
    theApp.MessageBox(kUsage, ZQ_MB_OK);
    return false;
  }
  const std::string scriptPath = Trim(ZQGetField(argument, 1, ','), true, false);

  try {
    // Destroyed before Close the archive leaves nothing under its name.
    CZQFirmwareFile archive;
    archive.Create(archivePath);
    std::unique_ptr<std::FILE, FileCloser> script(std::fopen(scriptPath.c_str(), "re"));
    if (!script) {
      theApp.MessageBox("Unable to open script file", ZQ_MB_OK);
      return false;
    }
    LineBuffer buf;
    for (;;) {
      const ssize_t n = ::getline(&buf.data, &buf.capacity, script.get());
      if (n < 0) break;
      std::string line(buf.data, static_cast<size_t>(n));
      if (!line.empty() && line[0] == ';') continue;
      if (!line.empty() && line.back() == '\n') line.pop_back();
      line = Trim(line);
      if (!line.empty()) archive.AddEntry(line);
    }
    if (std::ferror(script.get())) {
      theApp.MessageBox("Unable to open script file", ZQ_MB_OK);
      return false;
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
