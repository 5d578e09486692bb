/*
 * Builds the frame list, LED offsets and switch entries of one annunciator from the database and
 * writes them back. The frame list drives both directions: it walks the frames in order, keeps
 * running LED and switch offsets, and has the two lookups append or extract one frame at a time.
 * The lookups' own BuildData therefore only empties them and must run before the frame list's,
 * while their ExtractData only traces. An LED entry holds nothing but its offset; its group is
 * kept through the tag lookup under the same index.
 */
#include "structs/ZQRAUFrameLookups.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFPUFrameLookups.h"
#include "structs/ZQFPURAULedTags.h"
#include "structs/ZQFrameLookupRows.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQRAULedLookup, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAUSwiLookup, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAUConfigFrameList, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

constexpr uint8_t DL5000_CPU = 16;

}  // namespace

// ---- LED lookup ----

void CZQRAULedLookup::Serialize(CZQObjArchive& ar) {
  // The archive carries the link to the tag lookup as an index, not as a pointer; Relink ties the
  // two together.
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nTagLookupIndex;
  } else {
    ar >> m_nTagLookupIndex;
  }
}

void CZQRAULedLookup::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pTagLookup, m_nTagLookupIndex);
}

CZQFPURAULedTagLookup& CZQRAULedLookup::TagLookup() const {
  if (!m_pTagLookup) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  return *m_pTagLookup;
}

void CZQRAULedLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  ZQASSERT(m_nCPUNo == 0);
  // Every slot starts as NO_LED because extraction stops at the first one. The count of 1 stands
  // for that closing entry, which AddFrameLeds overwrites and counts again.
  for (auto& w : m_Offsets) PutWord(w, NO_LED);
  EndBuild(1);
}

void CZQRAULedLookup::AddFrameLeds(uint8_t cpuNo, uint8_t frameNo, int ledOffset, int maxLedNo) {
  CheckValid();
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  CSetLedLookup leds;
  // The entry count includes the closing NO_LED, so the next free slot is one below it: with a
  // count of 1, the first LED goes to slot 0.
  int i = m_nEntries - 1;
  if (leds.OpenFrame(m_nJobID, m_nVersionNo, cpuNo, frameNo)) {
    for (; !leds.IsEOF(); leds.MoveNext()) {
      // The last slot is never filled, so a full table of 429 LEDs still ends in NO_LED.
      if (i >= MAX_ENTRIES - 1) throw CZQError(210, this, "");
      if (leds.m_LedNo > maxLedNo) throw CZQError(200, this, "LedNo");
      PutWord(m_Offsets[i], static_cast<uint16_t>(ledOffset + leds.m_LedNo));
      if (!groups.FindFirstInt("LedGrp", leds.m_LedGrp)) throw CZQError(201, this, "[LedDefinitions]");
      // The tag is filed under slot i, the index by which ExtractFrameLeds asks for the group
      // again. Moving entries without their tags would give LEDs the wrong groups.
      TagLookup().AddTag(leds.m_LedGrp, i, groups.m_LedType, groups.m_Tag);
      ++i;
    }
  }
  // Counts the closing NO_LED again, so the next frame continues right after this one's LEDs.
  m_nEntries = i + 1;
}

void CZQRAULedLookup::ExtractFrameLeds(int first, int last, uint8_t frameNo, uint8_t cpuNo) {
  CheckValid();
  CSetLedLookup leds;
  leds.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
  for (int i = 0; i < MAX_ENTRIES; ++i) {
    const uint16_t v = GetWord(m_Offsets[i]);
    if (v == NO_LED) break;
    // A used slot at or beyond the entry count means that the count and the closing mark disagree.
    if (i >= m_nEntries) throw CZQError(214, this, i);
    // The table holds the LEDs of all frames, so each call scans it from the start and picks its
    // own range. If frame 1 covers offsets 20 to 39, offset 23 is its LED 3.
    if (v < first || v > last) continue;
    const int16_t ledGrp = ZQExtractLedGroup(TagLookup(), i, m_nJobID, m_nVersionNo);
    leds.AddLed(frameNo, static_cast<uint8_t>(v - first), ledGrp);
  }
}

void CZQRAULedLookup::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQRAULedLookup::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gRAULedLookupDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT RAU_LED_OFFSET gRAULedLookupDflt[ MAX_RAU_LED_LOOKUP ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  // The closing NO_LED is part of the count and is printed too. The limit keeps the loop inside
  // the array whatever the count says.
  const int count = std::min(m_nEntries, MAX_ENTRIES);
  for (int i = 0; i < count; ++i) {
    uint16_t value;  // as it stands in the image
    std::memcpy(&value, m_Offsets[i], sizeof value);
    dc << ZQFormat("   %3i,  // %5i\n", value, i);
  }
  dc << "   };\n";
}

// ---- switch lookup ----

void CZQRAUSwiLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  ZQASSERT(m_nCPUNo == 0);
  // The kind alone marks a free slot, since offset 0 is a valid one: switch 0 of frame 0.
  for (auto& e : m_Entries) {
    PutWord(e.Offset, 0);
    e.Kind = ZQSwitchKind::FREE;
    PutWord(e.Value, 0xFFFF);
  }
  m_nNextFree = 0;
  // The entry count covers the whole table, free slots included; m_nNextFree tracks how many are
  // used.
  EndBuild(MAX_ENTRIES);
}

void CZQRAUSwiLookup::Add(int switchOffset, uint8_t switchNo, int maxSwitchNo, uint8_t kind, uint16_t value) {
  if (m_nNextFree >= MAX_ENTRIES - 2) throw CZQError(210, this, "");
  // A number beyond the frame type's switches would run into the offsets of the next frame and be
  // read back as one of its switches.
  if (switchNo > maxSwitchNo) throw CZQError(200, this, "SwitchNo");
  RAU_SWI_LOOKUP_ENTRY& e = m_Entries[m_nNextFree++];
  PutWord(e.Offset, static_cast<uint16_t>(switchOffset + switchNo));
  e.Kind = kind;
  PutWord(e.Value, value);
}

void CZQRAUSwiLookup::AddFrameSwitches(uint8_t cpuNo, uint8_t frameNo, int switchOffset, int maxSwitchNo) {
  // Common-control, manual control and input switches come from three tables and are appended in
  // that order. The entry's kind tells how to read its value: a control switch, a control group or
  // an input circuit.
  CheckValid();
  {
    CSetSwComCtrlSYS switches;
    if (switches.OpenCPU(m_nJobID, m_nVersionNo, cpuNo, "SwitchNo", "SwComCtrl.FrameNo = ?",
                         {CDaoVariant(frameNo)})) {
      for (; !switches.IsEOF(); switches.MoveNext())
        Add(switchOffset, switches.m_SwitchNo, maxSwitchNo, switches.m_SwComCtrlSwType, switches.m_SwComCtrlSwitch);
    }
  }
  {
    CSetManCtrlGroups groups;
    groups.OpenVersion(m_nJobID, m_nVersionNo, "CtrlGrp");
    CSetSwManCtrl switches;
    if (switches.OpenFrame(m_nJobID, m_nVersionNo, cpuNo, frameNo)) {
      for (; !switches.IsEOF(); switches.MoveNext())
        Add(switchOffset, switches.m_SwitchNo, maxSwitchNo, ZQSwitchKind::MAN_CTRL,
            static_cast<uint16_t>(switches.m_CtrlGrp));
    }
  }
  CSetSwInputs switches;
  if (switches.OpenFrame(m_nJobID, m_nVersionNo, cpuNo, frameNo)) {
    for (; !switches.IsEOF(); switches.MoveNext())
      Add(switchOffset, switches.m_SwitchNo, maxSwitchNo, ZQSwitchKind::INPUT,
          static_cast<uint16_t>(switches.m_IptCkt));
  }
}

void CZQRAUSwiLookup::ExtractFrameSwitches(int first, int last, uint8_t frameNo, uint8_t cpuNo) {
  CheckValid();
  CSetSwInputs inputs;
  inputs.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
  CSetSwComCtrl comCtrl;
  comCtrl.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
  CSetSwManCtrl manCtrl;
  manCtrl.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
  // Entries are filled without gaps, so the first free one ends the scan.
  for (int i = 0; i < MAX_ENTRIES && m_Entries[i].Kind != ZQSwitchKind::FREE; ++i) {
    if (i >= m_nEntries) throw CZQError(214, this, i);
    const RAU_SWI_LOOKUP_ENTRY& e = m_Entries[i];
    const int v = GetWord(e.Offset);
    if (v < first || v > last) continue;
    const auto switchNo = static_cast<uint8_t>(v - first);
    // The kind decides which of the three open recordsets receives the switch.
    ZQAddFrameSwitch(*this, inputs, manCtrl, comCtrl, frameNo, switchNo, e.Kind, GetWord(e.Value));
  }
}

void CZQRAUSwiLookup::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQRAUSwiLookup::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT RAU_SWI_LOOKUP_ENTRY gRAUSwiLookupDflt[MAX_RAU_SWI_LOOKUP] =\n";
  dc << "{\n";
  for (int i = 0; i < MAX_ENTRIES; ++i) {
    uint16_t offset, value;  // as they stand in the image
    std::memcpy(&offset, m_Entries[i].Offset, sizeof offset);
    std::memcpy(&value, m_Entries[i].Value, sizeof value);
    dc << ZQFormat("{ %6d,  0x%02X,  %6d },  //  %d\n", offset, m_Entries[i].Kind, value, i);
  }
  dc << "};";
}

// ---- frame list ----

void CZQRAUConfigFrameList::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    // Both links are stored as indexes, and the read below must take them in the same order.
    ar << m_nLedsIndex << m_nSwitchesIndex;
  } else {
    ar >> m_nLedsIndex >> m_nSwitchesIndex;
  }
}

void CZQRAUConfigFrameList::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pLeds, m_nLedsIndex);
  ZQRelinkRequired(*this, flag, list, m_pSwitches, m_nSwitchesIndex);
}

void CZQRAUConfigFrameList::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  ZQASSERT(m_nCPUNo == 0);
  std::memset(m_Frames, NO_FRAME, sizeof m_Frames);
  // Cleared first, so that a build that throws part way does not keep the valid mark of an earlier
  // one.
  m_bValid = 0;
  m_nEntries = 0;
  if (!m_pLeds || !m_pSwitches) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  CSetCPUConfig cpus;
  // Without any CPU of this type the list stays all NO_FRAME and the build still succeeds. If
  // there are such CPUs, exactly one must have frames; none or a second one gives error 206.
  if (cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo", "CPUType = ?", {CDaoVariant(DL5000_CPU)})) {
    int source = -1;
    for (; !cpus.IsEOF(); cpus.MoveNext()) {
      CSetDisplayFrames frames;
      if (!frames.OpenCPU(m_nJobID, m_nVersionNo, cpus.m_CPUNo)) continue;
      if (source >= 0) throw CZQError(206, this, "");
      source = cpus.m_CPUNo;
    }
    if (source < 0) throw CZQError(206, this, "");
    const auto cpuNo = static_cast<uint8_t>(source);
    CSetDisplayFrames frames;
    frames.OpenCPU(m_nJobID, m_nVersionNo, cpuNo, "FrameNo");
    CSetSYSFrameTypes frameTypes;
    frameTypes.OpenRAFrames();
    int ledOffset = 0, switchOffset = 0;
    for (int i = 0; !frames.IsEOF(); frames.MoveNext(), ++i) {
      // The index in the list is the frame number, so the numbers must run from 0 without gaps:
      // frames 0, 1 and 3 fail at the third.
      if (frames.m_FrameNo != i) throw CZQError(7, "[DisplayFrames]", "FrameNo");
      if (i >= MAX_FRAMES) throw CZQError(210, this, "");
      if (!frameTypes.FindFirstInt("FrameType", frames.m_FrameType)) throw CZQError(200, this, "FrameType");
      m_Frames[i] = frames.m_FrameType;
      // The offsets passed are the sums over the frames before this one. If frame 0 has 20 LEDs,
      // LED 3 of frame 1 is stored as 23. Highest numbers are passed, hence the counts less one.
      m_pLeds->AddFrameLeds(cpuNo, static_cast<uint8_t>(i), ledOffset, frameTypes.m_LedCount - 1);
      m_pSwitches->AddFrameSwitches(cpuNo, static_cast<uint8_t>(i), switchOffset, frameTypes.m_SwitchCount - 1);
      ledOffset += frameTypes.m_LedCount;
      switchOffset += frameTypes.m_SwitchCount;
    }
  }
  EndBuild(MAX_FRAMES);
}

void CZQRAUConfigFrameList::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  // Reverses the build: adding up the same frame type counts in the same order gives each frame
  // its original offset range. Changed LED or switch counts of a frame type would therefore shift
  // the LEDs and switches of later frames.
  CheckValid();
  ZQASSERT(m_nEntries <= MAX_FRAMES);
  if (!m_pLeds || !m_pSwitches) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  CSetCPUConfig cpus;
  if (!cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo", "CPUType = ?", {CDaoVariant(DL5000_CPU)})) return;
  const uint8_t cpuNo = cpus.m_CPUNo;
  CSetDisplayFrames frames;
  frames.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
  CSetSYSFrameTypes frameTypes;
  frameTypes.OpenRAFrames();
  const int count = std::min(m_nEntries, MAX_FRAMES);
  if (count == 0 || m_Frames[0] == NO_FRAME) return;
  int ledOffset = 0, switchOffset = 0;
  for (int i = 0; i < count; ++i) {
    if (!frameTypes.FindFirstInt("FrameType", m_Frames[i])) throw CZQError(200, this, "FrameType");
    const int leds = frameTypes.m_LedCount;
    const int switches = frameTypes.m_SwitchCount;
    frames.AddFrame(static_cast<uint8_t>(i), m_Frames[i]);
    m_pLeds->ExtractFrameLeds(ledOffset, ledOffset + leds - 1, static_cast<uint8_t>(i), cpuNo);
    m_pSwitches->ExtractFrameSwitches(switchOffset, switchOffset + switches - 1, static_cast<uint8_t>(i), cpuNo);
    switchOffset += switches;
    // The first NO_FRAME ends the list; types after it are not read.
    if (i + 1 >= count || m_Frames[i + 1] == NO_FRAME) break;
    ledOffset += leds;
  }
}

void CZQRAUConfigFrameList::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT BYTE gRAUConfigFrameListDflt[MAX_RAU_FRAMES] =\n";
  dc << "{\n";
  for (int i = 0; i < MAX_FRAMES; ++i)
    dc << ZQFormat("  %d", m_Frames[i]) << (i + 1 < MAX_FRAMES ? "," : " ") << "\n";
  dc << "  };\n";
}
