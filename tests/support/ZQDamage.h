// Seeded damage of byte streams for the tests of the readers of outside data
// (job archives, panel replies, job databases): bit flips, changed bytes,
// and, in a structure stream of a job archive, damaged object headers, class
// names and class tags, and objects spliced in, dropped, doubled or moved.
// The same seed gives the same damage.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

class CZQDamage {
public:
  explicit CZQDamage(uint64_t seed) : m_rng(seed) {}

  // A number in [lo, hi].
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
  size_t PickIndex(size_t size) { return size == 0 ? 0 : static_cast<size_t>(Pick(0, static_cast<int>(size) - 1)); }
  bool Chance(int percent) { return Pick(0, 99) < percent; }

  // A byte that readers tend to treat specially.
  uint8_t EdgeByte() {
    static const uint8_t kEdges[] = {0x00, 0x01, 0x02, 0x05, 0x06, 0x07, 0x08, 0x3F, 0x40,
                                     0x7F, 0x80, 0x81, 0xC5, 0xFE, 0xFF};
    return Chance(70) ? kEdges[PickIndex(std::size(kEdges))] : static_cast<uint8_t>(Pick(0, 255));
  }

  // One to three bits flipped.
  std::string FlipBits(std::vector<uint8_t>& b) {
    if (b.empty()) return "flip: empty";
    std::string what = "flip";
    for (int n = Pick(1, 3); n > 0; --n) {
      const size_t at = PickIndex(b.size());
      const int bit = Pick(0, 7);
      b[at] ^= static_cast<uint8_t>(1u << bit);
      what += " " + std::to_string(at) + "." + std::to_string(bit);
    }
    return what;
  }

  // One to four bytes set to edge values or any value.
  std::string ChangeBytes(std::vector<uint8_t>& b, size_t from = 0) {
    if (b.size() <= from) return "bytes: empty";
    std::string what = "bytes";
    for (int n = Pick(1, 4); n > 0; --n) {
      const size_t at = from + PickIndex(b.size() - from);
      b[at] = EdgeByte();
      what += " " + std::to_string(at);
    }
    return what;
  }

  // A 16-bit or 32-bit little-endian field at `at` set to an edge value.
  std::string ChangeField(std::vector<uint8_t>& b, size_t at, int bytes) {
    if (at + static_cast<size_t>(bytes) > b.size()) return "field: past end";
    uint32_t old = 0;
    for (int i = 0; i < bytes; ++i) old |= static_cast<uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
    const uint32_t kEdges[] = {0u, 1u, old + 1, old - 1, old * 2, 0x7Fu, 0xFFu, 0x7FFFu, 0x8000u, 0xFFFFu,
                               0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, static_cast<uint32_t>(Pick(0, 1 << 20))};
    const uint32_t v = kEdges[PickIndex(std::size(kEdges))];
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    return "field " + std::to_string(at) + "=" + std::to_string(v);
  }

  // The stream cut short, or longer by some bytes.
  std::string CutOrExtend(std::vector<uint8_t>& b) {
    if (Chance(60) && !b.empty()) {
      const size_t keep = PickIndex(b.size());
      b.resize(keep);
      return "cut at " + std::to_string(keep);
    }
    for (int n = Pick(1, 64); n > 0; --n) b.push_back(EdgeByte());
    return "extended";
  }

private:
  std::mt19937_64 m_rng;
};

// A structure stream of a job archive: its description, then objects, each
// led by its class tag (a new class: 0xFFFF, schema, name length, name).
class CZQStreamDamage {
public:
  // Where a new class is named in the stream, and where its object's data start.
  struct ClassTag {
    size_t tag;
    size_t name;
    size_t data;
  };

  static std::vector<ClassTag> FindClassTags(const std::vector<uint8_t>& b) {
    std::vector<ClassTag> tags;
    for (size_t i = 0; i + 9 < b.size(); ++i) {
      if (b[i] != 0xFF || b[i + 1] != 0xFF) continue;
      const size_t length = b[i + 4] | (b[i + 5] << 8);
      if (length < 4 || length > 64 || i + 6 + length > b.size()) continue;
      if (b[i + 6] != 'C' || b[i + 7] != 'Z' || b[i + 8] != 'Q') continue;
      tags.push_back({i, i + 6, i + 6 + length});
    }
    return tags;
  }

  // One damage of `kind` 0 to 8 (any other: chosen by the seed) to `b`,
  // with `other` (another stream) as a source of spliced objects and
  // `classNames` as names a class name may become. Returns what was done.
  static std::string Damage(CZQDamage& d, std::vector<uint8_t>& b, const std::vector<uint8_t>& other,
                            const std::vector<std::string>& classNames, int kind = -1) {
    if (kind < 0 || kind > 8) kind = d.Pick(0, 8);
    const std::vector<ClassTag> tags = FindClassTags(b);
    if (tags.size() < 2 && kind >= 2) kind = d.Pick(0, 1);
    switch (kind) {
      case 0:
        return d.FlipBits(b);
      case 1:
        return d.ChangeBytes(b);
      case 2: {
        // The base record of a structure: byte-swap flag (4), job (2),
        // version (2), firmware (4), system type (1), valid flag (4),
        // entry count (4), product type (2).
        const ClassTag& t = tags[d.PickIndex(tags.size())];
        static const struct {
          size_t offset;
          int bytes;
        } kFields[] = {{0, 4}, {8, 4}, {12, 1}, {13, 4}, {17, 4}, {21, 2}};
        const auto& f = kFields[d.PickIndex(std::size(kFields))];
        if (f.offset == 8 && d.Chance(60)) {
          // Firmware versions at the edges of what the program knows.
          static const uint32_t kFirmware[] = {0xFFFFFFFFu, 0x02050000u, 0x03000000u, 0x03000001u,
                                               0x01000000u, 0x00FFFFFFu, 0x02040000u, 0x00000000u};
          const uint32_t v = kFirmware[d.PickIndex(std::size(kFirmware))];
          if (t.data + 12 > b.size()) return "header: past end";
          for (int i = 0; i < 4; ++i) b[t.data + 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
          return "firmware of " + NameAt(b, t) + "=" + std::to_string(v);
        }
        if (f.offset == 12) {
          if (t.data + 13 > b.size()) return "header: past end";
          b[t.data + 12] = static_cast<uint8_t>(d.Chance(80) ? d.Pick(0, 8) : 0xFF);
          return "system type of " + NameAt(b, t) + "=" + std::to_string(b[t.data + 12]);
        }
        if (f.offset == 21 && d.Chance(70)) {
          if (t.data + 23 > b.size()) return "header: past end";
          const int v = d.Chance(85) ? d.Pick(0, 8) : 0xFFFF;
          b[t.data + 21] = static_cast<uint8_t>(v);
          b[t.data + 22] = static_cast<uint8_t>(v >> 8);
          return "product of " + NameAt(b, t) + "=" + std::to_string(v);
        }
        return "header of " + NameAt(b, t) + ": " + d.ChangeField(b, t.data + f.offset, f.bytes);
      }
      case 3: {
        // A class name becomes another class of the same length, or one
        // letter of it changes.
        const ClassTag& t = tags[d.PickIndex(tags.size())];
        const size_t length = t.data - t.name;
        std::vector<const std::string*> same;
        for (const std::string& n : classNames)
          if (n.size() == length) same.push_back(&n);
        const std::string before = NameAt(b, t);
        if (!same.empty() && d.Chance(75)) {
          const std::string& n = *same[d.PickIndex(same.size())];
          std::copy(n.begin(), n.end(), b.begin() + static_cast<std::ptrdiff_t>(t.name));
        } else {
          b[t.name + 3 + d.PickIndex(length - 3)] = static_cast<uint8_t>(d.Pick('0', 'z'));
        }
        return "class " + before + " -> " + NameAt(b, t);
      }
      case 4: {
        // A class tag becomes a reference to a class seen before, or a
        // reference tag is damaged.
        const ClassTag& t = tags[d.PickIndex(tags.size())];
        const int k = d.Chance(80) ? d.Pick(1, 60) : 0x7FFF;
        b[t.tag] = static_cast<uint8_t>(k);
        b[t.tag + 1] = static_cast<uint8_t>(0x80 | (k >> 8));
        return "tag of " + NameAt(b, t) + " -> " + std::to_string(k);
      }
      case 5:
      case 6:
      case 7: {
        // Objects moved, dropped, doubled, or spliced in from the other stream.
        const size_t i = d.PickIndex(tags.size());
        const size_t j = d.PickIndex(tags.size());
        const auto segment = [&](const std::vector<ClassTag>& ts, const std::vector<uint8_t>& s, size_t n) {
          const size_t end = n + 1 < ts.size() ? ts[n + 1].tag : s.size();
          return std::vector<uint8_t>(s.begin() + static_cast<std::ptrdiff_t>(ts[n].tag),
                                      s.begin() + static_cast<std::ptrdiff_t>(end));
        };
        const std::vector<uint8_t> a = segment(tags, b, i);
        if (kind == 5) {
          // Move object i before object j.
          std::vector<uint8_t> rest(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(tags[i].tag));
          rest.insert(rest.end(), b.begin() + static_cast<std::ptrdiff_t>(tags[i].tag + a.size()), b.end());
          size_t at = tags[j].tag;
          if (j > i) at -= a.size();
          rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(std::min(at, rest.size())), a.begin(), a.end());
          b.swap(rest);
          return "moved object " + std::to_string(i) + " before " + std::to_string(j);
        }
        if (kind == 6) {
          if (d.Chance(50)) {
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(tags[i].tag),
                    b.begin() + static_cast<std::ptrdiff_t>(tags[i].tag + a.size()));
            return "dropped object " + std::to_string(i);
          }
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(tags[j].tag), a.begin(), a.end());
          return "doubled object " + std::to_string(i) + " at " + std::to_string(j);
        }
        const std::vector<ClassTag> others = FindClassTags(other);
        if (others.empty()) return d.FlipBits(b);
        const size_t k = d.PickIndex(others.size());
        const std::vector<uint8_t> s = segment(others, other, k);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(tags[j].tag), s.begin(), s.end());
        return "spliced object " + std::to_string(k) + " of the other stream at " + std::to_string(j);
      }
      default:
        return d.CutOrExtend(b);
    }
  }

private:
  static std::string NameAt(const std::vector<uint8_t>& b, const ClassTag& t) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(t.name), b.begin() + static_cast<std::ptrdiff_t>(t.data));
  }
};
