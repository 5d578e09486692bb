// The display rows of a build without the correlation, display and
// annunciator tables: none. ZQStructSetDisplayRows.cpp takes this file's
// place once those classes are part of the program.
#include "jobmodel/ZQStructSet.h"

std::span<const ZQStructRow> ZQStructSetDisplayRows() { return {}; }
