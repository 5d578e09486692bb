// Device-tag lists: the tags of a version's loop devices as a comma-separated
// file an installer edits in a spreadsheet, and the way back into the
// version. The file is what a spreadsheet reads cell for cell and writes
// back: UTF-8 after a byte order mark (so that accented tags open as they
// are), fields joined by bare commas, quoted where they hold a comma, a
// quote, a line break or a blank at either end, lines ending in CR LF. The
// import reads that and what a spreadsheet saves of it: fields quoted or
// not, lines ending in CR LF, LF or CR, a byte order mark or none, UTF-8 or
// the spreadsheet's Windows-1252; and files of the earlier layout, which put
// a blank after each comma. A tag is stored as the loop view stores it: its
// first half filled up to 20 characters, then the second, trailing blanks
// removed; a line that leaves its device's tag as it was writes no row.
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
// One record of a tag file: its fields and the number of the line it starts
// on (a quoted field may run over several lines).
struct ZQTagRecord {
  std::vector<std::string> fields;
  int lineNo;
};
// Splits the text of a tag file (UTF-8, without a byte order mark) into
// records: fields at commas outside quotes, records at CR LF, LF or CR
// outside quotes; a quote inside a quoted field is doubled, one inside a
// field that does not start with a quote is a character of it. A record
// whose first comma is followed by a blank is of the earlier layout: the one
// blank after each of its commas is not part of the next field.
std::vector<ZQTagRecord> ZQSplitTagRecords(const std::string& text);
// Splits one line of the earlier layout (without its line end; a CR at the
// end is dropped) into fields.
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
// such device) with their line numbers to `list` (emptied first). A line
// names the loop device Export Tags writes at its loop, address and point
// number; where several devices share those (another program put an input
// and an output at one address), the first in the file's order, the inputs
// before the outputs: a later line of that place is a second line (596).
// A further point its device does not place is named by no line (597).
// Pass 1 stores the tags of the devices found, all in one transaction. A row of
// nothing but empty fields (a spreadsheet's empty row) is no device and is
// passed over. `refusedLines` (when given) gets the line numbers of the rows
// whose tags are not stored (595, 596 and 597). A file without a line, or with
// the header line only, is Empty. A file that is no regular file, is past
// the bounds above or cannot be read is refused with CZQError
// ZQERR_FILE_ACCESS naming why.
EZQTagImport ZQImportDevTags(int16_t jobID, int16_t versionNo, const std::string& path, int pass,
                             CZQWarnErrList& list, CZQDatabase* db = nullptr,
                             std::vector<int>* refusedLines = nullptr);
