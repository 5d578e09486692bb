#include "structs/ZQRAU640ConfigFrameList.h"

#include <map>

#include <algorithm>
#include <cstring>
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSYSStandardLEDs.h"
#include "database/recordsets/SetSYSStandardSwitches.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFrameAdders.h"
#include "structs/ZQRAU640GrpLedLookup.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQRAU640ConfigFrameList, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAU6400ConfigFrameList, CZQRAU640ConfigFrameList, CZQStruct::SCHEMA)

namespace {

constexpr uint8_t DL5000_CPU = 16;
constexpr uint8_t LCD_CPU = 19;
constexpr uint8_t DL5000_FRAME = 4;
constexpr uint8_t LCD_FRAME = 12;
constexpr uint8_t COMMON_CONTROL_FRAME = 3;
constexpr int LAST_ANNUNCIATOR_CPU = 8;

}  // namespace

void CZQRAU640ConfigFrameList::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nGrpLedsIndex;
  } else {
    ar >> m_nGrpLedsIndex;
  }
}

void CZQRAU640ConfigFrameList::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pGrpLeds, m_nGrpLedsIndex);
}

CZQRAU640GrpLedLookup& CZQRAU640ConfigFrameList::GrpLeds() const {
  if (!m_pGrpLeds) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "gRAU640GrpLedLookup");
  }
  return *m_pGrpLeds;
}

bool CZQRAU640ConfigFrameList::ReadFrames(uint8_t sourceCpu, int first, int maxFrames) {
  CSetDisplayFrames frames;
  if (!frames.OpenCPU(m_nJobID, m_nVersionNo, sourceCpu, "FrameNo")) return false;
  CSetSYSFrameTypes frameTypes;
  frameTypes.OpenRAFrames();
  for (int i = 0; !frames.IsEOF(); frames.MoveNext(), ++i) {
    if (frames.m_FrameNo != i) throw CZQError(7, "[DisplayFrames]", "FrameNo");
    // Never past the annunciator's own row.
    if (i >= maxFrames) throw CZQError(210, this, "");
    if (!frameTypes.FindFirstInt("FrameType", frames.m_FrameType)) throw CZQError(200, this, "FrameType");
    m_Frames[first + i] = frames.m_FrameType;
  }
  return true;
}

void CZQRAU640ConfigFrameList::AddFrame(CSetDisplayFrames& frames, uint8_t frameNo, uint8_t frameType) const {
  CSetSYSFrameTypes frameTypes;
  frameTypes.OpenRAFrames();
  if (!frameTypes.FindFirstInt("FrameType", frameType)) throw CZQError(200, this, "FrameType");
  frames.AddFrame(frameNo, frameType);
}

void CZQRAU640ConfigFrameList::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  ZQASSERT(m_nCPUNo == 0);
  std::memset(m_Frames, NO_FRAME, sizeof m_Frames);
  m_bValid = 0;
  m_nEntries = 0;
  CSetCPUConfig cpus;
  if (cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo", "CPUType = ?", {CDaoVariant(DL5000_CPU)})) {
    int source = -1;
    uint8_t sourceType = 0;
    for (; !cpus.IsEOF(); cpus.MoveNext()) {
      CSetDisplayFrames frames;
      if (!frames.OpenCPU(m_nJobID, m_nVersionNo, cpus.m_CPUNo)) continue;
      if (source >= 0) throw CZQError(206, this, "");
      source = cpus.m_CPUNo;
      sourceType = cpus.m_CPUType;
    }
    if (source < 0) throw CZQError(206, this, "");
    ReadFrames(static_cast<uint8_t>(source), 0, MAX_FRAMES);
    GrpLeds().AddLedGroups(static_cast<uint8_t>(source), sourceType);
  }
  EndBuild(MAX_FRAMES);
}

void CZQRAU640ConfigFrameList::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  ZQASSERT(m_nEntries <= MAX_FRAMES);
  const int count = std::min(m_nEntries, MAX_FRAMES);
  CSetCPUConfig cpus;
  if (!cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo", "CPUType = ?", {CDaoVariant(DL5000_CPU)})) return;
  if (m_Frames[0] == NO_FRAME) throw CZQError(206, this, "");
  const uint8_t cpuNo = cpus.m_CPUNo;
  CSetDisplayFrames frames;
  frames.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
  for (int i = 0; i < count; ++i) {
    AddFrame(frames, static_cast<uint8_t>(i), m_Frames[i]);
    if (i + 1 >= count || m_Frames[i + 1] == NO_FRAME) break;
  }
  ZQCheckFramesFormAdders(*this, cpuNo);
  GrpLeds().ExtractLedGroups(cpuNo, DL5000_FRAME);
  GrpLeds().RequireCodesRead({CZQRAU640GrpLedLookup::GetFramesCode(cpuNo, DL5000_FRAME)});
}

void CZQRAU640ConfigFrameList::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT BYTE gRAUConfigFrameListDflt[][MAX_RAU_FRAMES] =\n";
  dc << "{\n";
  for (int r = 0; r < ROWS; ++r) {
    dc << "{ ";
    for (int f = 0; f < FRAMES_PER_ROW; ++f)
      dc << ZQFormat("  %d", GetFrameType(r, f)) << (f + 1 < FRAMES_PER_ROW ? "," : " ");
    dc << (r + 1 < ROWS ? "},\n" : "}\n");
  }
  dc << "  };\n";
}

// ---- the rows of annunciator CPUs 1 to 8 ----

int CZQRAU6400ConfigFrameList::FindFramesOfType(uint8_t frameType) const {
  CSetDisplayFrames frames;
  if (!frames.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo", "( CPUNo > 0 ) AND ( CPUNo < 8 ) AND FrameType = ?",
                          {CDaoVariant(frameType)}))
    return -1;
  return frames.m_CPUNo;
}

int CZQRAU6400ConfigFrameList::FindFramesOfCPUType(uint8_t cpuType) const {
  uint8_t frameType;
  if (cpuType == DL5000_CPU) {
    frameType = DL5000_FRAME;
  } else if (cpuType == 19 || cpuType == 20) {
    frameType = LCD_FRAME;
  } else {
    // Only annunciators of these types can share another one's frames.
    throw CZQError(200, this, "CPUType");
  }
  return FindFramesOfType(frameType);
}

void CZQRAU6400ConfigFrameList::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  ZQASSERT(m_nCPUNo == 0);
  std::memset(m_Frames, NO_FRAME, sizeof m_Frames);
  m_bValid = 0;
  m_nEntries = 0;
  struct Annunciator {
    uint8_t cpuNo, cpuType;
  };
  std::vector<Annunciator> annunciators;
  {
    CSetCPUConfig cpus;
    if (cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo", "CPUNo >= 1 AND CPUNo <= 8")) {
      for (; !cpus.IsEOF(); cpus.MoveNext()) annunciators.push_back({cpus.m_CPUNo, cpus.m_CPUType});
    }
  }
  CZQRAU640GrpLedLookup& grpLeds = GrpLeds();
  // The group LED lookup tells annunciators apart by their code alone: the
  // panel gives the LED groups of one code to the first annunciator of that
  // code with frames of its own (as the extraction reads them back). LED
  // groups on the frames of a later annunciator of that code would be shown
  // on the first one's frames, and would not come back.
  std::map<uint8_t, uint8_t> firstWithFrames;  // annunciator code -> CPU
  auto claim = [&](const Annunciator& a, int entries) {
    if (entries == 0) return;
    const auto first = firstWithFrames.find(CZQRAU640GrpLedLookup::GetAnnunciatorCode(a.cpuNo, a.cpuType));
    if (first != firstWithFrames.end() && first->second != a.cpuNo)
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("The annunciator of CPU %d has LED groups on frames of its own. The panel keeps the LED "
                              "groups of annunciators of its kind for the first of them only (CPU %d): put those "
                              "frames on CPU %d.",
                              a.cpuNo, first->second, first->second));
  };
  for (const Annunciator& a : annunciators) {
    int source = a.cpuNo;
    {
      CSetDisplayFrames own;
      if (!own.OpenCPU(m_nJobID, m_nVersionNo, a.cpuNo))
        source = FindFramesOfCPUType(a.cpuType);
      else
        firstWithFrames.emplace(CZQRAU640GrpLedLookup::GetAnnunciatorCode(a.cpuNo, a.cpuType), a.cpuNo);
    }
    // An annunciator without frames of its own or of its kind has none
    // (its row stays empty).
    if (source >= 0) {
      if (!ReadFrames(static_cast<uint8_t>(source), a.cpuNo * FRAMES_PER_ROW, FRAMES_PER_ROW)) continue;
      claim(a, grpLeds.AddLedGroups(a.cpuNo, a.cpuType));
    }
  }
  for (const Annunciator& a : annunciators) claim(a, grpLeds.AddBypassLeds(a.cpuNo, a.cpuType));
  EndBuild(MAX_FRAMES);
}

void CZQRAU6400ConfigFrameList::AddStandardItems(uint8_t cpuNo, uint8_t firstFrameType) const {
  // The standard switches and LEDs come with an annunciator's own first
  // frame, the DL5000 frame or the LCD display. A display that starts with
  // another adder (one added to a CPU that had no frames of its own, such
  // as the main display on CPU 8) never had them and was sent none.
  if (firstFrameType != DL5000_FRAME && firstFrameType != LCD_FRAME) return;
  const uint8_t cpuType = firstFrameType == DL5000_FRAME ? DL5000_CPU : LCD_CPU;
  const uint8_t frameType = firstFrameType == DL5000_FRAME ? DL5000_FRAME : COMMON_CONTROL_FRAME;
  {
    CSetSYSStandardSwitches standard;
    CSetSwComCtrl switches;
    switches.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
    standard.m_strFilter = "CPUType = ?";
    standard.m_filterParams = {CDaoVariant(cpuType)};
    if (standard.OpenFiltered()) {
      for (; !standard.IsEOF(); standard.MoveNext())
        switches.AddSwitchLed(frameType, standard.m_Frame, standard.m_SwitchNo, standard.m_SwType,
                              standard.m_Switch);
    }
  }
  CSetSYSStandardLEDs standard;
  CSetLedLookup leds;
  leds.OpenCPU(m_nJobID, m_nVersionNo, cpuNo);
  standard.m_strFilter = "CPUType = ?";
  standard.m_filterParams = {CDaoVariant(cpuType)};
  if (standard.OpenFiltered()) {
    for (; !standard.IsEOF(); standard.MoveNext())
      leds.AddComCtrlStat(standard.m_Frame, standard.m_LED, standard.m_Status);
  }
}

void CZQRAU6400ConfigFrameList::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  ZQASSERT(m_nEntries <= MAX_FRAMES);
  // Every build gives the rows of the version's annunciator CPUs (1 to 8)
  // their frames from the first on, and leaves every other row empty: a
  // row's frames on the main CPU or on a CPU the version has not, or a
  // frame after a row's frames end, are frames no row of a CPU can send
  // again. Refused before any row is written.
  {
    CSetCPUConfig cpus;
    const bool any = cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo");
    for (int r = 0; r < ROWS; ++r) {
      bool ended = false;
      for (int j = 0; j < FRAMES_PER_ROW; ++j) {
        const bool none = GetFrameType(r, j) == NO_FRAME;
        if (!none && ended) throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("FrameType of CPU %d, Frame %d", r, j));
        ended = ended || none;
      }
      if (GetFrameType(r, 0) == NO_FRAME) continue;
      if (r == 0 || !any || !cpus.FindFirstInt("CPUNo", r))
        throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("frames of CPU %d, which is no annunciator of the job", r));
    }
  }
  CZQRAU640GrpLedLookup& grpLeds = GrpLeds();
  // The annunciator codes of the rows.
  std::set<uint8_t> codesRead;
  for (int r = 0; r < ROWS; ++r) {
    const uint8_t first = GetFrameType(r, 0);
    if (first == NO_FRAME) continue;
    // The entries of the row's code: read below, or with the row of the
    // annunciator whose frames it repeats.
    codesRead.insert(CZQRAU640GrpLedLookup::GetFramesCode(static_cast<uint8_t>(r), first));
    // A CPU without frames of its own is sent the frames of the first
    // annunciator with frames of its kind: a row equal to that one's writes
    // nothing. A row that differs holds the CPU's own frames, which come
    // back with their standard items; the LED groups of its annunciator code
    // came back with that first row.
    bool ownLedGroups = true;
    if (r != LAST_ANNUNCIATOR_CPU) {
      const int source = FindFramesOfType(first);
      if (source >= 0) {
        bool same = source < ROWS;
        for (int j = 0; same && j < FRAMES_PER_ROW; ++j) same = GetFrameType(r, j) == GetFrameType(source, j);
        if (same) continue;
        ownLedGroups = false;
      }
    }
    CSetDisplayFrames frames;
    frames.OpenCPU(m_nJobID, m_nVersionNo, static_cast<uint8_t>(r));
    for (int j = 0; j < FRAMES_PER_ROW; ++j) {
      const uint8_t type = GetFrameType(r, j);
      if (type == NO_FRAME) continue;
      AddFrame(frames, static_cast<uint8_t>(j), type);
      if (j == 0) AddStandardItems(static_cast<uint8_t>(r), first);
    }
    ZQCheckFramesFormAdders(*this, static_cast<uint8_t>(r));
    if (ownLedGroups) grpLeds.ExtractLedGroups(static_cast<uint8_t>(r), first);
  }
  // An entry of no annunciator the frame list holds would be lost.
  grpLeds.RequireCodesRead(codesRead);
}
