// The dialer settings of a job version ([DialerConfig]); at most one row.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetDialerConfig : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDialerConfig)
public:
  explicit CSetDialerConfig(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[DialerConfig]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Adds the version's dialer row; refused (ZQERR_CHANGED_ELSEWHERE) when it
  // has one already, which another program added since the user was offered it.
  void AddDialer();

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  std::string m_AccountID1;
  std::string m_Telephone1;
  int16_t m_ReportFormat1 = 0;
  std::string m_AccountID2;
  std::string m_Telephone2;
  int16_t m_ReportFormat2 = 0;
  bool m_Tone1 = false;
  bool m_Wait1 = false;
  bool m_Tone2 = false;
  bool m_Wait2 = false;
  uint8_t m_AlarmReport = 0;
  uint8_t m_SupvReport = 0;
  uint8_t m_TrblReport = 0;
  int16_t m_ACLossDelay = 0;
  int16_t m_Retries = 0;
  int16_t m_RingDetCount = 0;
  int16_t m_AutoTestHour = 0;
  int16_t m_AutoTestMin = 0;
  bool m_CellTest = false;
  int16_t m_CellTestDay = 0;
  uint8_t m_Mode = 0;
  bool m_Enable = false;
  bool m_AuxDisc = false;
};
