/*
 * Lists, adds and removes the correlations between input and output circuits from either side:
 * selected inputs show outputs, and selected outputs show inputs. The outputs of an input come
 * from a filtered recordset, while the inputs of an output come from a map of the whole job
 * version that the page host can keep between calls. Several selected circuits show what they have
 * in common, except in a comparison, which collects everything. Writes put each pair in the order
 * input, output, whichever side the row is on.
 */
#include "corrpages/ZQPgDevDevCorrs.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQKeptLookups.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoException.h"

CZQPgDevDevCorrs::CZQPgDevDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDeviceCorrs(host, type, caption, ZQ_KIND_INPUT_CKTS) {}

namespace {

// The input circuits that activate each output circuit of a job version, each
// list in ascending CktNo, as [IOCorrs] held them when read.
struct SInputsOfOutputs {
  // State of the data when `inputs` was read; a kept map is looked up against the current stamp
  // and is read again when none is found for it.
  SZQLookupStamp read;
  std::unordered_map<uint16_t, std::vector<uint16_t>> inputs;
};

// [IOCorrs] has no index that leads to the inputs of one output without
// going through every correlation of the version: a print of every output's
// report would cost the square of the correlations. The inputs of all
// outputs are read once and kept with the pane while the data holds.
std::shared_ptr<const SInputsOfOutputs> InputsOfOutputs(IZQCorrPageHost* host, const SZQJobVersionKey& job) {
  static const std::string kName = "IOCorrs by OptCkt";
  CDaoDatabase* db = theApp.GetDatabase();
  // Without a host there is nowhere to keep the map, so it is read anew on each call.
  CZQKeptLookups* kept = host ? host->GetKeptLookups() : nullptr;
  if (kept)
    if (auto found = kept->Find<SInputsOfOutputs>(kName, job, db, SZQLookupStamp::Now(db))) return found;
  auto read = std::make_shared<SInputsOfOutputs>();
  // The stamp before the rows: a change while they are read is a change
  // after it.
  read->read.Take(job, db);
  CSetIOCorrs corrs;
  // Sorting by input first makes each output's list ascending without a later sort. Rows (3, 20),
  // (5, 20) and (5, 21) give 20: {3, 5} and 21: {5}.
  if (corrs.OpenVersion(job.jobID, job.versionNo, "IptCkt, OptCkt"))
    for (; !corrs.IsEOF(); corrs.MoveNext())
      read->inputs[static_cast<uint16_t>(corrs.m_OptCkt)].push_back(static_cast<uint16_t>(corrs.m_IptCkt));
  // The kept entry and the caller share ownership, so the caller's map stays valid even if the
  // kept one is replaced meanwhile.
  if (kept) kept->Keep<SInputsOfOutputs>(kName, read->read, read);
  return read;
}

}  // namespace

bool CZQPgDevDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) {
  theApp.Trace("CZQPgDevDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  if (selection.empty()) return true;
  // The first item decides the direction for the whole selection, so inputs and outputs must not
  // be mixed in it.
  const bool selOutput = ZQSelIsOutput(selection.front());
  // The rows are the other side's circuits.
  if (selOutput == IsOutputPage()) {
    ZQVERIFY_FAILED();
    return false;
  }
  // Fetched once ahead of the loop. A null pointer afterwards means that inputs are selected and
  // the other way of reading applies.
  const std::shared_ptr<const SInputsOfOutputs> inputsOf = selOutput ? InputsOfOutputs(GetPageHost(), job) : nullptr;
  for (uint32_t item : selection) {
    std::vector<uint32_t> keys;
    const auto take = [&](uint32_t ckt) {
      theApp.Trace("CZQPgDevDevCorrs::ShowCorrs ckt = %d\n", static_cast<int>(ckt));
      // IOCorrs holds correlations with circuits of all types; those that HasCircuit doesn't know
      // on this page are left out.
      if (!HasCircuit(ckt)) return;
      keys.push_back(CircuitKey(ckt));
      theApp.Trace("CZQPgDevDevCorrs::ShowCorrs %08x\n", keys.back());
    };
    if (inputsOf) {
      const auto inputs = inputsOf->inputs.find(static_cast<uint16_t>(ZQSelCktNo(item)));
      // An output without correlations has no entry in the map; `keys` then stays empty and the
      // intersection with it is empty too.
      if (inputs != inputsOf->inputs.end())
        for (uint16_t ckt : inputs->second) take(ckt);
    } else {
      // The outputs of an input: the primary key leads to them.
      const std::string filter = ZQFormat("IptCkt = %d", static_cast<int>(ZQSelCktNo(item)));
      theApp.Trace("CZQPgDevDevCorrs::ShowCorrs %s\n", filter.c_str());
      CSetIOCorrs corrs;
      if (corrs.OpenVersion(job.jobID, job.versionNo, "OptCkt", filter))
        for (; !corrs.IsEOF(); corrs.MoveNext()) take(static_cast<uint16_t>(corrs.m_OptCkt));
    }
    // A comparison appends the keys of every selected circuit, so a circuit that several of them
    // share can appear more than once.
    if (compared) {
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
    } else if (!MergeItems(keys, GetKind())) {
      break;  // nothing in common: the rest cannot add any
    }
  }
  return true;
}

std::string CZQPgDevDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // The side of the key picks the table to join: an output counts its InputCircuits, an input its
  // OutputCircuits. The page's circuit type is matched through the process type's LedCktType, and
  // circuits of kDevTypeSwitchInput are left out. A correlation whose circuit or process type row
  // is missing isn't counted, as the joins are inner ones.
  if (ZQSelIsOutput(key))
    return ZQFormat(
        "SELECT COUNT(*) FROM  IOCorrs,InputCircuits,SYSProcTypes WHERE IOCorrs.JobId = %d AND IOCorrs.VersionNo = %d "
        "AND IOCorrs.JobId = InputCircuits.JobId AND IOCorrs.VersionNo = InputCircuits.VersionNo AND IOCorrs.OptCkt = "
        "%i AND IOCorrs.IptCkt = InputCircuits.CktNo AND InputCircuits.ProcessType = SYSProcTypes.ProcessType AND "
        "SYSProcTypes.LedCktType = %i  AND InputCircuits.DevType <> %i",
        jobID, versionNo, static_cast<int>(ZQSelCktNo(key)), GetType(), kDevTypeSwitchInput);
  return ZQFormat(
      "SELECT COUNT(*) FROM  IOCorrs, OutputCircuits, SYSProcTypes WHERE IOCorrs.JobId = %d AND IOCorrs.VersionNo = "
      "%d AND IOCorrs.JobId = OutputCircuits.JobId AND IOCorrs.VersionNo = OutputCircuits.VersionNo AND "
      "IOCorrs.IptCkt = %i AND IOCorrs.OptCkt = OutputCircuits.CktNo AND OutputCircuits.ProcessType = "
      "SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i AND OutputCircuits.DevType <> %i",
      jobID, versionNo, static_cast<int>(ZQSelCktNo(key)), GetType(), kDevTypeSwitchInput);
}

std::string CZQPgDevDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // The joins and conditions repeat those of GetCountSQL and must be changed together with them,
  // or the count will no longer match the listed addresses.
  if (ZQSelIsOutput(key))
    return ZQFormat(
        "Select  InputCircuits.LoopNo, InputCircuits.DevAddr FROM IOCorrs, InputCircuits, SYSProcTypes WHERE "
        "IOCorrs.JobId = %d AND IOCorrs.VersionNo = %d AND IOCorrs.JobId = InputCircuits.JobId AND IOCorrs.VersionNo = "
        "InputCircuits.VersionNo AND IOCorrs.OptCkt = %i AND IOCorrs.IptCkt = InputCircuits.CktNo AND "
        "InputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i AND "
        "InputCircuits.DevType <> %i ORDER BY InputCircuits.LoopNo, InputCircuits.DevAddr ",
        jobID, versionNo, static_cast<int>(ZQSelCktNo(key)), GetType(), kDevTypeSwitchInput);
  return ZQFormat(
      "Select  OutputCircuits.LoopNo, OutputCircuits.DevAddr  FROM IOCorrs, OutputCircuits, SYSProcTypes WHERE "
      "IOCorrs.JobId = %d AND IOCorrs.VersionNo = %d AND IOCorrs.JobId = OutputCircuits.JobId AND IOCorrs.VersionNo = "
      "OutputCircuits.VersionNo AND IOCorrs.IptCkt = %i AND IOCorrs.OptCkt = OutputCircuits.CktNo AND "
      "OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i AND "
      "OutputCircuits.DevType <> %i ORDER BY OutputCircuits.LoopNo, OutputCircuits.DevAddr ",
      jobID, versionNo, static_cast<int>(ZQSelCktNo(key)), GetType(), kDevTypeSwitchInput);
}

bool CZQPgDevDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  const SZQJobVersionKey open = OpenJob();
  // Whether every selected circuit holds the correlation now.
  bool allHold = !selection.empty();
  // All selected circuits are written in one transaction, so an error other than an existing pair
  // ends the method before the commit and before the page's items change.
  try {
    theApp.BeginTrans();
    CSetIOCorrs corrs;
    corrs.OpenVersion(open.jobID, open.versionNo);
    for (uint32_t item : selection) {
      // The row may be on either side, but the table wants input first. Row input 5 with selected
      // output 20, and row output 20 with selected input 5, both give ipt 5 and opt 20.
      const bool keyIsOutput = ZQIsOutputKind(ZQRowKind(key));
      const int16_t ipt = static_cast<int16_t>(keyIsOutput ? ZQSelCktNo(item) : ZQRowNumber(key));
      const int16_t opt = static_cast<int16_t>(keyIsOutput ? ZQRowNumber(key) : ZQSelCktNo(item));
      try {
        // A refusal doesn't stop the loop: the other circuits still get their correlation, and
        // just the common row is withheld below.
        if (!corrs.AddCorrelation(ipt, opt)) allHold = false;
      } catch (const CZQError& e) {
        // The pair exists already: the item holds it.
        if (e.GetCode() != ZQERR_DATABASE || e.GetExtra() != kDaoErrDuplicateKey) throw;
      }
    }
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // The page lists what all selected circuits share, so the key joins the items only if each of
  // them holds it. The search prevents a second row when the pairs existed and the key was already
  // listed.
  if (allHold && std::find(Items().begin(), Items().end(), key) == Items().end()) {
    Items().push_back(key);
    if (active) {
      // The new row must be read from the open version, where the correlation was written, and not
      // from a version selected earlier.
      SelectJob(open);
      AppendKeyRow(key);
    }
  }
  return true;
}

bool CZQPgDevDevCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  const SZQJobVersionKey open = OpenJob();
  // One recordset serves all rows; the callback holds it by reference, so it has to outlive the
  // DeleteSelectedRows call.
  CSetIOCorrs corrs;
  corrs.OpenVersion(open.jobID, open.versionNo);
  // The base walks the selected rows and calls back with a row's key; the callback removes that
  // circuit's correlation with every selected circuit, pairing the numbers as AddCorr does.
  return DeleteSelectedRows(selection, [&](uint32_t key) {
    const bool keyIsOutput = ZQIsOutputKind(ZQRowKind(key));
    for (uint32_t item : selection) {
      const int16_t ipt = static_cast<int16_t>(keyIsOutput ? ZQSelCktNo(item) : ZQRowNumber(key));
      const int16_t opt = static_cast<int16_t>(keyIsOutput ? ZQRowNumber(key) : ZQSelCktNo(item));
      corrs.DeleteCorr(ipt, opt);
    }
  });
}

std::unique_ptr<CZQPgBase> ZQMakePgDevDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDevDevCorrs>(host, def.type, def.caption);
}
