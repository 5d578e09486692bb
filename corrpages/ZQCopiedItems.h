// Copies of circuit rows name their circuits by side, loop and address, and
// copies of output-zone rows their zones by address, never by the number: a
// delete of an earlier circuit or zone renumbers the later ones, and a number
// copied before it would name another item after it. The pages of every
// family make their copy keys here and read them back here at the paste.
// Each copied row also keeps a mark of what its place showed (a circuit's
// device type and tag, a zone's type and label), so that a paste after
// another item came to stand there is refused.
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

// The mark a copy keeps of a circuit row of the side (ZQCopyMarks.h): what
// the circuit's loop and address show beyond them; 0 when the row's circuit
// is not there.
uint32_t ZQCircuitCopyMark(const SZQJobVersionKey& v, uint32_t rowKey, bool output);

// The copy key of an output-zone row in the job version; none when its zone
// is not there.
std::optional<uint32_t> ZQZoneCopyKey(const SZQJobVersionKey& v, uint32_t rowKey);
// The row key, with its CktNo of now, of the one output zone at the address a
// copy key names; none when no zone, or more than one, has that address.
std::optional<uint32_t> ZQZoneRowOfCopy(const SZQJobVersionKey& v, uint32_t copyKey);
// The mark a copy keeps of an output-zone row: the zone's process type and
// its tag as the pages show it; 0 when the row's zone is not there.
uint32_t ZQZoneCopyMark(const SZQJobVersionKey& v, uint32_t rowKey);
