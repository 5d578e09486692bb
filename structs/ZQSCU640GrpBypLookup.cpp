/*
 * Ties each bypass group to its two circuit lists, which live in a separate table reached through
 * m_pCkts. BuildData walks the groups, has that table append an input and an output list, and
 * records the returned positions. The list table must be built first, because its own BuildData
 * resets every entry to the end mark. ExtractData goes the other way, creating a group per entry
 * and letting the list table write its circuits. In an archive the pointer travels as an index,
 * which Relink converts in both directions.
 */
#include "structs/ZQSCU640GrpBypLookup.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetBypGrp.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCU640GrpBypCkts.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU640GrpBypLookup, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// The first firmware of the ZQ-640 with bypass groups, V1.1.
constexpr int32_t FW_640_GRP_BYPASS = 0x0101;

}  // namespace

void CZQSCU640GrpBypLookup::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nCktsIndex;
  } else {
    ar >> m_nCktsIndex;
  }
}

// A nonzero flag turns the pointer into an index, which has to happen before Serialize stores it;
// zero turns the loaded index back into a pointer. The dynamic_cast also refuses an index that
// leads to a structure of another type.
void CZQSCU640GrpBypLookup::Relink(int flag, const CZQStructList& list) {
  if (flag) {
    m_nCktsIndex = RelinkIndex(m_pCkts, list);
    ZQASSERT(m_nCktsIndex >= 0);
  } else {
    m_pCkts = dynamic_cast<CZQSCU640GrpBypCkts*>(RelinkPointer(m_nCktsIndex, list));
    if (!m_pCkts) throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
  }
}

CZQSCU640GrpBypCkts& CZQSCU640GrpBypLookup::Ckts() const {
  if (!m_pCkts) {
    // The structure set always makes the circuit-list table first.
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "gSCU640GrpBypCkts");
  }
  return *m_pCkts;
}

void CZQSCU640GrpBypLookup::BuildData() {
  BeginBuild();
  for (SCU_GRP_BYP_LOOKUP_ENTRY& e : m_Entries) {
    PutWord(e.IptIndex, NO_LIST);
    PutWord(e.OptIndex, NO_LIST);
  }
  // Counts the closing entry from the start, so a version without groups still ends with one
  // entry.
  SetEntryCount(1);
  CSetBypGrp groups;
  int j = 0;
  if (groups.OpenVersion(m_nJobID, m_nVersionNo, "BypGrpNo")) {
    CZQSCU640GrpBypCkts& ckts = Ckts();
    for (; !groups.IsEOF(); groups.MoveNext(), ++j) {
      // Checked inside the loop, so older firmware is refused only when the version has groups.
      // The upper 16 bits are compared: 0x01000000 gives 0x0100 and is refused, 0x01010000 gives
      // 0x0101 and passes.
      if (m_nProductType == 1 && (m_nFirmwareVersion >> 16) < FW_640_GRP_BYPASS)
        throw CZQError(ZQERR_BYPASS_GROUPS_UNSUPPORTED, this, "");
      // Index 64 is kept for the closing entry, so the 65th group is refused.
      if (j >= MAX_GRP_BYPASS - 1) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, "");
      // If the list table's count stands at 1, a group with two input circuits and one output
      // circuit gets positions 0 and 3, since the input list takes two entries and its end mark.
      const int ipt = ckts.AddIptCkts(groups.m_BypGrpNo);
      const int opt = ckts.AddOptCkts(groups.m_BypGrpNo);
      PutWord(m_Entries[j].IptIndex, static_cast<uint16_t>(ipt));
      PutWord(m_Entries[j].OptIndex, static_cast<uint16_t>(opt));
    }
  }
  EndBuild(j + 1);
}

void CZQSCU640GrpBypLookup::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  const CZQSCU640GrpBypCkts& ckts = Ckts();
  CSetBypGrp groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo);
  // Leaves out the closing entry; a count of 0 gives -1 and the loop does not run.
  const int count = std::min(m_nEntries - 1, MAX_GRP_BYPASS);
  // A list that starts past the lists received: the lookup and the lists
  // disagree, and the refusal names both (a list that runs past them
  // without its end entry is the lists' own fault).
  const auto startsInLists = [&](uint16_t index) {
    // This also catches NO_LIST, as 65535 lies beyond the 1020 entries of storage.
    if (index >= std::min(ckts.GetEntryCount(), CZQSCU640GrpBypCkts::STORAGE))
      throw CZQError(ZQERR_PAST_END,
                     ZQFormat("%s and %s for CPU %d", GetName().c_str(), ckts.GetName().c_str(), m_nCPUNo),
                     static_cast<int>(index));
    return index;
  };
  for (int j = 0; j < count; ++j) {
    // The table holds no group numbers, so the circuits go under the number AddGroup returns.
    const int16_t grpNo = groups.AddGroup("", -1);
    ckts.ExtractIptCkts(grpNo, startsInLists(GetWord(m_Entries[j].IptIndex)));
    ckts.ExtractOptCkts(grpNo, startsInLists(GetWord(m_Entries[j].OptIndex)));
  }
}

void CZQSCU640GrpBypLookup::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gSCU640GrpBypLookupSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT SCU_GRP_BYP_LOOKUP_ENTRY gSCU640GrpBypLookupDflt[ MAX_GRP_BYPASS ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  const int count = std::min(m_nEntries, MAX_GRP_BYPASS);
  for (int j = 0; j < count; ++j) {
    uint16_t ipt, opt;  // as they stand in the image
    std::memcpy(&ipt, m_Entries[j].IptIndex, sizeof ipt);
    std::memcpy(&opt, m_Entries[j].OptIndex, sizeof opt);
    dc << ZQFormat("   { 0x%04X, 0x%04X },  // %d \n", ipt, opt, j);
  }
  dc << "};";
}
