// The entry of the panel's device tables (input and output circuits, output
// zones): the device type and the address word, both in the structure's
// byte order. An empty entry is DevType 0xFFFF with address word 0.
#pragma once

#include <cstdint>

struct SSCUDevInfoEntry {
  uint8_t m_DevType[2];
  uint8_t m_Addr[2];
};
static_assert(sizeof(SSCUDevInfoEntry) == 4);

inline constexpr uint16_t ZQ_NO_DEV_TYPE = 0xFFFF;

// The address word of a device: loop number in bits 12-15 and the address
// in bits 0-11, or (the 8-bit layout of product type 0 from firmware V2.4 on)
// loop number in bits 8-15 and the address in bits 0-7.
inline uint16_t ZQDevAddrWord(int loopNo, int devAddr, bool byteLayout) {
  if (byteLayout) return static_cast<uint16_t>(((loopNo & 0xFF) << 8) | (devAddr & 0xFF));
  return static_cast<uint16_t>(((loopNo & 0x0F) << 12) | (devAddr & 0x0FFF));
}
inline int ZQDevAddrLoop(uint16_t word, bool byteLayout) { return byteLayout ? word >> 8 : word >> 12; }
inline int ZQDevAddrAddr(uint16_t word, bool byteLayout) { return byteLayout ? (word & 0xFF) : (word & 0x0FFF); }
// Whether product type 0 firmware `version` uses the 8-bit layout.
inline bool ZQDevAddrByteLayout(int32_t version) {
  return version != -1 && (static_cast<uint32_t>(version) >> 16) >= 0x0204;
}
