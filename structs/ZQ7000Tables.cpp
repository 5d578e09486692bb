/*
 * Shared steps for tables kept as 16-bit words: deciding whether a layout applies, bounding the
 * entry count, marking an invalid dump, and walking a circuit list to its end word.
 */
#include "structs/ZQ7000Tables.h"

#include <algorithm>

#include "core/ZQDumpFile.h"
#include "products/ZQProductLimits.h"

bool ZQ7000LayoutServed(const CZQStruct& s) {
  if (s.GetFirmwareVersion() == CZQStruct::NO_FIRMWARE) return true;
  // The shift leaves major and minor: V2.4 gives 0x0204 and passes for any system type, V2.5 gives
  // 0x0205 and needs type 0 or 1.
  return (static_cast<uint32_t>(s.GetFirmwareVersion()) >> 16) <= 0x0204 || s.GetSystemType() <= 1;
}

int ZQ7000LimitEntries(const CZQStruct& s, int limitId, int capacity) {
  const int limit = CZQProductLimits::GetProductLimit(limitId, s.GetProductType(), s.GetSystemType(),
                                                      s.GetFirmwareVersion());
  if (CZQProductLimits::IsNoLimit(limit)) return capacity;
  return std::clamp(limit, 0, capacity);
}

bool ZQ7000DumpInvalid(const CZQStruct& s, CZQDumpFile& dc) {
  if (s.IsValid()) return false;
  dc << "// " << s.GetName() << "\n <invalid>\n";
  return true;
}

std::vector<int16_t> ZQ7000ReadList(const CZQStruct& s, const uint8_t* image, int start, int max) {
  std::vector<int16_t> ckts;
  // Never past the words received: a list without its end word there is
  // past the end of the valid data.
  const int received = s.GetEntryCount();
  for (int i = start;; ++i) {
    // Tested before the received count, so a list reaching both bounds reports 210.
    if (i >= max) throw CZQError(210, &s, "");
    if (i < 0 || i >= received) throw CZQError(ZQERR_PAST_END, &s, start);
    const uint16_t c = s.GetWord(image + 2 * i);
    if (c == 0xFFFF) return ckts;
    ckts.push_back(static_cast<int16_t>(c));
  }
}
