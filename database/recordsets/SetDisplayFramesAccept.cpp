// The walk of a display CPU's frames, adder by adder.
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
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
  // The frames of a CPU that is gone (another program deleted it while the
  // job was walked) have no adders to visit.
  if (!cpus.FindFirstInt("CPUNo", m_nFilterCPUNo)) return;
  const int start = m_FrameNo;
  // The adders are checked on every frame of the CPU from the set's first
  // frame on: a set filtered to an adder's first frame holds none of the
  // adder's other frames.
  SBrokenAdder broken;
  {
    CSetDisplayFrames all(GetZQDatabase());
    if (all.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo, "FrameNo") &&
        all.FindFirstInt("FrameNo", start))
      broken = all.FindBrokenAdderStart(productType, cpus.m_CPUType);
  }
  if (!broken.where.empty()) {
    const std::string item = ZQFormat("[DisplayFrames] of Job %d, Version %d", m_nFilterJobID, m_nFilterVersionNo);
    theApp.Trace("CSetDisplayFrames::Accept %s: %s is no adder of product %d\n", item.c_str(), broken.where.c_str(),
                 productType);
    if (theApp.FirstLabelWarning(item, broken.where))
      theApp.MessageBox(ZQFormat("Job %d, Version %d: the display of CPU %d cannot be shown from Frame %d on (%s): "
                                 "its frames are no adder of the job's product.",
                                 m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo, broken.firstFrame,
                                 broken.where.c_str()),
                        ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, 0);
    if (broken.firstFrame <= start) return;
  }
  FindFirstInt("FrameNo", start);
  WalkAdders(productType, cpus.m_CPUType, [&](CSetSYSAdderTypesFrames& adders) {
    if (m_FrameNo < broken.firstFrame) visitor.VisitDisplayFrames(*this, adders);
  });
}

CSetDisplayFrames::SBrokenAdder CSetDisplayFrames::FindBrokenAdderStart(int productType, int cpuType) {
  if (IsBOF() && IsEOF()) return {};
  std::vector<std::pair<int, int>> starts;  // first frame and adder type of each adder
  if (!WalkAdders(productType, cpuType, [&](CSetSYSAdderTypesFrames& adders) {
        starts.emplace_back(m_FrameNo, adders.m_SYSAdderTypesAdderType);
      }))
    starts.emplace_back(m_FrameNo, -1);
  // Each adder holds its frames of its frame types, as its view shows them.
  for (const auto& [first, adderType] : starts) {
    if (adderType < 0) {
      FindFirstInt("FrameNo", first);
      return {first, ZQFormat("CPU %d, Frame %d, FrameType %d", m_nFilterCPUNo, first, m_FrameType)};
    }
    std::vector<uint8_t> frameTypes;
    if (!CSetSYSAdderTypes::GetAdderFrames(static_cast<uint8_t>(adderType), frameTypes))
      return {first, ZQFormat("CPU %d, Frame %d, AdderType %d", m_nFilterCPUNo, first, adderType)};
    for (size_t i = 0; i < frameTypes.size(); ++i) {
      const int frameNo = first + static_cast<int>(i);
      if (frameNo > 255 || !FindFirstInt("FrameNo", frameNo) || m_FrameType != frameTypes[i])
        return {first, ZQFormat("CPU %d, Frame %d, AdderType %d", m_nFilterCPUNo, frameNo, adderType)};
    }
  }
  return {};
}

std::string CSetDisplayFrames::FindBrokenAdder(int productType, int cpuType) {
  return FindBrokenAdderStart(productType, cpuType).where;
}

void CSetDisplayFrames::CheckVersionAdders(int16_t jobID, int16_t versionNo, int productType, CZQDatabase* pDatabase) {
  CSetCPUConfig cpus(pDatabase);
  cpus.OpenVersion(jobID, versionNo, "CPUNo");
  for (; !cpus.IsEOF(); cpus.MoveNext()) {
    CSetDisplayFrames frames(pDatabase);
    if (!frames.OpenCPU(jobID, versionNo, cpus.m_CPUNo, "FrameNo")) continue;
    const std::string broken = frames.FindBrokenAdder(productType, cpus.m_CPUType);
    if (!broken.empty())
      throw CZQError(ZQERR_INVALID_VALUE, ZQFormat("[DisplayFrames] of Job %d, Version %d", jobID, versionNo), broken);
  }
}
