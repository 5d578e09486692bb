// Finds and walks the block of unassigned display items of an adder that
// receives a paste: FindUnusedBlock looks for a run of free items (in the
// LED order of each frame, across frames), NextFreeItem hands the block out
// one item at a time and ends it at the first assigned item or the end frame.
#pragma once

#include <cstdint>
#include <map>

class CZQNodeDispAdder;

class CZQNodeDispAdderLedTracker {
public:
  // Reads the frames of the node's CPU; the node's item sets must be open.
  explicit CZQNodeDispAdderLedTracker(CZQNodeDispAdder& node);
  virtual ~CZQNodeDispAdderLedTracker();
  CZQNodeDispAdderLedTracker(const CZQNodeDispAdderLedTracker&) = delete;
  CZQNodeDispAdderLedTracker& operator=(const CZQNodeDispAdderLedTracker&) = delete;

  // A run of `count` unassigned items from after `startLed` (255: the first
  // LED) of the start frame, below the end frame. With `stopAtUsed` an
  // assigned item ends the search in its frame, and the next frame is
  // searched from after that LED number.
  bool FindUnusedBlock(int count, uint8_t startFrame, uint8_t startLed, uint8_t endFrame, bool stopAtUsed);
  // The next item of the block; false when the block is used up.
  bool NextFreeItem(uint8_t& frame, uint8_t& led);
  bool HasBlock() const { return m_bFound; }

private:
  // The frame's type; 255 when the CPU has no such frame.
  uint8_t FrameType(uint8_t frame) const;
  bool IsFree(uint8_t frame, uint8_t led) const;

  std::map<int, uint8_t> m_frameTypes;
  CZQNodeDispAdder& m_node;
  uint8_t m_nFrame = 0;
  uint8_t m_nEndFrame = 0;
  uint8_t m_nLed = 0;
  bool m_bFound = false;
};
