// The fixed switches of the standard frames of each CPU type
// ([SYSStandardSwitches]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSStandardSwitches : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSStandardSwitches)
public:
  explicit CSetSYSStandardSwitches(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSStandardSwitches]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_CPUType = 0;
  uint8_t m_Frame = 0;
  uint8_t m_SwitchNo = 0;
  uint8_t m_SwType = 0;
  uint8_t m_Switch = 0;
  bool m_Configurable = false;
};
