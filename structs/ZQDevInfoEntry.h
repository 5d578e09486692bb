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
