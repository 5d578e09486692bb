// A correlation page for tests over a real job table: the input circuits
// correlated ([IOCorrs]) with the selected output circuits. Caption "Alarm"
// (type 4) lists them; the other captions list nothing (count "=0"). Rows are
// read in descending circuit order, as pages that sort by another column do.
#pragma once

#include <string>
#include <vector>

#include "corrpages/ZQPgBase.h"

class CZQTestCorrPage : public CZQPgBase {
public:
  static constexpr const char* kClassName = "CZQPgDevDevCorrs";

  CZQTestCorrPage(CZQPgParent* host, unsigned caption, uint8_t type);

  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 2; }
  const int* GetKeyColumns() const override;
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void SelectJob(const SZQJobVersionKey& job) override { m_job = job; }
  void FillOptRow(int row, uint32_t key) override;
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  // The rows name input circuits, which these tests never delete.
  bool NamesItem(uint32_t) override { return true; }
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::string GetExcludeList() override;

  // How many selected items ShowCorrs read in its last call.
  int readItems = 0;
  // Refuses adds from this candidate row key on (0: none).
  static uint32_t s_refuseKey;

  // Registers the page class as the maker of "CZQPgDevDevCorrs" while it lives.
  struct Registration {
    Registration();
    ~Registration();
  };

private:
  SZQJobVersionKey m_job;
};
