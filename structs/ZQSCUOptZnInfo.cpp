/*
 * Builds, reads back and dumps the table of output-zone addresses, using the OutputZones rows of
 * one job version. BuildData empties the slots and then fills one per row in CktNo order;
 * ExtractData checks the whole table before it adds a row. Derived forms change the address word
 * and the end entry through AddrWord, AddrOf and EndEntries. The related struct is a pointer in
 * memory and an index in the archive, so Relink has to run before storing and again after loading.
 */
#include "structs/ZQSCUOptZnInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUOptZnInfo, CZQStruct, CZQStruct::SCHEMA)

void CZQSCUOptZnInfo::Serialize(CZQObjArchive& ar) {
  CZQStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nRelatedIndex;
  } else {
    ar >> m_nRelatedIndex;
  }
}

void CZQSCUOptZnInfo::Relink(int flag, const CZQStructList& list) {
  if (flag) {
    m_nRelatedIndex = m_pRelated ? RelinkIndex(m_pRelated, list) : -1;
    ZQASSERT(!m_pRelated || m_nRelatedIndex >= 0);
  } else {
    m_pRelated = RelinkPointer(m_nRelatedIndex, list);
    if (m_nRelatedIndex >= 0 && !m_pRelated) throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
  }
}

// A limit of 100 with extra 1 gives 101, while 959 with extra 1 stays 959, the size of the array.
int CZQSCUOptZnInfo::LimitEntries(int limitId, int extra) const {
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE && m_nSystemType != NO_SYSTEM);
  const int limit = CZQProductLimits::GetProductLimit(limitId, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit + extra, 0, MAX_ENTRIES);
}

int CZQSCUOptZnInfo::GetMaxEntries() const { return LimitEntries(ZQLimit::MAX_OPT_CKTS, 0); }

void CZQSCUOptZnInfo::BuildData() {
  BeginBuild();
  const int max = GetMaxEntries();
  // Whichever slot follows the last zone is thereby already a valid end entry.
  for (int i = 0; i < max; ++i) {
    PutWord(m_Entries[i].m_DevType, ZQ_NO_DEV_TYPE);
    PutWord(m_Entries[i].m_Addr, 0);
  }
  CSetOutputZones zones;
  int i = 0;
  if (zones.OpenVersion(m_nJobID, m_nVersionNo, "CktNo")) {
    for (; !zones.IsEOF(); zones.MoveNext(), ++i) {
      // The slot number is the only record of CktNo, so rows 0, 1, 3 stop at i = 2, and a
      // duplicate stops the same way.
      if (zones.m_CktNo != i) throw CZQError(ZQERR_NOT_SEQUENTIAL, "[OutputZones]", "CktNo");
      if (i >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, "");
      // In this class address 5 becomes 0xFF05.
      PutWord(m_Entries[i].m_Addr, AddrWord(zones.m_DevAddr));
    }
  }
  // The end entry keeps the empty form; a table filled to its maximum has no room for it.
  if (EndEntries() && i >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, "");
  EndBuild(i + EndEntries());
}

void CZQSCUOptZnInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  CSetOutputZones zones;
  zones.OpenVersion(m_nJobID, m_nVersionNo);
  // An empty table with an end entry expected gives -1: the loops are skipped and the end test
  // must not index.
  const int count = m_nEntries - EndEntries();
  // An entry holds what a zone row can send again: no device type and the
  // pseudo loop's address word; the end entry keeps the empty form.
  for (int i = 0; i < count; ++i)
    if (GetDevType(i) != ZQ_NO_DEV_TYPE || AddrWord(AddrOf(GetAddrWord(i))) != GetAddrWord(i))
      throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, i);
  if (EndEntries() && count >= 0 && (GetDevType(count) != ZQ_NO_DEV_TYPE || GetAddrWord(count) != 0))
    throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, count);
  for (int i = 0; i < count; ++i) {
    zones.AddNew();
    zones.m_JobID = m_nJobID;
    zones.m_VersionNo = m_nVersionNo;
    zones.m_CktNo = static_cast<int16_t>(i);
    zones.m_DevAddr = AddrOf(GetWord(m_Entries[i].m_Addr));
    // This table carries no process, so 255 marks it as not given.
    // CZQSCUOptZnProcessInfo::ExtractData edits existing rows only, so it has to run after this
    // one.
    zones.m_ProcessType = 255;
    zones.m_Silenceable = true;
    ZQMarkFieldsSet(zones, zones.m_JobID, zones.m_VersionNo, zones.m_CktNo, zones.m_DevAddr, zones.m_ProcessType,
                    zones.m_Silenceable);
    zones.Update();
  }
}

void CZQSCUOptZnInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gSCUOptZnInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT SCU_DEV_INFO_ENTRY gSCUOptZnInfoDflt[ FCU_MAX_OPT_ZN + 1 ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries; ++i) {
    uint16_t devType, addr;  // as they stand in the image
    std::memcpy(&devType, m_Entries[i].m_DevType, sizeof devType);
    std::memcpy(&addr, m_Entries[i].m_Addr, sizeof addr);
    dc << ZQFormat("   { 0x%04X, 0x%04X },  // %d\n", devType, addr, i);
  }
  dc << "   };";
}
