// The lines of Motorola S-record files for the firmware tests: S3 data lines
// and S7 end lines with their checksums, each ending in a line feed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The sum of the four bytes of an address, as the checksum counts it.
inline unsigned ZQSRecordAddressSum(uint32_t address) {
  return (address >> 24) + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
}

// An S3 line of `data` at `address`.
inline std::string ZQSRecordS3(uint32_t address, const std::vector<uint8_t>& data) {
  const unsigned count = static_cast<unsigned>(data.size()) + 5;
  unsigned sum = count + ZQSRecordAddressSum(address);
  char buf[16];
  std::snprintf(buf, sizeof buf, "S3%02X%08X", count, address);
  std::string line = buf;
  for (uint8_t b : data) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    line += buf;
    sum += b;
  }
  std::snprintf(buf, sizeof buf, "%02X\n", (~sum) & 0xFF);
  return line + buf;
}

// The S7 line that ends a file and names its start address.
inline std::string ZQSRecordS7(uint32_t address) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "S705%08X%02X\n", address, (~(5 + ZQSRecordAddressSum(address))) & 0xFF);
  return buf;
}
