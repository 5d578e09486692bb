/*
 * Recreates visited source parts under a target in the open job version. A visit takes a new
 * number where the part needs one, builds a node for it, copies the source rows through that node
 * and hands it to AddNode. Push then makes that node the target, so TargetCPU gives the parts
 * below it their new CPU number, and Pop returns to the level above. Circuits copied by loop
 * visits collect in m_copies until Finish, which has to follow the whole walk. ZQRunPasteCopies
 * puts these steps in order, one transaction per copy.
 */
#include "jobmodel/ZQVisitorPasteItem.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSYSStandardLEDs.h"
#include "database/recordsets/SetSYSStandardSwitches.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "jobmodel/ZQDispAdderMove.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQPasteCopies.h"
#include "platform/dao/DaoTransaction.h"

// Each constructor sets one options pointer and leaves the other null, so a visitor made with loop
// options refuses display frames and the other way round. The pointer is kept, not the options, so
// they have to outlive the visitor.
CZQVisitorPasteItem::CZQVisitorPasteItem(CZQNodeBase* target, const LoopPasteOptions* options)
    : m_pTarget(target), m_pLoopOptions(options) {}
CZQVisitorPasteItem::CZQVisitorPasteItem(CZQNodeBase* target, const DisplayPasteOptions* options)
    : m_pTarget(target), m_pDisplayOptions(options) {}
CZQVisitorPasteItem::~CZQVisitorPasteItem() = default;

uint8_t CZQVisitorPasteItem::TargetCPU() const { return m_pTarget ? m_pTarget->GetCPUNo() : 0; }

// The raw pointer is taken before the move empties the argument. It and the pointers on the stack
// stay valid when m_nodes grows, because the vector moves the owning pointers and not the nodes.
void CZQVisitorPasteItem::AddNode(std::unique_ptr<CZQNodeBase> node) {
  m_pLastNode = node.get();
  m_nodes.push_back(std::move(node));
}

// Takes whichever node was made last, so a Push has to follow the visit that made the part being
// entered. Before any node is made this pushes null, and TargetCPU then gives 0.
void CZQVisitorPasteItem::Push() {
  ++m_nDepth;
  m_pTarget = m_pLastNode;
  theApp.Trace("Pushing %p\n", static_cast<void*>(m_pTarget));
  m_stack.push_back(m_pTarget);
}

// The target given to the constructor is not on the stack: it serves until the first Push, and
// leaving the outermost level sets m_pTarget to null. m_pLastNode is not set back and still names
// the last node made below.
void CZQVisitorPasteItem::Pop() {
  --m_nDepth;
  ZQASSERT(m_nDepth >= 0);
  theApp.Trace("Popping %p\n", m_stack.empty() ? nullptr : static_cast<void*>(m_stack.back()));
  if (!m_stack.empty()) m_stack.pop_back();
  m_pTarget = m_stack.empty() ? nullptr : m_stack.back();
}

void CZQVisitorPasteItem::Finish() {
  // Waits for the end of the walk because a correlation may join two copied circuits, and the
  // later one has no copy until its loop is visited. Emptying m_copies keeps a second call from
  // repeating the same ones.
  CZQNodeLoop::RepeatIOCorrs(m_copies);
  m_copies = {};
}

// The job, version, bypass group and zone visits create nothing, so the target and the last node
// stay as they were.
bool CZQVisitorPasteItem::VisitJob(CSetJob&) {
  theApp.Trace("CZQVisitorPasteItem::VisitJob\n");
  return true;
}
bool CZQVisitorPasteItem::VisitJobVersion(CSetJobVersion&) {
  theApp.Trace("CZQVisitorPasteItem::VisitJobVersion\n");
  return true;
}
bool CZQVisitorPasteItem::VisitJobVersionPost(CSetJobVersion&) { return true; }
bool CZQVisitorPasteItem::VisitBypassGroup(CSetBypGrp&) {
  theApp.Trace("CZQVisitorPasteItem::VisitBypassGroup\n");
  return true;
}
bool CZQVisitorPasteItem::VisitOutputZone(CSetOutputZones&) {
  theApp.Trace("CZQVisitorPasteItem::VisitOutputZone\n");
  return true;
}
bool CZQVisitorPasteItem::VisitHazardZone(CSetHazardZones&) {
  theApp.Trace("CZQVisitorPasteItem::VisitHazardZone\n");
  return true;
}

bool CZQVisitorPasteItem::VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) {
  theApp.Trace("CZQVisitorPasteItem::VisitCPUConfigSYS CPU %i\n", cpu.m_CPUNo);
  const uint8_t cpuType = cpu.m_CPUConfigCPUType;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  // Called in the cases whose node takes a CPU number; the base panel node is built without one.
  auto nextCPU = [&] {
    CSetCPUConfig cpus;
    cpus.OpenVersion(open.jobID, open.versionNo);
    return cpus.GetNextCPU(cpuType);
  };
  switch (cpuType) {
    case 1: {
      auto node = std::make_unique<CZQNodeSDAnnun>(nextCPU(), false);
      node->CopySDAnnun(CZQNodeSDAnnun(cpu.m_CPUNo, false));
      AddNode(std::move(node));
      break;
    }
    case 2: case 3: case 4: {
      auto node = std::make_unique<CZQNodeLoopCont>(nextCPU(), false);
      node->CopyLoopCont(CZQNodeLoopCont(cpu.m_CPUNo, false));
      AddNode(std::move(node));
      break;
    }
    case 16: {
      auto node = std::make_unique<CZQNodeLEDAnnun>(nextCPU(), false);
      node->CopyLedAnnun(CZQNodeLEDAnnun(cpu.m_CPUNo, false));
      AddNode(std::move(node));
      break;
    }
    case 0: case 5: case 6: {
      auto node = std::make_unique<CZQNodeBasePanel>(false);
      node->CopyBasePanel(CZQNodeBasePanel(false));
      AddNode(std::move(node));
      break;
    }
    default:
      // A CPU another program gave a type the paste does not know.
      throw CZQError(ZQERR_CLASS_DATA, "CZQVisitorPasteItem",
                     ZQFormat("CPU %i has CPU type %i, which cannot be pasted.", cpu.m_CPUNo, cpuType));
  }
  return true;
}

// Makes the node without copying rows, so that a Push after this visit has a node to enter.
bool CZQVisitorPasteItem::VisitBaseIO(CSetCPUConfigSYS&) {
  theApp.Trace("CZQVisitorPasteItem::VisitBaseIO\n");
  AddNode(std::make_unique<CZQNodeBaseIO>(false));
  return true;
}

bool CZQVisitorPasteItem::VisitLoopConfig(CSetLoopConfig& loop) {
  theApp.Trace("CZQVisitorPasteItem::VisitLoopConfig. CPU %i, Loop %i\n", loop.m_CPUNo, loop.m_LoopNo);
  ZQASSERT(m_pLoopOptions);
  if (!m_pLoopOptions) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetLoopConfig loops;
  loops.OpenVersion(open.jobID, open.versionNo);
  // The loop has to be added first, because AddLoop gives the number under which the new node is
  // built. The source node is built from the visited row's own CPU and loop number.
  const uint8_t newLoop = loops.AddLoop(loop.m_LoopType, TargetCPU());
  auto node = std::make_unique<CZQNodeLoop>(TargetCPU(), newLoop, loop.m_LoopType, false);
  node->CopyNodeLoop(CZQNodeLoop(loop.m_CPUNo, loop.m_LoopNo, loop.m_LoopType, false),
                     m_pLoopOptions->copyIOCorrelations != 0, m_pLoopOptions->copyDisplayCorrelations != 0,
                     m_pLoopOptions->retainAddress != 0, &m_copies);
  AddNode(std::move(node));
  return true;
}

bool CZQVisitorPasteItem::VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adderType) {
  theApp.Trace("CZQVisitorPasteItem::VisitDisplayFrames\n");
  ZQASSERT(m_pDisplayOptions);
  if (!m_pDisplayOptions) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetDisplayFrames target;
  int firstFrame = 0;
  // Descending order puts the highest frame first, and the new adder starts right after it: with
  // frames 0 to 4 present it starts at 5, on a CPU without frames at 0. The query runs for each
  // adder, so frames written for the adder before it are counted.
  if (target.OpenCPU(open.jobID, open.versionNo, TargetCPU(), "FrameNo DESC")) firstFrame = target.m_FrameNo + 1;
  const CZQNodeDispAdder source(frames.m_CPUNo, adderType.m_SYSAdderTypesAdderType, frames.m_FrameNo, false);
  auto node = std::make_unique<CZQNodeDispAdder>(TargetCPU(), adderType.m_SYSAdderTypesAdderType,
                                                 static_cast<uint8_t>(firstFrame), false);
  // A move takes no account of the correlation and reference flags, though the options must still
  // be set to get this far.
  if (m_bMoveAdders)
    ZQMoveAdderFrames(source, *node);
  else
    node->PasteFrames(source, m_pDisplayOptions->copyCorrelations, m_pDisplayOptions->referenceCopy);
  AddNode(std::move(node));
  return true;
}

// Adds the fixed switches and LEDs that the system tables list for the CPU type to the target CPU.
// The record set for adding stays open through the loop, while a second one looks up each frame
// and switch number, so the lookup does not disturb the first.
bool CZQVisitorPasteItem::VisitDisplayFramesPost(int, uint8_t cpuType) {
  theApp.Trace("CZQVisitorPasteItem::VisitDisplayFramesPost\n");
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  // The CPU type is a number of ours, never text from outside.
  const std::string filter = "CPUType = " + std::to_string(cpuType) + " AND Configurable = 0";
  CSetSYSStandardSwitches switches;
  switches.m_strFilter = filter;
  if (switches.OpenFiltered()) {
    CSetSwComCtrl target;
    target.OpenCPU(open.jobID, open.versionNo, TargetCPU());
    for (; !switches.IsEOF(); switches.MoveNext()) {
      // The copied base adder may have brought the switch along already.
      CSetSwComCtrl present;
      if (present.OpenCPU(open.jobID, open.versionNo, TargetCPU(), "",
                          ZQFormat("FrameNo = %i AND SwitchNo = %i", switches.m_Frame, switches.m_SwitchNo)))
        continue;
      target.AddSwitchLed(3, switches.m_Frame, switches.m_SwitchNo, switches.m_SwType, switches.m_Switch);
    }
  }
  CSetSYSStandardLEDs leds;
  leds.m_strFilter = filter;
  if (leds.OpenFiltered()) {
    CSetLedLookup target;
    target.OpenCPU(open.jobID, open.versionNo, TargetCPU());
    for (; !leds.IsEOF(); leds.MoveNext()) target.AddComCtrlStat(leds.m_Frame, leds.m_LED, leds.m_Status);
  }
  return true;
}

bool CZQVisitorPasteItem::VisitMainDisplay(CSetCPUConfigSYS&) {
  theApp.Trace("CZQVisitorPasteItem::VisitMainDisplay\n");
  AddNode(std::make_unique<CZQNodeMainDisplay>(false));
  return true;
}

bool CZQVisitorPasteItem::VisitCustomMessages(CSetCPUConfigSYS& cpu) {
  theApp.Trace("CZQVisitorPasteItem::VisitCustomMessages\n");
  const CZQNodeCustomMessages source(cpu.m_CPUNo, false);
  auto node = std::make_unique<CZQNodeCustomMessages>(TargetCPU(), false);
  node->CopyAllMessages(source);
  AddNode(std::move(node));
  return true;
}

// Copies committed before a failure stay. With three copies asked for and an error in the second,
// the first remains, ZQReportCopiesMade gets 3 and 1, and the result is 1. A count of zero or less
// makes no visitor and returns 0. Exceptions other than CZQError pass through to the caller.
int ZQRunPasteCopies(int copies, const std::function<void(CZQVisitorPasteItem&)>& walk,
                     const std::function<std::unique_ptr<CZQVisitorPasteItem>()>& makeVisitor) {
  int made = 0;
  for (int i = 0; i < copies; ++i) {
    try {
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      std::unique_ptr<CZQVisitorPasteItem> visitor = makeVisitor();
      walk(*visitor);
      // Has to come before Commit, so that the repeated correlations stand or fall with the rows
      // they belong to.
      visitor->Finish();
      trans.Commit();
      ++made;
    } catch (const CZQError& e) {
      // Another program changed what the paste was to read or go into: the
      // command ends, and the command loop shows the job as it stands.
      if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
      // Unwinding has already destroyed the visitor and the transaction here, so the message does
      // not hold the transaction open while it waits for the user.
      e.ReportError();
      ZQReportCopiesMade(copies, made);
      break;
    }
  }
  return made;
}
