// The lookup table of the bypass groups: one entry per group in group-number
// order with the positions of the group's input and output lists in the
// circuit-list table (byte-swap rule); the entry after the last group
// keeps 0xFFFF, 0xFFFF and closes the table.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCU640GrpBypCkts;

// One bypass group.
struct SCU_GRP_BYP_LOOKUP_ENTRY {
  uint8_t IptIndex[2];
  uint8_t OptIndex[2];
};
static_assert(sizeof(SCU_GRP_BYP_LOOKUP_ENTRY) == 4);

class CZQSCU640GrpBypLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCU640GrpBypLookup)

public:
  static constexpr CFG_ID SCU640_GRP_BYP_LKUP = 212;
  // 64 groups and the closing entry.
  static constexpr int MAX_GRP_BYPASS = 65;
  static constexpr uint16_t NO_LIST = 0xFFFF;

  CZQSCU640GrpBypLookup() = default;
  CZQSCU640GrpBypLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                        int32_t firmwareVersion, uint8_t systemType, CZQSCU640GrpBypCkts* ckts)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pCkts(ckts) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gSCU640GrpBypLookup"; }
  CFG_ID GetCfgID() const override { return SCU640_GRP_BYP_LKUP; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_GRP_BYPASS; }
  int GetEntrySize() const override { return sizeof(SCU_GRP_BYP_LOOKUP_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  CZQSCU640GrpBypCkts* GetCkts() const { return m_pCkts; }
  uint16_t GetIptIndex(int n) const { return GetWord(m_Entries[n].IptIndex); }
  uint16_t GetOptIndex(int n) const { return GetWord(m_Entries[n].OptIndex); }

private:
  CZQSCU640GrpBypCkts& Ckts() const;

  SCU_GRP_BYP_LOOKUP_ENTRY m_Entries[MAX_GRP_BYPASS] = {};
  CZQSCU640GrpBypCkts* m_pCkts = nullptr;
  // The circuit-list table's position in the structure list while it is archived.
  int32_t m_nCktsIndex = -1;
};
