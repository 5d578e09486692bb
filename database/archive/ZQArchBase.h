// An archive file: a header with the MD5 digest of the whole file, a table
// of fixed-size index records (one per entry, then an end record), and the
// entries' gzip streams back to back. See CZQArchHeader and the archive
// types' index records for the byte layouts.
//
// Writing: Create, then for each entry fill the index record and AddFile,
// then Close. The archive is written beside the requested name and renamed
// onto it by Close, so a failed write never leaves a partial archive there.
// Reading: Open, then GetEntry and the index record's getters, and
// ExtractEntry for the data. Any structural fault of a file being read is
// CZQError ZQERR_CORRUPT_ARCHIVE; file-system faults are CZQError ZQERR_FILE_ACCESS.
#pragma once

#include <cstdint>
#include <string>

#include "database/archive/ZQArchHeader.h"
#include "database/archive/ZQArchIdxBase.h"
#include "platform/fileio/ZQPosixFile.h"
#include "platform/fileio/ZQTempFile.h"

class CZQArchBase {
public:
  enum : int { kModeNone = 0, kModeWrite = 2 };

  CZQArchBase() = default;
  CZQArchBase(const CZQArchBase&) = delete;
  CZQArchBase& operator=(const CZQArchBase&) = delete;

  // Reads and checks the index after the header; returns the entry count.
  virtual int IndexValidate() = 0;
  // Whether the archive type passes through an enciphering step on open.
  virtual bool IsEnciphered() const = 0;
  // An archive still open for writing is abandoned (nothing is left under
  // its name); derived types finish it first when they can.
  virtual ~CZQArchBase();
  // The archive type's index record.
  virtual CZQArchIdxBase* GetIndex() = 0;
  // The type byte the header must carry.
  virtual uint8_t GetArchiveType() const = 0;

  // Starts a new archive at `path` for writing.
  void Create(const std::string& path);
  // Compresses the file into the archive as the next entry, with the index
  // record as the caller filled it.
  void AddFile(const std::string& file);
  // Finishes an archive open for writing; does nothing otherwise.
  void Close();
  // Opens an existing archive for reading; returns its number of entries.
  int Open(const std::string& path);
  // Reads the index record of entry n (from 0) into the index object;
  // returns the record size.
  int GetEntry(int n);
  // Expands entry n into a new private temporary file and returns its path;
  // the caller deletes the file. An entry that expands to more than
  // `maxBytes` is not expanded: the result is empty.
  std::string ExtractEntry(int n, uint64_t maxBytes = UINT64_MAX);
  // Computes the file's MD5 digest (see the .cpp for the block rule) and
  // stores it in the header (false) or compares it with the stored one
  // (true; a difference is CZQError ZQERR_CORRUPT_ARCHIVE).
  void HashFile(bool verify);
  // The path of a new, empty, uniquely named private file with the prefix
  // "~zq" in the program's temporary folder.
  static std::string MakeTempFile();

  int GetMode() const { return m_nMode; }
  int GetEntryCount() const { return m_nEntries; }
  const CZQArchHeader& GetHeader() const { return m_header; }
  const std::string& GetFilePath() const { return m_strPath; }
  const std::string& GetFileName() const { return m_strName; }

protected:
  // For types that are enciphered: makes a plain copy of the archive file at
  // `path` and returns it open for reading. The override deletes the copy's
  // name as soon as it is open, so the copy goes with the descriptor.
  virtual CZQPosixFile MakePlainCopy(const std::string& path);
  // For types that are enciphered: encodes the finished plain archive in
  // `file` in place (the length stays) before it takes its name.
  virtual void EncipherInPlace(CZQPosixFile& file);

  // Reads one record of the index object's size at the current position of
  // the archive file; false when the file ends first.
  bool ReadRecord(CZQArchIdxBase& index);
  // CZQError ZQERR_CORRUPT_ARCHIVE naming the archive's file.
  [[noreturn]] void ThrowCorrupt() const;
  // Drops an archive being written: its files are deleted, mode 0.
  void AbandonWrite() noexcept;

  CZQArchHeader m_header;
  CZQPosixFile m_dataTemp;         // writing: the data area so far
  CZQFileRemover m_dataTempRemover;
  int m_nMode = kModeNone;
  CZQPosixFile m_file;             // the archive file (writing: beside its name)
  CZQFileRemover m_fileRemover;    // writing: the file beside the name
  int m_nEntries = 0;
  // Writing: bytes in the data area so far. Reading: the data area's offset.
  uint64_t m_nDataSize = 0;
  uint64_t m_nFileSize = 0;        // reading: the archive file's length
  std::string m_strPath;
  std::string m_strName;

private:
  void ReadHeader(CZQArchHeader& header);
  void WriteIndexRecord(int slot);
};
