// The display adder types ([SYSAdderTypes]): an adder is a group of FrameCount
// frames whose first frame has FrameType; CPUType 255 stands for any CPU type.
#pragma once

#include <cstdint>
#include <string>

#include "database/ZQRecordset.h"

class CSetSYSAdderTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSAdderTypes)
public:
  explicit CSetSYSAdderTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSAdderTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The adder type for a CPU type, the row of that CPU type before the
  // generic one (CPU type 255); true when there is one.
  bool OpenAdderType(uint8_t adderType, uint8_t cpuType);

  std::string m_Tag;
  uint8_t m_AdderType = 0;
  uint8_t m_FrameType = 0;
  uint8_t m_FrameCount = 0;
  uint8_t m_CPUType = 0;
  bool m_BaseAdder = false;
};
