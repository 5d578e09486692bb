/*
 * Maps the stored name of a structure class to the run-time class object that can create it. A
 * constant table, private to this source, pairs each name with the address of a static class
 * member. Callers reach it as a whole through a span, by name through a linear search, or through
 * the resolver interface, which adds the test that the class can be created. The resolver calls
 * the search, so both follow the same name rules. Nothing here is written at run time and no call
 * has to come first. An unknown name gives a null pointer, not an exception.
 */
#include "structs/ZQStructRegistry.h"

#include "structs/ZQALUAgencyInfo.h"
#include "structs/ZQALUDevInfo.h"
#include "structs/ZQCMD640AccessLevels.h"
#include "structs/ZQCMD640Passcodes.h"
#include "structs/ZQCMDAccessLevels.h"
#include "structs/ZQCMDPasscodes.h"
#include "structs/ZQDCUAccnt.h"
#include "structs/ZQDCUPanelOper.h"
#include "structs/ZQDCURingDet.h"
#include "structs/ZQDCUTelcoSetting.h"
#include "structs/ZQDCUTimeOper.h"
#include "structs/ZQHLUDevInfo.h"
#include "structs/ZQHLUMaintFaultLevel.h"
#include "structs/ZQLCU6400APDevInfo.h"
#include "structs/ZQLCU6400KRDevInfo.h"
#include "structs/ZQHWUPortInfo.h"
#include "structs/ZQIOUConfigAdders.h"
#include "structs/ZQIOUDevInfo.h"
#include "structs/ZQIOUStrobesType.h"
#include "structs/ZQLCU6400APAlmInc.h"
#include "structs/ZQLCUAddrStartAP.h"
#include "structs/ZQLCUAlarmIncrement.h"
#include "structs/ZQLCUConstSS500.h"
#include "structs/ZQLCUDevCfgParam.h"
#include "structs/ZQLCUDevInfo.h"
#include "structs/ZQLCUIon1251DriftIncrement.h"
#include "structs/ZQLCUIon1251FixedThreshold.h"
#include "structs/ZQLCUIon1551DriftIncrement.h"
#include "structs/ZQLCUIon1551FixedThreshold.h"
#include "structs/ZQLCULog.h"
#include "structs/ZQLCUPhotoDriftIncrement.h"
#include "structs/ZQLCUPhotoFixedThreshold.h"
#include "structs/ZQSCU640FeatureFlags.h"
#include "structs/ZQSCU640GrpBypCkts.h"
#include "structs/ZQSCU640GrpBypLookup.h"
#include "structs/ZQSCU640IptDevInfo.h"
#include "structs/ZQSCU640IptProcessInfo.h"
#include "structs/ZQSCU640OptDevInfo.h"
#include "structs/ZQSCU640OptProcessInfo.h"
#include "structs/ZQSCU640OptZnInfo.h"
#include "structs/ZQSCU7000FeatureFlags.h"
#include "structs/ZQSCU7000IptDevInfo.h"
#include "structs/ZQSCU7000OptDevInfo.h"
#include "structs/ZQSCUCPUState.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSCUCodeVersion.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQSCUFeatureFlags.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCUIptDevInfo.h"
#include "structs/ZQSCUIptProcessInfo.h"
#include "structs/ZQSCULoopInfo.h"
#include "structs/ZQSCUOptDelayInfo.h"
#include "structs/ZQSCUOptDevInfo.h"
#include "structs/ZQSCUOptProcessInfo.h"
#include "structs/ZQSCUOptZnInfo.h"
#include "structs/ZQSCUPartitionMap.h"
#include "structs/ZQSCUPasswordInfo.h"
#include "structs/ZQSCUSlaveState.h"
#include "structs/ZQSCUStatProcessInfo.h"
#include "structs/ZQSDUActualCPUType.h"
#include "structs/ZQStructRegistry.h"
#include "structs/ZQTMU640IntvlRanges.h"
#include "structs/ZQTMU640TimerInfo.h"
#include "structs/ZQTMUClockAdjust.h"
#include "structs/ZQTMUDaylightSave.h"
#include "structs/ZQTMUIntvlDefs.h"
#include "structs/ZQTMUIntvlRanges.h"
#include "structs/ZQTMUTimerInfo.h"
// Correlations, display texts, manual control and proving.
#include "structs/ZQFCURates.h"
#include "structs/ZQFCURemSw.h"
#include "structs/ZQFCUCodedInputs.h"
#include "structs/ZQSCUOptZnProcessInfo.h"
#include "structs/ZQFCU900Corrs.h"
#include "structs/ZQFCU6400Corrs.h"
#include "structs/ZQFCU640Corrs.h"
#include "structs/ZQFCUCorrs.h"
#include "structs/ZQFCUZoneCorrs.h"
#include "structs/ZQFCUHazCorrs.h"
#include "structs/ZQFCUZoneHazardInfo.h"
#include "structs/ZQDSU640CktInfo.h"
#include "structs/ZQDSU640CktLabels.h"
#include "structs/ZQDSU640LEDGrpLabels.h"
#include "structs/ZQDSUDisplayTexts.h"
#include "structs/ZQDSUMessages.h"
#include "structs/ZQDSUIODispInfo.h"
#include "structs/ZQDSUGroupDispInfo.h"
#include "structs/ZQFCUManCtrl.h"
#include "structs/ZQFCUProving.h"
// LEDs, LED tags, frames, LED and switch lookups
#include "structs/ZQFPU640BypLedLookup.h"
#include "structs/ZQFPU640ConfigFrameList.h"
#include "structs/ZQFPU640GrpLedLookup.h"
#include "structs/ZQFPU640LedLookup.h"
#include "structs/ZQFPURAU640LedCkts.h"
#include "structs/ZQFPUFrameLookups.h"
#include "structs/ZQFPURAULedCkts.h"
#include "structs/ZQFPURAULedList.h"
#include "structs/ZQFPURAULedTags.h"
#include "structs/ZQRAUFrameLookups.h"
#include "structs/ZQRAU640ConfigFrameList.h"
#include "structs/ZQRAU640GrpLedLookup.h"

#include <algorithm>
#include <array>

// Each row names one archivable structure class; a class adds its run-time
// class to its row (and its header to the includes) when it is built.
namespace {

using Entry = CZQStructRegistry::Entry;

// The rows and CLASS_COUNT must change together. One row too many fails to compile, but a count
// raised to 135 over the present 134 rows compiles and leaves a last entry whose name and class
// are null; a search reaching it would build a string_view from a null pointer, which is
// undefined. The outer double braces are needed because std::array wraps a plain array. Each row
// holds only the address of a static member, a constant expression, so the table needs no start-up
// code and can be read while other static objects are still being constructed.
constexpr std::array<Entry, CZQStructRegistry::CLASS_COUNT> kEntries = {{
    {"CZQALUAgencyInfo", &CZQALUAgencyInfo::classCZQALUAgencyInfo},
    {"CZQALUDevInfo", &CZQALUDevInfo::classCZQALUDevInfo},
    {"CZQCMD640AccessLevels", &CZQCMD640AccessLevels::classCZQCMD640AccessLevels},
    {"CZQCMDAccessLevels", &CZQCMDAccessLevels::classCZQCMDAccessLevels},
    {"CZQCMD640Passcodes", &CZQCMD640Passcodes::classCZQCMD640Passcodes},
    {"CZQCMDPasscodes", &CZQCMDPasscodes::classCZQCMDPasscodes},
    {"CZQDCUAccnt", &CZQDCUAccnt::classCZQDCUAccnt},
    {"CZQDCUPanelOper", &CZQDCUPanelOper::classCZQDCUPanelOper},
    {"CZQDCURingDet", &CZQDCURingDet::classCZQDCURingDet},
    {"CZQDCUTelcoSetting", &CZQDCUTelcoSetting::classCZQDCUTelcoSetting},
    {"CZQDCUTimeOper", &CZQDCUTimeOper::classCZQDCUTimeOper},
    {"CZQDSU640IptCktInfo", &CZQDSU640IptCktInfo::classCZQDSU640IptCktInfo},
    {"CZQDSU640OptCktInfo", &CZQDSU640OptCktInfo::classCZQDSU640OptCktInfo},
    {"CZQDSU900OptZnCktInfo", &CZQDSU900OptZnCktInfo::classCZQDSU900OptZnCktInfo},
    {"CZQDSU640CktLabels", &CZQDSU640CktLabels::classCZQDSU640CktLabels},
    {"CZQDSU900CktLabels", &CZQDSU900CktLabels::classCZQDSU900CktLabels},
    {"CZQDSU640BypGrpLabels", &CZQDSU640BypGrpLabels::classCZQDSU640BypGrpLabels},
    {"CZQDSU640LEDGrpLabels", &CZQDSU640LEDGrpLabels::classCZQDSU640LEDGrpLabels},
    {"CZQDSU640RemLEDGrpLabels", &CZQDSU640RemLEDGrpLabels::classCZQDSU640RemLEDGrpLabels},
    {"CZQDSUCPUDispInfo", &CZQDSUCPUDispInfo::classCZQDSUCPUDispInfo},
    {"CZQDSUGrpInfo", &CZQDSUGrpInfo::classCZQDSUGrpInfo},
    {"CZQDSUIptDispInfo", &CZQDSUIptDispInfo::classCZQDSUIptDispInfo},
    {"CZQDSULanguage", &CZQDSULanguage::classCZQDSULanguage},
    {"CZQDSUManCtrlDispInfo", &CZQDSUManCtrlDispInfo::classCZQDSUManCtrlDispInfo},
    {"CZQDSUMessages", &CZQDSUMessages::classCZQDSUMessages},
    {"CZQDSUOptDispInfo", &CZQDSUOptDispInfo::classCZQDSUOptDispInfo},
    {"CZQDSUProvingDispInfo", &CZQDSUProvingDispInfo::classCZQDSUProvingDispInfo},
    {"CZQDSUStrings", &CZQDSUStrings::classCZQDSUStrings},
    {"CZQDSUSysNormalMsg", &CZQDSUSysNormalMsg::classCZQDSUSysNormalMsg},
    {"CZQDSUSysOffHourMsg", &CZQDSUSysOffHourMsg::classCZQDSUSysOffHourMsg},
    {"CZQFCU6400Corrs", &CZQFCU6400Corrs::classCZQFCU6400Corrs},
    {"CZQFCU640Corrs", &CZQFCU640Corrs::classCZQFCU640Corrs},
    {"CZQFCU900Corrs", &CZQFCU900Corrs::classCZQFCU900Corrs},
    {"CZQFCUCodedInputs", &CZQFCUCodedInputs::classCZQFCUCodedInputs},
    {"CZQFCUCorrs", &CZQFCUCorrs::classCZQFCUCorrs},
    {"CZQFCUGARate", &CZQFCUGARate::classCZQFCUGARate},
    {"CZQFCUHazCorrs", &CZQFCUHazCorrs::classCZQFCUHazCorrs},
    {"CZQFCUManCtrlCkts", &CZQFCUManCtrlCkts::classCZQFCUManCtrlCkts},
    {"CZQFCUManCtrlInfo", &CZQFCUManCtrlInfo::classCZQFCUManCtrlInfo},
    {"CZQFCUManCtrlLookup", &CZQFCUManCtrlLookup::classCZQFCUManCtrlLookup},
    {"CZQFCUZoneCorrs", &CZQFCUZoneCorrs::classCZQFCUZoneCorrs},
    {"CZQSCU640OptZnProcessInfo", &CZQSCU640OptZnProcessInfo::classCZQSCU640OptZnProcessInfo},
    {"CZQSCUOptZnProcessInfo", &CZQSCUOptZnProcessInfo::classCZQSCUOptZnProcessInfo},
    {"CZQFCUProvingCtrl", &CZQFCUProvingCtrl::classCZQFCUProvingCtrl},
    {"CZQFCUProvingIpts", &CZQFCUProvingIpts::classCZQFCUProvingIpts},
    {"CZQFCUPSRate", &CZQFCUPSRate::classCZQFCUPSRate},
    {"CZQFCU7000RemSw", &CZQFCU7000RemSw::classCZQFCU7000RemSw},
    {"CZQFCU640RemSw", &CZQFCU640RemSw::classCZQFCU640RemSw},
    {"CZQFCURemSw", &CZQFCURemSw::classCZQFCURemSw},
    {"CZQFCUZoneHazardInfo", &CZQFCUZoneHazardInfo::classCZQFCUZoneHazardInfo},
    {"CZQFPU640BypLedLookup", &CZQFPU640BypLedLookup::classCZQFPU640BypLedLookup},
    {"CZQFPU640ConfigFrameList", &CZQFPU640ConfigFrameList::classCZQFPU640ConfigFrameList},
    {"CZQFPU640GrpLedLookup", &CZQFPU640GrpLedLookup::classCZQFPU640GrpLedLookup},
    {"CZQFPU640LedLookup", &CZQFPU640LedLookup::classCZQFPU640LedLookup},
    {"CZQFPUConfigFrameList", &CZQFPUConfigFrameList::classCZQFPUConfigFrameList},
    {"CZQFPULedLookup", &CZQFPULedLookup::classCZQFPULedLookup},
    {"CZQFPU640LedCkts", &CZQFPU640LedCkts::classCZQFPU640LedCkts},
    {"CZQRAU640LedCkts", &CZQRAU640LedCkts::classCZQRAU640LedCkts},
    {"CZQFPULedCkts", &CZQFPULedCkts::classCZQFPULedCkts},
    {"CZQRAULedCkts", &CZQRAULedCkts::classCZQRAULedCkts},
    {"CZQFPULedList", &CZQFPULedList::classCZQFPULedList},
    {"CZQRAULedList", &CZQRAULedList::classCZQRAULedList},
    {"CZQFPULedState", &CZQFPULedState::classCZQFPULedState},
    {"CZQRAULedState", &CZQRAULedState::classCZQRAULedState},
    {"CZQFPULedTagLookup", &CZQFPULedTagLookup::classCZQFPULedTagLookup},
    {"CZQRAULedTagLookup", &CZQRAULedTagLookup::classCZQRAULedTagLookup},
    {"CZQFPULedTags", &CZQFPULedTags::classCZQFPULedTags},
    {"CZQRAULedTags", &CZQRAULedTags::classCZQRAULedTags},
    {"CZQFPUSwiLookup", &CZQFPUSwiLookup::classCZQFPUSwiLookup},
    {"CZQHLUDevInfo", &CZQHLUDevInfo::classCZQHLUDevInfo},
    {"CZQHLUMaintFaultLevel", &CZQHLUMaintFaultLevel::classCZQHLUMaintFaultLevel},
    {"CZQHWUPortInfo", &CZQHWUPortInfo::classCZQHWUPortInfo},
    {"CZQIOUConfigAdders", &CZQIOUConfigAdders::classCZQIOUConfigAdders},
    {"CZQIOU7000DevInfo", &CZQIOU7000DevInfo::classCZQIOU7000DevInfo},
    {"CZQIOU640DevInfo", &CZQIOU640DevInfo::classCZQIOU640DevInfo},
    {"CZQIOUDevInfo", &CZQIOUDevInfo::classCZQIOUDevInfo},
    {"CZQIOUStrobesType", &CZQIOUStrobesType::classCZQIOUStrobesType},
    {"CZQLCU6400APAlmInc", &CZQLCU6400APAlmInc::classCZQLCU6400APAlmInc},
    {"CZQLCUAddrStartAP", &CZQLCUAddrStartAP::classCZQLCUAddrStartAP},
    {"CZQLCUAlarmIncrement", &CZQLCUAlarmIncrement::classCZQLCUAlarmIncrement},
    {"CZQLCUConstSS500", &CZQLCUConstSS500::classCZQLCUConstSS500},
    {"CZQLCUDevCfgParam", &CZQLCUDevCfgParam::classCZQLCUDevCfgParam},
    {"CZQLCU6400APDevInfo", &CZQLCU6400APDevInfo::classCZQLCU6400APDevInfo},
    {"CZQLCU6400KRDevInfo", &CZQLCU6400KRDevInfo::classCZQLCU6400KRDevInfo},
    {"CZQLCUDevInfo", &CZQLCUDevInfo::classCZQLCUDevInfo},
    {"CZQLCUIon1251DriftIncrement", &CZQLCUIon1251DriftIncrement::classCZQLCUIon1251DriftIncrement},
    {"CZQLCUIon1251FixedThreshold", &CZQLCUIon1251FixedThreshold::classCZQLCUIon1251FixedThreshold},
    {"CZQLCUIon1551DriftIncrement", &CZQLCUIon1551DriftIncrement::classCZQLCUIon1551DriftIncrement},
    {"CZQLCUIon1551FixedThreshold", &CZQLCUIon1551FixedThreshold::classCZQLCUIon1551FixedThreshold},
    {"CZQLCULog", &CZQLCULog::classCZQLCULog},
    {"CZQLCUPhotoDriftIncrement", &CZQLCUPhotoDriftIncrement::classCZQLCUPhotoDriftIncrement},
    {"CZQLCUPhotoFixedThreshold", &CZQLCUPhotoFixedThreshold::classCZQLCUPhotoFixedThreshold},
    {"CZQRAU6400ConfigFrameList", &CZQRAU6400ConfigFrameList::classCZQRAU6400ConfigFrameList},
    {"CZQRAU640ConfigFrameList", &CZQRAU640ConfigFrameList::classCZQRAU640ConfigFrameList},
    {"CZQRAU640GrpLedLookup", &CZQRAU640GrpLedLookup::classCZQRAU640GrpLedLookup},
    {"CZQRAUConfigFrameList", &CZQRAUConfigFrameList::classCZQRAUConfigFrameList},
    {"CZQRAULedLookup", &CZQRAULedLookup::classCZQRAULedLookup},
    {"CZQRAUSwiLookup", &CZQRAUSwiLookup::classCZQRAUSwiLookup},
    {"CZQSCU640GrpBypCkts", &CZQSCU640GrpBypCkts::classCZQSCU640GrpBypCkts},
    {"CZQSCU640GrpBypLookup", &CZQSCU640GrpBypLookup::classCZQSCU640GrpBypLookup},
    {"CZQSCUCodeVersion", &CZQSCUCodeVersion::classCZQSCUCodeVersion},
    {"CZQSCUConfigInfo", &CZQSCUConfigInfo::classCZQSCUConfigInfo},
    {"CZQSCUCPUState", &CZQSCUCPUState::classCZQSCUCPUState},
    {"CZQSCUCPUTypes", &CZQSCUCPUTypes::classCZQSCUCPUTypes},
    {"CZQSCU7000FeatureFlags", &CZQSCU7000FeatureFlags::classCZQSCU7000FeatureFlags},
    {"CZQSCU640FeatureFlags", &CZQSCU640FeatureFlags::classCZQSCU640FeatureFlags},
    {"CZQSCUFeatureFlags", &CZQSCUFeatureFlags::classCZQSCUFeatureFlags},
    {"CZQSCUHWInfo", &CZQSCUHWInfo::classCZQSCUHWInfo},
    {"CZQSCU7000IptDevInfo", &CZQSCU7000IptDevInfo::classCZQSCU7000IptDevInfo},
    {"CZQSCU640IptDevInfo", &CZQSCU640IptDevInfo::classCZQSCU640IptDevInfo},
    {"CZQSCUIptDevInfo", &CZQSCUIptDevInfo::classCZQSCUIptDevInfo},
    {"CZQSCU640IptProcessInfo", &CZQSCU640IptProcessInfo::classCZQSCU640IptProcessInfo},
    {"CZQSCUIptProcessInfo", &CZQSCUIptProcessInfo::classCZQSCUIptProcessInfo},
    {"CZQSCULoopInfo", &CZQSCULoopInfo::classCZQSCULoopInfo},
    {"CZQSCUOptDelayInfo", &CZQSCUOptDelayInfo::classCZQSCUOptDelayInfo},
    {"CZQSCU7000OptDevInfo", &CZQSCU7000OptDevInfo::classCZQSCU7000OptDevInfo},
    {"CZQSCU640OptDevInfo", &CZQSCU640OptDevInfo::classCZQSCU640OptDevInfo},
    {"CZQSCUOptDevInfo", &CZQSCUOptDevInfo::classCZQSCUOptDevInfo},
    {"CZQSCU640OptProcessInfo", &CZQSCU640OptProcessInfo::classCZQSCU640OptProcessInfo},
    {"CZQSCUOptProcessInfo", &CZQSCUOptProcessInfo::classCZQSCUOptProcessInfo},
    {"CZQSCUPartitionMap", &CZQSCUPartitionMap::classCZQSCUPartitionMap},
    {"CZQSCUPasswordInfo", &CZQSCUPasswordInfo::classCZQSCUPasswordInfo},
    {"CZQSCUSlaveState", &CZQSCUSlaveState::classCZQSCUSlaveState},
    {"CZQSCUStatProcessInfo", &CZQSCUStatProcessInfo::classCZQSCUStatProcessInfo},
    {"CZQSDUActualCPUType", &CZQSDUActualCPUType::classCZQSDUActualCPUType},
    {"CZQTMUClockAdjust", &CZQTMUClockAdjust::classCZQTMUClockAdjust},
    {"CZQTMUDaylightSave", &CZQTMUDaylightSave::classCZQTMUDaylightSave},
    {"CZQTMUIntvlDefs", &CZQTMUIntvlDefs::classCZQTMUIntvlDefs},
    {"CZQTMU640IntvlRanges", &CZQTMU640IntvlRanges::classCZQTMU640IntvlRanges},
    {"CZQTMUIntvlRanges", &CZQTMUIntvlRanges::classCZQTMUIntvlRanges},
    {"CZQTMU640TimerInfo", &CZQTMU640TimerInfo::classCZQTMU640TimerInfo},
    {"CZQTMUTimerInfo", &CZQTMUTimerInfo::classCZQTMUTimerInfo},
    {"CZQSCU640OptZnInfo", &CZQSCU640OptZnInfo::classCZQSCU640OptZnInfo},
    {"CZQSCUOptZnInfo", &CZQSCUOptZnInfo::classCZQSCUOptZnInfo},
}};

}  // namespace

// The span views the table itself, so it copies nothing, stays valid for the life of the program
// and gives read-only access; its size equals CLASS_COUNT. Rows come in table order, which is not
// fully alphabetical (CZQSCU640OptZnProcessInfo stands between two CZQFCU rows), so a caller that
// needs sorted names must sort its own copy. Entries are handed out unfiltered: test cls for null
// and ask IsCreatable before creating anything from one, as FindClass does.
std::span<const CZQStructRegistry::Entry> CZQStructRegistry::GetEntries() { return kEntries; }

// Answers only whether the name is listed, not whether its class can be created: a row with a null
// or non-creatable class is still returned, which lets a caller tell a known structure name from
// an unknown one. The result points into the static table, so it must not be deleted, may be kept
// for as long as the program runs, and is the same pointer for every lookup of one name.
const CZQStructRegistry::Entry* CZQStructRegistry::FindEntry(std::string_view name) {
  // Rows are tested from the top and the search stops at the first match, so if a name were listed
  // twice the later row would never be reached. The comparison covers the full length and respects
  // case: "CZQTMUTimerInfo" passes over the CZQTMU640TimerInfo row just before its own, and a
  // prefix such as "CZQTMU" or an empty name matches nothing. As the rows are not sorted, a binary
  // search could not replace this scan. The quoted string decides the match, not the C++
  // identifier, so altering a string makes data stored under the old name unresolvable.
  const auto it = std::find_if(kEntries.begin(), kEntries.end(),
                               [name](const Entry& e) { return name == e.name; });
  // The test for the end has to come before the dereference, since the end iterator refers to no
  // row. The &* turns the iterator into a plain pointer, because a std::array iterator may be a
  // class type in some standard libraries and would not convert by itself.
  return it == kEntries.end() ? nullptr : &*it;
}

// Unlike the two static lookups this is a virtual member, so code holding only an IZQClassResolver
// can reach the table; it uses no member data, and any instance gives the same answers. Three
// different cases end in the same null result: the name is not listed, its row has no class, or
// the class reports that it cannot be created. A caller that must report which of these happened
// has to ask FindEntry as well. There is no fallback to a base class: a 640 class missing from the
// table would not resolve to its general counterpart.
const CZQRuntimeClass* CZQStructRegistry::FindClass(std::string_view name) const {
  // Going through FindEntry keeps the name rules in one place: a change to the matching there
  // takes effect here too.
  const Entry* entry = FindEntry(name);
  // The order of the tests matters, as each one guards the next: entry must be known before cls is
  // read, and cls before IsCreatable is called. For example, "CZQStruct" has no row, so entry is
  // null and the later tests are not evaluated. The null test on cls serves rows whose class is
  // not part of the build; the rows above all carry one, but the Entry type allows a row without
  // it.
  if (!entry || !entry->cls || !entry->cls->IsCreatable()) return nullptr;
  // Hands out the address of the class's own static object, not a copy, so the caller does not own
  // it.
  return entry->cls;
}
