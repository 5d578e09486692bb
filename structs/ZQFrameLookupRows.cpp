/*
 * Turns single lookup entries back into database rows: a switch goes to the record set its kind
 * selects, and an LED's group is obtained through the tag lookup. The caller opens and owns the
 * three switch sets, while the LED definitions are opened here when needed.
 */
#include "structs/ZQFrameLookupRows.h"

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "structs/ZQFPUFrameLookups.h"
#include "structs/ZQFPURAULedTags.h"

void ZQAddFrameSwitch(const CZQStruct& owner, CSetSwInputs& inputs, CSetSwManCtrl& manCtrl, CSetSwComCtrl& comCtrl,
                      uint8_t frameNo, uint8_t switchNo, uint8_t kind, uint16_t value) {
  switch (kind) {
    // Inputs and manual controls take the value as signed 16 bits, so 0xFFFF arrives as -1.
    case ZQSwitchKind::INPUT: inputs.AddSwitch(frameNo, switchNo, static_cast<int16_t>(value)); break;
    case ZQSwitchKind::MAN_CTRL: manCtrl.AddSwitch(frameNo, switchNo, static_cast<int16_t>(value)); break;
    case 64:
    case 65:
      // The job database keeps a common control's switch in a byte: a larger
      // value is refused, naming the table, never cut to its low byte.
      if (value > 0xFF)
        throw CZQError(ZQERR_INVALID_VALUE, &owner, ZQFormat("SwComCtrl.Switch %u", static_cast<unsigned>(value)));
      comCtrl.AddSwitch(frameNo, switchNo, kind, static_cast<uint8_t>(value));
      break;
    default: throw CZQError(200, &owner, "CktType");
  }
}

int16_t ZQExtractLedGroup(const CZQFPURAULedTagLookup& tags, int index, int16_t jobId, int16_t versionNo) {
  int16_t ledGrp = 0;
  // The LED type is checked only when ExtractTag returns nonzero; otherwise the group is returned
  // as ExtractTag left it.
  if (tags.ExtractTag(index, ledGrp)) {
    CSetLedDefinitions groups;
    groups.OpenVersion(jobId, versionNo);
    groups.CheckLedType(ledGrp);
  }
  return ledGrp;
}
