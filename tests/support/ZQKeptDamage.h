// The damaged job archives kept as test data (tests/app/data/damaged/): each
// is a sample version's archive with one damage made on purpose, aimed at
// one check of the importer, with the message its import ends with (149:
// imported whole). The tool zqkept-damage writes them again from a job
// database; the import test reads the kept files with this table.
//
// The archives of a structure stream: the version's description, then the
// objects, each led by its class tag; a structure's data begin with its
// base record (byte-swap flag 4, job 2, version 2, firmware 4, system type
// 1, valid flag 4, entry count 4, product type 2: 23 bytes) and its image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SZQKeptDamage {
  enum EKind {
    kHeader,        // `bytes` at `offset` of the base record of the first `className` object
    kImage,         // `bytes` at `offset` of its image
    kAfterImage,    // `bytes` right after its image, of `offset` bytes an entry
    kDropObject,    // the first `className` object left out
  };
  const char* file;
  const char* reaches;  // the check the damage reaches
  int16_t job, version;
  EKind kind;
  const char* className;
  size_t offset;
  std::vector<uint8_t> bytes;
  int message;  // the import's last message: 149 imported, else the error's
};

// Every kept archive this table makes.
const std::vector<SZQKeptDamage>& ZQKeptDamages();

// The structure stream of a version, as an archive entry holds it (the
// application's database is the source); empty when the export failed.
// `scratch` is a folder for the files on the way.
std::vector<uint8_t> ZQExportArchiveStream(int16_t job, int16_t version, const std::string& scratch);
// An archive of `job`'s index with `stream` as its entry.
void ZQWriteJobArchive(const std::string& path, int16_t job, int16_t version, const std::vector<uint8_t>& stream,
                       const std::string& scratch);

// Writes the kept archive of `k` to `path` from the application's database.
// Throws std::runtime_error when the damage finds nothing to aim at.
void ZQMakeKeptDamage(const SZQKeptDamage& k, const std::string& path, const std::string& scratch);
