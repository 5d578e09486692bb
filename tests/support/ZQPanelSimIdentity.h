// Loads a simulated panel CPU with the identity structures a connection
// reads: code version (32), configuration information (33), hardware
// information (117), password record (170) and the ZQ-640 passcodes (221).
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CZQPanelSim;

struct ZQPanelIdentity {
  std::string product = "ZQ-640";
  uint32_t firmware = 0x0201000C;
  uint8_t systemType = 1;     // build variant (code version byte 60)
  uint8_t language = 0;
  uint16_t codeVersionSize = 67;
  uint32_t hwFlags = 0;
  int32_t passwordCode = -1;  // -1: no password
  uint8_t passwordMode = 1;   // 0xFF: no valid mode
  std::string passcodes[3] = {"1111", "2222", "3333"};
};

void ZQLoadPanelIdentity(CZQPanelSim& sim, const ZQPanelIdentity& id, uint8_t node = 0);

// The panel's actual CPU types (structure 68 of CPU 0): the CPUs given with
// their types, every other CPU none (0xFF).
void ZQLoadActualCPUTypes(CZQPanelSim& sim, const std::map<uint8_t, uint8_t>& types);
