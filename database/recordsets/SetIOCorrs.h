// [IOCorrs]: an input circuit drives an output circuit.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetIOCorrs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetIOCorrs)
public:
  explicit CSetIOCorrs(CZQDatabase* pDatabase = nullptr);

  // Adds (IptCkt, OptCkt) to the set's version unless the output, or the
  // primary device of a further point, belongs to an output zone (then the
  // refusal is shown and nothing is written). A pair that exists already is
  // the database's duplicate-key error.
  bool AddCorrelation(int16_t iptCkt, int16_t optCkt);
  void DeleteCorr(int16_t iptCkt, int16_t optCkt);

  std::string GetDefaultSQL() const override { return "[IOCorrs]"; }
  std::string GetTableName() const override { return "IOCorrs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_IptCkt = 0;
  int16_t m_OptCkt = 0;
};
