// Loads the simulated panel with what a job version's structure set needs:
// a CPU of the job's type on every node the job sends to, each with its
// identity and every table of the set in the set's layout (system-wide ones
// on each of those CPUs), and the hardware the job asks for.
#pragma once

#include <cstdint>
#include <string>

class CZQPanelSim;

struct ZQPanelSimJobInfo {
  int nodes = 0;        // CPUs that take tables
  int tables = 0;       // tables loaded, over all nodes
  long long bytes = 0;  // bytes of the built set that a send carries
};

// Builds the version (on the job database at `dbPath`, which this opens and
// closes) for firmware `firmware` and loads `sim` before it starts. The
// tables hold other contents, or, with `holdsJob`, the version's as Send
// Job leaves them (a panel that holds the job, whose configuration Get Job
// and Modify Mode read).
ZQPanelSimJobInfo ZQLoadPanelForJob(CZQPanelSim& sim, const std::string& dbPath, int16_t job, int16_t version,
                                    uint32_t firmware = 0x0201000C, bool holdsJob = false);
