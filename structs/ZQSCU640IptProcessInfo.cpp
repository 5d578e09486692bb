/*
 * Adds one end entry to the inherited input process limit, capped at MAX_ENTRIES.
 */
#include "structs/ZQSCU640IptProcessInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU640IptProcessInfo, CZQSCUIptProcessInfo, CZQStruct::SCHEMA)

int CZQSCU640IptProcessInfo::GetMaxEntries() const {
  const int max = CZQSCUIptProcessInfo::GetMaxEntries();
  return max < MAX_ENTRIES ? max + 1 : MAX_ENTRIES;
}
