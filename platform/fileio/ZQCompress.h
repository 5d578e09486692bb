// One gzip file stream (zlib): compresses a file into a gzip stream and
// expands it again. Faults of the stream and of the files are CZQError
// ZQERR_FILE_ACCESS with the file as location and, as info, the call that
// failed and why ("gzread: invalid block type").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CZQCompress {
public:
  CZQCompress() = default;
  ~CZQCompress();  // closes an open stream without reporting
  CZQCompress(const CZQCompress&) = delete;
  CZQCompress& operator=(const CZQCompress&) = delete;

  // Opens a gzip stream on `path`: writing ("wb", default compression;
  // the file is created or truncated) or reading ("rb").
  void Open(const std::string& path, bool write);
  // Reads up to `size` expanded bytes; 0 at the end of the stream.
  int Read(void* buffer, unsigned size);
  // Writes `size` bytes (at least one) into the stream.
  int Write(const void* buffer, unsigned size);
  // Finishes the stream: a write stream is flushed, a read stream that
  // ended early (truncated data) is a fault.
  void Close();
  bool IsOpen() const { return m_pFile != nullptr; }

  // Compresses `source` into a gzip stream in `target`.
  static void CompressFile(const std::string& source, const std::string& target);
  // Expands the gzip stream in `source` into `target` (created or truncated).
  // False, as soon as it shows, when the stream expands to more than
  // `maxBytes`: `target` then holds a part and is the caller's to delete.
  static bool ExpandFile(const std::string& source, const std::string& target,
                         uint64_t maxBytes = UINT64_MAX);

private:
  [[noreturn]] void ThrowStreamError(const char* call);

  void* m_pFile = nullptr;  // gzFile
  bool m_bWrite = false;
  std::string m_strPath;
};
