/*
 * Keeps a cursor that walks the free display items of one adder. The constructor copies the frame
 * types of the node's CPU into a map, which then decides which frames exist and in what order
 * their LEDs are visited. FindUnusedBlock has to succeed first, as it sets the cursor and the end
 * frame that NextFreeItem reads and advances. Whether an item is free is asked of the node at each
 * step.
 */
#include "jobmodel/ZQNodeDispAdderLedTracker.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "jobmodel/ZQNodeDispAdder.h"

namespace {
constexpr uint8_t kNone = 255;
}

CZQNodeDispAdderLedTracker::CZQNodeDispAdderLedTracker(CZQNodeDispAdder& node) : m_node(node) {
  const SZQJobVersionKey v = node.GetJobInfo();
  CSetDisplayFrames frames;
  // A frame added later is not seen, so the tracker must be built after the frames are stored.
  if (frames.OpenCPU(v.jobID, v.versionNo, node.GetCPUNo(), "FrameNo"))
    for (; !frames.IsEOF(); frames.MoveNext()) m_frameTypes[frames.m_FrameNo] = frames.m_FrameType;
}

CZQNodeDispAdderLedTracker::~CZQNodeDispAdderLedTracker() = default;

uint8_t CZQNodeDispAdderLedTracker::FrameType(uint8_t frame) const {
  const auto it = m_frameTypes.find(frame);
  return it == m_frameTypes.end() ? kNone : it->second;
}

bool CZQNodeDispAdderLedTracker::IsFree(uint8_t frame, uint8_t led) const {
  // The high byte of an assignment is its kind, and kind 0 means unassigned.
  return (m_node.GetItemAssignment(FrameType(frame), frame, led) >> 8) == 0;
}

bool CZQNodeDispAdderLedTracker::FindUnusedBlock(int count, uint8_t startFrame, uint8_t startLed, uint8_t endFrame,
                                                 bool stopAtUsed) {
  m_bFound = false;
  theApp.Trace("FindUnusedBlock: Starting from %d / %d\n", startFrame, startLed);
  if (count <= 0) return false;
  int run = 0;
  uint8_t runFrame = 0;
  uint8_t runLed = 0;
  uint8_t from = startLed;
  for (int frame = startFrame; frame < endFrame && !m_bFound; ++frame) {
    const uint8_t type = FrameType(static_cast<uint8_t>(frame));
    const uint8_t after = frame == startFrame ? startLed : from;
    // The LED number carried over from a stopped frame holds for one frame; later frames start at
    // their first LED again.
    from = kNone;
    if (type == kNone) continue;
    const uint8_t adderType = m_node.GetAdderType();
    for (uint8_t led = CSetSYSFrameTypes::GetNextLed(type, after, adderType); led != kNone;
         led = CSetSYSFrameTypes::GetNextLed(type, led, adderType)) {
      if (!IsFree(static_cast<uint8_t>(frame), led)) {
        // The run is reset here and not at a frame change, so it can continue from one frame into
        // the next.
        run = 0;
        if (stopAtUsed) {
          from = led;
          break;
        }
        continue;
      }
      if (run == 0) {
        theApp.Trace("FindUnusedBlock: Potential start at %d / %d\n", frame, led);
        runFrame = static_cast<uint8_t>(frame);
        runLed = led;
      }
      ++run;
      theApp.Trace("FindUnusedBlock: Found %i : %d / %d\n", run, frame, led);
      if (run == count) {
        m_bFound = true;
        break;
      }
    }
  }
  if (m_bFound) {
    m_nFrame = runFrame;
    m_nLed = runLed;
    m_nEndFrame = endFrame;
  }
  return m_bFound;
}

bool CZQNodeDispAdderLedTracker::NextFreeItem(uint8_t& frame, uint8_t& led) {
  if (!m_bFound) return false;
  // The item is handed out before the cursor moves on. The last item therefore still returns true
  // while HasBlock already turns false.
  frame = m_nFrame;
  led = m_nLed;
  const uint8_t adderType = m_node.GetAdderType();
  uint8_t next = CSetSYSFrameTypes::GetNextLed(FrameType(m_nFrame), m_nLed, adderType);
  while (next == kNone) {
    ++m_nFrame;
    if (m_nFrame >= m_nEndFrame || FrameType(m_nFrame) == kNone) {
      m_bFound = false;
      return true;
    }
    next = CSetSYSFrameTypes::GetNextLed(FrameType(m_nFrame), kNone, adderType);
  }
  m_nLed = next;
  // The size asked of FindUnusedBlock is not kept, so further copies can go on past it while free
  // items follow.
  m_bFound = IsFree(m_nFrame, m_nLed);
  return true;
}
