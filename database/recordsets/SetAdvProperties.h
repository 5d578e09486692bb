// The advanced sensitivity settings of a job version ([AdvProperties]): a
// property kind (Mode) and threshold for a device type. Input circuits name
// them by Index (from 100). Device type 2062 is stored as 2048.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetAdvProperties : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetAdvProperties)
public:
  explicit CSetAdvProperties(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[AdvProperties]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The Index of the version's property with that device type (2062 taken as
  // 2048), kind and threshold, added with the next Index (100 for the first)
  // when there is none; -1 for a device type without properties.
  int16_t AddProperty(int devType, uint8_t mode, uint8_t threshold);
  // Rewrites the property with that Index; false when there is none.
  bool ChangeProperty(int16_t index, int devType, uint8_t mode, uint8_t threshold);
  // The property kind of a device type: 3 for 2048 and 2062, 2 for 2049, 1 for
  // 2050, 4 for 2054; an internal error (and 0) for any other type.
  static uint8_t GetPropertyKind(int devType);
  // Whether a device type has advanced properties.
  static bool HasProperties(int devType);
  // Positions the set on the property with that Index.
  bool FindIndex(int16_t index);
  // Opens and closes the stored query "DelOrphanAdvProp" without running it;
  // a missing query is a database error.
  void OpenOrphanQuery();


  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_Index = 0;
  int16_t m_DevType = 0;
  uint8_t m_Mode = 0;
  uint8_t m_Threshold = 0;
  int16_t m_ParamA = 0;
  int16_t m_ParamB = 0;
};
