// The fixed joins of the correlation tables: correlations with their output
// circuit, with the display switch that is their input, and output-zone
// members with the zone numbered like the output.
#pragma once

#include <cstdint>

#include "database/recordsets/ZQRecordset.h"

// The columns of the output circuit a correlation row is joined with.
struct SZQJoinedOutput {
  int16_t m_OutputCircuitsJobID = 0;
  int16_t m_OutputCircuitsVersionNo = 0;
  int16_t m_CktNo = 0;
  uint8_t m_LoopNo = 0;
  int16_t m_DevAddr = 0;
  int16_t m_DevType = 0;

  void Exchange(CDaoFieldExchange* pFX);
};

// The columns of the display switch input a correlation row is joined with.
struct SZQJoinedSwitch {
  int16_t m_SwInputsJobID = 0;
  int16_t m_SwInputsVersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_SwitchNo = 0;
  int16_t m_SwInputsIptCkt = 0;

  void Exchange(CDaoFieldExchange* pFX);
};

// [IOCorrs] with the output circuit of each row.
class CSetIOCorrsOpt : public CZQRecordset, public SZQJoinedOutput {
  ZQ_DECLARE_RECORDSET(CSetIOCorrsOpt)
public:
  explicit CSetIOCorrsOpt(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[IOCorrs],[OutputCircuits]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "IOCorrs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_IOCorrsJobID = 0;
  int16_t m_IOCorrsVersionNo = 0;
  int16_t m_IptCkt = 0;
  int16_t m_OptCkt = 0;
};

// [IOCorrs] whose input is a switch input of a display frame.
class CSetIOCorrsSwInputs : public CZQRecordset, public SZQJoinedSwitch {
  ZQ_DECLARE_RECORDSET(CSetIOCorrsSwInputs)
public:
  explicit CSetIOCorrsSwInputs(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[IOCorrs],[SwInputs]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "IOCorrs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_IOCorrsJobID = 0;
  int16_t m_IOCorrsVersionNo = 0;
  int16_t m_IOCorrsIptCkt = 0;
  int16_t m_OptCkt = 0;
};

// [IptOptZnCorrs] with the output circuit numbered like the zone.
class CSetIptOptZnCorrsOpt : public CZQRecordset, public SZQJoinedOutput {
  ZQ_DECLARE_RECORDSET(CSetIptOptZnCorrsOpt)
public:
  explicit CSetIptOptZnCorrsOpt(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[IptOptZnCorrs],[OutputCircuits]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "IptOptZnCorrs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_IptOptZnCorrsJobID = 0;
  int16_t m_IptOptZnCorrsVersionNo = 0;
  int16_t m_IptCkt = 0;
  int16_t m_OptZnCkt = 0;
};

// [IptOptZnCorrs] whose input is a switch input of a display frame.
class CSetIptOptZnCorrsSwInputs : public CZQRecordset, public SZQJoinedSwitch {
  ZQ_DECLARE_RECORDSET(CSetIptOptZnCorrsSwInputs)
public:
  explicit CSetIptOptZnCorrsSwInputs(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[IptOptZnCorrs],[SwInputs]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "IptOptZnCorrs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_IptOptZnCorrsJobID = 0;
  int16_t m_IptOptZnCorrsVersionNo = 0;
  int16_t m_IptOptZnCorrsIptCkt = 0;
  int16_t m_OptZnCkt = 0;
};

// [OptZnCorrs] rows whose output circuit number is also an output zone's.
class CSetOptZnCorrsOutputs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetOptZnCorrsOutputs)
public:
  explicit CSetOptZnCorrsOutputs(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[OptZnCorrs],[OutputZones]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "OptZnCorrs"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  int16_t m_OptCkt = 0;
  int16_t m_OptZnCkt = 0;
};
