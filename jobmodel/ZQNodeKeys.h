// Every key the job tree, its lists, the clipboard and the correlation pages
// exchange, in one place: the copy-format bits, paste modes, update hints,
// tree images, the 32-bit item keys (display item, loop item, adder entry,
// custom message, numbered item, annunciator) and the clipboard block
// (header, count, keys).
//
// Each item key has one codec here, and everything that packs or reads a key
// goes through it: the list views that make the rows, the nodes that delete
// and paste them, the correlations pane and its pages that read a selection,
// the Linked Display Items dialog and the correlation reports. Nothing else
// shifts or masks the bits of an item key.
//
// Item keys never leave this process (the clipboard block carries them only
// between windows of one running program, see ZQNodeRegistry.h), so their
// layout is ours: each field is wide enough for the largest number a product
// allows. An item that does not fit is refused (no key), never truncated.
// Keys compare three-way (ZQCompareKeys), never by subtraction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Copy formats: one bit per kind of content.
enum EZQCopyFormat : uint32_t {
  ZQ_CF_LOOP_CIRCUITS = 1,
  ZQ_CF_DISPLAY_ITEMS = 2,
  ZQ_CF_SYSTEM_STATUS = 4,
  ZQ_CF_CORRELATIONS = 8,
  ZQ_CF_TREE_NODE = 16,
  ZQ_CF_CUSTOM_MESSAGES = 32,
  ZQ_CF_BYPASS_GROUPS = 64,
  ZQ_CF_HAZARD_ZONES = 128,
  ZQ_CF_ANNUNCIATORS = 256,
  ZQ_CF_OUTPUT_ZONES = 512,
  ZQ_CF_TOP = ZQ_CF_OUTPUT_ZONES,
};

// The registered clipboard format name of a format bit: "ZQConfig <bit>".
std::string ZQClipFormatName(uint32_t formatBit);
// The lowest bit of `mask` for which `offered(bit)` is true; 0 when none.
template <class Offered>
uint32_t ZQLowestFormat(uint32_t mask, Offered offered) {
  for (uint32_t bit = 1; bit != 0 && bit <= ZQ_CF_TOP; bit <<= 1)
    if ((mask & bit) && offered(bit)) return bit;
  return 0;
}

// Paste modes, which are also the drop effects.
enum EZQPasteMode : int { ZQ_DROP_NONE = 0, ZQ_PASTE_COPY = 1, ZQ_PASTE_MOVE = 2, ZQ_PASTE_SPECIAL = 4 };
// The drop effect of a drop with the keys held: Shift links (Paste Special),
// else Ctrl copies, else the items move. None when no format was found.
int ZQDropEffect(uint32_t foundFormat, bool shift, bool ctrl);

// Hints of the job document's view updates.
enum EZQUpdateHint : long { ZQ_HINT_ALL = 0, ZQ_HINT_NODE_CHANGED = 1, ZQ_HINT_NODE_REMOVED = 3, ZQ_HINT_NODE_REWALK = 4 };

// Images of the job tree's items, which are also the tree build's modes.
enum EZQTreeMode : int { ZQ_TREE_SECONDARY = 1, ZQ_TREE_PRIMARY_DIFF = 2, ZQ_TREE_NORMAL = 4 };

// -1, 0 or 1.
int ZQCompareKeys(uint32_t a, uint32_t b);
int ZQCompareInts(long long a, long long b);

// ---- display item: LED 8 bits, frame 4, CPU 6, assignment kind 5, value 8 ----
// The selection key of display items (copy format 2) and the row key of the
// display adder's list. Annunciators are CPUs 33-62 and adders reach frame
// 13, so the CPU and the frame are kept whole.
struct SZQDisplayItem {
  uint32_t led = 0;      // 0-255, the item's first LED
  uint32_t frame = 0;    // 0-15 (adders end at frame 13)
  uint32_t cpu = 0;      // 0-63
  uint32_t kind = 0;     // 0-31: assignment kind (0 unassigned, 31 custom)
  uint32_t value = 0;    // 0-255: assignment value
  bool operator==(const SZQDisplayItem&) const = default;
};
std::optional<uint32_t> ZQEncodeDisplayItem(const SZQDisplayItem& item);
SZQDisplayItem ZQDecodeDisplayItem(uint32_t key);
// Assignment categories (0 unassigned, 1-17, 255 custom) as the key's kind
// field holds them: the custom category is kind 31.
constexpr uint32_t kZQDisplayCustomCategory = 255;
constexpr uint32_t kZQDisplayCustomKind = 31;
constexpr uint32_t ZQDisplayKindOfCategory(uint32_t category) {
  return category == kZQDisplayCustomCategory ? kZQDisplayCustomKind : category;
}
constexpr uint32_t ZQDisplayCategoryOfKind(uint32_t kind) {
  return kind == kZQDisplayCustomKind ? kZQDisplayCustomCategory : kind;
}
// The assignment category of a display item key (0: unassigned).
uint32_t ZQDisplayItemCategory(uint32_t key);

// ---- loop item: address 11 bits, loop 5, CktNo 15, output 1 ----
// The selection key of circuits (copy format 1) and the row key of the loop
// list: the circuit number in bits 16-30 and the side in bit 31, where the
// correlation pages read them; the loop and the address below. Loops run to
// 31, addresses (virtual addresses included) to 1023.
struct SZQLoopItem {
  uint32_t address = 0;  // 0-2047: [DevAddr], or the circuit index on hardwired loops
  uint32_t loop = 0;     // 0-31
  uint32_t cktNo = 0;    // 0-32767
  bool output = false;   // an [OutputCircuits] row
  bool operator==(const SZQLoopItem&) const = default;
};
std::optional<uint32_t> ZQEncodeLoopItem(const SZQLoopItem& item);
SZQLoopItem ZQDecodeLoopItem(uint32_t key);

// ---- adder entry of a hardwired loop: adder number 8 bits, loop 8 ----
struct SZQAdderEntry {
  uint32_t adderNo = 0;  // 0-255
  uint32_t loop = 0;     // 0-255
  bool operator==(const SZQAdderEntry&) const = default;
};
std::optional<uint32_t> ZQEncodeAdderEntry(const SZQAdderEntry& entry);
SZQAdderEntry ZQDecodeAdderEntry(uint32_t key);

// ---- custom message: CPU 6 bits, message type 2, MsgNo 24 ----
// The selection key of custom messages (copy format 32) and the row key of
// their list. Message numbers are 32-bit and never reused, so the number
// keeps 24 bits.
struct SZQMessageItem {
  uint32_t cpu = 0;      // 0-63
  uint32_t msgType = 0;  // 0-3: 0 input circuits, 1 output circuits
  uint32_t msgNo = 0;    // 0-16777215
  bool operator==(const SZQMessageItem&) const = default;
};
std::optional<uint32_t> ZQEncodeMessageItem(const SZQMessageItem& item);
SZQMessageItem ZQDecodeMessageItem(uint32_t key);

// ---- numbered item: status condition, bypass group, hazard zone, output zone ----
// The selection keys of copy formats 4, 64, 128 and 512 (and the row keys of
// their lists) are the item's number itself: the status, the group number,
// the zone number, the output zone's circuit number.
std::optional<uint32_t> ZQEncodeNumberedItem(int number);
uint32_t ZQDecodeNumberedItem(uint32_t key);

// ---- annunciator: the CPU number in the low byte ----
std::optional<uint32_t> ZQEncodeAnnunciator(uint32_t cpu);
uint32_t ZQDecodeAnnunciator(uint32_t key);

// ---- the clipboard block ----
// The header that precedes the keys: which job version, which program and
// which source node (a registry id, never an address) they come from.
struct CZQOleClipBoardHdr {
  static constexpr int32_t kMagic = 0x9A;
  static constexpr size_t kSize = 20;
  int16_t jobID = static_cast<int16_t>(0x8000);
  int16_t versionNo = static_cast<int16_t>(0x8000);
  int32_t magic = kMagic;
  uint32_t instance = 0;  // the writing program's random instance id
  uint32_t sourceNode = 0;  // registry id of the source node; 0 = none
  int32_t valid = 1;      // 0 once the source was deleted or moved
  // Equal job version, constant, instance and source; the valid flag is not compared.
  bool IsSameSource(const CZQOleClipBoardHdr& other) const;
};

// Header, the archive count (16 bits, or 0xFFFF and 32 bits from 0xFFFF
// keys on) and the keys, little-endian. Behind the keys a block may carry
// one mark per key: what its item showed beyond the key when it was copied
// (the count again, 32 bits, then the marks), so that a paste can tell
// whether the key still names that item. Readers of the keys pass over it.
std::vector<uint8_t> ZQEncodeClipData(const CZQOleClipBoardHdr& header, const std::vector<uint32_t>& keys,
                                      const std::vector<uint32_t>& marks = {});
// Reads a block back; false (and nothing read) when it is short, its count
// runs past its end or its constant is wrong: data from outside the program
// are never trusted.
bool ZQDecodeClipData(const uint8_t* data, size_t size, CZQOleClipBoardHdr& header, std::vector<uint32_t>& keys);
// The marks behind the keys of a block; empty when it carries none (or
// none that fit its keys).
std::vector<uint32_t> ZQDecodeClipMarks(const uint8_t* data, size_t size);
