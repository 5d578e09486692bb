/*
 * Picks the brand for an incoming job by the columns its source has.
 */
#include "database/maintenance/ZQSourceBrand.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"

int16_t ZQSourceJobBrand(CZQDatabase& source, int16_t stored) {
  return source.HasProductColumns() ? stored : theApp.GetBrand();
}
