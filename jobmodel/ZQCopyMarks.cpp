/*
 * Works out a 32-bit mark for each copied item key from what the database shows at the item's
 * place, and compares it again at the paste or drop. ZQItemsData packs keys and marks into the
 * outgoing data; ZQItemsStand reads the marks back and recomputes them through the same
 * ZQCopyMarkOf, so both ends depend on one bit layout. Both use the job version that is open when
 * they are called. A database error while copying gives up the marks, but during the check it
 * passes on to the caller.
 */
#include "jobmodel/ZQCopyMarks.h"

#include <algorithm>
#include <string>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/ZQRecordset.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoException.h"

namespace {

template <class Set>
uint32_t CircuitMark(const SZQJobVersionKey& v, const SZQLoopItem& item) {
  Set set;
  if (!set.OpenLoop(v.jobID, v.versionNo, static_cast<uint8_t>(item.loop), "",
                    ZQFormat("DevAddr = %i", static_cast<int>(item.address))))
    return 0;
  // Device type in the high half, tag digest in the low half: type 3 with digest 0x1234 gives
  // 0x00031234.
  return static_cast<uint32_t>(static_cast<uint16_t>(set.m_DevType)) << 16 | ZQCopyMarkDigest(set.m_Tag);
}

// The number of the circuit at the item's place; -1 when none stands there.
template <class Set>
int CircuitNumberAt(const SZQJobVersionKey& v, const SZQLoopItem& item) {
  Set set;
  if (!set.OpenLoop(v.jobID, v.versionNo, static_cast<uint8_t>(item.loop), "",
                    ZQFormat("DevAddr = %i", static_cast<int>(item.address))))
    return -1;
  return set.m_CktNo;
}

int QueryInt(const std::string& sql) {
  CZQRecordset set;
  set.OpenSQL(sql);
  // No row and a Null value both give -1. The Null case matters for MIN, which returns one row
  // holding Null when no record matches.
  if (set.IsEOF()) return -1;
  const CDaoVariant value = set.GetFieldValue(0);
  return value.GetType() == CDaoVariant::Null ? -1 : static_cast<int>(value.AsInt());
}

uint32_t DisplayMark(const SZQJobVersionKey& v, const SZQDisplayItem& item) {
  const std::string place = ZQFormat("JobID = %d AND VersionNo = %d AND CPUNo = %u AND FrameNo = %u", v.jobID,
                                     v.versionNo, item.cpu, item.frame);
  const int frameType = QueryInt("SELECT FrameType FROM DisplayFrames WHERE " + place);
  if (frameType < 0) return 0;
  // Group 5 on frame type 3 gives 0x00050103, and no group gives 0xFFFF0103. The 0x100 bit keeps
  // the mark of an existing frame apart from 0, even with group 0 and type 0.
  const int group =
      QueryInt("SELECT MIN(LedGrp) FROM LedLookup WHERE " + place + ZQFormat(" AND LedNo = %u", item.led));
  // An LED without a group (an unassigned item) shows its frame alone.
  return static_cast<uint32_t>(group < 0 ? 0xFFFF : group & 0xFFFF) << 16 | 0x100 |
         static_cast<uint32_t>(frameType & 0xFF);
}

}  // namespace

uint32_t ZQCopyMarkDigest(const std::string& text) {
  // FNV-1a, folded to 16 bits.
  uint32_t h = 2166136261u;
  // Unsigned bytes keep characters above 0x7F from being sign-extended into the hash.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return (h >> 16 ^ h) & 0xFFFF;
}

uint32_t ZQCopyMarkOf(const SZQJobVersionKey& v, uint32_t format, uint32_t key) {
  if (format == ZQ_CF_LOOP_CIRCUITS) {
    const SZQLoopItem item = ZQDecodeLoopItem(key);
    return item.output ? CircuitMark<CSetOutputCircuits>(v, item) : CircuitMark<CSetInputCircuits>(v, item);
  }
  if (format == ZQ_CF_DISPLAY_ITEMS) return DisplayMark(v, ZQDecodeDisplayItem(key));
  return 0;
}

std::vector<uint32_t> ZQCopyMarks(const SZQJobVersionKey& v, uint32_t format, const std::vector<uint32_t>& keys) {
  std::vector<uint32_t> marks;
  try {
    // Marks pair with keys by index, so one failed read discards them all rather than leaving a
    // shorter list.
    for (uint32_t key : keys) marks.push_back(ZQCopyMarkOf(v, format, key));
  } catch (const CDaoException&) {
    // The places cannot be read now: the keys travel without marks, as
    // copies of every other kind do.
    return {};
  } catch (const CZQError&) {
    return {};
  }
  // A single nonzero mark keeps the whole list, zeros included, so the indexes still match the
  // keys.
  if (std::all_of(marks.begin(), marks.end(), [](uint32_t mark) { return mark == 0; })) marks.clear();
  return marks;
}

bool ZQCopyMarksStand(const SZQJobVersionKey& v, uint32_t format, const std::vector<uint32_t>& keys,
                      const std::vector<uint32_t>& marks) {
  // Other formats keep marks of their own (the rows of the correlation pages).
  if ((format != ZQ_CF_LOOP_CIRCUITS && format != ZQ_CF_DISPLAY_ITEMS) || marks.size() != keys.size()) return true;
  // A kept mark of 0 is compared too: a place that was empty at the copy and is filled now fails.
  for (size_t k = 0; k < keys.size(); ++k)
    if (ZQCopyMarkOf(v, format, keys[k]) != marks[k]) return false;
  return true;
}

std::vector<uint8_t> ZQItemsData(uint32_t format, const std::vector<uint32_t>& keys, const CZQNodeBase* source) {
  return CZQOleDataSource::SetOleData(keys, CZQOleDataSource::MakeHeader(source),
                                      ZQCopyMarks(CZQNodeBase::OpenVersion(), format, keys));
}

bool ZQItemsStand(const IZQDataObject& data, uint32_t format, const std::vector<uint32_t>& keys,
                  EZQItemsTaken taken) {
  const SZQJobVersionKey v = CZQNodeBase::OpenVersion();
  if (!ZQCopyMarksStand(v, format, keys, CZQOleDataSource::ReadMarks(data, format))) return false;
  // Dragged circuits reach the number check even when their data hold no marks.
  if (taken != EZQItemsTaken::Dragged || format != ZQ_CF_LOOP_CIRCUITS) return true;
  // A dragged row showed its circuit's number: the circuit there still has it.
  return std::all_of(keys.begin(), keys.end(), [&v](uint32_t key) {
    const SZQLoopItem item = ZQDecodeLoopItem(key);
    return item.output ? CircuitNumberAt<CSetOutputCircuits>(v, item) == static_cast<int>(item.cktNo)
                       : CircuitNumberAt<CSetInputCircuits>(v, item) == static_cast<int>(item.cktNo);
  });
}
