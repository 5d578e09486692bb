// The points of multi-point devices. Device types 2311, 2318, 2319, 2320,
// 2322 and 2323 are the further points of a device: such a point has a
// virtual address above 240 and names the address of its primary device in
// PrimDevAddr; the primary names the address of its second point, the base
// of its points. The primary is point 1; a further point is its address
// above the base plus 2.
#pragma once

#include <cstdint>
#include <string>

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

// Whether a device type is a further point of a multi-point device.
bool ZQIsFurtherPoint(int devType);
// The point number of a device (1 for a single point).
int ZQGetSubAddr(CZQDatabase* db, const SZQDevicePoint& point);
// The address text of a device; repairs a primary whose base lies above one
// of its points.
std::string ZQGetAddress(CZQDatabase* db, const SZQDevicePoint& point);
// The Contact ID code of a device with that point number.
std::string ZQGetContactID(const SZQDevicePoint& point, int subAddr);
