// Helpers of the ZQ-640 firmware upgrade: the plain image of a distributed
// firmware file, the firmware version in a file name, and the board variant.
//
// Distributed firmware files are S-record texts whose characters are
// substituted line by line, so that the file cannot be edited by accident.
// The substitution works on the 255 byte values other than the line feed
// (line feeds are kept, so the file keeps its lines). For byte b of line n
// (counted from 0):
//   i  = b < 10 ? b : b - 1                      (0..254, the line feed left out)
//   x  = (i + 37 * (n mod 255) + 11) mod 255     (shift by the line number)
//   s  = (97 * x + 41) mod 255                   (a fixed permutation)
//   b' = s < 10 ? s : s + 1
// 97 is prime to 255, so every step can be undone; ZQUnscrambleFirmwareLine
// undoes them in reverse order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bounds of an S-record file: a record of 255 bytes is 514 characters,
// and a whole image, of at most a few megabytes of data, fits many times in
// the file size.
inline constexpr size_t kZQSRecordMaxLine = 514;
inline constexpr uint64_t kZQSRecordMaxFileSize = 32u << 20;

std::string ZQScrambleFirmwareLine(std::string_view plain, int lineNo);
std::string ZQUnscrambleFirmwareLine(std::string_view scrambled, int lineNo);
// A whole text, line by line (line feeds kept as they are).
std::string ZQScrambleFirmwareText(std::string_view plain);
std::string ZQUnscrambleFirmwareText(std::string_view scrambled);

// "Temp.s" in the folder of profile value Folders/BuildFilePath.
std::string ZQGetTempFirmwarePath();

// Writes the plain image of the distributed file at `path` to
// ZQGetTempFirmwarePath (a private file, mode 0600): every line unscrambled
// and followed by a line feed. Returns 1 when more than two lines are S
// records; otherwise shows message 2031, deletes "Temp.s" and returns 0.
// A file that cannot be opened shows message 2030 and gives 0. A read or
// write error, a file that is no regular file or is past the bounds above, is
// reported (CZQError ZQERR_FILE_ACCESS), "Temp.s" is deleted and -1 returned.
int ZQMakeRawFirmwareFile(const std::string& path);

// Reads major, minor and build from a file name of the form
// "...PN<part>-<board>-V<major>_<minor>_<build>.s" (each the leading decimal
// digits of its group, 0 when there are none). False when the name does not
// have that form, or is longer than any path (PATH_MAX); the numbers are then 0.
bool ZQGetFirmwareFileVersion(const std::string& path, int& major, int& minor, int& build);
// Whether the upgrade accepts the firmware version of the file name: major 2
// or more and either minor 2 or more, or minor 1 with build 7 or more. A name
// without a version is refused.
bool ZQCheckFirmwareFileVersion(const std::string& path);

// Whether the file belongs to the plug-in core board: an empty path, or a
// path containing "PN617-ZQ" or "PN295-TLN".
bool ZQIsKnownFirmwarePart(const std::string& path);
