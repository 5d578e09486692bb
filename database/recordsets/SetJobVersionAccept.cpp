// The walk of a job version through a record-set visitor (see SetVisitor.h).
#include "core/ZQConfigApp.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetVisitor.h"

void CSetJobVersion::Accept(CSetVisitor& visitor) {
  theApp.Trace("CSetJobVersion::Accept\n");
  visitor.VisitJobVersion(*this);
  CSetCPUConfigSYS cpus(GetZQDatabase());
  if (cpus.OpenVersion(m_JobID, m_VersionNo, "CPUNo")) {
    visitor.Push();
    for (; !cpus.IsEOF(); cpus.MoveNext()) cpus.Accept(visitor);
    visitor.Pop();
  }
  visitor.Push();
  visitor.VisitJobVersionPost(*this);
  visitor.Pop();
}
