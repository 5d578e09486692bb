// The group LED lookup of the ZQ-640 main panel: per group LED its kind,
// its two LED indexes and the offset of its circuit list in the main
// panel's group LED circuit lists. The build starts it empty; the LED
// lookup, which numbers the LEDs, adds the main panel's group LEDs to it
// (AddGroupLed). A table read from a panel is written back by the LED
// lookup's extraction.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQGrpLedLookupEntry.h"
#include "structs/ZQStruct.h"

class IZQLedGrpLabelTable;

class CZQFPU640GrpLedLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFPU640GrpLedLookup)

public:
  static constexpr CFG_ID FPU640_GRP_LED_LKUP = 217;
  static constexpr int MAX_ENTRIES = 65;

  CZQFPU640GrpLedLookup() = default;
  // `labels`: the LED group labels (a structure with the label table), or none.
  CZQFPU640GrpLedLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                        int32_t firmwareVersion, uint8_t systemType, CZQStruct* labels)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pLabels(labels) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gFPU640GrpLedLookup"; }
  CFG_ID GetCfgID() const override { return FPU640_GRP_LED_LKUP; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  // A record of no firmware version is none the set makes.
  bool HasImage() const override { return m_nFirmwareVersion != NO_FIRMWARE; }
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return sizeof(GRP_LED_LOOKUP_ENTRY_640); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // Makes group A (the LED type of the entry's kind, the entry's label as
  // tag) and group B (LED type 10) in the job version; gives them with the
  // entry's two LED indexes.
  void GetGroupLedEntry(int index, int16_t& grpA, uint16_t& ledA, int16_t& grpB, uint16_t& ledB) const;
  uint16_t GetCktListOffset(int index) const { return GetWord(m_Entries[index].Value); }
  // The LED index of the first LED of entry `index`.
  uint16_t GetFirstLed(int index) const { return GetWord(m_Entries[index].Led1); }
  // Appends the group LED of a group of `ledType` (88 to 93) shown on the
  // LEDs of indexes `ledA` and `ledB`, with the offset of its circuit list,
  // and its label to the LED group labels. Not valid: CZQError 213; a full
  // table: CZQError 210.
  void AddGroupLed(uint8_t ledType, uint16_t ledA, uint16_t ledB, uint16_t cktList, const std::string& label,
                   const std::string& item);
  CZQStruct* GetLabels() const { return m_pLabels; }

private:
  GRP_LED_LOOKUP_ENTRY_640 m_Entries[MAX_ENTRIES] = {};
  CZQStruct* m_pLabels = nullptr;
  int32_t m_nLabelsIndex = -1;
};
