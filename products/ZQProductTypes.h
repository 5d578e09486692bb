// The panel product types: the 16-bit product type of every structure, of
// [Jobs].[ProductType] and of the panel's code-version record.
#pragma once

#include <cstdint>

namespace ZQProduct {
enum Type : int {
  ZQ7000 = 0,
  ZQ640 = 1,
  ZQ6400 = 2,
  ZQ6400AP = 3,
  ZQ5190AP = 4,
  ZQ6400KR = 5,
  ZQ5190KR = 6,
  NONE = 0xFF,  // none given
};
constexpr int COUNT = 7;
}  // namespace ZQProduct

class CZQProductTypes {
public:
  static bool IsValid(int productType) { return productType >= 0 && productType < ZQProduct::COUNT; }
  // "ZQ-7000" ... "ZQ-5190-KR"; another type is an internal error
  // (assertion) and gives "".
  static const char* GetName(int productType);
  // The firmware version assumed when none is given (major in the top byte,
  // minor in the next); another type is an internal error and gives 0.
  static int32_t GetDefaultFirmware(int productType);
};
