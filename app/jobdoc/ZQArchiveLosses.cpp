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
    {"the printer flag of the main CPU while its port protocol is a printer's (it comes back set)",
     "SELECT COUNT(*) FROM [CPUConfig] c" ZQ_OPTIONS " WHERE" ZQ_VERSION
     " AND c.[CPUNo] = 0 AND c.[Printer] = 0 AND o.[PortProtocol] IN (0, 3)",
     {"CPUConfig.Printer"}},
};

#undef ZQ_OPTIONS
#undef ZQ_VERSION
#undef ZQ_GROUP_LED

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
