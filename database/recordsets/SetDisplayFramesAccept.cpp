// The walk of a display CPU's frames, adder by adder.
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetVisitor.h"

// From the set's current frame on: the adder whose first frame has the
// frame's type, then the frame after that adder's frames, and so on. `visit`
// gets each adder; false when a frame begins no adder of the CPU's type.
bool CSetDisplayFrames::WalkAdders(int productType, int cpuType,
                                   const std::function<void(CSetSYSAdderTypesFrames&)>& visit) {
  CSetSYSAdderTypesFrames adders(GetZQDatabase());
  const bool anyAdder = adders.OpenCPUAdders(productType, cpuType);

  theApp.Trace("Looking for CPUTYpe %d, FrameType%d\n", cpuType, m_FrameType);
  for (bool more = anyAdder; more && !adders.IsEOF(); adders.MoveNext())
    theApp.Trace("Product %d, CPUType %d, Tag %s FrameType %d\n", adders.m_ProductType, adders.m_CPUType,
                 adders.m_SYSAdderTypesTag.c_str(), adders.m_SYSAdderTypesFrameType);

  int frameNo = m_FrameNo;
  while (frameNo <= 255 && FindFirstInt("FrameNo", frameNo)) {
    if (!anyAdder || !adders.FindFirstFrameType(m_FrameType)) return false;
    visit(adders);
    // An adder type of no frames would not advance the walk.
    if (adders.m_FrameCount == 0) return true;
    frameNo += adders.m_FrameCount;
  }
  return true;
}

void CSetDisplayFrames::Accept(CSetVisitor& visitor) {
  theApp.Trace("CSetDisplayFrames::Accept\n");
  if (IsBOF() && IsEOF()) return;
  const IZQJobContext& job = theApp.GetJob();
  const int productType = job.IsJobSelected() ? job.GetProductType() : 255;
  CSetCPUConfig cpus(GetZQDatabase());
  cpus.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  const auto visit = [&](CSetSYSAdderTypesFrames& adders) { visitor.VisitDisplayFrames(*this, adders); };
  if (!cpus.FindFirstInt("CPUNo", m_nFilterCPUNo) || !WalkAdders(productType, cpus.m_CPUType, visit))
    ZQVERIFY_FAILED();
}

std::string CSetDisplayFrames::FindBrokenAdder(int productType, int cpuType) {
  if (IsBOF() && IsEOF()) return std::string();
  std::string broken;
  std::vector<std::pair<int, uint8_t>> starts;  // first frame and adder type of each adder
  if (!WalkAdders(productType, cpuType, [&](CSetSYSAdderTypesFrames& adders) {
        starts.emplace_back(m_FrameNo, adders.m_SYSAdderTypesAdderType);
      }))
    return ZQFormat("CPU %d, Frame %d, FrameType %d", m_nFilterCPUNo, m_FrameNo, m_FrameType);
  // Each adder holds its frames of its frame types, as its view shows them.
  for (const auto& [first, adderType] : starts) {
    std::vector<uint8_t> frameTypes;
    if (!CSetSYSAdderTypes::GetAdderFrames(adderType, frameTypes))
      return ZQFormat("CPU %d, Frame %d, AdderType %d", m_nFilterCPUNo, first, adderType);
    for (size_t i = 0; i < frameTypes.size(); ++i) {
      const int frameNo = first + static_cast<int>(i);
      if (frameNo > 255 || !FindFirstInt("FrameNo", frameNo) || m_FrameType != frameTypes[i])
        return ZQFormat("CPU %d, Frame %d, AdderType %d", m_nFilterCPUNo, frameNo, adderType);
    }
  }
  return std::string();
}
