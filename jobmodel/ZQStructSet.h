// The structure set of a ZQ-6400-KR or ZQ-5190-KR job version as a table of
// rows: each row makes one structure, in the make order, when its condition
// holds. The rows of the system part, the CPU-0 part and the loop part are
// kept apart by group; the loop rows apply once per loop of their loop kind.
//
// The structure classes come in by rows: ZQStructSetRows() holds the rows of
// the framework, system, loop and I/O tables, ZQStructSetDisplayRows() those
// of the correlation, display and annunciator tables. ZQStructMakeOrder()
// merges both into the one make order, so a class joins the set by its row.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

class CZQStruct;
class CZQSCUPartitionMap;

enum class ZQStructGroup : uint8_t { System = 1, CPU = 2, Loop = 3 };

// What a row's maker is given. Structures made before (of the system and
// CPU groups) are found by their group and row number.
struct ZQStructMakeArgs {
  int16_t job = 0;
  int16_t version = 0;
  int32_t firmware = 0;   // F
  uint8_t systemType = 0; // S
  bool withHardware = false;
  bool hasDialer = false;
  uint8_t cpuType = 0xFF; // T: the CPU type of CPU 0
  // loop rows: the loop number, its CPU and its index among the loops of its kind on that CPU
  uint8_t loopNo = 0xFF;
  uint8_t cpuNo = 0;
  uint8_t loopIndex = 0;
  const std::map<int, CZQStruct*>* made = nullptr;

  static constexpr uint16_t P = 2;  // every structure of the set is made as the ZQ-6400
  static int Key(ZQStructGroup group, int number) { return static_cast<int>(group) * 1000 + number; }
  // The structure made by row `number` of `group`; none (after an
  // assertion) when that row made nothing or made another class.
  CZQStruct* Made(ZQStructGroup group, int number) const;
  template <class T>
  T* Ref(ZQStructGroup group, int number) const;
};

struct ZQStructRow {
  ZQStructGroup group;
  uint8_t loopKind;   // loop rows: the loop kind served; 0 otherwise
  int number;         // the row's place in its group (its kind, for loop rows)
  const char* className;
  bool (*condition)(const ZQStructMakeArgs&);  // none: always
  CZQStruct* (*make)(const ZQStructMakeArgs&);
};

// The rows of the system, loop and I/O tables.
std::span<const ZQStructRow> ZQStructSetRows();
// The rows of the correlation, display and annunciator tables.
std::span<const ZQStructRow> ZQStructSetDisplayRows();
// Both, in make order: by group, then (loops) by kind, then by number.
std::vector<const ZQStructRow*> ZQStructMakeOrder();

// Conditions shared by the row tables.
bool ZQStructIfDialer(const ZQStructMakeArgs& a);
bool ZQStructIfFireCPU(const ZQStructMakeArgs& a);  // T is 8 or 9
bool ZQStructIfHardware(const ZQStructMakeArgs& a);

template <class T>
T* ZQStructMakeArgs::Ref(ZQStructGroup group, int number) const {
  return dynamic_cast<T*>(Made(group, number));
}
