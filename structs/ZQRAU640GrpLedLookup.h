// The group LED lookup of the remote annunciators of the ZQ-640 family: one
// entry per annunciator LED pair with its kind, the positions of its two
// LEDs tagged with the annunciator code (bits 10-15) and a word that
// depends on the kind: the offset of a group LED's circuit list, a hazard
// zone number, a bypass group's position or a common-control status.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "structs/ZQGrpLedLookupEntry.h"
#include "structs/ZQStruct.h"

class CZQFPURAU640LedCkts;

class CZQRAU640GrpLedLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQRAU640GrpLedLookup)

public:
  static constexpr CFG_ID RAU640_GRP_LED_LKUP = 219;
  static constexpr int STORAGE = 627;
  // LED positions above this cannot be programmed.
  static constexpr int MAX_POSITION = 459;

  CZQRAU640GrpLedLookup() = default;
  // `labels`: the remote LED group labels (a structure with the label table), or none.
  CZQRAU640GrpLedLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType,
                        CZQFPURAU640LedCkts* ckts, CZQStruct* labels)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, systemType), m_pCkts(ckts), m_pLabels(labels) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gRAU640GrpLedLookup"; }
  CFG_ID GetCfgID() const override { return RAU640_GRP_LED_LKUP; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return sizeof(GRP_LED_LOOKUP_ENTRY_640); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // The annunciator code of a CPU: 0 for CPU 8, 2 for CPU type 16, else 1.
  static uint8_t GetAnnunciatorCode(uint8_t cpuNo, uint8_t cpuType);

  // Fills the next entry (kind, positions and code) and passes its label
  // on; the caller sets the entry's word and raises the entry count.
  // `item` names the label's owner for the label table's messages.
  void AddLed(uint8_t ledType, uint16_t first, uint16_t second, const std::string& label, const std::string& item,
              uint8_t code);
  // The group, status and hazard zone LEDs of one annunciator.
  // Returns the entries made for the CPU's own LEDs (the hazard zones not
  // counted).
  int AddLedGroups(uint8_t cpuNo, uint8_t cpuType);
  // The bypass zone LEDs of one annunciator; returns the entries made.
  int AddBypassLeds(uint8_t cpuNo, uint8_t cpuType);
  // The LEDs of the version's hazard zones.
  void AddZoneLeds(uint8_t code);
  // Writes the LEDs of one annunciator back (its first frame's type `frameType`).
  void ExtractLedGroups(uint8_t cpuNo, uint8_t frameType);
  // The annunciator code of the entries that ExtractLedGroups reads for
  // annunciator `cpuNo` whose first frame is of type `frameType`.
  static uint8_t GetFramesCode(uint8_t cpuNo, uint8_t frameType);
  // CZQError 200 of this table when an entry carries an annunciator code
  // none of `codesRead` is: no annunciator reads it, and its LEDs would be
  // lost.
  void RequireCodesRead(const std::set<uint8_t>& codesRead) const;

  // The running number of the LED across the CPU's frames.
  int GetLedPosition(uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo, int16_t ledGrp) const;
  // The frame and LED number of a position; false when no frame holds it.
  bool GetFrameLed(uint8_t cpuNo, int position, uint8_t& frameNo, uint8_t& ledNo) const;

  uint8_t GetKind(int i) const { return m_Entries[i].Kind; }
  uint16_t GetLed1(int i) const { return GetWord(m_Entries[i].Led1); }
  uint16_t GetLed2(int i) const { return GetWord(m_Entries[i].Led2); }
  uint16_t GetValue(int i) const { return GetWord(m_Entries[i].Value); }
  CZQFPURAU640LedCkts* GetCkts() const { return m_pCkts; }
  CZQStruct* GetLabels() const { return m_pLabels; }

private:
  // Sets the word of the entry just filled and raises the entry count.
  void FinishEntry(uint16_t value);
  // Position of the LED, CZQError 307 beyond the last programmable one.
  uint16_t CheckedPosition(uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo, int16_t ledGrp) const;

  GRP_LED_LOOKUP_ENTRY_640 m_Entries[STORAGE] = {};
  CZQFPURAU640LedCkts* m_pCkts = nullptr;
  CZQStruct* m_pLabels = nullptr;
  int32_t m_nCktsIndex = -1;
  int32_t m_nLabelsIndex = -1;
};
