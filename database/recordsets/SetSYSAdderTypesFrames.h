// Display adder types with the type of their frames, per product: the join of
// [SYSAdderTypes], [SYSFrameTypes] and [SYSProdAdderTypes]; read-only.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSAdderTypesFrames : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSAdderTypesFrames)
public:
  explicit CSetSYSAdderTypesFrames(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSAdderTypes],[SYSFrameTypes],[SYSProdAdderTypes]"; }
  std::string GetJoinSQL() const override;
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The adder types a CPU of that type holds on the product, the CPU type's
  // own rows before the generic ones (CPU type 255): the set that the walk of
  // the CPU's display frames reads. True when there is any.
  bool OpenCPUAdders(int productType, int cpuType);
  // Positions the set on the adder type of an adder whose first frame has
  // that frame type.
  bool FindFirstFrameType(uint8_t frameType);

  uint8_t m_SYSAdderTypesAdderType = 0;
  uint8_t m_SYSAdderTypesFrameType = 0;
  uint8_t m_FrameCount = 0;
  uint8_t m_CPUType = 0;
  bool m_BaseAdder = false;
  uint8_t m_SYSFrameTypesFrameType = 0;
  uint8_t m_LedCount = 0;
  uint8_t m_SwitchCount = 0;
  bool m_CPUFrame = false;
  bool m_RAFrame = false;
  std::string m_SYSAdderTypesTag;
  std::string m_SYSFrameTypesTag;
  uint8_t m_ProductType = 0;
  uint8_t m_SYSProdAdderTypesAdderType = 0;
};
