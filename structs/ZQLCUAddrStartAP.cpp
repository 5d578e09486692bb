#include "structs/ZQLCUAddrStartAP.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/ZQSetHelpers.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUAddrStartAP, CZQStruct, CZQStruct::SCHEMA)

namespace {
// The loop types of AP loops.
bool IsAPLoop(uint8_t loopType) { return loopType == 7 || loopType == 8; }
}  // namespace

CZQLCUAddrStartAP::CZQLCUAddrStartAP(int16_t jobId, int16_t versionNo, uint16_t productType)
    : CZQStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {}

uint16_t CZQLCUAddrStartAP::GetStartAddr(int n) const {
  if (n < 0 || n >= STORAGE_ENTRIES) return 0;
  return GetWord(reinterpret_cast<const uint8_t*>(&m_addr[n]));
}

void CZQLCUAddrStartAP::BuildData() {
  BeginBuild();
  std::memset(m_addr, 0, sizeof m_addr);

  CSetLoopConfig loops;
  if (!loops.OpenVersion(m_nJobID, m_nVersionNo, "LoopNo")) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");

  int n = 0;
  for (; !loops.IsEOF(); loops.MoveNext()) {
    if (!IsAPLoop(loops.m_LoopType)) continue;
    // The panel numbers its AP loops 1, 2, 3 in order: entry n is loop n + 1.
    // Any other layout (from a damaged file or another release) is refused,
    // naming the loop, rather than sent with the addresses of other loops.
    if (n >= LCU_MAX_LOOPS || loops.m_LoopNo != n + 1)
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("[LoopConfig], 'LoopNo' = %d:\n\n The AP loops must be loops 1 to %d in order; AP loop %d is "
                              "loop %d",
                              loops.m_LoopNo, LCU_MAX_LOOPS, n + 1, loops.m_LoopNo));
    PutWord(reinterpret_cast<uint8_t*>(&m_addr[n]), static_cast<uint16_t>(loops.m_APStartAddr));
    ++n;
  }
  EndBuild(LCU_MAX_LOOPS);
}

void CZQLCUAddrStartAP::ExtractData() {
  BeginExtract();
  for (int n = 0; n < LCU_MAX_LOOPS; ++n) {
    CSetLoopConfig loop;
    // Only an AP loop has a start address: a build sends 0 for any other
    // loop number, so no row of the version holds another value there.
    const bool found = loop.OpenLoop(m_nJobID, m_nVersionNo, static_cast<uint8_t>(n + 1));
    if ((!found || !IsAPLoop(loop.m_LoopType)) && GetStartAddr(n) != 0)
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, n);
    if (!found) continue;
    loop.Edit();
    loop.m_APStartAddr = static_cast<int16_t>(GetStartAddr(n));
    ZQMarkFieldsSet(loop, loop.m_APStartAddr);
    loop.Update();
  }
}

void CZQLCUAddrStartAP::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT LCU_ADDR gLCUAddrStartAPDflt[ LCU_MAX_LOOPS ] =\n";
  dc << "  {\n";
  for (int i = 0; i < LCU_MAX_LOOPS; ++i) {
    dc << ZQFormat("  0x%02X", m_addr[i]);
    dc << (i < LCU_MAX_LOOPS - 1 ? "," : " ");
    dc << ZQFormat("  // %d", i);
    dc << "\n";
  }
  dc << "  };\n";
}
