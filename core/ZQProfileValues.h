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
