/*
 * Translates between the job's option and CPU rows and a single 32-bit flag word. BuildData
 * collects the bits in a local word and stores it once through SetFlags. ExtractData reads the
 * word back through GetFlags and writes the options first, then the printer setting of the one
 * CPU. Dump prints the stored bytes without going through GetFlags. A bit added to one direction
 * needs its counterpart in the other, or the setting is lost on a round trip.
 */
#include "structs/ZQSCU640FeatureFlags.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetOptions.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU640FeatureFlags, CZQSCUFeatureFlags, CZQStruct::SCHEMA)

namespace {
// Port protocols that report to a printer.
bool IsPrinterProtocol(int protocol) { return protocol == 0 || protocol == 3; }
}  // namespace

CZQSCU640FeatureFlags::CZQSCU640FeatureFlags() : CZQSCUFeatureFlags(NO_JOB, NO_JOB, 1, 0, NO_FIRMWARE) {}

void CZQSCU640FeatureFlags::BuildData() {
  BeginBuild();
  std::memset(m_flags, 0, sizeof m_flags);

  CSetOptions o;
  CSetCPUConfig cpu;
  OpenRows(o, cpu);

  uint32_t flags = 0;
  // Only ever sets bits, so an option that is off relies on the word having started at 0.
  auto set = [&flags](int bit, bool on) {
    if (on) flags |= Flag(bit);
  };
  set(TWO_STAGE, o.m_TwoStage);
  set(GA_RELAY, o.m_GARelay);
  set(MON_ALERT, o.m_MonAlert);
  set(FIRE_DRILL, o.m_FireDrill);
  set(MAN_SIG_SIL, o.m_ManSigSil);
  set(CLASS_A_IPTS, o.m_ClassAIpts);
  set(PRINTER, cpu.m_Printer || IsPrinterProtocol(o.m_PortProtocol));
  set(AUTO_AFT_HRS, o.m_AutoAftHrs);
  set(CLASS_A_LOOP, o.m_ClassALoop);
  set(LCU_DEV_FLASH, o.m_LCUDevFlash);
  set(ALM_XMIT_SIL, o.m_AlmXmitSil);
  set(AUTO_DISCNT_CORR, o.m_AutoDiscntCorr);
  set(WATERFLOW_RET_OP, o.m_WaterflowRetOp);
  set(COM_SUPV_RELAY, o.m_ComSupvRelay);
  set(SIGNAL_CRT_ISO, o.m_SignalCrtIso);
  set(POS_ALM_SEQ_GLOBAL, o.m_PosAlmSeqGlobalFlag);
  // Without product flags these three bits stay 0, and ExtractData, which tests them in every
  // case, then reads them as false.
  if (HasProductFlags()) {
    set(AR_BUZZ_SILENCE, o.m_ARBuzzSilence);
    set(SUBSEQUENT_ALARM_PER_ZONE, o.m_SubsequentAlarmPerZone);
    set(CO_TAKE_PRIORITY, o.m_COTakePriority);
  }

  SetFlags(flags);
  EndBuild(1);
}

void CZQSCU640FeatureFlags::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();

  CSetOptions o;
  // Throws before anything is edited, so a version without an options row leaves the CPU row
  // untouched too.
  if (!o.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  o.Edit();
  const uint32_t flags = GetFlags();
  o.m_TwoStage = Test(flags, TWO_STAGE);
  o.m_GARelay = Test(flags, GA_RELAY);
  o.m_MonAlert = Test(flags, MON_ALERT);
  o.m_FireDrill = Test(flags, FIRE_DRILL);
  o.m_ManSigSil = Test(flags, MAN_SIG_SIL);
  o.m_ClassAIpts = Test(flags, CLASS_A_IPTS);
  o.m_AutoAftHrs = Test(flags, AUTO_AFT_HRS);
  o.m_ClassALoop = Test(flags, CLASS_A_LOOP);
  o.m_LCUDevFlash = Test(flags, LCU_DEV_FLASH);
  o.m_DriftComp = Test(flags, DRIFT_COMP_OLD);
  o.m_AlmXmitSil = Test(flags, ALM_XMIT_SIL);
  o.m_AutoDiscntCorr = Test(flags, AUTO_DISCNT_CORR);
  o.m_WaterflowRetOp = Test(flags, WATERFLOW_RET_OP);
  o.m_ComSupvRelay = Test(flags, COM_SUPV_RELAY);
  o.m_SignalCrtIso = Test(flags, SIGNAL_CRT_ISO);
  o.m_PosAlmSeqGlobalFlag = Test(flags, POS_ALM_SEQ_GLOBAL);
  o.m_ARBuzzSilence = Test(flags, AR_BUZZ_SILENCE);
  o.m_SubsequentAlarmPerZone = Test(flags, SUBSEQUENT_ALARM_PER_ZONE);
  o.m_COTakePriority = Test(flags, CO_TAKE_PRIORITY);
  o.Update();
  // The printer flag goes back to the CPU's printer (the port protocol,
  // the other reason for it, is read later): the next build sends it again.
  CSetCPUConfig cpu;
  // A CPU without a row is skipped without an error; the options saved above stay saved.
  if (cpu.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, "CPUNo")) {
    cpu.Edit();
    // With m_Printer false and m_PortProtocol 3 the build sends PRINTER set, so m_Printer comes
    // back true.
    cpu.m_Printer = Test(flags, PRINTER);
    cpu.Update();
  }
}

void CZQSCU640FeatureFlags::Dump(CZQDumpFile& dc) const {
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
  if (DumpInvalid(dc)) return;
  uint32_t v;  // as it stands in the image
  // Copies the raw bytes, so the number printed follows the host's byte order: stored bytes 00 00
  // 00 01 print as 0x01000000 on a little-endian host.
  std::memcpy(&v, m_flags, sizeof v);
  dc << ZQFormat("CFGDFLT LWORD gSCUFeatureFlagsDflt = 0x%08lX;\n", static_cast<unsigned long>(v));
  dc << "\n";
}
