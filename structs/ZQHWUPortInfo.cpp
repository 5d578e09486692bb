#include "structs/ZQHWUPortInfo.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetOptions.h"

ZQ_IMPLEMENT_SERIAL(CZQHWUPortInfo, CZQStruct, CZQStruct::SCHEMA)

namespace {

// The printer protocols of port 0.
bool IsPrinterProtocol(uint8_t protocol) { return protocol == 0 || protocol == 3; }

}  // namespace

bool CZQHWUPortInfo::HasImage() const {
  return m_nSystemType != NO_SYSTEM && m_nFirmwareVersion != NO_FIRMWARE;
}

void CZQHWUPortInfo::CheckProduct() const {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
}

uint8_t* CZQHWUPortInfo::GetImage() {
  CheckProduct();
  return reinterpret_cast<uint8_t*>(m_Ports);
}

void CZQHWUPortInfo::BuildData() {
  BeginBuild();
  // The panel reads this table most significant byte first on every target.
  m_bByteSwap = 1;
  CheckProduct();
  for (HWU_PORT_INFO_ENTRY& port : m_Ports) {
    std::memset(&port, 0, sizeof port);
    port.Protocol = 0xFF;
    std::memset(port.BaudRate, 0xFF, sizeof port.BaudRate);
  }
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  m_Ports[0].Protocol = options.m_PortProtocol;
  PutDWord(m_Ports[0].BaudRate, static_cast<uint32_t>(options.m_PortBaudRate));
  EndBuild(MAX_HWU_PORT);
}

void CZQHWUPortInfo::ExtractData() {
  CheckProduct();
  BeginExtract();
  // The CPU table is extracted first: a version without CPU 0 has a damaged
  // CPU table.
  CSetCPUConfig cpu;
  if (!cpu.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[CPUConfig]");
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Options]");
  const uint8_t protocol = m_Ports[0].Protocol;
  options.Edit();
  options.m_PortProtocol = protocol;
  options.m_PortBaudRate = static_cast<int32_t>(GetDWord(m_Ports[0].BaudRate));
  options.Update();
  // A printer protocol means a printer; another protocol leaves the printer
  // the feature flags gave back as it is.
  if (IsPrinterProtocol(protocol)) {
    cpu.Edit();
    cpu.m_Printer = true;
    cpu.Update();
  }
}

void CZQHWUPortInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT HWU_PORT_INFO_ENTRY gHWUPortInfoDflt[ MAX_HWU_PORT ] =\n" << "{\n";
  for (int i = 0; i < MAX_HWU_PORT; ++i) {
    const HWU_PORT_INFO_ENTRY& p = m_Ports[i];
    // Every value as it stands in memory.
    uint16_t w2;
    uint32_t d4, d8, d12;
    std::memcpy(&w2, p.Reserved2, sizeof w2);
    std::memcpy(&d4, p.BaudRate, sizeof d4);
    std::memcpy(&d8, p.Reserved3, sizeof d8);
    std::memcpy(&d12, p.Reserved4, sizeof d12);
    dc << ZQFormat("{ 0x%03x, 0x%02x, 0x%02x, 0x%08x, 0x%02x, 0x%02x }", p.Protocol, p.Reserved1, w2, d4, d8, d12);
    dc << (i + 1 < MAX_HWU_PORT ? "," : " ");
    dc << ZQFormat("  // %d", i) << "\n";
  }
  dc << "};";
}
