// The texts of the panel's event logs: the split of a panel event into its
// columns, and the CSV file the event-log dialog exports.
#pragma once

#include <array>
#include <string>
#include <vector>

// One event as the lists show it.
struct ZQEventColumns {
  std::string strDate;
  std::string strDescription;
  std::string strInformation;
};

// A 128-byte event text ("date%%description%%information", Windows-1252):
// converted up to its first NUL (at most 128 bytes), split at the first two
// "%%" and trimmed of blanks. Without a second "%%" the information is
// empty; a text without any "%%" is all description.
ZQEventColumns ZQSplitEventText(const char* text, size_t size);

// Writes the rows (each of four columns; every field quoted, embedded quotes
// doubled) under the header of texts 611, 606,
// 610 and 398, every line ended by CR LF. An existing file is replaced.
// Throws CZQError::File when the file cannot be written.
void ZQWriteEventCsv(const std::string& path, const std::vector<std::array<std::string, 4>>& rows);
