// [IptOptZnCorrs]: an input circuit drives an output zone.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetIptOptZnCorrs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetIptOptZnCorrs)
public:
  explicit CSetIptOptZnCorrs(CZQDatabase* pDatabase = nullptr);

  // False without change when the pair exists.
  bool AddCorrelation(int16_t iptCkt, int16_t optZnCkt);
  void DeleteCorr(int16_t iptCkt, int16_t optZnCkt);

  std::string GetDefaultSQL() const override { return "[IptOptZnCorrs]"; }
  std::string GetTableName() const override { return "IptOptZnCorrs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_IptCkt = 0;
  int16_t m_OptZnCkt = 0;
};
