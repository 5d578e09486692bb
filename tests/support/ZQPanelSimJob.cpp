/*
 * Builds the structure set of a job version from its database and turns it into simulator tables.
 * The CPU types of the set decide which nodes take part, and every structure is then added on its
 * own CPU or on all of those nodes. The identity goes in after the set because it replaces tables
 * with the same ids, and the CPU types of node 0 go in last. The counts returned cover the tables
 * of the set, not those of the identity.
 */
#include "tests/support/ZQPanelSimJob.h"

#include <algorithm>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "link/ZQJobTransfer.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCULoopInfo.h"
#include "tests/support/ZQPanelSim.h"
#include "tests/support/ZQPanelSimIdentity.h"

namespace {

// The panel's tables are sized from the set whatever its validation says.
class CZQYesPrompt : public IZQWarningsPrompt {
public:
  int ShowWarnings(const CZQWarningsListModel&) override { return ZQ_IDOK; }
};

// Opens the database and makes it the application's for the life of the object. Afterwards theApp
// has no database, whatever it had before.
class CZQDatabaseScope {
public:
  explicit CZQDatabaseScope(const std::string& path) {
    m_db.Open(path);
    theApp.SetDatabase(&m_db);
  }
  ~CZQDatabaseScope() {
    // Detached before the close, so theApp does not point at a closed database.
    theApp.SetDatabase(nullptr);
    m_db.Close();
  }
  CZQDatabaseScope(const CZQDatabaseScope&) = delete;
  CZQDatabaseScope& operator=(const CZQDatabaseScope&) = delete;

private:
  CZQDatabase m_db;
};

}  // namespace

ZQPanelSimJobInfo ZQLoadPanelForJob(CZQPanelSim& sim, const std::string& dbPath, int16_t job, int16_t version,
                                    uint32_t firmware, bool holdsJob) {
  ZQPanelSimJobInfo result;
  // Declared before the job data, so the data is destroyed while the database is still open.
  CZQDatabaseScope scope(dbPath);
  CZQJobData data;
  CZQYesPrompt yes;
  data.SetWarningsPrompt(&yes);
  const uint8_t system = CZQJobData::GetSystemType(job, version);
  const uint8_t product = CZQJobData::GetProductType(job);
  data.BuildStructs(job, version, firmware, system, ZQ_WARN_VALIDATE, true);

  const CZQSCUCPUTypes& types = *data.GetCPUTypes();
  const CZQSCUHWInfo& request = *data.GetHardware();
  std::vector<uint8_t> nodes;
  CZQPanelSim::Table actual;
  actual.entrySize = 1;
  actual.maxEntries = CZQSCUCPUTypes::MAX_CPUS;
  actual.active = CZQSCUCPUTypes::MAX_CPUS;
  actual.bytes.assign(CZQSCUCPUTypes::MAX_CPUS, 0xFF);
  for (int i = 0; i < CZQSCUCPUTypes::MAX_CPUS; ++i) {
    // The type is recorded for a skipped CPU too; skipping only keeps it out of the nodes that
    // take tables.
    actual.bytes[static_cast<size_t>(i)] = types.GetEntry(i);
    if (!CZQJobTransfer::IsSkippedCPUType(types.GetEntry(i))) nodes.push_back(static_cast<uint8_t>(i));
  }
  ZQPanelIdentity id;
  id.product = product == 6 ? "ZQ-5190-KR" : "ZQ-6400-KR";
  id.firmware = firmware;
  id.systemType = system;
  id.passwordMode = 0xFF;
  id.hwFlags = (request.HasDialer() ? CZQSCUHWInfo::HW_DIALER : 0) |
               (request.HasDisplayFrames() ? CZQSCUHWInfo::HW_DISPLAY_FRAMES : 0) |
               (request.HasHazardSupport() || CZQJobData::HasHazardZones(job, version)
                    ? CZQSCUHWInfo::HW_HAZARD_SUPPORT
                    : 0);

  std::vector<CZQStruct*> all{data.GetCPUTypes(), data.GetLoopInfo()};
  all.insert(all.end(), data.GetStructList().begin(), data.GetStructList().end());
  for (CZQStruct* s : all) {
    const auto add = [&](uint8_t node) {
      sim.AddTable(node, s->GetCfgID(), static_cast<uint16_t>(s->GetEntrySize()),
                   static_cast<uint16_t>(s->GetMaxEntries()), 0);
      // The table was added just above, so it exists here. Three entries of 8 bytes, for example,
      // overwrite its first 24 bytes and set active to 3, while the bytes after them keep what
      // AddTable put there.
      if (holdsJob && s->IsValid()) {
        // As Send Job leaves it: the built entries over the table's start.
        CZQPanelSim::Table table = *sim.GetTable(node, s->GetCfgID());
        const size_t bytes = static_cast<size_t>(s->GetEntrySize()) * static_cast<size_t>(s->GetEntryCount());
        std::copy(s->GetImage(), s->GetImage() + std::min(bytes, table.bytes.size()), table.bytes.begin());
        table.active = static_cast<uint16_t>(s->GetEntryCount());
        sim.SetTable(node, s->GetCfgID(), table);
      }
      ++result.tables;
      result.bytes += static_cast<long long>(s->GetEntrySize()) * s->GetEntryCount();
    };
    // With nodes 0, 2 and 5, a structure without a CPU of its own is added three times, and adds
    // three to the tables and three times its size to the bytes.
    if (s->GetCPUNo() != CZQStruct::NO_CPU) {
      add(static_cast<uint8_t>(s->GetCPUNo()));
    } else {
      for (uint8_t node : nodes) add(node);
    }
  }
  // The identity the link reads at connection, over the tables of the set
  // that share its ids (the configuration information).
  for (uint8_t node : nodes) {
    // Read before the identity replaces table 33, to compare the entry sizes. A set whose entries
    // differ from the identity's 113 bytes ends in an error.
    const auto info = sim.GetTable(node, 33);
    ZQLoadPanelIdentity(sim, id, node);
    if (info && info->entrySize != sim.GetTable(node, 33)->entrySize)
      throw CZQError(102, "33", "");
  }
  sim.SetTable(0, 68, actual);
  result.nodes = static_cast<int>(nodes.size());
  return result;
}
