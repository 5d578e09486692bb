// The list of the remote annunciators of the larger panels: the CPUs of type
// 16, or of types 19 and 20 numbered 1 to 7, by the node's CPU type. Each row
// shows the CPU number, its tag and its type; the number, the tag and the
// type are edited in place, annunciators are deleted here and added from the
// job tree.
#pragma once

#include <memory>

#include "views/ZQVwAnnunList.h"

class CZQNodeBase;

class CZQVw6400Annun : public CZQVwAnnunList {
 public:
  CZQVw6400Annun();
  const char* GetClassName() const override { return "CZQVw6400Annun"; }
  unsigned GetContextMenuID() const override { return 245; }
  uint32_t GetHelpID() const override { return 0x2800A; }
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 3; }
  int GetRowHeight() const override { return 18; }
  const CellEditInfo* GetEditInfo() const override;
  // Column 2: the annunciator types of the row's kind for the open job's product.
  int FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) override;
  // A renumbered row is refused: the refilled list shows it in its place.
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;
  SZQCpuFilter CpuFilter() const override;
  // CPU numbers from 33 up are on the external bus, the others internal.
  static constexpr int kFirstExternalCPU = 33;
  static bool IsExternalBusCPU(int cpuNo);
  // Whether an annunciator type of the open job's product belongs to the
  // bus of CPU number `cpuNo` (a type of the other bus cannot be built there).
  static bool FitsBus(uint8_t cpuType, int cpuNo);

 protected:
  std::vector<std::string> RowTexts(const CSetCPUConfig& cpu) const override;
  bool UsesExternalBus() const override { return false; }
  std::string NumberText(int cpuNo) const override;
  bool UpdatesAfterEveryChange() const override { return false; }
  bool StoreColumn(CSetCPUConfig& cpu, int column, int value, const std::string& text) override;
  void DeleteAnnunciators(const std::vector<uint32_t>& keys) override;
  // The node's kind may hold CPUs the list does not show: exactly the
  // listed ones go.
  void DeleteWholeList(const std::vector<uint32_t>& keys) override;
  const char* SelectTrace() const override { return "CZQVw6400Annun::SelectChanged\n"; }
};

std::unique_ptr<CZQVwBase> ZQMakeVw6400Annun(CZQNodeBase& node);
