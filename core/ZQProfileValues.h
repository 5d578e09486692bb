// Every value of the settings profile, with its kind and default: the one
// table the start-up, the preferences and the other readers go by.
#pragma once

#include <span>
#include <string>

class CZQProfile;

struct ZQProfileValue {
  enum Kind { Int, Text, IntList };
  const char* section;
  const char* name;  // a printf pattern for the "Columns" values
  Kind kind;
  int intDefault;
  const char* textDefault;
};

std::span<const ZQProfileValue> ZQProfileValues();
// The row of a value; none for a name the profile does not have.
const ZQProfileValue* ZQFindProfileValue(const std::string& section, const std::string& name);
// The value, or the table's default when it is missing.
int ZQGetProfileInt(const CZQProfile& profile, const char* section, const char* name);
std::string ZQGetProfileText(const CZQProfile& profile, const char* section, const char* name);

// The product types enabled for the shipped brand (Jobs/Brand 1): bits 5 and
// 6, the ZQ-6400-KR and ZQ-5190-KR, whose configuration the program builds.
inline constexpr int kZQShippedProductMask = 0x60;
// A first start, on a profile that holds no Jobs/PAC yet, writes the shipped
// product types there, so that a fresh install offers the shipped brand's
// models and jobs. A value already present (also 0) is kept. Returns whether
// it wrote.
bool ZQWriteFirstStartProductMask(CZQProfile& profile);
