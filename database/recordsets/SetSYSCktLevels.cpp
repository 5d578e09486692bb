/*
 * Translates between the sensitivity levels of circuits, their stored values and their display
 * text. Lookups by value or level open the set when it is closed and then move to the row found,
 * so the members change with each search.
 */
#include "database/recordsets/SetSYSCktLevels.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"

CSetSYSCktLevels::CSetSYSCktLevels(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSCktLevels::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[Level]", m_Level);
  DFX_Short(pFX, "[Value]", m_Value);
  DFX_Short(pFX, "[Increment]", m_Increment);
  DFX_Bool(pFX, "[Default]", m_Default);
}

namespace {
CZQError NoLevel() { return CZQError(ZQERR_NO_JOB_RECORDS, "CSetSYSCktLevels", "SYSCktLevels"); }
}  // namespace

bool CSetSYSCktLevels::OpenByValue() {
  m_strFilter.clear();
  m_filterParams.clear();
  m_strSort = "Value";
  return OpenFiltered();
}

uint8_t CSetSYSCktLevels::GetDefaultLevel() {
  // Reopens even an open set, which drops a filter that could hide the default row.
  OpenByValue();
  if (!FindFirst("[Default] = TRUE")) {
    ZQVERIFY_FAILED();
    return 0;
  }
  return m_Level;
}

uint8_t CSetSYSCktLevels::GetLevel(int value) {
  if (value < 175 || value > 325) return 22;
  if (!IsOpen()) OpenByValue();
  if (!FindFirstInt("Value", value)) throw NoLevel();
  return m_Level;
}

int16_t CSetSYSCktLevels::GetValue(uint8_t level) {
  // A level read from a job's rows: none above 39 exists.
  if (level > kLastLevel) throw NoLevel();
  if (!IsOpen()) OpenByValue();
  if (!FindFirstInt("Level", level)) throw NoLevel();
  return m_Value;
}

std::string CSetSYSCktLevels::GetLevelText(uint8_t level, bool shortForm) {
  if (level == 0) return std::string();
  const int v = GetValue(level);
  if (v >= 50)
    return ZQFormat(ZQLoadString(shortForm ? 258 : 255).c_str(), (v + 25) / 100, (v + 25) % 100);
  return ZQLoadField(257, v, '|');
}
