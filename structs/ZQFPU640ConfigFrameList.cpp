#include "structs/ZQFPU640ConfigFrameList.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFPU640LedLookup.h"
#include "structs/ZQFrameAdders.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQFPU640ConfigFrameList, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// Frame types of the ZQ-640 main panel's display frames are below this.
constexpr int FIRST_INVALID_FRAME_TYPE = 18;
// The frame type of a DL5000 annunciator frame.
constexpr uint8_t DL5000_FRAME = 4;

}  // namespace

void CZQFPU640ConfigFrameList::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nLedsIndex;
  } else {
    ar >> m_nLedsIndex;
  }
}

void CZQFPU640ConfigFrameList::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pLeds, m_nLedsIndex);
}

void CZQFPU640ConfigFrameList::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  std::memset(m_Frames, NO_FRAME, sizeof m_Frames);
  m_bValid = 0;
  m_nEntries = 0;
  CSetSYSFrameTypes frameTypes;
  frameTypes.OpenCPUFrames();
  CSetDisplayFrames frames;
  m_Frames[0] = CZQFPU640LedLookup::OWN_DISPLAY;
  if (frames.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, "FrameNo")) {
    int i = 1;
    for (; !frames.IsEOF(); frames.MoveNext(), ++i) {
      if (frames.m_FrameNo != i - 1) throw CZQError(7, "[DisplayFrames]", "FrameNo");
      if (i >= MAX_FRAMES) throw CZQError(210, this, "");
      if (!frameTypes.FindFirstInt("FrameType", frames.m_FrameType)) throw CZQError(200, this, "FrameType");
      if (frames.m_FrameType >= FIRST_INVALID_FRAME_TYPE) throw CZQError(207, this, "FrameType");
      m_Frames[i] = frames.m_FrameType;
    }
  }
  // The LED numbering needs the version's options; a version without them
  // cannot be sent.
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(201, this, "[Options]");
  options.Close();
  if (!m_pLeds) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "gFPULedLookup");
  }
  m_pLeds->BuildLeds();
  EndBuild(MAX_FRAMES);
}

void CZQFPU640ConfigFrameList::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  ZQASSERT(m_nEntries <= MAX_FRAMES);
  const int count = std::min(m_nEntries, MAX_FRAMES);
  CSetDisplayFrames frames;
  int counter = frames.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo) ? 1 : 0;
  // Every frame a version holds is one the build sends again: a frame type
  // no display frame has, or a frame after the first without one (the
  // CPU's own display included: a list without it holds no frame), is
  // refused naming this table before any row is written.
  CSetSYSFrameTypes frameTypes;
  frameTypes.OpenCPUFrames();
  bool ended = count > 0 && m_Frames[0] == NO_FRAME;
  for (int i = 1; i < count; ++i) {
    if (m_Frames[i] == NO_FRAME) {
      ended = true;
      continue;
    }
    if (ended || m_Frames[i] >= FIRST_INVALID_FRAME_TYPE || !frameTypes.FindFirstInt("FrameType", m_Frames[i]))
      throw CZQError(ZQERR_INVALID_VALUE, this, "FrameType");
  }
  if (m_Frames[0] != NO_FRAME) {
    bool dl5000 = false;
    for (int i = 0; i < count; ++i) {
      if (i == 0) {
        if (m_Frames[0] != CZQFPU640LedLookup::OWN_DISPLAY) throw CZQError(213, this, "");
      } else {
        frames.AddFrame(static_cast<uint8_t>(i - 1), m_Frames[i]);
        if (m_Frames[i] == DL5000_FRAME) dl5000 = true;
        if (dl5000) ++counter;
      }
      if (i + 1 >= count || m_Frames[i + 1] == NO_FRAME) break;
    }
    if (dl5000 && (counter - 2) % 3 != 0) throw CZQError(213, this, "");
    ZQCheckFramesFormAdders(*this, m_nCPUNo);
  }
  if (!m_pLeds) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "gFPULedLookup");
  }
  m_pLeds->ExtractLeds();
}

void CZQFPU640ConfigFrameList::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT BYTE gFPUConfigFrameListDflt[ MAX_FPU_FRAMES ] =\n";
  dc << "{\n";
  for (int i = 0; i < MAX_FRAMES; ++i)
    dc << ZQFormat("  %d", m_Frames[i]) << (i + 1 < MAX_FRAMES ? "," : " ") << "\n";
  dc << "  };\n";
}
