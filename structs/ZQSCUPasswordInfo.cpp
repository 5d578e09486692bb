/*
 * Builds the single 12-byte password record of a CPU. The constructor only keeps the code and
 * mode; BuildData puts them into the image with the CPU number and the current time. The getters
 * read the image, not those members, so they give zeros until it is filled.
 */
#include "structs/ZQSCUPasswordInfo.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQTimeStamp.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUPasswordInfo, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
// Byte offsets in the image. The code starts at the odd offset 1, so it is copied bytewise and not
// through an int32_t pointer.
constexpr int kCPUNo = 0;
constexpr int kCode = 1;
constexpr int kMode = 5;
constexpr int kTimeStamp = 6;
constexpr int kLast = 10;
}  // namespace

CZQSCUPasswordInfo::CZQSCUPasswordInfo(uint8_t cpuNo) { m_nCPUNo = cpuNo; }

CZQSCUPasswordInfo::CZQSCUPasswordInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                       int32_t passwordCode, uint8_t mode)
    : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM), m_nPasswordCode(passwordCode),
      m_nMode(mode) {
  // The number belongs to a base class, so it cannot stand in the initializer list.
  m_nCPUNo = cpuNo;
}

void CZQSCUPasswordInfo::BuildData() {
  BeginBuild();
  m_image[kCPUNo] = 0xFF;
  m_image[kMode] = MODE_NONE;
  std::memset(m_image + kCode, 0xFF, 4);
  PutDWord(m_image + kTimeStamp, 0xFFFFFFFFu);
  PutWord(m_image + kLast, 0);

  m_image[kCPUNo] = static_cast<uint8_t>(GetCPUNo());
  m_image[kMode] = m_nMode;
  // The code goes as it was made, in the PC's order whatever the byte-swap flag.
  std::memcpy(m_image + kCode, &m_nPasswordCode, sizeof m_nPasswordCode);
  CZQTimeStamp now;
  now.SetNow();
  PutDWord(m_image + kTimeStamp, static_cast<uint32_t>(now.GetValue()));
  EndBuild(1);
}

void CZQSCUPasswordInfo::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQSCUPasswordInfo::Dump(CZQDumpFile&) const {}

uint8_t CZQSCUPasswordInfo::GetMode() const { return m_image[kMode]; }

// Copied without GetDWord to mirror BuildData, which stores the code unswapped.
int32_t CZQSCUPasswordInfo::GetPasswordCode() const {
  int32_t code;
  std::memcpy(&code, m_image + kCode, sizeof code);
  return code;
}

int32_t CZQSCUPasswordInfo::GetTimeStamp() const { return static_cast<int32_t>(GetDWord(m_image + kTimeStamp)); }
