// The sensitivity levels of conventional circuits ([SYSCktLevels]); one row is
// the default.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSCktLevels : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSCktLevels)
public:
  explicit CSetSYSCktLevels(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSCktLevels]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The last level there is.
  static constexpr uint8_t kLastLevel = 39;

  // Opens every level sorted by value.
  bool OpenByValue();
  // The default level; an internal error and 0 when no row is the default.
  uint8_t GetDefaultLevel();
  // The level of a value; 22 for a value outside 175 to 325 (the table is not
  // read). CZQError ZQERR_NO_JOB_RECORDS when no level has the value.
  uint8_t GetLevel(int value);
  // The value of a level (0 to 39); CZQError ZQERR_NO_JOB_RECORDS when there is none.
  int16_t GetValue(uint8_t level);
  // The text of a level: empty for level 0, else its value as an obscuration
  // ("1.50% Obscuration", short form "1.50%") or, below 50, as an entry of
  // the list of string 257.
  std::string GetLevelText(uint8_t level, bool shortForm = false);

  uint8_t m_Level = 0;
  int16_t m_Value = 0;
  int16_t m_Increment = 0;
  bool m_Default = false;
};
