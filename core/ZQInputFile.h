// Files that come from outside the program (chosen by the user, found on a
// stick, left in a settings folder) are read through these: regular files
// only, within a bound on their size and on the length of their lines. A
// FIFO or device would block or never end, and a file of one endless line
// would take all memory; both are refused at once with CZQError
// ZQERR_FILE_ACCESS ("Error accessing file %1\n%2") naming what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ZQError.h"

// Opens an existing regular file for reading without waiting on it and
// returns its descriptor (the caller closes it). A directory, device, FIFO
// or socket is refused ("It is not a regular file."), and so is a file
// larger than `maxSize` bytes.
int ZQOpenRegularFile(const std::string& path, uint64_t maxSize = UINT64_MAX);

// The refusal of a path that is no regular file ("It is not a regular
// file."), as the readers and the writers of outside files give it.
CZQError ZQNotRegularFileError(const std::string& path);

// Refuses, as ZQOpenRegularFile does, a path that is no regular file, by its
// status alone (for readers that open the file themselves, such as the
// database engine, whose locks a descriptor of ours would disturb).
void ZQCheckRegularFile(const std::string& path);

// The whole of a regular file of at most `maxSize` bytes.
std::vector<uint8_t> ZQReadRegularFile(const std::string& path, uint64_t maxSize);

// Reads a text file line by line: lines end with LF (a CR before it is
// dropped, unless the reader keeps every byte of the line); a line longer than `maxLine` characters is refused with its
// number, and so is a file that is (or grows while read to be) larger than
// `maxSize` bytes.
class CZQLineReader {
public:
  CZQLineReader(const std::string& path, uint64_t maxSize, size_t maxLine, bool keepCR = false);
  ~CZQLineReader();
  CZQLineReader(const CZQLineReader&) = delete;
  CZQLineReader& operator=(const CZQLineReader&) = delete;

  // The next line without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  // The number of the line ReadLine gave last (1 for the first).
  int GetLineNo() const { return m_nLineNo; }
  // The file position after the line ReadLine gave last.
  uint64_t GetPosition() const { return m_nPosition; }
  // The size of the file when it was opened.
  uint64_t GetSize() const { return m_nSize; }
  const std::string& GetPath() const { return m_strPath; }

private:
  bool Fill();

  std::string m_strPath;
  uint64_t m_nMaxSize;
  size_t m_nMaxLine;
  bool m_bKeepCR;
  int m_fd = -1;
  uint64_t m_nSize = 0;
  uint64_t m_nPosition = 0;  // of the next byte ReadLine takes
  uint64_t m_nRead = 0;      // bytes read from the file so far
  int m_nLineNo = 0;
  std::vector<char> m_buffer;
  size_t m_nBegin = 0, m_nEnd = 0;
  bool m_bEof = false;
};
