// The list of the custom messages of one display CPU: type and the two
// display lines of 20 characters, the lines edited in place. A message is
// stored as its first line padded to 20 characters followed by the second,
// trailing blanks removed. In differences mode messages pair by their text.
#pragma once

#include <functional>
#include <memory>

#include "views/ZQVwPartList.h"

class CSetMessages;
class CZQNodeBase;

class CZQVwCustomMessages : public CZQVwPartList {
 public:
  static constexpr size_t kLineLength = 20;

  CZQVwCustomMessages();
  const char* GetClassName() const override { return "CZQVwCustomMessages"; }
  unsigned GetContextMenuID() const override { return 218; }
  uint32_t GetHelpID() const override { return 0x28007; }
  const ListColumnInfo* GetColumns() const override;
  int GetColumnCount() const override { return 5; }
  const CellEditInfo* GetEditInfo() const override;
  bool CanAdd() const override { return true; }
  void AddItems() override;
  void DeleteItems() override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;
  // Output messages go with the first report, input messages with the second.
  bool IsPrintedWithCorrs(int report, uint32_t key) const override;
  // Rows of the two versions pair when their texts are equal.
  int CompareKeys(uint32_t a, uint32_t b) const override;

  // Keeps the pane, fills in the type-and-text order, selects row 0 alone.
  void InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) override;
  // Tells the view of a message just added to its CPU: the row is added,
  // sorted into place and selected alone.
  void AddMessageItem(int32_t msgNo);

  // The stored text of two lines; the lines of a stored text.
  static std::string JoinLines(const std::string& line1, const std::string& line2);
  static std::pair<std::string, std::string> SplitLines(const std::string& message);

  // Runs the Add Messages dialog for the CPU with the view as its owner; the
  // dialog calls AddMessageItem for each message it adds. Set once by the
  // application (empty: adding does nothing).
  using AddDialog = std::function<void(CZQVwCustomMessages& owner, uint8_t cpuNo)>;
  static void SetAddDialog(AddDialog run);

 protected:
  void AddVersionRows(const SZQJobVersionKey& version, int image) override;
  const char* SelectTrace() const override { return nullptr; }
  uint32_t DetailsPartnerKey(uint32_t key) const override { return key; }
  void SortRows() override;
  bool CanAddCorrs() const override;

 private:
  uint8_t CpuNo() const;
  // Writes a row's cells and item data from the set's current record.
  // Fills the row; false (the row deleted) for a message no key can name.
  bool SetMessageRow(int row, const CSetMessages& message);
};

std::unique_ptr<CZQVwBase> ZQMakeVwCustomMessages(CZQNodeBase& node);
