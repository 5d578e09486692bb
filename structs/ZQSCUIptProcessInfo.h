// How the panel processes each input circuit: one byte per CktNo (bits 0-3
// ProcessType, bit 4 Silenceable, bit 5 two-stage or positive alarm
// sequence, bit 6 coded, bit 7 EnableRqd); 0xFF for no circuit.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUFeatureFlags;

class CZQSCUIptProcessInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUIptProcessInfo)

public:
  static constexpr CFG_ID SCU_IPT_PROC_INF = 36;
  static constexpr int MAX_ENTRIES = 1500;
  static constexpr uint8_t NO_ENTRY = 0xFF;
  static constexpr uint8_t PROCESS_TYPE = 0x0F;
  static constexpr uint8_t SILENCEABLE = 0x10;
  static constexpr uint8_t SECOND_STAGE = 0x20;
  static constexpr uint8_t CODED = 0x40;
  static constexpr uint8_t ENABLE_RQD = 0x80;

  CZQSCUIptProcessInfo() = default;
  CZQSCUIptProcessInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                       uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gSCUIptProcessInfo"; }
  CFG_ID GetCfgID() const override { return SCU_IPT_PROC_INF; }
  void BuildData() override;
  // Needs the feature flags of the same structure set (SetFeatureFlags):
  // the two-stage bit is read back through them.
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // The feature-flag table of the structure set the image was read with.
  void SetFeatureFlags(const CZQSCUFeatureFlags* flags) { m_pFeatureFlags = flags; }

protected:
  // The entries after the circuits: the 640 form's end entry.
  virtual int EndEntries() const { return 0; }

  uint8_t m_Entries[MAX_ENTRIES] = {};
  const CZQSCUFeatureFlags* m_pFeatureFlags = nullptr;
};

// Whether a system type belongs to the structure's product type; the image
// of a table whose system type does not is refused.
bool ZQSystemTypeFits(uint16_t productType, int32_t firmwareVersion, uint8_t systemType);
