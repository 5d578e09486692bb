// The faults the random user finds that are known and being mended
// elsewhere. A finding that matches one is counted under its point and the
// sequence ends there without failing, so that the known case does not hide
// what else the sequences would find. The list is kept in
// ZQRandomKnown.cpp, one row per case; a row goes once its mend is in.
#pragma once

#include <string>
#include <vector>

struct SZQFinding;
struct SZQStep;

// The point of the known fault the finding matches, after the steps of its
// sequence (those run up to the finding); empty when none matches.
std::string ZQKnownFaultOf(const SZQFinding& finding, const std::vector<SZQStep>& steps);
