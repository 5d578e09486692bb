// Compares the structure sets of two builds, table by table and entry by
// entry, for the round-trip tests: a job version sent and got back, or
// exported to an archive and imported, builds the tables the original
// builds. What a round trip changes by design is left aside: the time
// stamps and the version number of the configuration information, and its
// version GUID where the caller allows it (an import that had to drop a
// duplicate GUID).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CZQJobData;

struct ZQBuildCompareOptions {
  bool ignoreVersionGUID = false;
};

// One readable line per difference, none when both sets are byte-equal:
//   "gSCUStatProcessInfo (CPU -, loop -) entry 5: 00 -> 10"
//   "gFPULedLookup (CPU 0, loop -) entries: 43 -> 35"
std::vector<std::string> ZQCompareBuilds(const CZQJobData& a, const CZQJobData& b,
                                         const ZQBuildCompareOptions& options = {});

// The tables of a build that hold more entries than the panel's table of
// that structure takes (its maximum), one line each: a send would refuse them.
std::vector<std::string> ZQEntriesBeyondCapacity(const CZQJobData& data);

// Builds a version on the application's database for `firmware` (byte
// order of the panel, warnings answered Continue) into `data`.
void ZQBuildForCompare(CZQJobData& data, int16_t jobID, int16_t versionNo, uint32_t firmware);

// The first lines of `diffs` (at most 40), for a failure message.
std::string ZQJoinedDiffs(const std::vector<std::string>& diffs);
