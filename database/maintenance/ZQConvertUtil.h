// Helpers of the table converters of older job databases. Internal to
// database/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CZQDatabase;
struct SZQJobTable;

// The converter's rules: it was called for its own table, the target is the
// application's main database and the source is older than the table's
// layout. A broken rule is an internal error (an assertion).
void ZQCheckConverterCall(const SZQJobTable& row, const char* table, CZQDatabase& target, CZQDatabase& source);

// The CPUs of a job version whose CPUType is one of `types`, by CPUNo.
std::vector<uint8_t> ZQCPUsOfTypes(CZQDatabase& db, int16_t jobID, int16_t versionNo, std::vector<int> types);
// The CPUs of a job version that have a [DisplayConfig] row, by CPUNo (read
// by column name, so that any layout of the table serves).
std::vector<uint8_t> ZQDisplayCPUs(CZQDatabase& db, int16_t jobID, int16_t versionNo);
// Asks a Yes/No question of the string table; No throws CZQError ZQERR_ABORTED.
void ZQAskContinue(int stringId);
