// A job version loaded into the simulated panel on a pseudo-terminal, the job
// database open as the application's with the version as its open job, and
// the link connected to the panel; all of it undone when it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "link/ZQDbLinkHost.h"
#include "link/ZQLink.h"
#include "tests/support/ZQPanelSim.h"

class CZQBenchPanel {
public:
  CZQBenchPanel(const std::string& dbPath, int16_t job, int16_t version, const ZQPanelSimOptions& options = {});
  ~CZQBenchPanel();
  CZQBenchPanel(const CZQBenchPanel&) = delete;
  CZQBenchPanel& operator=(const CZQBenchPanel&) = delete;

  CZQPanelSim sim;
  CZQDatabase db;

private:
  void End();

  CZQDbLinkHost m_host;

public:
  CZQLink link;

private:
  std::unique_ptr<CZQJobInfo> m_pInfo;
  std::unique_ptr<CZQJobInfoContext> m_pContext;
};
