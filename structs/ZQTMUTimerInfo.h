// The timer table of the panel's timer unit: one entry per timer number,
// the task that runs it and its duration. This is the product-type-0 form;
// its size depends on the firmware (33 timers below V2.1, 43 from V2.1).
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// One timer: the owning task (0xFF = none) and the duration (0xFFFF = none,
// byte-swap rule).
struct STMUTimerEntry {
  uint8_t m_Owner;
  uint8_t m_Value[2];
};
static_assert(sizeof(STMUTimerEntry) == 3);

class CZQTMUTimerInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQTMUTimerInfo)

public:
  static constexpr CFG_ID TMU_TIMER_INFO = 49;
  static constexpr int MAX_TIMERS_PRE_V21 = 33;
  static constexpr int MAX_TIMERS = 43;
  static constexpr int32_t FIRMWARE_V21 = 0x02010000;
  static constexpr uint8_t NO_OWNER = 0xFF;
  static constexpr uint16_t NO_VALUE = 0xFFFF;

  CZQTMUTimerInfo() = default;
  CZQTMUTimerInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                  uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gTMUCfgTimerInfo"; }
  CFG_ID GetCfgID() const override { return TMU_TIMER_INFO; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override;
  // Every build gives every timer of the firmware.
  int GetLeastEntries() const override { return GetMaxEntries(); }
  int GetEntrySize() const override { return sizeof(STMUTimerEntry); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }
  // The size of the table depends on the firmware version: it must be set.
  void CheckRecordHeader() const override { RequireFirmware(); }

  // The owner and the value (byte-swap rule undone) of timer n.
  uint8_t GetOwner(int n) const { return m_Entries[n].m_Owner; }
  uint16_t GetValue(int n) const { return GetWord(m_Entries[n].m_Value); }

protected:
  // Every entry of the image (owner, value).
  void Preset(uint8_t owner, uint16_t value);
  void SetEntry(int n, uint8_t owner, uint16_t value);
  void SetValue(int n, uint16_t value) { PutWord(m_Entries[n].m_Value, value); }
  // The order checks of the [Options] timers; CZQError ZQERR_INVALID_VALUE when one fails.
  void CheckTimers(int16_t autoGATm, int16_t autoSigSilTm, int16_t sigSilInhibTm) const;
  // The dump's heading and one line per entry for `count` entries.
  void DumpEntries(CZQDumpFile& dc, const char* heading, int count) const;
  bool IsFromV21() const;

  STMUTimerEntry m_Entries[MAX_TIMERS] = {};
};
