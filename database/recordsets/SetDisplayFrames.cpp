#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetDisplayFramesMove.h"

#include <cstdio>

#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"

namespace {

// Where the frames of one CPU land on another: the frames from `first` on
// move, frame f becoming frame f - first + `offset`. The frames before
// `first` stay with their CPU.
struct SFrameShift {
  uint8_t first = 0;
  uint8_t offset = 0;
  int end = 256;  // the first frame after `first` that stays
  uint8_t Apply(uint8_t frameNo) const { return static_cast<uint8_t>(frameNo - first + offset); }
};

// The number of frames of the base adder that starts the CPU's display (its
// own display, which no other CPU can take), 0 when its first frame starts
// no base adder.
uint8_t BaseAdderFrames(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, uint8_t cpuNo) {
  CSetDisplayFrames frames(pDatabase);
  if (!frames.OpenCPU(jobID, versionNo, cpuNo, "FrameNo") || !frames.FindFirstInt("FrameNo", 0)) return 0;
  CSetJob job(pDatabase);
  CSetCPUConfig cpus(pDatabase);
  if (!job.OpenVersion(jobID, ZQ_NO_VERSION) || !cpus.OpenCPU(jobID, versionNo, cpuNo)) return 0;
  CSetSYSAdderTypesFrames adders(pDatabase);
  if (!adders.OpenCPUAdders(job.GetProduct(), cpus.m_CPUType) || !adders.FindFirstFrameType(frames.m_FrameType))
    return 0;
  return adders.m_BaseAdder ? adders.m_FrameCount : 0;
}

// The receiver's frames stay numbered 0, 1, 2...: the moved frames follow its
// last frame. A receiver with a display of its own keeps it as its only base
// adder; the moving CPU's base frames then go with their CPU.
SFrameShift ShiftTo(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t newCPUNo) {
  CSetDisplayFrames receiver(pDatabase);
  if (!receiver.OpenCPU(jobID, versionNo, newCPUNo, "FrameNo  DESC")) return {};
  SFrameShift shift;
  shift.offset = static_cast<uint8_t>(receiver.m_FrameNo + 1);
  shift.first = BaseAdderFrames(pDatabase, jobID, versionNo, cpuNo);
  return shift;
}

// Moves every row of the set's table (a display frame or an item on one)
// that lies on a moving frame of the CPU to the new CPU and frame.
template <class TSet>
void MoveRows(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t newCPUNo,
              const SFrameShift& shift) {
  TSet rows(pDatabase);
  for (bool any = rows.OpenCPU(jobID, versionNo, cpuNo); any && !rows.IsEOF(); rows.MoveNext()) {
    if (rows.m_FrameNo < shift.first || rows.m_FrameNo >= shift.end) continue;
    rows.Edit();
    rows.m_CPUNo = newCPUNo;
    rows.m_FrameNo = shift.Apply(rows.m_FrameNo);
    rows.Update();
  }
}

// The switches on the moving frames go with them.
void MoveSwitchRows(CZQDatabase* pDatabase, int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t newCPUNo,
                    const SFrameShift& shift) {
  MoveRows<CSetSwInputs>(pDatabase, jobID, versionNo, cpuNo, newCPUNo, shift);
  MoveRows<CSetSwManCtrl>(pDatabase, jobID, versionNo, cpuNo, newCPUNo, shift);
  // Common-control switches sit on the frames as the other switches do.
  MoveRows<CSetSwComCtrl>(pDatabase, jobID, versionNo, cpuNo, newCPUNo, shift);
}

}  // namespace

CSetDisplayFrames::CSetDisplayFrames(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetDisplayFrames::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[FrameType]", m_FrameType);
}

void CSetDisplayFrames::AddFrame(uint8_t frameNo, uint8_t frameType) {
  theApp.Trace("CSetDisplayFrames::AddFrame: FrameNo %i, FrameType %i\n", frameNo, frameType);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CPUNo = m_nFilterCPUNo;
  m_FrameNo = frameNo;
  m_FrameType = frameType;
  Update();
}

bool CSetDisplayFrames::AddDefaultFrame(uint8_t cpuNo, uint8_t cpuType) {
  // The set's version, else the job version open in the application.
  const int16_t jobID = ZQHasKeys(*this) ? m_nFilterJobID : theApp.GetJob().GetJobID();
  const int16_t versionNo = ZQHasKeys(*this) ? m_nFilterVersionNo : theApp.GetJob().GetVersionNo();
  OpenCPU(jobID, versionNo, cpuNo);
  const long frames = ZQCountRows(*this);

  uint8_t frameType;
  switch (cpuType) {
    case 16:
      frameType = 4;
      break;
    case 19:
      frameType = 12;
      break;
    case 20:
    case 255:
      return false;
    default:
      ZQVERIFY_FAILED();
      return false;
  }
  if (frames > 0) return false;
  AddFrame(0, frameType);
  return true;
}

void CSetDisplayFrames::DeleteThisFrame() { DeleteFrame(m_JobID, m_VersionNo, m_CPUNo, m_FrameNo, GetZQDatabase()); }

void CSetDisplayFrames::DeleteFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo,
                                    CZQDatabase* pDatabase) {
  theApp.Trace("CSetDisplayFrames::DeleteFrame: Frame %i\n", frameNo);
  char filter[32];
  std::snprintf(filter, sizeof filter, "FrameNo = %i", frameNo);
  CSetDisplayFrames frames(pDatabase);
  // A frame another program deleted since it was shown is refused before
  // anything of the frames after it is touched.
  if (!frames.OpenCPU(jobID, versionNo, cpuNo, "FrameNo") || !frames.FindFirstInt("FrameNo", frameNo))
    throw CZQShownGate::Refusal(ZQFormat("CPU %i frame %i", cpuNo, frameNo));

  // The switches of the frame go with what only they use (an input circuit,
  // a control group), its LEDs with the LED groups only they show.
  {
    CSetSwInputs inputs(pDatabase);
    for (bool any = inputs.OpenCPU(jobID, versionNo, cpuNo, "SwitchNo", filter); any && !inputs.IsEOF();
         inputs.MoveNext())
      inputs.DeleteSwitch();
  }
  {
    CSetSwManCtrl controls(pDatabase);
    for (bool any = controls.OpenCPU(jobID, versionNo, cpuNo, "SwitchNo", filter); any && !controls.IsEOF();
         controls.MoveNext())
      controls.DeleteSwitch();
  }
  {
    CSetSwComCtrl commons(pDatabase);
    for (bool any = commons.OpenCPU(jobID, versionNo, cpuNo, "SwitchNo", filter); any && !commons.IsEOF();
         commons.MoveNext())
      commons.DeleteSwitch(commons.m_FrameNo, commons.m_SwitchNo);
  }
  {
    CSetLedLookup leds(pDatabase);
    for (bool any = leds.OpenCPU(jobID, versionNo, cpuNo, "LedNo", filter); any && !leds.IsEOF(); leds.MoveNext())
      leds.DeleteLed();
  }

  frames.Requery();
  if (!frames.FindFirstInt("FrameNo", frameNo))
    throw CZQShownGate::Refusal(ZQFormat("CPU %i frame %i", cpuNo, frameNo));
  frames.Delete();
  frames.Close();
  // The switches and LEDs of the later frames move down with their frame.
  CZQReferenceMap::Get().DeleteAndRenumber(ZQDb(pDatabase),
                                           {"DisplayFrames", "FrameNo", jobID, versionNo, {{"CPUNo", cpuNo}}, frameNo},
                                           "CSetDisplayFrames::DeleteFrame");
}

bool CSetDisplayFrames::HasBaseFrame() {
  ZQASSERT_JOBKEY(*this);
  CSetCPUConfig cpus(GetZQDatabase());
  if (!cpus.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, 0)) return false;
  if (cpus.m_CPUType != 7 && cpus.m_CPUType != 8 && cpus.m_CPUType != 9) return false;
  return FindFirstInt("CPUNo", 0, "FrameType", 0);
}

void CSetDisplayFrames::MoveFrames(uint8_t newCPUNo) {
  theApp.Trace("CSetDisplayFrames::MoveFrames: Old CPU %i, New CPU %i\n", m_CPUNo, newCPUNo);
  CZQDatabase* db = GetZQDatabase();
  const SFrameShift shift = ShiftTo(db, m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo, newCPUNo);
  MoveSwitchRows(db, m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo, newCPUNo, shift);
  // The LEDs of the frames go with them.
  MoveRows<CSetLedLookup>(db, m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo, newCPUNo, shift);
  MoveRows<CSetDisplayFrames>(db, m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo, newCPUNo, shift);
  Requery();
}

void CSetDisplayFrames::MoveSwitches(uint8_t newCPUNo) {
  CZQDatabase* db = GetZQDatabase();
  MoveSwitchRows(db, m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo, newCPUNo,
                 ShiftTo(db, m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo, newCPUNo));
}

void ZQMoveFrameItems(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t newCPUNo,
                      uint8_t newFrameNo, CZQDatabase* pDatabase) {
  theApp.Trace("ZQMoveFrameItems: CPU %i Frame %i to CPU %i Frame %i\n", cpuNo, frameNo, newCPUNo, newFrameNo);
  SFrameShift shift;
  shift.first = frameNo;
  shift.end = frameNo + 1;
  shift.offset = newFrameNo;
  MoveSwitchRows(pDatabase, jobID, versionNo, cpuNo, newCPUNo, shift);
  MoveRows<CSetLedLookup>(pDatabase, jobID, versionNo, cpuNo, newCPUNo, shift);
}

CSetDisplayFramesSYS::CSetDisplayFramesSYS(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  m_nDefaultType = dbOpenSnapshot;
}

void CSetDisplayFramesSYS::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[DisplayFrames].[FrameType]", m_DisplayFramesFrameType);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[SYSFrameTypes].[FrameType]", m_SYSFrameTypesFrameType);
  DFX_Byte(pFX, "[LedCount]", m_LedCount);
  DFX_Byte(pFX, "[SwitchCount]", m_SwitchCount);
  DFX_Bool(pFX, "[CPUFrame]", m_CPUFrame);
  DFX_Bool(pFX, "[RAFrame]", m_RAFrame);
}

CSetRAFrames::CSetRAFrames(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetRAFrames::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[FrameType]", m_FrameType);
}
