// The product limit that applies to one job version, for record sets that
// check a count before they add a row.
#pragma once

#include <cstdint>

class CZQDatabase;

// The limit `limitId` (ZQLimit::...) for the product type of job `jobID` and
// the [Options].[SystemType] of its version `versionNo` (0x8000: the latest),
// at the product's default firmware version. A version that cannot be found
// is an assertion, and the lookup then runs with product and system type 255.
// The answer may be CZQProductLimits::NO_LIMIT: callers skip their check then.
int ZQGetVersionLimit(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, int limitId);
