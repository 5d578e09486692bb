// The walk of a display CPU's frames, adder by adder.
#include "core/ZQConfigApp.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetVisitor.h"

void CSetDisplayFrames::Accept(CSetVisitor& visitor) {
  theApp.Trace("CSetDisplayFrames::Accept\n");
  if (IsBOF() && IsEOF()) return;

  CSetCPUConfig cpus(GetZQDatabase());
  cpus.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  const bool foundCPU = cpus.FindFirstInt("CPUNo", m_nFilterCPUNo);
  ZQASSERT(foundCPU);
  if (!foundCPU) return;
  const int cpuType = cpus.m_CPUType;

  const IZQJobContext& job = theApp.GetJob();
  const int productType = job.IsJobSelected() ? job.GetProductType() : 255;

  CSetSYSAdderTypesFrames adders(GetZQDatabase());
  const bool anyAdder = adders.OpenCPUAdders(productType, cpuType);

  theApp.Trace("Looking for CPUTYpe %d, FrameType%d\n", cpuType, m_FrameType);
  for (bool more = anyAdder; more && !adders.IsEOF(); adders.MoveNext())
    theApp.Trace("Product %d, CPUType %d, Tag %s FrameType %d\n", adders.m_ProductType, adders.m_CPUType,
                 adders.m_SYSAdderTypesTag.c_str(), adders.m_SYSAdderTypesFrameType);

  int frameNo = m_FrameNo;
  while (frameNo <= 255 && FindFirstInt("FrameNo", frameNo)) {
    if (!anyAdder || !adders.FindFirstFrameType(m_FrameType)) {
      ZQVERIFY_FAILED();
      return;
    }
    visitor.VisitDisplayFrames(*this, adders);
    // An adder type of no frames would not advance the walk.
    if (adders.m_FrameCount == 0) return;
    frameNo += adders.m_FrameCount;
  }
}
