/*
 * Shows the input or output circuits linked with the selected groups or zones, and adds and
 * deletes those links. SelectJob loads the circuits of the page type and two job options into a
 * shared lookup, which ShowCorrs and FillRow then search, so it must run before them. Rows are
 * identified by keys that carry the circuit number; Items holds the keys and the list model holds
 * their texts. AddCorr and DeleteCorrs change the database first and touch keys and rows after the
 * commit. Derived pages supply the link table access through ReadLinks, AddLinks and DeleteLinks.
 */
#include "corrpages/ZQPgGroupCktCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "corrpages/ZQCopiedItems.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQKeptLookups.h"
#include "corrpages/ZQPageRows.h"
#include "corrpages/ZQPgDeviceCorrs.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"

namespace {

// The columns of a circuit row before the flags and the tag.
constexpr int kColType = 0, kColNode = 1, kColLoop = 2, kColAddr = 3, kColCkt = 4, kColDevice = 5, kColF1 = 6,
              kColF2 = 7;

}  // namespace

// The side bit of the kind is forced to agree with the output flag, whichever way the caller
// passed it. Both lookups start as empty objects, so FindCircuit can run before the first
// SelectJob and simply finds nothing.
CZQPgGroupCktCorrs::CZQPgGroupCktCorrs(CZQPgParent* host, unsigned caption, uint8_t kind, uint8_t type, bool output)
    : CZQPgBase(host, caption, output ? static_cast<uint8_t>(kind | kZQOutputSideBit)
                                      : static_cast<uint8_t>(kind & ~kZQOutputSideBit),
                type),
      m_bOutput(output),
      m_strFilter(ZQFormat("LedCktType = %i", type)),
      m_lookup(std::make_shared<SLookup>()),
      m_previous(std::make_shared<SLookup>()) {}

int CZQPgGroupCktCorrs::CompareRows(const CZQListModel& list, int rowA, int rowB) const {
  return CZQPgDeviceCorrs::CompareCircuitRows(list, rowA, rowB);
}

// The array is static because the caller receives a bare pointer that must outlive the call.
const int* CZQPgGroupCktCorrs::GetKeyColumns() const {
  static const int keys[4] = {kColType, kColLoop, kColAddr, kColDevice};
  return keys;
}

// Returns the circuits by number, so walking the map goes in circuit number order and not in the
// loop and address order of the query. An invalid job gives an empty map.
std::map<int, CZQPgGroupCktCorrs::SCircuit> CZQPgGroupCktCorrs::ReadCircuits(const SZQJobVersionKey& job,
                                                                             const std::string& extraFilter) {
  std::map<int, SCircuit> circuits;
  if (!job.IsValid()) return circuits;
  CSetCktAddersSYS adders(theApp.GetDatabase());
  adders.OpenVersion(job.jobID, job.versionNo);
  // The extra filter is appended as it stands and must bring its own AND: type 3 with " AND CktNo
  // NOT IN ( 4,7 )" gives "LedCktType = 3 AND CktNo NOT IN ( 4,7 )".
  const std::string filter = extraFilter.empty() ? m_strFilter : m_strFilter + extraFilter;
  // Packs the adder and the circuit within it into one number, or gives -1 when the loop type is
  // not 0 or no adder covers the address. FillRow splits it again: 0x0203 is shown as 2.3.
  const auto adderOf = [&adders](int loopType, int loopNo, int devAddr) {
    if (loopType != 0) return -1;
    const uint16_t at = adders.GetAdderOfAddress(static_cast<uint8_t>(loopNo), devAddr);
    return at == CSetCktAddersSYS::NOT_FOUND ? -1 : static_cast<int>(at);
  };
  // GetAddress works on the record set's current row, so the text for these device types has to be
  // stored while that row is being read.
  const auto addressable = [](int devType) { return devType >= 0x900 && devType <= 0x9FF; };
  if (m_bOutput) {
    CSetOutputCircuitsSYS set(theApp.GetDatabase());
    set.OpenVersion(job.jobID, job.versionNo, "OutputCircuits.LoopNo, DevAddr", filter);
    for (; !set.IsEOF(); set.MoveNext()) {
      SCircuit c;
      c.cktNo = set.m_CktNo;
      c.loopNo = set.m_OutputCircuitsLoopNo;
      c.devAddr = set.m_DevAddr;
      c.devType = static_cast<uint16_t>(set.m_OutputCircuitsDevType);
      c.cpuNo = set.m_CPUNo;
      c.adder = adderOf(set.m_LoopConfigLoopType, c.loopNo, c.devAddr);
      if (c.adder < 0 && addressable(c.devType)) c.address = set.GetAddress();
      c.procTag = set.m_SYSProcTypesTag;
      c.devTag = set.m_SYSDevTypesTag;
      c.tag = set.m_OutputCircuitsTag;
      c.silenceable = set.m_Silenceable;
      circuits[c.cktNo] = c;
    }
  } else {
    CSetInputCircuitsSYS set(theApp.GetDatabase());
    set.OpenVersion(job.jobID, job.versionNo, "InputCircuits.LoopNo, DevAddr", filter);
    for (; !set.IsEOF(); set.MoveNext()) {
      SCircuit c;
      c.cktNo = set.m_CktNo;
      c.loopNo = set.m_InputCircuitsLoopNo;
      c.devAddr = set.m_DevAddr;
      c.devType = static_cast<uint16_t>(set.m_InputCircuitsDevType);
      c.cpuNo = set.m_CPUNo;
      c.adder = adderOf(set.m_LoopConfigLoopType, c.loopNo, c.devAddr);
      if (c.adder < 0 && addressable(c.devType)) c.address = set.GetAddress();
      c.procTag = set.m_SYSProcTypesTag;
      c.devTag = set.m_SYSDevTypesTag;
      c.tag = set.m_InputCircuitsTag;
      c.silenceable = set.m_Silenceable;
      c.secondStage = set.m_2ndStage;
      c.posAlmSeq = set.m_PosAlmSeq;
      circuits[c.cktNo] = c;
    }
  }
  return circuits;
}

// The two option flags stay false when the version has no Options row, and FillRow then leaves the
// second flag text empty.
std::shared_ptr<const CZQPgGroupCktCorrs::SLookup> CZQPgGroupCktCorrs::ReadLookup(const SZQJobVersionKey& job) {
  auto lookup = std::make_shared<SLookup>();
  // The stamp before the rows: a change while they are read is a change
  // after it.
  lookup->read.Take(job, theApp.GetDatabase());
  lookup->circuits = ReadCircuits(job, std::string());
  if (job.IsValid()) {
    const auto rows = ZQPageRows(ZQFormat("SELECT TwoStage, PosAlmSeqGlobalFlag FROM Options WHERE JobID = %d AND "
                                          "VersionNo = %d",
                                          job.jobID, job.versionNo));
    if (!rows.empty()) {
      lookup->twoStage = rows[0][0].AsBool();
      lookup->posAlmSeq = rows[0][1].AsBool();
    }
  }
  return lookup;
}

// Tries the lookup in use, then the previous one, then the host's store, and reads the database
// last. A lookup counts as a hit only when its stamp holds for this job and the present state of
// the database.
void CZQPgGroupCktCorrs::SelectJob(const SZQJobVersionKey& job) {
  m_bJobOpen = job.IsValid();
  CDaoDatabase* db = theApp.GetDatabase();
  // Taken once, so that every lookup below is judged against the same moment.
  const uint64_t now = SZQLookupStamp::Now(db);
  if (m_lookup->read.Holds(job, db, now)) return;
  // A compare alternates between two versions: the previous lookup may be
  // the one asked for.
  std::swap(m_lookup, m_previous);
  if (m_lookup->read.Holds(job, db, now)) return;
  // The same rows for every page of this side and filter: the pages of the
  // last selection may have read them.
  IZQCorrPageHost* host = GetPageHost();
  // A page without a host has no store and reads for itself.
  CZQKeptLookups* kept = host ? host->GetKeptLookups() : nullptr;
  // The side is part of the name because input and output pages of one type have the same filter
  // text but different circuits.
  const std::string name = (m_bOutput ? "outputs " : "inputs ") + m_strFilter;
  if (kept)
    if (auto lookup = kept->Find<SLookup>(name, job, db, now)) {
      m_lookup = std::move(lookup);
      return;
    }
  m_lookup = ReadLookup(job);
  if (kept) kept->Keep(name, m_lookup->read, m_lookup);
}

const CZQPgGroupCktCorrs::SCircuit* CZQPgGroupCktCorrs::FindCircuit(int cktNo) const {
  const auto it = m_lookup->circuits.find(cktNo);
  return it == m_lookup->circuits.end() ? nullptr : &it->second;
}

// Virtual, so a derived page can put more into its keys. Code here that needs a key for a circuit
// must go through it, or lookups by key would miss the row.
uint32_t CZQPgGroupCktCorrs::RowKey(int cktNo) const {
  return ZQCircuitRowKey(static_cast<uint32_t>(cktNo), GetType(), GetKind());
}

bool CZQPgGroupCktCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                   bool compared) {
  ZQTrace("%s::ShowCorrs %s for %d %s\n", GetSettingsKey().c_str(), GetCaption().c_str(),
          static_cast<int>(selection.size()), GetItemsName());
  // Linked circuits that the lookup does not know, such as those of another type, are dropped.
  // When comparing, the keys of each item are appended unmerged; otherwise they are merged item by
  // item, and a false result from MergeItems ends the loop with the remaining items unread.
  for (uint32_t item : selection) {
    std::vector<uint32_t> keys;
    for (int cktNo : ReadLinks(job, item))
      if (FindCircuit(cktNo)) keys.push_back(RowKey(cktNo));
    if (compared) {
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
      continue;
    }
    if (!MergeItems(keys, GetKind())) break;
  }
  return true;
}

void CZQPgGroupCktCorrs::FillOptRow(int row, uint32_t key) {
  if (!m_bOutput) {
    ZQVERIFY_FAILED();
    return;
  }
  FillRow(row, key);
}

void CZQPgGroupCktCorrs::FillIptRow(int row, uint32_t key) {
  if (m_bOutput) return;
  FillRow(row, key);
}

void CZQPgGroupCktCorrs::FillRow(int row, uint32_t key) {
  // The row's key was read earlier: another program may have deleted the
  // circuit since, or renumbered it out of the page's circuits.
  const SCircuit* c = FindCircuit(static_cast<int>(ZQRowNumber(key)));
  if (!c) ThrowGone(CZQPgDeviceCorrs::CircuitName(ZQRowNumber(key)));
  FillRow(row, key, *c);
}

// Takes the circuit directly, so RefreshList can fill rows from its own reading. The option flags
// still come from the lookup, so SelectJob must have run for the same version.
void CZQPgGroupCktCorrs::FillRow(int row, uint32_t key, const SCircuit& circuit) {
  const SCircuit* c = &circuit;
  CZQListModel& rows = List().Model();
  rows.SetText(row, kColType, c->procTag);
  rows.SetText(row, kColNode, std::to_string(c->cpuNo));
  rows.SetText(row, kColLoop, std::to_string(c->loopNo));
  rows.SetText(row, kColAddr, c->adder >= 0 ? ZQFormat("%i.%i", c->adder >> 8, c->adder & 0xFF) : GetOtherAddress(*c));
  rows.SetText(row, kColCkt, std::to_string(c->cktNo));
  rows.SetText(row, kColDevice, c->devTag);
  rows.SetText(row, kColF1, c->silenceable ? std::string() : ZQLoadString(361));
  // Output pages leave this column alone. For inputs each text needs both the job option and the
  // circuit's own flag, and when both pairs are set the alarm sequence text replaces the second
  // stage text.
  if (!m_bOutput && m_bJobOpen) {
    std::string f2;
    if (m_lookup->twoStage && c->secondStage) f2 = ZQLoadString(364);
    if (m_lookup->posAlmSeq && c->posAlmSeq) f2 = ZQLoadString(384);
    rows.SetText(row, kColF2, f2);
  }
  rows.SetText(row, GetTagColumn(), CZQPgDeviceCorrs::CollapseBlanks(c->tag));
  // DeleteCorrs finds its rows again through this value.
  rows.GetRow(row).data = key;
}

// Fills the candidate list of the Add dialog from the open version, leaving out the circuits the
// host names as excluded. Outside that dialog the call is refused.
void CZQPgGroupCktCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  std::string extra;
  if (IZQCorrPageHost* host = GetPageHost()) {
    const std::string excluded = host->GetExclusionList(GetKind());
    if (!excluded.empty()) extra = " AND CktNo NOT IN ( " + excluded + " )";
  }
  CZQListModel& rows = List().Model();
  rows.DeleteAllRows();
  const SZQJobVersionKey open = OpenJob();
  // The options of the open version; the candidates are read on their own
  // and leave the page's lookup as it is.
  SelectJob(open);
  for (const auto& [cktNo, circuit] : ReadCircuits(open, extra)) {
    const uint32_t key = RowKey(cktNo);
    const int row = rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(static_cast<size_t>(GetColumnCount())));
    FillRow(row, key, circuit);
  }
  rows.SortByColumn(-1, rows.IsDescending());
}

// Links one circuit with all selected items in a single transaction, so either every item gets it
// or none does. A refusal by CheckAdd or a failed write returns before the keys and the list
// change.
bool CZQPgGroupCktCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) {
  if (selection.empty() || ZQRowKind(key) != GetKind()) {
    ZQVERIFY_FAILED();
    return false;
  }
  if (!CheckAdd(selection)) return false;
  const SZQJobVersionKey open = OpenJob();
  try {
    theApp.BeginTrans();
    AddLinks(open, selection, static_cast<int>(ZQRowNumber(key)));
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // Every selected item holds the circuit now: the list shows it once, as a
  // row of this page whatever page the candidate's key came from.
  key = RowKey(static_cast<int>(ZQRowNumber(key)));
  std::vector<uint32_t>& items = Items();
  // The links were written, but the circuit already has its row, so a second key would list it
  // twice.
  if (std::find(items.begin(), items.end(), key) != items.end()) return true;
  items.push_back(key);
  if (show) {
    // FillRow takes the circuit from the lookup, which may still be that of another version.
    SelectJob(open);
    CZQListModel& rows = List().Model();
    const int row = rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(static_cast<size_t>(GetColumnCount())));
    if (m_bOutput)
      FillOptRow(row, key);
    else
      FillIptRow(row, key);
  }
  return true;
}

// Selects the open version as a side effect, so the lookup in use may change.
bool CZQPgGroupCktCorrs::NamesItem(uint32_t key) {
  SelectJob(OpenJob());
  return FindCircuit(static_cast<int>(ZQRowNumber(key))) != nullptr;
}

std::optional<uint32_t> CZQPgGroupCktCorrs::CopyKeyOf(uint32_t rowKey) {
  return ZQCircuitCopyKey(OpenJob(), rowKey, m_bOutput);
}

uint32_t CZQPgGroupCktCorrs::CopyMarkOf(uint32_t rowKey) {
  return ZQCircuitCopyMark(OpenJob(), rowKey, m_bOutput);
}

// The position may now hold a circuit of the right side but another type; NamesItem turns that one
// away.
std::optional<uint32_t> CZQPgGroupCktCorrs::RowKeyOfCopy(uint32_t copyKey) {
  const std::optional<uint32_t> row = ZQCircuitRowOfCopy(OpenJob(), copyKey, m_bOutput);
  if (!row || !NamesItem(*row)) return std::nullopt;
  return row;
}

// Each selected row has its own transaction: if the third of five fails, the first two stay
// deleted and the last two are not tried.
bool CZQPgGroupCktCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  const SZQJobVersionKey open = OpenJob();
  CZQListModel& rows = List().Model();
  for (uint32_t key : rows.GetSelectedItemData()) {
    try {
      theApp.BeginTrans();
      DeleteLinks(open, selection, static_cast<int>(ZQRowNumber(key)));
      theApp.CommitTrans();
    } catch (const CZQError& e) {
      return WriteFailed(e);
    }
    std::vector<uint32_t>& items = Items();
    items.erase(std::remove(items.begin(), items.end(), key), items.end());
    // The index is looked up by key for each row, because every deletion shifts the rows below it.
    const int row = rows.FindItemData(key);
    if (row >= 0) rows.DeleteRow(row);
  }
  rows.SelectItem(-1, true);
  return true;
}

// Joins the circuit numbers with commas for use in an SQL list: circuits 4 and 7 give "4,7". With
// no items the text is empty, and RefreshList adds no condition for an empty list.
std::string CZQPgGroupCktCorrs::GetExcludeList() {
  std::string text;
  for (uint32_t key : Items()) text += ZQFormat("%d,", static_cast<int>(ZQRowNumber(key)));
  if (!text.empty()) text.pop_back();
  return text;
}
