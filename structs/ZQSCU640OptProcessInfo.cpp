/*
 * Adds one end entry to the inherited output process limit, capped at MAX_ENTRIES.
 */
#include "structs/ZQSCU640OptProcessInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU640OptProcessInfo, CZQSCUOptProcessInfo, CZQStruct::SCHEMA)

int CZQSCU640OptProcessInfo::GetMaxEntries() const {
  const int max = CZQSCUOptProcessInfo::GetMaxEntries();
  return max < MAX_ENTRIES ? max + 1 : MAX_ENTRIES;
}
