// [DisplayIptCkts] and [DisplayOptCkts]: the input and output circuits a
// display CPU shows, each with the number of its custom message.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

class CSetDisplayIptCkts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayIptCkts)
public:
  explicit CSetDisplayIptCkts(CZQDatabase* pDatabase = nullptr);

  void AddDisplayIpt(uint8_t cpuNo, int16_t cktNo, int32_t msgNo);
  // True when more rows of the current row's CPU than one show the message.
  bool IsMsgShared(int32_t msgNo);

  std::string GetDefaultSQL() const override { return "[DisplayIptCkts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  int16_t m_CktNo = 0;
  int32_t m_MsgNo = 0;
};

class CSetDisplayOptCkts : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayOptCkts)
public:
  explicit CSetDisplayOptCkts(CZQDatabase* pDatabase = nullptr);

  void AddDisplayOpt(uint8_t cpuNo, int16_t cktNo, int32_t msgNo);
  bool IsMsgShared(int32_t msgNo);

  std::string GetDefaultSQL() const override { return "[DisplayOptCkts]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  int16_t m_CktNo = 0;
  int32_t m_MsgNo = 0;
};
