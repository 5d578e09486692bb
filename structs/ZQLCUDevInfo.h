// The device table of a CP-protocol loop: one 4-byte entry per device
// address with the circuit word (circuit number, LED-off bit 14, output
// bit 15) and the day and night sensitivity levels of the device. The CP
// table of loop 1 also checks the DAVO polling load of the version's loops.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "structs/ZQStruct.h"
#include "structs/ZQDumpText.h"

class CSetInputCircuits;
class CSetOutputCircuits;

#pragma pack(push, 1)
struct LCU_DEVINFO_ENTRY_CP {
  uint8_t m_CktNo[2];
  uint8_t m_DaySens;
  uint8_t m_NightSens;
};
#pragma pack(pop)
static_assert(sizeof(LCU_DEVINFO_ENTRY_CP) == 4);

// Every loop device table has one entry an address: a device at an address
// that another device of the table's protocol took already (another
// program's row) would take its place, and the panel would never hear of the
// first. When `taken`: CZQError ZQERR_INVALID_VALUE naming the table and the
// address ("DevAddr %d of two devices").
void ZQRequireFreeAddress(const CZQStruct* table, int devAddr, bool taken);

class CZQLCUDevInfo : public CZQLoopStruct {
  ZQ_DECLARE_SERIAL(CZQLCUDevInfo)

public:
  static constexpr CFG_ID HLU0_DEVINFO = 152;
  static constexpr int STORAGE = 241;
  static constexpr uint16_t NO_CIRCUIT = 0x3FFF;
  static constexpr uint16_t CIRCUIT_MASK = 0x3FFF;
  static constexpr uint16_t LED_OFF = 0x4000;
  static constexpr uint16_t OUTPUT = 0x8000;
  // The poll constant above which the DAVO loops are too busy.
  static constexpr double MAX_POLL_CONSTANT = 1982.0;

  CZQLCUDevInfo() = default;
  CZQLCUDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t loopIndex,
                uint8_t loopNo, int32_t firmwareVersion);

  std::string GetName() const override { return "gLCUDevInfoCP"; }
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(HLU0_DEVINFO + m_nLoopIndex); }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return sizeof(LCU_DEVINFO_ENTRY_CP); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // Warns (message 1363) when a DAVO loop of the version polls too many
  // devices; never stops the build.
  void CheckClipScanTime();
  // The poll constant of one DAVO loop.
  double CalcClipPollConstant(uint8_t loopNo, int16_t apStartAddr);

  uint16_t GetCircuitWord(int n) const { return GetWord(m_Entries[n].m_CktNo); }
  bool HoldsNoCircuit() const override;
  // An entry per address of the loop.
  int GetLeastEntries() const override { return GetMaxEntries(); }
  // The limits are asked with the open job's system type.
  void CheckRecordHeader() const override;
  uint8_t GetDaySens(int n) const { return m_Entries[n].m_DaySens; }
  uint8_t GetNightSens(int n) const { return m_Entries[n].m_NightSens; }
  void SetEntry(int n, uint16_t circuitWord, uint8_t day, uint8_t night);

protected:
  // The refusal of entry `at` where this table and a circuit's row part:
  // either table may be at fault, so it names both (the row came from the
  // circuit device table of the circuit's kind).
  CZQError Disagreement(bool output, int at, int code = ZQERR_EXTRACT_INVALID_OFFSET) const;
  // Limit 51 of the product, with the system type of the open job; never
  // more than `storage` entries.
  int GetDeviceLimit(int storage) const;
  // The trace line of every build of a loop device table.
  void TraceBuild() const;
  // The address of a device of the table's protocol, whose entry is one of
  // the first `entries` (their circuit words from `circuitWord`): one below
  // 0 or past them is refused (ZQERR_INVALID_VALUE "DevAddr"), and so is one
  // a device took already (ZQRequireFreeAddress).
  void CheckDeviceAddr(int16_t devAddr, int entries, const std::function<uint16_t(int)>& circuitWord) const;
  // The comment of entry `n` in the C-source text.
  static const char* EntryComment(int n) { return n < 100 ? "  // Sensor %d" : "  // Module %d"; }
  // Appends the comment of entry n as EntryComment(n) formats it.
  static void AppendEntryComment(std::string& out, int n) {
    out += n < 100 ? "  // Sensor " : "  // Module ";
    ZQAppendInt(out, n);
  }
  // Every device of `family` (the high byte of its type) on loop `loopNo`
  // is named at its address among the first `entries` entries, whose
  // circuit words `circuitWord` gives: a Disagreement naming the address
  // otherwise (ZQERR_PAST_END for one past them).
  void CheckPolled(uint8_t loopNo, int family, int entries, const std::function<uint16_t(int)>& circuitWord) const;
  // The head of the dump: the loop's line, the declaration and its bound.
  void DumpHead(CZQDumpFile& dc, const char* declaration, const char* bound) const;

private:
  // The loop whose devices the received table names: this one, or, for a
  // loop without devices of the protocol, the loop of another type on the
  // same CPU that shares the table's id.
  uint8_t OwnerLoop(int entries, CSetInputCircuits& inputs, CSetOutputCircuits& outputs) const;

  LCU_DEVINFO_ENTRY_CP m_Entries[STORAGE] = {};
};
