/*
 * Opens and searches the sensitivity levels of detectors. The opening methods build a filter from
 * parameter set, drift setting and device types, and throw when OpenFiltered fails. Lookups then
 * search the opened rows. GetLevelValue and GetLevelText share FindLevel, which opens the current
 * job's levels when the set is closed; GetMaxLevel has no such step.
 */
#include "database/recordsets/SetSYSDevLevels.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"

CSetSYSDevLevels::CSetSYSDevLevels(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSDevLevels::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[DevParamType]", m_DevParamType);
  DFX_Byte(pFX, "[Level]", m_Level);
  DFX_Short(pFX, "[DevType]", m_DevType);
  DFX_Bool(pFX, "[DriftEnabled]", m_DriftEnabled);
  DFX_Short(pFX, "[Value]", m_Value);
  DFX_Short(pFX, "[Increment]", m_Increment);
}

namespace {
// Device types that share the levels of another type.
int LevelsType(int devType) {
  if (devType == 265) return 264;
  if (devType == 2062) return 2048;
  return devType;
}
}  // namespace

bool CSetSYSDevLevels::OpenLevels(uint8_t devParamType, bool driftEnabled, uint16_t devType) {
  const char* drift = driftEnabled ? "TRUE" : "FALSE";
  if (devType == ALL_DEVICE_TYPES)
    m_strFilter = ZQFormat("DevParamType = %i AND DriftEnabled = %s", devParamType, drift);
  else
    m_strFilter = ZQFormat("DevParamType = %i AND DevType = %i AND DriftEnabled = %s", devParamType, devType, drift);
  m_filterParams.clear();
  // GetMaxLevel relies on this order: the first row that reaches the wanted value is then the
  // closest one of that type.
  m_strSort = "DevType, Value";
  if (!OpenFiltered()) throw CZQError(ZQERR_NO_JOB_RECORDS, "CSetSYSDevLevels", "SYSDevLevels");
  return true;
}

bool CSetSYSDevLevels::OpenLevelsOf(uint8_t devParamType, bool driftEnabled, std::span<const int> devTypes) {
  // An empty list would produce "IN ()", which is not valid SQL.
  ZQASSERT(!devTypes.empty());
  std::string list;
  for (int devType : devTypes) list += (list.empty() ? "" : ", ") + std::to_string(devType);
  m_strFilter = ZQFormat("DevParamType = %i AND DevType IN (%s) AND DriftEnabled = %s", devParamType, list.c_str(),
                         driftEnabled ? "TRUE" : "FALSE");
  m_filterParams.clear();
  m_strSort = "DevType, Value";
  if (!OpenFiltered()) throw CZQError(ZQERR_NO_JOB_RECORDS, "CSetSYSDevLevels", "SYSDevLevels");
  return true;
}

uint8_t CSetSYSDevLevels::GetMaxLevel(int devType, int value) {
  if (devType != 257 && devType != 258 && devType != 259 && devType != 266) return 0;
  if (!FindFirst(ZQFormat("DevType = %i AND Value >= %i", devType, value))) return 29;
  // A found level 7 is returned as 10, and a found level 34 as 29.
  if (m_Level < 10) return 10;
  if (m_Level > 29) return 29;
  return m_Level;
}

bool CSetSYSDevLevels::FindLevel(int devType, uint8_t level) {
  // A level read from a job's rows (a file of another release or a damaged
  // one may hold any byte): none above 39 exists.
  if (level > 39) return false;
  // An open set is searched as it stands, so its filter decides which parameter set and drift
  // setting answer.
  if (!IsOpen()) {
    const IZQJobContext& job = theApp.GetJob();
    OpenLevels(static_cast<uint8_t>(job.GetDevParamType()), job.GetDriftComp());
  }
  // Only this search maps shared types: a set opened for type 265 alone has no 264 rows to find.
  return FindFirstInt("DevType", LevelsType(devType), "Level", level);
}

int16_t CSetSYSDevLevels::GetLevelValue(int devType, uint8_t level) {
  return FindLevel(devType, level) ? m_Value : 0;
}

std::string CSetSYSDevLevels::GetLevelText(int devType, uint8_t level, bool shortForm) {
  if (!FindLevel(devType, level)) return std::string();
  const int v = m_Value;
  // Unlike circuit levels, no offset is added: 150 shows as 1 and 50.
  if (v >= 50) return ZQFormat(ZQLoadString(shortForm ? 258 : 255).c_str(), v / 100, v % 100);
  return ZQLoadField(257, v, '|');
}
