#include "jobmodel/ZQNodeLoop.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLabels.h"
#include "platform/dao/DaoTransaction.h"

namespace {

// Whether the open job's second loop controller may be deleted: product
// types 2, 3 and 5, and 1 as system type 2.
bool SecondControllerDeletable() {
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  if (!doc) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  if (!open.IsValid()) return false;
  const int product = doc->GetProductType();
  if (product == 2 || product == 3 || product == 5) return true;
  if (product != 1) return false;
  CZQJobInfo info(open.jobID, open.versionNo);
  return info.GetSystemType() == 2;
}

}  // namespace

CZQNodeLoop::CZQNodeLoop(uint8_t cpuNo, uint8_t loopNo, uint8_t loopType, bool secondary)
    : CZQNodeBase(cpuNo, secondary), m_nLoopNo(loopNo), m_nLoopType(loopType) {}

void CZQNodeLoop::SetKeys(uint8_t cpuNo, uint8_t loopNo, uint8_t loopType) {
  if (m_nCPUNo == cpuNo && m_nLoopNo == loopNo && m_nLoopType == loopType) return;
  m_nCPUNo = cpuNo;
  m_nLoopNo = loopNo;
  m_nLoopType = loopType;
  DetachViews();
}

int CZQNodeLoop::Compare(const CZQNodeBase& other) const {
  const auto* loop = dynamic_cast<const CZQNodeLoop*>(&other);
  if (!loop) {
    // A display adder sorts before any other node and is never the same
    // node as a loop, whatever CPU both stand on.
    if (dynamic_cast<const CZQNodeDispAdder*>(&other)) return 1;
    return CZQNodeBase::Compare(other);
  }
  const int byCPU = CZQNodeBase::Compare(other);
  return byCPU != 0 ? byCPU : ZQCompareInts(m_nLoopNo, loop->m_nLoopNo);
}

std::string CZQNodeLoop::GetLabel(int16_t, int16_t) const { return ZQNodeLoopLabel(m_nLoopNo, m_nLoopType); }

void CZQNodeLoop::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNodeLoop::Accept\n");
  const SZQJobVersionKey open = OpenVersion();
  CSetLoopConfig loop;
  if (loop.OpenLoop(open.jobID, open.versionNo, m_nLoopNo)) loop.Accept(visitor);
}

void CZQNodeLoop::CheckStands() const {
  const SZQJobVersionKey open = OpenVersion();
  CSetLoopConfig loop;
  if (!open.IsValid() || !loop.OpenLoop(open.jobID, open.versionNo, m_nLoopNo) || loop.m_CPUNo != GetCPUNo() ||
      loop.m_LoopType != m_nLoopType)
    throw CZQError::Database(0, "CZQNodeLoop", "The settings of the loop are missing.");
}

std::unique_ptr<CZQNodeBase> CZQNodeLoop::Clone() const {
  ZQVERIFY_FAILED();
  return nullptr;
}

// Only loops that DeleteNode deletes offer the delete: a loop of a product
// whose second controller cannot go is never shown as deletable.
bool CZQNodeLoop::CanDelete() const { return m_nLoopNo > 1 && SecondControllerDeletable(); }

void CZQNodeLoop::DeleteNode() {
  if (!CanDelete()) return;
  if (!CheckEditable() || !AskYes(281)) return;
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    const SZQJobVersionKey open = OpenVersion();
    // The second loop controller owns loops 2 and 3, whichever the node is;
    // a job may have only the first of them.
    for (const uint8_t loopNo : {uint8_t{3}, uint8_t{2}}) {
      bool exists = false;
      {
        CSetLoopConfig loop;
        exists = loop.OpenLoop(open.jobID, open.versionNo, loopNo);
      }
      if (exists) CSetLoopConfig::DeleteLoop(open.jobID, open.versionNo, loopNo);
    }
    trans.Commit();
    UpdateAllViews(ZQ_HINT_ALL);
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

uint32_t CZQNodeLoop::GetPasteFormats() const { return ZQ_CF_LOOP_CIRCUITS | ZQ_CF_CORRELATIONS; }

void CZQNodeLoop::PasteData(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t) {
  if (!CheckEditable()) return;
  if (format & ZQ_CF_LOOP_CIRCUITS) {
    PasteLoopItems(ZQ_CF_LOOP_CIRCUITS, keys, mode);
    return;
  }
  if (!(format & ZQ_CF_CORRELATIONS)) {
    ZQVERIFY_FAILED();
    return;
  }
  PasteCorrelationKeys(keys, 367);
}
