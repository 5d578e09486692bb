// Record sets over the test schema of DaoTestDb.h, bound the way the
// record-set classes bind their columns.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/DaoRecordset.h"

// [InputCircuits], bound the way the record-set classes bind their columns.
class CTestCircuits : public CDaoRecordset {
public:
  using CDaoRecordset::CDaoRecordset;
  // DoFieldExchange hands each member by reference to the DFX call of its column, so member type
  // and call must agree: int16_t with DFX_Short, uint8_t with DFX_Byte.
  int16_t m_JobID = 0, m_VersionNo = 0, m_CktNo = 0, m_DevType = 0, m_Code = 0;
  uint8_t m_LoopNo = 0, m_RemoteSw = 0;
  std::string m_Tag;
  bool m_Silenceable = false;
  std::string GetDefaultSQL() const override { return "[InputCircuits]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override {
    DFX_Short(pFX, "[JobID]", m_JobID);
    DFX_Short(pFX, "[VersionNo]", m_VersionNo);
    DFX_Short(pFX, "[CktNo]", m_CktNo);
    DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
    DFX_Short(pFX, "[DevType]", m_DevType);
    DFX_Text(pFX, "[Tag]", m_Tag);
    DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
    DFX_Short(pFX, "[Code]", m_Code);
    DFX_Byte(pFX, "[RemoteSw]", m_RemoteSw);
  }
};

// A join of circuits with their device types.
class CTestCircuitTypes : public CDaoRecordset {
public:
  using CDaoRecordset::CDaoRecordset;
  int16_t m_CktNo = 0, m_DevType = 0;
  std::string m_Tag, m_TypeTag;
  uint8_t m_StatusLed = 0;
  // The two tables are listed without a join condition. Unless a filter matches the DevType
  // columns, each circuit pairs with each device type: 10 circuits and the schema's 3 types give
  // 30 rows.
  std::string GetDefaultSQL() const override { return "[InputCircuits], [SYSDevTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override {
    // Tag and DevType exist in both tables, so the names carry their table; a bare [Tag] would be
    // ambiguous.
    DFX_Short(pFX, "[InputCircuits].[CktNo]", m_CktNo);
    DFX_Short(pFX, "[InputCircuits].[DevType]", m_DevType);
    DFX_Text(pFX, "[InputCircuits].[Tag]", m_Tag);
    DFX_Text(pFX, "[SYSDevTypes].[Tag]", m_TypeTag);
    DFX_Byte(pFX, "[SYSDevTypes].[StatusLed]", m_StatusLed);
  }
};

// Adds date and GUID columns to the bound types. Both may be NULL in the schema, and version 2 of
// job 1 is stored with a NULL VersionGUID.
class CTestVersions : public CDaoRecordset {
public:
  using CDaoRecordset::CDaoRecordset;
  int16_t m_JobID = 0, m_VersionNo = 0;
  CDaoDateTime m_CreationDate;
  std::string m_Description;
  CDaoGuid m_VersionGUID;
  std::string GetDefaultSQL() const override { return "[JobVersions]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override {
    DFX_Short(pFX, "[JobID]", m_JobID);
    DFX_Short(pFX, "[VersionNo]", m_VersionNo);
    DFX_DateTime(pFX, "[CreationDate]", m_CreationDate);
    DFX_Text(pFX, "[Description]", m_Description);
    DFX_Guid(pFX, "[VersionGUID]", m_VersionGUID);
  }
};
