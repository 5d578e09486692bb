// [Messages]: custom display messages of a job version, numbered from 0 and
// not renumbered when one is deleted. MsgType 0 marks a message of input
// circuits, 1 one of output circuits.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetMessages : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetMessages)
public:
  explicit CSetMessages(CZQDatabase* pDatabase = nullptr);

  // Adds a message with the next number of the set's version; returns it.
  int32_t AddMessage(uint8_t cpuNo, int16_t msgType, const std::string& message);
  void DeleteThisMsg();
  // Deletes the message and the display rows that show it.
  static void DeleteMsg(int16_t jobID, int16_t versionNo, int32_t msgNo, CZQDatabase* pDatabase = nullptr);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[Messages]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int32_t m_MsgNo = 0;
  std::string m_Message;
  int16_t m_MsgType = 0;
  uint8_t m_CPUNo = 0;
};
