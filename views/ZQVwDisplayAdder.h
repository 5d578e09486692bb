// The list of one display adder: one row per LED of the adder's frames with
// what the LED's item is assigned to (its category and value), the flags of
// its switch and its tag. The rows are fixed by the adder's frames; editing
// changes the assignment, the flags and the tags, and Delete clears the
// assignments of the selected rows. Items copied from another list can be
// dropped onto unassigned rows. In differences mode the rows of the same
// adder in the compared job are merged in with compare marks.
//
// Row keys are the display-item keys of the job model (ZQNodeKeys.h), which
// hold any CPU and frame number; the correlations pane, the Linked Display
// Items dialog and the correlation reports get them as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ZQCmdIds.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwPartList.h"

class CZQNodeBase;
class CZQNodeDispAdder;
class IZQDataObject;

// "View Linked Items" of the display adder's context menu.
inline constexpr int kZQCmdViewLinkedItems = ZQCmd::ViewLinkedItems;

class CZQVwDisplayAdder : public CZQVwPartList {
 public:
  CZQVwDisplayAdder();
  ~CZQVwDisplayAdder() override;
  const char* GetClassName() const override { return "CZQVwDisplayAdder"; }
  unsigned GetContextMenuID() const override { return 216; }
  uint32_t GetHelpID() const override { return 0x28004; }

  // Opens the node's item sets and the adder's records, builds the rows of
  // both job versions in differences mode, selects row 0 alone.
  void InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) override;
  // After the view was filled: the records are read again and every row's
  // texts and key rebuilt (rows are neither added nor removed); rows whose
  // frames no longer stand as they were listed are built again.
  void FillList() override;
  void OnUpdate(long hint) override;
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return ZQAdderCol::Count; }
  const CellEditInfo* GetEditInfo() const override;
  void AdjustColumns() override;
  void SelectChanged() override;
  void DeleteItems() override;
  bool CanDelete() const override { return true; }
  bool CanAdd() const override { return false; }
  bool IsItemEditable(int item, int column) override;
  int FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;
  bool IsPrintedWithCorrs(int report, uint32_t) const override { return report == ZQCorrReport::Display; }
  int CompareKeys(uint32_t a, uint32_t b) const override;
  int CompareDetails(uint32_t a, uint32_t b) const override;

  // Whether the system status is offered as a system-LED assignment.
  static bool IsStatusOffered(int status);

  // ---- drag and drop of display items ----
  // The drop effect over a row (-1: no row): only unassigned rows take items.
  int DragOverEffect(const IZQDataObject& data, int row, bool shift, bool ctrl) const;
  // Hands the dropped keys to the node with the key of the row; true when
  // the drop was taken.
  bool Drop(const IZQDataObject& data, int row, int effect);

  // ---- View Linked Items ----
  bool CanViewLinkedItems() const;
  void ViewLinkedItems();
  // Shows the Linked Display Items dialog for the keys (in the pane's
  // layout); installed by the application, none in tests.
  using LinkedItemsDialog = std::function<void(const std::vector<uint32_t>& keys)>;
  static void SetLinkedItemsDialog(LinkedItemsDialog dialog);

  bool IsFilled() const { return m_bFilled; }
  const SZQAdderRecords& Records() const { return m_records; }

 protected:
  void AddVersionRows(const SZQJobVersionKey&, int) override {}
  const char* SelectTrace() const override { return nullptr; }

 private:
  CZQNodeDispAdder* Adder() const;
  // The node whose rows are read now: the partner while the compared
  // side is built.
  CZQNodeDispAdder* CurrentNode() const;
  void OpenRecordSets(CZQNodeDispAdder& node);
  // A LED of the adder's frames, as the list shows it in a row.
  struct SAdderLed {
    uint8_t frame = 0, frameType = 0, led = 0;
  };
  // The LEDs of the adder's frames in listing order, as the frames read
  // last hold them; `gone` is the first frame of the adder that is missing
  // or holds another frame type (-1: none), whose LEDs and those after it
  // are not listed. False for an adder type without frames.
  bool ListLeds(std::vector<SAdderLed>& leds, int& gone) const;
  void BuildRows(int image);
  // Whether the rows are those of the adder's LEDs as the frames read last
  // hold them: one row per LED, none else.
  bool RowsStand() const;
  void BuildAll();
  void FillRow(int row, uint8_t frame, uint8_t frameType, uint8_t led, int index);
  void RefillRow(int row);
  // The row's frame type, switch, category and value from its key.
  struct SRowItem {
    uint8_t frame = 0, frameType = 0, led = 0, sw = 255, category = 0, value = 0;
  };
  SRowItem ItemOfRow(int row) const;
  void StoreCell(const SRowItem& item, int row, int column, int value, const std::string& text);
  void ShowSelection(bool full);

  uint8_t m_nCPUNo = 255;
  uint8_t m_nCPUType = 255;
  uint8_t m_nAdderType = 0;
  uint8_t m_nFirstFrame = 0;
  std::string m_strProgressText;
  bool m_bFilled = false;
  bool m_bComparedSide = false;
  SZQAdderRecords m_records;
  SZQAdderRowContext m_context;  // read with the records
};

std::unique_ptr<CZQVwBase> ZQMakeVwDisplayAdder(CZQNodeBase& node);
