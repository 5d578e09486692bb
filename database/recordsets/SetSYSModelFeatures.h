// Feature limits per model ([SYSModelFeatures]): feature 1 is the dialer, 2 the
// remote annunciator frames.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSModelFeatures : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSModelFeatures)
public:
  explicit CSetSYSModelFeatures(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSModelFeatures]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  enum { FEATURE_DIALER = 1, FEATURE_DISPLAY_FRAMES = 2 };
  // True when the model has no row for the feature or its Min and Max differ.
  bool IsAdjustable(uint8_t model, int feature);

  uint8_t m_Model = 0;
  uint8_t m_Feature = 0;
  int16_t m_Min = 0;
  int16_t m_Max = 0;
};
