/*
 * Converts firmware text between its scrambled and plain forms and reads version numbers from
 * firmware file names. Each line is converted on its own with a shift taken from its line number,
 * so both directions must count lines alike, from 0. Line feeds are neither changed nor produced,
 * which keeps the line structure intact. ZQMakeRawFirmwareFile streams a file through this into
 * the temp file and removes that again when reading or writing fails or too few records turn up.
 */
#include "core/ZQFirmwareUtil.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQInputFile.h"
#include "core/ZQFileUtil.h"
#include "core/ZQStrings.h"
#include "resources/ZQStringIds.h"

namespace {

constexpr int kAlphabet = 255;  // every byte value but the line feed

// perm is one-to-one because 97 and 255 share no factor, so inverse has an entry for every index;
// another multiplier must keep this. Example: x = 3 gives 97 * 3 + 41 = 332, and 332 % 255 = 77,
// so perm[3] is 77 and inverse[77] is 3.
struct Tables {
  std::array<uint8_t, kAlphabet> perm{};
  std::array<uint8_t, kAlphabet> inverse{};
  Tables() {
    for (int x = 0; x < kAlphabet; ++x) {
      perm[x] = static_cast<uint8_t>((97 * x + 41) % kAlphabet);
      inverse[perm[x]] = static_cast<uint8_t>(x);
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

// Closes the gap at the line feed (10), so the other 255 byte values become 0 to 254: 9 stays 9,
// 11 becomes 10, 255 becomes 254. A line feed must not be passed in, as it would share index 9
// with the tab. FromIndex reverses this.
int ToIndex(unsigned char b) { return b < '\n' ? b : b - 1; }
char FromIndex(int i) { return static_cast<char>(i < '\n' ? i : i + 1); }
int LineShift(int lineNo) { return (37 * (((lineNo % kAlphabet) + kAlphabet) % kAlphabet) + 11) % kAlphabet; }

std::string Substitute(std::string_view text, int lineNo, bool scramble) {
  const Tables& t = GetTables();
  const int shift = LineShift(lineNo);
  std::string out(text);
  for (char& c : out) {
    if (c == '\n') continue;
    const int i = ToIndex(static_cast<unsigned char>(c));
    const int r = scramble ? t.perm[(i + shift) % kAlphabet]
                           : (t.inverse[i] + kAlphabet - shift) % kAlphabet;
    c = FromIndex(r);
  }
  return out;
}

std::string SubstituteText(std::string_view text, bool scramble) {
  std::string out;
  out.reserve(text.size());
  int lineNo = 0;
  size_t start = 0;
  // A text that ends in a line feed stops the loop here without an extra empty line, so the output
  // is as long as the input.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    out += Substitute(text.substr(start, stop - start), lineNo++, scramble);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// Leading decimal digits as a number (0 without any).
int LeadingNumber(const std::string& s) {
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    // Stops before a long run of digits can overflow; the result is then merely large, as
    // 1234567890 gives 1234567.
    if (v > 1000000) break;
  }
  return static_cast<int>(v);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file for writing as a private file (mode 0600, no symbolic link
// followed), emptied.
FilePtr OpenPrivate(const std::string& path) {
  // The mode given to open applies only to a file it creates; fchmod then sets the same mode on
  // one that already existed.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  ::fchmod(fd, 0600);
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) ::close(fd);
  return FilePtr(f);
}

}  // namespace

std::string ZQScrambleFirmwareLine(std::string_view plain, int lineNo) { return Substitute(plain, lineNo, true); }

std::string ZQUnscrambleFirmwareLine(std::string_view scrambled, int lineNo) {
  return Substitute(scrambled, lineNo, false);
}

std::string ZQScrambleFirmwareText(std::string_view plain) { return SubstituteText(plain, true); }

std::string ZQUnscrambleFirmwareText(std::string_view scrambled) { return SubstituteText(scrambled, false); }

std::string ZQGetTempFirmwarePath() { return ZQBuildFilePath("Temp.s"); }

int ZQMakeRawFirmwareFile(const std::string& path) {
  const std::string tempPath = ZQGetTempFirmwarePath();
  if (::access(path.c_str(), R_OK) != 0) {
    theApp.MessageBoxId(ZQ_IDS_FILE_NOT_ACCESSIBLE);
    return 0;
  }
  int records = 0;
  int lineNo = 0;
  try {
    // Every byte of a line counts for its substitution, a CR included; a
    // plain record line is at most 514 characters and its CR.
    CZQLineReader in(path, kZQSRecordMaxFileSize, kZQSRecordMaxLine + 1, true);
    FilePtr out = OpenPrivate(tempPath);
    if (!out) {
      theApp.MessageBoxId(ZQ_IDS_FILE_NOT_ACCESSIBLE);
      return 0;
    }
    std::string line;
    while (in.ReadLine(line)) {
      // lineNo advances for every line, record or not, because the shift depends on it.
      std::string plain = Substitute(line, lineNo++, false);
      if (!plain.empty() && plain[0] == 'S') ++records;
      plain += '\n';
      if (std::fwrite(plain.data(), 1, plain.size(), out.get()) != plain.size())
        throw CZQError::File(tempPath, std::strerror(errno ? errno : EIO));
    }
    // release gives up ownership so the stream is not closed twice, and the explicit fclose
    // reports errors of the last buffered bytes.
    if (std::fclose(out.release()) != 0) throw CZQError::File(tempPath, std::strerror(errno ? errno : EIO));
  } catch (const CZQError& e) {
    std::remove(tempPath.c_str());
    e.ReportError();
    return -1;
  }
  theApp.Trace("ZQMakeRawFirmwareFile: %i lines, %i records\n", lineNo, records);
  // The number of lines starting with 'S' is the only check on the content made here; at least
  // three are needed.
  if (records > 2) return 1;
  theApp.MessageBox(ZQLoadString(ZQ_IDS_BAD_FIRMWARE_FILE), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, ZQ_IDS_BAD_FIRMWARE_FILE);
  std::remove(tempPath.c_str());
  return 0;
}

bool ZQGetFirmwareFileVersion(const std::string& path, int& major, int& minor, int& build) {
  // Groups 5, 6 and 7 hold the version parts: "PN617-ZQ-V2_1_7.s" gives 2, 1 and 7. The outputs
  // are zeroed first, so they are 0 when the name does not match.
  static const std::regex pattern("(.*)(PN(.*)-(.*)-V)(.*)_(.*)_(.*).s", std::regex::ECMAScript);
  major = minor = build = 0;
  // No file has a longer path; the matcher recurses per character, so a text
  // of many thousands of characters would exhaust the stack.
  if (path.size() > PATH_MAX) return false;
  std::smatch m;
  if (!std::regex_match(path, m, pattern)) return false;
  major = LeadingNumber(m[5].str());
  minor = LeadingNumber(m[6].str());
  build = LeadingNumber(m[7].str());
  return true;
}

bool ZQCheckFirmwareFileVersion(const std::string& path) {
  int major, minor, build;
  if (!ZQGetFirmwareFileVersion(path, major, minor, build)) {
    theApp.Trace("ZQCheckFirmwareFileVersion: no version in \"%s\"\n", path.c_str());
    return false;
  }
  theApp.Trace("ZQCheckFirmwareFileVersion: V%i.%i.%i\n", major, minor, build);
  return major >= 2 && (minor >= 2 || (minor == 1 && build >= 7));
}

bool ZQIsKnownFirmwarePart(const std::string& path) {
  // An empty path counts as known, and the part number may stand anywhere in the path.
  return path.empty() || path.find("PN617-ZQ") != std::string::npos ||
         path.find("PN295-TLN") != std::string::npos;
}
