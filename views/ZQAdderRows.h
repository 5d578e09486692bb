// The records a display adder's list reads, as plain data, and the texts of
// one row: which LED shows which LED group, the switches of the adder's
// frames (common-control, manual-control and switch inputs) with their flags
// and tags, the status LEDs and the system statuses' flags. Read once per
// fill or edit; the list keeps no record set open.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "jobmodel/ZQNodeDocument.h"

// The columns of the display adder's list.
namespace ZQAdderCol {
enum : int {
  Idx = 0, CPU, Shared, Frame, Led, Sw, Grp, Type, Assignment, Code, F1, F2, F3, Tag, Tag2, Count
};
}

using ZQFrameLed = std::pair<int, int>;  // (FrameNo, LedNo or SwitchNo)

struct SZQAdderLed {
  int16_t group = 0;
  uint8_t ledType = 0;
  std::string description;  // of the group's LED type
  std::string tag;          // of the group
};
struct SZQAdderComCtrl {
  std::string tag;        // of the switch function
  uint8_t statusLed = 0;  // the status its LEDs show; 0: none
};
struct SZQAdderManCtrl {
  bool manEnable = false, auxReset = false, sysReset = false;
};
struct SZQAdderSwInput {
  int16_t ckt = 0;
  std::string code;  // the input circuit's code text
  std::string tag;
  bool enableRqd = false, silenceable = true, secondStage = false;
};

struct SZQAdderRecords {
  bool open = false;
  int frameCount = 0;                          // of the adder type
  std::map<int, uint8_t> frames;               // every frame of the CPU: FrameNo -> FrameType
  std::map<ZQFrameLed, SZQAdderLed> leds;      // the adder's LEDs, each with its first group
  std::set<int> sharedGroups;                  // groups of the version shown by two LEDs or more
  std::map<int, std::string> statusTags;       // status LEDs of the adder: status -> its tag
  std::map<int, bool> enableRqd;               // status flags of the version
  std::map<ZQFrameLed, SZQAdderComCtrl> comCtrl;
  std::map<ZQFrameLed, SZQAdderManCtrl> manCtrl;
  std::map<ZQFrameLed, SZQAdderSwInput> swInputs;
};

// Reads the records of an adder; nothing (open false) when the adder type
// has no row for the CPU type.
SZQAdderRecords ZQReadAdderRecords(const SZQJobVersionKey& version, uint8_t cpuNo, uint8_t cpuType,
                                   uint8_t adderType, uint8_t firstFrame);

// What a row's texts depend on beyond the records.
struct SZQAdderRowContext {
  int productType = 255;
  bool codedSystem = false;
  uint8_t cpuNo = 0;
};
// The open job's options the list uses.
struct SZQAdderOptions {
  bool codedSystem = false;
  bool twoStage = false;
};
SZQAdderOptions ZQReadAdderOptions(const SZQJobVersionKey& open);

// The Type text of an assignment category ("" for an unknown one).
std::string ZQAdderCategoryText(int category);
// The fifteen texts of the row of a LED with its assignment (category << 8 |
// value); `index` is the row's position among its side's rows.
std::vector<std::string> ZQAdderRowTexts(const SZQAdderRecords& records, const SZQAdderRowContext& context,
                                         uint8_t frame, uint8_t frameType, uint8_t led, uint16_t assignment,
                                         int index);
