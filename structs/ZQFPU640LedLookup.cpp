#include "structs/ZQFPU640LedLookup.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFPU640BypLedLookup.h"
#include "structs/ZQFPU640GrpLedLookup.h"
#include "structs/ZQFPURAU640LedCkts.h"
#include "structs/ZQLedFrameLocation.h"
#include "structs/ZQLedGroupTypes.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQFPU640LedLookup, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQFPU640LedLookup::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nGrpLedsIndex << m_nBypLedsIndex << m_nCktsIndex;
  } else {
    ar >> m_nGrpLedsIndex >> m_nBypLedsIndex >> m_nCktsIndex;
  }
}

void CZQFPU640LedLookup::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pGrpLeds, m_nGrpLedsIndex);
  ZQRelinkRequired(*this, flag, list, m_pBypLeds, m_nBypLedsIndex);
  ZQRelinkRequired(*this, flag, list, m_pCkts, m_nCktsIndex);
}

void CZQFPU640LedLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  for (auto& e : m_Entries) e = {0xFF, 0xFF};
  EndBuild(1);
}

void CZQFPU640LedLookup::BuildLeds() {
  CheckValid();
  int i = m_nEntries - 1;
  const auto room = [&] {
    if (i >= MAX_ENTRIES - 1) throw CZQError(210, this, "");
  };
  CSetSYSFrameTypes frameTypes;
  frameTypes.Open();
  if (!frameTypes.FindFirstInt("FrameType", OWN_DISPLAY)) {
    ZQVERIFY_FAILED();
    throw CZQError(201, this, "[SYSFrameTypes]");
  }
  for (int d = 0; d < frameTypes.m_LedCount; ++d) {
    room();
    m_Entries[i++] = {0, static_cast<uint8_t>(d)};
  }
  frameTypes.Close();

  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  const CZQLedGroupTypes types(m_nJobID, m_nVersionNo);
  CSetLedLookup leds;
  bool pair = false;
  // The group LED waiting for the second LED of its pair (a group of LED
  // type 10 that follows it).
  struct SGroupLed {
    uint8_t ledType;
    uint16_t led;
    uint16_t cktList;
    std::string label;
    std::string item;
    SZQDisplayLed shownAt;
  };
  std::optional<SGroupLed> groupLed;
  // The main panel shows an LED only as a group LED with its second LED
  // (type 10) or as a bypass zone LED pair (94, then 95 on the next LED).
  // Any other LED would stand in this table alone: the panel would get an
  // LED that shows nothing, and a read of the tables would lose it. Such an
  // LED is refused, named as the display adder's list shows it.
  const auto cannotShow = [&](const SZQDisplayLed& led, const char* why) {
    return ZQLedTablesCannotCarry(this, m_nJobID, m_nVersionNo, GetCPUNo(), led, why);
  };
  // The bypass zone LED whose pair waits for its second LED.
  SZQDisplayLed pairFirst{};
  if (leds.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, kLedsInGroupOrder)) {
    for (; !leds.IsEOF(); leds.MoveNext()) {
      room();
      if (!groups.FindFirstInt("LedGrp", leds.m_LedGrp))
        throw CZQError(201, this, ZQFormat("[LedDefinitions] (LedGrp %i)", leds.m_LedGrp));
      types.Require(this, leds.m_LedGrp, groups.m_LedType);
      const uint8_t ledType = groups.m_LedType;
      const SZQDisplayLed led{leds.m_FrameNo, leds.m_LedNo, leds.m_LedGrp, ledType};
      // The LED after a bypass zone LED is the second LED of its pair (a
      // second first LED is refused below).
      if (pair && ledType != 95 && ledType != 94)
        throw cannotShow(led, "follows a bypass zone LED but is not the second LED of its pair");
      // A group LED's second LED is the LED right after it.
      if (groupLed && ledType != 10 && !(ledType >= 88 && ledType <= 93))
        throw cannotShow(led, "follows a group LED but is not its second LED");
      if (ledType == 10 && !groupLed) throw cannotShow(led, "is a second LED without a group LED before it");
      if (ledType == 95 && !pair) throw cannotShow(led, "is a second bypass zone LED without a first one before it");
      if (ledType != 10 && !(ledType >= 88 && ledType <= 95))
        throw cannotShow(led, "is of a type the main panel shows neither as a group LED nor as a bypass zone LED");
      if (ledType == 94 && !pair) pairFirst = led;
      if (ledType >= 88 && ledType <= 93) {
        if (groupLed) throw CZQError(213, this, "");
        if (!m_pGrpLeds || !m_pCkts) throw CZQError(213, this, "gFPU640GrpLedLookup");
        groupLed = SGroupLed{ledType, static_cast<uint16_t>(i),
                             m_pCkts->BuildGroupList(leds.m_LedGrp, ledType == 92 || ledType == 93), groups.m_Tag,
                             ZQFormat("LED Group %d", leds.m_LedGrp), led};
      } else if (ledType == 10 && groupLed) {
        m_pGrpLeds->AddGroupLed(groupLed->ledType, groupLed->led, static_cast<uint16_t>(i), groupLed->cktList,
                                groupLed->label, groupLed->item);
        groupLed.reset();
      } else if (ledType == 94) {
        if (pair) throw CZQError(213, this, "");
        // The bypass group of the pair, by its position in group-number order.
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
        if (!found) throw ZQBypassLedWithoutGroup(m_nJobID, m_nVersionNo, GetCPUNo(), leds.m_FrameNo, leds.m_LedNo);
        if (!m_pBypLeds) throw CZQError(213, this, "gFPU640BypLedLookup");
        m_pBypLeds->SetBypassLeds(position, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1));
        pair = true;
      } else if (groups.m_LedType == 95) {
        pair = false;
      }
      m_Entries[i++] = {static_cast<uint8_t>(leds.m_FrameNo + 1), leds.m_LedNo};
    }
  }
  // A group LED last: its pair would have no second LED.
  if (groupLed) throw cannotShow(groupLed->shownAt, "is a group LED without its second LED after it");
  // A bypass zone LED last: its pair would name the entry after the LEDs.
  if (pair) throw cannotShow(pairFirst, "is a bypass zone LED without the second LED of its pair after it");
  m_nEntries = i + 1;
}

void CZQFPU640LedLookup::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQFPU640LedLookup::ExtractLeds() {
  CheckValid();
  if (!m_pGrpLeds || !m_pBypLeds || !m_pCkts) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  CSetLedLookup leds;
  leds.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo);
  // A group or bypass LED names an LED this table received, else the table
  // that names it is refused.
  const int received = std::min(m_nEntries, MAX_ENTRIES);
  const auto checkIndex = [&](uint16_t led, int code, const char* info, const CZQStruct* names) {
    if (led >= received) throw CZQError(code, names, info);
  };
  CSetDisplayFrames frames;
  frames.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo);
  // The [LedLookup] row of the LED at an index of this table (frame byte 0
  // is the own display, so frame numbers are one less): the LED stands on a
  // frame of the display, never on the own display.
  // The table that names the LED is named with it: either may be at fault.
  const auto addLed = [&](uint16_t led, int16_t group, const CZQStruct* namedBy) {
    const uint8_t frameByte = m_Entries[led].FrameNo;
    if (frameByte == 0 || !frames.FindFirstInt("FrameNo", frameByte - 1))
      throw CZQError(ZQERR_INVALID_VALUE, this,
                     ZQFormat("FrameNo of LED %d, named by %s", static_cast<int>(led), namedBy->GetName().c_str()));
    leds.AddLed(static_cast<uint8_t>(frameByte - 1), m_Entries[led].LedNo, group);
  };
  const int groupLeds = std::min(m_pGrpLeds->GetEntryCount(), CZQFPU640GrpLedLookup::MAX_ENTRIES) - 1;
  const int bypassGroups = std::min(m_pBypLeds->GetEntryCount(), CZQFPU640BypLedLookup::MAX_ENTRIES) - 1;
  CSetBypGrp bypass;
  bypass.OpenVersion(m_nJobID, m_nVersionNo);
  // Every build gives the bypass pairs an entry per bypass group and one
  // more: pairs for fewer or more groups than the panel sent disagree with
  // the groups (checked once every pair is read), and the refusal names
  // both tables.
  const auto pairsAndGroups = [&] {
    return ZQFormat("%s and gSCU640GrpBypLookup for CPU %d", m_pBypLeds->GetName().c_str(), m_nCPUNo);
  };
  // The group LEDs and bypass pairs in the order of their first LED: the
  // LED groups they get are numbered in that order, so that a build of the
  // version numbers the LEDs as this table does.
  struct SPair {
    uint16_t firstLed;
    bool bypass;
    int index;
  };
  std::vector<SPair> pairs;
  for (int i = 0; i < groupLeds; ++i) {
    // More group LEDs than LEDs received: the two tables disagree, and the
    // refusal names both.
    if (i >= m_nEntries)
      throw CZQError(ZQERR_PAST_END,
                     ZQFormat("%s and %s for CPU %d", m_pGrpLeds->GetName().c_str(), GetName().c_str(), m_nCPUNo), i);
    pairs.push_back({m_pGrpLeds->GetFirstLed(i), false, i});
  }
  for (int j = 0; j < bypassGroups; ++j) {
    if (m_pBypLeds->GetFirstLed(j) != CZQFPU640BypLedLookup::NO_LED) {
      pairs.push_back({m_pBypLeds->GetFirstLed(j), true, j});
    } else if (m_pBypLeds->GetSecondLed(j) != CZQFPU640BypLedLookup::NO_LED) {
      // A second LED without a first is no pair a bypass group can show.
      throw CZQError(ZQERR_NO_VALID_DATA, m_pBypLeds, "");
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const SPair& a, const SPair& b) { return a.firstLed < b.firstLed; });
  for (const SPair& p : pairs) {
    int16_t grpA, grpB;
    uint16_t a, b;
    if (!p.bypass) {
      m_pGrpLeds->GetGroupLedEntry(p.index, grpA, a, grpB, b);
      checkIndex(a, 200, "LED Index", m_pGrpLeds);
      checkIndex(b, 200, "LED Index", m_pGrpLeds);
      addLed(a, grpA, m_pGrpLeds);
      addLed(b, grpB, m_pGrpLeds);
      // A circuit list placed past the lists received: the lookup and the
      // lists disagree, and the refusal names both (a list that runs past
      // them without its end word is the lists' own fault).
      const uint16_t offset = m_pGrpLeds->GetCktListOffset(p.index);
      if (offset >= m_pCkts->GetEntryCount())
        throw CZQError(ZQERR_PAST_END,
                       ZQFormat("%s and %s for CPU %d", m_pGrpLeds->GetName().c_str(), m_pCkts->GetName().c_str(),
                                m_nCPUNo),
                       static_cast<int>(offset));
      m_pCkts->ExtractGroupList(offset, grpA, grpB);
      continue;
    }
    const int j = p.index;
    // The bypass group the pair shows must be there: a pair past the
    // groups received means the pairs and the groups disagree, and the
    // refusal names both.
    if (!bypass.FindFirstInt("BypGrpNo", j + 1))
      throw CZQError(ZQERR_INVALID_VALUE, pairsAndGroups(), "BypGrpNo");
    m_pBypLeds->GetBypassEntry(j, grpA, a, grpB, b);
    checkIndex(a, 213, "", m_pBypLeds);
    checkIndex(b, 213, "", m_pBypLeds);
    bypass.ChangeLEDGrp(static_cast<int16_t>(j + 1), grpA);
    // The pair's two LEDs, so that the group shows on them and a build
    // of the version sends the same pair again.
    addLed(a, grpA, m_pBypLeds);
    addLed(b, grpB, m_pBypLeds);
  }
  if (bypassGroups != ZQCountRows(bypass)) throw CZQError(ZQERR_INVALID_VALUE, pairsAndGroups(), "BypGrpNo");
}

void CZQFPU640LedLookup::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gFPULedLookupDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FPU_LED_LOOKUP gFPULedLookupDflt[MAX_FPU_LED_LOOKUP]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  const int count = std::min(m_nEntries, MAX_ENTRIES);
  for (int i = 0; i < count; ++i)
    dc << ZQFormat("   { %3i, %3i },  // %5i\n", m_Entries[i].FrameNo, m_Entries[i].LedNo, i);
  dc << "   };\n";
}
