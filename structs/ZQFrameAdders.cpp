/*
 * Reads one CPU's display frames back in frame number order, looks up that CPU's type and throws
 * when the frames, taken with the job's product, contain a broken adder.
 */
#include "structs/ZQFrameAdders.h"

#include <string>

#include "core/ZQError.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "structs/ZQJobProduct.h"
#include "structs/ZQStruct.h"

void ZQCheckFramesFormAdders(const CZQStruct& frameList, uint8_t cpuNo) {
  const int16_t job = frameList.GetJobID(), version = frameList.GetVersionNo();
  CSetDisplayFrames frames;
  // A false result here or in the CPU lookup below ends the check silently.
  if (!frames.OpenCPU(job, version, cpuNo, "FrameNo")) return;
  CSetCPUConfig cpus;
  if (!cpus.OpenVersion(job, version) || !cpus.FindFirstInt("CPUNo", cpuNo)) return;
  const std::string broken = frames.FindBrokenAdder(ZQGetStructJobProduct(frameList), cpus.m_CPUType);
  if (!broken.empty()) throw CZQError(ZQERR_INVALID_VALUE, &frameList, broken);
}
