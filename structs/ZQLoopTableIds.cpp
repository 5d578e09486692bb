/*
 * Finds loop tables that compete for one CPU and structure id, telling a clash by the bytes within
 * their entry counts and a shadowed table by circuit content alone.
 */
#include "structs/ZQLoopTableIds.h"

#include <algorithm>
#include <vector>

namespace {

bool SameId(const CZQLoopStruct& a, const CZQLoopStruct& b) {
  return a.GetCPUNo() == b.GetCPUNo() && a.GetCfgID() == b.GetCfgID();
}

// The bytes a send carries: the entries of the entry count.
std::vector<uint8_t> Sent(const CZQLoopStruct& s) {
  const uint8_t* image = s.GetImage();
  if (!image) return {};
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  const size_t bytes = static_cast<size_t>(std::max(s.GetEntryCount(), 0)) * static_cast<size_t>(s.GetEntrySize());
  return std::vector<uint8_t>(image, image + std::min(bytes, s.GetImageCapacity()));
}

}  // namespace

std::pair<const CZQLoopStruct*, const CZQLoopStruct*> ZQFindLoopTableClash(const CZQStructList& list) {
  std::vector<const CZQLoopStruct*> carrying;
  for (const CZQStruct* s : list) {
    const auto* loop = dynamic_cast<const CZQLoopStruct*>(s);
    if (!loop || loop->HoldsNoCircuit()) continue;
    // The pair returned is the one whose later table comes first in the list; tables with equal
    // bytes pass.
    for (const CZQLoopStruct* before : carrying)
      if (SameId(*before, *loop) && Sent(*before) != Sent(*loop)) return {before, loop};
    carrying.push_back(loop);
  }
  return {nullptr, nullptr};
}

bool ZQIsShadowedLoopTable(const CZQStructList& list, const CZQStruct& s) {
  const auto* loop = dynamic_cast<const CZQLoopStruct*>(&s);
  if (!loop || !loop->HoldsNoCircuit()) return false;
  for (const CZQStruct* other : list) {
    const auto* o = dynamic_cast<const CZQLoopStruct*>(other);
    // Another empty table does not count, so if every table of an id is empty, none is shadowed.
    if (o && o != loop && SameId(*o, *loop) && !o->HoldsNoCircuit()) return true;
  }
  return false;
}
