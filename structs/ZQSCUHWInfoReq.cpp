/*
 * Turns a job version's database rows into the image form of a panel record, so that the inherited
 * queries read both sides of the comparison alike. A ZQ-7000 request keeps its flags at 0, as
 * CheckHardware accepts that product without them.
 */
#include "structs/ZQSCUHWInfoReq.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetDialerConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "products/ZQProductTypes.h"

CZQSCUHWInfoReq::CZQSCUHWInfoReq(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                 int32_t firmwareVersion, uint8_t systemType)
    : CZQSCUHWInfo(jobId, versionNo, productType, cpuNo, firmwareVersion, systemType) {}

void CZQSCUHWInfoReq::BuildData() {
  // Cleared first, so that a product refused below leaves no flags of an earlier build readable
  // through HasFlag.
  SetValid(false);
  SetEntryCount(0);
  SetByteSwap(false);
  if (m_nProductType > ZQProduct::ZQ5190KR) {
    ZQVERIFY_FAILED();
    return;
  }
  // The bytes the panel's record holds and this program does not read.
  std::memset(m_image, 0, sizeof m_image);
  m_image[0] = 0xFF;
  PutDWord(m_image + 1, 0xFFFFFFFFu);
  uint32_t flags = 0;
  if (m_nProductType != ZQProduct::ZQ7000) {
    CSetDialerConfig dialer;
    if (dialer.OpenVersion(m_nJobID, m_nVersionNo)) flags |= HW_DIALER;
    CSetDisplayFrames frames;
    frames.OpenVersion(m_nJobID, m_nVersionNo);
    if (frames.HasBaseFrame()) flags |= HW_DISPLAY_FRAMES;
  }
  PutDWord(m_image + 5, flags);
  EndBuild(1);
}
