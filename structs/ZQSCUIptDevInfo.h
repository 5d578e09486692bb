// Which device sits behind each input circuit: one device entry per CktNo
// (DevType, loop and address). This class holds the layout of product type 0.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQDevInfoEntry.h"
#include "structs/ZQStruct.h"

class CSetLoopConfig;
class CZQDatabase;

// The first circuit of a job version (input or output) from `fromCktNo` on
// that the device tables' join leaves out, and the field that names a row
// the reference tables lack (its loop, loop type, device type, process type
// or switch); -1 when the join holds every one. A circuit the join left out
// would be left out of the table without a word.
int ZQUnjoinedCircuit(CZQDatabase& db, bool output, int16_t jobID, int16_t versionNo, int fromCktNo,
                      std::string& field);

class CZQSCUIptDevInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUIptDevInfo)

public:
  static constexpr CFG_ID SCU_IPT_DEV_INF = 39;
  static constexpr int MAX_ENTRIES = 1500;

  CZQSCUIptDevInfo() = default;
  CZQSCUIptDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                   uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gSCUIptDevInfo"; }
  CFG_ID GetCfgID() const override { return SCU_IPT_DEV_INF; }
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

  uint16_t GetDevType(int index) const { return GetWord(m_Entries[index].m_DevType); }
  uint16_t GetAddrWord(int index) const { return GetWord(m_Entries[index].m_Addr); }

protected:
  // The ZQ-640 form: no loop-type and firmware checks, the 12-bit layout
  // for product types 2 to 6, and the end entry.
  bool Is640() const { return m_b640; }
  // The limit of the product within the array.
  int LimitEntries() const;
  // The address word of a circuit, and its loop and address back.
  uint16_t AddrWord(int devType, int loopNo, int devAddr) const;
  void SplitAddr(int devType, uint16_t word, int& loopNo, int& devAddr) const;

  SSCUDevInfoEntry m_Entries[MAX_ENTRIES] = {};
  bool m_b640 = false;
  // Read from a panel, whose loop table (extracted first) holds every loop
  // the panel polls: a device on a loop it lacks is a damaged table, refused
  // naming it. A table of a job archive may name such a loop; Import Job
  // leaves those circuits out after the extraction.
  bool m_bFromPanel = false;
};

// The extraction of a device table read from a panel: CZQError
// ZQERR_EXTRACT_INVALID_ENTRY naming `table` and entry `entry` when the
// device of type `devType` stands on loop `loopNo`, which the version's
// [LoopConfig] rows `loops` lack (a switch input of the panel is on no loop).
void ZQRequirePanelLoop(const CZQStruct* table, CSetLoopConfig& loops, int entry, int devType, int loopNo);
