// The circuit (I/O) adder types ([SYSIOAdderTypes]): the device type of their
// circuits and how many they have.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSIOAdderTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSIOAdderTypes)
public:
  explicit CSetSYSIOAdderTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSIOAdderTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_AdderType = 0;
  int16_t m_CktType = 0;
  uint8_t m_CktCount = 0;
};
