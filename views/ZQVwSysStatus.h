// The list of the common system statuses of the panel with the two flags a
// job version keeps per status: not silenceable (F1, "NS") and second stage
// (F2, "GA"), both chosen in place. The correlations pane below shows what a
// status drives; copied correlations can be pasted onto the selection.
#pragma once

#include <memory>

#include "views/ZQVwPartList.h"

class CZQNodeBase;

class CZQVwSysStatus : public CZQVwPartList {
 public:
  CZQVwSysStatus();
  const char* GetClassName() const override { return "CZQVwSysStatus"; }
  unsigned GetContextMenuID() const override { return 215; }
  uint32_t GetHelpID() const override { return 0x28006; }
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 4; }
  const CellEditInfo* GetEditInfo() const override;
  bool CanDelete() const override { return false; }
  bool CanAdd() const override { return false; }
  int GetRowHeight() const override { return 18; }
  void AdjustColumns() override;
  int FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;
  bool IsPrintedWithCorrs(int report, uint32_t) const override { return report == ZQCorrReport::InputsWithOutputs; }
  void InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) override;
  void FillList() override;

  // Whether the status is offered for the open job's product type (255: none).
  static bool IsStatusOffered(int status, int productType);
  // Pastes the clipboard's copied correlations onto the selected statuses.
  void PasteCorrs();
  bool CanPasteCorrs() const;

 protected:
  void AddVersionRows(const SZQJobVersionKey& version, int image) override;
  const char* SelectTrace() const override { return nullptr; }
};

std::unique_ptr<CZQVwBase> ZQMakeVwSysStatus(CZQNodeBase& node);
