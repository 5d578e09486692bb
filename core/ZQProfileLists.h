// Lists of whole numbers in one profile text value ("3,0,1,2").
#pragma once

#include <string>
#include <vector>

class CZQProfile;

// Reads up to `maxCount` numbers (-1: no limit; 0 or below -1: none). Each
// piece before a "," reads as a decimal number (leading blanks, a sign,
// digits; no digits give 0).
std::vector<int> ZQGetProfileIntList(const CZQProfile& profile, const std::string& section,
                                     const std::string& entry, int maxCount);
// Writes the numbers joined by "," (an empty list writes the empty text).
void ZQWriteProfileIntList(CZQProfile& profile, const std::string& section, const std::string& entry,
                           const std::vector<int>& values);
