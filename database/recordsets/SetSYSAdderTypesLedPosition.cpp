// Where a LED of a display frame lies within the adder that holds the frame.
#include "core/ZQConfigApp.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSYSFrameTypes.h"

namespace {
constexpr uint8_t NONE = 255;

// The number of LEDs before `led` in a frame's counting order; -1 when the
// frame has no such LED.
int LedsBefore(uint8_t frameType, uint8_t adderType, uint8_t led) {
  int count = 0;
  for (uint8_t l = CSetSYSFrameTypes::GetNextLed(frameType, NONE, adderType); l != NONE;
       l = CSetSYSFrameTypes::GetNextLed(frameType, l, adderType)) {
    if (l == led) return count;
    if (++count > 255) break;
  }
  return -1;
}
}  // namespace

bool CSetSYSAdderTypes::GetLedPositionInVersion(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo,
                                                uint8_t led, int& adderIndex, int& ledIndex, uint8_t* pAdderType,
                                                bool* pBaseAdder, int* pFirstFrame) {
  adderIndex = -1;
  ledIndex = -1;
  CZQDatabase* db = GetZQDatabase();
  CSetDisplayFrames frames(db);
  if (!frames.OpenCPU(jobID, versionNo, cpuNo, "FrameNo")) return false;
  if (!frames.FindFirstInt("FrameNo", frameNo)) return false;

  // The adders of the CPU as the walk of its display builds them: each adder
  // takes the type its first frame has on the job's product and CPU type, and
  // the frames that type fixes.
  CSetJob job(db);
  if (!job.OpenVersion(jobID, ZQ_NO_VERSION)) return false;
  CSetCPUConfig cpus(db);
  if (!cpus.OpenCPU(jobID, versionNo, cpuNo)) return false;
  CSetSYSAdderTypesFrames adders(db);
  if (!adders.OpenCPUAdders(job.GetProduct(), cpus.m_CPUType)) return false;

  int start = 0;
  int index = 0;
  for (;;) {
    if (!frames.FindFirstInt("FrameNo", start) || !adders.FindFirstFrameType(frames.m_FrameType)) return false;
    const int frameCount = adders.m_FrameCount;
    if (frameCount <= 0) return false;
    if (frameNo < start + frameCount) break;
    start += frameCount;
    ++index;
  }
  const uint8_t adderType = adders.m_SYSAdderTypesAdderType;
  int count = 0;
  for (int f = start; f < frameNo; ++f) {
    if (!frames.FindFirstInt("FrameNo", f)) return false;
    count += CSetSYSFrameTypes::GetLedCount(frames.m_FrameType, adderType);
  }
  if (!frames.FindFirstInt("FrameNo", frameNo)) return false;
  const int before = LedsBefore(frames.m_FrameType, adderType, led);
  if (before < 0) return false;
  // The caller reads the adder type's row from this set.
  if (!FindFirstInt("AdderType", adderType, "CPUType", adders.m_CPUType)) return false;

  adderIndex = index;
  ledIndex = count + before;
  if (pAdderType) *pAdderType = adderType;
  if (pBaseAdder) *pBaseAdder = adders.m_BaseAdder;
  if (pFirstFrame) *pFirstFrame = start;
  return true;
}

bool CSetSYSAdderTypes::GetLedPosition(uint8_t cpuNo, uint8_t frameNo, uint8_t led, int& adderIndex, int& ledIndex,
                                       uint8_t* pAdderType, bool* pBaseAdder) {
  const IZQJobContext& job = theApp.GetJob();
  return GetLedPositionInVersion(job.GetJobID(), job.GetVersionNo(), cpuNo, frameNo, led, adderIndex, ledIndex,
                                 pAdderType, pBaseAdder);
}
