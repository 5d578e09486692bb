// The walk of one CPU through a record-set visitor (see SetVisitor.h).
#include "core/ZQConfigApp.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/SetVisitor.h"

namespace {

// Visits the loops of a CPU, one level down.
void VisitLoops(CSetCPUConfigSYS& cpu, CSetVisitor& visitor) {
  CSetLoopConfig loops(cpu.GetZQDatabase());
  const bool any = loops.OpenCPU(cpu.m_JobID, cpu.m_VersionNo, cpu.m_CPUNo, "LoopNo");
  visitor.Push();
  if (any)
    for (; !loops.IsEOF(); loops.MoveNext()) loops.Accept(visitor);
  visitor.Pop();
}

// Hazard zones are not part of the jobs of product types 4 to 6.
bool OpenJobHasHazardZones() {
  const IZQJobContext& job = theApp.GetJob();
  if (!job.IsJobSelected()) return true;
  return CSetHazardZones::IsPartOfProduct(job.GetProductType());
}

}  // namespace

void CSetCPUConfigSYS::Accept(CSetVisitor& visitor) {
  theApp.Trace("CSetCPUConfigSYS::Accept\n");
  visitor.VisitCPUConfigSYS(*this);
  CZQDatabase* db = GetZQDatabase();
  const uint8_t cpuType = m_CPUConfigCPUType;
  switch (cpuType) {
    case 0: case 5: case 6: case 7: case 8: case 9: {
      visitor.VisitBaseIO(*this);
      VisitLoops(*this, visitor);
      if (cpuType >= 7) {
        CSetBypGrp bypassGroups(db);
        bypassGroups.Accept(visitor);
        CSetOutputZones outputZones(db);
        outputZones.Accept(visitor);
      }
      if ((cpuType == 8 || cpuType == 9) && OpenJobHasHazardZones()) {
        CSetHazardZones hazardZones(db);
        hazardZones.Accept(visitor);
      }
      break;
    }
    case 1: {
      // The frames accept the visitor also when there are none (they visit nothing then).
      CSetDisplayFrames frames(db);
      frames.OpenCPU(m_JobID, m_VersionNo, m_CPUNo, "FrameNo");
      visitor.Push();
      frames.Accept(visitor);
      visitor.VisitCustomMessages(*this);
      visitor.Pop();
      break;
    }
    case 2: case 3: case 4:
      VisitLoops(*this, visitor);
      break;
    case 16: case 17: case 18: case 19: case 20: case 255: {
      if (m_CPUNo == 8) visitor.VisitMainDisplay(*this);
      CSetDisplayFrames frames(db);
      if (frames.OpenCPU(m_JobID, m_VersionNo, m_CPUNo, "FrameNo")) {
        visitor.Push();
        frames.Accept(visitor);
        visitor.VisitDisplayFramesPost(0, cpuType);
        visitor.Pop();
      }
      break;
    }
    default:
      // Data of an unknown CPU type (an import, say) are skipped, not fatal.
      theApp.Trace("CSetCPUConfigSYS::Accept CPU %i of unknown type %i skipped\n", m_CPUNo, cpuType);
      break;
  }
}
