// The models per product, brand and system type ([SYSModels]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"
#include "database/recordsets/ZQPanelHardware.h"

class CSetSYSModels : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSModels)
public:
  explicit CSetSYSModels(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSModels]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The model of a product, system type and brand that fits the panel's
  // hardware (when given); 255 when none fits. Leaves the set on the model found.
  uint8_t GetModel(uint8_t productType, uint8_t systemType, uint8_t brand, const IZQPanelHardware* hardware);

  uint8_t m_Model = 0;
  uint8_t m_ProductType = 0;
  uint8_t m_Brand = 0;
  uint8_t m_SystemType = 0;
  std::string m_Tag;
};
