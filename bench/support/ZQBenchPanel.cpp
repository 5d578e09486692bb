/*
 * Starts the simulated panel, opens the job database and hands it to the application, then
 * connects the link; one shared teardown serves both the destructor and a failed constructor.
 */
#include "bench/support/ZQBenchPanel.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "tests/support/ZQPanelSimJob.h"

CZQBenchPanel::CZQBenchPanel(const std::string& dbPath, int16_t job, int16_t version,
                             const ZQPanelSimOptions& options)
    : sim(options) {
  ZQLoadPanelForJob(sim, dbPath, job, version);
  sim.Start();
  try {
    db.Open(dbPath);
    theApp.SetDatabase(&db);
    m_pInfo = std::make_unique<CZQJobInfo>(job, version, &db);
    m_pContext = std::make_unique<CZQJobInfoContext>(*m_pInfo);
    theApp.SetJobContext(m_pContext.get());
    link.SetHost(&m_host);
    link.SetPortName(sim.SlavePath());
    link.SetLinkActive(true);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the application would keep
    // pointers into this object.
    End();
    throw;
  }
}

CZQBenchPanel::~CZQBenchPanel() { End(); }

void CZQBenchPanel::End() {
  try {
    link.SetLinkActive(false);
  } catch (const CZQError&) {
  }
  sim.Stop();
  theApp.SetJobContext(nullptr);
  theApp.SetDatabase(nullptr);
  db.Close();
}
