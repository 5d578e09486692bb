// What the switch and LED lookups of the main panel and of the remote
// annunciator share when they write their entries back as rows: the switch
// of an entry into the set of its kind, and the LED group of an LED.
#pragma once

#include <cstdint>

class CSetSwComCtrl;
class CSetSwInputs;
class CSetSwManCtrl;
class CZQFPURAULedTagLookup;
class CZQStruct;

// Adds switch `switchNo` of frame `frameNo` to the set of its `kind`
// (input, manual control, common control 64 and 65) with `value`;
// CZQError 200 "CktType" on `owner` for any other kind.
void ZQAddFrameSwitch(const CZQStruct& owner, CSetSwInputs& inputs, CSetSwManCtrl& manCtrl, CSetSwComCtrl& comCtrl,
                      uint8_t frameNo, uint8_t switchNo, uint8_t kind, uint16_t value);

// The LED group of LED entry `index` (0 when it has none); a group found
// has its LED type checked against the job's LED definitions.
int16_t ZQExtractLedGroup(const CZQFPURAULedTagLookup& tags, int index, int16_t jobId, int16_t versionNo);
