/*
 * Splits one event text into date, description and information, and writes four-column rows to a
 * CSV file. The text is converted from Windows-1252 before it is searched, so the offsets in the
 * split count bytes of the converted string.
 */
#include "link/ZQEventText.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"

namespace {

std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

}  // namespace

ZQEventColumns ZQSplitEventText(const char* text, size_t size) {
  size_t len = 0;
  while (len < size && len < 128 && text[len] != '\0') ++len;
  const std::string all = ZQFromCP1252(std::string_view(text, len));
  ZQEventColumns cols;
  const size_t first = all.find("%%");
  if (first == std::string::npos) {
    cols.strDescription = Trim(all);
    return cols;
  }
  cols.strDate = Trim(all.substr(0, first));
  // The search resumes behind the first mark: "01.02%%Fire%%Hall" has first = 5 and second = 11,
  // so the description is the 4 bytes from 7 and the information starts at 13.
  const size_t second = all.find("%%", first + 2);
  if (second == std::string::npos) {
    cols.strDescription = Trim(all.substr(first + 2));
  } else {
    cols.strDescription = Trim(all.substr(first + 2, second - first - 2));
    cols.strInformation = Trim(all.substr(second + 2));
  }
  return cols;
}

void ZQWriteEventCsv(const std::string& path, const std::vector<std::array<std::string, 4>>& rows) {
  std::string data;
  const int header[4] = {611, 606, 610, 398};
  for (int i = 0; i < 4; ++i) data += (i ? "," : "") + ZQQuoteCSV(ZQLoadString(header[i]));
  data += "\r\n";
  for (const auto& row : rows) {
    for (int i = 0; i < 4; ++i) data += (i ? "," : "") + ZQQuoteCSV(row[i]);
    data += "\r\n";
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // Closing flushes the buffer, so a late write error shows in the stream's state before the test
  // below.
  if (out) out.close();
  if (!out) throw CZQError::File(path, std::strerror(errno));
}
