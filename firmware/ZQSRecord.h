// Motorola S-record image files: every record is read and checked (type,
// hexadecimal digits, count, checksum) before any of it is used, so that a
// damaged image is refused before anything on a panel is erased.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZQFirmwareUtil.h"  // the bounds of a record file

// One record of an S-record text.
struct ZQSRecord {
  char type = 0;             // '0' to '9'
  uint32_t address = 0;
  std::vector<uint8_t> data;
};

// Parses one line (its line end removed). False when the line is not a
// well-formed record: no leading 'S', a type outside S0-S3 and S5-S9,
// a character that is no hexadecimal digit, a count shorter than the
// address and checksum or not matching the line's length, or a checksum that
// is not the one's complement of the low byte of the sum of the count, the
// address bytes and the data bytes.
bool ZQParseSRecord(std::string_view line, ZQSRecord& record);

// The data records of a file as the BDM upload loads them.
struct ZQS3Image {
  struct Piece {
    uint32_t address = 0;
    std::vector<uint8_t> data;
    uint64_t filePosition = 0;  // the file position after the record's line
  };
  std::vector<Piece> pieces;     // the S3 records in file order
  int64_t startAddress = -1;     // the S7 record's address; -1 without one
  uint64_t fileSize = 0;
};

// Reads and checks the whole file: lines of at most 514 characters, each a
// record (ZQParseSRecord); S7 with a count of 5; S3 records whose data lie at
// or below `maxAddress`; other record types are skipped. A file that cannot
// be read, is no regular file, or is past the bounds above is CZQError
// ZQERR_FILE_ACCESS with the path and the reason; a bad line is CZQError 11
// with the path and the whole line.
ZQS3Image ZQReadS3File(const std::string& path, uint32_t maxAddress);

// Checks a raw image for the boot loader: every line that is not empty is a
// record (ZQParseSRecord), at least one record carries data bytes and the last
// record is a termination record (S7, S8 or S9). False otherwise, or when
// the file cannot be read or is past the bounds above.
bool ZQCheckSRecordFile(const std::string& path);
// The same check of a record file's text (lines of at most 514 characters).
bool ZQCheckSRecordText(std::string_view text);

// The first line of the file that `match` picks (line ends removed),
// numbered from 1, with its text in `text`; 0 when none does. A file that
// cannot be read, or is past the bounds above, is the reader's CZQError.
int ZQFindSRecordLine(const std::string& path, const std::function<bool(const std::string&)>& match,
                      std::string& text);
