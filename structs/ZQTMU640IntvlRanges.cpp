/*
 * Registers the class for archiving and sets a default range's fields to -1.
 */
#include "structs/ZQTMU640IntvlRanges.h"

ZQ_IMPLEMENT_SERIAL(CZQTMU640IntvlRanges, CZQTMUIntvlRanges, CZQStruct::SCHEMA)

void CZQTMU640IntvlRanges::SetDefault(int n) {
  for (int f = 0; f < GetGroupFields(); ++f) {
    SetField(n, true, f, -1);
    SetField(n, false, f, -1);
  }
}
