// The job tree's clipboard and drags on the window system: each copy format
// is a clipboard format named "ZQConfig <bit>" holding the block of
// ZQNodeKeys.h. What is read is checked by CZQOleDataSource (ours, for the
// open version) before any key is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jobmodel/ZQClipboard.h"

class wxDataObject;
class wxWindow;

// The system clipboard, as far as this program's blocks go: it offers what
// the program put there for as long as it is still there, and nothing once
// another program (or another part of this one) replaced it; only this
// running program's data are ever read. No query waits for the window
// system.
class CZQWxClipboard : public IZQClipboard {
public:
  bool Offers(uint32_t formatBit) const override;
  bool GetData(uint32_t formatBit, std::vector<uint8_t>& data) const override;
  bool SetData(uint32_t formatBit, const std::vector<uint8_t>& data) override;
  // Gives up what the program put on the clipboard, noting why: the
  // clipboard then holds a block of its own format that no paste reads and
  // that says `note`, until the program or another one puts something there.
  void Empty(const std::string& note);
  std::string GetEmptiedNote() const override;
};

// The data of a drop, as the drop target received them.
class CZQWxDropData : public IZQDataObject {
public:
  // `formatBit` and `data`: what the drop target's data object holds.
  CZQWxDropData(uint32_t formatBit, std::vector<uint8_t> data) : m_bit(formatBit), m_data(std::move(data)) {}
  bool Offers(uint32_t formatBit) const override { return formatBit == m_bit && m_bit != 0; }
  bool GetData(uint32_t formatBit, std::vector<uint8_t>& data) const override;

private:
  uint32_t m_bit;
  std::vector<uint8_t> m_data;
};

// Starts a drag of the data's format (its block as CZQOleDataSource wrote
// it) from `source`; copy, move and link are allowed. Returns the drop
// effect (EZQPasteMode); the drop target does all the work.
int ZQDragData(wxWindow* source, uint32_t formatBit, const CZQMemDataObject& data);
// The data of this program's drag under way, for the drop targets to judge
// while it is dragged over them (the window system hands the data over
// only on the drop); nullptr while none runs.
const IZQDataObject* ZQCurrentDrag();
