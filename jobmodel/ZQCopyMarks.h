// The marks a copy keeps with the keys of items that its keys name by their
// place: a circuit by its side, loop and address, a display item by its CPU,
// frame and LED. Between the copy and the paste another item may come to
// stand at that place (another program deleted the copied circuit and added
// one at its address, or deleted a display adder before the copied item's
// frame, which this program is not told of). The mark is what the place
// showed beyond its key when it was copied; the paste takes the keys only
// while every place still shows its mark. The copy of the lists and the paste
// from the clipboard share this one definition.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jobmodel/ZQNodeDocument.h"

class CZQNodeBase;
class IZQDataObject;

// The mark of an item key of a copy format in the job version: for circuits
// the device type and the tag, for display items the LED group of the item's
// LED and its frame's type. 0 for keys of other formats and for places that
// show nothing.
uint32_t ZQCopyMarkOf(const SZQJobVersionKey& v, uint32_t format, uint32_t key);
// The 16-bit digest by which a mark tells one text (a tag, a label) from
// another.
uint32_t ZQCopyMarkDigest(const std::string& text);
// The marks of keys; empty when none of them has one.
std::vector<uint32_t> ZQCopyMarks(const SZQJobVersionKey& v, uint32_t format, const std::vector<uint32_t>& keys);
// Whether every key of a format of this file still shows the mark the copy
// kept (true without marks, and for other formats).
bool ZQCopyMarksStand(const SZQJobVersionKey& v, uint32_t format, const std::vector<uint32_t>& keys,
                      const std::vector<uint32_t>& marks);

// The data that items of a format carry onto the clipboard or into a drag:
// the header for the source node in the open job version, the keys and
// their marks. Copy and drag of a list's rows both take them from here.
std::vector<uint8_t> ZQItemsData(uint32_t format, const std::vector<uint32_t>& keys, const CZQNodeBase* source);
// How items were taken: copied onto the clipboard, which the user may paste
// long after, when the program's own deletes have numbered the later
// circuits down (a circuit number is no name of a copied circuit); or
// dragged out of a list, whose drop acts on the rows as the list showed them
// a moment before, circuit numbers and all.
enum class EZQItemsTaken { Copied, Dragged };
// Whether the keys of a format that a data object (the clipboard, a drop)
// carries still name what they named when they were taken: the one check of
// a paste and a drop before they read the items by their keys.
bool ZQItemsStand(const IZQDataObject& data, uint32_t format, const std::vector<uint32_t>& keys,
                  EZQItemsTaken taken);
