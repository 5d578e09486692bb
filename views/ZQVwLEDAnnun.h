// The list of the LED annunciators: the CPUs of the node's CPU type, each
// with its node number (33 to 62) and tag, both edited in place. Annunciators
// are added through the Add Annunciator dialog and deleted here.
#pragma once

#include <functional>
#include <memory>

#include "views/ZQVwAnnunList.h"

class CZQNodeBase;

class CZQVwLEDAnnun : public CZQVwAnnunList {
 public:
  // The CPU type the Add Annunciator dialog starts with.
  static constexpr uint8_t kAddCPUType = 16;

  CZQVwLEDAnnun();
  const char* GetClassName() const override { return "CZQVwLEDAnnun"; }
  unsigned GetContextMenuID() const override { return 214; }
  uint32_t GetHelpID() const override { return 0x28005; }
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 2; }
  const CellEditInfo* GetEditInfo() const override;
  bool CanAdd() const override { return true; }
  void AddItems() override;
  // The rows are neither copied nor printed with correlations.
  int GetCopyFormat() const override { return 0; }
  bool IsPrintedWithCorrs(int, uint32_t) const override { return false; }
  bool CanClose() override { return true; }
  // Fills without selecting a row.
  void InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) override;
  // Hints 1 (resynchronise) and 4 (annunciators added) refill.
  void OnUpdate(long hint) override;
  SZQCpuFilter CpuFilter() const override;

  // Runs the Add Annunciator dialog with the node as owner, the view as
  // parent and the CPU type. Set once by the application (empty: adding
  // does nothing).
  using AddDialog = std::function<void(CZQVwLEDAnnun& view, CZQNodeBase* owner, uint8_t cpuType)>;
  static void SetAddDialog(AddDialog run);

 protected:
  std::vector<std::string> RowTexts(const CSetCPUConfig& cpu) const override;
  bool UsesExternalBus() const override { return true; }
  std::string NumberText(int cpuNo) const override;
  bool UpdatesAfterEveryChange() const override { return true; }
  void DeleteAnnunciators(const std::vector<uint32_t>& keys) override;
  const char* SelectTrace() const override { return nullptr; }
};

std::unique_ptr<CZQVwBase> ZQMakeVwLEDAnnun(CZQNodeBase& node);
