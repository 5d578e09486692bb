#include "database/recordsets/ZQDevicePoints.h"

#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"

namespace {

constexpr int kClassAModule = 2315;  // its points are written with two digits

// Finds the primary of a point in one circuit table of its loop; the set then
// stands on it. The set holds only the circuits at the primary's address, in
// the order of the loop's address index, which finds them: a list of many
// points does not read its whole loop once per point.
template <class TCircuits>
bool FindPrimary(TCircuits& circuits, const SZQDevicePoint& point) {
  return circuits.OpenLoop(point.jobID, point.versionNo, point.loopNo, "DevAddr", "DevAddr = ?",
                           CDaoParams{CDaoVariant(static_cast<int>(point.primDevAddr))}) &&
         !circuits.IsEOF();
}

// The primary as read: its type and base; found false when there is none.
struct SPrimary {
  bool found = false;
  int devType = 0;
  int16_t base = -1;
};

template <class TCircuits>
SPrimary ReadPrimary(CZQDatabase* db, const SZQDevicePoint& point) {
  TCircuits circuits(db);
  if (!FindPrimary(circuits, point)) return {};
  return {true, circuits.m_DevType, circuits.m_PrimDevAddr};
}

SPrimary KeptPrimary(CZQDevicePrimaries& primaries, const SZQDevicePoint& point, bool output) {
  const CZQDevicePrimaries::SPrimary* found = primaries.Find(point, output);
  return found ? SPrimary{true, found->devType, found->base} : SPrimary{};
}

// The primary among the outputs of the loop first (output points), then the inputs.
SPrimary LookUpPrimary(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries* primaries) {
  if (point.output) {
    const SPrimary primary =
        primaries ? KeptPrimary(*primaries, point, true) : ReadPrimary<CSetOutputCircuits>(db, point);
    if (primary.found) return primary;
  }
  return primaries ? KeptPrimary(*primaries, point, false) : ReadPrimary<CSetInputCircuits>(db, point);
}

// The address, type and base of the circuits of one table of a loop (the
// first of an address in circuit order counts, as for a find), and the lowest
// point at an address of the loop naming each primary address.
template <class TCircuits>
void ReadLoop(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries::SLoop& into) {
  TCircuits circuits(db);
  if (!circuits.OpenLoop(point.jobID, point.versionNo, point.loopNo)) return;
  for (; !circuits.IsEOF(); circuits.MoveNext()) {
    into.primaries.emplace(circuits.m_DevAddr,
                           CZQDevicePrimaries::SPrimary{circuits.m_DevType, circuits.m_PrimDevAddr});
    if (circuits.m_DevAddr < 0) continue;
    const auto [lowest, added] = into.lowestPoints.emplace(circuits.m_PrimDevAddr, circuits.m_DevAddr);
    if (!added && circuits.m_DevAddr < lowest->second) lowest->second = circuits.m_DevAddr;
  }
}

// The lowest point of the device at an address of the loop, among the
// point's own table; -1 when there is none. Only points at an address of the
// loop count: a point another program left at a negative address is no base.
// An address is judged as the circuit reads it: a stored 65535 is -1 to it.
template <class TPoints>
int16_t ReadLowestPoint(CZQDatabase* db, const SZQDevicePoint& point) {
  TPoints points(db);
  if (!points.OpenLoop(point.jobID, point.versionNo, point.loopNo, "DevAddr", "PrimDevAddr = ? AND DevAddr >= 0",
                       CDaoParams{CDaoVariant(static_cast<int>(point.primDevAddr))}))
    return -1;
  while (!points.IsEOF() && points.m_DevAddr < 0) points.MoveNext();
  if (points.IsEOF()) return -1;
  return points.m_DevAddr;
}

int16_t LowestPoint(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries* primaries) {
  if (primaries) return primaries->LowestPoint(point);
  return point.output ? ReadLowestPoint<CSetOutputCircuits>(db, point) : ReadLowestPoint<CSetInputCircuits>(db, point);
}

}  // namespace

const CZQDevicePrimaries::SLoop& CZQDevicePrimaries::Loop(const SZQDevicePoint& point, bool output) {
  if (point.jobID != m_nJobID || point.versionNo != m_nVersionNo) {
    m_loops.clear();
    m_nJobID = point.jobID;
    m_nVersionNo = point.versionNo;
  }
  const Key key{point.loopNo, output};
  auto loop = m_loops.find(key);
  if (loop == m_loops.end()) {
    loop = m_loops.emplace(key, SLoop{}).first;
    if (output)
      ReadLoop<CSetOutputCircuits>(m_pDb, point, loop->second);
    else
      ReadLoop<CSetInputCircuits>(m_pDb, point, loop->second);
  }
  return loop->second;
}

const CZQDevicePrimaries::SPrimary* CZQDevicePrimaries::Find(const SZQDevicePoint& point, bool output) {
  const SLoop& loop = Loop(point, output);
  const auto found = loop.primaries.find(point.primDevAddr);
  return found == loop.primaries.end() ? nullptr : &found->second;
}

int16_t CZQDevicePrimaries::LowestPoint(const SZQDevicePoint& point) {
  const SLoop& loop = Loop(point, point.output);
  const auto found = loop.lowestPoints.find(point.primDevAddr);
  return found == loop.lowestPoints.end() ? int16_t{-1} : found->second;
}

bool ZQIsFurtherPoint(int devType) {
  switch (devType) {
    case 2311: case 2318: case 2319: case 2320: case 2322: case 2323: return true;
    default: return false;
  }
}

int ZQGetPlacedSubAddr(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries* primaries) {
  if (!ZQIsFurtherPoint(point.devType)) return 1;
  const SPrimary primary = LookUpPrimary(db, point, primaries);
  // A primary without a base (-1) cannot place its points: as when it is missing.
  if (!primary.found || primary.base == -1 || point.devAddr < primary.base) return 0;
  return point.devAddr - primary.base + 2;
}

int ZQGetSubAddr(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries* primaries) {
  const int placed = ZQGetPlacedSubAddr(db, point, primaries);
  return placed != 0 ? placed : 2;
}

std::string ZQGetAddress(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries* primaries) {
  if (!ZQIsFurtherPoint(point.devType))
    return ZQFormat(point.devType == kClassAModule ? "%i.01" : "%i.1", point.devAddr);
  const SPrimary primary = LookUpPrimary(db, point, primaries);
  if (!primary.found || primary.base == -1) return "Invalid Address";
  int offset = point.devAddr - primary.base;
  if (offset < 0) {
    // A point below its device's base: the base counts from the device's
    // lowest point. Shown so, never written here: a list's fill only reads.
    const int16_t lowest = LowestPoint(db, point, primaries);
    if (lowest < 0 || lowest == primary.base) return ZQFormat("%i.2", point.primDevAddr);
    offset = point.devAddr - lowest;
    if (offset < 0) return ZQFormat("%i.2", point.primDevAddr);
  }
  if (!point.output && offset <= 7 && primary.devType == kClassAModule)
    return ZQFormat("%i.0%i", point.primDevAddr, offset + 2);
  return ZQFormat("%i.%i", point.primDevAddr, offset + 2);
}

std::string ZQGetContactID(const SZQDevicePoint& point, int subAddr) {
  int loop = point.loopNo;
  if (subAddr >= 10) {
    loop += 4;
    subAddr -= 10;
  }
  const int addr = point.devAddr > 240 ? point.primDevAddr : point.devAddr;
  return ZQFormat("%d%d %03d", loop, subAddr, addr);
}
