// What the bytes of a panel table carry, field by field, for the image
// step, which compares a panel's table with the one the version Get Job
// made builds back. A text carries its characters up to its NUL; a bit
// field carries the bits rows hold; a preset is a byte every build writes
// from no row (a constant, or an entry no row fills). A byte no field
// covers is compared as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class EZQImageField { Text, Bits, Preset };

struct SZQImageField {
  EZQImageField kind;
  size_t offset;  // within the entry
  size_t size;    // 0: to the end of the entry
  uint32_t mask = 0;  // Bits: the bits rows hold, the field read most significant byte first
  size_t firstEntry = 0;  // the entries the field covers
  size_t lastEntry = SIZE_MAX;
};

struct SZQImageLayout {
  const char* table;
  std::vector<SZQImageField> fields;
  // Entries after the first entry whose first word is 0xFFFF (its end
  // entry) are presets.
  bool presetsAfterEnd = false;
  // Why the presets are no job data: the point of a finding they alone make.
  const char* presets = "";
};

// The layout of a table by its name; null for a table compared byte for byte.
const SZQImageLayout* ZQImageLayoutOf(const std::string& table);

enum class EZQImageDiff {
  Same,     // what the table carries is the same
  Presets,  // only presets differ
  Carried,  // what it carries differs
};

// Compares the entries of a table as the panel holds them with those a
// build made (both entrySize x the same count).
EZQImageDiff ZQCompareImage(const SZQImageLayout* layout, size_t entrySize, const std::vector<uint8_t>& panel,
                            const std::vector<uint8_t>& built);

// The text of a difference of presets only, after the table and its CPU.
constexpr const char* kZQOtherPresets = "other presets";
