// The display page of bypass groups: the LED that shows a bypass group's
// state (the first LED of the group's LED group, [BypGrps].[LEDGrp]). A group
// has one LED at most; the Add dialog offers the bypass-zone LEDs whose group
// no bypass group uses yet.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "corrpages/ZQPgBase.h"

struct SZQPageDef;

class CZQPgBypLedCorrs : public CZQPgBase {
public:
  static constexpr uint8_t kKind = 7;

  CZQPgBypLedCorrs(CZQPgParent* host, unsigned caption);

  // LED keys are not ordered: the intersection compares whole keys.
  bool MergeItems(std::vector<uint32_t>& keys, uint8_t kind) override;
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 10; }
  const int* GetKeyColumns() const override;
  std::string GetSettingsKey() const override { return "CZQPgBypLedCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void SelectJob(const SZQJobVersionKey& job) override { m_job = job; }
  void FillOptRow(int row, uint32_t key) override;
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) override;
  // A LED of a LED group on a frame of a CPU of the open version.
  bool NamesItem(uint32_t key) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::string GetExcludeList() override;

  // The LED types the Add dialog offers, ending with 0: the bypass-zone LED.
  virtual const uint8_t* GetCandidateLedTypes() const;
  // Writes the ten columns of the row of a LED.
  void FillLedRow(int row, int cpuNo, int frameNo, int ledNo);
  // The LED groups that bypass groups of the open job use, as conditions.
  std::string GetUsedLedGroupFilter() const;

  static uint32_t LedKey(int cpuNo, int frameNo, int ledNo) {
    return static_cast<uint32_t>(frameNo & 0xFF) << 24 | static_cast<uint32_t>(cpuNo & 0xFF) << 16 |
           static_cast<uint32_t>(ledNo & 0xFF) << 8 | kKind;
  }

private:
  // Whether the LED's CPU and frame rows are there and their stored types
  // name an adder of the product; a LED whose CPU or frame another program
  // deleted or gave such a type is left out, and what it stored is named
  // once per frame.
  bool IsListable(const SZQJobVersionKey& job, int cpuNo, int frameNo);

  SZQJobVersionKey m_job;
  // The frames (CPU, frame) whose stored values were named.
  std::set<std::pair<int, int>> m_unlisted;
  // The LED group a listed LED stands for (a LED may belong to several), by
  // job version: the open and the compared version number their groups
  // apart, and the same LED may stand for a different group in each.
  using GroupKey = std::tuple<int16_t, int16_t, uint32_t>;
  static GroupKey GroupOf(const SZQJobVersionKey& job, uint32_t key) { return {job.jobID, job.versionNo, key}; }
  std::map<GroupKey, int> m_groups;
};

std::unique_ptr<CZQPgBase> ZQMakePgBypLedCorrs(CZQPgParent* host, const SZQPageDef& def);
