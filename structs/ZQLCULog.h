// The log of one loop controller, only read from a panel: three attempt
// counters and five error counts (22 bytes, one entry).
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQLCULog : public CZQLoopStruct {
  ZQ_DECLARE_SERIAL(CZQLCULog)

public:
  static constexpr CFG_ID BASE_ID = 168;
  static constexpr int ENTRY_SIZE = 22;

  // The entry as the panel holds it (no padding: byte offsets 0 to 21).
  struct LCU_LOG_ENTRY {
    uint8_t Attempt[3][4];
    uint8_t ErrorPW[5][2];
  };
  static_assert(sizeof(LCU_LOG_ENTRY) == ENTRY_SIZE);

  CZQLCULog() = default;
  CZQLCULog(int16_t jobId, int16_t versionNo, int cpuNo, int loopIndex, int loopNo, int32_t firmwareVersion);

  std::string GetName() const override { return "gLCULog"; }
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(BASE_ID + m_nLoopIndex); }
  // Only received: building, extracting and dumping it are internal errors.
  void BuildData() override;
  void ExtractData() override;
  bool IsPanelState() const override { return true; }
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(&m_log); }
  int GetMaxEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_log; }
  // Nothing is sent.
  void SendData(IZQStructLink& link, int cpu = NO_CPU, CZQDlgAbort* dlg = nullptr) override;
  // The counters one per line.
  void HexDump(IZQTextSink& sink) const override;

  uint32_t GetAttempt(int n) const { return GetDWord(m_log.Attempt[n]); }
  uint16_t GetErrorPW(int n) const { return GetWord(m_log.ErrorPW[n - 1]); }

private:
  LCU_LOG_ENTRY m_log = {};
};
