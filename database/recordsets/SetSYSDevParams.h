// The device parameter sets ([SYSDevParams]): pulse-width limits of the photo,
// two ion and thermal sensors.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// One row is one parameter set, numbered by m_DevParamType. The members are overwritten when
// another row is read, so copy the limits that must outlast a move.
class CSetSYSDevParams : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSDevParams)
public:
  explicit CSetSYSDevParams(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSDevParams]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_DevParamType = 0;
  // Clean, average and absolute limits come as a maximum and a minimum; clean adds a nominal
  // value, and test has a minimum only.
  int16_t m_MaxCleanPW4Photo = 0;
  int16_t m_NomCleanPW4Photo = 0;
  int16_t m_MinCleanPW4Photo = 0;
  int16_t m_MaxAvgPW4Photo = 0;
  int16_t m_MinAvgPW4Photo = 0;
  int16_t m_MaxAbsPW4Photo = 0;
  int16_t m_MinAbsPW4Photo = 0;
  int16_t m_MinTestPW4Photo = 0;
  int16_t m_MaxCleanPW4Ion1251 = 0;
  int16_t m_NomCleanPW4Ion1251 = 0;
  int16_t m_MinCleanPW4Ion1251 = 0;
  int16_t m_MaxAvgPW4Ion1251 = 0;
  int16_t m_MinAvgPW4Ion1251 = 0;
  int16_t m_MaxAbsPW4Ion1251 = 0;
  int16_t m_MinAbsPW4Ion1251 = 0;
  int16_t m_MinTestPW4Ion1251 = 0;
  int16_t m_MaxCleanPW4Ion1551 = 0;
  int16_t m_NomCleanPW4Ion1551 = 0;
  int16_t m_MinCleanPW4Ion1551 = 0;
  int16_t m_MaxAvgPW4Ion1551 = 0;
  int16_t m_MinAvgPW4Ion1551 = 0;
  int16_t m_MaxAbsPW4Ion1551 = 0;
  int16_t m_MinAbsPW4Ion1551 = 0;
  int16_t m_MinTestPW4Ion1551 = 0;
  // As with the other limits, 0 here may just mean that no row has been read yet.
  int16_t m_NomCleanPW4Thermal = 0;
  int16_t m_MinTestPW4Thermal = 0;
};
