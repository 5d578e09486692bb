// The manual-control tables of a ZQ-7000 CPU: the group table (type, flags
// and the CPU of a type-0 group's switch), the lookup of where each group's
// circuit lists start for each of its three states, and the pool of those
// lists (circuit numbers, each list ended by 0xFFFF, identical lists stored
// once, entry 0 the empty list). The group table fills the lookup, which
// fills the pool; extraction reads them back the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQStruct.h"

class CZQFCUManCtrlCkts : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUManCtrlCkts)

public:
  static constexpr CFG_ID FCU_MANCTRL_CKTS = 84;
  static constexpr int MAX_ENTRIES = 4000;

  CZQFCUManCtrlCkts() = default;
  CZQFCUManCtrlCkts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                    uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gFCUManCtrlCkts  "; }
  CFG_ID GetCfgID() const override { return FCU_MANCTRL_CKTS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // The group's circuits of a state as one list; its start, 0 for none.
  uint16_t AddInputList(int ctrlGrp, int state);
  uint16_t AddOutputList(int ctrlGrp, int state, bool turnOn);
  // A stored list back as rows of the group.
  void ExtractInputs(int ctrlGrp, int state, uint16_t start);
  void ExtractOutputs(int ctrlGrp, int state, uint16_t start, bool turnOn);

  uint16_t GetCkt(int index) const { return GetWord(m_Image + 2 * index); }

private:
  uint16_t AddList(const std::vector<int16_t>& ckts, std::vector<uint16_t>& starts);
  // The circuits of a stored list from `start`; CZQError 210 past the table.
  std::vector<int16_t> ReadList(uint16_t start) const;

  uint8_t m_Image[MAX_ENTRIES * 2] = {};
  std::vector<uint16_t> m_InputStarts;
  std::vector<uint16_t> m_OutputStarts;
};

class CZQFCUManCtrlLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUManCtrlLookup)

public:
  static constexpr CFG_ID FCU_MANCTRL_LOOKUP = 83;
  static constexpr int MAX_ENTRIES = 300;
  static constexpr int ENTRY_SIZE = 18;

  CZQFCUManCtrlLookup() = default;
  CZQFCUManCtrlLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQFCUManCtrlCkts* ckts,
                      int32_t firmwareVersion, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pCkts(ckts) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gFCUManCtrlLookup"; }
  CFG_ID GetCfgID() const override { return FCU_MANCTRL_LOOKUP; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  void AddGroup(int ctrlGrp);
  void ExtractGroup(int ctrlGrp);
  uint16_t GetStart(int ctrlGrp, int word) const { return GetWord(m_Image + ENTRY_SIZE * ctrlGrp + 2 * word); }

private:
  CZQFCUManCtrlCkts& Ckts() const;

  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
  CZQFCUManCtrlCkts* m_pCkts = nullptr;
  int32_t m_nCktsIndex = -1;
};

class CZQFCUManCtrlInfo : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUManCtrlInfo)

public:
  static constexpr CFG_ID FCU_MANCTRL_INFO = 82;
  static constexpr int MAX_ENTRIES = 300;
  static constexpr int ENTRY_SIZE = 3;

  CZQFCUManCtrlInfo() = default;
  CZQFCUManCtrlInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                    CZQFCUManCtrlLookup* lookup, int32_t firmwareVersion, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pLookup(lookup) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gFCUManCtrlInfo"; }
  CFG_ID GetCfgID() const override { return FCU_MANCTRL_INFO; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  const uint8_t* GetEntry(int index) const { return m_Image + ENTRY_SIZE * index; }

private:
  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
  CZQFCUManCtrlLookup* m_pLookup = nullptr;
  int32_t m_nLookupIndex = -1;
};
