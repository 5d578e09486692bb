// The firmware a job of a product and system type can be built for, sent to
// or got from: one rule for every command that builds or sends a structure
// set (Build, Validate, Send Job, the Update commands, Get Job) and for the
// firmware upgrade. A version holds the major number in its top byte, the
// minor in the next and the build in the low 16 bits.
#pragma once

#include <cstdint>
#include <string>

// A version below 0x10000 is a test build: it is built as the latest
// version the product's structure set is known to take.
constexpr uint32_t ZQ_FIRMWARE_TEST_BUILD_END = 0x10000;
// The versions the structure sets of the ZQ-6400 family (product types 2
// to 6) are made for, whole versions with their build number.
constexpr uint32_t ZQ_FIRMWARE_FIRST = 0x01000000;  // V1.0.0
constexpr uint32_t ZQ_FIRMWARE_LAST = 0x03000000;   // V3.0.0

// True when the loop table exists for the firmware and system type: from
// V2.5 only system types 0, 1 and 2 have one.
bool ZQHasLoopTable(uint32_t firmware, int systemType);

// True when a job of the product and system type can be built for the
// firmware: a test build, or for the ZQ-6400 family a version from V1.0.0
// to V3.0.0, and a loop table for the system type.
bool ZQFirmwareFits(int productType, int systemType, uint32_t firmware);

// Refuses what ZQFirmwareFits refuses with CZQError 300 ("Unsupported
// product version: %2"), the info the version as "V%i.%i.%i", followed by
// why when it is the system type that has no loop table.
void ZQCheckFirmware(int productType, int systemType, uint32_t firmware);
// ZQCheckFirmware for the firmware a panel reports: all ones, the mark of a
// table made for no firmware, is never a panel's own version and is refused
// with 300 whatever the product.
void ZQCheckPanelFirmware(int productType, int systemType, uint32_t firmware);

// "V%i.%i.%i": major, minor and build.
std::string ZQFirmwareText(uint32_t firmware);
