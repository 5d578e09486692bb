/*
 * Adds one end entry to the output device limit, capped at MAX_ENTRIES.
 */
#include "structs/ZQSCU640OptDevInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU640OptDevInfo, CZQSCUOptDevInfo, CZQStruct::SCHEMA)

int CZQSCU640OptDevInfo::GetMaxEntries() const {
  const int max = LimitEntries();
  return max < MAX_ENTRIES ? max + 1 : MAX_ENTRIES;
}
