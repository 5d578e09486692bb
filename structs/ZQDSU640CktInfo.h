// The circuit-information tables of a CPU's text display: per circuit of a
// kind (inputs, outputs, output zones; index = position in CktNo order) the
// number of the circuit's label in the circuit label table, 0xFFFF for a
// circuit without a tag, then one 0xFFFF end entry. Label numbers run over
// the kinds in one sequence: tagged inputs, then outputs, then zones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQStruct.h"

class CZQDSU640CktInfo : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQDSU640CktInfo)

public:
  static constexpr int MAX_ENTRIES = 960;
  static constexpr uint16_t NO_LABEL = 0xFFFF;

  void BuildData() override;
  // The labels take the received tables; nothing is written here.
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override;
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // Every entry but the last "no label".
  virtual void Clear();
  // The circuits of the kind that have a label.
  virtual int GetLabelCount() const;
  // The label number of entry `index` (NO_LABEL for none).
  virtual uint16_t GetLabelIndex(int index) const;
  // The table of the kind's circuits ("InputCircuits", ...).
  virtual const char* GetTable() const = 0;

protected:
  CZQDSU640CktInfo() { Clear(); }
  CZQDSU640CktInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                   uint8_t systemType);
  // The limit of the product that bounds the kind.
  virtual int LimitId() const = 0;
  // The tables whose tagged circuits come before this kind's.
  virtual int PrecedingKinds() const = 0;

  uint16_t m_Entries[MAX_ENTRIES];
};

class CZQDSU640IptCktInfo : public CZQDSU640CktInfo {
  ZQ_DECLARE_SERIAL(CZQDSU640IptCktInfo)

public:
  CZQDSU640IptCktInfo() = default;
  CZQDSU640IptCktInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                      uint8_t systemType)
      : CZQDSU640CktInfo(jobId, versionNo, productType, cpuNo, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gDSUIptCktInfo"; }
  CFG_ID GetCfgID() const override { return 207; }
  const char* GetTable() const override { return "InputCircuits"; }

protected:
  int LimitId() const override;
  int PrecedingKinds() const override { return 0; }
};

class CZQDSU640OptCktInfo : public CZQDSU640CktInfo {
  ZQ_DECLARE_SERIAL(CZQDSU640OptCktInfo)

public:
  CZQDSU640OptCktInfo() = default;
  CZQDSU640OptCktInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                      uint8_t systemType)
      : CZQDSU640CktInfo(jobId, versionNo, productType, cpuNo, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gDSUOptCktInfo"; }
  CFG_ID GetCfgID() const override { return 208; }
  const char* GetTable() const override { return "OutputCircuits"; }

protected:
  int LimitId() const override;
  int PrecedingKinds() const override { return 1; }
};

class CZQDSU900OptZnCktInfo : public CZQDSU640CktInfo {
  ZQ_DECLARE_SERIAL(CZQDSU900OptZnCktInfo)

public:
  CZQDSU900OptZnCktInfo() = default;
  CZQDSU900OptZnCktInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                        int32_t firmwareVersion, uint8_t systemType)
      : CZQDSU640CktInfo(jobId, versionNo, productType, cpuNo, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gDSUOptZnCktInfo"; }
  CFG_ID GetCfgID() const override { return 127; }
  const char* GetTable() const override { return "OutputZones"; }

protected:
  int LimitId() const override;
  int PrecedingKinds() const override { return 2; }
};

// The tags of a kind's circuits of the version in CktNo order (each with its
// CktNo); `table` is "InputCircuits", "OutputCircuits" or "OutputZones".
struct SZQCktTag {
  int16_t cktNo;
  std::string tag;
};
std::vector<SZQCktTag> ZQReadCktTags(int16_t jobId, int16_t versionNo, const char* table);
// Writes the tag of circuit `cktNo` of the kind.
void ZQWriteCktTag(int16_t jobId, int16_t versionNo, const char* table, int16_t cktNo, const std::string& tag);
