// What a job archive does not carry of a job version. An archive holds the
// panel tables the version's build sends (the extraction of Get Job reads
// the same tables back), so rows and columns those tables have no room for
// do not come back when the archive is imported. Export Job names those the
// version holds before it writes an archive, and Get Job names those the
// job's last version held, which the version read from the panel lacks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CZQDatabase;

struct ZQArchiveLoss {
  // What the user is told, one line.
  const char* text;
  // The number of rows of a version that hold it; ?1 JobID, ?2 VersionNo.
  const char* heldSql;
  // The tables ("Table") and columns ("Table.Column") that come back
  // without it, for the round-trip test; "Table.Column cut to 15": the
  // column comes back as its first 15 characters.
  std::vector<std::string> columns;
};

// Every loss an archive of the ZQ-640 family's structure set has.
const std::vector<ZQArchiveLoss>& ZQArchiveLosses();

// The losses the version holds, in the order of the table.
std::vector<const ZQArchiveLoss*> ZQArchiveLossesOf(int16_t jobID, int16_t versionNo, CZQDatabase* db = nullptr);

// The lines of the losses, each "- text\n".
std::string ZQArchiveLossLines(const std::vector<const ZQArchiveLoss*>& losses);
