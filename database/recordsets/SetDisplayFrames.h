// [DisplayFrames]: the frames (boards of LEDs and switches) of each display
// CPU of a job version, numbered 0, 1, 2 ... per CPU without gaps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSAdderTypesFrames;

class CSetDisplayFrames : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayFrames)
public:
  explicit CSetDisplayFrames(CZQDatabase* pDatabase = nullptr);

  // Adds a frame to the set's CPU.
  void AddFrame(uint8_t frameNo, uint8_t frameType);
  // The first frame of a new annunciator CPU (type 16: frame type 4, type 19:
  // frame type 12); false when the CPU has a frame or its type gets none.
  bool AddDefaultFrame(uint8_t cpuNo, uint8_t cpuType);
  void DeleteThisFrame();
  // Deletes the frame with its switches and LEDs and renumbers the later
  // frames of the CPU, their switches and LEDs with them.
  static void DeleteFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo,
                          CZQDatabase* pDatabase = nullptr);
  // For a CPU 0 of type 7, 8 or 9: whether the set holds its frame of type 0.
  bool HasBaseFrame();
  // Moves the frames of the set's CPU, with their switches and LEDs, to another
  // CPU, after that CPU's last frame. When that CPU has frames, the base
  // adder that starts this CPU's display stays with this CPU.
  void MoveFrames(uint8_t newCPUNo);
  // Moves the switches of the set's frames that MoveFrames moves, to the
  // frames they take there.
  void MoveSwitches(uint8_t newCPUNo);

  // Visits the first frame of each adder of the CPU's display. Frames that
  // form no whole adder of the open job's product (a version of another
  // product's frames) are not visited, nor any after them: the user is told
  // once a run which CPU and frame the display cannot be shown from.
  void Accept(CSetVisitor& visitor) override;
  // The frames of a set opened on one CPU, of type `cpuType`, in frame
  // order: empty when they form whole adders of the product (each frame of
  // each adder there, of the adder's frame type), else the CPU and frame
  // where they do not.
  std::string FindBrokenAdder(int productType, int cpuType);
  // Throws CZQError ZQERR_INVALID_VALUE naming the first CPU and frame of the
  // version whose display frames form no whole adder of the product: such a
  // version is neither written nor made.
  static void CheckVersionAdders(int16_t jobID, int16_t versionNo, int productType, CZQDatabase* pDatabase = nullptr);

  void Delete() override { CZQRecordset::Delete(); }
  std::string GetDefaultSQL() const override { return "[DisplayFrames]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

private:
  // The first frame, from the set's current frame on, of the first adder
  // that is not whole (256 when each is), and where it breaks.
  struct SBrokenAdder {
    int firstFrame = 256;
    std::string where;
  };
  SBrokenAdder FindBrokenAdderStart(int productType, int cpuType);
  bool WalkAdders(int productType, int cpuType, const std::function<void(CSetSYSAdderTypesFrames&)>& visit);

public:
  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_FrameType = 0;
};

// [DisplayFrames] with the name, LED and switch counts and uses of each
// frame's type; read-only.
class CSetDisplayFramesSYS : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetDisplayFramesSYS)
public:
  explicit CSetDisplayFramesSYS(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[DisplayFrames],[SYSFrameTypes]"; }
  std::string GetJoinSQL() const override { return "DisplayFrames.FrameType    = SYSFrameTypes.FrameType"; }
  std::string GetTableName() const override { return "DisplayFrames"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_DisplayFramesFrameType = 0;
  std::string m_Tag;
  uint8_t m_SYSFrameTypesFrameType = 0;
  uint8_t m_LedCount = 0;
  uint8_t m_SwitchCount = 0;
  bool m_CPUFrame = false;
  bool m_RAFrame = false;
};

// [RAFrames]: the frame list of older databases, read by the converters.
class CSetRAFrames : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetRAFrames)
public:
  explicit CSetRAFrames(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[RAFrames]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_FrameNo = 0;
  uint8_t m_FrameType = 0;
};
