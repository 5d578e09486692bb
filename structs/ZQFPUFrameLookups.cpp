/*
 * Turns the database rows for a main-panel CPU's frames, LEDs and switches into three fixed-size
 * tables, and writes such tables back as rows. The frame list drives both directions: for each
 * frame in turn it calls the LED and switch lookups, which append or extract that frame's entries.
 * Both lookups must run their own BuildData before the frame list builds, because that call
 * presets their tables to free entries and would wipe anything already appended. LED groups are
 * not kept in the LED table; they go to a tag lookup keyed by the LED's index, so the two must
 * stay in step.
 */
#include "structs/ZQFPUFrameLookups.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFPURAULedTags.h"
#include "structs/ZQFrameLookupRows.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQFPULedLookup, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQFPUSwiLookup, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQFPUConfigFrameList, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// Main-panel frame types from this one on need a later firmware.
constexpr int FIRST_INVALID_FRAME_TYPE = 16;

}  // namespace

// ---- LED lookup ----

void CZQFPULedLookup::Serialize(CZQObjArchive& ar) {
  // The base class part comes first, and reading must follow the same order as writing. The index
  // is what gets stored, not the pointer; Relink turns it back into a pointer.
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nTagLookupIndex;
  } else {
    ar >> m_nTagLookupIndex;
  }
}

void CZQFPULedLookup::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pTagLookup, m_nTagLookupIndex);
}

// A default-constructed lookup has no tag lookup until it is relinked, so access goes through this
// check and ends in error 213 instead of a null dereference.
CZQFPURAULedTagLookup& CZQFPULedLookup::TagLookup() const {
  if (!m_pTagLookup) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  return *m_pTagLookup;
}

void CZQFPULedLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  for (auto& e : m_Entries) e = {NO_LED, NO_LED};
  EndBuild(1);
}

// The entry count runs one ahead of the LEDs, so the first free slot is m_nEntries - 1. With a
// count of 1, three LEDs fill slots 0 to 2 and the count becomes 4; the next frame then starts at
// slot 3.
void CZQFPULedLookup::AddFrameLeds(uint8_t frameNo, int maxLedNo) {
  CheckValid();
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  CSetLedLookup leds;
  int i = m_nEntries - 1;
  if (leds.OpenFrame(m_nJobID, m_nVersionNo, m_nCPUNo, frameNo)) {
    for (; !leds.IsEOF(); leds.MoveNext()) {
      // Slot 449 is never filled: it keeps its NO_LED preset, which is the end mark
      // ExtractFrameLeds looks for.
      if (i >= MAX_ENTRIES - 1) throw CZQError(210, this, "");
      if (leds.m_LedNo > maxLedNo) throw CZQError(200, this, "LedNo");
      m_Entries[i] = {frameNo, leds.m_LedNo};
      if (!groups.FindFirstInt("LedGrp", leds.m_LedGrp))
        throw CZQError(201, this, ZQFormat("[LedDefinitions] (LedGrp %i)", leds.m_LedGrp));
      // The tag lookup receives the LED's index in this table, so reordering entries later would
      // detach LEDs from their groups.
      TagLookup().AddTag(leds.m_LedGrp, i, groups.m_LedType, groups.m_Tag);
      ++i;
    }
  }
  // Stored only once the whole frame is done; a throw above leaves the old count, even though some
  // slots may already be written.
  m_nEntries = i + 1;
}

void CZQFPULedLookup::ExtractFrameLeds(uint8_t frameNo) {
  CheckValid();
  CSetLedLookup leds;
  leds.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo);
  // Scans the whole table for each frame and stops at the first free entry. A used entry at or
  // beyond the entry count means table and count disagree, which is error 214.
  for (int i = 0; i < MAX_ENTRIES && m_Entries[i].FrameNo != NO_LED; ++i) {
    if (i >= m_nEntries) throw CZQError(214, this, i);
    if (m_Entries[i].FrameNo != frameNo) continue;
    const int16_t ledGrp = ZQExtractLedGroup(TagLookup(), i, m_nJobID, m_nVersionNo);
    leds.AddLed(frameNo, m_Entries[i].LedNo, ledGrp);
  }
}

void CZQFPULedLookup::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQFPULedLookup::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gFPULedLookupDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FPU_LED_LOOKUP gFPULedLookupDflt[MAX_FPU_LED_LOOKUP]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  // The count takes in the free entry behind the last LED, so that one is printed too; the cap
  // keeps a larger count from reading past the array.
  const int count = std::min(m_nEntries, MAX_ENTRIES);
  for (int i = 0; i < count; ++i)
    dc << ZQFormat("   { %3i, %3i },  // %5i\n", m_Entries[i].FrameNo, m_Entries[i].LedNo, i);
  dc << "   };\n";
}

// ---- switch lookup ----

void CZQFPUSwiLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  for (auto& e : m_Entries) {
    e = {0xFF, 0, 0, ZQSwitchKind::FREE, {}};
    PutWord(e.Value, 0xFFFF);
  }
  m_nNextFree = 0;
  EndBuild(MAX_ENTRIES);
}

// Appends one entry. The last slot filled is 227, as the limit is 230 - 2, so slots 228 and 229
// stay free and extraction meets a 0xFF frame number before the table ends.
void CZQFPUSwiLookup::Add(uint8_t frameNo, uint8_t switchNo, int maxSwitchNo, uint8_t flags, uint8_t kind,
                          uint16_t value) {
  // The table always ends with free entries.
  if (m_nNextFree >= MAX_ENTRIES - 2) throw CZQError(210, this, "");
  if (switchNo > maxSwitchNo) throw CZQError(200, this, "SwitchNo");
  FPU_SWI_LOOKUP_ENTRY& e = m_Entries[m_nNextFree++];
  e.FrameNo = frameNo;
  e.SwitchNo = switchNo;
  e.Flags = flags;
  e.Kind = kind;
  PutWord(e.Value, value);
}

// Collects a frame's switches from three tables in a fixed order: common control, manual control,
// then inputs. Entries are therefore grouped by source within a frame, not sorted by switch number
// across it.
void CZQFPUSwiLookup::AddFrameSwitches(uint8_t frameNo, int maxSwitchNo) {
  CheckValid();
  const CDaoParams frame = {CDaoVariant(frameNo)};
  {
    CSetSwComCtrlSYS switches;
    if (switches.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, "SwitchNo", "SwComCtrl.FrameNo = ?", frame)) {
      for (; !switches.IsEOF(); switches.MoveNext())
        Add(frameNo, switches.m_SwitchNo, maxSwitchNo, switches.m_SwFlags, switches.m_SwComCtrlSwType,
            switches.m_SwComCtrlSwitch);
    }
  }
  {
    CSetManCtrlGroups groups;
    groups.OpenVersion(m_nJobID, m_nVersionNo, "CtrlGrp");
    CSetSwManCtrl switches;
    if (switches.OpenFrame(m_nJobID, m_nVersionNo, m_nCPUNo, frameNo)) {
      for (; !switches.IsEOF(); switches.MoveNext()) {
        if (!groups.FindFirstInt("CtrlGrp", switches.m_CtrlGrp)) throw CZQError(200, this, "CtrlGrp");
        // Bit 0x80 is set only for groups whose control type is 0; the value is the control group
        // number.
        Add(frameNo, switches.m_SwitchNo, maxSwitchNo, groups.m_CtrlType == 0 ? 0x80 : 0, ZQSwitchKind::MAN_CTRL,
            static_cast<uint16_t>(switches.m_CtrlGrp));
      }
    }
  }
  CSetSwInputs switches;
  if (switches.OpenFrame(m_nJobID, m_nVersionNo, m_nCPUNo, frameNo)) {
    for (; !switches.IsEOF(); switches.MoveNext())
      Add(frameNo, switches.m_SwitchNo, maxSwitchNo, 0, ZQSwitchKind::INPUT,
          static_cast<uint16_t>(switches.m_IptCkt));
  }
}

void CZQFPUSwiLookup::ExtractFrameSwitches(uint8_t frameNo) {
  CheckValid();
  CSetSwInputs inputs;
  inputs.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo);
  CSetSwComCtrl comCtrl;
  comCtrl.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo);
  CSetSwManCtrl manCtrl;
  manCtrl.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo);
  // The three recordsets are opened for the whole CPU, and the kind of each entry is passed on
  // with them to ZQAddFrameSwitch.
  for (int i = 0; i < MAX_ENTRIES && m_Entries[i].FrameNo != 0xFF; ++i) {
    if (i >= m_nEntries) throw CZQError(214, this, i);
    const FPU_SWI_LOOKUP_ENTRY& e = m_Entries[i];
    if (e.FrameNo != frameNo) continue;
    ZQAddFrameSwitch(*this, inputs, manCtrl, comCtrl, frameNo, e.SwitchNo, e.Kind, GetWord(e.Value));
  }
}

void CZQFPUSwiLookup::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQFPUSwiLookup::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT FPU_SWI_LOOKUP_ENTRY gFPUSwiLookupDflt[ MAX_FPU_SWI_LOOKUP ] =\n";
  dc << "{\n";
  for (int i = 0; i < MAX_ENTRIES; ++i) {
    const FPU_SWI_LOOKUP_ENTRY& e = m_Entries[i];
    uint16_t value;  // as it stands in the image
    // Copied byte for byte without GetWord, so the number printed depends on the byte order of the
    // machine running the dump.
    std::memcpy(&value, e.Value, sizeof value);
    dc << ZQFormat("{ %3d, %6d, 0x%02X, 0x%02X, %6d },   //  %d\n", e.FrameNo, e.SwitchNo, e.Flags, e.Kind, value, i);
  }
  dc << "};";
}

// ---- frame list ----

void CZQFPUConfigFrameList::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nLedsIndex << m_nSwitchesIndex;
  } else {
    ar >> m_nLedsIndex >> m_nSwitchesIndex;
  }
}

void CZQFPUConfigFrameList::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pLeds, m_nLedsIndex);
  ZQRelinkRequired(*this, flag, list, m_pSwitches, m_nSwitchesIndex);
}

void CZQFPUConfigFrameList::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
  std::memset(m_Frames, NO_FRAME, sizeof m_Frames);
  // Cleared before anything can throw, so a failed build does not leave the list marked valid from
  // an earlier one.
  m_bValid = 0;
  m_nEntries = 0;
  if (!m_pLeds || !m_pSwitches) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  CSetSYSFrameTypes frameTypes;
  frameTypes.OpenCPUFrames();
  CSetDisplayFrames frames;
  if (frames.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, "FrameNo")) {
    for (int i = 0; !frames.IsEOF(); frames.MoveNext(), ++i) {
      // Frame numbers must run from 0 without gaps, since the number is also the index into
      // m_Frames. Rows 0, 1, 3 fail at the third row, where 2 is expected.
      if (frames.m_FrameNo != i) throw CZQError(7, "[DisplayFrames]", "FrameNo");
      if (i >= MAX_FRAMES) throw CZQError(210, this, "");
      // Besides checking the type, this positions frameTypes on the row whose LED and switch
      // counts are used below.
      if (!frameTypes.FindFirstInt("FrameType", frames.m_FrameType)) throw CZQError(200, this, "FrameType");
      if (frames.m_FrameType >= FIRST_INVALID_FRAME_TYPE) throw CZQError(207, this, "FrameType");
      m_Frames[i] = frames.m_FrameType;
      // Numbers start at 0, so a type with 16 LEDs allows 0 to 15. A count of 0 gives a limit of
      // -1, which rejects every LED.
      m_pLeds->AddFrameLeds(static_cast<uint8_t>(i), frameTypes.m_LedCount - 1);
      m_pSwitches->AddFrameSwitches(static_cast<uint8_t>(i), frameTypes.m_SwitchCount - 1);
    }
  }
  EndBuild(MAX_FRAMES);
}

void CZQFPUConfigFrameList::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  ZQASSERT(m_nEntries <= MAX_FRAMES);
  if (!m_pLeds || !m_pSwitches) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  CSetDisplayFrames frames;
  frames.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo);
  const int count = std::min(m_nEntries, MAX_FRAMES);
  // Frames are contiguous, so the first NO_FRAME ends the list. Each frame's row is added before
  // the LEDs and switches that refer to it by number.
  for (int i = 0; i < count && m_Frames[i] != NO_FRAME; ++i) {
    frames.AddFrame(static_cast<uint8_t>(i), m_Frames[i]);
    m_pLeds->ExtractFrameLeds(static_cast<uint8_t>(i));
    m_pSwitches->ExtractFrameSwitches(static_cast<uint8_t>(i));
  }
}

void CZQFPUConfigFrameList::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT BYTE gFPUConfigFrameListDflt[ MAX_FPU_FRAMES ] =\n";
  dc << "{\n";
  for (int i = 0; i < MAX_FRAMES; ++i)
    dc << ZQFormat("  %d", m_Frames[i]) << (i + 1 < MAX_FRAMES ? "," : " ") << "\n";
  dc << "  };\n";
}
