// The circuit table of one I/O loop: one entry per physical circuit of the
// loop's adders, adder by adder, with the circuit's kind, number, channel,
// adder code and index on its adder. The ZQ-7000 and the ZQ-640 forms
// differ in how many entries they send and in how they are built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQStruct.h"

// One physical circuit (the circuit number by the byte-swap rule).
struct IOU_DEVINFO_ENTRY {
  uint8_t Kind;
  uint8_t CktNo[2];
  uint8_t Channel;
  uint8_t Adder;
  uint8_t Index;
};
static_assert(sizeof(IOU_DEVINFO_ENTRY) == 6);

class CZQIOUDevInfo : public CZQLoopStruct {
  ZQ_DECLARE_SERIAL(CZQIOUDevInfo)

public:
  // IOU0_DEVINFO to IOU3_DEVINFO: this id plus the loop index.
  static constexpr CFG_ID IOU0_DEVINFO = 128;
  static constexpr int IOU_MAX_CKTS = 68;
  static constexpr uint8_t KIND_INPUT = 32;
  static constexpr uint8_t KIND_OUTPUT = 33;
  static constexpr uint8_t NO_KIND = 0xFF;
  static constexpr uint16_t NO_CKT = 0xFFFF;

  CZQIOUDevInfo() = default;
  CZQIOUDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t loopIndex,
                uint8_t loopNo)
      : CZQLoopStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
    m_nLoopIndex = loopIndex;
    m_nLoopNo = loopNo;
  }

  std::string GetName() const override { return "gIOUDevInfo"; }
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(IOU0_DEVINFO + m_nLoopIndex); }
  void BuildData() override;
  // The circuits are written back by the circuit tables of the CPU.
  void ExtractData() override {}
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return IOU_MAX_CKTS; }
  int GetLeastEntries() const override { return GetMaxEntries(); }
  int GetEntrySize() const override { return sizeof(IOU_DEVINFO_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  const IOU_DEVINFO_ENTRY& GetEntry(int n) const { return m_Entries[n]; }
  uint16_t GetCktNo(int n) const { return GetWord(m_Entries[n].CktNo); }
  bool HoldsNoCircuit() const override;

protected:
  // One adder of the loop with the circuits of its type.
  struct Adder {
    int adderNo;
    bool output;
    int cktCount;
  };
  // The loop's circuits of the I/O device types by device address.

  // Steps shared by the forms: presets, the loop's adders checked for
  // gapless numbering from 0, and its circuits.
  std::vector<Adder> BeginBuildCkts();
  // The circuit at physical circuit `physical` of the adder's kind;
  // CZQError ZQERR_CLASS_DATA when the loop has none there.
  uint16_t FindCkt(bool output, int physical) const;
  // CZQError ZQERR_CLASS_DATA (and an assertion failure) when entry `index` lies past
  // the table.
  void CheckCktIndex(int index) const;
  void SetEntry(int index, bool output, uint16_t cktNo, int channel, int adderCode, int cktIndex);

  IOU_DEVINFO_ENTRY m_Entries[IOU_MAX_CKTS] = {};
  // Filled while the table is built.
  std::vector<std::pair<int, uint16_t>> m_inputs, m_outputs;
};

class CZQIOU7000DevInfo : public CZQIOUDevInfo {
  ZQ_DECLARE_SERIAL(CZQIOU7000DevInfo)

public:
  CZQIOU7000DevInfo() = default;
  CZQIOU7000DevInfo(int16_t jobId, int16_t versionNo, uint8_t cpuNo, uint8_t loopIndex, uint8_t loopNo)
      : CZQIOUDevInfo(jobId, versionNo, 0, cpuNo, loopIndex, loopNo) {}
};

class CZQIOU640DevInfo : public CZQIOUDevInfo {
  ZQ_DECLARE_SERIAL(CZQIOU640DevInfo)

public:
  static constexpr int MAX_CKTS_640 = 4;

  CZQIOU640DevInfo() = default;
  CZQIOU640DevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t loopIndex,
                   uint8_t loopNo)
      : CZQIOUDevInfo(jobId, versionNo, productType, cpuNo, loopIndex, loopNo) {}

  void BuildData() override;
  // The circuits are written back by the circuit tables; each entry of loop
  // 0 must name the circuit a build finds at its physical circuit.
  void ExtractData() override;
  int GetMaxEntries() const override { return MAX_CKTS_640; }
};
