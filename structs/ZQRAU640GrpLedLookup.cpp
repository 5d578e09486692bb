#include "structs/ZQRAU640GrpLedLookup.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFPURAU640LedCkts.h"
#include "structs/ZQLedFrameLocation.h"
#include "structs/ZQLedGroupTypes.h"
#include "structs/ZQLedGrpLabelTable.h"
#include "structs/ZQRAU640StatusLeds.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQRAU640GrpLedLookup, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

constexpr uint8_t DL5000_CPU = 16;
constexpr uint8_t LAST_ANNUNCIATOR_CPU = 8;
constexpr uint8_t SECOND_LED_TYPE = 10;
constexpr uint8_t BYPASS_FIRST_TYPE = 94;
constexpr uint8_t BYPASS_SECOND_TYPE = 95;
constexpr uint16_t POSITION_MASK = 0x3FF;

constexpr bool IsGroupLedType(uint8_t ledType) { return ledType >= 88 && ledType <= 93; }

// An annunciator's standard LEDs on frame 0 go up to this LED number.
constexpr int LastStandardLed(uint8_t cpuType) { return cpuType == DL5000_CPU ? 11 : 12; }

// The standard LEDs come with a first frame of the DL5000 or the LCD
// display; an annunciator whose own first frame is another adder has none.
bool FirstFrameHasStandardLeds(int16_t jobID, int16_t versionNo, uint8_t cpuNo) {
  CSetDisplayFrames frames;
  if (!frames.OpenCPU(jobID, versionNo, cpuNo, "FrameNo") || frames.m_FrameNo != 0) return true;
  return frames.m_FrameType == 4 || frames.m_FrameType == 12;
}

}  // namespace

void CZQRAU640GrpLedLookup::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nCktsIndex << m_nLabelsIndex;
  } else {
    ar >> m_nCktsIndex >> m_nLabelsIndex;
  }
}

void CZQRAU640GrpLedLookup::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pCkts, m_nCktsIndex);
  ZQRelinkOptional(*this, flag, list, m_pLabels, m_nLabelsIndex);
}

int CZQRAU640GrpLedLookup::GetMaxEntries() const {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::RAU_MAX_GRP_LED_LOOKUP_640, m_nProductType,
                                                      m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return STORAGE;
  return std::clamp(limit, 0, STORAGE);
}

uint8_t CZQRAU640GrpLedLookup::GetAnnunciatorCode(uint8_t cpuNo, uint8_t cpuType) {
  if (cpuNo == LAST_ANNUNCIATOR_CPU) return 0;
  return cpuType == DL5000_CPU ? 2 : 1;
}

void CZQRAU640GrpLedLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  for (auto& e : m_Entries) {
    e.Kind = ZQGrpLedKind::FREE;
    PutWord(e.Led1, 0xFFFF);
    PutWord(e.Led2, 0xFFFF);
    PutWord(e.Value, 0xFFFF);
  }
  EndBuild(1);
}

void CZQRAU640GrpLedLookup::AddLed(uint8_t ledType, uint16_t first, uint16_t second, const std::string& label,
                                   const std::string& item, uint8_t code) {
  if (!m_bValid) {
    theApp.Trace("CZQRAU640GrpLedLookup::AddLed: LedType = %d\n", ledType);
    throw CZQError(213, this, "");
  }
  const int max = GetMaxEntries();
  if (m_nEntries >= max) throw CZQError(230, std::to_string(max - 1), std::string_view());
  const uint8_t kind = ZQGrpLedKind::FromLedType(ledType);
  ZQASSERT(kind != ZQGrpLedKind::FREE);
  GRP_LED_LOOKUP_ENTRY_640& e = m_Entries[m_nEntries - 1];
  e.Kind = kind;
  PutWord(e.Led1, static_cast<uint16_t>(first | code << 10));
  PutWord(e.Led2, static_cast<uint16_t>(second | code << 10));
  if (auto* labels = dynamic_cast<IZQLedGrpLabelTable*>(m_pLabels))
    labels->AddLabel(kind == ZQGrpLedKind::STATUS ? std::string() : label, item);
}

void CZQRAU640GrpLedLookup::FinishEntry(uint16_t value) {
  PutWord(m_Entries[m_nEntries - 1].Value, value);
  ++m_nEntries;
}

void CZQRAU640GrpLedLookup::AddZoneLeds(uint8_t code) {
  // A job whose product has no hazard zones sends none.
  if (!CSetHazardZones::IsPartOfJob(m_nJobID)) return;
  CSetHazardZones zones;
  if (!zones.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo")) return;
  for (; !zones.IsEOF(); zones.MoveNext()) {
    AddLed(96, static_cast<uint16_t>(2 * zones.m_ZoneNo + 17), static_cast<uint16_t>(2 * zones.m_ZoneNo + 18),
           zones.m_Tag, ZQFormat("Hazard Zone %d", zones.m_ZoneNo), code);
    FinishEntry(static_cast<uint16_t>(zones.m_ZoneNo));
  }
}

int CZQRAU640GrpLedLookup::GetLedPosition(uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo, int16_t ledGrp) const {
  {
    CSetLedLookup leds;
    leds.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
    if (!leds.FindFirstInt("FrameNo", frameNo, "LedNo", ledNo, "LedGrp", ledGrp))
      throw CZQError(201, this, "[LedDefinitions]");
  }
  CSetSYSFrameTypes frameTypes;
  frameTypes.OpenRAFrames();
  CSetDisplayFrames frames;
  int position = ledNo;
  if (frames.OpenCPU(m_nJobID, m_nVersionNo, cpuNo, "FrameNo")) {
    for (; !frames.IsEOF(); frames.MoveNext()) {
      if (frames.m_FrameNo == frameNo) return position;
      if (!frameTypes.FindFirstInt("FrameType", frames.m_FrameType)) throw CZQError(200, this, "FrameType");
      position += frameTypes.m_LedCount;
    }
  }
  throw CZQError(200, this, "FrameType");
}

uint16_t CZQRAU640GrpLedLookup::CheckedPosition(uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo,
                                                int16_t ledGrp) const {
  const int p = GetLedPosition(cpuNo, frameNo, ledNo, ledGrp);
  if (p > MAX_POSITION) throw CZQError(307, this, "");
  return static_cast<uint16_t>(p);
}

bool CZQRAU640GrpLedLookup::GetFrameLed(uint8_t cpuNo, int position, uint8_t& frameNo, uint8_t& ledNo) const {
  CSetSYSFrameTypes frameTypes;
  frameTypes.OpenRAFrames();
  CSetDisplayFrames frames;
  int first = 0;
  if (frames.OpenCPU(m_nJobID, m_nVersionNo, cpuNo, "FrameNo")) {
    for (; !frames.IsEOF(); frames.MoveNext()) {
      if (!frameTypes.FindFirstInt("FrameType", frames.m_FrameType)) throw CZQError(200, this, "FrameType");
      if (position < first + frameTypes.m_LedCount) {
        frameNo = frames.m_FrameNo;
        ledNo = static_cast<uint8_t>(position - first);
        return true;
      }
      first += frameTypes.m_LedCount;
    }
  }
  return false;
}

int CZQRAU640GrpLedLookup::AddLedGroups(uint8_t cpuNo, uint8_t cpuType) {
  theApp.Trace("CZQRAU640GrpLedLookup::AddLedGroups: CPUNo = %d CPU_TYPE = %d\n", cpuNo, cpuType);
  const uint8_t code = GetAnnunciatorCode(cpuNo, cpuType);
  const int standard = LastStandardLed(cpuType);
  const bool hasStandardLeds = FirstFrameHasStandardLeds(m_nJobID, m_nVersionNo, cpuNo);
  if (code != 2) AddZoneLeds(code);

  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  const CZQLedGroupTypes types(m_nJobID, m_nVersionNo);
  CSetLedLookup leds;
  if (!leds.OpenCPU(m_nJobID, m_nVersionNo, cpuNo, kLedsInGroupOrder)) return 0;
  // An entry names an LED by its position and takes the LED after it as the
  // second LED of its pair: a group LED's second LED (type 10) and a bypass
  // zone LED's second LED (95), each the LED right after its first in group
  // order as on the main panel, must stand on that position. The
  // annunciator shows its standard LEDs itself. Any other LED would reach
  // the panel nowhere or on another LED's place, and a read of the tables
  // would lose it: refused, naming the LED.
  const auto cannotCarry = [&](const SZQDisplayLed& led, const std::string& why) {
    return ZQLedTablesCannotCarry(this, m_nJobID, m_nVersionNo, cpuNo, led, why);
  };
  struct SPairFirst {
    SZQDisplayLed led;
    uint16_t position;
  };
  std::optional<SPairFirst> groupLed;
  CZQRAU640StatusLeds statusLeds(this, m_nJobID, m_nVersionNo, cpuNo);
  std::map<int, SZQDisplayLed> bypassFirsts, bypassSeconds;  // by position
  const auto secondAt = [&](const SPairFirst& first, const SZQDisplayLed& led, int position) {
    if (position != first.position + 1)
      throw cannotCarry(led, ZQFormat("is the second LED of %s but not the LED after it",
                                      ZQLedName(m_nJobID, m_nVersionNo, cpuNo, first.led.frameNo, first.led.ledNo)
                                          .c_str()));
  };
  int own = 0;
  for (; !leds.IsEOF(); leds.MoveNext()) {
    if (!groups.FindFirstInt("LedGrp", leds.m_LedGrp))
      throw CZQError(201, this, ZQFormat("[LedDefinitions] (LedGrp %i)", leds.m_LedGrp));
    types.Require(this, leds.m_LedGrp, groups.m_LedType);
    const uint8_t ledType = groups.m_LedType;
    const SZQDisplayLed led{leds.m_FrameNo, leds.m_LedNo, leds.m_LedGrp, ledType};
    const auto position = [&] { return CheckedPosition(cpuNo, leds.m_FrameNo, leds.m_LedNo, leds.m_LedGrp); };
    // A second LED may stand on the position after the last programmable one.
    const auto secondPosition = [&] { return GetLedPosition(cpuNo, leds.m_FrameNo, leds.m_LedNo, leds.m_LedGrp); };
    // The annunciator shows its standard LEDs itself. Where it has none,
    // the panel would take a status LED there for one, and a read of the
    // tables would not make it again.
    if (ledType >= 20 && ledType <= 29 && leds.m_FrameNo == 0 && leds.m_LedNo <= standard) {
      if (hasStandardLeds) continue;
      throw cannotCarry(led, "is a status LED on the place of a standard LED of an annunciator whose first frame "
                             "has none");
    }
    if (groupLed && ledType != SECOND_LED_TYPE && !IsGroupLedType(ledType))
      throw cannotCarry(led, "follows a group LED but is not its second LED");
    if (ledType == SECOND_LED_TYPE) {
      if (!groupLed) throw cannotCarry(led, "is a second LED without a group LED before it");
      secondAt(*groupLed, led, secondPosition());
      groupLed.reset();
    } else if (ledType >= 20 && ledType <= 27) {
      const std::string tag = groups.m_Tag;
      const uint8_t status = statusLeds.StatusOf(led);
      const uint16_t p = position();
      AddLed(ledType, p, static_cast<uint16_t>(p + 1), tag, ZQFormat("LED Group %d", leds.m_LedGrp), code);
      FinishEntry(status);
      ++own;
    } else if (IsGroupLedType(ledType)) {
      if (groupLed) throw CZQError(213, this, "");
      const uint16_t p = position();
      AddLed(ledType, p, static_cast<uint16_t>(p + 1), groups.m_Tag, ZQFormat("LED Group %d", leds.m_LedGrp), code);
      if (!m_pCkts) {
        ZQVERIFY_FAILED();
        throw CZQError(213, this, "gRAU640GrpLedCkts");
      }
      FinishEntry(m_pCkts->BuildGroupList(leds.m_LedGrp, ledType == 92 || ledType == 93));
      groupLed = SPairFirst{led, p};
      ++own;
    } else if (ledType == BYPASS_FIRST_TYPE) {
      // Its entry is made with the bypass LEDs of every annunciator; a
      // bypass group may show on several pairs, so pairs go by position.
      bypassFirsts.emplace(position(), led);
    } else if (ledType == BYPASS_SECOND_TYPE) {
      bypassSeconds.emplace(secondPosition(), led);
    } else if (ledType >= 20 && ledType <= 29) {
      throw cannotCarry(led, "is of a status type an annunciator shows on its standard LEDs only");
    } else {
      throw cannotCarry(led,
                        "is of a type an annunciator shows neither as a group LED, a status LED nor as a bypass zone "
                        "LED");
    }
  }
  if (groupLed) throw cannotCarry(groupLed->led, "is a group LED without its second LED after it");
  statusLeds.RequireLinkedStatusesShown();
  for (const auto& [p, first] : bypassFirsts)
    if (!bypassSeconds.count(p + 1))
      throw cannotCarry(first, "is a bypass zone LED without the second LED of its pair after it");
  for (const auto& [p, second] : bypassSeconds)
    if (!bypassFirsts.count(p - 1))
      throw cannotCarry(second, "is a second bypass zone LED without a first one before it");
  return own;
}

int CZQRAU640GrpLedLookup::AddBypassLeds(uint8_t cpuNo, uint8_t cpuType) {
  const uint8_t code = GetAnnunciatorCode(cpuNo, cpuType);
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  CSetLedLookup leds;
  if (!leds.OpenCPU(m_nJobID, m_nVersionNo, cpuNo, kLedsInGroupOrder)) return 0;
  int own = 0;
  for (; !leds.IsEOF(); leds.MoveNext()) {
    if (!groups.FindFirstInt("LedGrp", leds.m_LedGrp))
      throw CZQError(201, this, ZQFormat("[LedDefinitions] (LedGrp %i)", leds.m_LedGrp));
    if (groups.m_LedType != 94) continue;
    const uint16_t p = CheckedPosition(cpuNo, leds.m_FrameNo, leds.m_LedNo, leds.m_LedGrp);
    AddLed(94, p, static_cast<uint16_t>(p + 1), groups.m_Tag, ZQFormat("LED Group %d", leds.m_LedGrp), code);
    // The bypass group by its position in group-number order, as the main
    // panel's bypass LED lookup and the extraction (which numbers the groups
    // 1, 2, ...) count it; group numbers keep gaps after deletes.
    CSetBypGrp bypass;
    int position = 0;
    bool found = false;
    if (bypass.OpenVersion(m_nJobID, m_nVersionNo, "BypGrpNo")) {
      for (; !bypass.IsEOF(); bypass.MoveNext(), ++position) {
        if (bypass.m_LEDGrp == leds.m_LedGrp) {
          found = true;
          break;
        }
      }
    }
    if (!found) throw ZQBypassLedWithoutGroup(m_nJobID, m_nVersionNo, cpuNo, leds.m_FrameNo, leds.m_LedNo);
    FinishEntry(static_cast<uint16_t>(position));
    ++own;
  }
  return own;
}

void CZQRAU640GrpLedLookup::ExtractLedGroups(uint8_t cpuNo, uint8_t frameType) {
  theApp.Trace("Extracting LED Groups for CPUNo %d, FrameType = %d\n", cpuNo, frameType);
  const uint8_t code = GetFramesCode(cpuNo, frameType);
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo);
  CSetLedLookup leds;
  leds.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
  CSetBypGrp bypass;
  bypass.OpenVersion(m_nJobID, m_nVersionNo);
  const auto* labels = dynamic_cast<const IZQLedGrpLabelTable*>(m_pLabels);
  int standard = -1;
  {
    CSetCPUConfig cpus;
    if (cpus.OpenVersion(m_nJobID, m_nVersionNo) && cpus.FindFirstInt("CPUNo", cpuNo))
      standard = LastStandardLed(cpus.m_CPUType);
  }
  const int count = std::min(m_nEntries, STORAGE) - 1;
  for (int i = 0; i < count; ++i) {
    const GRP_LED_LOOKUP_ENTRY_640& e = m_Entries[i];
    const uint16_t w1 = GetWord(e.Led1);
    const uint16_t w3 = GetWord(e.Led2);
    if ((w1 >> 10) != code) continue;
    const int o = w1 & POSITION_MASK;
    if ((w3 & POSITION_MASK) != o + 1) throw CZQError(200, this, "LedIdx");
    const uint16_t value = GetWord(e.Value);
    if (e.Kind == ZQGrpLedKind::HAZARD_ZONE) continue;  // not written back
    uint8_t frameNo = 0, ledNo = 0;
    // An LED past every frame of the annunciator: its group would come back
    // without an LED, and a build would leave it out.
    if (!GetFrameLed(cpuNo, o, frameNo, ledNo)) throw CZQError(200, this, "LedIdx");
    if (e.Kind == ZQGrpLedKind::STATUS) {
      // A status LED has no label: a build leaves its label empty, and a
      // text there is one no row holds.
      if (labels && !labels->GetLabel(i).empty())
        throw CZQError(ZQERR_INVALID_VALUE, m_pLabels, ZQFormat("label %d of a status LED", i));
      // A build sends a status LED only off the standard LEDs, which the
      // annunciator shows itself, and with an 8-bit status: another entry
      // would come back as what no build sends again.
      if (frameNo == 0 && ledNo <= standard) throw CZQError(200, this, ZQFormat("LedIdx of entry %d", i));
      if (value > 0xFF) throw CZQError(200, this, ZQFormat("Status of entry %d", i));
      leds.AddComCtrlStat(frameNo, ledNo, static_cast<uint8_t>(value));
      continue;
    }
    // A kind without a LED type (read from a panel or an archive) is
    // refused before any group is made.
    const uint8_t ledType = ZQGrpLedKind::ToLedType(e.Kind);
    if (ledType == 0) throw CZQError(200, this, "LedType");
    // The bypass group the pair shows must be there: a pair of a group past
    // the groups received means the pairs and the groups disagree, and the
    // refusal names both.
    if (e.Kind == ZQGrpLedKind::BYPASS_ZONE && !bypass.FindFirstInt("BypGrpNo", value + 1))
      throw CZQError(ZQERR_INVALID_VALUE, ZQFormat("%s and gSCU640GrpBypLookup for CPU %d", GetName().c_str(), m_nCPUNo),
                     "BypGrpNo");
    // The second LED is the one on the next position, on the next frame when
    // the first is its frame's last; past every frame it would be lost.
    uint8_t secondFrameNo = 0, secondLedNo = 0;
    if (!GetFrameLed(cpuNo, o + 1, secondFrameNo, secondLedNo)) throw CZQError(200, this, "LedIdx");
    const std::string tag = labels ? labels->GetLabel(i) : std::string();
    const int16_t grpA = groups.AddGroup(ledType, tag);
    const int16_t grpB = e.Kind == ZQGrpLedKind::BYPASS_ZONE ? groups.AddGroup(95, "") : groups.AddGroup(10, "");
    leds.AddLed(frameNo, ledNo, grpA);
    leds.AddLed(secondFrameNo, secondLedNo, grpB);
    if (e.Kind == ZQGrpLedKind::BYPASS_ZONE) {
      bypass.ChangeLEDGrp(static_cast<int16_t>(value + 1), grpA);
    } else if (m_pCkts) {
      // A circuit list placed past the lists received: the lookup and the
      // lists disagree, and the refusal names both (a list that runs past
      // them without its end word is the lists' own fault).
      if (value >= m_pCkts->GetEntryCount())
        throw CZQError(ZQERR_PAST_END,
                       ZQFormat("%s and %s for CPU %d", GetName().c_str(), m_pCkts->GetName().c_str(), m_nCPUNo),
                       static_cast<int>(value));
      m_pCkts->ExtractGroupList(value, grpA, grpB);
    }
  }
}

uint8_t CZQRAU640GrpLedLookup::GetFramesCode(uint8_t cpuNo, uint8_t frameType) {
  return cpuNo == LAST_ANNUNCIATOR_CPU ? 0 : frameType == 4 ? 2 : 1;
}

void CZQRAU640GrpLedLookup::RequireCodesRead(const std::set<uint8_t>& codesRead) const {
  const int count = std::min(m_nEntries, STORAGE) - 1;
  for (int i = 0; i < count; ++i) {
    const int code = GetWord(m_Entries[i].Led1) >> 10;
    if (!codesRead.count(static_cast<uint8_t>(code)))
      throw CZQError(200, this, ZQFormat("the annunciator code %d of entry %d", code, i));
  }
}

void CZQRAU640GrpLedLookup::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  const int end = std::min(m_nEntries, STORAGE) - 1;
  if (end < 0 || !ZQGrpLedKind::IsFree(m_Entries[end])) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, std::max(end, 0));
}

void CZQRAU640GrpLedLookup::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << ZQFormat("CFGDFLT WORD gRAUGrpLedLookupDfltSz = %i;\n", m_nEntries);
  dc << "CFGDFLT RAU_GRP_LED_LOOKUP_ENTRY_640 gRAUGrpLedLookupDflt[RAU_MAX_GRP_LED_LOOKUP_640]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0 } };\n";
    return;
  }
  dc << " = {\n";
  const int count = std::min(m_nEntries, STORAGE);
  for (int i = 0; i < count; ++i) {
    uint16_t a, b, v;  // as they stand in the image
    std::memcpy(&a, m_Entries[i].Led1, sizeof a);
    std::memcpy(&b, m_Entries[i].Led2, sizeof b);
    std::memcpy(&v, m_Entries[i].Value, sizeof v);
    dc << ZQFormat("   { %5i, 0x%04X, 0x%04X, 0x%04X }, //%5i", m_Entries[i].Kind, a, b, v, i) << "\n";
  }
  dc << "   };\n";
}
