// [SwLookup] and [RASwLookup]: the switch tables of the oldest databases,
// read by the table converters.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// These two record sets read tables with one switch per row: GetDefaultSQL names the table and
// DoFieldExchange ties its columns to the members. After a move to a row, the members hold that
// row's values.
class CSetSwLookup : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSwLookup)
public:
  explicit CSetSwLookup(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SwLookup]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_SwitchNo = 0;
  uint8_t m_SwType = 0;
  uint8_t m_Switch = 0;
  std::string m_Tag;
};

// The members match those of CSetSwLookup except that there is no m_CPUNo, so a row here does not
// tell its CPU.
class CSetRASwLookup : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetRASwLookup)
public:
  explicit CSetRASwLookup(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[RASwLookup]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_SwitchNo = 0;
  uint8_t m_SwType = 0;
  uint8_t m_Switch = 0;
  std::string m_Tag;
};
