// Deleting loop circuits: on an addressable loop each circuit with the
// companions of its family (the partner of a pair, the sub-circuits of a
// primary, the primary of a sub-circuit); on a hardwired loop the whole
// adders the circuits sit on.
#include <algorithm>
#include <map>
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAdders.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeDocument.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "resources/ZQErrorCodes.h"

namespace {

class CLoopCircuits {
public:
  CLoopCircuits(const SZQJobVersionKey& v, uint8_t loopNo) : m_v(v), m_loop(loopNo) {}

  // Deletes the circuit at the address (of the type, when one is given);
  // false when there is none.
  template <class Set>
  bool DeleteAt(int address, int devType = -1) {
    Set set;
    if (!set.OpenLoop(m_v.jobID, m_v.versionNo, m_loop, "", "DevAddr = " + std::to_string(address))) return false;
    if (devType >= 0 && set.m_DevType != devType) return false;
    set.DeleteThisCircuit();
    return true;
  }
  // Deletes the circuits that name `prim` as their primary, in address
  // order: all of them, or (with a type) while they are of that type.
  template <class Set>
  void DeleteNaming(int prim, int devType = -1) {
    for (;;) {
      Set set;
      if (!set.OpenLoop(m_v.jobID, m_v.versionNo, m_loop, "DevAddr", "PrimDevAddr = " + std::to_string(prim)))
        return;
      if (devType >= 0 && set.m_DevType != devType) return;
      set.DeleteThisCircuit();
    }
  }
  template <class Set>
  bool Has(int address, int devType) {
    Set set;
    return set.OpenLoop(m_v.jobID, m_v.versionNo, m_loop, "", "DevAddr = " + std::to_string(address)) &&
           set.m_DevType == devType;
  }
  // The input that names a point device as its primary keeps its place
  // without it.
  void ReleasePoint(int address) {
    CSetInputCircuits set;
    if (!set.OpenLoop(m_v.jobID, m_v.versionNo, m_loop, "", "PrimDevAddr = " + std::to_string(address))) return;
    set.Edit();
    set.m_DevOptions = 0;
    const int t = set.m_DevType;
    if (t != 2305 && t != 2312 && t != 2324 && t != 2325) set.m_PrimDevAddr = -1;
    set.Update();
  }

private:
  SZQJobVersionKey m_v;
  uint8_t m_loop;
};

bool IsDualSubPrimary(int t) {
  return (t >= 2304 && t <= 2306) || (t >= 2312 && t <= 2314) || t == 2321 || (t >= 2324 && t <= 2326);
}

// The companions of a deleted circuit of the type at the address, with its
// primary address.
void DeleteCompanions(CLoopCircuits& c, int t, int addr, int prim) {
  using In = CSetInputCircuits;
  using Out = CSetOutputCircuits;
  switch (t) {
    case 264: c.DeleteAt<In>(addr + 200, 265); return;
    case 265: c.DeleteAt<In>(addr - 200, 264); return;
    case 267: c.DeleteAt<Out>(addr + 200, 268); return;
    case 268: c.DeleteAt<In>(addr - 200, 267); return;
    case 2048: c.DeleteAt<In>(addr + 200, 2062); return;
    case 2062: c.DeleteAt<In>(addr - 200, 2048); return;
    case 2057: c.DeleteAt<In>(addr + 1, 2058); return;
    case 2058: c.DeleteAt<In>(addr - 1, 2057); return;
    case 2318: case 2319: case 2320: c.ReleasePoint(addr); return;
    case 2307: c.DeleteNaming<Out>(addr, 2322); return;
    case 2310: c.DeleteNaming<In>(addr, 2311); return;
    case 2315: c.DeleteNaming<In>(addr, 2311); return;
    case 2316: c.DeleteNaming<Out>(addr, 2322); return;
    default: break;
  }
  if (IsDualSubPrimary(t)) {
    c.DeleteNaming<In>(addr);
    c.DeleteNaming<Out>(addr);
    return;
  }
  // Sub-circuits take their primary (and its other sub-circuits) along; a
  // sub-circuit whose primary address is -1 names no primary, and nothing
  // else goes with it.
  if (prim < 0) return;
  auto primaryOfBoth = [&] {
    c.DeleteAt<In>(prim);
    c.DeleteNaming<Out>(prim);
  };
  auto primaryOfOutputs = [&] {
    if (c.DeleteAt<Out>(prim, 2307)) return;
    if (c.Has<Out>(prim, 2316)) {
      c.DeleteAt<Out>(prim, 2316);
      c.DeleteNaming<Out>(prim, 2322);
      return;
    }
    primaryOfBoth();
  };
  switch (t) {
    case 2311:
      if (c.DeleteAt<In>(prim, 2310)) return;
      if (c.Has<In>(prim, 2315)) {
        c.DeleteAt<In>(prim, 2315);
        c.DeleteNaming<In>(prim, 2311);
        return;
      }
      primaryOfOutputs();
      return;
    case 2322: primaryOfOutputs(); return;
    case 2323: primaryOfBoth(); return;
    default: return;
  }
}

}  // namespace

int CZQNodeLoop::CollectAdders(const std::vector<uint32_t>& keys, std::vector<uint32_t>& adders,
                               std::vector<uint32_t>* skipped) {
  adders.clear();
  const SZQJobVersionKey open = GetJobInfo();
  // On a loop whose adder numbers have a gap, the circuits after it are on
  // no adder: nothing of them could be deleted or copied.
  std::set<uint32_t> loops;
  for (uint32_t key : keys) loops.insert(ZQDecodeLoopItem(key).loop);
  for (uint32_t loop : loops) CSetCktAdders::CheckLoopAdderNumbers(open.jobID, open.versionNo, static_cast<uint8_t>(loop));
  CSetCktAddersSYS sys;
  sys.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : keys) {
    const SZQLoopItem item = ZQDecodeLoopItem(key);
    const uint16_t found = sys.GetAdderOfAddress(static_cast<uint8_t>(item.loop), static_cast<int>(item.address));
    if (found == CSetCktAddersSYS::NOT_FOUND) {
      if (skipped) skipped->push_back(key);
      continue;
    }
    const std::optional<uint32_t> entry = ZQEncodeAdderEntry({static_cast<uint32_t>(found >> 8), item.loop});
    if (entry && std::find(adders.begin(), adders.end(), *entry) == adders.end()) adders.push_back(*entry);
  }
  return static_cast<int>(adders.size());
}

void CZQNodeLoop::RefuseSkipped(const std::vector<uint32_t>& skipped, const char* done) {
  if (skipped.empty()) return;
  const SZQLoopItem item = ZQDecodeLoopItem(skipped.front());
  throw CZQError(ZQERR_CLASS_DATA, "CZQNodeLoop",
                 ZQFormat("The circuit at address %u of loop %u stands on no adder of a known type: nothing is %s.",
                          item.address, item.loop, done));
}

void CZQNodeLoop::DeleteCircuits(const std::vector<uint32_t>& keys, CZQDlgAbort* progress) {
  theApp.Trace("CZQNodeLoop::DeleteCircuits nCkts = %i\n", static_cast<int>(keys.size()));
  if (IsHardwired())
    DeleteAdders(keys, progress);
  else
    DeleteAddressed(keys, progress);
}

void CZQNodeLoop::DeleteAdders(const std::vector<uint32_t>& keys, CZQDlgAbort* progress) {
  std::vector<uint32_t> adders;
  std::vector<uint32_t> skipped;
  CollectAdders(keys, adders, &skipped);
  // A circuit whose adder another program gave a type the reference tables
  // lack has no adder to delete by: nothing is deleted, and the user is told.
  RefuseSkipped(skipped, "deleted");
  if (progress) {
    progress->CheckCancel();
    progress->Start(progress->GetText(), 0, static_cast<int>(adders.size()) + 1, 1);
  }
  const SZQJobVersionKey open = GetJobInfo();
  for (size_t i = 0; i < adders.size(); ++i) {
    const SZQAdderEntry entry = ZQDecodeAdderEntry(adders[i]);
    if (entry.loop != m_nLoopNo) continue;
    CSetCktAdders::DeleteAdder(open.jobID, open.versionNo, m_nLoopNo, static_cast<uint8_t>(entry.adderNo));
    // The later adders of the loop moved down by one.
    for (size_t j = i + 1; j < adders.size(); ++j) {
      SZQAdderEntry later = ZQDecodeAdderEntry(adders[j]);
      if (later.loop == entry.loop && later.adderNo > entry.adderNo) {
        --later.adderNo;
        adders[j] = *ZQEncodeAdderEntry(later);
      }
    }
    if (progress) progress->Step();
  }
}

void CZQNodeLoop::DeleteAddressed(const std::vector<uint32_t>& keys, CZQDlgAbort* progress) {
  const SZQJobVersionKey open = GetJobInfo();
  CLoopCircuits circuits(open, m_nLoopNo);
  for (uint32_t key : keys) {
    const SZQLoopItem item = ZQDecodeLoopItem(key);
    ZQASSERT(item.loop == m_nLoopNo);
    const std::string at = "DevAddr = " + std::to_string(item.address);
    int devType = -1;
    int prim = -1;
    if (item.output) {
      CSetOutputCircuits outputs;
      if (outputs.OpenLoop(open.jobID, open.versionNo, m_nLoopNo, "", at)) {
        devType = outputs.m_DevType;
        prim = outputs.m_PrimDevAddr;
        outputs.DeleteThisCircuit();
      }
    }
    if (devType < 0) {
      CSetInputCircuits inputs;
      if (inputs.OpenLoop(open.jobID, open.versionNo, m_nLoopNo, "", at)) {
        devType = inputs.m_DevType;
        prim = inputs.m_PrimDevAddr;
        inputs.DeleteThisCircuit();
      }
    }
    if (devType >= 0) DeleteCompanions(circuits, devType, static_cast<int>(item.address), prim);
    if (progress) progress->Step();
  }
}

CZQNodeLoop::SCopiedCircuits CZQNodeLoop::CopiedCircuits(const std::vector<uint32_t>& goingAdders) {
  SCopiedCircuits copied;
  const IZQNodeDocument* doc = GetDocument();
  IZQClipboard* clipboard = doc ? doc->GetClipboard() : nullptr;
  if (!clipboard) return copied;
  copied.keys = CZQOleDataSource::PeekClipboard(*clipboard, ZQ_CF_LOOP_CIRCUITS);
  if (copied.keys.empty() || goingAdders.empty()) return copied;
  // The lowest adder that goes, per loop: every adder after it moves down.
  std::map<uint32_t, uint32_t> lowest;
  for (uint32_t key : goingAdders) {
    const SZQAdderEntry entry = ZQDecodeAdderEntry(key);
    const auto at = lowest.find(entry.loop);
    if (at == lowest.end() || entry.adderNo < at->second) lowest[entry.loop] = entry.adderNo;
  }
  const SZQJobVersionKey open = GetJobInfo();
  CSetCktAddersSYS sys;
  sys.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : copied.keys) {
    const SZQLoopItem item = ZQDecodeLoopItem(key);
    const auto at = lowest.find(item.loop);
    if (at == lowest.end()) continue;
    const uint16_t found = sys.GetAdderOfAddress(static_cast<uint8_t>(item.loop), static_cast<int>(item.address));
    if (found == CSetCktAddersSYS::NOT_FOUND || static_cast<uint32_t>(found >> 8) >= at->second) {
      copied.shifted = true;
      break;
    }
  }
  return copied;
}

void CZQNodeLoop::ForgetStaleCopies(const SCopiedCircuits& copied) {
  if (copied.keys.empty()) return;
  const IZQNodeDocument* doc = GetDocument();
  IZQClipboard* clipboard = doc ? doc->GetClipboard() : nullptr;
  if (!clipboard) return;
  const SZQJobVersionKey open = GetJobInfo();
  const bool stale = copied.shifted || std::any_of(copied.keys.begin(), copied.keys.end(),
                                                   [&](uint32_t key) { return !NamesCircuit(open, key); });
  if (stale) CZQOleDataSource::SetDataInvalid(*clipboard);
}
