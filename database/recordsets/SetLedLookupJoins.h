// The lookups of the LED group members: per LED of a job version the group
// it shows, the group's definition and one member of the group (an input, an
// output, a common-control status, a manual-control group, a proving group or
// a queue status). Read-only.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQLedStates.h"
#include "database/recordsets/ZQRecordset.h"

// Each of the six recordsets joins LedLookup and LedDefinitions with the table of one kind of
// group member, and four of them add a table that describes that member. GetDefaultSQL lists the
// joined tables, GetJoinSQL supplies the join, and DoFieldExchange moves the columns into the
// public fields. A column name that occurs in more than one joined table gets a field prefixed
// with its table, such as m_LedIptsJobID; the other fields carry the bare column name. A row has
// room for one member, so a group with several members needs several rows per LED.
class CSetLedIptsLookup : public CZQRecordset, public SZQLedStates {
  ZQ_DECLARE_RECORDSET(CSetLedIptsLookup)
public:
  explicit CSetLedIptsLookup(CZQDatabase* pDatabase = nullptr);
  // The list names three tables, while GetTableName below answers with LedLookup alone; code that
  // needs the full source of the rows must not rely on the table name.
  std::string GetDefaultSQL() const override { return "[LedDefinitions],[LedIpts],[LedLookup]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "LedLookup"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  bool m_ChkActive = false;
  uint8_t m_FrameNo = 0;
  int16_t m_IptCkt = 0;
  // JobID, VersionNo and LedGrp occur in all three tables, so each is held three times, once per
  // table prefix.
  int16_t m_LedDefinitionsJobID = 0;
  int16_t m_LedDefinitionsLedGrp = 0;
  int16_t m_LedDefinitionsVersionNo = 0;
  uint8_t m_LedNo = 0;
  uint8_t m_LedType = 0;
  std::string m_Tag;
  int16_t m_LedIptsJobID = 0;
  int16_t m_LedIptsLedGrp = 0;
  int16_t m_LedIptsVersionNo = 0;
  int16_t m_LedLookupJobID = 0;
  int16_t m_LedLookupLedGrp = 0;
  int16_t m_LedLookupVersionNo = 0;
  uint8_t m_CPUNo = 0;
};

// Has the same shape as the input lookup, with LedOpts as the member table and m_OptCkt as the
// member. The fields stand in another order than in CSetLedIptsLookup, so the two layouts are not
// interchangeable.
class CSetLedOptsLookup : public CZQRecordset, public SZQLedStates {
  ZQ_DECLARE_RECORDSET(CSetLedOptsLookup)
public:
  explicit CSetLedOptsLookup(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[LedDefinitions],[LedLookup],[LedOpts]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "LedLookup"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_LedDefinitionsJobID = 0;
  int16_t m_LedDefinitionsVersionNo = 0;
  int16_t m_LedDefinitionsLedGrp = 0;
  uint8_t m_LedType = 0;
  std::string m_Tag;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_LedNo = 0;
  int16_t m_OptCkt = 0;
  bool m_ChkActive = false;
  int16_t m_LedLookupJobID = 0;
  int16_t m_LedLookupLedGrp = 0;
  int16_t m_LedLookupVersionNo = 0;
  int16_t m_LedOptsJobID = 0;
  int16_t m_LedOptsLedGrp = 0;
  int16_t m_LedOptsVersionNo = 0;
};

// Joins four tables: LedComCtlStat holds which status a group shows, and SYSStatusTypes supplies
// the tag of that status.
class CSetLedComCtrlStatLookup : public CZQRecordset, public SZQLedStates {
  ZQ_DECLARE_RECORDSET(CSetLedComCtrlStatLookup)
public:
  explicit CSetLedComCtrlStatLookup(CZQDatabase* pDatabase = nullptr);
  // The table is spelled LedComCtlStat while the class says ComCtrl; SQL text and the field
  // prefixes must keep the table's spelling.
  std::string GetDefaultSQL() const override { return "[LedDefinitions],[LedLookup],[LedComCtlStat],[SYSStatusTypes]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "LedLookup"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  int16_t m_LedComCtlStatJobID = 0;
  int16_t m_LedComCtlStatLedGrp = 0;
  uint8_t m_LedComCtlStatStatus = 0;
  int16_t m_LedComCtlStatVersionNo = 0;
  // LedType exists in LedDefinitions and in SYSStatusTypes, so here it carries a prefix, unlike
  // m_LedType in the input and output lookups.
  uint8_t m_LedDefinitionsLedType = 0;
  uint8_t m_LedNo = 0;
  // Tag is also ambiguous in this join: this one is the tag from SYSStatusTypes,
  // m_LedDefinitionsTag the one of the LED group.
  std::string m_SYSStatusTypesTag;
  uint8_t m_SYSStatusTypesLedType = 0;
  int16_t m_LedDefinitionsJobID = 0;
  int16_t m_LedDefinitionsLedGrp = 0;
  std::string m_LedDefinitionsTag;
  int16_t m_LedDefinitionsVersionNo = 0;
  int16_t m_LedLookupJobID = 0;
  int16_t m_LedLookupLedGrp = 0;
  int16_t m_LedLookupVersionNo = 0;
  // From SYSStatusTypes only Tag, LedType and Status have fields; there is no JobID or VersionNo,
  // unlike for the other three tables.
  uint8_t m_SYSStatusTypesStatus = 0;
};

// Here the describing table, ManCtrlGroups, has job and version fields of its own, so three keys
// are held for it: JobID, VersionNo and CtrlGrp.
class CSetLedManCtrlStatLookup : public CZQRecordset, public SZQLedStates {
  ZQ_DECLARE_RECORDSET(CSetLedManCtrlStatLookup)
public:
  explicit CSetLedManCtrlStatLookup(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[LedDefinitions],[LedLookup],[LedManCtrlStat],[ManCtrlGroups]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "LedLookup"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_LedDefinitionsJobID = 0;
  int16_t m_LedDefinitionsVersionNo = 0;
  int16_t m_LedDefinitionsLedGrp = 0;
  uint8_t m_LedType = 0;
  std::string m_Tag;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_LedNo = 0;
  // The control group as named by the member row; m_ManCtrlGroupsCtrlGrp is the same column read
  // from the group's own table.
  int16_t m_LedManCtrlStatCtrlGrp = 0;
  uint8_t m_CtrlType = 0;
  bool m_SysReset = false;
  bool m_AuxReset = false;
  bool m_IptDelay = false;
  bool m_OptDelay = false;
  bool m_ManEnable = false;
  // Tag0, Tag1 and Tag2 are separate columns from Tag, which is m_Tag above; their names are
  // unique in the join and need no prefix.
  std::string m_Tag0;
  std::string m_Tag1;
  std::string m_Tag2;
  int16_t m_LedLookupJobID = 0;
  int16_t m_LedLookupLedGrp = 0;
  int16_t m_LedLookupVersionNo = 0;
  int16_t m_LedManCtrlStatJobID = 0;
  int16_t m_LedManCtrlStatLedGrp = 0;
  int16_t m_LedManCtrlStatVersionNo = 0;
  int16_t m_ManCtrlGroupsCtrlGrp = 0;
  int16_t m_ManCtrlGroupsJobID = 0;
  int16_t m_ManCtrlGroupsVersionNo = 0;
};

// Follows the manual-control lookup: LedProvingStat names the proving group, and ProvingCtrl,
// which has its own job and version fields, describes it.
class CSetLedProvingStatLookup : public CZQRecordset, public SZQLedStates {
  ZQ_DECLARE_RECORDSET(CSetLedProvingStatLookup)
public:
  explicit CSetLedProvingStatLookup(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[LedDefinitions],[LedLookup],[LedProvingStat],[ProvingCtrl]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "LedLookup"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_LedDefinitionsJobID = 0;
  int16_t m_LedDefinitionsVersionNo = 0;
  int16_t m_LedDefinitionsLedGrp = 0;
  uint8_t m_LedType = 0;
  std::string m_LedDefinitionsTag;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_LedNo = 0;
  int16_t m_LedProvingStatProvingGrp = 0;
  int16_t m_OptCkt = 0;
  int16_t m_LedLookupJobID = 0;
  int16_t m_LedLookupLedGrp = 0;
  int16_t m_LedLookupVersionNo = 0;
  int16_t m_LedProvingStatJobID = 0;
  int16_t m_LedProvingStatLedGrp = 0;
  int16_t m_LedProvingStatVersionNo = 0;
  int16_t m_ProvingCtrlJobID = 0;
  int16_t m_ProvingCtrlProvingGrp = 0;
  // The proving group's tag; m_LedDefinitionsTag is the LED group's. Both tables have a Tag
  // column, so neither field uses the bare name.
  std::string m_ProvingCtrlTag;
  int16_t m_ProvingCtrlVersionNo = 0;
};

// A queue status is identified by two values, Type and Status, so both appear twice: from
// LedQueueStat and from SYSQueueStat.
class CSetLedQueueStatLookup : public CZQRecordset, public SZQLedStates {
  ZQ_DECLARE_RECORDSET(CSetLedQueueStatLookup)
public:
  explicit CSetLedQueueStatLookup(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[LedDefinitions],[LedLookup],[LedQueueStat],[SYSQueueStat]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "LedLookup"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_LedDefinitionsJobID = 0;
  int16_t m_LedDefinitionsVersionNo = 0;
  int16_t m_LedDefinitionsLedGrp = 0;
  uint8_t m_LedDefinitionsLedType = 0;
  std::string m_LedDefinitionsTag;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_LedNo = 0;
  uint8_t m_LedQueueStatType = 0;
  uint8_t m_LedQueueStatStatus = 0;
  int16_t m_LedLookupJobID = 0;
  int16_t m_LedLookupLedGrp = 0;
  int16_t m_LedLookupVersionNo = 0;
  int16_t m_LedQueueStatJobID = 0;
  int16_t m_LedQueueStatLedGrp = 0;
  int16_t m_LedQueueStatVersionNo = 0;
  // As with SYSStatusTypes, the SYSQueueStat fields include no job, version or group number.
  uint8_t m_SYSQueueStatLedType = 0;
  uint8_t m_SYSQueueStatStatus = 0;
  std::string m_SYSQueueStatTag;
  uint8_t m_SYSQueueStatType = 0;
};
