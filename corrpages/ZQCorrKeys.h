// The 32-bit keys that the correlation pages, the correlations pane and the
// list views exchange. Every row of a page carries a row key: bits 0-7 the
// page's item kind (bit 7 set: an output-side item), the rest laid out by the
// page family. The keys of a selection are laid out by the list view that
// hands them over, per copy format.
#pragma once

#include <cstdint>
#include <optional>

#include "jobmodel/ZQNodeKeys.h"

// Copy formats of a selection (the list views' copy-format bits).
enum EZQCorrFormat : int {
  ZQ_CORRFMT_CIRCUITS = 1,
  ZQ_CORRFMT_DISPLAY_ITEMS = 2,
  ZQ_CORRFMT_STATUS = 4,
  ZQ_CORRFMT_CORRELATIONS = 8,  // rows of a page, copied
  ZQ_CORRFMT_MESSAGES = 32,
  ZQ_CORRFMT_BYPASS_GROUPS = 64,
  ZQ_CORRFMT_HAZARD_ZONES = 128,
  ZQ_CORRFMT_OUTPUT_ZONES = 512,
};

// Item kinds (low byte of a row key) of the page families.
enum EZQCorrKind : uint8_t {
  ZQ_KIND_INPUT_CKTS = 0,      // input circuit rows
  ZQ_KIND_OUTPUT_CKTS = 128,   // output circuit rows
  ZQ_KIND_PROVING_IPT = 1,
  ZQ_KIND_PROVING_OPT = 129,
  ZQ_KIND_STATUS = 6,
  ZQ_KIND_STATUS_OPT = 134,
  ZQ_KIND_HAZARD = 8,
  ZQ_KIND_OPTZN = 9,
  ZQ_KIND_OPTZN_OPT = 137,
  // The hazard-zone page of circuits has a kind of its own, so that it never
  // shares one with the output-zone page on the same sheet: a paste or an
  // exclusion list of output zones must not reach it.
  ZQ_KIND_DEVHAZ = 138,
  ZQ_KIND_NONE = 127,  // the placeholder page
};

constexpr uint32_t kZQOutputSideBit = 0x80;

constexpr uint8_t ZQRowKind(uint32_t key) { return static_cast<uint8_t>(key & 0xFF); }
constexpr bool ZQIsOutputKind(uint8_t kind) { return (kind & kZQOutputSideBit) != 0; }
// Bits 16-31 of a row key: the number of the row's item (CktNo, zone, ...).
constexpr uint32_t ZQRowNumber(uint32_t key) { return key >> 16; }

// A circuit row: CktNo in bits 16-31, the page type in bits 8-15, the kind.
constexpr uint32_t ZQCircuitRowKey(uint32_t cktNo, uint8_t type, uint8_t kind) {
  return (cktNo & 0xFFFF) << 16 | static_cast<uint32_t>(type) << 8 | kind;
}
constexpr uint8_t ZQRowType(uint32_t key) { return static_cast<uint8_t>((key >> 8) & 0xFF); }
// A circuit row of a hazard zone page: as a circuit row, with the zone role
// (CorrType) in bits 12-15 and the page type (below 16) in bits 8-11, since
// two pages of a zone ("Pre-release Signal" and "Release Signal") share kind
// and type and their rows must not be taken for each other's.
constexpr uint32_t ZQHazardRowKey(uint32_t cktNo, uint8_t type, uint8_t corrType, uint8_t kind) {
  return ZQCircuitRowKey(cktNo, static_cast<uint8_t>((corrType & 0x0F) << 4 | (type & 0x0F)), kind);
}
// A copied circuit row: in place of the CktNo (which a delete of an earlier
// circuit renumbers) bits 16-31 carry the circuit's loop and address as the
// loop-item key lays them out (bits 0-15 of ZQEncodeLoopItem); page type and
// kind stay. None when the loop or the address does not fit.
inline std::optional<uint32_t> ZQCopiedCircuitKey(uint32_t rowKey, uint32_t loop, uint32_t address) {
  const std::optional<uint32_t> item = ZQEncodeLoopItem({address, loop, 0, false});
  if (!item) return std::nullopt;
  return (*item & 0xFFFF) << 16 | (rowKey & 0xFFFF);
}
// The loop and the address a copied circuit row names (side and CktNo unset).
inline SZQLoopItem ZQCopiedCircuitOf(uint32_t copyKey) { return ZQDecodeLoopItem(copyKey >> 16); }
// A copied output-zone row: the zone's address in place of its CktNo (which
// a delete of an earlier zone renumbers); page type and kind stay, and bit
// 14 (bit 6 of the page type, which no page type uses) marks the key as a
// zone's: a zone's "Outputs" rows are output circuits of the same kind and
// type, and a key must say which of the two it names. None for an address
// out of 0-65535.
constexpr uint32_t kZQZoneCopyBit = 0x4000;
inline std::optional<uint32_t> ZQCopiedZoneKey(uint32_t rowKey, int address) {
  if (address < 0 || address > 0xFFFF) return std::nullopt;
  return static_cast<uint32_t>(address) << 16 | kZQZoneCopyBit | (rowKey & 0xFFFF);
}
inline bool ZQIsCopiedZoneKey(uint32_t copyKey) { return (copyKey & kZQZoneCopyBit) != 0; }
inline int ZQCopiedZoneAddress(uint32_t copyKey) { return static_cast<int>(copyKey >> 16); }
// A zone or status row: the value in bits 16-31, the kind.
constexpr uint32_t ZQValueRowKey(uint32_t value, uint8_t kind) { return (value & 0xFFFF) << 16 | kind; }

// Selection keys: the list views lay them out through the item codecs of
// the job model (jobmodel/ZQNodeKeys.h), and the pane and its pages read them
// through the same codecs, never by bits of their own.
// Circuits (format 1): the side and the circuit number.
inline bool ZQSelIsOutput(uint32_t key) { return ZQDecodeLoopItem(key).output; }
inline uint32_t ZQSelCktNo(uint32_t key) { return ZQDecodeLoopItem(key).cktNo; }
// The selection key of a circuit; the loop and the address only pair the
// rows of a list and may be left 0.
inline uint32_t ZQSelCircuitKey(bool output, uint32_t cktNo, uint32_t loop = 0, uint32_t address = 0) {
  return ZQEncodeLoopItem({address, loop, cktNo, output}).value_or(0);
}
// Display items (format 2): the assignment category (0 unassigned, 255
// custom) and the LED type code (the assignment value).
inline uint8_t ZQSelCategory(uint32_t key) { return static_cast<uint8_t>(ZQDisplayItemCategory(key)); }
inline uint8_t ZQSelLedType(uint32_t key) { return static_cast<uint8_t>(ZQDecodeDisplayItem(key).value); }
// Custom messages (format 32): the message type (1: messages of outputs).
inline uint8_t ZQSelMessageType(uint32_t key) { return static_cast<uint8_t>(ZQDecodeMessageItem(key).msgType); }
// Status conditions, bypass groups, hazard zones and output zones (formats
// 4, 64, 128 and 512): the item's number.
inline int ZQSelNumber(uint32_t key) { return static_cast<int>(ZQDecodeNumberedItem(key)); }
