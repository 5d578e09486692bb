// The record-set visitor: how the job tree, the paste of copied items and the
// export learn the structure of a job version. CSetJobVersion::Accept walks
// the version CPU by CPU, loop by loop and adder by adder and calls one visit
// per item, each with a record set standing on the item's row (the bypass
// group, output zone and hazard zone visits get a fresh unopened set that the
// visitor opens itself). A visitor may read the sets but must not move them.
// Push and Pop come in pairs around each level the walk descends, so that a
// visitor can keep the current parent on a stack.
//
// Order of a walk:
//   VisitJobVersion
//   Push (only when the version has CPUs)
//     for each CPU in CPUNo order: VisitCPUConfigSYS, then by CPU type:
//       0, 5-9:   VisitBaseIO, Push, VisitLoopConfig per loop, Pop,
//                 then (7-9) VisitBypassGroup, VisitOutputZone,
//                 then (8, 9; not for product types 4 to 6) VisitHazardZone
//       1:        Push, VisitDisplayFrames per adder, VisitCustomMessages, Pop
//       2-4:      Push, VisitLoopConfig per loop, Pop
//       16-20, 255: (CPU 8) VisitMainDisplay, then when the CPU has frames
//                 Push, VisitDisplayFrames per adder, VisitDisplayFramesPost, Pop
//   Pop
//   Push, VisitJobVersionPost, Pop
//
// Every visit returns whether it succeeded; the walk does not use the result.
#pragma once

#include <cstdint>

class CSetJob;
class CSetJobVersion;
class CSetCPUConfigSYS;
class CSetDisplayFrames;
class CSetSYSAdderTypesFrames;
class CSetBypGrp;
class CSetOutputZones;
class CSetLoopConfig;
class CSetHazardZones;

class CSetVisitor {
public:
  virtual ~CSetVisitor() = default;

  // No walk calls it.
  virtual bool VisitJob(CSetJob& job) { return true; }
  // The first call of a walk, on the version's row.
  virtual bool VisitJobVersion(CSetJobVersion& version) { return true; }
  // The last call of a walk, between a Push and a Pop.
  virtual bool VisitJobVersionPost(CSetJobVersion& version) { return true; }
  // One CPU.
  virtual bool VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) { return true; }
  // The base I/O of a CPU of type 0 or 5 to 9, before its loops.
  virtual bool VisitBaseIO(CSetCPUConfigSYS& cpu) { return true; }
  // One adder of a display: its first frame and its adder type.
  virtual bool VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adderType) { return true; }
  // After the frames of an annunciator CPU; `reserved` is always 0.
  virtual bool VisitDisplayFramesPost(int reserved, uint8_t cpuType) { return true; }
  virtual bool VisitBypassGroup(CSetBypGrp& groups) { return true; }
  virtual bool VisitOutputZone(CSetOutputZones& zones) { return true; }
  // One loop.
  virtual bool VisitLoopConfig(CSetLoopConfig& loop) { return true; }
  // The main display of annunciator CPU 8, before its frames.
  virtual bool VisitMainDisplay(CSetCPUConfigSYS& cpu) { return true; }
  // The custom messages of a CPU of type 1, after its frames.
  virtual bool VisitCustomMessages(CSetCPUConfigSYS& cpu) { return true; }
  virtual bool VisitHazardZone(CSetHazardZones& zones) { return true; }
  // The walk descends one level, and returns one level up.
  virtual void Push() {}
  virtual void Pop() {}
};
