#include "jobmodel/ZQNodeLoop.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetLoopConfig.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLabels.h"

CZQNodeLoop::CZQNodeLoop(uint8_t cpuNo, uint8_t loopNo, uint8_t loopType, bool secondary)
    : CZQNodeBase(cpuNo, secondary), m_nLoopNo(loopNo), m_nLoopType(loopType) {}

int CZQNodeLoop::Compare(const CZQNodeBase& other) const {
  const auto* loop = dynamic_cast<const CZQNodeLoop*>(&other);
  if (!loop) return CZQNodeBase::Compare(other);
  const int byCPU = CZQNodeBase::Compare(other);
  return byCPU != 0 ? byCPU : ZQCompareInts(m_nLoopNo, loop->m_nLoopNo);
}

std::string CZQNodeLoop::GetLabel(int16_t, int16_t) const { return ZQNodeLoopLabel(m_nLoopNo, m_nLoopType); }

void CZQNodeLoop::Accept(CSetVisitor& visitor) {
  const SZQJobVersionKey open = OpenVersion();
  CSetLoopConfig loop;
  if (loop.OpenLoop(open.jobID, open.versionNo, m_nLoopNo)) loop.Accept(visitor);
}
