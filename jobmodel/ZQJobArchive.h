// Job archive files (*.zq7Job): one job version per archive, its structure
// stream (CZQJobData) compressed as entry 0 behind an index record that
// describes the job. The Export Job and Import Job commands go through here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CZQJobData;

struct ZQJobArchiveImport {
  // The New Job Version dialog's texts.
  std::string comments;
  std::string changedBy;
  // Whether the product type of the archive may be imported for its brand;
  // none: every product.
  std::function<bool(int productType, int brand)> isProductEnabled;
  // Question 811 (the version exists already): true keeps going without the
  // version's GUID; none answers Yes.
  std::function<bool(const std::string& description, int16_t job, int16_t version)> askDuplicate;
};

struct ZQJobArchiveResult {
  bool imported = false;
  int16_t jobID = 0;
  int16_t versionNo = 0;
  // What the import left out of the new version because it names rows the
  // archive does not carry, one line each.
  std::vector<std::string> warnings;
};

// Writes the archive of a job version at `path`; false when the user stopped
// at the warnings. A file at `path` is replaced only by a whole archive: an
// error or a stop leaves it as it was (see CZQFileReplacer for the refusals).
bool ZQExportJobArchiveFile(CZQJobData& data, int16_t jobID, int16_t versionNo, const std::string& path);

// Imports the archive's version into a new version (of the job with the
// archive's job GUID and product, else of a new job) in one transaction;
// on any error nothing of it stays in the database and the error passes on.
// An archive carries only the tables its product's panel is sent: rows of
// the new version that name rows of other tables (hazard-zone members,
// switch inputs) are left out, so that every command can use the version.
// An archive that is no regular file, or whose data expand beyond what a
// job can hold, is refused (CZQError 13).
ZQJobArchiveResult ZQImportJobArchiveFile(CZQJobData& data, const std::string& path,
                                          const ZQJobArchiveImport& options);
