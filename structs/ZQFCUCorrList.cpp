/*
 * Carries the shared work of the correlation lists: a grid of bits, cell by output circuit, cut
 * into blocks that each serve a fixed number of outputs. The derived classes give the image, the
 * block size and the cell width, and call the Build and Extract helpers in their own order. All of
 * these reach the bits through SetCorr and GetCorr, which use the same address calculation. The
 * partition map decides how many blocks are in use when building or dumping; on extraction the
 * stored entry count does.
 */
#include "structs/ZQFCUCorrList.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetHazCkts.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/SetIptNoCorr.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUPartitionMap.h"
#include "structs/ZQStructRelink.h"
#include "structs/ZQDumpText.h"

ZQ_IMPLEMENT_RUNTIME(CZQFCUCorrList, CZQCPUStruct)

namespace {
template <class TSet>
int HighestOf(int16_t jobId, int16_t versionNo) {
  // Sorted downward, the first row holds the highest number. The -1 for an empty table makes loops
  // up to it run zero times and turns into a count of 0 when 1 is added.
  TSet set;
  return set.OpenVersion(jobId, versionNo, "CktNo DESC") ? set.m_CktNo : -1;
}
}  // namespace

int ZQHighestCktNo(int16_t jobId, int16_t versionNo, const char* table) {
  const std::string t = table;
  if (t == "InputCircuits") return HighestOf<CSetInputCircuits>(jobId, versionNo);
  if (t == "OutputCircuits") return HighestOf<CSetOutputCircuits>(jobId, versionNo);
  if (t == "OutputZones") return HighestOf<CSetOutputZones>(jobId, versionNo);
  // A table name other than these three is a caller's mistake; it is reported and then treated
  // like an empty table.
  ZQVERIFY_FAILED();
  return -1;
}

CZQFCUCorrList::CZQFCUCorrList(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                               CZQSCUPartitionMap* partitionMap, int32_t firmwareVersion, uint8_t systemType)
    : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pPartitionMap(partitionMap) {
  m_nCPUNo = cpuNo;
}

void CZQFCUCorrList::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    // The archive holds the map's index, not its pointer, and loading must read the index at the
    // same place, right after the base class data.
    ar << m_nPartitionMapIndex;
  } else {
    ar >> m_nPartitionMapIndex;
  }
}

void CZQFCUCorrList::Relink(int flag, const CZQStructList& list) {
  ZQ_RELINK(flag, list, m_pPartitionMap, m_nPartitionMapIndex, CZQSCUPartitionMap);
}

// A limit that does not exist becomes 0. Callers that use it as an upper bound then refuse every
// row, and those that use it as a count handle no cells.
int CZQFCUCorrList::Limit(int limitId) const {
  const int limit = CZQProductLimits::GetProductLimit(limitId, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  return CZQProductLimits::IsNoLimit(limit) ? 0 : limit;
}

// The result is in cells, not blocks. A 122640-byte image with blocks of 1022 four-byte cells has
// room for 30 blocks; with a product limit of 15 blocks the result is 15 * 1022 = 15330.
int CZQFCUCorrList::GetMaxEntries() const {
  const int units = GetBlockUnits();
  if (units <= 0) return 0;
  const int blocks = Limit(ZQLimit::MAX_FCU_CORRS);
  const int fit = static_cast<int>(GetImageCapacity() / (static_cast<size_t>(units) * GetEntrySize()));
  return units * (blocks < fit ? blocks : fit);
}

uint8_t CZQFCUCorrList::CountedKind() const { return CZQSCUPartitionMap::OUTPUT_CIRCUITS; }

int CZQFCUCorrList::BlocksInUse() const {
  ZQASSERT(m_pPartitionMap && m_pPartitionMap->IsValid());
  // Without a map the count is 0, which still gives one block.
  const int blocks = BlocksFor(m_pPartitionMap ? m_pPartitionMap->GetTypeCount(CountedKind()) : 0);
  // Never more blocks than the image holds.
  const int units = GetBlockUnits();
  if (units <= 0) return 0;
  const int fit = static_cast<int>(GetImageCapacity() / (static_cast<size_t>(units) * GetEntrySize()));
  return blocks < fit ? blocks : fit;
}

// The division truncates toward zero: no items still take one block.
int CZQFCUCorrList::BlocksFor(int counted) const { return (counted - 1) / OutputsPerBlock() + 1; }

// Returns how many whole blocks the list holds, which may be more than the counted items need when
// exact is false. The callers use it to bound the outputs they read.
int CZQFCUCorrList::RequireBlocks(int counted, bool exact) const {
  const int units = GetBlockUnits();
  if (units <= 0) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  // A remainder means the last block is incomplete: with 1022 cells a block, 2044 entries pass and
  // 1500 do not.
  if (m_nEntries % units != 0) throw CZQError(ZQERR_PAST_END, this, m_nEntries);
  if (exact) RequireExactEntries(units * BlocksFor(counted));
  else RequireEntries(units * BlocksFor(counted));
  return m_nEntries / units;
}

// Looks for set bits that extraction would otherwise drop without notice. In a cell with no row
// every bit must be clear, in the others only those past lastOutput: with two blocks of 32 and a
// last output of 40, bits 41 to 63. The error carries the number of the first cell at fault.
void CZQFCUCorrList::RefuseUncarried(const std::function<bool(int cell)>& carried, int lastOutput) const {
  const int units = GetBlockUnits();
  // Whole blocks: RequireBlocks refused any other count.
  const int outputs = units > 0 ? m_nEntries / units * OutputsPerBlock() : 0;
  for (int cell = 0; cell < units; ++cell) {
    const bool row = carried(cell);
    for (int o = 0; o < outputs; ++o)
      if ((!row || o > lastOutput) && GetCorr(cell, o)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, cell);
  }
}

// Does no range check and needs an image, so callers must have checked both. With 1022 four-byte
// cells a block, cell 3 of block 1 lies at byte 4088 + 12 = 4100.
uint8_t* CZQFCUCorrList::Cell(int block, int cell) {
  return GetImage() + (static_cast<size_t>(block) * GetBlockUnits() * GetEntrySize()) +
         static_cast<size_t>(cell) * CellBytes();
}

const uint8_t* CZQFCUCorrList::Cell(int block, int cell) const {
  // The cast is needed because GetImage is not const; the caller gets the bytes back as const.
  return const_cast<CZQFCUCorrList*>(this)->Cell(block, cell);
}

// Output 70 with 32 outputs a block lands in block 2, bit 6; with 8 a block, in block 8, bit 6.
void CZQFCUCorrList::SetCorr(int cell, int opt) {
  const int per = OutputsPerBlock();
  const int block = opt / per;
  const int units = GetBlockUnits();
  // The capacity checks of the rows keep every bit inside the image; this
  // guard never lets a row write past it.
  if (opt < 0 || cell < 0 || (cell + 1) * CellBytes() > units * GetEntrySize() ||
      static_cast<size_t>(block + 1) * units * GetEntrySize() > GetImageCapacity() ||
      block >= Limit(ZQLimit::MAX_FCU_CORRS))
    throw CZQError(210, this, "");
  uint8_t* p = Cell(block, cell);
  const int bit = opt % per;
  // The bit is OR-ed in, so a repeated row changes nothing and the other outputs of the cell are
  // kept. This is also why the image must be cleared before a build.
  if (CellBytes() == 4) {
    PutDWord(p, GetDWord(p) | (1u << bit));
  } else {
    p[0] = static_cast<uint8_t>(p[0] | (1u << bit));
  }
}

// Unlike SetCorr this checks no range. The output must lie within the blocks the list holds, and
// the cell within the block.
bool CZQFCUCorrList::GetCorr(int cell, int opt) const {
  const int per = OutputsPerBlock();
  const uint8_t* p = Cell(opt / per, cell);
  const int bit = opt % per;
  if (CellBytes() == 4) return (GetDWord(p) >> bit) & 1u;
  return (p[0] >> bit) & 1u;
}

// Gives a zone's position in ascending order of zone numbers, not the number itself: with zones 2,
// 5 and 9, zone 5 has index 1. An unknown zone gives -1.
int CZQFCUCorrList::GetHazardZoneIndex(int zoneNo) {
  if (!m_bHazardZonesRead) {
    // Set before the table is opened, so a version without hazard zones is not queried again on
    // each call.
    m_bHazardZonesRead = true;
    CSetHazardZones zones;
    if (zones.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo"))
      for (; !zones.IsEOF(); zones.MoveNext()) m_HazardZones.push_back(zones.m_ZoneNo);
  }
  for (size_t i = 0; i < m_HazardZones.size(); ++i)
    if (m_HazardZones[i] == zoneNo) return static_cast<int>(i);
  return -1;
}

// Warns about inputs without an output, unless skip says that the input is served in another way.
// A null skip exempts none.
void CZQFCUCorrList::CheckUncorrelatedInputs(bool (*skip)(CZQFCUCorrList&, int16_t cktNo), int code) {
  CSetIptNoCorr inputs;
  if (!inputs.OpenJob(m_nJobID, m_nVersionNo)) return;
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    const uint8_t type = inputs.m_ProcessType;
    // Inputs of other process types are passed over without a warning.
    if (type != 0 && type != 1 && type != 2 && type != 5) continue;
    if (skip && skip(*this, inputs.m_CktNo)) continue;
    CSetInputCircuitsSYS loop;
    std::string address;
    if (loop.OpenLoop(m_nJobID, m_nVersionNo, inputs.m_LoopNo) && loop.FindFirstInt("DevAddr", inputs.m_DevAddr))
      address = loop.GetAddress();
    // The address is empty if the device was not found on its loop, but the warning is still
    // added.
    theApp.GetWarnErrList().Add(CZQWarnErrList::Warning,
                                CZQError(code, ZQFormat("%i", inputs.m_LoopNo), address).GetErrorMessage());
  }
}

void CZQFCUCorrList::BuildInputsAndStatuses() {
  const int maxIpt = Limit(ZQLimit::MAX_IPT_CKTS);
  const int maxOpt = Limit(ZQLimit::MAX_OPT_CKTS);
  const int maxStat = Limit(ZQLimit::MAX_STAT);
  CSetIOCorrs io;
  if (io.OpenVersion(m_nJobID, m_nVersionNo, "IptCkt")) {
    for (; !io.IsEOF(); io.MoveNext()) {
      // An input number is its cell number. SetCorr would not notice one that ran on into the
      // status cells, since it looks only at the block's end, so the limit is tested here.
      if (io.m_IptCkt < 0 || io.m_IptCkt >= maxIpt)
        throw CZQError(202, this, ZQFormat("[IOCorrs]: 'IptCkt' must be less than MAX_IPT_CKTS (%d)", maxIpt));
      if (io.m_OptCkt < 0 || io.m_OptCkt >= maxOpt)
        throw CZQError(202, this, ZQFormat("[IOCorrs]: 'OptCkt' must be less than MAX_OPT_CKTS (%d)", maxOpt));
      SetCorr(io.m_IptCkt, io.m_OptCkt);
    }
  }
  CSetStatusCorrs stat;
  if (stat.OpenVersion(m_nJobID, m_nVersionNo, "Status")) {
    for (; !stat.IsEOF(); stat.MoveNext()) {
      if (stat.m_OptCkt < 0 || stat.m_OptCkt >= maxOpt)
        throw CZQError(202, this, ZQFormat("[StatusCorrs]: 'OptCkt' must be less than MAX_OPT_CKTS (%d)", maxOpt));
      if (stat.m_Status >= maxStat)
        throw CZQError(202, this, ZQFormat("[StatusCorrs]: 'Status' must be less than MAX_STAT (%d)", maxStat));
      // Status cells follow the input cells: with 954 of those, status 3 is cell 957.
      SetCorr(InputCells() + stat.m_Status, stat.m_OptCkt);
    }
  }
}

void CZQFCUCorrList::BuildHazards() {
  // A job whose product has no hazard zones sends none.
  if (!CSetHazardZones::IsPartOfJob(m_nJobID)) return;
  const int maxOpt = Limit(ZQLimit::MAX_OPT_CKTS);
  // The two correlation types fill separate groups of cells, so one zone can have different
  // outputs in each. A type without rows is skipped and the next one still handled.
  for (uint8_t corrType : {uint8_t{3}, uint8_t{4}}) {
    CSetHazOptCkts haz;
    if (!haz.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo", "CorrType = ?", {CDaoVariant(static_cast<int>(corrType))}))
      continue;
    for (; !haz.IsEOF(); haz.MoveNext()) {
      if (haz.m_CktNo < 0 || haz.m_CktNo >= maxOpt)
        throw CZQError(202, this, ZQFormat("[HazOptCkts]: 'CktNo' must be less than MAX_OPT_CKTS (%d)", maxOpt));
      const int p = GetHazardZoneIndex(haz.m_ZoneNo);
      // A zone that is not among the version's first six has no cell.
      if (p < 0 || p >= HAZARD_POSITIONS)
        throw CZQError(202, this,
                       ZQFormat("[HazOptCkts]: 'ZoneNo' %d must be one of the first %d hazard zones", haz.m_ZoneNo,
                                HAZARD_POSITIONS));
      // For the third zone in order, a row of type 3 goes to HAZARD3_CELL + 2 and one of type 4 to
      // HAZARD4_CELL + 2.
      SetCorr((corrType == 3 ? HAZARD3_CELL : HAZARD4_CELL) + p, haz.m_CktNo);
    }
  }
}

// Both bounds are inclusive, and -1 means none. The caller must have cut them down to the stored
// blocks and the input cells, because GetCorr does not check. Each set bit becomes one row of its
// own.
void CZQFCUCorrList::ExtractInputsAndStatuses(int highestInput, int highestOutput) {
  CSetIOCorrs io;
  io.OpenVersion(m_nJobID, m_nVersionNo);
  for (int i = 0; i <= highestInput; ++i) {
    for (int o = 0; o <= highestOutput; ++o) {
      if (!GetCorr(i, o)) continue;
      ZQEnsureOpen(io);
      io.AddNew();
      io.m_JobID = m_nJobID;
      io.m_VersionNo = m_nVersionNo;
      io.m_IptCkt = static_cast<int16_t>(i);
      io.m_OptCkt = static_cast<int16_t>(o);
      ZQMarkFieldsSet(io, io.m_JobID, io.m_VersionNo, io.m_IptCkt, io.m_OptCkt);
      io.Update();
    }
  }
  CSetStatusCorrs stat;
  stat.OpenVersion(m_nJobID, m_nVersionNo);
  // The status count comes from the product limit, not from the version's rows, so each status
  // cell is read.
  const int statuses = Limit(ZQLimit::MAX_STAT_CORRS);
  for (int s = 0; s < statuses; ++s) {
    for (int o = 0; o <= highestOutput; ++o) {
      if (!GetCorr(InputCells() + s, o)) continue;
      ZQEnsureOpen(stat);
      stat.AddNew();
      stat.m_JobID = m_nJobID;
      stat.m_VersionNo = m_nVersionNo;
      stat.m_Status = static_cast<uint8_t>(s);
      stat.m_OptCkt = static_cast<int16_t>(o);
      ZQMarkFieldsSet(stat, stat.m_JobID, stat.m_VersionNo, stat.m_Status, stat.m_OptCkt);
      stat.Update();
    }
  }
}

// Reads both cell groups of a position together, so an output set in both gives two rows, one of
// type 3 and one of type 4.
void CZQFCUCorrList::ExtractHazards(int highestOutput) {
  CSetHazOptCkts haz;
  haz.OpenVersion(m_nJobID, m_nVersionNo);
  for (int p = 0; p < HAZARD_POSITIONS; ++p) {
    for (int o = 0; o <= highestOutput; ++o) {
      // The position is taken as the zone number.
      if (GetCorr(HAZARD3_CELL + p, o)) haz.AddCkt(static_cast<int16_t>(p), static_cast<int16_t>(o), 3);
      if (GetCorr(HAZARD4_CELL + p, o)) haz.AddCkt(static_cast<int16_t>(p), static_cast<int16_t>(o), 4);
    }
  }
}

// Appends count cells of one block, starting at first, and hands them to the file as a single
// string. Each value gets a comma, the last one too, and a line break follows every perLine
// values.
void CZQFCUCorrList::DumpCells(CZQDumpFile& dc, int block, int first, int count, int perLine) const {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = Cell(block, first + i);
    text += "0x";
    if (CellBytes() == 4) {
      uint32_t v;  // as it stands in the image
      std::memcpy(&v, p, sizeof v);
      ZQAppendHex(text, v, 8);  // "0x%08X,"
    } else if (CellBytes() == 2) {
      uint16_t v;
      std::memcpy(&v, p, sizeof v);
      // Two digits are the minimum, not a cut: 0x0005 prints as 0x05 and 0x1234 in full.
      ZQAppendHex(text, v, 2);  // "0x%02X,"
    } else {
      ZQAppendHex(text, p[0], 2);
    }
    text += ',';
    if ((i + 1) % perLine == 0) text += "\n      ";
  }
  dc << text;
}
