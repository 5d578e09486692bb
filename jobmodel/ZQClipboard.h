// Items travel between the job tree, the lists and the pages as lists of
// 32-bit keys behind a header (ZQNodeKeys.h), one copy format per data
// object, under the format names "ZQConfig <bit>". IZQDataObject is what a
// paste or a drop reads, IZQClipboard the clipboard of the windows; the wx
// side implements both. CZQOleDataSource holds the rules of writing and
// reading them.
//
// Only data written by this running program are read (the header's instance
// id), and only for the open job version: a key from anywhere else would
// name rows or nodes it never meant.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jobmodel/ZQNodeKeys.h"

class CZQNodeBase;

class IZQDataObject {
public:
  virtual ~IZQDataObject() = default;
  virtual bool Offers(uint32_t formatBit) const = 0;
  // The block of a format; false when the object has none.
  virtual bool GetData(uint32_t formatBit, std::vector<uint8_t>& data) const = 0;
};

class IZQClipboard : public IZQDataObject {
public:
  // Replaces the clipboard's content with one format's block; false on failure.
  virtual bool SetData(uint32_t formatBit, const std::vector<uint8_t>& data) = 0;
  // Why the clipboard holds nothing, when this program emptied it itself
  // (opening another job version gives up the items copied in the one
  // before) and nothing came onto it since; empty otherwise.
  virtual std::string GetEmptiedNote() const { return std::string(); }
};

// A data object in memory: the data of one drag, and the clipboard of tests.
class CZQMemDataObject : public IZQClipboard {
public:
  bool Offers(uint32_t formatBit) const override { return m_bit == formatBit && m_bit != 0; }
  bool GetData(uint32_t formatBit, std::vector<uint8_t>& data) const override;
  bool SetData(uint32_t formatBit, const std::vector<uint8_t>& data) override;
  void Clear() { m_bit = 0; m_data.clear(); }

private:
  uint32_t m_bit = 0;
  std::vector<uint8_t> m_data;
};

class CZQOleDataSource {
public:
  // The header for keys taken from `source` (nullptr: the tree's selected
  // node) in the open job version.
  static CZQOleClipBoardHdr MakeHeader(const CZQNodeBase* source);
  // Header and keys (and a mark per key, or none) as the block of a format.
  static std::vector<uint8_t> SetOleData(const std::vector<uint32_t>& keys, const CZQOleClipBoardHdr& header,
                                         const std::vector<uint32_t>& marks = {});
  // Puts keys of a format on the clipboard with a header for the source node,
  // and with the marks of their items when there are any (ZQEncodeClipData).
  static bool CopyToClipboard(IZQClipboard& clipboard, uint32_t formatBit, const std::vector<uint32_t>& keys,
                              const CZQNodeBase* source, const std::vector<uint32_t>& marks = {});
  // The lowest bit of the mask that the object offers; 0 when none.
  static uint32_t FindFormat(uint32_t mask, const IZQDataObject& data);
  // The drop effect (EZQPasteMode) of a drop; none when no format fits or
  // the data are not ours for the open version.
  static int GetDropEffect(uint32_t mask, const IZQDataObject& data, bool shift, bool ctrl);
  // Header and keys of a format; the number of keys (0 when absent or unreadable).
  static size_t ReadData(const IZQDataObject& data, uint32_t formatBit, std::vector<uint32_t>& keys,
                         CZQOleClipBoardHdr* header = nullptr);
  // The marks behind the keys of a format, one per key; empty when the
  // block carries none.
  static std::vector<uint32_t> ReadMarks(const IZQDataObject& data, uint32_t formatBit);
  // True when the object's lowest offered format holds data of this program
  // for the open job version.
  static bool IsOurs(const IZQDataObject& data);
  // True when the object's lowest offered format holds data this running
  // program wrote, for any job version.
  static bool IsFromThisProgram(const IZQDataObject& data);
  // The keys of the lowest format of the mask on the clipboard: 0 unless the
  // data are ours; CZQError 323 when the source was deleted or moved.
  static size_t ReadClipboard(IZQClipboard& clipboard, uint32_t mask, std::vector<uint32_t>& keys);
  // The keys of a drop: 0 unless the data are ours (another program, job or
  // version is refused).
  static size_t ReadDropData(uint32_t mask, const IZQDataObject& data, std::vector<uint32_t>& keys);
  // The node the clipboard's keys were taken from, when it still lives.
  static CZQNodeBase* GetClipboardSourceNode(IZQClipboard& clipboard);
  // Marks the clipboard's data invalid when they were taken from the node.
  static void SetDataSourceDeleted(IZQClipboard& clipboard, const CZQNodeBase* node);
  // The keys of a format on the clipboard when they are ours for the open
  // version, read whether they were marked invalid or not; empty otherwise.
  static std::vector<uint32_t> PeekClipboard(IZQClipboard& clipboard, uint32_t formatBit);
  // Marks the clipboard's data invalid when they are ours, whichever node
  // they were taken from: their paste is refused from now on.
  static void SetDataInvalid(IZQClipboard& clipboard);
  // The live nodes that tree-node keys (registry ids) name; CZQError 323
  // when one of them is gone.
  static std::vector<CZQNodeBase*> ResolveNodes(const std::vector<uint32_t>& keys);
};
