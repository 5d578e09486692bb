/*
 * Turns row keys of circuits and output zones into copy keys and back, with a query on the job
 * version each way. The copy finds the row by its CktNo and keeps the place where it stands; the
 * paste finds that place and builds a row key from the CktNo read there. Page type and kind travel
 * along in the low bits. The marks are taken from the row's number in the same job version.
 */
#include "corrpages/ZQCopiedItems.h"

#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgDeviceCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetOutputZones.h"
#include "jobmodel/ZQCopyMarks.h"

namespace {

template <class Set>
std::optional<uint32_t> CopyKeyOf(const SZQJobVersionKey& v, uint32_t rowKey) {
  Set set;
  if (!set.OpenVersion(v.jobID, v.versionNo, "", ZQFormat("CktNo = %i", static_cast<int>(ZQRowNumber(rowKey)))))
    return std::nullopt;
  return ZQCopiedCircuitKey(rowKey, static_cast<uint32_t>(set.m_LoopNo), static_cast<uint32_t>(set.m_DevAddr));
}

template <class Set>
std::optional<uint32_t> RowOf(const SZQJobVersionKey& v, uint32_t copyKey) {
  const SZQLoopItem item = ZQCopiedCircuitOf(copyKey);
  Set set;
  // OpenLoop already narrows the set to the loop, so the filter needs the address only.
  if (!set.OpenLoop(v.jobID, v.versionNo, static_cast<uint8_t>(item.loop), "",
                    ZQFormat("DevAddr = %i", static_cast<int>(item.address))))
    return std::nullopt;
  return ZQCircuitRowKey(static_cast<uint32_t>(set.m_CktNo), ZQRowType(copyKey), ZQRowKind(copyKey));
}

}  // namespace

std::optional<uint32_t> ZQCircuitCopyKey(const SZQJobVersionKey& v, uint32_t rowKey, bool output) {
  return output ? CopyKeyOf<CSetOutputCircuits>(v, rowKey) : CopyKeyOf<CSetInputCircuits>(v, rowKey);
}

std::optional<uint32_t> ZQCircuitRowOfCopy(const SZQJobVersionKey& v, uint32_t copyKey, bool output) {
  return output ? RowOf<CSetOutputCircuits>(v, copyKey) : RowOf<CSetInputCircuits>(v, copyKey);
}

uint32_t ZQCircuitCopyMark(const SZQJobVersionKey& v, uint32_t rowKey, bool output) {
  const std::optional<uint32_t> copyKey = ZQCircuitCopyKey(v, rowKey, output);
  if (!copyKey) return 0;
  SZQLoopItem item = ZQCopiedCircuitOf(*copyKey);
  // The decoded item carries no side, so it must be set before the item is encoded for the mark.
  item.output = output;
  const std::optional<uint32_t> key = ZQEncodeLoopItem(item);
  return key ? ZQCopyMarkOf(v, ZQ_CF_LOOP_CIRCUITS, *key) : 0;
}

std::optional<uint32_t> ZQZoneCopyKey(const SZQJobVersionKey& v, uint32_t rowKey) {
  CSetOutputZones zones;
  if (!zones.OpenVersion(v.jobID, v.versionNo, "", ZQFormat("CktNo = %i", static_cast<int>(ZQRowNumber(rowKey)))))
    return std::nullopt;
  return ZQCopiedZoneKey(rowKey, zones.m_DevAddr);
}

std::optional<uint32_t> ZQZoneRowOfCopy(const SZQJobVersionKey& v, uint32_t copyKey) {
  CSetOutputZones zones;
  if (!zones.OpenVersion(v.jobID, v.versionNo, "", ZQFormat("DevAddr = %i", ZQCopiedZoneAddress(copyKey))))
    return std::nullopt;
  // The number is taken before the move, while the first record is current; a second record means
  // the address names no single zone.
  const uint32_t zone = static_cast<uint32_t>(zones.m_CktNo);
  zones.MoveNext();
  if (!zones.IsEOF()) return std::nullopt;
  // Clearing the zone bit restores the page type. Row key 0x00050280 of a zone at address 300 is
  // copied as 0x012C4280; type byte 0x42 becomes 0x02 again, and kind 0x80 is unchanged.
  return ZQCircuitRowKey(zone, ZQRowType(copyKey & ~kZQZoneCopyBit), ZQRowKind(copyKey));
}

// A zone of process type 5 gives 0x01050000, into which the digest of its tag is or-ed.
uint32_t ZQZoneCopyMark(const SZQJobVersionKey& v, uint32_t rowKey) {
  CSetOutputZones zones;
  if (!zones.OpenVersion(v.jobID, v.versionNo, "", ZQFormat("CktNo = %i", static_cast<int>(ZQRowNumber(rowKey)))))
    return 0;
  // Bit 24 keeps the mark of a zone of type 0 and an empty tag from 0, "no mark".
  return 1u << 24 | static_cast<uint32_t>(static_cast<uint8_t>(zones.m_ProcessType)) << 16 |
         ZQCopyMarkDigest(CZQPgDeviceCorrs::CollapseBlanks(zones.m_Tag));
}
