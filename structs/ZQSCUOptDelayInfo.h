// The delay timer of each output circuit: the number of the timer in the
// ZQ-640 timer table that delays the output, 0xFF for none; one entry per
// output circuit and one 0xFF end entry.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQTMU640TimerInfo;

class CZQSCUOptDelayInfo : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCUOptDelayInfo)

public:
  static constexpr CFG_ID SCU_OPT_DLY_INF = 243;
  static constexpr int MAX_ENTRIES = 960;
  static constexpr uint8_t NO_DELAY = 0xFF;
  // The number of delay timers the panel has, shown when they run out.
  static constexpr int DELAY_TIMERS = 16;

  CZQSCUOptDelayInfo() = default;
  CZQSCUOptDelayInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                     uint8_t systemType, CZQTMU640TimerInfo* timers)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pTimers(timers) {}

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gSCUOptDlyInfo"; }
  CFG_ID GetCfgID() const override { return SCU_OPT_DLY_INF; }
  // A delayed output for which no timer is free adds a message to the
  // validation list and leaves the table invalid.
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Entries; }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  CZQTMU640TimerInfo* GetTimers() const { return m_pTimers; }

private:
  CZQTMU640TimerInfo& Timers() const;

  uint8_t m_Entries[MAX_ENTRIES] = {};
  CZQTMU640TimerInfo* m_pTimers = nullptr;
  int32_t m_nTimersIndex = -1;
};
