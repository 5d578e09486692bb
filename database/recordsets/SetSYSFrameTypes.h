// The display frame types ([SYSFrameTypes]), and the fixed geometry of each
// frame type: its LEDs in counting order, the LEDs of an item, and which LEDs
// belong to which switch. LED and switch number 255 means none.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSFrameTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSFrameTypes)
public:
  explicit CSetSYSFrameTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSFrameTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The frame types that may sit on a CPU's display, or on a remote annunciator.
  bool OpenCPUFrames();
  bool OpenRAFrames();

  // The LED after `prevLed` (255: the first) of a frame of that type on an
  // adder of that type; 255 after the last.
  static uint8_t GetNextLed(uint8_t frameType, uint8_t prevLed, uint8_t adderType);
  // The number of LEDs in that counting order.
  static int GetLedCount(uint8_t frameType, uint8_t adderType);
  // The number of LEDs (1, 2 or 3) of the item at a LED.
  static uint8_t GetLedsPerSwitch(uint8_t frameType, uint8_t led);
  // The switch a LED belongs to; 255 when none.
  static uint8_t GetLedSwitch(uint8_t frameType, uint8_t led);
  // LED `index` of a switch; 255 when none.
  static uint8_t GetSwitchLed(uint8_t frameType, uint8_t sw, uint8_t index);
  // Whether frames of the type carry manual-control switches on a CPU of the type.
  static bool HasManCtrlSwitches(uint8_t cpuType, uint8_t frameType);

  std::string m_Tag;
  uint8_t m_FrameType = 0;
  uint8_t m_LedCount = 0;
  uint8_t m_SwitchCount = 0;
  bool m_CPUFrame = false;
  bool m_RAFrame = false;
};
