// Deleting a CPU with everything that hangs on it.
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"

void CSetCPUConfig::DeleteCPU() {
  const int16_t jobID = m_JobID;
  const int16_t versionNo = m_VersionNo;
  const uint8_t cpuNo = m_CPUNo;
  CZQDatabase* db = GetZQDatabase();
  theApp.Trace("CSetCPUConfig::DeleteCPU: CPUNo %i\n", cpuNo);

  // The display frames, highest first, each with its switches and LEDs.
  {
    std::vector<uint8_t> frameNos;
    CSetDisplayFrames frames(db);
    if (frames.OpenCPU(jobID, versionNo, cpuNo, "FrameNo DESC"))
      for (; !frames.IsEOF(); frames.MoveNext()) frameNos.push_back(frames.m_FrameNo);
    for (uint8_t frameNo : frameNos) CSetDisplayFrames::DeleteFrame(jobID, versionNo, cpuNo, frameNo, db);
  }
  // The CPU's display with its lists.
  {
    CSetDisplayConfig display(db);
    if (display.OpenCPU(jobID, versionNo, cpuNo)) display.DeleteDisplay(cpuNo);
  }
  // The CPU's loops with their circuits; the loops after each are renumbered.
  for (;;) {
    CSetLoopConfig loops(db);
    loops.OpenVersion(jobID, versionNo, "LoopNo");
    if (!loops.FindFirstInt("CPUNo", cpuNo)) break;
    const uint8_t loopNo = loops.m_LoopNo;
    loops.Close();
    CSetLoopConfig::DeleteLoop(jobID, versionNo, loopNo, db);
  }
  // The LED groups no LED uses any more.
  CSetLedDefinitions::DeleteUnused(jobID, versionNo, db);
  // The CPU's messages.
  {
    std::vector<int32_t> msgNos;
    CSetMessages messages(db);
    if (messages.OpenVersion(jobID, versionNo, "MsgNo"))
      for (; !messages.IsEOF(); messages.MoveNext())
        if (messages.m_CPUNo == cpuNo) msgNos.push_back(messages.m_MsgNo);
    for (int32_t msgNo : msgNos) CSetMessages::DeleteMsg(jobID, versionNo, msgNo, db);
  }
  // The CPU row, and whatever else still names the CPU.
  CZQReferenceMap::Get().DeleteNumber(*db, {"CPUConfig", "CPUNo", jobID, versionNo, {}, cpuNo},
                                      "CSetCPUConfig::DeleteCPU");
}
