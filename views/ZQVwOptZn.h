// The list of the output zones of a job version: address, type, the
// not-silenceable and auxiliary-reset flags and the tag, the flags and the
// tag edited in place. Zones are numbered contiguously: a delete renumbers
// the later zones with their correlations; new zones come from the Add
// Output Zone dialog, which the window that shows the view provides.
#pragma once

#include <functional>
#include <memory>

#include "views/ZQVwPartList.h"

class CZQNodeBase;

class CZQVwOptZn : public CZQVwPartList {
 public:
  static constexpr int kMaxZones = 255;
  // Process types of output zones.
  enum : uint8_t { kSignal = 13, kStrobe = 14, kRelay = 15 };

  CZQVwOptZn();
  const char* GetClassName() const override { return "CZQVwOptZn"; }
  unsigned GetContextMenuID() const override { return 493; }
  uint32_t GetHelpID() const override { return 0x2800B; }
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 6; }
  const CellEditInfo* GetEditInfo() const override;
  // Up to 255 zones, none in the scratch job 0 of modify mode.
  bool CanAdd() const override;
  void AddItems() override;
  void DeleteItems() override;
  bool IsItemEditable(int item, int column) override;
  int FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;

  // Differences mode: a zone is the same zone in both versions when it has
  // the same address (column 0), whatever its number; a delete renumbers
  // the later zones, and a number of one version may be another zone's in
  // the other.
  int CompareRows(const CZQListModel& list, int rowA, int rowB) const override;
  // The compared version's zone at the address of the open version's zone
  // of the key (the key itself when there is none).
  uint32_t GetBack2ndaryData(uint32_t key) const override;

  // Runs the Add Output Zone dialog with this view as its owner.
  void SetAddDialog(std::function<void(CZQVwOptZn&)> run) { m_addDialog = std::move(run); }

 protected:
  void AddVersionRows(const SZQJobVersionKey& version, int image) override;
  const char* SelectTrace() const override { return "CZQVwOptZn::SelectChanged\n"; }
  int CompareProgressId() const override { return 3169; }

 private:
  std::function<void(CZQVwOptZn&)> m_addDialog;
};

std::unique_ptr<CZQVwBase> ZQMakeVwOptZn(CZQNodeBase& node);
