/*
 * Loads the zone types from one string resource, tells how many output zones the open version can
 * still take, and adds zones at free addresses within one transaction. OnAdd takes the process
 * type from the list the constructor built. It checks the count against nothing but the free
 * addresses, so callers bound it with Remaining first.
 */
#include "views/ZQAddOptZn.h"

#include <algorithm>
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "products/ZQProductLimits.h"

CZQAddOptZnPresenter::CZQAddOptZnPresenter(CZQNodeBase* owner) : m_pOwner(owner) {
  const std::string list = ZQLoadString(497);
  for (int n = 0;; ++n) {
    int code = 0;
    const std::string name = ZQParseNameCode(list, n, code);
    if (name.empty()) break;
    m_types.emplace_back(name, static_cast<uint8_t>(code));
  }
}

// The highest circuit number counts, not the number of zones, so gaps give nothing back: limit 100
// and highest 40 leave 100 - 1 - 40 = 59.
int CZQAddOptZnPresenter::Remaining() const {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  if (!open.IsValid()) return 0;
  const int limit = ZQGetVersionLimit(theApp.GetDatabase(), open.jobID, open.versionNo, ZQLimit::FCU_MAX_OPT_ZN);
  if (CZQProductLimits::IsNoLimit(limit)) return kMaxAddress;
  CSetOutputZones zones;
  // A version without zones counts as 0: one less than the limit, which
  // leaves the 254 addresses a zone may take when the limit is 255.
  const int highest = zones.OpenVersion(open.jobID, open.versionNo, "CktNo DESC") ? zones.m_CktNo : 0;
  return std::max(0, limit - 1 - highest);
}

bool CZQAddOptZnPresenter::OnAdd(int count) {
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  // SelectType stores whatever index it gets, so the range is checked here before m_types is
  // indexed.
  if (!doc || !doc->CheckEditable() || m_nType < 0 || m_nType >= static_cast<int>(m_types.size())) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  const uint8_t processType = m_types[static_cast<size_t>(m_nType)].second;
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetOutputZones zones;
    std::set<int> used;
    if (zones.OpenVersion(open.jobID, open.versionNo))
      for (; !zones.IsEOF(); zones.MoveNext()) used.insert(zones.m_DevAddr);
    for (int n = 0; n < count; ++n) {
      // The search restarts at 1 for each zone and fills gaps: with 1, 2 and 4 used, two zones get
      // 3 and 5.
      int address = 1;
      while (address <= kMaxAddress && used.count(address)) ++address;
      if (address > kMaxAddress) throw CZQError(ZQERR_MAX_CIRCUITS, kMaxAddress + 1, 0);
      zones.AddCircuit(static_cast<int16_t>(address), processType, true, false);
      used.insert(address);
    }
    trans.Commit();
  } catch (const CZQError& e) {
    if (e.GetCode() != ZQERR_ABORTED) e.ReportError();
    return false;
  }
  doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, m_pOwner);
  return true;
}
