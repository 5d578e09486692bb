#include "structs/ZQTMUIntvlDefs.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetIntervals.h"
#include "database/recordsets/SetSYSIntervalTypes.h"
#include "database/recordsets/SetSYSProdIntervalTypes.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQTMUIntvlRanges.h"

ZQ_IMPLEMENT_SERIAL(CZQTMUIntvlDefs, CZQStruct, CZQStruct::SCHEMA)

void CZQTMUIntvlDefs::Serialize(CZQObjArchive& ar) {
  CZQStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nRangesIndex;
  } else {
    ar >> m_nRangesIndex;
  }
}

void CZQTMUIntvlDefs::Relink(int flag, const CZQStructList& list) {
  if (flag) {
    m_nRangesIndex = RelinkIndex(m_pRanges, list);
  } else {
    m_pRanges = dynamic_cast<CZQTMUIntvlRanges*>(RelinkPointer(m_nRangesIndex, list));
    if (!m_pRanges) throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
  }
}

CZQTMUIntvlRanges& CZQTMUIntvlDefs::Ranges() const {
  if (!m_pRanges) {
    // The structure set always makes the range table first.
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "gTMUIntvlRanges");
  }
  return *m_pRanges;
}

uint8_t CZQTMUIntvlDefs::GetTypeOwner(uint8_t sysOwner) const {
  if (m_nProductType == 0) return sysOwner;
  if (m_nProductType > 6) {
    ZQVERIFY_FAILED();
    return 0;
  }
  return static_cast<uint8_t>(CZQProductLimits::GetProductLimit(ZQLimit::TMU_TIMER_OWNER, m_nProductType,
                                                                m_nSystemType, m_nFirmwareVersion));
}

void CZQTMUIntvlDefs::BuildData() {
  BeginBuild();
  for (STMUIntvlDefEntry& e : m_Entries) {
    e.m_Owner = 0xFF;
    PutWord(e.m_FirstRange, 0);
    PutWord(e.m_RangeCount, 1);
  }
  CZQTMUIntvlRanges& ranges = Ranges();

  {
    CSetIntervals intervals;
    if (intervals.OpenVersion(m_nJobID, m_nVersionNo, "Type DESC") && intervals.m_Type >= MAX_INTERVALS)
      throw CZQError(ZQERR_INVALID_VALUE, this, "Intervals.Type");
  }

  CSetSYSProdIntervalTypes types;
  if (!types.OpenProduct(static_cast<uint8_t>(m_nProductType)))
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "SYSIntervalTypes");
  for (; !types.IsEOF(); types.MoveNext()) {
    const uint8_t n = types.m_Type;
    if (n >= MAX_INTERVALS) throw CZQError(ZQERR_INVALID_VALUE, this, "SYSIntervalTypes.Type");
    m_Entries[n].m_Owner = GetTypeOwner(types.m_Owner);
    CSetIntervals intervals;
    if (intervals.OpenType(m_nJobID, m_nVersionNo, n)) {
      int count = 0;
      const int first = ranges.AddRanges(intervals, count);
      PutWord(m_Entries[n].m_FirstRange, static_cast<uint16_t>(first));
      PutWord(m_Entries[n].m_RangeCount, static_cast<uint16_t>(count));
    }
  }
  EndBuild(MAX_INTERVALS);
}

void CZQTMUIntvlDefs::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  CZQTMUIntvlRanges& ranges = Ranges();

  CSetSYSIntervalTypes types;
  if (!types.OpenFiltered()) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "SYSIntervalTypes");
  const int received = std::min(m_nEntries, MAX_INTERVALS);
  const auto holdsNone = [&](int n) {
    return GetRangeCount(n) == 0 || (GetFirstRange(n) == 0 && GetRangeCount(n) == 1 && ranges.IsDefaultRange(0));
  };
  // Only the interval types of the product hold ranges in a build, placed
  // one after the other from range 1 on: a definition of another type, or
  // more ranges than that leaves room for, would be rows no build sends.
  std::set<int> productTypes;
  CSetSYSProdIntervalTypes product;
  if (product.OpenProduct(static_cast<uint8_t>(m_nProductType)))
    for (; !product.IsEOF(); product.MoveNext()) productTypes.insert(product.m_Type);
  int held = 0;
  for (int n = 0; n < received; ++n) {
    if (holdsNone(n)) continue;
    held += GetRangeCount(n);
    if (!productTypes.count(n) || held > ranges.GetMaxEntries() - 1)
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, n);
  }
  for (int n = 0; n < MAX_INTERVALS; ++n) {
    if (!types.FindFirstInt("Type", n)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, n);
    if (n >= received) continue;
    // A type without rows points at range 0 alone, left at its default: it
    // has nothing to write back. Every other definition holds the panel's
    // ranges, those from range 0 on too.
    const int first = GetFirstRange(n);
    const int count = GetRangeCount(n);
    if (holdsNone(n)) continue;
    // A definition of ranges past those received names nothing the version
    // can hold as rows of its type.
    if (first + count > std::min(ranges.GetEntryCount(), ranges.GetMaxEntries()))
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, n);
    ranges.ExtractRanges(static_cast<uint8_t>(n), first, count);
  }
}

void CZQTMUIntvlDefs::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT TMU_INTVL_DEFS_ENTRY gTMUIntvlDefsDflt [ MAX_INTERVALS ] =\n";
  dc << "{\n";
  for (int n = 0; n < m_nEntries && n < MAX_INTERVALS; ++n) {
    uint16_t first, count;  // as they stand in the image
    std::memcpy(&first, m_Entries[n].m_FirstRange, sizeof first);
    std::memcpy(&count, m_Entries[n].m_RangeCount, sizeof count);
    dc << ZQFormat("{ %2d, %2d, %2d },   // %d\n", m_Entries[n].m_Owner, first, count, n);
  }
  dc << "};";
}
