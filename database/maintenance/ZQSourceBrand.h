// The brand of a job that comes from another job database (Import Job,
// Restore Database).
#pragma once

#include <cstdint>

class CZQDatabase;

// The brand a job read from `source` takes in this database: the one its
// [Jobs] row names (`stored`), or, for a database older than the brand
// column, the brand this program runs with, so that the job can be opened.
int16_t ZQSourceJobBrand(CZQDatabase& source, int16_t stored);
