/*
 * Shows and edits which output circuits of one type are driven by selected zone switches. A switch
 * has no direct link to an output: its key is resolved to the input circuit it drives, and the
 * rows of IOCorrs lead from that input to the outputs. Listing, counting and adding all take this
 * step, and they take it per job version because the circuit may differ between versions. AddCorr
 * wraps AddSwitchCorrs in a transaction and updates the page's items after the commit.
 */
#include "corrpages/ZQPgZoneDevCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPgDevDispCorrs.h"
#include "database/recordsets/SetIOCorrs.h"

CZQPgZoneDevCorrs::CZQPgZoneDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDispDevCorrs(host, type, caption, ZQ_KIND_OUTPUT_CKTS) {}

int CZQPgZoneDevCorrs::GetSwitchIptCkt(int16_t jobID, int16_t versionNo, uint32_t itemKey) {
  const SZQJobVersionKey job{jobID, versionNo};
  const SZQDispItem item = SZQDispItem::FromKey(itemKey);
  // -1 for a switch without its input (another program deleted it): it
  // counts no circuits.
  return SwitchIptCkt(job, item.cpu, item.frame, ItemSwitch(job, item));
}

// In the open job MergeItems combines the circuits of each switch with those before and may end
// the loop. For the compared job the circuits are simply appended, switch after switch. HasCircuit
// drops outputs that do not belong to this page.
bool CZQPgZoneDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                  bool compared) {
  theApp.Trace("CZQPgZoneDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  for (uint32_t key : selection) {
    const SZQDispItem item = SZQDispItem::FromKey(key);
    const int ipt = SwitchIptCkt(job, item.cpu, item.frame, ItemSwitch(job, item));
    if (ipt < 0) continue;
    CSetIOCorrs corrs;
    std::vector<uint32_t> keys;
    if (corrs.OpenVersion(job.jobID, job.versionNo, "OptCkt", ZQFormat("IptCkt = %i", ipt)))
      for (; !corrs.IsEOF(); corrs.MoveNext())
        if (HasCircuit(static_cast<uint16_t>(corrs.m_OptCkt)))
          keys.push_back(CircuitKey(static_cast<uint16_t>(corrs.m_OptCkt)));
    if (keys.empty()) continue;
    if (compared)
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
    else if (!MergeItems(keys, GetKind()))
      break;
  }
  return true;
}

// IOCorrs does not hold the type of an output, so the query goes through the circuit's process
// type to LedCktType, 9 or 8 here. A switch without an input puts -1 into the filter, which no
// circuit number matches.
std::string CZQPgZoneDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT COUNT(*) FROM  IOCorrs, OutputCircuits, SYSProcTypes WHERE IOCorrs.JobId = %d AND IOCorrs.VersionNo = "
      "%d AND IOCorrs.JobId = OutputCircuits.JobId AND IOCorrs.VersionNo = OutputCircuits.VersionNo AND "
      "IOCorrs.IptCkt = %i AND IOCorrs.OptCkt = OutputCircuits.CktNo AND OutputCircuits.ProcessType = "
      "SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i",
      jobID, versionNo, GetSwitchIptCkt(jobID, versionNo, key), GetType());
}

// Returns loop and device address in place of the circuit number, so the result does not depend on
// how a version numbers its circuits. The joins and filter must stay those of GetCountSQL.
std::string CZQPgZoneDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT OutputCircuits.LoopNo, OutputCircuits.DevAddr FROM IOCorrs, OutputCircuits, SYSProcTypes WHERE "
      "IOCorrs.JobId = %d AND IOCorrs.VersionNo = %d AND IOCorrs.JobId = OutputCircuits.JobId AND IOCorrs.VersionNo = "
      "OutputCircuits.VersionNo AND IOCorrs.IptCkt = %i AND IOCorrs.OptCkt = OutputCircuits.CktNo AND "
      "OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i ORDER BY "
      "OutputCircuits.LoopNo, OutputCircuits.DevAddr ",
      jobID, versionNo, GetSwitchIptCkt(jobID, versionNo, key), GetType());
}

// Opens no transaction itself: if a later switch turns out to be gone, the rows added before the
// throw are for the caller to take back.
bool CZQPgZoneDevCorrs::AddSwitchCorrs(const std::vector<uint32_t>& selection, int optCkt,
                                       std::vector<uint32_t>* driving) {
  const SZQJobVersionKey open = OpenJob();
  CSetIOCorrs corrs;
  corrs.OpenVersion(open.jobID, open.versionNo);
  bool added = false;
  for (uint32_t key : selection) {
    // The selected switch was read earlier: its input may have gone since.
    const int ipt = GetSwitchIptCkt(open.jobID, open.versionNo, key);
    if (ipt < 0) {
      const SZQDispItem item = SZQDispItem::FromKey(key);
      ThrowGone(CZQPgDevDispCorrs::LedName(item.cpu, item.frame, item.led));
    }
    // A pair that exists already counts as driving but not as added. With one switch linked
    // before, one newly linked and one refused, the result is true and driving holds two keys.
    bool drives = corrs.FindFirstInt("IptCkt", ipt, "OptCkt", optCkt);
    if (!drives && corrs.AddCorrelation(static_cast<int16_t>(ipt), static_cast<int16_t>(optCkt)))
      added = drives = true;
    if (drives && driving) driving->push_back(key);
  }
  return added;
}

bool CZQPgZoneDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  theApp.Trace("CZQPgZoneDevCorrs::AddCorr %s to %d Disp Items\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  if (!ZQIsOutputKind(ZQRowKind(key)) || selection.empty()) {
    ZQVERIFY_FAILED();
    return false;
  }
  const int ckt = static_cast<int>(ZQRowNumber(key));
  // The first switch can speak for all, since CZQVwCorrs::SetSelection rejects display items of
  // mixed categories.
  const uint8_t category = SZQDispItem::FromKey(selection.front()).category;
  bool added = false;
  try {
    theApp.BeginTrans();
    std::vector<uint32_t> driving;
    added = AddSwitchCorrs(selection, ckt, &driving);
    // The LED shows what its switch drives: a refused output is not its to show.
    if (category == 9 && !driving.empty()) AddLedOptCkt(driving, ckt, 0, true);
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // Reached only after the commit, so a failed write never leaves an item in the list. The search
  // avoids a second entry when the output was listed already.
  if (added && std::find(Items().begin(), Items().end(), key) == Items().end()) {
    Items().push_back(key);
    // Only the page on screen gets its row now; another page fills its rows when it is activated.
    if (active) {
      SelectJob(OpenJob());
      AppendKeyRow(key);
    }
  }
  // True even when no row was added, because CZQVwCorrs::AddCorrs takes false as a refusal and
  // stops with the remaining candidates.
  return true;
}

std::unique_ptr<CZQPgBase> ZQMakePgZoneDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgZoneDevCorrs>(host, def.type, def.caption);
}
