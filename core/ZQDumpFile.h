// The text file that C-source dumps and saved validation lists are written
// to. Texts arrive as UTF-8 and are written as Windows-1252, the 8-bit form
// of the panel's texts; a character without a Windows-1252 form is written
// as '?'. Lines end with a line feed. The file is closed (and flushed) when
// the object goes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class CZQDumpFile {
public:
  CZQDumpFile() = default;
  // Opens (creates or empties) the file; see Open.
  explicit CZQDumpFile(const std::string& path) { Open(path); }
  virtual ~CZQDumpFile();
  CZQDumpFile(const CZQDumpFile&) = delete;
  CZQDumpFile& operator=(const CZQDumpFile&) = delete;

  // Creates the file or empties an existing one, for writing. A FIFO, device
  // or socket at the path is refused with ZQNotRegularFileError (CZQError
  // ZQERR_FILE_ACCESS); false when the file cannot be opened otherwise (the
  // caller reports CZQError ZQERR_FILE_WRITE).
  bool Open(const std::string& path);
  bool IsOpen() const { return m_pFile != nullptr; }
  const std::string& GetPath() const { return m_strPath; }

  // Writes the first `length` bytes of the text (up to a NUL before them).
  // Length 0 writes nothing. A write error throws CZQError ZQERR_FILE_ACCESS.
  virtual void Write(const char* text, size_t length);
  void Write(std::string_view text) { Write(text.data(), text.size()); }

  // The dump context's forms: texts unchanged, numbers in decimal.
  CZQDumpFile& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  CZQDumpFile& operator<<(const char* text) { return *this << std::string_view(text ? text : ""); }
  CZQDumpFile& operator<<(long long n);
  CZQDumpFile& operator<<(int n) { return *this << static_cast<long long>(n); }
  CZQDumpFile& operator<<(unsigned n) { return *this << static_cast<long long>(n); }
  CZQDumpFile& operator<<(long n) { return *this << static_cast<long long>(n); }

  // Flushes and closes; a failure throws CZQError ZQERR_FILE_ACCESS. Closing a closed file
  // does nothing.
  void Close();

private:
  std::FILE* m_pFile = nullptr;
  std::string m_strPath;
};

// One entry line of a dumped text table: `indent` blanks, the C literal
// padded to 45 characters (the file writes one byte a character), then
// "// number: Idx offset (0xoffset)" and the line end.
std::string ZQDumpTextEntry(int indent, std::string_view literal, int number, int offset);
