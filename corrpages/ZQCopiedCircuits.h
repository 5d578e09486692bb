// Copies of circuit rows name their circuits by side, loop and address, never
// by the circuit number: a delete of an earlier circuit renumbers the later
// ones, and a number copied before it would name another circuit after it.
// The circuit pages of every family make their copy keys here and read them
// back here at the paste.
#pragma once

#include <cstdint>
#include <optional>

#include "jobmodel/ZQNodeDocument.h"

// The copy key of a circuit row of the side in the job version; none when
// the row's circuit is not there.
std::optional<uint32_t> ZQCircuitCopyKey(const SZQJobVersionKey& v, uint32_t rowKey, bool output);
// The row key, with its circuit number of now, of the circuit of the side
// that stands at the loop and address a copy key names; none when no circuit
// of that side stands there.
std::optional<uint32_t> ZQCircuitRowOfCopy(const SZQJobVersionKey& v, uint32_t copyKey, bool output);
