// The LED types of a version's LED groups as the LED tables read them. The
// tables pick what they send for an LED by its group's type; a type that is
// no 8-bit value, or a value [SYSLedTypes] does not hold (as another program
// may store), would be read as some other type and the group's LEDs left
// out of the tables. A build refuses such a group, naming it, so that the
// LEDs are neither sent without it nor archived without it.
#pragma once

#include <cstdint>
#include <set>

class CZQStruct;

class CZQLedGroupTypes {
public:
  CZQLedGroupTypes(int16_t jobID, int16_t versionNo);

  // CZQError ZQERR_CLASS_DATA of `table`, naming the group, when the stored
  // type of the group is not one of [SYSLedTypes]; `ledType` is the type as
  // the group's row was read.
  void Require(const CZQStruct* table, int16_t ledGrp, uint8_t ledType) const;

private:
  std::set<int16_t> m_outOfRange;  // groups whose stored type is no 8-bit value
  std::set<uint8_t> m_known;       // the types of [SYSLedTypes]
};
