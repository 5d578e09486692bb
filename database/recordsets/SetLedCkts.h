// [LedIpts] and [LedOpts]: the input and output circuits that drive an LED
// group. ChkActive is set for the input of a display switch.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetLedIpts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedIpts)
public:
  explicit CSetLedIpts(CZQDatabase* pDatabase = nullptr);

  void AddCkt(int16_t cktNo, int16_t ledGrp, bool chkActive);
  // True when the row was there and is deleted.
  bool DeleteCkt(int16_t cktNo, int16_t ledGrp);
  // The inputs of a group with the given ChkActive, sorted by IptCkt.
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp, bool bChkActive);

  std::string GetDefaultSQL() const override { return "[LedIpts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_LedGrp = 0;
  int16_t m_IptCkt = 0;
  bool m_ChkActive = false;
};

class CSetLedOpts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetLedOpts)
public:
  explicit CSetLedOpts(CZQDatabase* pDatabase = nullptr);

  void AddCkt(int16_t cktNo, int16_t ledGrp, bool chkActive);
  bool DeleteCkt(int16_t cktNo, int16_t ledGrp);
  bool OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp, bool bChkActive);

  std::string GetDefaultSQL() const override { return "[LedOpts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_LedGrp = 0;
  int16_t m_OptCkt = 0;
  bool m_ChkActive = false;
};
