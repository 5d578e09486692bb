// The printed pages of a job version at the end of a sequence: every view
// of the version, with the three correlation reports, paginated and printed
// through the job's print iterator on a surface that records what is drawn,
// on two page sizes (a long, wide page and a short, narrow one). Oracles: no
// assertion trap and no error escapes, every page has a content line
// between its header and footer, and no text of a line runs into the next
// text of that line or past the page's edge (a name cell cut).
#pragma once

#include <cstdint>
#include <vector>

#include "tests/random/ZQRandomFinding.h"

class CZQRandomUser;

void ZQCheckPages(CZQRandomUser& user, int16_t job, int16_t version, std::vector<SZQFinding>& findings);
