#include "database/recordsets/SetCktAddersSYS.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSDevTypes.h"

namespace {
// "Cannot change between Class A and B.\nCircuits already exist on Loop %1, Adder %2."
}  // namespace

CSetCktAddersSYS::CSetCktAddersSYS(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetCktAddersSYS::GetJoinSQL() const {
  return "CktAdders.AdderType = SYSIOAdderTypes.AdderType  AND SYSIOAdderTypes.CktType = SYSDevTypes.DevType";
}

void CSetCktAddersSYS::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Byte(pFX, "[AdderNo]", m_AdderNo);
  DFX_Byte(pFX, "[CktAdders].[AdderType]", m_CktAddersAdderType);
  DFX_Text(pFX, "[SYSDevTypes].[Tag]", m_SYSDevTypesTag);
  DFX_Short(pFX, "[DevType]", m_DevType);
  DFX_Bool(pFX, "[Output]", m_Output);
  DFX_Byte(pFX, "[LoopType]", m_LoopType);
  DFX_Text(pFX, "[SYSIOAdderTypes].[Tag]", m_SYSIOAdderTypesTag);
  DFX_Byte(pFX, "[SYSIOAdderTypes].[AdderType]", m_SYSIOAdderTypesAdderType);
  DFX_Short(pFX, "[CktType]", m_CktType);
  DFX_Byte(pFX, "[CktCount]", m_CktCount);
}

int CSetCktAddersSYS::CktCountOf(int adderType, int typeCount, bool classAInputs) {
  return adderType == 1 && classAInputs ? typeCount / 2 : typeCount;
}

bool CSetCktAddersSYS::HasClassAInputs(int16_t jobID, int16_t versionNo, CZQDatabase* pDatabase) {
  CSetOptions options(pDatabase);
  return options.OpenVersion(jobID, versionNo) && options.m_ClassAIpts;
}

void CSetCktAddersSYS::CheckClassAChange(int16_t jobID, int16_t versionNo, int refusal, CZQDatabase* pDatabase) {
  CSetCktAddersSYS adders(pDatabase);
  if (adders.OpenVersion(jobID, versionNo, "LoopNo, AdderNo", "CktAdders.AdderType = 1"))
    throw CZQError(refusal, std::to_string(adders.m_LoopNo), std::to_string(adders.m_AdderNo));
}

bool CSetCktAddersSYS::IsClassAVersion() {
  // Read once per job version the set is open on.
  if (m_nClassA < 0 || m_nClassAJobID != m_nFilterJobID || m_nClassAVersionNo != m_nFilterVersionNo) {
    m_nClassAJobID = m_nFilterJobID;
    m_nClassAVersionNo = m_nFilterVersionNo;
    m_nClassA = HasClassAInputs(m_nFilterJobID, m_nFilterVersionNo, GetZQDatabase()) ? 1 : 0;
  }
  return m_nClassA == 1;
}

int CSetCktAddersSYS::GetCktCount() { return CktCountOf(m_CktAddersAdderType, m_CktCount, IsClassAVersion()); }

int CSetCktAddersSYS::GetAddressBase() {
  if (m_nBaseDevType != m_DevType) {
    CSetSYSDevTypes types(GetZQDatabase());
    m_nBase = types.FindFirstInt("DevType", m_DevType) ? types.m_MinAddress : 0;
    m_nBaseDevType = m_DevType;
  }
  return m_nBase;
}

uint16_t CSetCktAddersSYS::GetAdderOfCkt(uint8_t loopNo, uint16_t position) {
  // A position no adder holds (adders another program left with a gap in
  // their numbers) is NOT_FOUND for the caller to skip or refuse.
  return AdderAt(loopNo, position);
}

uint16_t CSetCktAddersSYS::GetAdderOfAddress(uint8_t loopNo, int devAddr) {
  // The base is that of adder 0: the positions of a loop run on from it. The
  // address is a circuit's: one that no adder holds (a job of another
  // release, a damaged import) is NOT_FOUND for the caller to skip.
  if (!FindFirstInt("LoopNo", loopNo, "AdderNo", 0)) return NOT_FOUND;
  return AdderAt(loopNo, devAddr - GetAddressBase());
}

uint16_t CSetCktAddersSYS::GetAdderOfAddressInLoop(int devAddr) { return GetAdderOfAddress(m_nFilterLoopNo, devAddr); }

std::string CSetCktAddersSYS::GetAdderAddress(uint8_t loopNo, int devAddr, const std::string& missing) {
  // What the views show: a row naming an address that no adder of its loop
  // has shows `missing`.
  const uint16_t found = GetAdderOfAddress(loopNo, devAddr);
  if (found == NOT_FOUND) return missing;
  return ZQFormat("%i.%i", found >> 8, found & 0xFF);
}

int CSetCktAddersSYS::GetFirstAddressOfAdder(uint8_t loopNo, uint8_t adderNo) {
  const int base = FindFirstInt("LoopNo", loopNo, "AdderNo", 0) ? GetAddressBase() : 0;
  const uint16_t first = GetFirstCktOfAdder(loopNo, adderNo);  // leaves the set on the adder
  return first == NOT_FOUND ? NOT_FOUND : base + first;
}

uint16_t CSetCktAddersSYS::AdderAt(uint8_t loopNo, int position) {
  if (position < 0) return NOT_FOUND;
  int start = 0;
  for (int adderNo = 0; FindFirstInt("LoopNo", loopNo, "AdderNo", adderNo); ++adderNo) {
    const int count = GetCktCount();
    if (position < start + count) return static_cast<uint16_t>((adderNo << 8) | (position - start));
    start += count;
    if (adderNo == 255) break;
  }
  return NOT_FOUND;
}

uint16_t CSetCktAddersSYS::GetAdderOfCktInLoop(uint16_t position) { return GetAdderOfCkt(m_nFilterLoopNo, position); }

uint16_t CSetCktAddersSYS::GetFirstCktOfAdder(uint8_t loopNo, uint8_t adderNo) {
  int start = 0;
  for (int i = 0; i < adderNo; ++i) {
    if (!FindFirstInt("LoopNo", loopNo, "AdderNo", i)) return NOT_FOUND;  // a gap: see GetAdderOfCkt
    start += GetCktCount();
  }
  if (!FindFirstInt("LoopNo", loopNo, "AdderNo", adderNo)) return NOT_FOUND;
  return static_cast<uint16_t>(start);
}
