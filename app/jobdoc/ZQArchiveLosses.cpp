#include "app/jobdoc/ZQArchiveLosses.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"

namespace {

// A version's [Options] row, joined where a loss depends on its switches.
#define ZQ_OPTIONS " JOIN [Options] o ON o.[JobID] = c.[JobID] AND o.[VersionNo] = c.[VersionNo]"
#define ZQ_VERSION " c.[JobID] = ?1 AND c.[VersionNo] = ?2"
// The LED group of a row when it is one of a group LED pair (LED types 88
// to 93, and 10 for the second LED): the panel's group LED lookups list the
// pair's circuits without their active check.
#define ZQ_GROUP_LED                                                                                 \
  " JOIN [LedDefinitions] d ON d.[JobID] = c.[JobID] AND d.[VersionNo] = c.[VersionNo] AND"         \
  " d.[LedGrp] = c.[LedGrp] AND (d.[LedType] BETWEEN 88 AND 93 OR d.[LedType] = 10)"
// The rows of a group `g` (an alias) of the version.
#define ZQ_OF_GROUP(g) " x.[JobID] = " g ".[JobID] AND x.[VersionNo] = " g ".[VersionNo] AND x.[LedGrp] = " g ".[LedGrp]"
// A status LED group (LED types 20 to 29) shown on a remote annunciator
// (CPUs 1 to 8). The annunciators' group LED lookup carries a status LED as
// its status alone, and leaves the standard LEDs of an annunciator's first
// frame to the annunciator: a read of the tables gives every such group the
// LED type's states, and the tag of its status (of its queue for a standard
// LED's queue group; none for a status-less switch LED).
#define ZQ_STATUS_LED_GROUP                                                                          \
  " c.[LedType] BETWEEN 20 AND 29 AND EXISTS (SELECT 1 FROM [LedLookup] x WHERE" ZQ_OF_GROUP("c")      \
  " AND x.[CPUNo] BETWEEN 1 AND 8)"
// The group shows on a standard LED of an annunciator, which a read of the
// tables makes again with its switch's queue statuses.
#define ZQ_ON_STANDARD_LED(g)                                                                        \
  " EXISTS (SELECT 1 FROM [LedLookup] x JOIN [CPUConfig] p ON p.[JobID] = x.[JobID] AND"            \
  " p.[VersionNo] = x.[VersionNo] AND p.[CPUNo] = x.[CPUNo] WHERE" ZQ_OF_GROUP(g)                   \
  " AND x.[CPUNo] BETWEEN 1 AND 8 AND x.[FrameNo] = 0 AND x.[LedNo] <= CASE p.[CPUType] WHEN 16 THEN 11 ELSE 12 END)"

const std::vector<ZQArchiveLoss> kLosses = {
    {"the names of the CPUs and displays",
     "SELECT (SELECT COUNT(*) FROM [CPUConfig] c WHERE" ZQ_VERSION " AND COALESCE(c.[Tag], '') <> '') +"
     " (SELECT COUNT(*) FROM [DisplayConfig] c WHERE" ZQ_VERSION " AND COALESCE(c.[Tag], '') <> '')",
     {"CPUConfig.Tag", "DisplayConfig.Tag"}},
    {"the manual-enable menu and lamp-test options of the CPUs",
     "SELECT COUNT(*) FROM [CPUConfig] c WHERE" ZQ_VERSION " AND (c.[ManEnableMenu] <> 0 OR c.[IncrLampTest] <> 0)",
     {"CPUConfig.ManEnableMenu", "CPUConfig.IncrLampTest"}},
    {"the time format and the auto-program and manual-enable access levels of the displays",
     "SELECT COUNT(*) FROM [DisplayConfig] c WHERE" ZQ_VERSION
     " AND (c.[TimeFmt] <> 0 OR c.[ALAutoProgram] <> 0 OR c.[ALManualEnable] <> 0)",
     {"DisplayConfig.TimeFmt", "DisplayConfig.ALAutoProgram", "DisplayConfig.ALManualEnable"}},
    {"the proving circuit delay",
     "SELECT COUNT(*) FROM [Options] c WHERE" ZQ_VERSION " AND COALESCE(c.[ProvingCktTm], 0) <> 0",
     {"Options.ProvingCktTm"}},
    {"the codes of inputs while the job is no coded system",
     "SELECT COUNT(*) FROM [InputCircuits] c" ZQ_OPTIONS " WHERE" ZQ_VERSION
     " AND o.[CodedSystem] = 0 AND (c.[Code] <> 0 OR c.[CodeCycles] <> 0)",
     {"InputCircuits.Code", "InputCircuits.CodeCycles"}},
    {"the NonCoded flag of outputs while the job is no coded system",
     "SELECT COUNT(*) FROM [OutputCircuits] c" ZQ_OPTIONS " WHERE" ZQ_VERSION
     " AND o.[CodedSystem] = 0 AND c.[NonCoded] <> 0",
     {"OutputCircuits.NonCoded"}},
    {"the class A flag of outputs",
     "SELECT COUNT(*) FROM [OutputCircuits] c WHERE" ZQ_VERSION " AND c.[ClassA] <> 0",
     {"OutputCircuits.ClassA"}},
    {"the positive alarm sequence of inputs while the job's Positive Alarm Sequence is off",
     "SELECT COUNT(*) FROM [InputCircuits] c" ZQ_OPTIONS " WHERE" ZQ_VERSION
     " AND o.[PosAlmSeqGlobalFlag] = 0 AND c.[PosAlmSeq] <> 0",
     {"InputCircuits.PosAlmSeq"}},
    {"the remote-switch number of inputs that are no remote switch",
     "SELECT COUNT(*) FROM [InputCircuits] c WHERE" ZQ_VERSION " AND c.[ProcessType] <> 8 AND c.[RemoteSw] <> 0",
     {"InputCircuits.RemoteSw"}},
    {"hazard zones", "SELECT COUNT(*) FROM [HazardZones] c WHERE" ZQ_VERSION,
     {"HazardZones", "HazardIptCkts", "HazardOptCkts"}},
    {"manual-control groups", "SELECT COUNT(*) FROM [ManCtrlGroups] c WHERE" ZQ_VERSION,
     {"ManCtrlGroups", "ManCtrlIpts", "ManCtrlOpts", "DisplayManCtrlGrps", "LedManCtrlStat", "SwManCtrl"}},
    {"proving groups", "SELECT COUNT(*) FROM [ProvingCtrl] c WHERE" ZQ_VERSION,
     {"ProvingCtrl", "ProvingIpts", "DisplayProvingCtrl", "LedProvingStat"}},
    {"custom messages", "SELECT COUNT(*) FROM [Messages] c WHERE" ZQ_VERSION,
     {"Messages", "DisplayIptCkts", "DisplayOptCkts"}},
    {"the advanced sensitivities of devices other than those of the advanced detector types (they come back "
     "without them)",
     "SELECT (SELECT COUNT(*) FROM [InputCircuits] c WHERE" ZQ_VERSION
     " AND c.[DevType] NOT BETWEEN 2048 AND 2303 AND (c.[AdvDayParamIdx] <> -1 OR c.[AdvNightParamIdx] <> -1)) +"
     " (SELECT COUNT(*) FROM [AdvProperties] c WHERE" ZQ_VERSION " AND c.[DevType] NOT IN (2048, 2049, 2050, 2054))",
     {"InputCircuits.AdvDayParamIdx", "InputCircuits.AdvNightParamIdx", "AdvProperties.DevType"}},
    {"the sensitivities the panel's device tables have no room for: those of devices that take no sensitivity "
     "level, which no form shows (they come back as 0), and levels above 31 (they come back as level 22)",
     "SELECT COUNT(*) FROM [InputCircuits] c" ZQ_OPTIONS " WHERE" ZQ_VERSION
     " AND (c.[DaySens] <> 0 OR c.[NightSens] <> 0) AND ("
     // KR detectors: levels 1 to 31 (the values the panel reports), and the
     // beam detector's own value
     "(c.[DevType] IN (2304, 2305, 2312, 2321, 2324, 2325) AND (c.[DaySens] > 31 OR c.[NightSens] > 31)) OR"
     // CP detectors: the levels of the version's parameter set
     " (c.[DevType] NOT IN (2304, 2305, 2312, 2317, 2321, 2324, 2325) AND NOT (c.[DevType] BETWEEN 256 AND 511 AND"
     " EXISTS (SELECT 1 FROM [SYSDevLevels] l WHERE l.[DevParamType] = o.[DevParamType] AND"
     " l.[DriftEnabled] = o.[DriftComp] AND l.[DevType] = CASE c.[DevType] WHEN 265 THEN 264 ELSE c.[DevType] END))))",
     {"InputCircuits.DaySens", "InputCircuits.NightSens"}},
    {"the active check of the circuits of zone and output group LEDs (they come back unchecked)",
     "SELECT (SELECT COUNT(*) FROM [LedIpts] c" ZQ_GROUP_LED " WHERE" ZQ_VERSION " AND c.[ChkActive] <> 0) +"
     " (SELECT COUNT(*) FROM [LedOpts] c" ZQ_GROUP_LED " WHERE" ZQ_VERSION " AND c.[ChkActive] <> 0)",
     {"LedIpts.ChkActive", "LedOpts.ChkActive"}},
    {"the tags of zone and output group LEDs beyond their first 15 characters",
     "SELECT COUNT(*) FROM [LedDefinitions] c WHERE" ZQ_VERSION
     " AND c.[LedType] BETWEEN 88 AND 93 AND length(rtrim(c.[Tag])) > 15",
     {"LedDefinitions.Tag cut to 15"}},
    {"the tags of the main panel's bypass LEDs: its tables name the bypass group only (they come back empty)",
     "SELECT COUNT(*) FROM [LedDefinitions] c WHERE" ZQ_VERSION " AND c.[LedType] = 94 AND COALESCE(c.[Tag], '') <> ''"
     " AND EXISTS (SELECT 1 FROM [LedLookup] l WHERE l.[JobID] = c.[JobID] AND l.[VersionNo] = c.[VersionNo] AND"
     " l.[CPUNo] = 0 AND l.[LedGrp] = c.[LedGrp])",
     {"LedDefinitions.Tag"}},
    {"the tags and LED states of the remote annunciators' status LEDs that differ from those of their status "
     "(they come back as the status gives them)",
     "SELECT COUNT(*) FROM [LedDefinitions] c JOIN [SYSLedTypes] t ON t.[LedType] = c.[LedType]"
     " WHERE" ZQ_VERSION " AND" ZQ_STATUS_LED_GROUP " AND (c.[AllActive] <> t.[AllActive] OR c.[Alert] <> t.[Alert] OR"
     " c.[SomeActive] <> t.[SomeActive] OR c.[PreAlarm] <> t.[PreAlarm] OR c.[Unbypass] <> t.[Unbypass] OR"
     " c.[ManCtrl0] <> t.[ManCtrl0] OR c.[ManCtrl1] <> t.[ManCtrl1] OR c.[ManCtrl2] <> t.[ManCtrl2] OR"
     " c.[Trouble] <> t.[Trouble] OR COALESCE(c.[Tag], '') <> COALESCE("
     "CASE WHEN" ZQ_ON_STANDARD_LED("c") " THEN (SELECT q.[Tag] FROM [LedQueueStat] x JOIN [SYSQueueStat] q ON"
     " q.[Type] = x.[Type] AND q.[Status] = x.[Status] WHERE" ZQ_OF_GROUP("c") " ORDER BY x.[Status] DESC LIMIT 1)"
     " END, (SELECT s.[Tag] FROM [LedComCtlStat] x JOIN [SYSStatusTypes] s ON s.[Status] = x.[Status] WHERE"
     ZQ_OF_GROUP("c") " LIMIT 1), '') COLLATE BINARY)",
     {"LedDefinitions.Tag", "LedDefinitions.AllActive", "LedDefinitions.Alert", "LedDefinitions.SomeActive",
      "LedDefinitions.PreAlarm", "LedDefinitions.Unbypass", "LedDefinitions.ManCtrl0", "LedDefinitions.ManCtrl1",
      "LedDefinitions.ManCtrl2", "LedDefinitions.Trouble"}},
    {"the circuits, manual-control groups and proving groups of the remote annunciators' status LEDs, and the "
     "queue statuses of those off the annunciators' standard LEDs",
     "SELECT COUNT(*) FROM [LedDefinitions] c WHERE" ZQ_VERSION " AND" ZQ_STATUS_LED_GROUP
     " AND (EXISTS (SELECT 1 FROM [LedIpts] x WHERE" ZQ_OF_GROUP("c") ") OR EXISTS (SELECT 1 FROM [LedOpts] x WHERE"
     ZQ_OF_GROUP("c") ") OR EXISTS (SELECT 1 FROM [LedManCtrlStat] x WHERE" ZQ_OF_GROUP("c") ") OR"
     " EXISTS (SELECT 1 FROM [LedProvingStat] x WHERE" ZQ_OF_GROUP("c") ") OR"
     " (EXISTS (SELECT 1 FROM [LedQueueStat] x WHERE" ZQ_OF_GROUP("c") ") AND NOT" ZQ_ON_STANDARD_LED("c") "))",
     {"LedIpts", "LedOpts", "LedManCtrlStat", "LedProvingStat", "LedQueueStat"}},
    // A read of the tables gives an annunciator's first frame (of the DL5000
    // or the LCD display) the standard LEDs of its kind, whatever stood there.
    {"the standard LEDs of the remote annunciators that show another status than the standard one (they come back "
     "as standard)",
     "SELECT COUNT(*) FROM [DisplayFrames] c JOIN [SYSStandardLEDs] s ON s.[CPUType] = CASE c.[FrameType] WHEN 4"
     " THEN 16 ELSE 19 END WHERE" ZQ_VERSION " AND c.[CPUNo] BETWEEN 1 AND 8 AND c.[FrameNo] = 0 AND"
     " c.[FrameType] IN (4, 12) AND EXISTS (SELECT 1 FROM [LedLookup] l WHERE l.[JobID] = c.[JobID] AND"
     " l.[VersionNo] = c.[VersionNo] AND l.[CPUNo] = c.[CPUNo] AND l.[FrameNo] = s.[Frame] AND l.[LedNo] = s.[LED])"
     " AND NOT EXISTS (SELECT 1 FROM [LedLookup] l JOIN [LedComCtlStat] x ON"
     " x.[JobID] = l.[JobID] AND x.[VersionNo] = l.[VersionNo] AND x.[LedGrp] = l.[LedGrp] WHERE"
     " l.[JobID] = c.[JobID] AND l.[VersionNo] = c.[VersionNo] AND l.[CPUNo] = c.[CPUNo] AND l.[FrameNo] = s.[Frame]"
     " AND l.[LedNo] = s.[LED] AND x.[Status] = s.[Status])",
     {"LedLookup", "LedDefinitions", "LedComCtlStat"}},
    // The annunciator frame list gives an annunciator without frames of its
    // own the frames of the first annunciator (CPUs 1 to 7) with a frame of
    // its kind's (frame type 4 for CPU type 16, else 12), and a read of the
    // list gives no frames to a row that repeats the row of the first
    // annunciator before it holding the row's first frame type: the frames
    // of annunciators 1 to 7 of their own, so repeated, come back on that
    // one or on none.
    {"the frames, standard switches and standard LEDs of a remote annunciator whose frames repeat those of an "
     "annunciator before it (it comes back without frames of its own, showing that annunciator's)",
     "WITH a(cpu, src) AS (SELECT p.[CPUNo], CASE WHEN EXISTS (SELECT 1 FROM [DisplayFrames] f WHERE"
     " f.[JobID] = p.[JobID] AND f.[VersionNo] = p.[VersionNo] AND f.[CPUNo] = p.[CPUNo]) THEN p.[CPUNo] ELSE"
     " (SELECT MIN(f.[CPUNo]) FROM [DisplayFrames] f WHERE f.[JobID] = p.[JobID] AND f.[VersionNo] = p.[VersionNo]"
     " AND f.[CPUNo] BETWEEN 1 AND 7 AND f.[FrameType] = CASE p.[CPUType] WHEN 16 THEN 4 ELSE 12 END) END"
     " FROM [CPUConfig] p WHERE p.[JobID] = ?1 AND p.[VersionNo] = ?2 AND p.[CPUNo] BETWEEN 1 AND 8),"
     " r(cpu, frameNo, frameType) AS (SELECT a.cpu, f.[FrameNo], f.[FrameType] FROM a JOIN [DisplayFrames] f ON"
     " f.[JobID] = ?1 AND f.[VersionNo] = ?2 AND f.[CPUNo] = a.src),"
     " s(cpu, first) AS (SELECT c.cpu, (SELECT MIN(x.cpu) FROM r x WHERE x.cpu < c.cpu AND x.frameType ="
     " (SELECT y.frameType FROM r y WHERE y.cpu = c.cpu AND y.frameNo = 0)) FROM a c WHERE c.cpu BETWEEN 1 AND 7"
     " AND c.src = c.cpu)"
     " SELECT COUNT(*) FROM s WHERE s.first IS NOT NULL AND NOT EXISTS (SELECT frameNo, frameType FROM r WHERE"
     " cpu = s.cpu EXCEPT SELECT frameNo, frameType FROM r WHERE cpu = s.first) AND NOT EXISTS (SELECT frameNo,"
     " frameType FROM r WHERE cpu = s.first EXCEPT SELECT frameNo, frameType FROM r WHERE cpu = s.cpu)",
     {"DisplayFrames", "SwComCtrl", "LedLookup", "LedDefinitions", "LedComCtlStat", "LedQueueStat"}},
    {"the printer flag of the main CPU while its port protocol is a printer's (it comes back set)",
     "SELECT COUNT(*) FROM [CPUConfig] c" ZQ_OPTIONS " WHERE" ZQ_VERSION
     " AND c.[CPUNo] = 0 AND c.[Printer] = 0 AND o.[PortProtocol] IN (0, 3)",
     {"CPUConfig.Printer"}},
};

#undef ZQ_OPTIONS
#undef ZQ_VERSION
#undef ZQ_GROUP_LED
#undef ZQ_OF_GROUP
#undef ZQ_STATUS_LED_GROUP
#undef ZQ_ON_STANDARD_LED

}  // namespace

const std::vector<ZQArchiveLoss>& ZQArchiveLosses() { return kLosses; }

std::vector<const ZQArchiveLoss*> ZQArchiveLossesOf(int16_t jobID, int16_t versionNo, CZQDatabase* db) {
  if (!db) db = theApp.GetDatabase();
  std::vector<const ZQArchiveLoss*> held;
  for (const ZQArchiveLoss& loss : kLosses)
    if (db->GetValue(loss.heldSql, {CDaoVariant(jobID), CDaoVariant(versionNo)}).AsInt() > 0) held.push_back(&loss);
  return held;
}

std::string ZQArchiveLossLines(const std::vector<const ZQArchiveLoss*>& losses) {
  std::string lines;
  for (const ZQArchiveLoss* loss : losses) lines += std::string("- ") + loss->text + "\n";
  return lines;
}
