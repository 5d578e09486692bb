// The texts of the job tree's items for the nodes whose label depends only on
// the job data: the CPU nodes (base label, the remote annunciators, the base
// I/O) and the loop nodes. Plain functions of a job version, so that code
// without a tree (the XML exports) labels a CPU or a loop exactly as the tree
// does; the nodes' GetLabel calls them.
#pragma once

#include <cstdint>
#include <string>

class CZQDatabase;

// The base label of a CPU node: the CPU type's [SYSCPUTypes].[Tag], ": " and
// the CPU's [CPUConfig].[Tag], or string 306 (": Node %i") with the CPU
// number when the CPU has no tag. The CPU must exist in the version (an
// internal error otherwise; the label is then empty).
std::string ZQNodeBaseLabel(int16_t jobID, int16_t versionNo, uint8_t cpuNo, CZQDatabase* pDatabase = nullptr);

// The label of a remote annunciator node: "DL-5000" for CPU type 16, else
// "DLM-6400".
std::string ZQNode6400AnnunLabel(uint8_t cpuType);

// The label of the base I/O node: "Base I/O".
std::string ZQNodeBaseIOLabel();

// The label of a loop node: string 305 ("Loop %d  (Hardwired)") for loop
// kinds 0 and 5, else string 303 ("Loop %i"), with the loop number.
std::string ZQNodeLoopLabel(uint8_t loopNo, uint8_t loopType);
