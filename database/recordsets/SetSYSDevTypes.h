// The device types ([SYSDevTypes]) with their loop type and address range.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSDevTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSDevTypes)
public:
  explicit CSetSYSDevTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSDevTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Opens the device types that a device of the given type may be changed
  // into, sorted by tag. A type outside the known groups is an internal error.
  bool OpenTypes(int devType);

  // Whether the reference set holds the device type, as an output type when
  // `output`, else as an input type, with the address within the type's
  // addresses; the set is opened for the call.
  bool HoldsDevice(int devType, bool output, int devAddr);

  std::string m_Tag;
  int16_t m_DevType = 0;
  bool m_Output = false;
  uint8_t m_LoopType = 0;
  int16_t m_MaxAddress = 0;
  int16_t m_MinAddress = 0;
};
