// The hazard zone page of circuits: for the selected input or output
// circuits, the hazard zones they belong to. It only shows them: the links
// are edited from the hazard zones' side.
#pragma once

#include <memory>

#include "corrpages/ZQPgBase.h"

struct SZQPageDef;

class CZQPgDevHazCorrs : public CZQPgBase {
public:
  // output: the selected circuits are output circuits.
  CZQPgDevHazCorrs(CZQPgParent* host, unsigned caption, uint8_t kind, bool output);

  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 5; }
  const int* GetKeyColumns() const override;
  std::string GetSettingsKey() const override { return "CZQPgDevHazCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void SelectJob(const SZQJobVersionKey& job) override { m_job = job; }
  void FillOptRow(int row, uint32_t key) override { FillIptRow(row, key); }
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  void RefreshList() override {}
  // Both refuse with message 2103.
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  // A hazard zone of the open version.
  bool NamesItem(uint32_t key) override;
  std::string GetExcludeList() override;

private:
  bool m_bOutput;
  SZQJobVersionKey m_job;
};

std::unique_ptr<CZQPgBase> ZQMakePgDevHazCorrs(CZQPgParent* host, const SZQPageDef& def);
