// The points of multi-point devices. Device types 2311, 2318, 2319, 2320,
// 2322 and 2323 are the further points of a device: such a point has a
// virtual address above 240 and names the address of its primary device in
// PrimDevAddr; the primary names the address of its second point, the base
// of its points. The primary is point 1; a further point is its address
// above the base plus 2.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CZQDatabase;

struct SZQDevicePoint {
  int16_t jobID = 0;
  int16_t versionNo = 0;
  uint8_t loopNo = 0;
  int16_t devAddr = 0;
  int devType = 0;
  int16_t primDevAddr = -1;
  bool output = false;  // an output circuit: its primary may be an output or an input
};

// The primaries of the points of a job version, read a loop at a time (the
// address, type and base of every circuit of both tables) the first time a
// point of the loop asks, so that a list of many points finds each point's
// primary without a read of its own. Valid while the circuits do not change
// (a list's fill).
class CZQDevicePrimaries {
public:
  struct SPrimary {
    int devType = 0;
    int16_t base = -1;
  };
  // What is kept of one circuit table of a loop.
  struct SLoop {
    std::map<int16_t, SPrimary> primaries;     // by address
    std::map<int16_t, int16_t> lowestPoints;  // primary address -> lowest point at an address of the loop
  };
  explicit CZQDevicePrimaries(CZQDatabase* db) : m_pDb(db) {}
  // The circuit at the primary's address of a point's loop, among the
  // outputs (output = true) or the inputs; null when there is none.
  const SPrimary* Find(const SZQDevicePoint& point, bool output);
  // The lowest address of the loop (not negative) of a circuit of the
  // point's own table that names the point's primary; -1 when none does.
  int16_t LowestPoint(const SZQDevicePoint& point);

private:
  const SLoop& Loop(const SZQDevicePoint& point, bool output);

  using Key = std::pair<uint8_t, bool>;  // loop, output table
  CZQDatabase* m_pDb;
  int16_t m_nJobID = 0;
  int16_t m_nVersionNo = -1;
  std::map<Key, SLoop> m_loops;
};

// Whether a device type is a further point of a multi-point device.
bool ZQIsFurtherPoint(int devType);
// The point number of a device (1 for a single point). `primaries` (may be
// null) answers the look-ups of the primary.
int ZQGetSubAddr(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries* primaries = nullptr);
// The point number as ZQGetSubAddr gives it, or 0 for a further point its
// device does not place (the primary missing, without a base, or with its
// base above the point), where ZQGetSubAddr says 2.
int ZQGetPlacedSubAddr(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries* primaries = nullptr);
// The address text of a device. A point below its primary's base counts
// from the device's lowest point; nothing is written (it only reads).
std::string ZQGetAddress(CZQDatabase* db, const SZQDevicePoint& point, CZQDevicePrimaries* primaries = nullptr);
// The Contact ID code of a device with that point number.
std::string ZQGetContactID(const SZQDevicePoint& point, int subAddr);
