// The proving tables of a ZQ-7000 CPU: per proving group (index =
// ProvingGrp) its output circuit (the relay) and where its two input lists
// start (inputs that must match the relay's state, and those that must not),
// and the pool of those input lists (entry 0 the empty list, identical lists
// stored once).
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFCUProvingIpts : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUProvingIpts)

public:
  static constexpr CFG_ID FCU_PROVING_IPTS = 86;
  static constexpr int MAX_ENTRIES = 250;

  CZQFCUProvingIpts() = default;
  CZQFCUProvingIpts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                    uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gFCUProvingIpts"; }
  CFG_ID GetCfgID() const override { return FCU_PROVING_IPTS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // The group's inputs of a match state as one list; its start, 0 for none.
  uint16_t AddList(int provingGrp, bool matchState);
  // A stored list back as rows of the group.
  void ExtractList(int provingGrp, bool matchState, uint16_t start);

  uint16_t GetCkt(int index) const { return GetWord(m_Image + 2 * index); }

private:
  uint8_t m_Image[MAX_ENTRIES * 2] = {};
};

class CZQFCUProvingCtrl : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUProvingCtrl)

public:
  static constexpr CFG_ID FCU_PROVING_CTRL = 85;
  static constexpr int MAX_ENTRIES = 75;
  static constexpr int ENTRY_SIZE = 6;

  CZQFCUProvingCtrl() = default;
  CZQFCUProvingCtrl(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQFCUProvingIpts* ipts,
                    int32_t firmwareVersion, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pIpts(ipts) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gFCUProvingCtrl"; }
  CFG_ID GetCfgID() const override { return FCU_PROVING_CTRL; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // Word 0 the relay, 1 the matching inputs' list, 2 the others'.
  uint16_t GetWordOf(int provingGrp, int word) const { return GetWord(m_Image + ENTRY_SIZE * provingGrp + 2 * word); }

private:
  CZQFCUProvingIpts* m_pIpts = nullptr;
  int32_t m_nIptsIndex = -1;
  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
};
