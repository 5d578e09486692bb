// The header of an archive file. Layouts (little-endian):
//   version 1, 24 bytes: 0 version (i32), 4 creation time (u32, seconds since
//     1970 UTC), 8 MD5 digest [16]. No type byte: counts as type 0.
//   versions 2-4, 28 bytes: 0 version, 4 creation time, 8 archive type (u8),
//     9 zero [3], 12 MD5 digest [16].
#pragma once

#include <array>
#include <cstdint>

class CZQArchHeader {
public:
  static constexpr int kMaxSize = 28;
  static constexpr int kHashSize = 16;
  static constexpr int kCurrentVersion = 4;

  CZQArchHeader() = default;

  static bool IsValidVersion(int version) { return version >= 1 && version <= 4; }

  // A new header of the given version with a zero digest.
  void Make(int version, uint32_t created, uint8_t type);
  // Selects the layout by the version read from the first four bytes of a
  // file; the image is then read into GetData().
  void SetVersion(int version) { m_nVersion = version; }
  int GetVersion() const { return m_nVersion; }

  // The size of the image for the version: 24 or 28 bytes. A version
  // outside 1-4 is an internal error: 0 then.
  int GetSize() const;
  uint8_t* GetData() { return m_image.data(); }
  const uint8_t* GetData() const { return m_image.data(); }

  uint32_t GetCreationTime() const;
  // The archive type byte; 0 for version 1.
  uint8_t GetType() const;

  // The digest field; null (an internal error) for a version outside 1-4.
  uint8_t* GetHash();
  const uint8_t* GetHash() const { return const_cast<CZQArchHeader*>(this)->GetHash(); }
  void ClearHash();

private:
  int m_nVersion = -1;  // selects the layout; -1 until made or read
  std::array<uint8_t, kMaxSize> m_image{};
};
