/*
 * Packs the on/off options of a job version and a CPU into one flag word, and unpacks such a word
 * into the same two database rows. The firmware decides the width, 16 or 32 bits, and GetFlags and
 * SetFlags hide it from the build and extract code. Both directions check the model and open both
 * rows before they touch a flag. Dump alone copies the image bytes directly.
 */
#include "structs/ZQSCUFeatureFlags.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "structs/ZQJobProduct.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUFeatureFlags, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
constexpr uint32_t kV2_1 = 0x02010000;
constexpr uint32_t kV2_2 = 0x02020000;

// A missing firmware is ruled out first; the unsigned comparison would take a negative value for a
// very high version.
bool AtLeast(int32_t firmware, uint32_t version) {
  return firmware != CZQStruct::NO_FIRMWARE && static_cast<uint32_t>(firmware) >= version;
}

// The Manual Enable switch of an annunciator: switch type 65, switch 13.
constexpr int kSwTypeFunction = 65;
constexpr int kSwManualEnable = 13;
}  // namespace

// Without a firmware version IsLongWord is false, so such an object has the 16-bit form until one
// is set.
CZQSCUFeatureFlags::CZQSCUFeatureFlags() : CZQSCUFeatureFlags(NO_JOB, NO_JOB, 0, 0, NO_FIRMWARE) {}

CZQSCUFeatureFlags::CZQSCUFeatureFlags(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                       int32_t firmwareVersion)
    : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, NO_SYSTEM) {
  m_nCPUNo = cpuNo;
}

bool CZQSCUFeatureFlags::IsLongWord() const { return AtLeast(m_nFirmwareVersion, kV2_1); }

uint32_t CZQSCUFeatureFlags::GetFlags() const { return IsLongWord() ? GetDWord(m_flags) : GetWord(m_flags); }

void CZQSCUFeatureFlags::SetFlags(uint32_t flags) {
  // All four bytes are cleared, so a 16-bit word leaves nothing of a former 32-bit one in bytes 2
  // and 3.
  std::memset(m_flags, 0, sizeof m_flags);
  if (IsLongWord()) {
    PutDWord(m_flags, flags);
  } else {
    // Bits 16 and up are dropped: 0x00010001 is stored as 0x0001, losing ALM_XMIT_SIL.
    PutWord(m_flags, static_cast<uint16_t>(flags & 0xFFFF));
  }
}

bool CZQSCUFeatureFlags::HasProductFlags() const {
  // The product comes from the job, not from m_nProductType, which CheckModel expects to be 0 in
  // this class.
  const uint8_t product = ZQGetStructJobProduct(*this);
  return product == 5 || product == 6;
}

void CZQSCUFeatureFlags::CheckModel() const {
  ZQASSERT(m_nProductType == 0);
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
}

void CZQSCUFeatureFlags::CheckRecordHeader() const {
  RequireProductType(0);
  RequireFirmware();
}

void CZQSCUFeatureFlags::OpenRows(CSetOptions& options, CSetCPUConfig& cpu) const {
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  if (!cpu.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, "CPUNo")) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "CPUConfig");
}

void CZQSCUFeatureFlags::BuildData() {
  CheckModel();
  BeginBuild();
  std::memset(m_flags, 0, sizeof m_flags);

  CSetOptions o;
  CSetCPUConfig cpu;
  OpenRows(o, cpu);
  // Firmware V2.1 already has the 32-bit word with room for bit 18, but drift compensation is
  // refused until V2.2.
  if (o.m_DriftComp && !AtLeast(m_nFirmwareVersion, kV2_2))
    throw CZQError(ZQERR_INVALID_VALUE_FIRMWARE, this, "DriftComp");

  uint32_t flags = 0;
  // Bits are only ever added, so an option that is off relies on the word starting at 0.
  auto set = [&flags](int bit, bool on) {
    if (on) flags |= Flag(bit);
  };
  set(TWO_STAGE, o.m_TwoStage);
  set(GA_RELAY, o.m_GARelay);
  set(MON_ALERT, o.m_MonAlert);
  set(FIRE_DRILL, o.m_FireDrill);
  set(MAN_SIG_SIL, o.m_ManSigSil);
  set(CLASS_A_IPTS, o.m_ClassAIpts);
  set(PRINTER, cpu.m_Printer);
  set(AUTO_AFT_HRS, o.m_AutoAftHrs);
  set(REPORT_FF, cpu.m_ReportFF);
  set(CLASS_A_LOOP, o.m_ClassALoop);
  set(LCU_DEV_FLASH, o.m_LCUDevFlash);
  set(LONG_CODE, o.m_CodedSystem && o.m_LongCode);
  set(DELAY_CODE, o.m_CodedSystem && o.m_DelayCode);
  set(INCR_LAMP_TEST, cpu.m_IncrLampTest);
  set(MAN_ENABLE_MENU, cpu.m_ManEnableMenu);
  set(ALM_XMIT_SIL, o.m_AlmXmitSil);
  set(CLASS_A_TEL, o.m_ClassATel);
  set(DRIFT_COMP, o.m_DriftComp);
  if (HasProductFlags()) {
    set(AR_BUZZ_SILENCE, o.m_ARBuzzSilence);
    set(SUBSEQUENT_ALARM_PER_ZONE, o.m_SubsequentAlarmPerZone);
    set(CO_TAKE_PRIORITY, o.m_COTakePriority);
  }

  // The menu and a Manual Enable switch exclude each other on one CPU. The switches are looked up
  // only when the menu is on, and one match is enough to stop the build.
  if (cpu.m_ManEnableMenu) {
    CSetSwComCtrl switches;
    switches.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo);
    if (switches.FindFirstInt("SwType", kSwTypeFunction, "Switch", kSwManualEnable))
      throw CZQError(ZQERR_MANUAL_ENABLE_MENU, this, m_nCPUNo);
  }

  // The image is written only now, so a throw above leaves it zeroed.
  SetFlags(flags);
  EndBuild(1);
}

void CZQSCUFeatureFlags::ExtractData() {
  CheckModel();
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();

  CSetOptions o;
  CSetCPUConfig cpu;
  OpenRows(o, cpu);
  o.Edit();
  cpu.Edit();

  const uint32_t flags = GetFlags();
  o.m_TwoStage = Test(flags, TWO_STAGE);
  o.m_GARelay = Test(flags, GA_RELAY);
  o.m_MonAlert = Test(flags, MON_ALERT);
  o.m_FireDrill = Test(flags, FIRE_DRILL);
  o.m_ManSigSil = Test(flags, MAN_SIG_SIL);
  o.m_ClassAIpts = Test(flags, CLASS_A_IPTS);
  cpu.m_Printer = Test(flags, PRINTER);
  o.m_AutoAftHrs = Test(flags, AUTO_AFT_HRS);
  cpu.m_ReportFF = Test(flags, REPORT_FF);
  o.m_ClassALoop = Test(flags, CLASS_A_LOOP);
  o.m_LCUDevFlash = Test(flags, LCU_DEV_FLASH);
  // BuildData sets this bit and the next only together with m_CodedSystem, which is not written
  // back. A long code stored while the coded system is off has bit 12 at 0 and returns as false.
  o.m_LongCode = Test(flags, LONG_CODE);
  o.m_DelayCode = Test(flags, DELAY_CODE);
  cpu.m_IncrLampTest = Test(flags, INCR_LAMP_TEST);
  cpu.m_ManEnableMenu = Test(flags, MAN_ENABLE_MENU);
  // From bit 16 on, a 16-bit word supplies zeros, so these options are switched off by a record
  // below V2.1.
  o.m_AlmXmitSil = Test(flags, ALM_XMIT_SIL);
  o.m_ClassATel = Test(flags, CLASS_A_TEL);
  // Either bit turns the option on, so a 16-bit word of 0x0800 (bit 11) does too; BuildData sets
  // only bit 18.
  o.m_DriftComp = Test(flags, DRIFT_COMP_OLD) || Test(flags, DRIFT_COMP);
  // For other products the three fields keep what the row holds instead of being cleared.
  if (HasProductFlags()) {
    o.m_ARBuzzSilence = Test(flags, AR_BUZZ_SILENCE);
    o.m_SubsequentAlarmPerZone = Test(flags, SUBSEQUENT_ALARM_PER_ZONE);
    o.m_COTakePriority = Test(flags, CO_TAKE_PRIORITY);
  }
  cpu.Update();
  o.Update();
}

void CZQSCUFeatureFlags::Dump(CZQDumpFile& dc) const {
  CheckModel();
  if (DumpInvalid(dc)) return;
  if (IsLongWord()) {
    uint32_t v;  // as it stands in the image
    // Unlike GetFlags, this applies no byte-swap rule, so the printed number is the host's view of
    // the stored bytes.
    std::memcpy(&v, m_flags, sizeof v);
    dc << ZQFormat("CFGDFLT LWORD gSCUFeatureFlagsDflt = 0x%08lX;\n", static_cast<unsigned long>(v));
  } else {
    uint16_t v;
    std::memcpy(&v, m_flags, sizeof v);
    dc << ZQFormat("CFGDFLT WORD gSCUFeatureFlagsDflt = 0x%04hX;\n", static_cast<unsigned short>(v));
  }
  dc << "\n";
}
