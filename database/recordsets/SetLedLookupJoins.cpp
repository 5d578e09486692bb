/*
 * Joins each LED with the definition of its group and with one kind of member the group shows:
 * inputs, outputs, common-control statuses, manual-control groups, proving groups or queue
 * statuses. Each class adds its member table to the shared condition kLedToDefinition and binds
 * the columns of all joined tables to fields. A row comes out only when LED, definition and member
 * all exist, so a group with two LEDs and three members gives six rows. The sets open as snapshots
 * and serve for reading and searching; changes go through the sets of the single tables.
 */
#include "database/recordsets/SetLedLookupJoins.h"

namespace {

// The part of every join condition that ties an LED to its group's definition.
constexpr const char* kLedToDefinition =
    " LedLookup.JobID         = LedDefinitions.JobID  AND LedLookup.VersionNo    = LedDefinitions.VersionNo  AND "
    "LedLookup.LedGrp      = LedDefinitions.LedGrp AND ";

}  // namespace

// ---- inputs ----

CSetLedIptsLookup::CSetLedIptsLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  // Rows added after opening do not appear in a snapshot, so code that adds groups or LEDs has to
  // open the lookup again to find them.
  m_nDefaultType = dbOpenSnapshot;
}

// The shared part ends in AND, so a condition has to follow it. Job, version and group are all
// compared, because group numbers start again at 0 in every version.
std::string CSetLedIptsLookup::GetJoinSQL() const {
  return std::string(kLedToDefinition) +
         "LedLookup.JobID       = LedIpts.JobID  AND LedLookup.VersionNo   = LedIpts.VersionNo  AND "
         "LedLookup.LedGrp      = LedIpts.LedGrp";
}

// The nine states are bound one by one here and not through ExchangeLedStates, so a change to that
// helper does not reach this list.
void CSetLedIptsLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[Alert]", m_Alert);
  DFX_Byte(pFX, "[AllActive]", m_AllActive);
  DFX_Bool(pFX, "[ChkActive]", m_ChkActive);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Short(pFX, "[LedDefinitions].[JobID]", m_LedDefinitionsJobID);
  DFX_Short(pFX, "[LedDefinitions].[LedGrp]", m_LedDefinitionsLedGrp);
  DFX_Short(pFX, "[LedDefinitions].[VersionNo]", m_LedDefinitionsVersionNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  DFX_Byte(pFX, "[LedType]", m_LedType);
  DFX_Byte(pFX, "[ManCtrl0]", m_ManCtrl0);
  DFX_Byte(pFX, "[ManCtrl1]", m_ManCtrl1);
  DFX_Byte(pFX, "[ManCtrl2]", m_ManCtrl2);
  DFX_Byte(pFX, "[PreAlarm]", m_PreAlarm);
  DFX_Byte(pFX, "[SomeActive]", m_SomeActive);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[Trouble]", m_Trouble);
  DFX_Byte(pFX, "[Unbypass]", m_Unbypass);
  // Job, version and group occur in three of the joined tables, so each copy is bound under its
  // table's name. The join makes the three copies equal in every row.
  DFX_Short(pFX, "[LedIpts].[JobID]", m_LedIptsJobID);
  DFX_Short(pFX, "[LedIpts].[LedGrp]", m_LedIptsLedGrp);
  DFX_Short(pFX, "[LedIpts].[VersionNo]", m_LedIptsVersionNo);
  DFX_Short(pFX, "[LedLookup].[JobID]", m_LedLookupJobID);
  DFX_Short(pFX, "[LedLookup].[LedGrp]", m_LedLookupLedGrp);
  DFX_Short(pFX, "[LedLookup].[VersionNo]", m_LedLookupVersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
}

// ---- outputs ----

CSetLedOptsLookup::CSetLedOptsLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  m_nDefaultType = dbOpenSnapshot;
}

// Ties the outputs to the LED's group by the same three keys as the inputs; a group without
// outputs gives no row at all.
std::string CSetLedOptsLookup::GetJoinSQL() const {
  return std::string(kLedToDefinition) +
         "LedLookup.JobID       = LedOpts.JobID  AND LedLookup.VersionNo   = LedOpts.VersionNo  AND "
         "LedLookup.LedGrp      = LedOpts.LedGrp";
}

void CSetLedOptsLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[LedDefinitions].[JobID]", m_LedDefinitionsJobID);
  DFX_Short(pFX, "[LedDefinitions].[VersionNo]", m_LedDefinitionsVersionNo);
  DFX_Short(pFX, "[LedDefinitions].[LedGrp]", m_LedDefinitionsLedGrp);
  DFX_Byte(pFX, "[LedType]", m_LedType);
  // The helper binds the states by plain column names, which works as long as no other joined
  // table has columns of those names.
  ExchangeLedStates(pFX);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  DFX_Bool(pFX, "[ChkActive]", m_ChkActive);
  DFX_Short(pFX, "[LedLookup].[JobID]", m_LedLookupJobID);
  DFX_Short(pFX, "[LedLookup].[LedGrp]", m_LedLookupLedGrp);
  DFX_Short(pFX, "[LedLookup].[VersionNo]", m_LedLookupVersionNo);
  DFX_Short(pFX, "[LedOpts].[JobID]", m_LedOptsJobID);
  DFX_Short(pFX, "[LedOpts].[LedGrp]", m_LedOptsLedGrp);
  DFX_Short(pFX, "[LedOpts].[VersionNo]", m_LedOptsVersionNo);
}

// ---- common-control statuses ----

CSetLedComCtrlStatLookup::CSetLedComCtrlStatLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  m_nDefaultType = dbOpenSnapshot;
}

// The reference table [SYSStatusTypes] is matched by status alone, while the group's status row is
// matched by job, version and group. A status missing from the reference drops its LEDs from the
// result.
std::string CSetLedComCtrlStatLookup::GetJoinSQL() const {
  return std::string(kLedToDefinition) +
         "LedLookup.JobID       = LedComCtlStat.JobID  AND LedLookup.VersionNo   = LedComCtlStat.VersionNo  AND "
         "LedLookup.LedGrp      = LedComCtlStat.LedGrp AND LedComCtlStat.Status  = SYSStatusTypes.Status";
}

// AddComCtrlStat searches this set by status and by the group's LED type to find a group it can
// use again.
void CSetLedComCtrlStatLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[Alert]", m_Alert);
  DFX_Byte(pFX, "[AllActive]", m_AllActive);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Short(pFX, "[LedComCtlStat].[JobID]", m_LedComCtlStatJobID);
  // AddComCtrlStat takes the group number from this copy; the join makes it equal to the numbers
  // from [LedLookup] and [LedDefinitions].
  DFX_Short(pFX, "[LedComCtlStat].[LedGrp]", m_LedComCtlStatLedGrp);
  DFX_Byte(pFX, "[LedComCtlStat].[Status]", m_LedComCtlStatStatus);
  DFX_Short(pFX, "[LedComCtlStat].[VersionNo]", m_LedComCtlStatVersionNo);
  // The type the group has now, which can differ from the one the reference gives for the status,
  // bound further down. AddComCtrlStat searches by this one.
  DFX_Byte(pFX, "[LedDefinitions].[LedType]", m_LedDefinitionsLedType);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  DFX_Byte(pFX, "[ManCtrl0]", m_ManCtrl0);
  DFX_Byte(pFX, "[ManCtrl1]", m_ManCtrl1);
  DFX_Byte(pFX, "[ManCtrl2]", m_ManCtrl2);
  DFX_Byte(pFX, "[PreAlarm]", m_PreAlarm);
  DFX_Byte(pFX, "[SomeActive]", m_SomeActive);
  DFX_Byte(pFX, "[Trouble]", m_Trouble);
  DFX_Byte(pFX, "[Unbypass]", m_Unbypass);
  // The reference text for the status. The group starts with it as its tag, but SetLedTag may have
  // changed the group's own since, so the two are kept apart.
  DFX_Text(pFX, "[SYSStatusTypes].[Tag]", m_SYSStatusTypesTag);
  DFX_Byte(pFX, "[SYSStatusTypes].[LedType]", m_SYSStatusTypesLedType);
  DFX_Short(pFX, "[LedDefinitions].[JobID]", m_LedDefinitionsJobID);
  DFX_Short(pFX, "[LedDefinitions].[LedGrp]", m_LedDefinitionsLedGrp);
  DFX_Text(pFX, "[LedDefinitions].[Tag]", m_LedDefinitionsTag);
  DFX_Short(pFX, "[LedDefinitions].[VersionNo]", m_LedDefinitionsVersionNo);
  DFX_Short(pFX, "[LedLookup].[JobID]", m_LedLookupJobID);
  DFX_Short(pFX, "[LedLookup].[LedGrp]", m_LedLookupLedGrp);
  DFX_Short(pFX, "[LedLookup].[VersionNo]", m_LedLookupVersionNo);
  DFX_Byte(pFX, "[SYSStatusTypes].[Status]", m_SYSStatusTypesStatus);
}

// ---- manual-control groups ----

CSetLedManCtrlStatLookup::CSetLedManCtrlStatLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  m_nDefaultType = dbOpenSnapshot;
}

// Five tables take part. Without the last line, control group 3 of one version would also match
// group 3 of every other version, and each LED would come out several times.
std::string CSetLedManCtrlStatLookup::GetJoinSQL() const {
  // The control group is matched in the LED's own job version.
  return std::string(kLedToDefinition) +
         "LedLookup.JobID       = LedManCtrlStat.JobID  AND LedLookup.VersionNo   = LedManCtrlStat.VersionNo  AND "
         "LedLookup.LedGrp      = LedManCtrlStat.LedGrp AND LedManCtrlStat.CtrlGrp  = ManCtrlGroups.CtrlGrp"
         " AND LedManCtrlStat.JobID = ManCtrlGroups.JobID AND LedManCtrlStat.VersionNo = ManCtrlGroups.VersionNo";
}

void CSetLedManCtrlStatLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[LedDefinitions].[JobID]", m_LedDefinitionsJobID);
  DFX_Short(pFX, "[LedDefinitions].[VersionNo]", m_LedDefinitionsVersionNo);
  DFX_Short(pFX, "[LedDefinitions].[LedGrp]", m_LedDefinitionsLedGrp);
  DFX_Byte(pFX, "[LedType]", m_LedType);
  ExchangeLedStates(pFX);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  // Both [LedManCtrlStat] and [ManCtrlGroups] have a CtrlGrp column, so the table must be named;
  // the join keeps the two values equal.
  DFX_Short(pFX, "[LedManCtrlStat].[CtrlGrp]", m_LedManCtrlStatCtrlGrp);
  DFX_Byte(pFX, "[CtrlType]", m_CtrlType);
  DFX_Bool(pFX, "[SysReset]", m_SysReset);
  DFX_Bool(pFX, "[AuxReset]", m_AuxReset);
  DFX_Bool(pFX, "[IptDelay]", m_IptDelay);
  DFX_Bool(pFX, "[OptDelay]", m_OptDelay);
  DFX_Bool(pFX, "[ManEnable]", m_ManEnable);
  // Separate texts beside the group's own tag, which is bound above as [Tag].
  DFX_Text(pFX, "[Tag0]", m_Tag0);
  DFX_Text(pFX, "[Tag1]", m_Tag1);
  DFX_Text(pFX, "[Tag2]", m_Tag2);
  DFX_Short(pFX, "[LedLookup].[JobID]", m_LedLookupJobID);
  DFX_Short(pFX, "[LedLookup].[LedGrp]", m_LedLookupLedGrp);
  DFX_Short(pFX, "[LedLookup].[VersionNo]", m_LedLookupVersionNo);
  DFX_Short(pFX, "[LedManCtrlStat].[JobID]", m_LedManCtrlStatJobID);
  DFX_Short(pFX, "[LedManCtrlStat].[LedGrp]", m_LedManCtrlStatLedGrp);
  DFX_Short(pFX, "[LedManCtrlStat].[VersionNo]", m_LedManCtrlStatVersionNo);
  DFX_Short(pFX, "[ManCtrlGroups].[CtrlGrp]", m_ManCtrlGroupsCtrlGrp);
  DFX_Short(pFX, "[ManCtrlGroups].[JobID]", m_ManCtrlGroupsJobID);
  DFX_Short(pFX, "[ManCtrlGroups].[VersionNo]", m_ManCtrlGroupsVersionNo);
}

// ---- proving groups ----

CSetLedProvingStatLookup::CSetLedProvingStatLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  m_nDefaultType = dbOpenSnapshot;
}

// Proving group numbers repeat between versions just as control group numbers do, hence the job
// and version in the last line.
std::string CSetLedProvingStatLookup::GetJoinSQL() const {
  // The proving group is matched in the LED's own job version.
  return std::string(kLedToDefinition) +
         "LedLookup.JobID       = LedProvingStat.JobID  AND LedLookup.VersionNo   = LedProvingStat.VersionNo  AND "
         "LedLookup.LedGrp      = LedProvingStat.LedGrp AND LedProvingStat.ProvingGrp = ProvingCtrl.ProvingGrp"
         " AND LedProvingStat.JobID = ProvingCtrl.JobID AND LedProvingStat.VersionNo = ProvingCtrl.VersionNo";
}

void CSetLedProvingStatLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[LedDefinitions].[JobID]", m_LedDefinitionsJobID);
  DFX_Short(pFX, "[LedDefinitions].[VersionNo]", m_LedDefinitionsVersionNo);
  DFX_Short(pFX, "[LedDefinitions].[LedGrp]", m_LedDefinitionsLedGrp);
  DFX_Byte(pFX, "[LedType]", m_LedType);
  ExchangeLedStates(pFX);
  // The tag needs its table's name here because [ProvingCtrl] has a Tag column too; it is bound
  // below as m_ProvingCtrlTag.
  DFX_Text(pFX, "[LedDefinitions].[Tag]", m_LedDefinitionsTag);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  // The number as the LED group's member row holds it. CopyLedCorrs copies this number between
  // groups, not the data of the proving group itself.
  DFX_Short(pFX, "[LedProvingStat].[ProvingGrp]", m_LedProvingStatProvingGrp);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  DFX_Short(pFX, "[LedLookup].[JobID]", m_LedLookupJobID);
  DFX_Short(pFX, "[LedLookup].[LedGrp]", m_LedLookupLedGrp);
  DFX_Short(pFX, "[LedLookup].[VersionNo]", m_LedLookupVersionNo);
  DFX_Short(pFX, "[LedProvingStat].[JobID]", m_LedProvingStatJobID);
  DFX_Short(pFX, "[LedProvingStat].[LedGrp]", m_LedProvingStatLedGrp);
  DFX_Short(pFX, "[LedProvingStat].[VersionNo]", m_LedProvingStatVersionNo);
  DFX_Short(pFX, "[ProvingCtrl].[JobID]", m_ProvingCtrlJobID);
  DFX_Short(pFX, "[ProvingCtrl].[ProvingGrp]", m_ProvingCtrlProvingGrp);
  DFX_Text(pFX, "[ProvingCtrl].[Tag]", m_ProvingCtrlTag);
  DFX_Short(pFX, "[ProvingCtrl].[VersionNo]", m_ProvingCtrlVersionNo);
}

// ---- queue statuses ----

CSetLedQueueStatLookup::CSetLedQueueStatLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  m_nDefaultType = dbOpenSnapshot;
}

// AddQueueStat looks for a reusable group through this join, so it finds only groups that an LED
// shows already.
std::string CSetLedQueueStatLookup::GetJoinSQL() const {
  return std::string(kLedToDefinition) +
         "LedLookup.JobID       = LedQueueStat.JobID  AND LedLookup.VersionNo   = LedQueueStat.VersionNo  AND "
         "LedLookup.LedGrp      = LedQueueStat.LedGrp AND LedQueueStat.Status   = SYSQueueStat.Status";
}

void CSetLedQueueStatLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[LedDefinitions].[JobID]", m_LedDefinitionsJobID);
  DFX_Short(pFX, "[LedDefinitions].[VersionNo]", m_LedDefinitionsVersionNo);
  // The group number AddQueueStat places the next LED on when its search succeeds.
  DFX_Short(pFX, "[LedDefinitions].[LedGrp]", m_LedDefinitionsLedGrp);
  // The group's present LED type. AddQueueStat compares it with the type from the reference, so a
  // group given another type since is not used again.
  DFX_Byte(pFX, "[LedDefinitions].[LedType]", m_LedDefinitionsLedType);
  ExchangeLedStates(pFX);
  DFX_Text(pFX, "[LedDefinitions].[Tag]", m_LedDefinitionsTag);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  // Queue type and status as stored for the group. AddQueueStat searches by these two columns, and
  // for a pair of type 44 the group has a row for each of its two statuses.
  DFX_Byte(pFX, "[LedQueueStat].[Type]", m_LedQueueStatType);
  DFX_Byte(pFX, "[LedQueueStat].[Status]", m_LedQueueStatStatus);
  DFX_Short(pFX, "[LedLookup].[JobID]", m_LedLookupJobID);
  DFX_Short(pFX, "[LedLookup].[LedGrp]", m_LedLookupLedGrp);
  DFX_Short(pFX, "[LedLookup].[VersionNo]", m_LedLookupVersionNo);
  DFX_Short(pFX, "[LedQueueStat].[JobID]", m_LedQueueStatJobID);
  DFX_Short(pFX, "[LedQueueStat].[LedGrp]", m_LedQueueStatLedGrp);
  DFX_Short(pFX, "[LedQueueStat].[VersionNo]", m_LedQueueStatVersionNo);
  // The reference's own values, kept beside those of the group under separate names, since LED
  // type, status, tag and type each occur in more than one joined table.
  DFX_Byte(pFX, "[SYSQueueStat].[LedType]", m_SYSQueueStatLedType);
  DFX_Byte(pFX, "[SYSQueueStat].[Status]", m_SYSQueueStatStatus);
  DFX_Text(pFX, "[SYSQueueStat].[Tag]", m_SYSQueueStatTag);
  DFX_Byte(pFX, "[SYSQueueStat].[Type]", m_SYSQueueStatType);
}
