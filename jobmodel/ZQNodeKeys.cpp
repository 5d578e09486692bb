/*
 * Packs the numbers that name an item into one 32-bit key and unpacks them again, and writes and
 * reads the byte block that carries such keys over the clipboard. The encoders go through one
 * table of field positions and a shared packer that refuses a value too wide for its field, while
 * the decoders read the same table, so both directions agree. The block functions put bytes in
 * order by shifting, independent of the machine's byte order. Reading checks the size before each
 * access, and marks are looked for only after the keys have been read successfully.
 */
#include "jobmodel/ZQNodeKeys.h"

namespace {

// One field of a key: its first bit and its width.
struct SField {
  unsigned shift;
  unsigned bits;
  // The 32-bit case stands apart because shifting a 32-bit value by 32 is undefined.
  uint32_t Max() const { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u; }
  uint32_t Get(uint32_t key) const { return (key >> shift) & Max(); }
};

// Packs values into fields; false when one does not fit.
bool Pack(std::initializer_list<std::pair<SField, uint32_t>> fields, uint32_t& key) {
  // On failure the key may hold the fields packed so far, so the result counts only when true is
  // returned; Packed hides this by returning nullopt.
  key = 0;
  for (const auto& [field, value] : fields) {
    if (value > field.Max()) return false;
    key |= value << field.shift;
  }
  return true;
}

// Fields of one key must not overlap, since Pack merges them with OR and does not check. These add
// up to 31 bits, so bit 31 stays 0.
constexpr SField kDispLed{0, 8}, kDispFrame{8, 4}, kDispCpu{12, 6}, kDispKind{18, 5}, kDispValue{23, 8};
// All 32 bits are in use: address 5, loop 2, circuit 7 on the output side gives 0x80071005.
constexpr SField kLoopAddr{0, 11}, kLoopLoop{11, 5}, kLoopCkt{16, 15}, kLoopOutput{31, 1};
// Bits 8 to 15 stay unused: adder 2 on loop 3 is 0x00030002.
constexpr SField kAdderNo{0, 8}, kAdderLoop{16, 8};
constexpr SField kMsgCpu{0, 6}, kMsgType{6, 2}, kMsgNo{8, 24};
constexpr SField kAnnunCpu{0, 8};

std::optional<uint32_t> Packed(std::initializer_list<std::pair<SField, uint32_t>> fields) {
  uint32_t key = 0;
  if (!Pack(fields, key)) return std::nullopt;
  return key;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift, as a high byte of 0x80 or more would not
  // fit a signed int. No length is passed, so callers check the bounds first.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::string ZQClipFormatName(uint32_t formatBit) { return "ZQConfig " + std::to_string(formatBit); }

int ZQDropEffect(uint32_t foundFormat, bool shift, bool ctrl) {
  if (foundFormat == 0) return ZQ_DROP_NONE;
  // Shift is tested first, so it wins when Ctrl is held too.
  if (shift) return ZQ_PASTE_SPECIAL;
  return ctrl ? ZQ_PASTE_COPY : ZQ_PASTE_MOVE;
}

int ZQCompareKeys(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int ZQCompareInts(long long a, long long b) { return a < b ? -1 : (a > b ? 1 : 0); }

std::optional<uint32_t> ZQEncodeDisplayItem(const SZQDisplayItem& item) {
  return Packed({{kDispLed, item.led}, {kDispFrame, item.frame}, {kDispCpu, item.cpu}, {kDispKind, item.kind},
                 {kDispValue, item.value}});
}
SZQDisplayItem ZQDecodeDisplayItem(uint32_t key) {
  return {kDispLed.Get(key), kDispFrame.Get(key), kDispCpu.Get(key), kDispKind.Get(key), kDispValue.Get(key)};
}

// Kind 31 comes back as category 255, which would not fit the 5-bit field itself.
uint32_t ZQDisplayItemCategory(uint32_t key) { return ZQDisplayCategoryOfKind(kDispKind.Get(key)); }

std::optional<uint32_t> ZQEncodeLoopItem(const SZQLoopItem& item) {
  return Packed({{kLoopAddr, item.address}, {kLoopLoop, item.loop}, {kLoopCkt, item.cktNo},
                 {kLoopOutput, item.output ? 1u : 0u}});
}
SZQLoopItem ZQDecodeLoopItem(uint32_t key) {
  return {kLoopAddr.Get(key), kLoopLoop.Get(key), kLoopCkt.Get(key), kLoopOutput.Get(key) != 0};
}

std::optional<uint32_t> ZQEncodeAdderEntry(const SZQAdderEntry& entry) {
  return Packed({{kAdderNo, entry.adderNo}, {kAdderLoop, entry.loop}});
}
SZQAdderEntry ZQDecodeAdderEntry(uint32_t key) { return {kAdderNo.Get(key), kAdderLoop.Get(key)}; }

std::optional<uint32_t> ZQEncodeMessageItem(const SZQMessageItem& item) {
  return Packed({{kMsgCpu, item.cpu}, {kMsgType, item.msgType}, {kMsgNo, item.msgNo}});
}
SZQMessageItem ZQDecodeMessageItem(uint32_t key) { return {kMsgCpu.Get(key), kMsgType.Get(key), kMsgNo.Get(key)}; }

std::optional<uint32_t> ZQEncodeNumberedItem(int number) {
  if (number < 0) return std::nullopt;
  return static_cast<uint32_t>(number);
}
uint32_t ZQDecodeNumberedItem(uint32_t key) { return key; }

std::optional<uint32_t> ZQEncodeAnnunciator(uint32_t cpu) { return Packed({{kAnnunCpu, cpu}}); }
uint32_t ZQDecodeAnnunciator(uint32_t key) { return kAnnunCpu.Get(key); }

bool CZQOleClipBoardHdr::IsSameSource(const CZQOleClipBoardHdr& other) const {
  return jobID == other.jobID && versionNo == other.versionNo && magic == other.magic &&
         instance == other.instance && sourceNode == other.sourceNode;
}

std::vector<uint8_t> ZQEncodeClipData(const CZQOleClipBoardHdr& header, const std::vector<uint32_t>& keys,
                                      const std::vector<uint32_t>& marks) {
  std::vector<uint8_t> out;
  // The 10 spare bytes cover the longest key count (6) and the count of the marks (4).
  out.reserve(CZQOleClipBoardHdr::kSize + 10 + 4 * (keys.size() + marks.size()));
  Put16(out, static_cast<uint16_t>(header.jobID));
  Put16(out, static_cast<uint16_t>(header.versionNo));
  Put32(out, static_cast<uint32_t>(header.magic));
  Put32(out, header.instance);
  Put32(out, header.sourceNode);
  Put32(out, static_cast<uint32_t>(header.valid));
  // 0xFFFF is the escape value, so 65534 keys still take the short count and 65535 the long one.
  if (keys.size() < 0xFFFF) {
    Put16(out, static_cast<uint16_t>(keys.size()));
  } else {
    Put16(out, 0xFFFF);
    Put32(out, static_cast<uint32_t>(keys.size()));
  }
  for (uint32_t key : keys) Put32(out, key);
  // Marks go only with a mark for every key.
  if (!marks.empty() && marks.size() == keys.size()) {
    Put32(out, static_cast<uint32_t>(marks.size()));
    for (uint32_t mark : marks) Put32(out, mark);
  }
  return out;
}

bool ZQDecodeClipData(const uint8_t* data, size_t size, CZQOleClipBoardHdr& header, std::vector<uint32_t>& keys) {
  keys.clear();
  if (!data || size < CZQOleClipBoardHdr::kSize + 2) return false;
  CZQOleClipBoardHdr h;
  h.jobID = static_cast<int16_t>(Get16(data));
  h.versionNo = static_cast<int16_t>(Get16(data + 2));
  h.magic = static_cast<int32_t>(Get32(data + 4));
  h.instance = Get32(data + 8);
  h.sourceNode = Get32(data + 12);
  h.valid = static_cast<int32_t>(Get32(data + 16));
  if (h.magic != CZQOleClipBoardHdr::kMagic) return false;
  size_t pos = CZQOleClipBoardHdr::kSize;
  size_t count = Get16(data + pos);
  pos += 2;
  if (count == 0xFFFF) {
    if (size < pos + 4) return false;
    count = Get32(data + pos);
    pos += 4;
  }
  // Dividing the remaining bytes avoids the overflow that multiplying the count could cause; with
  // 10 bytes left, at most 2 keys pass. Bytes left over are allowed, as marks may follow.
  if (count > (size - pos) / 4) return false;
  keys.reserve(count);
  for (size_t i = 0; i < count; ++i, pos += 4) keys.push_back(Get32(data + pos));
  // Assigned last, so a refused block leaves the caller's header as it was, though the key list is
  // already cleared.
  header = h;
  return true;
}

std::vector<uint32_t> ZQDecodeClipMarks(const uint8_t* data, size_t size) {
  CZQOleClipBoardHdr header;
  std::vector<uint32_t> keys;
  if (!ZQDecodeClipData(data, size, header, keys)) return {};
  // Where the keys end, as the encoder lays out the count.
  const size_t pos = CZQOleClipBoardHdr::kSize + (keys.size() < 0xFFFF ? 2 : 6) + 4 * keys.size();
  // Zeros behind the block (a clipboard's allocation in steps) are no marks.
  if (keys.empty() || size - pos < 4 + 4 * keys.size() || Get32(data + pos) != keys.size()) return {};
  std::vector<uint32_t> marks;
  marks.reserve(keys.size());
  // With 3 keys, pos is 20 + 2 + 12 = 34: the mark count stands there and the first mark at 38.
  for (size_t i = 0; i < keys.size(); ++i) marks.push_back(Get32(data + pos + 4 + 4 * i));
  return marks;
}
