// [StatusCorrs]: a system status drives an output circuit.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetStatusCorrs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetStatusCorrs)
public:
  explicit CSetStatusCorrs(CZQDatabase* pDatabase = nullptr);

  // As CSetIOCorrs::AddCorrelation, with the status as the source.
  bool AddCorrelation(uint8_t status, int16_t optCkt);
  void DeleteCorr(uint8_t status, int16_t optCkt);
  void Delete() override { CZQRecordset::Delete(); }

  std::string GetDefaultSQL() const override { return "[StatusCorrs]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_Status = 0;
  int16_t m_OptCkt = 0;
};
