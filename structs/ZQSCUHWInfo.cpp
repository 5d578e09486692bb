/*
 * Answers whether a panel CPU has certain optional hardware and whether that hardware suits a job.
 * The feature queries go through HasFlag, which reads a single flags DWORD from the image, and
 * CheckHardware sets those answers against a request object of the derived class. The request has
 * to be built before the comparison, since without valid data it answers 0, as if the job needed
 * nothing.
 */
#include "structs/ZQSCUHWInfo.h"

#include "core/ZQConfigApp.h"
#include "products/ZQProductTypes.h"
#include "structs/ZQSCUHWInfoReq.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUHWInfo, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
// The flags take bytes 5 to 8, the last four of the 9-byte form. The 5-byte form ends just before
// them, so HasFlag must not read them there.
constexpr int kFlags = 5;
constexpr int32_t kV2_9 = 0x02090000;
}  // namespace

CZQSCUHWInfo::CZQSCUHWInfo(uint8_t cpuNo) { m_nCPUNo = cpuNo; }

CZQSCUHWInfo::CZQSCUHWInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                           int32_t firmwareVersion, uint8_t systemType)
    : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
  m_nCPUNo = cpuNo;
}

int CZQSCUHWInfo::GetEntrySize() const {
  return m_nProductType == ZQProduct::ZQ7000 && m_nFirmwareVersion < kV2_9 ? SHORT_SIZE : FULL_SIZE;
}

void CZQSCUHWInfo::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  ZQVERIFY_FAILED();
}

void CZQSCUHWInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  ZQVERIFY_FAILED();
}

void CZQSCUHWInfo::Dump(CZQDumpFile&) const { ZQVERIFY_FAILED(); }

void CZQSCUHWInfo::SendData(IZQStructLink&, int, CZQDlgAbort*) { SkipSend(); }

int CZQSCUHWInfo::HasFlag(uint32_t flag) const {
  if (m_nProductType == NO_PRODUCT) {
    ZQVERIFY_FAILED();
    return 0;
  }
  if (!IsValid() || GetEntrySize() == SHORT_SIZE) return 0;
  return (GetDWord(m_image + kFlags) & flag) ? 1 : 0;
}

int CZQSCUHWInfo::HasDialer() const { return HasFlag(HW_DIALER); }
int CZQSCUHWInfo::HasDisplayFrames() const { return HasFlag(HW_DISPLAY_FRAMES); }
int CZQSCUHWInfo::HasHazardSupport() const { return HasFlag(HW_HAZARD_SUPPORT); }

int CZQSCUHWInfo::CheckHardware(const CZQSCUHWInfoReq& request, bool strict) const {
  if (!CZQProductTypes::IsValid(m_nProductType)) {
    ZQVERIFY_FAILED();
    return 0;
  }
  // Accepted before any flag is read, because a request for this product is built without flags.
  if (m_nProductType == ZQProduct::ZQ7000) return 1;
  const int panelDialer = HasDialer();
  const int jobDialer = request.HasDialer();
  if (jobDialer && !panelDialer) {
    if (!strict) return 0;
    throw CZQError(ZQERR_FEATURE_UNSUPPORTED, this, "Dialer");
  }
  // The dialer has to match both ways, while hazard support counts only when the request has it.
  if (panelDialer && !jobDialer) {
    if (!strict) return 0;
    throw CZQError(ZQERR_MANDATORY_FEATURE, "Dialer", "");
  }
  if (!request.HasHazardSupport() || HasHazardSupport()) return 1;
  if (!strict) return 0;
  throw CZQError(ZQERR_FEATURE_UNSUPPORTED, this, "Hazard Support");
}
