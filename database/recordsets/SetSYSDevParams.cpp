/*
 * Binds the columns of a device parameter set to its members, from the tag and set number to the
 * pulse-width limits of each sensor. Column and member are paired by hand, so a new limit needs
 * both a member in the class and a line here.
 */
#include "database/recordsets/SetSYSDevParams.h"

CSetSYSDevParams::CSetSYSDevParams(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSDevParams::DoFieldExchange(CDaoFieldExchange* pFX) {
  // The call must suit the member's type: DFX_Byte for uint8_t, DFX_Short for int16_t.
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[DevParamType]", m_DevParamType);
  DFX_Short(pFX, "[MaxCleanPW4Photo]", m_MaxCleanPW4Photo);
  DFX_Short(pFX, "[NomCleanPW4Photo]", m_NomCleanPW4Photo);
  DFX_Short(pFX, "[MinCleanPW4Photo]", m_MinCleanPW4Photo);
  DFX_Short(pFX, "[MaxAvgPW4Photo]", m_MaxAvgPW4Photo);
  DFX_Short(pFX, "[MinAvgPW4Photo]", m_MinAvgPW4Photo);
  DFX_Short(pFX, "[MaxAbsPW4Photo]", m_MaxAbsPW4Photo);
  DFX_Short(pFX, "[MinAbsPW4Photo]", m_MinAbsPW4Photo);
  DFX_Short(pFX, "[MinTestPW4Photo]", m_MinTestPW4Photo);
  // Both ion groups repeat the eight photo limits in the same order, which makes a crossed pair
  // easier to spot.
  DFX_Short(pFX, "[MaxCleanPW4Ion1251]", m_MaxCleanPW4Ion1251);
  DFX_Short(pFX, "[NomCleanPW4Ion1251]", m_NomCleanPW4Ion1251);
  DFX_Short(pFX, "[MinCleanPW4Ion1251]", m_MinCleanPW4Ion1251);
  DFX_Short(pFX, "[MaxAvgPW4Ion1251]", m_MaxAvgPW4Ion1251);
  DFX_Short(pFX, "[MinAvgPW4Ion1251]", m_MinAvgPW4Ion1251);
  DFX_Short(pFX, "[MaxAbsPW4Ion1251]", m_MaxAbsPW4Ion1251);
  DFX_Short(pFX, "[MinAbsPW4Ion1251]", m_MinAbsPW4Ion1251);
  DFX_Short(pFX, "[MinTestPW4Ion1251]", m_MinTestPW4Ion1251);
  DFX_Short(pFX, "[MaxCleanPW4Ion1551]", m_MaxCleanPW4Ion1551);
  DFX_Short(pFX, "[NomCleanPW4Ion1551]", m_NomCleanPW4Ion1551);
  DFX_Short(pFX, "[MinCleanPW4Ion1551]", m_MinCleanPW4Ion1551);
  DFX_Short(pFX, "[MaxAvgPW4Ion1551]", m_MaxAvgPW4Ion1551);
  DFX_Short(pFX, "[MinAvgPW4Ion1551]", m_MinAvgPW4Ion1551);
  DFX_Short(pFX, "[MaxAbsPW4Ion1551]", m_MaxAbsPW4Ion1551);
  DFX_Short(pFX, "[MinAbsPW4Ion1551]", m_MinAbsPW4Ion1551);
  DFX_Short(pFX, "[MinTestPW4Ion1551]", m_MinTestPW4Ion1551);
  // The thermal sensor has just a nominal and a minimum test value.
  DFX_Short(pFX, "[NomCleanPW4Thermal]", m_NomCleanPW4Thermal);
  DFX_Short(pFX, "[MinTestPW4Thermal]", m_MinTestPW4Thermal);
}
