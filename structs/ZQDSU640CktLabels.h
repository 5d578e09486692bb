// The circuit label table of a CPU's text display: the tags of the tagged
// circuits (inputs, outputs and, in the 900 form, output zones), 40
// characters and a NUL each, in the order of the label numbers of the
// circuit-information tables, then one empty end entry when there is room
// for it. It is sized for the product's largest table; a job with more
// tagged circuits and zones is refused.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQDSU640CktInfo;

class CZQDSU640CktLabels : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQDSU640CktLabels)

public:
  static constexpr CFG_ID DSU_CKT_LABELS = 206;
  static constexpr int MAX_ENTRIES = 1913;  // the largest circuit count plus the end entry
  static constexpr int ENTRY_SIZE = 41;

  CZQDSU640CktLabels() = default;
  CZQDSU640CktLabels(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType,
                     CZQDSU640CktInfo* inputs, CZQDSU640CktInfo* outputs)
      : CZQDSU640CktLabels(jobId, versionNo, productType, cpuNo, systemType, inputs, outputs, nullptr, 2) {}

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gDSUCktLabels"; }
  CFG_ID GetCfgID() const override { return DSU_CKT_LABELS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  int GetMaxEntries() const override;
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // The label of entry `index` as the program's text (CZQError 223 when it has none).
  std::string GetLabel(int index) const;

protected:
  CZQDSU640CktLabels(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType,
                     CZQDSU640CktInfo* inputs, CZQDSU640CktInfo* outputs, CZQDSU640CktInfo* zones, int refs);
  // The number of circuit-information tables referenced (2 or 3).
  virtual int RefCount() const { return 2; }

  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
  CZQDSU640CktInfo* m_pInfo[3] = {};
  int32_t m_nInfoIndex[3] = {-1, -1, -1};
};

class CZQDSU900CktLabels : public CZQDSU640CktLabels {
  ZQ_DECLARE_SERIAL(CZQDSU900CktLabels)

public:
  CZQDSU900CktLabels() = default;
  CZQDSU900CktLabels(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType,
                     CZQDSU640CktInfo* inputs, CZQDSU640CktInfo* outputs, CZQDSU640CktInfo* zones)
      : CZQDSU640CktLabels(jobId, versionNo, productType, cpuNo, systemType, inputs, outputs, zones, 3) {}

protected:
  int RefCount() const override { return 3; }
};
