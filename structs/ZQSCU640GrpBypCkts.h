// The circuit lists of the bypass groups: for each group its input list and
// its output list, stored back to back, each closed by an end entry
// (0xFFFF, byte-swap rule). The lookup table of the groups appends and
// reads the lists.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// One circuit number of a list.
struct CKT_NO {
  uint8_t CktNo[2];
};
static_assert(sizeof(CKT_NO) == 2);

class CZQSCU640GrpBypCkts : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCU640GrpBypCkts)

public:
  static constexpr CFG_ID SCU640_GRP_BYP_CKTS = 213;
  static constexpr int STORAGE = 1020;
  static constexpr uint16_t END_OF_LIST = 0xFFFF;

  CZQSCU640GrpBypCkts() = default;
  CZQSCU640GrpBypCkts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, systemType) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gSCU640GrpBypCkts"; }
  CFG_ID GetCfgID() const override { return SCU640_GRP_BYP_CKTS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Ckts); }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return sizeof(CKT_NO); }
  size_t GetImageCapacity() const override { return sizeof m_Ckts; }

  // Append the input (output) circuits of bypass group `bypGrpNo` as a new
  // list closed by its end entry; return the list's index.
  int AddIptCkts(int16_t bypGrpNo);
  int AddOptCkts(int16_t bypGrpNo);
  // Add the circuits of the list at `index` to bypass group `bypGrpNo`.
  // CZQError ZQERR_PAST_END when the list runs past the entries received
  // without its end entry; ZQERR_EXTRACT_INVALID_OFFSET at a circuit the
  // version lacks or one the list names twice.
  void ExtractIptCkts(int16_t bypGrpNo, int index) const;
  void ExtractOptCkts(int16_t bypGrpNo, int index) const;

  uint16_t GetCkt(int n) const { return GetWord(m_Ckts[n].CktNo); }

private:
  template <class Set>
  int AddCkts(int16_t bypGrpNo);
  template <class Set, class Circuits>
  void ExtractCkts(int16_t bypGrpNo, int index) const;
  // CZQError ZQERR_BYPASS_GROUP_LIMIT unless one more entry fits.
  void CheckRoom() const;

  CKT_NO m_Ckts[STORAGE] = {};
};
