#include "jobmodel/ZQNodeLabels.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfigSYS.h"

std::string ZQNodeBaseLabel(int16_t jobID, int16_t versionNo, uint8_t cpuNo, CZQDatabase* pDatabase) {
  CSetCPUConfigSYS cpu(pDatabase);
  // No label for a CPU another program deleted since the tree was made, or
  // gave a type the reference tables lack.
  if (!cpu.OpenCPU(jobID, versionNo, cpuNo)) return std::string();
  std::string label = cpu.m_SYSCPUTypesTag;
  if (cpu.m_CPUConfigTag.empty())
    label += ZQFormat(ZQLoadString(306).c_str(), cpuNo);
  else
    label += ": " + cpu.m_CPUConfigTag;
  return label;
}

std::string ZQNode6400AnnunLabel(uint8_t cpuType) { return cpuType == 16 ? "DL-5000" : "DLM-6400"; }

std::string ZQNodeBaseIOLabel() { return "Base I/O"; }

std::string ZQNodeLoopLabel(uint8_t loopNo, uint8_t loopType) {
  const bool hardwired = loopType == 0 || loopType == 5;
  return ZQFormat(ZQLoadString(hardwired ? 305 : 303).c_str(), loopNo);
}
