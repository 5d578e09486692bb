// The common-control statuses the status LEDs of one remote annunciator
// show in the annunciators' group LED lookup. An entry carries one status
// and no LED type or tag: a read of the table places the LED on the
// version's one group of that status, with the status type's LED type, and
// on the groups of the statuses it links. A status LED the entries cannot
// carry so is refused, naming the LED.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "structs/ZQLedFrameLocation.h"

class CZQErrorSource;

class CZQRAU640StatusLeds {
public:
  CZQRAU640StatusLeds(const CZQErrorSource* table, int16_t jobID, int16_t versionNo, uint8_t cpuNo);

  // The status the entry of `led` (a status LED off the standard LEDs)
  // carries: its group's only status, of the group's LED type, shown by no
  // other group of that type.
  uint8_t StatusOf(const SZQDisplayLed& led);
  // Every status LED taken shows the statuses its statuses link as well.
  void RequireLinkedStatusesShown() const;

private:
  CZQError CannotCarry(const SZQDisplayLed& led, const std::string& why) const;

  const CZQErrorSource* m_pTable;
  int16_t m_nJobID;
  int16_t m_nVersionNo;
  uint8_t m_nCPUNo;
  struct SShown {
    SZQDisplayLed led;  // the first of its rows taken
    std::set<uint8_t> statuses;
  };
  std::map<std::pair<uint8_t, uint8_t>, SShown> m_Shown;  // by frame and LED number
};
