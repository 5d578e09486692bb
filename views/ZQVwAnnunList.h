// What the two annunciator lists share: one row per annunciator CPU of a job
// version (the row key is the CPU number), the CPUs of both versions paired
// in differences mode, renumbering from the free CPU numbers, renaming, and
// the delete that hands the selected CPUs to the node (every row selected:
// the node deletes them and itself). Neither list has a correlations pane.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/DaoRecordset.h"
#include "views/ZQVwPartList.h"

class CSetCPUConfig;

// "Are you sure you want to delete the selected annunciator(s) ?"
inline constexpr int kZQIdsDeleteAnnunciators = 285;

class CZQVwAnnunList : public CZQVwPartList {
 public:
  // The longest tag of a CPU.
  static constexpr int kTagLimit = 20;

  explicit CZQVwAnnunList(int copyFormat) : CZQVwPartList(copyFormat) {}

  // Rows of the open version, or of both versions paired; in differences
  // mode with a partner the node's difference count is the merge's result.
  void FillList() override;
  bool CanDelete() const override { return true; }
  void DeleteItems() override;
  // Column 0 (single row only): the free CPU numbers and the row's own.
  int FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) override;
  // Column 0 renumbers the CPU, column 1 renames it; derived lists add their own.
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;

  // The CPU filter of the node's annunciators and its values.
  struct SZQCpuFilter {
    std::string text;
    CDaoParams params;
  };
  virtual SZQCpuFilter CpuFilter() const = 0;

 protected:
  void AddVersionRows(const SZQJobVersionKey& version, int image) override;
  // The cells of the set's current CPU.
  virtual std::vector<std::string> RowTexts(const CSetCPUConfig& cpu) const = 0;
  // Free numbers: the external bus (33 to 62) or the internal one (1 to 7).
  virtual bool UsesExternalBus() const = 0;
  // The text of a CPU number in the number drop-down.
  virtual std::string NumberText(int cpuNo) const = 0;
  // Whether any stored change (not only a renumbering) re-keys the node and
  // updates the views.
  virtual bool UpdatesAfterEveryChange() const = 0;
  // A column of the derived list: changes the CPU's current row (open for
  // editing inside the transaction). False: the column cannot be edited.
  virtual bool StoreColumn(CSetCPUConfig& cpu, int column, int value, const std::string& text) { return false; }
  // Deletes the annunciators of the keys through the node.
  virtual void DeleteAnnunciators(const std::vector<uint32_t>& keys) = 0;
  // Every row is selected: the node deletes itself (asking as it does).
  virtual void DeleteWholeList(const std::vector<uint32_t>& keys);
  // The node's CPU type (255 without a node).
  uint8_t NodeCPUType() const;
  // The CPU number of a row.
  uint8_t RowCPU(int item) const;
};
