// The list of one loop of a panel CPU: every input and output circuit of the
// loop, one row each, with address, device, type, flags, code,
// sensitivities, tag and delay. Hardwired loops of circuit adders (kind 0)
// show adder and point, the hardwired loop of kind 5 shows addresses and
// takes no new circuits, addressable loops (kinds 1, 4, 7, 8) show devices.
// In differences mode both versions' loops are paired by side and address.
// The in-place editing of the rows is in ZQVwDevLoopEdit.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "views/ZQVwPartList.h"

class CZQNodeBase;
class CZQNodeLoop;
class CSetInputCircuitsSYS;
class CSetOutputCircuitsSYS;
class CSetSYSDevLevels;
class CSetCktAddersSYS;
class CSetSYSCktLevels;
class CSetInputCircuits;
class CSetOutputCircuits;
class CZQDevicePrimaries;

// The columns of the loop list.
namespace ZQLoopCol {
enum : int {
  Addr = 0, Node, Lp, LpAddr, CktNo, Device, Options, Type, F1, F2, F3, F4, Code, Sens, SensB, Tag1, Tag2, Delay,
  Count
};
}

// The job options the loop list looks at (all clear when no job is open).
struct SZQLoopOptions {
  bool jobOpen = false;
  int16_t jobID = -1;
  int productType = 255;
  int systemType = 0;
  bool twoStage = false;
  bool codedSystem = false;
  bool posAlmSeqGlobal = false;
  bool autoAftHrs = false;
  uint8_t devParamType = 0;
  bool driftComp = false;
  bool IsJob0() const { return jobOpen && jobID == 0; }
  bool IsProduct1To6() const { return productType >= 1 && productType <= 6; }
};

class CZQVwDevLoop : public CZQVwPartList {
 public:
  // The Add Devices (addressable loops) or Add circuit adders dialog.
  using AddDialog = std::function<void(CZQVwDevLoop& owner, bool circuitAdders)>;
  static void SetAddDialog(AddDialog run);

  CZQVwDevLoop();
  ~CZQVwDevLoop() override;
  const char* GetClassName() const override { return "CZQVwDevLoop"; }
  unsigned GetContextMenuID() const override;
  uint32_t GetHelpID() const override { return 0x28003; }

  void InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) override;
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return ZQLoopCol::Count; }
  void AdjustColumns() override;
  bool CanAdd() const override;
  int GetRowHeight() const override { return 18; }
  bool CanDelete() const override;
  void AddItems() override;
  void DeleteItems() override;
  bool IsPrintedWithCorrs(int report, uint32_t key) const override;
  uint32_t GetBack2ndaryData(uint32_t key) const override;
  int CompareKeys(uint32_t a, uint32_t b) const override;
  int CompareDetails(uint32_t a, uint32_t b) const override;

  // ---- editing (ZQVwDevLoopEdit.cpp) ----
  const CellEditInfo* GetEditInfo() const override;
  bool IsItemEditable(int item, int column) override;
  int FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;
  // Whether a device of the type and process type can take part in the
  // positive alarm sequence.
  static bool IsPASCapable(int devType, int processType);

  // The node whose loop is read: the view's, or its partner while (and
  // after) the compared job's rows are filled.
  CZQNodeLoop* GetLoopNode() const;
  // After an add dialog added circuits to the loop: their rows are appended,
  // the list sorted, and the last one selected and scrolled into view.
  void AddCircuitItems(const std::vector<int>& cktNos, bool outputs);

  uint8_t GetLoopNo() const { return m_nLoopNo; }
  uint8_t GetLoopKind() const { return m_nLoopKind; }
  // The options of the open job version.
  static SZQLoopOptions ReadOptions();
  // The row whose top the window should show (set by AddCircuitItems).
  int GetScrollRow() const { return m_nScrollRow; }

 protected:
  void AddVersionRows(const SZQJobVersionKey& version, int image) override;
  const char* SelectTrace() const override { return "CZQVwDevLoop::SelectChanged\n"; }
  int CompareProgressId() const override { return 3077; }

 private:
  // Opens the five record sets on the version of the node being read.
  void OpenRecordSets();
  void ReopenCircuits();
  // The row texts of the sets' current rows.
  std::vector<std::string> InputTexts();
  std::vector<std::string> OutputTexts();
  // The address of a circuit of a hardwired loop: its adder address, else
  // the device address.
  std::string HardwiredAddress(int devAddr);
  std::string SensText(int devType, int value);
  // Positions the set on the circuit; false when there is none.
  bool FindInput(int cktNo);
  bool FindOutput(int cktNo);
  // Appends the row of a circuit (false: no such circuit).
  bool AppendCircuitRow(int cktNo, bool output, int image);
  // Fills the row again from its circuit; false when the circuit is gone.
  bool RefillRow(int row);

  // ---- editing helpers (ZQVwDevLoopEdit.cpp) ----
  struct SEditRow;
  bool ReadEditRow(int item, SEditRow& row);
  bool IsF3Editable(const SEditRow& row, std::string* text) const;
  // The drop-down entries of one row's cell.
  int FillRowCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries);
  void FillTypeCombo(const SEditRow& row, std::vector<std::pair<std::string, uint32_t>>& entries);
  void FillSensCombo(const SEditRow& row, bool first, std::vector<std::pair<std::string, uint32_t>>& entries);
  bool StoreValue(const SEditRow& row, int column, int value, const std::string& text, bool& structure,
                  bool& showAgain);
  // The row of the circuit's device; -1: not shown.
  int RowOfCircuit(int cktNo, bool output) const;
  void StoreAddress(CSetInputCircuits* in, CSetOutputCircuits* out, const SEditRow& row, int v);
  void StoreDevice(CSetInputCircuits* in, CSetOutputCircuits* out, const SEditRow& row, int v);
  void StoreOptions(CSetInputCircuits& in, const SEditRow& row, int v);
  bool StoreType(CSetInputCircuits* in, CSetOutputCircuits* out, const SEditRow& row, int v);
  // Removes the circuit from LED groups (and their manual-control states)
  // that do not fit its new process type; message 549 when any.
  bool RemoveUnfitLedCorrs(int cktNo, bool output);
  // An input that became a remote switch loses its input-to-output
  // correlations and display messages; message 623 when any.
  bool RemoveSwitchInputCorrs(int cktNo);

  uint8_t m_nLoopNo = 0;
  uint8_t m_nLoopKind = 0;
  int m_nInputCount = 0;
  int m_nOutputCount = 0;
  int m_nScrollRow = 0;
  SZQLoopOptions m_options;
  std::unique_ptr<CSetInputCircuitsSYS> m_pInputs;
  std::unique_ptr<CSetOutputCircuitsSYS> m_pOutputs;
  std::unique_ptr<CSetSYSDevLevels> m_pDevLevels;
  std::unique_ptr<CSetCktAddersSYS> m_pAdders;
  std::unique_ptr<CSetSYSCktLevels> m_pCktLevels;
  // Whether a device type has sensitivity levels in the version being read,
  // asked once per type while the record sets stay open.
  bool HasDevLevels(int devType);
  std::map<int, bool> m_devLevels;
  // The primaries of the loop's points while the list fills.
  std::unique_ptr<CZQDevicePrimaries> m_pPrimaries;
};

std::unique_ptr<CZQVwBase> ZQMakeVwDevLoop(CZQNodeBase& node);
