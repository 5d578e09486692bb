// Converters of older job databases: LED groups, the LED lookup of the first
// database generation and its common-control switches.
#include <map>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetSYSProcTypes.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwLookup.h"
#include "database/maintenance/ZQConvertUtil.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQJobTables.h"

namespace {

// The template job whose LEDs and switches of frame 0 stand in for those of
// the first database generation.
constexpr int16_t kTemplateJob = -1;
constexpr int16_t kTemplateVersion = 1;

// LEDs of the first generation: what the LED shows is given by Type and Index.
enum : uint8_t { kOldLedStatus = 1, kOldLedBypass = 2, kOldLedGroup = 3 };
// LED type of the second group of an old LED group (the LED beside the first).
constexpr uint8_t kPairedLedType = 10;

// The LED type of a status of [SYSStatusTypes]; CZQError ZQERR_LOOKUP when it has none.
uint8_t StatusLedType(CZQDatabase& db, uint8_t status) {
  CSetSYSStatusTypes types(&db);
  if (!types.OpenStatus(status)) throw CZQError(ZQERR_LOOKUP, "[SYSStatusTypes].Status", status);
  return types.m_LedType;
}

// One old LED that goes onto a CPU of the target.
struct SOldLed {
  uint8_t cpuNo;
  uint8_t frameNo;
  uint8_t ledNo;
  std::string tag;
};

}  // namespace

void CZQDatabase::ConvertLedDefs(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                 CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                 CZQDatabase& source) {
  ZQCheckConverterCall(row, "LedDefinitions", target, source);
  // The first generation has no LED groups: ConvertLedLookup makes them.
  if (source.GetDbVersion() <= 50) return;
  theApp.Trace("CZQDatabase::ConvertLedDefs: Converting LED types from db V104 or earlier...\n");
  CSetLedDefinitions old(&source);
  if (!old.OpenVersion(sourceJobID, sourceVersionNo, "LedGrp")) return;
  CSetLedDefinitions groups(&target);
  groups.OpenVersion(targetJobID, targetVersionNo);
  for (; !old.IsEOF(); old.MoveNext()) {
    groups.AddNew();
    groups.m_JobID = targetJobID;
    groups.m_VersionNo = targetVersionNo;
    groups.m_LedGrp = old.m_LedGrp;
    static_cast<SZQLedStates&>(groups) = old;
    groups.m_Tag = old.m_Tag;
    // LED types of that time other than 20-29 have no meaning today.
    groups.m_LedType = old.m_LedType >= 20 && old.m_LedType <= 29 ? old.m_LedType : 0;
    ZQMarkFieldsSet(groups, groups.m_JobID, groups.m_VersionNo, groups.m_LedGrp);
    groups.Update();
  }
}

void CZQDatabase::ConvertLedLookup(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                   CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                   CZQDatabase& source) {
  ZQCheckConverterCall(row, "LedLookup", target, source);
  theApp.Trace("CZQDatabase::ConvertLedLookup: Converting LED tables from Phase I db...\n");

  // 1. Status LEDs beyond frame 0 have no place in today's frames.
  {
    CSetLedLookupP1 odd(&source);
    if (odd.OpenVersion(sourceJobID, sourceVersionNo, "", "Type = 1 AND FrameNo > 0")) ZQAskContinue(2024);
  }

  // 2. The standard LED groups of the template job.
  for (const char* table : {"LedDefinitions", "LedComCtlStat", "LedQueueStat"})
    target.CopyJobTable(table, targetJobID, targetVersionNo, kTemplateJob, kTemplateVersion, target);

  // 3. The standard LEDs of frame 0 on every main panel CPU.
  const std::vector<uint8_t> panels = ZQCPUsOfTypes(target, targetJobID, targetVersionNo, {0, 1});
  const std::vector<uint8_t> annunciators = ZQCPUsOfTypes(target, targetJobID, targetVersionNo, {16});
  CSetLedLookup leds(&target);
  leds.OpenVersion(targetJobID, targetVersionNo);
  {
    CSetLedLookup standard(&target);
    if (!standard.OpenVersion(kTemplateJob, kTemplateVersion, "CPUNo, FrameNo, LedNo"))
      throw CZQError(ZQERR_TEMPLATE_JOB, "[LedLookup]", -1);
    std::vector<std::pair<uint8_t, int16_t>> templateLeds;
    for (; !standard.IsEOF(); standard.MoveNext()) {
      if (standard.m_CPUNo != 0 || standard.m_FrameNo != 0)
        throw CZQError(ZQERR_TEMPLATE_JOB, "[LedLookup] (CPUNo, FrameNo)", -1);
      templateLeds.emplace_back(standard.m_LedNo, standard.m_LedGrp);
    }
    for (uint8_t cpuNo : panels)
      for (const auto& [ledNo, ledGrp] : templateLeds) leds.AddLed(cpuNo, 0, ledNo, ledGrp);
  }

  CSetLedDefinitions groups(&target);
  groups.OpenVersion(targetJobID, targetVersionNo);
  CSetLedComCtrlStat statuses(&target);
  statuses.OpenVersion(targetJobID, targetVersionNo);
  // A new LED group for a status, recorded as the group's status.
  auto newStatusGroup = [&](uint8_t status, uint8_t ledType, const std::string& tag) {
    const int16_t ledGrp = groups.AddGroup(ledType, tag);
    statuses.AddStat(status, ledGrp);
    return ledGrp;
  };

  // 4. The status LEDs 13 and 14 of frame 0.
  {
    CSetLedLookupP1 old(&source);
    const char* filter = "Type = 1 AND FrameNo = 0 AND ( LedNo = 13 OR LedNo = 14 )";
    if (old.OpenVersion(sourceJobID, sourceVersionNo, "", filter)) {
      for (; !old.IsEOF(); old.MoveNext()) {
        const uint8_t status = static_cast<uint8_t>(old.m_Index);
        CSetLedComCtrlStat known(&target);
        if (known.OpenStatus(targetJobID, targetVersionNo, status)) {
          leds.AddLed(old.m_CPUNo, 0, old.m_LedNo, known.m_LedGrp);
        } else {
          const uint8_t ledType = StatusLedType(target, status);
          leds.AddLed(old.m_CPUNo, 0, old.m_LedNo, newStatusGroup(status, ledType, old.m_Tag));
        }
      }
    }
  }

  // 5. The status LEDs of the remote annunciator.
  if (!annunciators.empty()) {
    CSetRALedLookupP1 old(&source);
    if (old.OpenVersion(sourceJobID, sourceVersionNo, "LedNo", "Type = 1")) {
      for (; !old.IsEOF(); old.MoveNext()) {
        const uint8_t status = static_cast<uint8_t>(old.m_Index);
        const uint8_t ledType = StatusLedType(target, status);
        int16_t ledGrp = -1;
        CSetLedComCtrlStat known(&target);
        if (known.OpenStatus(targetJobID, targetVersionNo, status)) {
          CSetLedDefinitions definition(&target);
          if (definition.OpenGroup(targetJobID, targetVersionNo, known.m_LedGrp) && definition.m_LedType == ledType)
            ledGrp = known.m_LedGrp;
        }
        if (ledGrp < 0) ledGrp = newStatusGroup(status, ledType, old.m_Tag);
        leds.AddLed(annunciators.front(), old.m_FrameNo, old.m_LedNo, ledGrp);
      }
    }
  }

  // 6. The LED groups of input circuits: two groups for each, one of the
  //    first circuit's LED type on the old LED, one of type 10 beside it.
  {
    std::map<int16_t, std::vector<int16_t>> members;  // old group -> its input circuits
    std::vector<int16_t> order;
    CSetLedGrps old(&source);
    if (old.OpenVersion(sourceJobID, sourceVersionNo, "LedGroup")) {
      for (; !old.IsEOF(); old.MoveNext()) {
        if (old.m_LedGroup < 0) throw CZQError(ZQERR_LOOKUP, "[LedGrps].LedGroup", old.m_LedGroup);
        if (!members.count(old.m_LedGroup)) order.push_back(old.m_LedGroup);
        members[old.m_LedGroup].push_back(old.m_IptCkt);
      }
    }
    CSetLedIpts circuits(&target);
    circuits.OpenVersion(targetJobID, targetVersionNo);
    for (int16_t group : order) {
      std::vector<SOldLed> oldLeds;
      const std::string filter = ZQFormat("Type = 3 AND [Index] = %i", group);
      CSetLedLookupP1 panelLeds(&source);
      if (panelLeds.OpenVersion(sourceJobID, sourceVersionNo, "", filter))
        for (; !panelLeds.IsEOF(); panelLeds.MoveNext())
          oldLeds.push_back({panelLeds.m_CPUNo, panelLeds.m_FrameNo, panelLeds.m_LedNo, panelLeds.m_Tag});
      if (!annunciators.empty()) {
        CSetRALedLookupP1 raLeds(&source);
        if (raLeds.OpenVersion(sourceJobID, sourceVersionNo, "", filter))
          for (; !raLeds.IsEOF(); raLeds.MoveNext())
            oldLeds.push_back({annunciators.front(), raLeds.m_FrameNo, raLeds.m_LedNo, raLeds.m_Tag});
      }
      if (oldLeds.empty()) continue;

      const int16_t firstCkt = members[group].front();
      CSetInputCircuits input(&target);
      if (!input.OpenVersion(targetJobID, targetVersionNo, "", ZQFormat("CktNo = %i", firstCkt)))
        throw CZQError(ZQERR_LOOKUP, "[InputCircuits].CktNo", firstCkt);
      uint8_t ledType = 0;
      CSetSYSProcTypes processes(&target);
      if (processes.FindFirstInt("ProcessType", input.m_ProcessType)) ledType = processes.m_LedTypeDflt;
      const int16_t first = groups.AddGroup(ledType, oldLeds.front().tag);
      const int16_t second = groups.AddGroup(kPairedLedType);
      for (const SOldLed& led : oldLeds) {
        leds.AddLed(led.cpuNo, led.frameNo, led.ledNo, first);
        leds.AddLed(led.cpuNo, led.frameNo, static_cast<uint8_t>(led.ledNo + 1), second);
      }
      for (int16_t cktNo : members[group]) {
        circuits.AddCkt(cktNo, first, true);
        circuits.AddCkt(cktNo, second, true);
      }
    }
  }

  // 7. Group bypass LEDs have no counterpart.
  CSetLedLookupP1 bypass(&source);
  CSetRALedLookupP1 raBypass(&source);
  if (bypass.OpenVersion(sourceJobID, sourceVersionNo, "", "Type = 2") ||
      raBypass.OpenVersion(sourceJobID, sourceVersionNo, "", "Type = 2"))
    ZQAskContinue(2022);
}

void CZQDatabase::ConvertSwComCtrl(const SZQJobTable& row, int16_t targetJobID, int16_t targetVersionNo,
                                   CZQDatabase& target, int16_t sourceJobID, int16_t sourceVersionNo,
                                   CZQDatabase& source) {
  ZQCheckConverterCall(row, "SwComCtrl", target, source);
  theApp.Trace("CZQDatabase::ConvertSwComCtrl: Converting common control switches from Phase I db...\n");

  // 1. Common-control switches beyond frame 0 have no place today.
  {
    const char* odd = "( ( SwType = 64 OR SwType = 65 )  AND FrameNo > 0 )";
    CSetSwLookup panel(&source);
    CSetRASwLookup remote(&source);
    if (panel.OpenVersion(sourceJobID, sourceVersionNo, "", odd) ||
        remote.OpenVersion(sourceJobID, sourceVersionNo, "", odd))
      ZQAskContinue(2025);
  }

  // 2. The standard switches of frame 0 on every main panel CPU.
  struct SSwitch {
    uint8_t frameNo, switchNo, swType, sw;
  };
  std::vector<SSwitch> standard;
  {
    CSetSwComCtrl templateSwitches(&target);
    if (!templateSwitches.OpenVersion(kTemplateJob, kTemplateVersion, "SwitchNo"))
      throw CZQError(ZQERR_TEMPLATE_JOB, "[SwComCtrl]", -1);
    for (; !templateSwitches.IsEOF(); templateSwitches.MoveNext()) {
      if (templateSwitches.m_CPUNo != 0 || templateSwitches.m_FrameNo != 0)
        throw CZQError(ZQERR_TEMPLATE_JOB, "[SwComCtrl]", -1);
      standard.push_back({templateSwitches.m_FrameNo, templateSwitches.m_SwitchNo, templateSwitches.m_SwType,
                          templateSwitches.m_Switch});
    }
  }
  CSetSwComCtrl switches(&target);
  switches.OpenVersion(targetJobID, targetVersionNo);
  for (uint8_t cpuNo : ZQCPUsOfTypes(target, targetJobID, targetVersionNo, {0, 1}))
    for (const SSwitch& s : standard) switches.AddSwitch(cpuNo, s.frameNo, s.switchNo, s.swType, s.sw);

  // 3. Switches 18 and 19 of frame 0 as they were.
  {
    CSetSwLookup old(&source);
    if (old.OpenVersion(sourceJobID, sourceVersionNo, "", "FrameNo = 0 AND ( SwitchNo = 18 OR SwitchNo = 19 )"))
      for (; !old.IsEOF(); old.MoveNext())
        switches.AddSwitch(old.m_CPUNo, old.m_FrameNo, old.m_SwitchNo, old.m_SwType, old.m_Switch);
  }

  // 4. The switches of frame 0 of the remote annunciator.
  const std::vector<uint8_t> annunciators = ZQCPUsOfTypes(target, targetJobID, targetVersionNo, {16});
  if (annunciators.empty()) return;
  CSetRASwLookup old(&source);
  if (old.OpenVersion(sourceJobID, sourceVersionNo, "SwitchNo", "FrameNo = 0"))
    for (; !old.IsEOF(); old.MoveNext())
      switches.AddSwitch(annunciators.front(), old.m_FrameNo, old.m_SwitchNo, old.m_SwType, old.m_Switch);
}
