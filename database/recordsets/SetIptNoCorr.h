// [IptNotCorr]: the stored query listing the input circuits of a job that
// have no correlation (parameter JobNum).
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetIptNoCorr : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetIptNoCorr)
public:
  explicit CSetIptNoCorr(CZQDatabase* pDatabase = nullptr);

  // Opens the stored query with JobNum = JobID on the job version; true when
  // the version has uncorrelated inputs.
  bool OpenJob(int16_t jobID, int16_t versionNo);

  std::string GetDefaultSQL() const override { return "[IptNotCorr]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_LoopNo = 0;
  int16_t m_DevAddr = 0;
  uint8_t m_ProcessType = 0;
};
