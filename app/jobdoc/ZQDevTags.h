// Device-tag lists: the tags of a version's loop devices as a comma-separated
// file an installer edits in a spreadsheet, and the way back into the
// version. Every tag survives the round trip: fields that need it are quoted,
// the blank written after each comma is taken off again, and lines may end
// in LF or CR LF. A tag is stored as the loop view stores it: its first
// half filled up to 20 characters, then the second, trailing blanks removed;
// a line that leaves its device's tag as it was writes no row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CZQDatabase;
class CZQWarnErrList;

// The text filled with blanks up to 20 characters (the import has refused a
// longer one: nothing is cut).
std::string ZQFitText20(const std::string& text);
// A CSV field: quoted (inner quotes doubled) when it holds a comma, a quote,
// a line break or a leading or trailing blank; else as it is.
std::string ZQQuoteTagField(const std::string& field);
// Splits one line (without its line end; a CR at the end is dropped) into
// fields at commas outside quotes; the one blank that follows each comma is
// not part of the field.
std::vector<std::string> ZQSplitCSVLine(const std::string& line);

// Writes the tag file of a version; false when the file cannot be created.
// A FIFO, device or socket at the path is refused (ZQNotRegularFileError).
bool ZQExportDevTags(int16_t jobID, int16_t versionNo, const std::string& path, CZQDatabase* db = nullptr);

// The bounds of a tag file: a line of a loop device is well under 200
// characters (a longer one, up to the bound, is refused as a bad line), and
// a job's devices fill a few hundred kilobytes.
inline constexpr size_t kZQTagFileMaxLine = 64u << 10;
inline constexpr uint64_t kZQTagFileMaxSize = 16u << 20;

enum class EZQTagImport {
  Done,        // pass 0: no message (pass 1 may follow); pass 1: stored
  Messages,    // pass 0 added messages to the list
  OpenFailed,  // "Couldn't Open File"
  ReadFailed,  // "Error Reading File"
  Empty,       // "Empty File!"
};

// Pass 0 checks every line and adds the messages 595 (a number that is not
// one, or does not fit its field; a tag half that is not valid UTF-8 or has a
// character without a Windows-1252 form), 596 (a device twice) and 597 (no
// such device) with their line numbers to `list` (emptied first); pass 1
// stores the tags of the devices found, all in one transaction. A file
// without a line, or with the header line only, is Empty. A file that is no
// regular file, is past the bounds above or cannot be read is refused with
// CZQError ZQERR_FILE_ACCESS naming why.
EZQTagImport ZQImportDevTags(int16_t jobID, int16_t versionNo, const std::string& path, int pass,
                             CZQWarnErrList& list, CZQDatabase* db = nullptr);
