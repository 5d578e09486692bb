/*
 * Maps 32-bit ids to live node pointers in one function-local table that registration, removal and
 * lookup share, without owning the nodes.
 */
#include "jobmodel/ZQNodeRegistry.h"

#include <random>

uint32_t CZQNodeRegistry::InstanceId() {
  static const uint32_t id = [] {
    std::random_device rd;
    uint32_t v = 0;
    while (v == 0) v = static_cast<uint32_t>(rd());
    return v;
  }();
  return id;
}

CZQNodeRegistry::SState& CZQNodeRegistry::State() {
  static SState state;
  return state;
}

uint32_t CZQNodeRegistry::Register(CZQNodeBase* node) {
  SState& s = State();
  // Ids are not reused before the counter wraps, and never while in use.
  while (s.next == 0 || s.nodes.count(s.next)) ++s.next;
  // After id 0xFFFFFFFF the counter wraps to 0, which the loop above skips on the following call,
  // so 0 stays free.
  const uint32_t id = s.next++;
  s.nodes[id] = node;
  return id;
}

void CZQNodeRegistry::Unregister(uint32_t id) { State().nodes.erase(id); }

CZQNodeBase* CZQNodeRegistry::Find(uint32_t id) {
  const SState& s = State();
  auto it = s.nodes.find(id);
  return it == s.nodes.end() ? nullptr : it->second;
}

size_t CZQNodeRegistry::LiveCount() { return State().nodes.size(); }
