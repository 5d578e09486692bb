// The output-zone correlation pages. An output zone ([OutputZones]) is driven
// by input circuits ([IptOptZnCorrs]), output circuits ([OptZnCorrs]) and
// status conditions ([StatusOptZnCorrs]).
// - CZQPgDevOptZnCorrs: for selected circuits, the zones they are linked to
//   ("Output Zones"); zone rows of five columns.
// - CZQPgOptZnDevCorrs: for selected zones, the linked input circuits of one
//   circuit type ("Alarm" ... "Mon.") or the linked output circuits
//   ("Outputs": outputs on a loop, of the signal and relay types).
// - CZQPgOptZnStatusCorrs: for selected zones, the linked status conditions.
// A selected zone's key is its CktNo; selected circuits carry bit 31 for an
// output circuit and CktNo in bits 16-30.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corrpages/ZQPgDeviceCorrs.h"

struct SZQPageDef;

class CZQPgDevOptZnCorrs : public CZQPgDeviceCorrs {
public:
  enum EZoneColumn : int { ColZnAddr = 0, ColZnType = 1, ColZnF1 = 2, ColZnF2 = 3, ColZnTag = 4, ColZnCount = 5 };
  static constexpr uint8_t kPageType = 9;

  CZQPgDevOptZnCorrs(CZQPgParent* host, unsigned caption);

  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return ColZnCount; }
  const int* GetKeyColumns() const override;
  std::string GetSettingsKey() const override { return "CZQPgDevOptZnCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  // Its lookups: the output zones and the circuit adders.
  void OpenLookups(const SZQJobVersionKey& job) override;
  void FillOptRow(int row, uint32_t key) override { FillZoneRow(row, key); }
  // An output zone of the open version.
  bool NamesItem(uint32_t key) override;
  // Its rows are zones: copied, a zone is named by its address; pasted, it
  // is the zone at that address now.
  std::optional<uint32_t> CopyKeyOf(uint32_t rowKey) override;
  std::optional<uint32_t> RowKeyOfCopy(uint32_t copyKey) override;
  // A copied zone row; never a zone's "Outputs" row, an output circuit of
  // this page's kind and type.
  bool IsOwnRowKey(uint32_t key) const override;
  bool IsForeignRowKey(uint32_t key) const override { return !ZQIsCopiedZoneKey(key); }
  // The zone's type and tag: another zone at the copied address is not the
  // one the user copied.
  uint32_t CopyMarkOf(uint32_t rowKey) override;
  virtual void FillZoneRow(int row, uint32_t key);
  // Its rows are zones, which a delete renumbers: rows of two versions are
  // the same zone when they show the same address.
  int CompareRows(const CZQListModel& list, int rowA, int rowB) const override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // Every zone of the open job not listed yet, by address.
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
};

class CZQPgOptZnDevCorrs : public CZQPgDeviceCorrs {
public:
  static constexpr unsigned kOutputsCaption = 806;
  static constexpr int kDevTypeExcluded = 2322;

  CZQPgOptZnDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgOptZnDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // A copied zone row (a circuit's "Output Zones" row) is never a circuit
  // of these pages, though the "Outputs" page shares its kind and type.
  bool IsForeignRowKey(uint32_t key) const override { return ZQIsCopiedZoneKey(key); }
  // Input pages: the input circuits of the type. Outputs: the outputs of the
  // page's filter that no input and no status condition drives.
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;

private:
  // The condition on the circuits of the count and list texts.
  std::string CircuitCondition() const;
};

class CZQPgOptZnStatusCorrs : public CZQPgBase {
public:
  enum EStatusColumn : int { ColStatus = 0, ColStF1 = 1, ColStF2 = 2, ColItem = 3, ColStCount = 4 };

  CZQPgOptZnStatusCorrs(CZQPgParent* host, unsigned caption);

  // Status conditions never offered: 0, 24, 30 to 44 and 46.
  static bool IsStatusOffered(int status);

  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return ColStCount; }
  const int* GetKeyColumns() const override;
  std::string GetSettingsKey() const override { return "CZQPgOptZnStatusCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void SelectJob(const SZQJobVersionKey& job) override { m_job = job; }
  void FillOptRow(int row, uint32_t key) override;
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) override;
  // A status condition of the reference data.
  bool NamesItem(uint32_t key) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::string GetExcludeList() override;

private:
  SZQJobVersionKey m_job;
};

std::unique_ptr<CZQPgBase> ZQMakePgDevOptZnCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgOptZnDevCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgOptZnStatusCorrs(CZQPgParent* host, const SZQPageDef& def);
