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

// The address, type and base of the circuits of one table of a loop; the
// first of an address in circuit order counts, as for a find.
template <class TCircuits>
void ReadLoop(CZQDatabase* db, const SZQDevicePoint& point, std::map<int16_t, CZQDevicePrimaries::SPrimary>& into) {
  TCircuits circuits(db);
  if (!circuits.OpenLoop(point.jobID, point.versionNo, point.loopNo)) return;
  for (; !circuits.IsEOF(); circuits.MoveNext())
    into.emplace(circuits.m_DevAddr, CZQDevicePrimaries::SPrimary{circuits.m_DevType, circuits.m_PrimDevAddr});
}

// Gives the primary the lowest point of the device as its base; false when
// the primary cannot be found or nothing is to be repaired. Only points at an
// address of the loop count: a point another program left at a negative
// address is no base, and writing it would leave the device without one. An
// address is judged as the circuit reads it: a stored 65535 is -1 to it.
template <class TPoints, class TPrimary>
bool RepairBase(CZQDatabase* db, const SZQDevicePoint& point) {
  TPoints points(db);
  if (!points.OpenLoop(point.jobID, point.versionNo, point.loopNo, "DevAddr", "PrimDevAddr = ? AND DevAddr >= 0",
                       CDaoParams{CDaoVariant(static_cast<int>(point.primDevAddr))}))
    return false;
  while (!points.IsEOF() && points.m_DevAddr < 0) points.MoveNext();
  if (points.IsEOF()) return false;
  const int16_t lowest = points.m_DevAddr;
  TPrimary primary(db);
  if (!FindPrimary(primary, point) || primary.m_PrimDevAddr == lowest) return false;
  primary.Edit();
  primary.m_PrimDevAddr = lowest;
  primary.Update();
  return true;
}

bool RepairPrimaryBase(CZQDatabase* db, const SZQDevicePoint& point) {
  if (point.output) {
    CSetOutputCircuits outputs(db);
    if (FindPrimary(outputs, point)) return RepairBase<CSetOutputCircuits, CSetOutputCircuits>(db, point);
    return RepairBase<CSetOutputCircuits, CSetInputCircuits>(db, point);
  }
  return RepairBase<CSetInputCircuits, CSetInputCircuits>(db, point);
}

}  // namespace

const CZQDevicePrimaries::SPrimary* CZQDevicePrimaries::Find(const SZQDevicePoint& point, bool output) {
  if (point.jobID != m_nJobID || point.versionNo != m_nVersionNo) {
    m_loops.clear();
    m_nJobID = point.jobID;
    m_nVersionNo = point.versionNo;
  }
  const Key key{point.loopNo, output};
  auto loop = m_loops.find(key);
  if (loop == m_loops.end()) {
    loop = m_loops.emplace(key, std::map<int16_t, SPrimary>{}).first;
    if (output)
      ReadLoop<CSetOutputCircuits>(m_pDb, point, loop->second);
    else
      ReadLoop<CSetInputCircuits>(m_pDb, point, loop->second);
  }
  const auto found = loop->second.find(point.primDevAddr);
  return found == loop->second.end() ? nullptr : &found->second;
}

void CZQDevicePrimaries::Forget(const SZQDevicePoint& point) {
  m_loops.erase({point.loopNo, false});
  m_loops.erase({point.loopNo, true});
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
  // One repair of the primary's base at most.
  for (int pass = 0; pass < 2; ++pass) {
    const SPrimary primary = LookUpPrimary(db, point, primaries);
    if (!primary.found || primary.base == -1) return "Invalid Address";
    const int offset = point.devAddr - primary.base;
    if (offset >= 0) {
      if (!point.output && offset <= 7 && primary.devType == kClassAModule)
        return ZQFormat("%i.0%i", point.primDevAddr, offset + 2);
      return ZQFormat("%i.%i", point.primDevAddr, offset + 2);
    }
    if (pass == 1 || !RepairPrimaryBase(db, point)) break;
    if (primaries) primaries->Forget(point);
  }
  return ZQFormat("%i.2", point.primDevAddr);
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
