// [StatusOptZnCorrs]: a system status drives an output zone.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetStatusOptZnCorrs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetStatusOptZnCorrs)
public:
  explicit CSetStatusOptZnCorrs(CZQDatabase* pDatabase = nullptr);

  // Adds the pair without any test.
  void AddCorrelation(uint8_t status, int16_t optZnCkt);
  void DeleteCorr(uint8_t status, int16_t optZnCkt);
  void Delete() override { CZQRecordset::Delete(); }

  std::string GetDefaultSQL() const override { return "[StatusOptZnCorrs]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_Status = 0;
  int16_t m_OptZnCkt = 0;
};
