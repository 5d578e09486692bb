/*
 * Builds each table image whole in a local table and hands it to the simulator with SetTable: the
 * identity for one node per call, the CPU types for node 0. Bytes not written here stay zero in
 * the identity tables and 0xFF in the CPU types.
 */
#include "tests/support/ZQPanelSimIdentity.h"

#include <algorithm>
#include <cstring>

#include "tests/support/ZQPanelSim.h"

namespace {

CZQPanelSim::Table OneEntry(uint16_t size, uint16_t maxEntries = 1) {
  CZQPanelSim::Table t;
  t.entrySize = size;
  t.maxEntries = maxEntries;
  t.active = 1;
  t.bytes.assign(size_t{size} * maxEntries, 0);
  return t;
}

void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

void ZQLoadPanelIdentity(CZQPanelSim& sim, const ZQPanelIdentity& id, uint8_t node) {
  CZQPanelSim::Table code = OneEntry(id.codeVersionSize);
  code.bytes[0] = node;
  // Bytes 1 to 15 take the name; a longer one is cut at 15 characters.
  std::memcpy(&code.bytes[1], id.product.data(), std::min<size_t>(id.product.size(), 15));
  PutBe32(&code.bytes[56], id.firmware);
  // Index 61 needs a size of at least 62, so a smaller table gets neither byte. The firmware above
  // needs at least 60.
  if (id.codeVersionSize > 61) {
    code.bytes[60] = id.systemType;
    code.bytes[61] = id.language;
  }
  sim.SetTable(node, 32, code);

  sim.SetTable(node, 33, OneEntry(113));

  CZQPanelSim::Table hw = OneEntry(9);
  PutBe32(&hw.bytes[5], id.hwFlags);
  sim.SetTable(node, 117, hw);

  CZQPanelSim::Table pw = OneEntry(12);
  pw.bytes[0] = node;
  std::memcpy(&pw.bytes[1], &id.passwordCode, 4);  // the PC's order
  pw.bytes[5] = id.passwordMode;
  sim.SetTable(node, 170, pw);

  CZQPanelSim::Table pc = OneEntry(12, 3);
  pc.active = 3;
  for (int n = 0; n < 3; ++n) {
    // Digits are stored as values: "1111" gives 0, 4, 1, 1, 1, 1 and six zeros.
    uint8_t* e = &pc.bytes[size_t(n) * 12];
    const std::string& digits = id.passcodes[n];
    e[0] = 0;
    e[1] = static_cast<uint8_t>(digits.size());
    for (size_t k = 0; k < digits.size() && k < 10; ++k) e[2 + k] = static_cast<uint8_t>(digits[k] - '0');
  }
  sim.SetTable(node, 221, pc);
}

void ZQLoadActualCPUTypes(CZQPanelSim& sim, const std::map<uint8_t, uint8_t>& types) {
  CZQPanelSim::Table table;
  table.entrySize = 1;
  table.maxEntries = 64;
  table.active = 64;
  table.bytes.assign(64, 0xFF);
  // A CPU number of 64 or more makes at() throw std::out_of_range.
  for (const auto& [cpu, type] : types) table.bytes.at(cpu) = type;
  sim.SetTable(0, 68, table);
}
