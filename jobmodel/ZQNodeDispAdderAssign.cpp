// Giving a display item its function: the switch rows, LED groups and LEDs
// each assignment kind writes.
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLedLookupJoins.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "jobmodel/ZQNodeDispAdder.h"

namespace {

// The default value of each kind for a value of 255.
uint8_t DefaultValue(uint8_t kind) {
  // A kind with no case here falls through to 255 unchanged. That does no harm in AssignItem,
  // where those kinds either replace the value, as the manual enable does with 141, or write fixed
  // LED types without reading it.
  switch (kind) {
    case ZQ_DK_COMMON_CTRL: return 0;
    case ZQ_DK_SYSTEM_LED: return 2;
    case ZQ_DK_IPT_ZONE: return 2;
    case ZQ_DK_OPT_ZONE: return 7;
    case ZQ_DK_BYP_ZONE: return 30;
    case ZQ_DK_BYP_ZONE_LED: return 40;
    case ZQ_DK_ZONE_SW: return 60;
    case ZQ_DK_ZONE_SW_LED: return 65;
    case ZQ_DK_AUTOMAN_PUSH: return 70;
    case ZQ_DK_AUTOMAN_SLIDE: return 73;
    case ZQ_DK_IPT_ZONE_6400: return 88;
    case ZQ_DK_OPT_ZONE_6400: return 92;
    default: return 255;
  }
}

// AssignItem uses this to refuse a LED that has no switch before anything is written.
bool IsSwitchKind(uint8_t kind) { return kind == 1 || (kind >= 6 && kind <= 14); }

// Joins an input circuit to a LED group once.
void JoinGroup(const SZQJobVersionKey& v, int16_t ckt, int16_t group) {
  CSetLedIpts members;
  members.OpenVersion(v.jobID, v.versionNo);
  // The lookup makes a repeated call harmless: a circuit that serves two telephone selectors is
  // passed twice by AssignItem but joined once.
  if (members.FindFirstInt("IptCkt", ckt, "LedGrp", group)) return;
  members.AddCkt(ckt, group, true);
}

}  // namespace

// All refusals come before the first write: a kind outside 1 to 17, a frame the CPU does not have,
// or a switch kind on a LED without a switch leaves the database untouched. The caller gets no
// result that tells it so.
void CZQNodeDispAdder::AssignItem(uint8_t frameNo, uint8_t led, uint8_t kind, uint8_t value) {
  if (kind < 1 || kind > 17) return;
  const SZQJobVersionKey v = GetJobInfo();
  CSetDisplayFrames frames;
  frames.OpenCPU(v.jobID, v.versionNo, m_nCPUNo, "FrameNo");
  const bool frameFound = frames.FindFirstInt("FrameNo", frameNo);
  ZQASSERT(frameFound);
  if (!frameFound) return;
  const uint8_t frameType = frames.m_FrameType;
  const uint8_t sw = CSetSYSFrameTypes::GetLedSwitch(frameType, led);
  if (IsSwitchKind(kind)) {
    ZQASSERT(sw != 255);
    if (sw == 255) return;
  }
  // This must precede the switch below, because the cases derive LED and switch types from the
  // value. For a bypass zone, 255 becomes 30.
  if (value == 255) value = DefaultValue(kind);
  const int ledsOfItem = CSetSYSFrameTypes::GetLedsPerSwitch(frameType, led);
  CSetLedLookup lookup;
  lookup.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
  // Each call makes a group of its own, so the LEDs of one item can be joined to different
  // circuits. The returned group number is needed by the master telephone case.
  auto newGroup = [&](uint8_t ledType, int at) {
    return lookup.AddLedNewGroup(frameNo, static_cast<uint8_t>(at), ledType, std::string());
  };
  switch (kind) {
    case ZQ_DK_COMMON_CTRL:
    case ZQ_DK_MAN_ENABLE: {
      if (kind == ZQ_DK_MAN_ENABLE) value = 141;  // switch type 65, code 13
      CSetSwComCtrl switches;
      switches.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      // The value packs two numbers: bit 7 selects switch type 64 or 65 and the low seven bits are
      // the code. 141 is 128 + 13, giving type 65 and code 13; the default 0 gives type 64 and
      // code 0.
      switches.AddSwitchLed(frameType, frameNo, sw, static_cast<uint8_t>(64 + (value >> 7)),
                            static_cast<uint8_t>(value & 0x7F));
      break;
    }
    case ZQ_DK_SYSTEM_LED: lookup.AddComCtrlStat(frameNo, led, value); break;
    case ZQ_DK_IPT_ZONE:
    case ZQ_DK_OPT_ZONE:
      newGroup(value, led);
      // The second LED gets type 10, the same type that the zone trouble kind writes on its own. A
      // one-LED item must not write it, as led + 1 would belong to another item.
      if (ledsOfItem >= 2) newGroup(10, led + 1);
      break;
    case ZQ_DK_ZONE_TRB: newGroup(10, led); break;
    case ZQ_DK_BYP_ZONE:
    case ZQ_DK_BYP_ZONE_LED: {
      CSetSwManCtrl switches;
      switches.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      // Values 40 to 46 pair with a second LED type of 50 to 56, so the default 40 gives 50. Other
      // values, such as 30, pass 0.
      const uint8_t ledType2 = (value >= 40 && value <= 46) ? static_cast<uint8_t>(value + 10) : 0;
      switches.AddBypSw(frameType, frameNo, sw, value, ledType2);
      break;
    }
    case ZQ_DK_ZONE_SW:
    case ZQ_DK_ZONE_SW_LED: {
      CSetSwInputs switches;
      switches.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      // Here the second type lies below the value: 65 to 68 give 60 to 63, and 60 itself gives 0.
      const uint8_t ledType2 = (value >= 65 && value <= 68) ? static_cast<uint8_t>(value - 5) : 0;
      switches.AddSwCkt(frameType, frameNo, sw, value, ledType2);
      break;
    }
    case ZQ_DK_AUTOMAN_PUSH: {
      CSetSwManCtrl switches;
      switches.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      switches.AddAutoManPshSw(frameType, frameNo, sw, value, 0);
      break;
    }
    case ZQ_DK_AUTOMAN_SLIDE: {
      CSetSwManCtrl switches;
      switches.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      switches.AddAutoManSldSw(frameType, frameNo, sw, value);
      break;
    }
    case ZQ_DK_PHONE_SEL:
      // The first LED carries two groups, types 83 and 85. The master telephone case finds the
      // selectors by type 83.
      newGroup(83, led);
      newGroup(84, led + 1);
      newGroup(85, led);
      break;
    case ZQ_DK_MASTER_PHONE: {
      CSetManCtrlGroups groups;
      groups.OpenVersion(v.jobID, v.versionNo);
      const int16_t ctrlGrp = groups.AddGroup(0, 0);
      CSetSwManCtrl switches;
      switches.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      switches.AddSwitch(frameNo, sw, ctrlGrp);
      // LEDs 1 and 16 are fixed positions and do not depend on the LED passed in.
      const int16_t phones = newGroup(86, 1);
      const int16_t selected = newGroup(87, 16);
      // Every fire-telephone input lights the master telephone's first LED;
      // the inputs of the telephone selectors its second.
      std::vector<int16_t> ckts;
      {
        // The circuit numbers are gathered first and the set goes out of scope before JoinGroup
        // opens and writes its own sets.
        CSetInputCircuits inputs;
        if (inputs.OpenVersion(v.jobID, v.versionNo, "CktNo", "DevType = 267"))
          for (; !inputs.IsEOF(); inputs.MoveNext()) ckts.push_back(inputs.m_CktNo);
      }
      for (int16_t ckt : ckts) JoinGroup(v, ckt, phones);
      ckts.clear();
      {
        CSetLedLookupDefs selectors;
        // The search covers the whole job version, so selectors on other CPUs count too; that is
        // why the inputs are opened with the selector's own CPU number.
        if (selectors.OpenVersion(v.jobID, v.versionNo, "", "[LedDefinitions].LedType = 83")) {
          for (; !selectors.IsEOF(); selectors.MoveNext()) {
            // The switch is worked out from the LED layout of frame type 8, whatever frame the
            // selector row names.
            const uint8_t selSw = CSetSYSFrameTypes::GetLedSwitch(8, selectors.m_LedNo);
            CSetSwInputs inputs;
            if (inputs.OpenCPU(v.jobID, v.versionNo, selectors.m_CPUNo, "", ZQFormat("FrameNo = %i AND SwitchNo = %i",
                                                                                    selectors.m_FrameNo, selSw)))
              ckts.push_back(inputs.m_IptCkt);
          }
        }
      }
      for (int16_t ckt : ckts) JoinGroup(v, ckt, selected);
      break;
    }
    case ZQ_DK_IPT_ZONE_6400:
    case ZQ_DK_OPT_ZONE_6400:
      newGroup(value, led);
      ZQASSERT(ledsOfItem >= 2);
      if (ledsOfItem >= 2) newGroup(10, led + 1);
      break;
    case ZQ_DK_BYP_ZONE_6400:
      newGroup(94, led);
      ZQASSERT(ledsOfItem >= 2);
      if (ledsOfItem >= 2) newGroup(95, led + 1);
      break;
    default: break;
  }
}
