// The circuit display tables of a ZQ-7000 CPU: per input or output circuit
// (index = CktNo) the message number of the text the display shows or,
// for a circuit of a display group, the group's number. Up to firmware V2.7
// an entry is one 16-bit word (bit 15 marks a group, 0xFFFF nothing to
// show); from V2.8 on a flag byte and a 16-bit number.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQDSUMessages;
class CZQDSUGrpInfo;

class CZQDSUIODispInfo : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQDSUIODispInfo)

public:
  static constexpr int IMAGE_BYTES = 4500;

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override;
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  void ClearEntries();
  void SetEntry(int cktNo, uint16_t number, bool group);
  uint16_t GetMsgIndex(int cktNo) const;
  bool IsGroupEntry(int cktNo) const;
  std::string FormatEntry(int cktNo) const;

protected:
  CZQDSUIODispInfo() = default;
  CZQDSUIODispInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQDSUMessages* messages,
                   CZQDSUGrpInfo* groups, int32_t firmwareVersion, uint8_t systemType);

  // Inputs or outputs: the circuit table, the display assignment table and the limit.
  virtual bool IsInput() const = 0;
  // The layout is served: firmware and system type set, system type 0 or 1 from V2.5 on.
  bool LayoutServed() const;
  bool IsWide() const;  // 3-byte entries (V2.8 on)

  uint8_t m_Image[IMAGE_BYTES] = {};
  CZQDSUMessages* m_pMessages = nullptr;
  CZQDSUGrpInfo* m_pGroups = nullptr;
  int32_t m_nMessagesIndex = -1;
  int32_t m_nGroupsIndex = -1;
};

class CZQDSUIptDispInfo : public CZQDSUIODispInfo {
  ZQ_DECLARE_SERIAL(CZQDSUIptDispInfo)

public:
  CZQDSUIptDispInfo() = default;
  CZQDSUIptDispInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQDSUMessages* messages,
                    CZQDSUGrpInfo* groups, int32_t firmwareVersion, uint8_t systemType)
      : CZQDSUIODispInfo(jobId, versionNo, productType, cpuNo, messages, groups, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gDSUIptDispInfo"; }
  CFG_ID GetCfgID() const override { return 99; }

protected:
  bool IsInput() const override { return true; }
};

class CZQDSUOptDispInfo : public CZQDSUIODispInfo {
  ZQ_DECLARE_SERIAL(CZQDSUOptDispInfo)

public:
  CZQDSUOptDispInfo() = default;
  CZQDSUOptDispInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQDSUMessages* messages,
                    CZQDSUGrpInfo* groups, int32_t firmwareVersion, uint8_t systemType)
      : CZQDSUIODispInfo(jobId, versionNo, productType, cpuNo, messages, groups, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gDSUOptDispInfo"; }
  CFG_ID GetCfgID() const override { return 100; }

protected:
  bool IsInput() const override { return false; }
};
