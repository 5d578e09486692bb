// The sensitivity levels of addressable detectors per device parameter set,
// device type and drift setting ([SYSDevLevels]).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSDevLevels : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSDevLevels)
public:
  explicit CSetSYSDevLevels(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSDevLevels]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  static constexpr uint16_t ALL_DEVICE_TYPES = 0xFFFF;
  // Opens the levels of a parameter set and drift setting, of one device type
  // or of all; sorted by device type and value. CZQError ZQERR_NO_JOB_RECORDS when empty.
  bool OpenLevels(uint8_t devParamType, bool driftEnabled, uint16_t devType = ALL_DEVICE_TYPES);
  // The same for several device types at once (at least one): the rows of
  // all of them, sorted by device type and value.
  bool OpenLevelsOf(uint8_t devParamType, bool driftEnabled, std::span<const int> devTypes);
  // For device types 257, 258, 259 and 266 (others: 0): the level of the
  // first row of the type whose value is at least `value`, kept within 10 to
  // 29; 29 when there is none.
  uint8_t GetMaxLevel(int devType, int value);
  // The value of a level (0 to 39) of a device type in the open set (265 is
  // looked up as 264, 2062 as 2048); 0 when the set has no such level (none
  // above 39). Opens
  // the levels of the job open in the application when the set is closed.
  int16_t GetLevelValue(int devType, uint8_t level);
  // The text of that level: its value as an obscuration ("1.50%
  // Obscuration", short form "1.50%") or, below 50, an entry of the list of
  // string 257; empty when the set has no such level.
  std::string GetLevelText(int devType, uint8_t level, bool shortForm = false);

private:
  bool FindLevel(int devType, uint8_t level);

public:

  uint8_t m_DevParamType = 0;
  uint8_t m_Level = 0;
  int16_t m_DevType = 0;
  bool m_DriftEnabled = false;
  int16_t m_Value = 0;
  int16_t m_Increment = 0;
};
