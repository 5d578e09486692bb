/*
 * Maps product types to their names and forwards default firmware questions to CZQProductLimits.
 */
#include "products/ZQProductTypes.h"

#include "core/ZQConfigApp.h"
#include "products/ZQProductLimits.h"

namespace {
// Indexed directly by product type, so the order must follow ZQProduct::Type.
constexpr const char* kNames[ZQProduct::COUNT] = {
    "ZQ-7000", "ZQ-640", "ZQ-6400", "ZQ-6400-AP", "ZQ-5190-AP", "ZQ-6400-KR", "ZQ-5190-KR",
};
}  // namespace

const char* CZQProductTypes::GetName(int productType) {
  if (!IsValid(productType)) {
    ZQVERIFY_FAILED();
    return "";
  }
  return kNames[productType];
}

int32_t CZQProductTypes::GetDefaultFirmware(int productType) {
  return CZQProductLimits::GetDefaultFirmware(productType);
}
