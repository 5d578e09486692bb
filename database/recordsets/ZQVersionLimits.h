// The product limit that applies to one job version, for record sets that
// check a count before they add a row.
#pragma once

#include <cstdint>

class CZQDatabase;

// The limit `limitId` (ZQLimit::...) for the product type of job `jobID` and
// the [Options].[SystemType] of its version `versionNo` (0x8000: the latest),
// at the product's default firmware version. Answers as
// CZQJobInfo(jobID, versionNo).GetLimit(limitId) does: a version that cannot
// be found is an assertion, and the lookup then runs with product and system
// type 255; a version without [Options] row is an assertion, and the lookup
// runs with its job's product type and system type 255.
// The answer may be CZQProductLimits::NO_LIMIT: callers skip their check then.
int ZQGetVersionLimit(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int limitId);

// The one rule behind ZQGetVersionLimit and CZQJobInfo::GetLimit: the limit
// of a selected version (`selected`) whose job has `productType` and whose
// [Options] row has `systemType` (255: none). A version that is not selected
// or has system type 255 is an internal error (assertion); the lookup then
// runs with what is known (product type 255 when not selected).
int ZQVersionLimit(bool selected, int productType, int systemType, int limitId);
