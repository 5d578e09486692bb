// The hazard-zone correlation list of the older ZQ-6400 panels: one byte
// per input circuit, then one byte per output circuit, bit p set when the
// circuit belongs to the hazard zone at position p among the version's
// hazard zones. Only structure archives hold it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQStruct.h"

class CZQFCUHazCorrs : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUHazCorrs)

public:
  static constexpr CFG_ID FCU_HAZARD_CORRS = 210;
  static constexpr int MAX_ENTRIES = 1194;

  CZQFCUHazCorrs() = default;
  CZQFCUHazCorrs(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, 2, firmwareVersion, systemType) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gFCUHazCorrs"; }
  CFG_ID GetCfgID() const override { return FCU_HAZARD_CORRS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  // The table exists for system types 3 to 7; a record of another read from
  // an archive is refused.
  bool HasImage() const override { return m_nSystemType >= 3 && m_nSystemType <= 7; }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // The position of the hazard zone in ZoneNo order (read once), -1 for none.
  int GetHazardZoneIndex(int zoneNo);
  // The bytes of the input area (the first output circuit's byte).
  int GetInputArea() const;
  uint8_t GetByte(int index) const { return m_Image[index]; }

private:
  int Limit(int limitId) const;

  uint8_t m_Image[MAX_ENTRIES] = {};
  std::vector<int16_t> m_HazardZones;
  bool m_bHazardZonesRead = false;
};
