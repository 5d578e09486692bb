// The hardware ports of the panel: protocol and baud rate of ports 0 to 3.
// Port 0 comes from the version's options, the others keep their preset.
// The table always holds its values most significant byte first.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// One hardware port.
struct HWU_PORT_INFO_ENTRY {
  uint8_t Protocol;
  uint8_t Reserved1;
  uint8_t Reserved2[2];
  uint8_t BaudRate[4];
  uint8_t Reserved3[4];
  uint8_t Reserved4[4];
};
static_assert(sizeof(HWU_PORT_INFO_ENTRY) == 16);

class CZQHWUPortInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQHWUPortInfo)

public:
  static constexpr CFG_ID HWU_PORT_INFO = 247;
  static constexpr int MAX_HWU_PORT = 4;
  static constexpr int STORAGE = 5;

  CZQHWUPortInfo() = default;
  CZQHWUPortInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                 uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gHWUPortInfo"; }
  CFG_ID GetCfgID() const override { return HWU_PORT_INFO; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  // The table exists for every panel of a known firmware and system type.
  bool HasImage() const override;
  uint8_t* GetImage() override;
  int GetMaxEntries() const override { return MAX_HWU_PORT; }
  int GetLeastEntries() const override { return GetMaxEntries(); }
  int GetEntrySize() const override { return sizeof(HWU_PORT_INFO_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Ports; }

  uint8_t GetProtocol(int port) const { return m_Ports[port].Protocol; }
  uint32_t GetBaudRate(int port) const { return GetDWord(m_Ports[port].BaudRate); }

private:
  void CheckProduct() const;

  HWU_PORT_INFO_ENTRY m_Ports[STORAGE] = {};
};
