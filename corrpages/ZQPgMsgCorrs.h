// The custom message pages over [DisplayIptCkts] and [DisplayOptCkts] (CPUNo,
// CktNo, MsgNo): for selected circuits the messages the display CPUs show
// for all of them (CZQPgDevMsgCorrs, caption "Msgs."), and for one selected
// message its circuits of one type (CZQPgMsgDevCorrs). A circuit shows one
// message per CPU at most: a second one is refused with error 338, and the
// pane's add or paste then adds nothing more.
#pragma once

#include <memory>
#include <vector>

#include "corrpages/ZQPgDeviceCorrs.h"
#include "platform/dao/DaoVariant.h"

struct SZQPageDef;

class CZQPgDevMsgCorrs : public CZQPgBase {
public:
  // output: the selected circuits are output circuits (kind 133, else 5).
  CZQPgDevMsgCorrs(CZQPgParent* host, unsigned caption, bool output);

  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 5; }
  const int* GetKeyColumns() const override;
  std::string GetSettingsKey() const override { return "CZQPgDevMsgCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  void SelectJob(const SZQJobVersionKey& job) override { m_job = job; }
  void FillOptRow(int row, uint32_t key) override { FillIptRow(row, key); }
  void FillIptRow(int row, uint32_t key) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // The messages of the circuits' side on the CPUs that show none for them yet.
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) override;
  // A message of the page's side on the CPU of the key.
  bool NamesItem(uint32_t key) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
  std::string GetExcludeList() override;
  // Rows of two versions pair by CPU and message text, whatever their numbers
  // (the two rows the merge pairs: a message number of one version may be
  // another message's in the other).
  int CompareRows(const CZQListModel& list, int rowA, int rowB) const override;

  // Whether the job version has a CPU that shows custom messages (CPU type 1).
  static bool HasMessageCPU(int16_t jobID, int16_t versionNo);

  static uint32_t MessageKey(int msgNo, int cpuNo, uint8_t kind) {
    return static_cast<uint32_t>(msgNo & 0xFFFF) << 16 | static_cast<uint32_t>(cpuNo & 0xFF) << 8 | kind;
  }

private:
  static std::vector<std::vector<CDaoVariant>> MessageRows(const SZQJobVersionKey& job, uint32_t key);

  SZQJobVersionKey m_job;
};

class CZQPgMsgDevCorrs : public CZQPgDeviceCorrs {
public:
  CZQPgMsgDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption);

  std::string GetSettingsKey() const override { return "CZQPgMsgDevCorrs"; }
  bool ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) override;
  std::string GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  std::string GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) override;
  // The circuits of the page type without a message on the message's CPU.
  void RefreshList() override;
  bool AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) override;
  bool DeleteCorrs(const std::vector<uint32_t>& selection) override;
};

std::unique_ptr<CZQPgBase> ZQMakePgDevMsgCorrs(CZQPgParent* host, const SZQPageDef& def);
std::unique_ptr<CZQPgBase> ZQMakePgMsgDevCorrs(CZQPgParent* host, const SZQPageDef& def);
