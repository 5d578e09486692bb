#include "jobmodel/ZQNodeDispAdder.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "jobmodel/ZQNodeKeys.h"

namespace {
bool IsAnnunciatorCPU(uint8_t cpuType) {
  return cpuType == 16 || cpuType == 17 || cpuType == 19 || cpuType == 20 || cpuType == 255;
}
}  // namespace

CZQNodeDispAdder::CZQNodeDispAdder(uint8_t cpuNo, uint8_t adderType, uint8_t firstFrame, bool secondary)
    : CZQNodeBase(cpuNo, secondary), m_nAdderType(adderType), m_nFirstFrame(firstFrame) {}

int CZQNodeDispAdder::Compare(const CZQNodeBase& other) const {
  const auto* adder = dynamic_cast<const CZQNodeDispAdder*>(&other);
  if (!adder) return -1;
  if (!IsAnnunciatorCPU(GetCPUType())) {
    const int byCPU = CZQNodeBase::Compare(other);
    if (byCPU != 0) return byCPU;
  }
  const int byFrame = ZQCompareInts(m_nFirstFrame, adder->m_nFirstFrame);
  return byFrame != 0 ? byFrame : ZQCompareInts(m_nAdderType, adder->m_nAdderType);
}

std::string CZQNodeDispAdder::GetLabel(int16_t, int16_t) const {
  CSetSYSAdderTypes type;
  type.m_strFilter = "AdderType = " + std::to_string(m_nAdderType);
  if (!type.OpenFiltered()) {
    ZQVERIFY_FAILED();
    return std::string();
  }
  const int first = m_nFirstFrame * 16;
  switch (m_nAdderType) {
    case 13: case 16: case 19: return ZQFormat("LEDs (%3d-%3d)", first, first + 31);
    case 14: case 17: case 20: return ZQFormat("LEDs (%3d-%3d)", first, first + 47);
    case 21: case 22: case 24: return ZQLoadString(301);
    default: return type.m_BaseAdder ? ZQLoadString(301) : type.m_Tag;
  }
}

std::unique_ptr<CZQNodeBase> CZQNodeDispAdder::Clone() const {
  return std::make_unique<CZQNodeDispAdder>(m_nCPUNo, m_nAdderType, m_nFirstFrame, false);
}

void CZQNodeDispAdder::Accept(CSetVisitor& visitor) {
  const SZQJobVersionKey open = OpenVersion();
  CSetDisplayFrames frames;
  if (!frames.OpenCPU(open.jobID, open.versionNo, m_nCPUNo, "FrameNo")) return;
  if (frames.FindFirstInt("FrameNo", m_nFirstFrame)) frames.Accept(visitor);
}

void CZQNodeDispAdder::PasteFrames(const CZQNodeDispAdder& source, int, int) {
  theApp.Trace("CZQNodeDispAdder::PasteFrames From CPU %i frame %i to CPU %i frame %i\n", source.GetCPUNo(),
               source.GetFirstFrame(), m_nCPUNo, m_nFirstFrame);
  CSetSYSAdderTypes type;
  type.m_strFilter = "AdderType = " + std::to_string(source.GetAdderType());
  const int count = type.OpenFiltered() ? type.m_FrameCount : 1;
  const SZQJobVersionKey open = OpenVersion();
  CSetDisplayFrames from;
  CSetDisplayFrames to;
  from.OpenCPU(open.jobID, open.versionNo, source.GetCPUNo(), "FrameNo");
  to.OpenCPU(open.jobID, open.versionNo, m_nCPUNo, "FrameNo");
  for (int i = 0; i < count; ++i) {
    if (!from.FindFirstInt("FrameNo", source.GetFirstFrame() + i)) break;
    const int frameNo = m_nFirstFrame + i;
    if (frameNo > 255) break;
    to.AddFrame(static_cast<uint8_t>(frameNo), from.m_FrameType);
  }
}
