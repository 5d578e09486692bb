// The display adder types ([SYSAdderTypes]): an adder is a group of FrameCount
// frames whose first frame has FrameType; CPUType 255 stands for any CPU type.
// Which types a product offers is in [SYSProdAdderTypes].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSAdderTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSAdderTypes)
public:
  explicit CSetSYSAdderTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSAdderTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The adder type for a CPU type, the row of that CPU type before the
  // generic one (CPU type 255); true when there is one.
  bool OpenAdderType(uint8_t adderType, uint8_t cpuType);
  // Where a LED of a display frame of a CPU lies: the index of its adder on
  // the CPU and its index among the adder's LEDs (both -1 when the LED is not
  // found), and the adder's type, base-adder flag and first frame when asked
  // for. The
  // adders are those the walk of the CPU's display builds (each of the type
  // its first frame has on the job's product and the CPU's type); this set is
  // left on the row of the LED's adder type, which it must hold.
  bool GetLedPositionInVersion(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo, uint8_t led,
                               int& adderIndex, int& ledIndex, uint8_t* pAdderType = nullptr,
                               bool* pBaseAdder = nullptr, int* pFirstFrame = nullptr);
  // The same in the job version open in the application.
  bool GetLedPosition(uint8_t cpuNo, uint8_t frameNo, uint8_t led, int& adderIndex, int& ledIndex,
                      uint8_t* pAdderType = nullptr, bool* pBaseAdder = nullptr);

  // The frame types of the frames of an adder of that type, in frame order
  // (empty for an adder type without frames of its own to list); false for
  // an adder type this program does not know.
  static bool GetAdderFrames(uint8_t adderType, std::vector<uint8_t>& frameTypes);

  std::string m_Tag;
  uint8_t m_AdderType = 0;
  uint8_t m_FrameType = 0;
  uint8_t m_FrameCount = 0;
  uint8_t m_CPUType = 0;
  bool m_BaseAdder = false;
};
