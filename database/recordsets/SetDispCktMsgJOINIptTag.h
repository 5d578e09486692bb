// The display messages of input circuits of older databases with their texts:
// the join of [DisplayCkts] and [Messages].
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetDispCktMsgJOINIptTag : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDispCktMsgJOINIptTag)
public:
  explicit CSetDispCktMsgJOINIptTag(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[DisplayCkts],[Messages]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "DisplayCkts"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_DisplayCktsJobID = 0;
  int16_t m_DisplayCktsVersionNo = 0;
  uint8_t m_CPUNo = 0;
  int16_t m_CktNo = 0;
  int32_t m_DisplayCktsMsgNo = 0;
  uint8_t m_Queue = 0;
  int16_t m_GrpNo = 0;
  int16_t m_MessagesJobID = 0;
  int16_t m_MessagesVersionNo = 0;
  int32_t m_MessagesMsgNo = 0;
  std::string m_Message;
};
