// A file descriptor with the file operations the archives need. Every
// failure of the system is thrown as CZQError ZQERR_FILE_ACCESS ("Error accessing file")
// with the file's path and the system's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CZQPosixFile {
public:
  CZQPosixFile() = default;
  ~CZQPosixFile();
  CZQPosixFile(CZQPosixFile&& other) noexcept;
  CZQPosixFile& operator=(CZQPosixFile&& other) noexcept;
  CZQPosixFile(const CZQPosixFile&) = delete;
  CZQPosixFile& operator=(const CZQPosixFile&) = delete;

  // Opens an existing regular file for reading; anything else (a directory,
  // device, FIFO or socket) is refused with CZQError ZQERR_FILE_ACCESS.
  void OpenRead(const std::string& path);
  // Creates (or truncates) a file for writing; a new file gets mode 0666
  // less the umask. A symbolic link at the path is refused.
  void OpenWrite(const std::string& path);
  // Takes over an open descriptor.
  void Attach(int fd, const std::string& path);

  bool IsOpen() const { return m_fd >= 0; }
  int GetFd() const { return m_fd; }
  const std::string& GetPath() const { return m_strPath; }

  // Reads up to `size` bytes, fewer only at the end of the file.
  size_t Read(void* buffer, size_t size);
  // Writes all `size` bytes.
  void Write(const void* buffer, size_t size);
  void Seek(uint64_t position);
  uint64_t GetPosition() const;
  uint64_t GetLength() const;
  void SetLength(uint64_t length);
  // Copies `count` bytes from the current position of `source` to the
  // current position of this file; a short source is a CZQError ZQERR_FILE_ACCESS unless
  // `shortCount` receives the number of bytes copied.
  void CopyFrom(CZQPosixFile& source, uint64_t count, uint64_t* shortCount = nullptr);

  // Closes and reports a failure of the close itself.
  void Close();
  // Closes without reporting anything (clean-up paths).
  void Abandon() noexcept;

  [[noreturn]] void ThrowError(int err) const;

private:
  int m_fd = -1;
  std::string m_strPath;
};
