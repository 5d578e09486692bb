/*
 * Judges a firmware version for a product and system type, as a yes or no or by throwing CZQError
 * 300. Both ways let test builds pass first, since the range of types 2 to 6 would refuse them,
 * then test the range and the loop table.
 */
#include "products/ZQFirmwareRule.h"

#include "core/ZQError.h"
#include "core/ZQStrings.h"

namespace {

// From this version (major and minor) only system types 0 to 2 have a loop
// table.
constexpr uint32_t kLoopTableNarrowed = 0x0205;
constexpr int kLastLoopTableSystem = 2;

bool IsTestBuild(uint32_t firmware) { return firmware < ZQ_FIRMWARE_TEST_BUILD_END; }

bool IsOfRangedFamily(int productType) { return productType >= 2 && productType <= 6; }

bool InRange(int productType, uint32_t firmware) {
  // Both ends count, build included: V3.0.0 passes and V3.0.1 does not.
  return !IsOfRangedFamily(productType) || (firmware >= ZQ_FIRMWARE_FIRST && firmware <= ZQ_FIRMWARE_LAST);
}

}  // namespace

std::string ZQFirmwareText(uint32_t f) {
  return ZQFormat("V%i.%i.%i", static_cast<int>(f >> 24), static_cast<int>((f >> 16) & 0xFF),
                  static_cast<int>(f & 0xFFFF));
}

bool ZQHasLoopTable(uint32_t firmware, int systemType) {
  // The shift drops the build: V2.5.3 is 0x02050003 and gives 0x0205, so system type 3 has no
  // table, while V2.4 has one for any type.
  return (firmware >> 16) < kLoopTableNarrowed || systemType <= kLastLoopTableSystem;
}

bool ZQFirmwareFits(int productType, int systemType, uint32_t firmware) {
  if (IsTestBuild(firmware)) return true;
  return InRange(productType, firmware) && ZQHasLoopTable(firmware, systemType);
}

void ZQCheckPanelFirmware(int productType, int systemType, uint32_t firmware) {
  // Without this, product type 0 with system type 1 would pass, as it has no version range.
  if (firmware == 0xFFFFFFFFu) throw CZQError(300, "", ZQFirmwareText(firmware));
  ZQCheckFirmware(productType, systemType, firmware);
}

void ZQCheckFirmware(int productType, int systemType, uint32_t firmware) {
  if (IsTestBuild(firmware)) return;
  const std::string text = ZQFirmwareText(firmware);
  if (!InRange(productType, firmware)) throw CZQError(300, "", text);
  if (!ZQHasLoopTable(firmware, systemType))
    throw CZQError(300, "", ZQFormat("%s (no loop table for system type %d)", text.c_str(), systemType));
}
