// The queue statuses ([SYSQueueStat]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the queue status table one row at a time, with an LED type number stored beside
// the status and type.
class CSetSYSQueueStat : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSQueueStat)
public:
  explicit CSetSYSQueueStat(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSQueueStat]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_Status = 0;
  uint8_t m_Type = 0;
  uint8_t m_LedType = 0;
};
