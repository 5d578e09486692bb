// The job-tree node of one display adder: consecutive display frames of a
// CPU. Each LED position of its frames is a display item that can be given
// a function (an assignment: a common-control switch, a system-status LED, a
// zone LED, a bypass, zone or auto/manual switch, a telephone selector, ...).
// The node reads and writes the assignments, deletes items, frames and the
// adder, and pastes display items and whole adders (ZQNodeDispAdderPaste.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "jobmodel/ZQNodeBase.h"

class CZQDlgAbort;
class CSetDisplayFrames;
class CZQNodeDispAdderLedTracker;

// Assignment kinds (the high byte of an item assignment).
enum EZQDisplayKind : uint8_t {
  ZQ_DK_UNASSIGNED = 0,
  ZQ_DK_COMMON_CTRL = 1,
  ZQ_DK_SYSTEM_LED = 2,
  ZQ_DK_IPT_ZONE = 3,
  ZQ_DK_OPT_ZONE = 4,
  ZQ_DK_ZONE_TRB = 5,
  ZQ_DK_BYP_ZONE = 6,
  ZQ_DK_BYP_ZONE_LED = 7,
  ZQ_DK_ZONE_SW = 8,
  ZQ_DK_ZONE_SW_LED = 9,
  ZQ_DK_AUTOMAN_PUSH = 10,
  ZQ_DK_AUTOMAN_SLIDE = 11,
  ZQ_DK_MAN_ENABLE = 12,
  ZQ_DK_PHONE_SEL = 13,
  ZQ_DK_MASTER_PHONE = 14,
  ZQ_DK_IPT_ZONE_6400 = 15,
  ZQ_DK_OPT_ZONE_6400 = 16,
  ZQ_DK_BYP_ZONE_6400 = 17,
  ZQ_DK_CUSTOM = 255,
};

class CZQNodeDispAdder : public CZQNodeBase {
public:
  CZQNodeDispAdder(uint8_t cpuNo, uint8_t adderType, uint8_t firstFrame, bool secondary);
  ~CZQNodeDispAdder() override;
  // Overwrites the keys (the job tree view after a change of its item): the
  // node keeps its registry id, so that it stays the one copied, and reads
  // its flags again; its item sets close and its views forget it.
  void SetKeys(uint8_t cpuNo, uint8_t cpuType, uint8_t adderType, uint8_t firstFrame);

  uint8_t GetAdderType() const { return m_nAdderType; }
  uint8_t GetFirstFrame() const { return m_nFirstFrame; }
  bool IsBaseAdder() const { return m_bBaseAdder; }

  // On annunciator CPUs (types 16, 17, 19, 20, 255) by first frame, then
  // adder type; otherwise the base order first. Before any other node.
  int Compare(const CZQNodeBase& other) const override;
  std::string GetLabel(int16_t jobID, int16_t versionNo) const override;
  // Every adder of the node's CPU is visited.
  void Accept(CSetVisitor& visitor) override;
  bool CanCopy() const override { return !m_bBaseAdder; }
  std::unique_ptr<CZQNodeBase> Clone() const override;
  bool CanDelete() const override { return m_bDeletable; }
  void DeleteNode() override;
  uint32_t GetPasteFormats() const override;
  void PasteData(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t targetKey) override;

  // The item sets (LEDs, status LEDs, switches of the adder's frames) and
  // the base-adder and deletable flags. The flags are read on construction
  // too, so that CanCopy and CanDelete hold before the sets were opened.
  void OpenItemSets();
  void RequeryItemSets();
  void CloseItemSets();
  bool AreItemSetsOpen() const;

  // The assignment of the item at the LED: kind << 8 | value; 0 unassigned.
  // Needs the item sets open.
  uint16_t GetItemAssignment(uint8_t frameType, uint8_t frameNo, uint8_t led) const;
  static uint8_t GetAssignmentCategory(uint8_t ledType);
  static bool IsAssignmentAllowed(uint8_t cpuType, uint8_t kind, uint8_t frameType, uint8_t led);
  // Gives the item at the LED a function; value 255 = the kind's default.
  void AssignItem(uint8_t frameNo, uint8_t led, uint8_t kind, uint8_t value);
  // Deletes the items of the keys (one CPU); 622 guards the last Auxiliary
  // Reset switch (any answer but Yes: CZQError 3).
  static void DeleteItems(const std::vector<uint32_t>& keys, CZQDlgAbort* progress);
  // Deletes the adder's frames (the later frames move down) and the LED
  // groups no LED shows any more.
  void DeleteFrames(CZQDlgAbort* progress);
  // After this adder's frames went: the later adders of the CPU moved down,
  // and display items copied on them (in the adder lists, or as LED and
  // switch rows of the correlation pages) name other items now. Such a copy
  // on the clipboard is refused from then on.
  void ForgetMovedItemCopies() const;

  // The key of a display item; nullopt when it does not fit.
  static std::optional<uint32_t> MakeItemKey(uint8_t cpuNo, uint8_t frameNo, uint8_t led, uint16_t assignment);
  // The key of the item at the LED of the open version as it stands now,
  // with its assignment; nullopt without the frame. A copied key that
  // differs names an item deleted, moved or assigned anew since the copy.
  static std::optional<uint32_t> CurrentItemKey(uint8_t cpuNo, uint8_t frameNo, uint8_t led);
  // The assignment a key carries (kind << 8 | value).
  static uint16_t KeyAssignment(uint32_t key);

  // ---- paste (ZQNodeDispAdderPaste.cpp) ----
  void PasteDisplayItems(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t targetKey);
  void PasteItemList(const std::vector<uint32_t>& keys, CSetDisplayFrames& targetFrames,
                     CZQNodeDispAdderLedTracker& tracker, uint8_t sourceCPU, bool copyCorrelations,
                     bool referenceCopy);
  // Copies the source adder's frames and items onto this node's CPU from
  // this node's first frame on (the paste of a whole adder).
  bool PasteFrames(const CZQNodeDispAdder& source, int copyCorrelations, int referenceCopy);
  // Refuses (ZQERR_SOURCE_DELETED) when an item copied is no longer as
  // its key says (deleted, moved or assigned anew since the copy).
  static void CheckPasteSources(const std::vector<uint32_t>& keys);
  // Whether the LED group of the LED has output circuits.
  static bool HasLedOutputs(uint8_t cpuNo, uint8_t frameNo, uint8_t led);

private:
  struct SItemSets;
  // The item sets of `frames` frames of the CPU from the first frame on.
  static void ReadItemSets(const SZQJobVersionKey& v, uint8_t cpuNo, uint8_t firstFrame, int frames,
                           SItemSets& sets);
  static uint16_t AssignmentIn(const SItemSets& sets, uint8_t frameType, uint8_t frameNo, uint8_t led);
  void ReadFlags();
  // The frame count of the adder type on the node's CPU type; 0 (after an
  // internal error) when the type has no row.
  int FrameCount() const;
  void PasteOneItem(uint32_t key, CSetDisplayFrames& targetFrames, CSetDisplayFrames& sourceFrames,
                    CZQNodeDispAdderLedTracker& tracker, uint8_t sourceCPU, bool copyCorrelations,
                    bool referenceCopy);

  uint8_t m_nAdderType;
  uint8_t m_nFirstFrame;
  bool m_bBaseAdder = false;
  bool m_bDeletable = false;
  std::unique_ptr<SItemSets> m_pSets;
};
