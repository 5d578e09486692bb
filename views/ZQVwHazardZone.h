// The list of the hazard (releasing) zones of a job version: label, type,
// counting and abort types, release and soak delays and the manual-release
// settings, each edited in place. Zones are numbered from 0 (shown from 1),
// at most six, deleted with their member circuits. Changing a zone away
// from preaction removes its abort-switch correlations.
#pragma once

#include <memory>

#include "views/ZQVwPartList.h"

class CSetHazardZones;
class CZQNodeBase;

class CZQVwHazardZone : public CZQVwPartList {
 public:
  static constexpr int kMaxZones = 6;
  // Zone types of [Type].
  enum : uint8_t { kDeluge = 1, kPreaction = 2 };

  CZQVwHazardZone();
  const char* GetClassName() const override { return "CZQVwHazardZone"; }
  unsigned GetContextMenuID() const override { return 233; }
  uint32_t GetHelpID() const override { return 0x28009; }
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 9; }
  const CellEditInfo* GetEditInfo() const override;
  bool CanAdd() const override { return GetItemCount() < kMaxZones; }
  void AddItems() override;
  void DeleteItems() override;
  bool IsItemEditable(int item, int column) override;
  int FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;

 protected:
  void AddVersionRows(const SZQJobVersionKey& version, int image) override;
  const char* SelectTrace() const override { return "CZQVwHazardZone::SelectChanged\n"; }
  int CompareProgressId() const override;

 private:
  // The cells of a row from the current record of the set.
  static std::vector<std::string> RowTexts(const CSetHazardZones& zone);
  // Stores one cell into the zone; false when the text is refused.
  bool StoreCell(CSetHazardZones& zone, int column, int value, const std::string& text, bool& abortSwitchesRemoved);
};

std::unique_ptr<CZQVwBase> ZQMakeVwHazardZone(CZQNodeBase& node);
