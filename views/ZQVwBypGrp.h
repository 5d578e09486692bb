// The list of the bypass groups of a job version: number and tag, the tag
// edited in place; groups are added with the next number ("New Grp") up to
// 64 and deleted with their member circuits, never renumbered.
#pragma once

#include <memory>

#include "views/ZQVwPartList.h"

class CZQNodeBase;

class CZQVwBypGrp : public CZQVwPartList {
 public:
  static constexpr int kMaxGroups = 64;
  CZQVwBypGrp();
  const char* GetClassName() const override { return "CZQVwBypGrp"; }
  unsigned GetContextMenuID() const override { return 232; }
  uint32_t GetHelpID() const override { return 0x28008; }
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 2; }
  const CellEditInfo* GetEditInfo() const override;
  bool CanAdd() const override { return GetItemCount() < kMaxGroups; }
  int GetRowHeight() const override { return 18; }
  void AddItems() override;
  void DeleteItems() override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;

 protected:
  void AddVersionRows(const SZQJobVersionKey& version, int image) override;
  const char* SelectTrace() const override { return "CZQVwBypGrp::SelectChanged\n"; }
  int CompareProgressId() const override { return 3154; }
};

std::unique_ptr<CZQVwBase> ZQMakeVwBypGrp(CZQNodeBase& node);
