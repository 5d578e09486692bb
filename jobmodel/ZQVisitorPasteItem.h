// Copies whole parts of the open job version: a CPU (loop controller, SD or
// LED annunciator, base panel) with its loops, display adders and custom
// messages, or one display adder. The job tree positions a record set on the
// copied source and lets it accept one fresh visitor per copy, inside one
// transaction per copy (ZQRunPasteCopies). Each visit creates the matching
// part on the target with new numbers; the node stack makes the part just
// created the target of the parts below it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/recordsets/SetVisitor.h"
#include "jobmodel/ZQNodeLoop.h"

class CZQNodeBase;

// Options of the loop Paste Special dialog.
struct LoopPasteOptions {
  int32_t copies = 1;
  int32_t copyDisplayCorrelations = 1;
  int32_t copyIOCorrelations = 1;
  int32_t retainAddress = 0;
};

// Options of the display Paste Special dialog.
struct DisplayPasteOptions {
  int32_t copies = 1;
  int32_t copyCorrelations = 1;
  int32_t referenceCopy = 0;
};

// The nodes the walk has descended into; the back is the innermost.
using CZQStack = std::vector<CZQNodeBase*>;

class CZQVisitorPasteItem : public CSetVisitor {
public:
  CZQVisitorPasteItem(CZQNodeBase* target, const LoopPasteOptions* options);
  CZQVisitorPasteItem(CZQNodeBase* target, const DisplayPasteOptions* options);
  ~CZQVisitorPasteItem() override;

  void AddNode(std::unique_ptr<CZQNodeBase> node);
  CZQNodeBase* GetLastNode() const { return m_pLastNode; }
  // A drag that moves display adders: their items go to the new frames with
  // their rows instead of being copied.
  void SetMoveAdders(bool move) { m_bMoveAdders = move; }
  // Every node made (key carriers, never inserted into the tree).
  const std::vector<std::unique_ptr<CZQNodeBase>>& GetNodes() const { return m_nodes; }

  bool VisitJob(CSetJob& job) override;
  bool VisitJobVersion(CSetJobVersion& version) override;
  bool VisitJobVersionPost(CSetJobVersion& version) override;
  bool VisitCPUConfigSYS(CSetCPUConfigSYS& cpu) override;
  bool VisitBaseIO(CSetCPUConfigSYS& cpu) override;
  bool VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adderType) override;
  bool VisitDisplayFramesPost(int reserved, uint8_t cpuType) override;
  bool VisitBypassGroup(CSetBypGrp& groups) override;
  bool VisitOutputZone(CSetOutputZones& zones) override;
  bool VisitLoopConfig(CSetLoopConfig& loop) override;
  bool VisitMainDisplay(CSetCPUConfigSYS& cpu) override;
  bool VisitCustomMessages(CSetCPUConfigSYS& cpu) override;
  bool VisitHazardZone(CSetHazardZones& zones) override;
  void Push() override;
  void Pop() override;
  // Ends a walk: the I/O correlations of every circuit the walk copied are
  // repeated, those between two copied circuits between their copies.
  void Finish();

private:
  uint8_t TargetCPU() const;

  std::vector<std::unique_ptr<CZQNodeBase>> m_nodes;
  CZQNodeBase* m_pTarget;
  CZQNodeBase* m_pLastNode = nullptr;
  int m_nDepth = 0;
  CZQStack m_stack;
  const LoopPasteOptions* m_pLoopOptions = nullptr;
  const DisplayPasteOptions* m_pDisplayOptions = nullptr;
  bool m_bMoveAdders = false;
  SZQCircuitCopies m_copies;
};

// Runs `copies` copies, each in its own transaction with a fresh visitor that
// `walk` hands to the source's Accept, and that then finishes its walk. A CZQError rolls back the copy in
// progress, is shown and ends the run; with more than one copy requested
// message 180 then reports the copies made; a refusal because another
// program changed the job (ZQERR_CHANGED_ELSEWHERE, which comes before the
// first write) passes on to the command loop. Returns the copies made.
int ZQRunPasteCopies(int copies, const std::function<void(CZQVisitorPasteItem&)>& walk,
                     const std::function<std::unique_ptr<CZQVisitorPasteItem>()>& makeVisitor);
