/*
 * Holds a CPU's code version as a 60- or 67-byte image and decodes product, firmware and revisions
 * from it. BuildData fills the image from the product table and the CPU's database row,
 * ReceiveData and Serialize fill it from outside, and ExtractData writes the display language
 * back. The getters build on each other: the name gives the product type, which with the raw
 * version gives the firmware, which decides whether the revision bytes count.
 */
#include "structs/ZQSCUCodeVersion.h"

#include <cstring>
#include <strings.h>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "database/recordsets/SetCPUConfig.h"
#include "platform/archive/ZQObjArchive.h"
#include "products/ZQProductTypes.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUCodeVersion, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
// Offsets of the record.
constexpr int kProductName = 1;
constexpr int kProductNameSize = 15;
constexpr int kFirmware = 56;
constexpr int kMasterRev = 60;
constexpr int kLCDRev = 61;
constexpr int kConvRev = 62;
// The double word fills bytes 63 to 66 and so ends the 67-byte record.
constexpr int kSecondVersion = 63;

constexpr uint32_t kV2_3 = 0x02030000;
// The highest value below kV2_3, so "<= kLastV2_2" and "< kV2_3" draw the same border.
constexpr uint32_t kLastV2_2 = 0x0202FFFF;

// The product type of a name, 0xFF when the table has none.
uint16_t ProductOfName(const std::string& name) {
  for (int type = 0; type < ZQProduct::COUNT; ++type)
    if (strcasecmp(name.c_str(), CZQProductTypes::GetName(type)) == 0) return static_cast<uint16_t>(type);
  return ZQProduct::NONE;
}
}  // namespace

CZQSCUCodeVersion::CZQSCUCodeVersion() { m_nCPUNo = NO_CPU; }

// The firmware stays unset until BuildData picks the product's default; up to then GetEntrySize
// gives the short size.
CZQSCUCodeVersion::CZQSCUCodeVersion(uint8_t cpuNo, uint16_t productType, int16_t jobId, int16_t versionNo)
    : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {
  m_nCPUNo = cpuNo;
}

int CZQSCUCodeVersion::GetEntrySize() const {
  if (m_nFirmwareVersion == NO_FIRMWARE) return SHORT_SIZE;
  // A ZQ-7000 at 0x02020005 has 60 bytes, ending right after the firmware field (56 to 59); at
  // 0x02030000 it has 67.
  if (m_nProductType == ZQProduct::ZQ7000 && static_cast<uint32_t>(m_nFirmwareVersion) < kV2_3) return SHORT_SIZE;
  return FULL_SIZE;
}

// ---- building and extracting ----

void CZQSCUCodeVersion::BuildData() {
  BeginBuild();
  if (!CZQProductTypes::IsValid(m_nProductType)) {
    ZQVERIFY_FAILED();
    return;
  }
  // Set before anything else is filled, because the test below and GetEntrySize both go by this
  // member.
  m_nFirmwareVersion = CZQProductTypes::GetDefaultFirmware(m_nProductType);
  std::memset(m_image, 0, sizeof m_image);
  if (ZQConvertT2A(m_image + kProductName, kProductNameSize, CZQProductTypes::GetName(m_nProductType)) != 0)
    ZQVERIFY_FAILED();
  PutDWord(m_image + kFirmware, static_cast<uint32_t>(m_nFirmwareVersion));
  // The same border as in GetEntrySize: byte 61 lies outside a short record, which therefore needs
  // no CPU row.
  if (m_nProductType != ZQProduct::ZQ7000 || static_cast<uint32_t>(m_nFirmwareVersion) >= kV2_3) {
    CSetCPUConfig cpu;
    if (!cpu.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, "CPUNo")) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
    m_image[kLCDRev] = cpu.m_Language;
  }
  EndBuild(1);
}

void CZQSCUCodeVersion::ExtractData() {
  BeginExtract();
  CSetCPUConfig cpu;
  if (!cpu.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, "CPUNo")) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  cpu.Edit();
  // GetLCDRev throws without valid data, and Update is then not reached. On a ZQ-7000 below V2.3
  // it gives 0, which becomes the language.
  cpu.m_Language = GetLCDRev();
  cpu.Update();
}

void CZQSCUCodeVersion::Dump(CZQDumpFile&) const {}

void CZQSCUCodeVersion::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  // Only a load goes on to the name check; a store leaves the image untouched.
  if (ar.IsStoring()) return;
  // Older records may hold no product name, or one of no product: they
  // stand for a ZQ-7000. A known name stays as it is.
  std::string name;
  ZQConvertA2T(name, m_image + kProductName, kProductNameSize);
  if (name.empty() || ProductOfName(name) == ZQProduct::NONE)
    ZQConvertT2A(m_image + kProductName, kProductNameSize, CZQProductTypes::GetName(ZQProduct::ZQ7000));
}

// ---- panel link ----

void CZQSCUCodeVersion::SendData(IZQStructLink&, int, CZQDlgAbort*) { SkipSend(); }

void CZQSCUCodeVersion::ReceiveData(IZQStructLink& link, int firstEntry, int maxEntries, CZQDlgAbort* dlg) {
  // A short record leaves no bytes of an earlier panel behind.
  std::memset(m_image, 0, sizeof m_image);
  CZQCPUStruct::ReceiveData(link, firstEntry, maxEntries, dlg);
}

// ---- the panel's record ----

std::string CZQSCUCodeVersion::GetProductName() const {
  CheckValid();
  return ZQFieldText(reinterpret_cast<const char*>(m_image + kProductName), kProductNameSize);
}

uint16_t CZQSCUCodeVersion::GetProductType() const { return ProductOfName(GetProductName()); }

int32_t CZQSCUCodeVersion::GetRawVersion() const {
  CheckValid();
  return static_cast<int32_t>(GetDWord(m_image + kFirmware));
}

int32_t CZQSCUCodeVersion::GetFirmwareVersion() const {
  const uint32_t raw = static_cast<uint32_t>(GetRawVersion());
  // Real versions have their major and minor numbers in the upper half, as 0x02030000 for V2.3. A
  // raw value of 0x00000012 thus counts as no version, and the product's default is taken.
  if (raw > 0xFFFF) return static_cast<int32_t>(raw);
  // A CPU that reports no version and names no product this program knows
  // has no default: what it reports stands (it is below every real version).
  const uint16_t product = GetProductType();
  if (!CZQProductTypes::IsValid(product)) return static_cast<int32_t>(raw);
  return CZQProductTypes::GetDefaultFirmware(product);
}

bool CZQSCUCodeVersion::IsEarly7000() const {
  return GetProductType() == ZQProduct::ZQ7000 && static_cast<uint32_t>(GetFirmwareVersion()) < kV2_3;
}

uint8_t CZQSCUCodeVersion::GetRevision(int offset) const {
  CheckValid();
  // The version is judged by GetFirmwareVersion, so a ZQ-7000 that reports none is treated by its
  // default firmware.
  return IsEarly7000() ? 0 : m_image[offset];
}

uint8_t CZQSCUCodeVersion::GetMasterRev() const { return GetRevision(kMasterRev); }
uint8_t CZQSCUCodeVersion::GetLCDRev() const { return GetRevision(kLCDRev); }
uint8_t CZQSCUCodeVersion::GetConvRev() const { return GetRevision(kConvRev); }

int32_t CZQSCUCodeVersion::GetSecondVersion() const {
  CheckValid();
  if (GetProductType() == ZQProduct::ZQ7000 && static_cast<uint32_t>(GetFirmwareVersion()) <= kLastV2_2) return 0;
  return static_cast<int32_t>(GetDWord(m_image + kSecondVersion));
}
