/*
 * Adds one end entry to the input device limit, capped at MAX_ENTRIES.
 */
#include "structs/ZQSCU640IptDevInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU640IptDevInfo, CZQSCUIptDevInfo, CZQStruct::SCHEMA)

int CZQSCU640IptDevInfo::GetMaxEntries() const {
  const int max = LimitEntries();
  return max < MAX_ENTRIES ? max + 1 : MAX_ENTRIES;
}
