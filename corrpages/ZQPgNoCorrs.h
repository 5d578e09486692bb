// The empty page of a sheet with nothing to show: caption 652 (a blank, so
// the tab has no text), item kind 127. It lists nothing and accepts nothing;
// none of the page operations may be asked of it.
#pragma once

#include "corrpages/ZQPgBase.h"

class CZQPgNoCorrs : public CZQPgBase {
public:
  static constexpr unsigned kCaption = 652;
  // The line the page shows in place of a list.
  static constexpr const char* kNotice = "The selected item has no correlations.";

  explicit CZQPgNoCorrs(CZQPgParent* host);

  // Hides the list; no columns, no rows, no notice to the host.
  bool OnSetActive() override;
  const ListColumnInfo* GetColumns() const override { return nullptr; }
  int GetColumnCount() const override { return 0; }
  const int* GetKeyColumns() const override;
  std::string GetSettingsKey() const override { return "CZQPgNoCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void FillOptRow(int row, uint32_t key) override;
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  // It lists nothing: no key names an item of it.
  bool NamesItem(uint32_t) override { return false; }
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::string GetExcludeList() override;
};
