// The status condition pages over [StatusCorrs] (Status, OptCkt): for
// selected output circuits the status conditions that drive all of them
// (CZQPgDevStatusCorrs, caption "Status"), and for selected status conditions
// the output circuits of one type all of them drive (CZQPgStatusDevCorrs,
// "Signal" and "Relay").
#pragma once

#include <memory>

#include "corrpages/ZQPgDeviceCorrs.h"

struct SZQPageDef;

class CZQPgDevStatusCorrs : public CZQPgBase {
public:
  static constexpr uint8_t kKind = ZQ_KIND_STATUS;

  CZQPgDevStatusCorrs(CZQPgParent* host, unsigned caption);

  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 4; }
  const int* GetKeyColumns() const override;
  std::string GetSettingsKey() const override { return "CZQPgDevStatusCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void SelectJob(const SZQJobVersionKey& job) override { m_job = job; }
  void FillOptRow(int row, uint32_t key) override;
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // The status conditions not listed yet that an output may follow.
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) override;
  // A status condition of the reference data.
  bool NamesItem(uint32_t key) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::string GetExcludeList() override;

  // Whether outputs may follow the status: not 0, 24, 30-44 nor 46.
  static bool IsStatusOffered(int status);

private:
  SZQJobVersionKey m_job;
};

class CZQPgStatusDevCorrs : public CZQPgDeviceCorrs {
public:
  CZQPgStatusDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgStatusDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
};

std::unique_ptr<CZQPgBase> ZQMakePgDevStatusCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgStatusDevCorrs(CZQPgParent* host, const SZQPageDef& def);
