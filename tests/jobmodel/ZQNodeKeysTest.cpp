// The item keys and the clipboard block: every field round-trips at its
// largest value, items that do not fit are refused, keys do not collide, and
// a block from outside is read only when it is whole.
#include <gtest/gtest.h>

#include <set>

#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeRegistry.h"

namespace {

// Checks the packing of tree items into 32-bit keys and of key lists into the clipboard block. An
// encoder returns an empty result when a field is too large, so the tests check for a value before
// they decode it. The later tests build blocks with ZQEncodeClipData, then pad, cut or alter the
// bytes and hand them to ZQDecodeClipData and ZQDecodeClipMarks, which must judge by the given
// size and the count inside. Small rules for key order, formats, drop effects and equal sources
// are tested in between.
TEST(ZQNodeKeys, DisplayItemRoundTripsAtEveryLimit) {
  // The first three fields are LED, frame and CPU. The limits 255, 15, 63, 31 and 255 need 8 + 4 +
  // 6 + 5 + 8 = 31 bits. One field filled at a time shows bits that leak into a neighbour; the
  // last case fills all five.
  const SZQDisplayItem cases[] = {
      {0, 0, 0, 0, 0}, {255, 0, 0, 0, 0}, {0, 13, 0, 0, 0}, {0, 15, 0, 0, 0},
      {0, 0, 63, 0, 0}, {0, 0, 0, 31, 0}, {0, 0, 0, 0, 255}, {255, 15, 63, 31, 255},
  };
  for (const auto& item : cases) {
    const auto key = ZQEncodeDisplayItem(item);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(ZQDecodeDisplayItem(*key), item);
  }
  // Frame 8 and CPU 1 are no longer the same bits.
  EXPECT_NE(ZQEncodeDisplayItem({0, 8, 0, 0, 0}), ZQEncodeDisplayItem({0, 0, 1, 0, 0}));
  // Each value here is one past the limit of its field. Cutting it off would name another item, as
  // 256 in eight bits is 0, so no key is given at all.
  EXPECT_FALSE(ZQEncodeDisplayItem({256, 0, 0, 0, 0}));
  EXPECT_FALSE(ZQEncodeDisplayItem({0, 16, 0, 0, 0}));
  EXPECT_FALSE(ZQEncodeDisplayItem({0, 0, 64, 0, 0}));
  EXPECT_FALSE(ZQEncodeDisplayItem({0, 0, 0, 32, 0}));
  EXPECT_FALSE(ZQEncodeDisplayItem({0, 0, 0, 0, 256}));
}

TEST(ZQNodeKeys, LoopItemAdderEntryMessageAndAnnunciatorRoundTrip) {
  for (const SZQLoopItem& item : {SZQLoopItem{2047, 31, 32767, true}, SZQLoopItem{1023, 16, 1500, false},
                                  SZQLoopItem{255, 0, 0, true}}) {
    const auto key = ZQEncodeLoopItem(item);
    ASSERT_TRUE(key);
    EXPECT_EQ(ZQDecodeLoopItem(*key), item);
    // The correlation pages read the circuit number in bits 16-30 and the side in bit 31.
    EXPECT_EQ(*key >> 16, item.cktNo | (item.output ? 0x8000u : 0u));
  }
  EXPECT_FALSE(ZQEncodeLoopItem({2048, 0, 0, false}));
  EXPECT_FALSE(ZQEncodeLoopItem({0, 32, 0, false}));
  EXPECT_FALSE(ZQEncodeLoopItem({0, 0, 32768, false}));

  const auto adder = ZQEncodeAdderEntry({255, 255});
  ASSERT_TRUE(adder);
  EXPECT_EQ(ZQDecodeAdderEntry(*adder), (SZQAdderEntry{255, 255}));
  EXPECT_FALSE(ZQEncodeAdderEntry({256, 0}));

  // The limits 63, 3 and 0xFFFFFF take 6 + 2 + 24 bits, which is the whole key.
  for (const SZQMessageItem& item : {SZQMessageItem{63, 3, 0xFFFFFF}, SZQMessageItem{2, 1, 65536},
                                     SZQMessageItem{0, 0, 65535}}) {
    const auto key = ZQEncodeMessageItem(item);
    ASSERT_TRUE(key);
    EXPECT_EQ(ZQDecodeMessageItem(*key), item);
  }
  // Cut to 16 bits, 65536 would become 0 and the two keys would be the same.
  EXPECT_NE(ZQEncodeMessageItem({2, 0, 65536}), ZQEncodeMessageItem({2, 0, 0}));
  EXPECT_FALSE(ZQEncodeMessageItem({64, 0, 0}));
  EXPECT_FALSE(ZQEncodeMessageItem({0, 4, 0}));
  EXPECT_FALSE(ZQEncodeMessageItem({0, 0, 0x1000000}));

  EXPECT_EQ(ZQDecodeAnnunciator(*ZQEncodeAnnunciator(255)), 255u);
  EXPECT_FALSE(ZQEncodeAnnunciator(256));
}

TEST(ZQNodeKeys, SeventyThousandKeysWithoutCollision) {
  std::set<uint32_t> messages, loops, display;
  for (uint32_t i = 0; i < 70000; ++i) {
    // The third field is i itself, so the inputs differ from each other even though the first two
    // repeat.
    messages.insert(*ZQEncodeMessageItem({i % 64, i % 2, i}));
    // The first two fields run through 2048 * 32 = 65536 pairs. From there on i / 65536 goes from
    // 0 to 1 and keeps the inputs distinct.
    loops.insert(*ZQEncodeLoopItem({i % 2048, (i / 2048) % 32, i / 65536, i % 2 == 1}));
    // LED and frame give 256 * 14 = 3584 pairs before the CPU goes up by one. 70000 items reach
    // CPU 19, well below the limit of 63.
    display.insert(*ZQEncodeDisplayItem({i % 256, (i / 256) % 14, (i / 3584) % 64, i % 32, 0}));
  }
  EXPECT_EQ(messages.size(), 70000u);
  EXPECT_EQ(loops.size(), 70000u);
  EXPECT_EQ(display.size(), 70000u);
}

TEST(ZQNodeKeys, KeysCompareThreeWay) {
  EXPECT_EQ(ZQCompareKeys(0x80000000u, 1u), 1);  // a subtraction would call this negative
  // Keys are compared as unsigned numbers. As a signed number 0xFFFFFFFF is -1 and would sort
  // before 1.
  EXPECT_EQ(ZQCompareKeys(1u, 0xFFFFFFFFu), -1);
  EXPECT_EQ(ZQCompareKeys(7u, 7u), 0);
}

TEST(ZQNodeKeys, FormatNamesLowestFormatAndDropEffects) {
  EXPECT_EQ(ZQClipFormatName(512), "ZQConfig 512");
  EXPECT_EQ(ZQClipFormatName(1), "ZQConfig 1");
  // offers(mask) returns a test for one format bit, in place of a question to a real clipboard.
  auto offers = [](uint32_t offered) { return [offered](uint32_t bit) { return (offered & bit) != 0; }; };
  // The first argument holds the accepted formats, here 9 = 8 + 1. The lowest bit that is both
  // accepted and offered wins, and 0 comes back when there is none.
  EXPECT_EQ(ZQLowestFormat(9, offers(1 | 8)), 1u);
  EXPECT_EQ(ZQLowestFormat(40, offers(8 | 32)), 8u);
  EXPECT_EQ(ZQLowestFormat(0, offers(0xFFFF)), 0u);
  EXPECT_EQ(ZQLowestFormat(16, offers(32)), 0u);
  // The second argument outranks the third, and with neither set the drop is a move. Format 0
  // gives no drop even with the second one set.
  EXPECT_EQ(ZQDropEffect(16, true, true), ZQ_PASTE_SPECIAL);
  EXPECT_EQ(ZQDropEffect(16, false, true), ZQ_PASTE_COPY);
  EXPECT_EQ(ZQDropEffect(16, false, false), ZQ_PASTE_MOVE);
  EXPECT_EQ(ZQDropEffect(0, true, false), ZQ_DROP_NONE);
}

TEST(ZQNodeKeys, ClipboardBlockRoundTripsWithPlainAndEscapedCount) {
  CZQOleClipBoardHdr header;
  header.jobID = 3;
  header.versionNo = -2;
  header.instance = 0xDEADBEEF;
  header.sourceNode = 0xFFFFFFFF;
  // 0xFFFE is the largest count written in two bytes. 0xFFFF is the mark for the long form, so
  // exactly 65535 keys already need it.
  for (size_t n : {size_t{0}, size_t{3}, size_t{0xFFFE}, size_t{0xFFFF}, size_t{70000}}) {
    std::vector<uint32_t> keys(n);
    // The odd factor gives distinct keys that also use the upper bits, so a lost or misplaced key
    // shows.
    for (size_t i = 0; i < n; ++i) keys[i] = static_cast<uint32_t>(i * 2654435761u);
    const auto block = ZQEncodeClipData(header, keys);
    const bool escaped = n >= 0xFFFF;
    // Twenty bytes of header, a count of two bytes or two plus four, then four bytes per key:
    // three keys give 20 + 2 + 12 = 34.
    ASSERT_EQ(block.size(), 20 + (escaped ? 6 : 2) + 4 * n);
    EXPECT_EQ(block[20] | (block[21] << 8), escaped ? 0xFFFF : static_cast<int>(n));
    CZQOleClipBoardHdr read;
    std::vector<uint32_t> back;
    ASSERT_TRUE(ZQDecodeClipData(block.data(), block.size(), read, back));
    EXPECT_EQ(back, keys);
    EXPECT_TRUE(read.IsSameSource(header));
    EXPECT_EQ(read.valid, 1);
  }
}

// Marks behind the keys come back one per key, also from a block padded
// with zeros; the keys read as without them. A block without marks, or with
// marks that do not fit its keys, gives none.
TEST(ZQNodeKeys, ClipboardMarksTravelBehindTheKeys) {
  CZQOleClipBoardHdr header;
  const std::vector<uint32_t> keys = {0x01020302, 0x02010003}, marks = {0x00280D0D, 0x002A0D0D};
  for (size_t padding : {size_t{0}, size_t{4096}}) {
    std::vector<uint8_t> block = ZQEncodeClipData(header, keys, marks);
    block.resize(block.size() + padding, 0);
    CZQOleClipBoardHdr read;
    std::vector<uint32_t> back;
    ASSERT_TRUE(ZQDecodeClipData(block.data(), block.size(), read, back));
    EXPECT_EQ(back, keys);
    EXPECT_EQ(ZQDecodeClipMarks(block.data(), block.size()), marks) << padding;
  }
  // The blocks hold no marks, one mark for two keys, and one mark for no keys. In their padded
  // form the zeros behind them must not be taken for marks either.
  for (const std::vector<uint8_t>& block :
       {ZQEncodeClipData(header, keys), ZQEncodeClipData(header, keys, {7}), ZQEncodeClipData(header, {}, {7})}) {
    std::vector<uint8_t> padded = block;
    padded.resize(padded.size() + 64, 0);
    EXPECT_TRUE(ZQDecodeClipMarks(block.data(), block.size()).empty());
    EXPECT_TRUE(ZQDecodeClipMarks(padded.data(), padded.size()).empty());
  }
  // With one byte missing the last mark is incomplete, and the whole set is dropped instead of
  // returning the first mark alone.
  std::vector<uint8_t> cut = ZQEncodeClipData(header, keys, marks);
  cut.resize(cut.size() - 1);
  EXPECT_TRUE(ZQDecodeClipMarks(cut.data(), cut.size()).empty());
}

TEST(ZQNodeKeys, ClipboardBlockFromOutsideIsReadOnlyWhenWhole) {
  CZQOleClipBoardHdr header;
  auto block = ZQEncodeClipData(header, {1, 2, 3});
  CZQOleClipBoardHdr read;
  std::vector<uint32_t> keys;
  EXPECT_FALSE(ZQDecodeClipData(block.data(), block.size() - 1, read, keys));  // count runs past the end
  EXPECT_TRUE(keys.empty());
  // Ten bytes do not even hold the 20-byte header.
  EXPECT_FALSE(ZQDecodeClipData(block.data(), 10, read, keys));
  auto huge = ZQEncodeClipData(header, {});
  // Bytes 20 and 21 are the count, and 0xFFFF sends the reader to the four bytes appended below,
  // 0x7FFFFFFF. At four bytes per key that exceeds 32 bits, where a size calculation could wrap to
  // a smaller number.
  huge[20] = 0xFF;
  huge[21] = 0xFF;
  huge.insert(huge.end(), {0xFF, 0xFF, 0xFF, 0x7F});  // two billion keys announced, none there
  EXPECT_FALSE(ZQDecodeClipData(huge.data(), huge.size(), read, keys));
  // The block is complete this time, so the refusal can only come from this header byte.
  block[4] = 0x9B;  // not our constant
  EXPECT_FALSE(ZQDecodeClipData(block.data(), block.size(), read, keys));
  // Trailing zeros of a block allocated in steps are ignored.
  auto padded = ZQEncodeClipData(header, {9});
  padded.resize(4096, 0);
  EXPECT_TRUE(ZQDecodeClipData(padded.data(), padded.size(), read, keys));
  // The count decides how many keys are read, not the size of the block; otherwise the padding
  // would add keys of 0.
  EXPECT_EQ(keys, std::vector<uint32_t>{9});
}

TEST(ZQNodeKeys, HeaderSameSourceIgnoresTheValidFlag) {
  CZQOleClipBoardHdr a;
  a.instance = 5;
  a.sourceNode = 9;
  CZQOleClipBoardHdr b = a;
  b.valid = 0;
  EXPECT_TRUE(a.IsSameSource(b));
  b.sourceNode = 10;
  EXPECT_FALSE(a.IsSameSource(b));
  // Restores the source node, so that the version number is the only field that can make the next
  // comparison fail.
  b = a;
  b.versionNo = 1;
  EXPECT_FALSE(a.IsSameSource(b));
}

TEST(ZQNodeRegistry, InstanceIdIsFixedAndNotZero) {
  EXPECT_NE(CZQNodeRegistry::InstanceId(), 0u);
  // Two calls must agree, so an id made anew on each call would fail.
  EXPECT_EQ(CZQNodeRegistry::InstanceId(), CZQNodeRegistry::InstanceId());
}

}  // namespace
