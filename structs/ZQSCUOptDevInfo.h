// Which device sits behind each output circuit: one device entry per CktNo
// (DevType, loop and address). This class holds the layout of product type 0.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQDevInfoEntry.h"
#include "structs/ZQStruct.h"

class CZQSCUOptProcessInfo;

class CZQSCUOptDevInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUOptDevInfo)

public:
  static constexpr CFG_ID SCU_OPT_DEV_INF = 40;
  static constexpr int MAX_ENTRIES = 959;

  CZQSCUOptDevInfo() = default;
  CZQSCUOptDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, CZQSCUOptProcessInfo* processInfo,
                   int32_t firmwareVersion, uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pProcessInfo(processInfo) {}

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gSCUOptDevInfo"; }
  CFG_ID GetCfgID() const override { return SCU_OPT_DEV_INF; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return sizeof(SSCUDevInfoEntry); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }
  using CZQStruct::ReceiveData;
  // The table as a panel holds it (see m_bFromPanel).
  void ReceiveData(IZQStructLink& link, int firstEntry, int maxEntries, CZQDlgAbort* dlg) override;

  CZQSCUOptProcessInfo* GetProcessInfo() const { return m_pProcessInfo; }
  uint16_t GetDevType(int index) const { return GetWord(m_Entries[index].m_DevType); }
  uint16_t GetAddrWord(int index) const { return GetWord(m_Entries[index].m_Addr); }

protected:
  bool Is640() const { return m_b640; }
  // Every dual-address device has both its input and its output circuit,
  // after the outputs are extracted; CZQError naming both tables if not.
  void CheckDualAddresses() const;
  int LimitEntries() const;

  SSCUDevInfoEntry m_Entries[MAX_ENTRIES] = {};
  CZQSCUOptProcessInfo* m_pProcessInfo = nullptr;
  int32_t m_nProcessInfoIndex = -1;
  bool m_b640 = false;
  // Read from a panel: every device stands on a loop of the panel's loop
  // table, as for the input table (CZQSCUIptDevInfo::m_bFromPanel).
  bool m_bFromPanel = false;
};
