#include "tests/random/ZQRandomImageLayouts.h"

#include <cstring>

namespace {

using F = EZQImageField;

// The layouts of the tables whose bytes carry less than they hold.
const std::vector<SZQImageLayout> kLayouts = {
    // Group labels: 15 characters and a NUL.
    {"gDSULedGrpLabels", {{F::Text, 0, 16}}},
    {"gDSURemLedGrpLabels", {{F::Text, 0, 16}}},
    {"gDSUBypassGrpLabels", {{F::Text, 0, 16}}},
    // The banner texts: the characters of the product's message and a NUL.
    {"gSTRDSUSysNormal", {{F::Text, 0, 0}}},
    {"gSTRDSUSysOffHours", {{F::Text, 0, 0}}},
    // An account: the account ID (6 characters and a NUL in 8 bytes) and
    // the telephone number (19 and a NUL), then the report format word.
    {"gDCUAccnt", {{F::Text, 0, 8}, {F::Text, 8, 20}}},
    // The Panel and Chksum words of the dialer's panel operation record
    // are always 1.
    {"gDCUPanelOper",
     {{F::Preset, 8, 2}, {F::Preset, 12, 2}},
     false,
     "Get Job: gDCUPanelOper's Panel and Chksum words are constants of the build, no job data"},
    // Only port 0's protocol (byte 0) and baud rate (bytes 4-7) come from
    // the options; the rest of port 0 is 0 and ports 1 to 3 keep their
    // presets.
    {"gHWUPortInfo",
     {{F::Preset, 1, 3, 0, 0, 0}, {F::Preset, 8, 8, 0, 0, 0}, {F::Preset, 0, 16, 0, 1}},
     false,
     "Get Job: gHWUPortInfo bytes other than port 0's protocol and baud rate are presets of the build"},
    // A ZQ-640 timer entry is an owner byte (the product's timer task, or
    // none) and a value word: only the values of timers 1 to 6 come from
    // the options. Timers 0 and 7 to 9 and those past the output delay
    // timers are presets; an output delay timer (10 to 25) is free until an
    // output's delay takes it, and the build numbers them anew in circuit
    // order.
    {"gTMUCfgTimerInfo",
     {{F::Preset, 0, 1}, {F::Preset, 0, 3, 0, 0, 0}, {F::Preset, 0, 3, 0, 7}},
     false,
     "Get Job: gTMUCfgTimerInfo owners, preset timers and free delay timers are made by the build, no job data"},
    // Remote switches: circuit and value words up to the end entry; the
    // entries after it keep the build's presets.
    {"gFCURemSw", {}, true, "Get Job: gFCURemSw entries after its end entry are presets of the build, no job data"},
    // The ZQ-640 feature word: bit 6 (the printer) the build makes from
    // the CPU's printer or its port protocol, bit 11 is read back only (as
    // drift compensation, which the word holds in bit 18 no more), and the
    // bits no option holds are 0.
    {"gSCUFeatureFlags", {{F::Bits, 0, 4, 0x077D06BF}}},
    // A status byte holds Silenceable (bit 4), 2ndStage (bit 5) and
    // EnableRqd (bit 7); the other bits are unused.
    {"gSCUStatProcessInfo", {{F::Bits, 0, 1, 0xB0}}},
};

// The bytes of a field in an entry of `entrySize`.
size_t SizeIn(const SZQImageField& f, size_t entrySize) { return f.size ? f.size : entrySize - f.offset; }

// Whether the field covers byte `at` of entry `entry`; a field that does
// not fit the entry (a shorter form of the table) covers nothing.
bool Covers(const SZQImageField& f, size_t entrySize, size_t entry, size_t at) {
  return f.offset + f.size <= entrySize && f.offset < entrySize && entry >= f.firstEntry && entry <= f.lastEntry &&
         at >= f.offset && at < f.offset + SizeIn(f, entrySize);
}
// The end entry: the first whose first word is 0xFFFF; the count when none is.
size_t EndEntry(size_t entrySize, const std::vector<uint8_t>& bytes) {
  const size_t count = bytes.size() / entrySize;
  for (size_t e = 0; e < count; ++e)
    if (entrySize >= 2 && bytes[e * entrySize] == 0xFF && bytes[e * entrySize + 1] == 0xFF) return e;
  return count;
}

// The text of a field: up to its NUL, or the whole field without one.
std::string Text(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
  const char* field = reinterpret_cast<const char*>(bytes.data() + at);
  return std::string(field, strnlen(field, size));
}

// The bits of a field that rows hold.
uint32_t Bits(const std::vector<uint8_t>& bytes, size_t at, size_t size, uint32_t mask) {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) value = value << 8 | bytes[at + i];
  return value & mask;
}

}  // namespace

const SZQImageLayout* ZQImageLayoutOf(const std::string& table) {
  for (const SZQImageLayout& l : kLayouts)
    if (table == l.table) return &l;
  return nullptr;
}

EZQImageDiff ZQCompareImage(const SZQImageLayout* layout, size_t entrySize, const std::vector<uint8_t>& panel,
                            const std::vector<uint8_t>& built) {
  if (panel.size() != built.size() || entrySize == 0) return EZQImageDiff::Carried;
  if (!layout) return panel == built ? EZQImageDiff::Same : EZQImageDiff::Carried;
  const size_t count = panel.size() / entrySize;
  const size_t end = layout->presetsAfterEnd ? EndEntry(entrySize, panel) : count;
  bool presets = false;
  for (size_t e = 0; e < count; ++e) {
    const size_t base = e * entrySize;
    for (size_t at = 0; at < entrySize; ++at) {
      const size_t i = base + at;
      const SZQImageField* field = nullptr;
      bool preset = e > end;
      for (const SZQImageField& f : layout->fields) {
        if (!Covers(f, entrySize, e, at)) continue;
        if (f.kind == F::Preset) preset = true;
        else if (!field) field = &f;
      }
      if (preset) {
        presets = presets || panel[i] != built[i];
        continue;
      }
      if (!field) {
        if (panel[i] != built[i]) return EZQImageDiff::Carried;
        continue;
      }
      // A field is compared once, at its first byte.
      if (at != field->offset) continue;
      const size_t size = SizeIn(*field, entrySize);
      const bool same = field->kind == F::Text ? Text(panel, i, size) == Text(built, i, size)
                                               : Bits(panel, i, size, field->mask) == Bits(built, i, size, field->mask);
      if (!same) return EZQImageDiff::Carried;
    }
  }
  return presets ? EZQImageDiff::Presets : EZQImageDiff::Same;
}
