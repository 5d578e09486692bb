// The group label tables of a CPU's text display: LED groups, remote
// annunciator LED groups and bypass groups, 15 characters and a NUL each.
// The entry after the last label stays empty, so the count is always the
// labels plus one. The LED and remote LED group tables are filled by the
// group LED lookups as they build (AddLabel); the bypass table builds its
// own from the version's bypass groups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQLedGrpLabelTable.h"
#include "structs/ZQStruct.h"

class CZQDSU640LEDGrpLabels : public CZQCPUStruct, public IZQLedGrpLabelTable {
  ZQ_DECLARE_SERIAL(CZQDSU640LEDGrpLabels)

public:
  static constexpr int MAX_ENTRIES = 627;
  static constexpr int ENTRY_SIZE = 16;
  static constexpr int MAX_LABEL = 15;

  CZQDSU640LEDGrpLabels() { m_nEntries = 1; }
  CZQDSU640LEDGrpLabels(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, systemType) {
    m_nCPUNo = cpuNo;
    m_nEntries = 1;
  }

  std::string GetName() const override { return "gDSULedGrpLabels"; }
  CFG_ID GetCfgID() const override { return 223; }
  // The labels were added by the lookups: marks the table valid.
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  int GetMaxEntries() const override { return 65; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // Appends one label, cut to 15 characters; a longer label is kept with its
  // item among the table's cut labels.
  void AddLabel(const std::string& text, const std::string& item) override;
  // The label text of an entry. A panel's table read back holds its labels
  // before the end entry, each closed by its NUL within the entry: an index
  // at or past the end entry is refused (214), a label of 16 characters
  // (200, naming the table); CZQError 223 when it has no text form.
  std::string GetLabel(int index) const override;

  struct SCutLabel {
    std::string item;   // "LED Group 7", "Bypass Group 3", "Hazard Zone 2"
    std::string label;  // as the job holds it
  };
  // The labels the table cut since it was last emptied, in the order added.
  const std::vector<SCutLabel>& GetCutLabels() const { return m_cutLabels; }
  // One warning for the labels the group label tables of a built set cut,
  // naming each label with its item; a label named before in this program
  // run is not named again. Nothing is shown when no label is left to name.
  static void WarnCutLabels(const CZQStructList& structs);

protected:
  // Empties the table: only the end entry.
  void ClearLabels();
  // A table read from a panel: its end entry must be empty, as every build
  // leaves it (a text there is a label no group shows); CZQError 202.
  void CheckEndEntry() const;
  // The text of an entry up to its NUL, without the checks of GetLabel.
  std::string EntryText(int index) const;

  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
  std::vector<SCutLabel> m_cutLabels;
};

class CZQDSU640RemLEDGrpLabels : public CZQDSU640LEDGrpLabels {
  ZQ_DECLARE_SERIAL(CZQDSU640RemLEDGrpLabels)

public:
  CZQDSU640RemLEDGrpLabels() = default;
  using CZQDSU640LEDGrpLabels::CZQDSU640LEDGrpLabels;

  std::string GetName() const override { return "gDSURemLedGrpLabels"; }
  CFG_ID GetCfgID() const override { return 240; }
  int GetMaxEntries() const override;
};

class CZQDSU640BypGrpLabels : public CZQDSU640LEDGrpLabels {
  ZQ_DECLARE_SERIAL(CZQDSU640BypGrpLabels)

public:
  CZQDSU640BypGrpLabels() = default;
  using CZQDSU640LEDGrpLabels::CZQDSU640LEDGrpLabels;

  std::string GetName() const override { return "gDSUBypassGrpLabels"; }
  CFG_ID GetCfgID() const override { return 241; }
  // The tags of the version's bypass groups in BypGrpNo order.
  void BuildData() override;
  // Label k becomes the tag of bypass group k + 1.
  void ExtractData() override;
};
