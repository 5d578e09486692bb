/*
 * Gives the CPU-level nodes of the job tree their sibling order, labels, visitor walks, copies and
 * deletes. A walk opens the CPU or loop rows of the open version and lets the record set accept
 * the visitor. Deletes run in one transaction, and a failure before the commit rolls everything
 * back and is shown to the user. The copy methods open no transaction of their own. After a delete
 * the views are told by a hint whether the node is gone or has merely changed.
 */
#include "jobmodel/ZQNodeCpu.h"

#include <memory>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLoopConfig.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLabels.h"
#include "platform/dao/DaoTransaction.h"
#include "database/recordsets/ZQShownGate.h"

namespace {

using CAppTransaction = CDaoTransactionOf<CZQConfigApp>;

// The open version's CPU row accepts the visitor (the whole CPU walk).
void AcceptCPU(uint8_t cpuNo, CSetVisitor& visitor, const std::string& sort = std::string()) {
  // The walk uses the open version even when the node is a secondary one. If the CPU has no row,
  // the visitor is not called and no error is raised.
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetCPUConfigSYS cpu;
  if (cpu.OpenCPU(open.jobID, open.versionNo, cpuNo, sort)) cpu.Accept(visitor);
}

// Copies the rows of a set type from one CPU of the open version to another.
template <class Set>
void CopyRows(uint8_t fromCPU, uint8_t toCPU) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  // Two sets of the same type are needed, because reading the source and writing the target each
  // need a current record of their own.
  Set source;
  Set target;
  source.OpenCPU(open.jobID, open.versionNo, fromCPU);
  target.OpenCPU(open.jobID, open.versionNo, toCPU);
  target.CopyToCPU(source, toCPU);
}

// Deletes one CPU of the open version in a transaction and reports hint 3.
void DeleteOneCPU(CZQNodeBase& node, int question) {
  // Editability comes before the question, so the user is not asked to confirm a delete that
  // cannot take place.
  if (!CZQNodeBase::GetDocument() || !CZQNodeBase::GetDocument()->CheckEditable()) return;
  if (theApp.MessageBoxId(question, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return;
  try {
    CAppTransaction trans(theApp);
    const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
    CSetCPUConfig cpu;
    // A CPU that is already gone is no error: nothing is deleted, and the views are still told to
    // drop the node.
    if (cpu.OpenCPU(open.jobID, open.versionNo, node.GetCPUNo())) cpu.DeleteCPU();
    trans.Commit();
    // The views are told only after the commit; an exception before it skips this line and the
    // node stays in the tree.
    CZQNodeBase::GetDocument()->UpdateAllViews(ZQ_HINT_NODE_REMOVED, &node);
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

}  // namespace

// ---- base I/O ----
// Compare Job Versions may set the trees of two models side by side, so a
// node of the main CPU meets nodes of any kind: the base I/O goes before
// them all, the main display after.
int CZQNodeBaseIO::Compare(const CZQNodeBase& other) const {
  if (other.IsKindOf<CZQNodeBaseIO>()) return CZQNodeBase::Compare(other);
  return -1;
}
std::string CZQNodeBaseIO::GetLabel(int16_t, int16_t) const { return ZQNodeBaseIOLabel(); }
// The CPU walk visits the loops in loop order itself; the CPU set has no
// loop column to sort by.
void CZQNodeBaseIO::Accept(CSetVisitor& visitor) { AcceptCPU(m_nCPUNo, visitor); }

// ---- loop controller ----
void CZQNodeLoopCont::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNodeLoopCont::Accept\n");
  const SZQJobVersionKey open = OpenVersion();
  CSetLoopConfig loops;
  // Walks the loop rows directly, sorted by loop number, instead of going through the CPU row as
  // the other nodes here do.
  if (loops.OpenCPU(open.jobID, open.versionNo, m_nCPUNo, "LoopNo")) loops.Accept(visitor);
}
std::unique_ptr<CZQNodeBase> CZQNodeLoopCont::Clone() const {
  // The copy is a primary node whatever this one is, with a registry id of its own and a CPU type
  // read afresh from the open version.
  return std::make_unique<CZQNodeLoopCont>(m_nCPUNo, false);
}
void CZQNodeLoopCont::DeleteNode() { DeleteOneCPU(*this, 281); }
// Copies through the CPU set alone; the SD annunciator and the base panel copy the display
// configuration too. The result is true whatever was copied, so a failure can reach the caller
// only as an exception.
bool CZQNodeLoopCont::CopyLoopCont(const CZQNodeLoopCont& source) {
  theApp.Trace("CZQNodeLoopCont::CopyLoopCont From CPU %i to %i \n", source.GetCPUNo(), m_nCPUNo);
  CopyRows<CSetCPUConfig>(source.GetCPUNo(), m_nCPUNo);
  return true;
}

// ---- SD annunciator ----
void CZQNodeSDAnnun::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNodeSDAnnun::Accept\n");
  AcceptCPU(m_nCPUNo, visitor);
}
void CZQNodeSDAnnun::DeleteNode() { DeleteOneCPU(*this, 282); }
bool CZQNodeSDAnnun::CopySDAnnun(const CZQNodeSDAnnun& source) {
  theApp.Trace("CZQNodeSDAnnun::CopySDAnnun From CPU %i to  %i \n", source.GetCPUNo(), m_nCPUNo);
  CopyRows<CSetCPUConfig>(source.GetCPUNo(), m_nCPUNo);
  CopyRows<CSetDisplayConfig>(source.GetCPUNo(), m_nCPUNo);
  return true;
}

// ---- base panel ----
void CZQNodeBasePanel::Accept(CSetVisitor&) { ZQVERIFY_FAILED(); }
bool CZQNodeBasePanel::CopyBasePanel(const CZQNodeBasePanel& source) {
  theApp.Trace("CZQNodeBasePanel::CopyBasePanel From CPU %i to %i \n", source.GetCPUNo(), m_nCPUNo);
  CopyRows<CSetCPUConfig>(source.GetCPUNo(), m_nCPUNo);
  CopyRows<CSetDisplayConfig>(source.GetCPUNo(), m_nCPUNo);
  return true;
}

// ---- main displays ----
int CZQNodeMainDisplay::Compare(const CZQNodeBase& other) const {
  if (other.IsKindOf<CZQNodeMainDisplay>()) return CZQNodeBase::Compare(other);
  return 1;
}
std::string CZQNodeMainDisplay::GetLabel(int16_t, int16_t) const { return ZQLoadString(302); }
void CZQNodeMainDisplay::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNodeMainDisplay::Accept\n");
  // Walks CPU 1 whatever number the node holds, just as the 640 main display below walks CPU 8.
  AcceptCPU(1, visitor);
}

int CZQNode640MainDisplay::Compare(const CZQNodeBase& other) const {
  return other.IsKindOf<CZQNode640MainDisplay>() ? CZQNodeBase::Compare(other) : 1;
}
std::string CZQNode640MainDisplay::GetLabel(int16_t, int16_t) const { return ZQLoadString(302); }
void CZQNode640MainDisplay::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNode640MainDisplay::Accept\n");
  AcceptCPU(8, visitor);
}

// ---- LED annunciators ----
int CZQNodeLEDAnnun::Compare(const CZQNodeBase& other) const {
  // Two nodes of one type count as the same node even with different CPU numbers, since one tree
  // node stands for all annunciators of its type. DeleteNode follows the same rule.
  if (GetCPUType() == other.GetCPUType()) return 0;
  return CZQNodeBase::Compare(other);
}
std::string CZQNodeLEDAnnun::GetLabel(int16_t jobID, int16_t versionNo) const {
  // A CPU another program deleted, or gave a type the reference lacks, has no label.
  CSetCPUConfigSYS cpu;
  if (!cpu.OpenCPU(jobID, versionNo, m_nCPUNo)) return std::string();
  return cpu.m_SYSCPUTypesTag;
}
void CZQNodeLEDAnnun::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNodeLEDAnnun::Accept\n");
  AcceptCPU(m_nCPUNo, visitor, "CPUNo");
}
bool CZQNodeLEDAnnun::CopyLedAnnun(const CZQNodeLEDAnnun& source) {
  theApp.Trace("CZQNodeLEDAnnun::CopyLedAnnun From CPU %i to %i \n", source.GetCPUNo(), m_nCPUNo);
  CopyRows<CSetCPUConfig>(source.GetCPUNo(), m_nCPUNo);
  return true;
}

// Deletes every CPU of this node's type in the open version, not just the one whose number the
// node holds.
void CZQNodeLEDAnnun::DeleteNode() {
  if (!CheckEditable() || !AskYes(283)) return;
  try {
    CAppTransaction trans(theApp);
    const SZQJobVersionKey open = OpenVersion();
    CSetCPUConfig cpus;
    const bool any = cpus.OpenVersion(open.jobID, open.versionNo, "CPUNo  DESC", "CPUType = ?",
                                      {CDaoVariant(static_cast<int32_t>(GetCPUType()))});
    CZQDlgAbort progress(false, false, nullptr);
    progress.Start(ZQLoadString(276), 0, any ? static_cast<int>(cpus.GetRecordCount()) + 1 : 1, 1);
    for (bool more = any; more && !cpus.IsEOF();) {
      CSetCPUConfig one;
      // The row is deleted through a set of its own, so cpus keeps its place in the list and can
      // move on. A CPU that has disappeared meanwhile is skipped.
      if (one.OpenCPU(open.jobID, open.versionNo, cpus.m_CPUNo)) one.DeleteCPU();
      progress.Step();
      cpus.MoveNext();
    }
    trans.Commit();
    UpdateAllViews(ZQ_HINT_NODE_REMOVED);
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

namespace {

// Deletes the annunciators of the keys; the frames of each move to the first
// other annunciator of the set of the same kind (a DL-5000's frames are no
// LCD annunciator's), never to CPU 8, the main display's number; 322 when
// there is none. The node names the CPU that received frames only once
// everything is committed, so a rollback leaves it on its old CPU.
void DeleteSelectedAnnunciators(CZQNodeBase& node, const std::vector<uint32_t>& keys, const std::string& filter,
                                const CDaoParams& params) {
  if (!CZQNodeBase::GetDocument() || !CZQNodeBase::GetDocument()->CheckEditable()) return;
  uint8_t nodeCPU = node.GetCPUNo();
  try {
    CAppTransaction trans(theApp);
    const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
    CSetCPUConfig annunciators;
    annunciators.OpenVersion(open.jobID, open.versionNo, "CPUNo  DESC", filter, params);
    CZQDlgAbort progress(false, false, nullptr);
    // Two steps for each key, one for moving the frames and one for deleting the CPU; a key
    // without frames uses only the second.
    progress.Start(ZQLoadString(276), 0, 2 * static_cast<int>(keys.size()), 1);
    for (uint32_t key : keys) {
      const uint8_t cpuNo = static_cast<uint8_t>(ZQDecodeAnnunciator(key));
      // The search also makes this CPU the current record, which the type test below relies on. A
      // key whose CPU is not in the set ends the whole delete.
      if (!annunciators.FindFirstInt("CPUNo", cpuNo)) throw CZQShownGate::Refusal(ZQFormat("CPU %i", cpuNo));
      CSetDisplayFrames frames;
      if (frames.OpenCPU(open.jobID, open.versionNo, cpuNo)) {
        constexpr uint8_t kMainDisplayCPU = 8;
        // Has to be read before the loop below moves the set to other records.
        const bool dl5000 = annunciators.m_CPUType == 16;
        int receiver = -1;
        // The set is sorted by descending CPU number, so the receiver is the highest one that
        // fits: with 8, 9, 10 and 12 of one kind, deleting 9 moves its frames to 12.
        for (annunciators.MoveFirst(); !annunciators.IsEOF(); annunciators.MoveNext())
          if (annunciators.m_CPUNo != cpuNo && annunciators.m_CPUNo != kMainDisplayCPU &&
              (annunciators.m_CPUType == 16) == dl5000) {
            receiver = annunciators.m_CPUNo;
            break;
          }
        // The throw also undoes the keys handled before this one, since they all share the
        // transaction.
        if (receiver < 0) throw CZQError(ZQERR_LAST_LED_ANNUNCIATOR, "", "");
        // The frames leave before the CPU row is deleted, so none of them still belongs to the CPU
        // that goes.
        frames.MoveFrames(static_cast<uint8_t>(receiver));
        nodeCPU = static_cast<uint8_t>(receiver);
        progress.Step();
      }
      CSetCPUConfig one;
      if (one.OpenCPU(open.jobID, open.versionNo, cpuNo)) one.DeleteCPU();
      // Without the fresh read a deleted CPU could be picked as receiver for the next key.
      // Deleting 12 and then 10 from 9, 10 and 12 moves the frames of 12 to 10, and then all of
      // them to 9, which is also the number the node ends up with.
      annunciators.Requery();
      progress.Step();
    }
    trans.Commit();
    node.SetCPUNo(nodeCPU);
  } catch (const CZQError& e) {
    e.ReportError();
  }
  // Runs after a failure as well, so the views are filled again in both cases.
  CZQNodeBase::GetDocument()->UpdateAllViews(ZQ_HINT_NODE_CHANGED, &node);
}

}  // namespace

void CZQNodeLEDAnnun::DeleteAnnunciators(const std::vector<uint32_t>& keys) {
  // The filter admits only this node's own type, so frames stay among annunciators of that type.
  DeleteSelectedAnnunciators(*this, keys, "CPUType = ?", {CDaoVariant(static_cast<int32_t>(GetCPUType()))});
}

// ---- remote annunciators ----
std::string CZQNode6400Annun::GetLabel(int16_t, int16_t) const { return ZQNode6400AnnunLabel(GetCPUType()); }
void CZQNode6400Annun::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNode6400Annun::Accept\n");
  AcceptCPU(m_nCPUNo, visitor);
}

// Deletes a single annunciator, not the whole group. The question is asked only when it is the
// last one, because the tree node then goes with it.
void CZQNode6400Annun::DeleteNode() {
  const SZQJobVersionKey open = OpenVersion();
  IZQNodeDocument* doc = GetDocument();
  const int product = doc ? doc->GetProductType() : 255;
  CSetCPUConfig counter;
  const int n = counter.GetAnnunTypeCount(open.jobID, open.versionNo, static_cast<uint8_t>(product), GetCPUType());
  if (n == 1 && (!CheckEditable() || !AskYes(282))) return;
  try {
    CAppTransaction trans(theApp);
    CSetCPUConfig cpus;
    bool any;
    // Type 16 is kept apart from 19 and 20, which are treated as one group. Because of the
    // descending sort the row taken is the highest number below 8: with CPUs 3, 5 and 9 it is 5,
    // whatever number the node holds.
    if (GetCPUType() == 16)
      any = cpus.OpenVersion(open.jobID, open.versionNo, "CPUNo  DESC", "(( CPUType = 16 ) AND (CPUNo < 8))");
    else
      any = cpus.OpenVersion(open.jobID, open.versionNo, "CPUNo  DESC",
                             "(( CPUType = 19 OR CPUType = 20 ) AND (CPUNo < 8))");
    if (any) {
      CSetCPUConfig one;
      if (one.OpenCPU(open.jobID, open.versionNo, cpus.m_CPUNo)) one.DeleteCPU();
    }
    trans.Commit();
    // The count dates from before the delete, so 1 means that none is left now.
    UpdateAllViews(n == 1 ? ZQ_HINT_NODE_REMOVED : ZQ_HINT_NODE_CHANGED);
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

void CZQNode6400Annun::DeleteAnnunciators(const std::vector<uint32_t>& keys) {
  // The set holds all three types, and the receiver test in the shared function keeps type 16
  // apart. Frames may therefore pass between types 19 and 20.
  DeleteSelectedAnnunciators(*this, keys, "(CPUType = 19 OR CPUType = 20 OR CPUType = 16)", {});
}

// Deletes the listed CPUs without moving any frames, which is the difference from
// DeleteAnnunciators. Either all keys are deleted or none: a CPU that no longer exists refuses the
// whole list.
void CZQNode6400Annun::DeleteListedAnnunciators(const std::vector<uint32_t>& keys) {
  if (keys.empty()) return;
  // 282 "Are you sure you want to delete this annunciator?", 285 "... the
  // selected annunciator(s) ?".
  if (!CheckEditable() || !AskYes(keys.size() == 1 ? 282 : 285)) return;
  const SZQJobVersionKey open = OpenVersion();
  bool gone = false;
  try {
    CAppTransaction trans(theApp);
    CZQDlgAbort progress(false, false, nullptr);
    progress.Start(ZQLoadString(276), 0, static_cast<int>(keys.size()) + 1, 1);
    for (uint32_t key : keys) {
      CSetCPUConfig one;
      const auto cpuNo = static_cast<uint8_t>(ZQDecodeAnnunciator(key));
      if (!one.OpenCPU(open.jobID, open.versionNo, cpuNo)) throw CZQShownGate::Refusal(ZQFormat("CPU %i", cpuNo));
      one.DeleteCPU();
      progress.Step();
    }
    IZQNodeDocument* doc = GetDocument();
    CSetCPUConfig counter;
    // Counted inside the transaction and after the deletes, so the result already leaves out the
    // CPUs just removed; zero means that the tree node goes too.
    gone = counter.GetAnnunTypeCount(open.jobID, open.versionNo,
                                     static_cast<uint8_t>(doc ? doc->GetProductType() : 255), GetCPUType()) == 0;
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
    // After an error nothing was committed, so the views get no hint.
    return;
  }
  UpdateAllViews(gone ? ZQ_HINT_NODE_REMOVED : ZQ_HINT_NODE_CHANGED);
}
