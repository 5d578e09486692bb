/*
 * Converts between a version's [LoopConfig] rows and the panel's loop table, where an entry's
 * position is its loop number and unused positions hold EMPTY. BuildData derives each entry's
 * LoopIndex and TypeValue from the row and the product limits. In the other direction ExtractData
 * first has CheckEntries test the table by the same numbering rule, then stores only loop type and
 * CPU. HasImage and HasTable both ask whether the firmware and system type have such a table, but
 * HasImage answers quietly, while HasTable treats a no as a programming error.
 */
#include "structs/ZQSCULoopInfo.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQFirmwareRule.h"
#include "products/ZQProductLimits.h"
#include "products/ZQSystemTypes.h"

ZQ_IMPLEMENT_SERIAL(CZQSCULoopInfo, CZQStruct, CZQStruct::SCHEMA)

namespace {
// A panel's CPU numbers.
constexpr int kMaxCPUs = 64;
}  // namespace

// Zero is a valid loop type, so a zeroed table would read as full of loops; EMPTY in every byte
// marks the positions as unused.
CZQSCULoopInfo::CZQSCULoopInfo() { std::memset(m_entries, EMPTY, sizeof m_entries); }

CZQSCULoopInfo::CZQSCULoopInfo(int16_t jobId, int16_t versionNo, uint16_t productType,
                               int32_t firmwareVersion, uint8_t systemType)
    : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
  std::memset(m_entries, EMPTY, sizeof m_entries);
}

bool CZQSCULoopInfo::HasImage() const {
  if (m_nSystemType == NO_SYSTEM || m_nFirmwareVersion == NO_FIRMWARE) return false;
  // Its capacity is asked of the product's limits.
  if (!ZQLimitsAnswerFor(m_nProductType, m_nSystemType)) return false;
  return ZQHasLoopTable(static_cast<uint32_t>(m_nFirmwareVersion), m_nSystemType);
}

bool CZQSCULoopInfo::HasTable() const {
  if (m_nSystemType == NO_SYSTEM || m_nFirmwareVersion == NO_FIRMWARE) {
    ZQVERIFY_FAILED();
    return false;
  }
  // The firmware rule refuses such a build before any set is made.
  if (!ZQHasLoopTable(static_cast<uint32_t>(m_nFirmwareVersion), m_nSystemType)) {
    ZQVERIFY_FAILED();
    return false;
  }
  return true;
}

uint8_t* CZQSCULoopInfo::GetImage() {
  // A table not yet loaded from an archive has no product yet: its image
  // is the storage the record is read into.
  if (m_nSystemType == NO_SYSTEM || m_nFirmwareVersion == NO_FIRMWARE) return reinterpret_cast<uint8_t*>(m_entries);
  if (!HasTable()) return nullptr;
  return reinterpret_cast<uint8_t*>(m_entries);
}

int CZQSCULoopInfo::GetMaxEntries() const {
  if (!HasTable()) return 0;
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_LOOPS, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  // A negative limit gives no entries, and one above the storage is cut to it, so indexes below
  // the result stay inside m_entries.
  if (limit < 0) return 0;
  return limit < STORAGE_ENTRIES ? limit : STORAGE_ENTRIES;
}

// Gives nullptr outside the storage. Within it the entry may still be an unused one, so callers
// have to test LoopType for EMPTY.
const CZQSCULoopInfo::SCU_LOOP_INFO_ENTRY* CZQSCULoopInfo::GetEntry(int loopNo) const {
  if (loopNo < 0 || loopNo >= STORAGE_ENTRIES) return nullptr;
  return &m_entries[loopNo];
}

uint8_t CZQSCULoopInfo::TypeValue(uint8_t loopType) const {
  int limitId;
  switch (loopType) {
    case 0:
    case 5:
      limitId = ZQLimit::LOOP_TYPE_VALUE_0_5;
      break;
    case 1:
    case 4:
    case 7:
    case 8:
      limitId = ZQLimit::LOOP_TYPE_VALUE_1_4_7_8;
      break;
    default:
      // A [LoopConfig] row of a loop type that has no loop tables.
      throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("[LoopConfig].LoopType %d", loopType));
  }
  // The value depends on product, system type and firmware, not on the job's rows, which is why
  // extraction does not store it. A negative limit becomes 0 rather than wrapping in the cast to a
  // byte.
  const int value = CZQProductLimits::GetProductLimit(limitId, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  return static_cast<uint8_t>(value < 0 ? 0 : value);
}

void CZQSCULoopInfo::CheckEntries() const {
  if (!HasImage())
    throw CZQError(ZQERR_INVALID_VALUE, this,
                   ZQFormat("the system type %d (no loop table with firmware %#010x)", m_nSystemType,
                            static_cast<uint32_t>(m_nFirmwareVersion)));
  const int maxEntries = GetMaxEntries();
  // The count can come from an archive or a panel, so it is cut to the storage before it is used
  // as a bound.
  const int entries = m_nEntries < STORAGE_ENTRIES ? m_nEntries : STORAGE_ENTRIES;
  for (int n = 0; n < entries; ++n) {
    const SCU_LOOP_INFO_ENTRY& e = m_entries[n];
    if (e.LoopType == EMPTY) continue;
    // Always throws, so each check below can rely on the ones before it having passed.
    const auto refuse = [&](const std::string& what, int value) {
      throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("%s %d of loop %d", what.c_str(), value, n));
    };
    switch (e.LoopType) {
      case 0: case 1: case 4: case 5: case 7: case 8:
        break;
      default:
        refuse("LoopType", e.LoopType);
    }
    if (e.CPUNo >= kMaxCPUs) refuse("CPUNo", e.CPUNo);
    if (n >= maxEntries) refuse("LoopNo (MAX_LOOPS is " + std::to_string(maxEntries) + ")", n);
    // LoopIndex counts neighbouring loops of the same type and CPU. If loops 0 to 2 share both
    // they get 0, 1, 2; a loop 3 on another CPU starts again at 0, and so does a loop after an
    // unused position. The previous entry was checked one step earlier, so its index can be built
    // on.
    const bool follows = n > 0 && m_entries[n - 1].LoopType == e.LoopType && m_entries[n - 1].CPUNo == e.CPUNo;
    const int index = follows ? m_entries[n - 1].LoopIndex + 1 : 0;
    if (e.LoopIndex != index) refuse("LoopIndex", e.LoopIndex);
  }
}

void CZQSCULoopInfo::BuildData() {
  if (!HasTable()) return;
  BeginBuild();
  const int maxEntries = GetMaxEntries();
  std::memset(m_entries, EMPTY, sizeof m_entries);

  CSetLoopConfig loops;
  // The order by LoopNo is needed: the index rule looks at entry n - 1, which must be filled
  // before entry n.
  if (!loops.OpenVersion(m_nJobID, m_nVersionNo, "LoopNo")) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");

  int loopIndex = 0;
  for (; !loops.IsEOF(); loops.MoveNext()) {
    const int n = loops.m_LoopNo;
    // Must come before the writes below, since n is used directly as the array index.
    if (n >= maxEntries)
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("[LoopConfig], 'LoopNo' = %d:\n\n 'LoopNo' must be less than MAX_LOOPS = %d", n,
                              maxEntries));
    if (n > 0 && m_entries[n - 1].LoopType == loops.m_LoopType && m_entries[n - 1].CPUNo == loops.m_CPUNo)
      ++loopIndex;
    else
      loopIndex = 0;
    m_entries[n].LoopType = loops.m_LoopType;
    m_entries[n].CPUNo = loops.m_CPUNo;
    m_entries[n].LoopIndex = static_cast<uint8_t>(loopIndex);
    m_entries[n].TypeValue = TypeValue(loops.m_LoopType);
  }
  // The full capacity is sent, not the number of loops, because an entry's position carries its
  // loop number and gaps have to stay in place.
  EndBuild(maxEntries);
}

void CZQSCULoopInfo::ExtractData() {
  // A table read from an archive or a panel writes no row that no build takes.
  CheckEntries();
  // The whole table has passed the check by now, so a refused one has written no row.
  BeginExtract();
  CSetLoopConfig rows;
  rows.OpenVersion(m_nJobID, m_nVersionNo);
  const int entries = m_nEntries < STORAGE_ENTRIES ? m_nEntries : STORAGE_ENTRIES;
  for (int n = 0; n < entries; ++n) {
    if (m_entries[n].LoopType == EMPTY) continue;
    rows.AddNew();
    rows.m_JobID = m_nJobID;
    rows.m_VersionNo = m_nVersionNo;
    rows.m_LoopNo = static_cast<uint8_t>(n);
    // LoopIndex and TypeValue have no field here; the next build derives them again.
    rows.m_LoopType = m_entries[n].LoopType;
    rows.m_CPUNo = m_entries[n].CPUNo;
    ZQMarkFieldsSet(rows, rows.m_JobID, rows.m_VersionNo, rows.m_LoopNo, rows.m_LoopType, rows.m_CPUNo);
    rows.Update();
  }
}

void CZQSCULoopInfo::Dump(CZQDumpFile& dc) const {
  if (!HasTable()) return;
  if (DumpInvalid(dc)) return;
  const int maxEntries = GetMaxEntries();
  dc << "CFGDFLT SCU_LOOP_INFO_ENTRY gSCULoopInfoDflt[ MAX_LOOPS ] =\n";
  dc << "{\n";
  // Unused entries are written too, so that each line's position remains its loop number.
  for (int i = 0; i < maxEntries; ++i) {
    const SCU_LOOP_INFO_ENTRY& e = m_entries[i];
    dc << ZQFormat("{ 0x%02X, 0x%02X, 0x%02X, 0x%02X }", e.LoopType, e.CPUNo, e.LoopIndex, e.TypeValue);
    dc << (i < maxEntries - 1 ? "," : " ");
    dc << ZQFormat("  // %d", i);
    dc << "\n";
  }
  dc << "};";
}
