// The feature-flag word of a panel CPU: the system options switched on and
// off (two-stage operation, general-alarm relay, fire drill, class A wiring,
// drift compensation ...), from the job version's [Options] row and the
// CPU's [CPUConfig] row. This class holds the layout of product type 0: a
// 16-bit word below firmware V2.1, a 32-bit word from V2.1 on.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CSetCPUConfig;
class CSetOptions;

class CZQSCUFeatureFlags : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCUFeatureFlags)

public:
  // Bit numbers of the flag word.
  enum Bit : int {
    TWO_STAGE = 0,
    GA_RELAY = 1,
    MON_ALERT = 2,
    FIRE_DRILL = 3,
    MAN_SIG_SIL = 4,
    CLASS_A_IPTS = 5,
    PRINTER = 6,
    AUTO_AFT_HRS = 7,
    REPORT_FF = 8,
    CLASS_A_LOOP = 9,
    LCU_DEV_FLASH = 10,
    DRIFT_COMP_OLD = 11,
    LONG_CODE = 12,
    DELAY_CODE = 13,
    INCR_LAMP_TEST = 14,
    MAN_ENABLE_MENU = 15,
    ALM_XMIT_SIL = 16,
    CLASS_A_TEL = 17,
    DRIFT_COMP = 18,          // product-type-0 layout
    AUTO_DISCNT_CORR = 18,    // ZQ-640 layout
    WATERFLOW_RET_OP = 19,
    COM_SUPV_RELAY = 20,
    SIGNAL_CRT_ISO = 21,
    POS_ALM_SEQ_GLOBAL = 22,
    AR_BUZZ_SILENCE = 24,
    SUBSEQUENT_ALARM_PER_ZONE = 25,
    CO_TAKE_PRIORITY = 26,
  };

  CZQSCUFeatureFlags();
  CZQSCUFeatureFlags(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                     int32_t firmwareVersion);

  std::string GetName() const override { return "gSCUFeatureFlags"; }
  CFG_ID GetCfgID() const override { return 35; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_flags; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return IsLongWord() ? 4 : 2; }
  size_t GetImageCapacity() const override { return sizeof m_flags; }

  // Bit 0 and bit 22 of the flag word held in the image (the valid flag is
  // not checked).
  bool IsTwoStage() const { return Test(GetFlags(), TWO_STAGE); }
  bool IsPosAlmSeqGlobal() const { return Test(GetFlags(), POS_ALM_SEQ_GLOBAL); }

  // Only the product-type-0 layout with a firmware version is made.
  void CheckRecordHeader() const override;

protected:
  // Whether the image is the 32-bit word.
  virtual bool IsLongWord() const;
  // Bits 24 to 26 belong to the job's product types 5 and 6.
  bool HasProductFlags() const;
  // Opens the version's [Options] row and the CPU's [CPUConfig] row;
  // CZQError ZQERR_NO_JOB_RECORDS naming the table that has none.
  void OpenRows(CSetOptions& options, CSetCPUConfig& cpu) const;
  static constexpr uint32_t Flag(int bit) { return 1u << bit; }
  static bool Test(uint32_t flags, int bit) { return (flags & Flag(bit)) != 0; }
  // The flag word of the image, and the image of a flag word: the 16-bit
  // word (the low half of the flags) below V2.1, else the 32-bit word, each
  // under the byte-swap rule.
  uint32_t GetFlags() const;
  void SetFlags(uint32_t flags);

  // The image: the 16-bit word in bytes 0 and 1, or the 32-bit word.
  uint8_t m_flags[4] = {};

private:
  // The product-type-0 layout needs product type 0 and a firmware version.
  void CheckModel() const;
};
