// The panel's output-zone table: one device entry per output zone of the
// version, written like an output circuit on a pseudo loop (loop 255, the low
// byte of the zone's address). Indexed by the zone's CktNo.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQDevInfoEntry.h"
#include "structs/ZQStruct.h"

class CZQSCUOptZnInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUOptZnInfo)

public:
  static constexpr CFG_ID SCU_OPT_ZN_INF = 126;
  static constexpr int MAX_ENTRIES = 959;

  CZQSCUOptZnInfo() = default;
  CZQSCUOptZnInfo(int16_t jobId, int16_t versionNo, uint16_t productType, CZQStruct* related,
                  int32_t firmwareVersion, uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pRelated(related) {}

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gSCUOptZnInfo"; }
  CFG_ID GetCfgID() const override { return SCU_OPT_ZN_INF; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override;
  int GetLeastEntries() const override { return EndEntries(); }
  int GetEntrySize() const override { return sizeof(SSCUDevInfoEntry); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  CZQStruct* GetRelated() const { return m_pRelated; }
  uint16_t GetDevType(int index) const { return GetWord(m_Entries[index].m_DevType); }
  uint16_t GetAddrWord(int index) const { return GetWord(m_Entries[index].m_Addr); }

protected:
  CZQSCUOptZnInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                  uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

  // The limit of the product that bounds the table, within the array.
  int LimitEntries(int limitId, int extra) const;
  // The address word of a zone at `devAddr`, and the address back from one.
  virtual uint16_t AddrWord(int16_t devAddr) const { return static_cast<uint16_t>(0xFF00 | (devAddr & 0xFF)); }
  virtual int16_t AddrOf(uint16_t word) const { return static_cast<int16_t>(word & 0xFF); }
  // The entries that follow the zones: the 640 form's end entry.
  virtual int EndEntries() const { return 0; }

  SSCUDevInfoEntry m_Entries[MAX_ENTRIES] = {};
  CZQStruct* m_pRelated = nullptr;
  int32_t m_nRelatedIndex = -1;
};
