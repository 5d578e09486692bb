/*
 * Lists the input or output circuits of one LED circuit type as page rows and carries out the adds
 * and deletes asked of them. SelectJob opens the circuit set, adders and options on a job version,
 * and FillIptRow and FillOptRow then find a circuit by CktNo in the current set and write its
 * cells, so the lookups must be opened first. FillCandidates reopens the same sets on a filter of
 * its own and drops their stamp, which keeps SelectJob from taking them for a version's lookups.
 * AddInTransaction and DeleteSelectedRows change Items() and the rows only after their commit.
 */
#include "corrpages/ZQPgDeviceCorrs.h"

#include <algorithm>
#include <unordered_set>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCopiedItems.h"
#include "corrpages/ZQCorrPageHost.h"
#include "views/ZQLookupStamp.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/SetSYSProcTypes.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"
#include "resources/ZQErrorCodes.h"

namespace {

// Header string, numeric, width in pixels, print width in characters.
const ListColumnInfo kColumns[CZQPgDeviceCorrs::ColCount] = {
    {580, 0, 75, 9},   // Type
    {582, 1, 0, 0},    // Node
    {583, 1, 25, 0},   // Lp
    {584, 1, 45, 4},   // Addr
    {585, 1, 0, 0},    // CktNo
    {581, 0, 75, 12},  // Device
    {616, 0, 27, 2},   // F1
    {617, 0, 27, 2},   // F2
    {618, 0, 27, 0},   // F3
    {626, 0, 27, 2},   // F4
    {586, 0, 200, 20}, // Tag
};
const int kKeyColumns[4] = {CZQPgDeviceCorrs::ColType, CZQPgDeviceCorrs::ColLoop, CZQPgDeviceCorrs::ColAddr,
                            CZQPgDeviceCorrs::ColDevice};

constexpr const char* kIptSort = "InputCircuits.LoopNo, DevAddr";
constexpr const char* kOptSort = "OutputCircuits.LoopNo, DevAddr";

// Device types whose address the multi-point form gives.
bool IsMultiPoint(int devType) { return devType >= 2304 && devType <= 2559; }

// The Output flag of the first process type of a circuit type.
bool IsOutputCircuitType(uint8_t type) {
  CSetSYSProcTypes set;
  set.m_strFilter = ZQFormat("LedCktType = %i", type);
  // A set that does not open is reported and the type counts as an input type.
  if (!set.OpenFiltered()) {
    ZQVERIFY_FAILED();
    return false;
  }
  return set.m_Output;
}

// The side bit comes from the process type table, whatever the caller passed: kind 0x85 with an
// input type gives 0x05.
uint8_t KindOf(uint8_t type, uint8_t kind) {
  return static_cast<uint8_t>((kind & 0x7F) | (IsOutputCircuitType(type) ? kZQOutputSideBit : 0));
}

}  // namespace

// The record sets and options a page reads its rows from, as opened on one
// job version, with what they were opened on.
struct CZQPgDeviceCorrs::SLookups {
  CSetInputCircuitsSYS ipts;
  CSetOutputCircuitsSYS opts;
  CSetOutputZones optZns;
  CSetCktAddersSYS adders;
  bool twoStage = false;
  bool posAlmSeq = false;
  // Where and when they were opened, and the statements of the sets then,
  // so that an open of a set by other means is noticed.
  SZQLookupStamp read;
  std::vector<std::string> statements;
  // The CktNo of every row of the page's circuit set, read at the first
  // question while the lookups hold (HasCircuit).
  std::unordered_set<uint32_t> circuits;
  // Tells a set that was read and had no rows from one not read yet; an empty circuits alone
  // can't.
  bool circuitsRead = false;

  // A closed set stands as an empty string, so closing or opening a set also makes the comparison
  // in Holds fail. The order of the sets is fixed, since the lists are compared position by
  // position.
  std::vector<std::string> Statements() const {
    std::vector<std::string> v;
    for (const CZQRecordset* set : std::initializer_list<const CZQRecordset*>{&ipts, &opts, &optZns, &adders})
      v.push_back(set->IsOpen() ? set->GetSQL() : std::string());
    return v;
  }
  // Both halves are needed: the stamp covers version, database and time, the statements a set that
  // was reopened on another filter under an unchanged stamp.
  bool Holds(const SZQJobVersionKey& version, CDaoDatabase* database, uint64_t now) const {
    return read.Holds(version, database, now) && statements == Statements();
  }
};

// KindOf queries the database already in the initializer list. Both lookups are allocated here and
// afterwards only swapped, so neither pointer is null.
CZQPgDeviceCorrs::CZQPgDeviceCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind)
    : CZQPgBase(host, caption, KindOf(type, kind), type),
      m_pLookups(std::make_unique<SLookups>()),
      m_pPrevious(std::make_unique<SLookups>()) {
  // The terms added for an input page name the InputCircuits table, which the output set's query
  // need not contain, so they stay out of an output page's filter.
  m_strFilter = ZQFormat("LedCktType = %i", type);
  if (!IsOutputPage())
    m_strFilter += ZQFormat(" AND InputCircuits.DevType <> %i AND InputCircuits.ProcessType <> %i", kDevTypeSwitchInput,
                            kProcTypeRemoteSwitch);
}

// Defined here, where SLookups is complete: unique_ptr needs the whole type to delete it.
CZQPgDeviceCorrs::~CZQPgDeviceCorrs() = default;

const ListColumnInfo* CZQPgDeviceCorrs::GetColumns() const { return kColumns; }

const int* CZQPgDeviceCorrs::GetKeyColumns() const { return kKeyColumns; }

// A page that shows correlations must override this; the base reports a failure and gives false.
// AddCorr and DeleteCorrs work the same way.
bool CZQPgDeviceCorrs::ShowCorrs(const std::vector<uint32_t>&, const SZQJobVersionKey&, bool) {
  ZQVERIFY_FAILED();
  return false;
}

bool CZQPgDeviceCorrs::AddCorr(const std::vector<uint32_t>&, uint32_t, bool) {
  ZQVERIFY_FAILED();
  return false;
}

// HasCircuit answers from the current lookups, which may stand on a compared version, so the open
// job is selected first. Only the number in the key is looked up, not its type or kind.
bool CZQPgDeviceCorrs::NamesItem(uint32_t key) {
  SelectJob(OpenJob());
  return HasCircuit(ZQRowNumber(key));
}

std::optional<uint32_t> CZQPgDeviceCorrs::CopyKeyOf(uint32_t rowKey) {
  return ZQCircuitCopyKey(OpenJob(), rowKey, IsOutputPage());
}

uint32_t CZQPgDeviceCorrs::CopyMarkOf(uint32_t rowKey) {
  return ZQCircuitCopyMark(OpenJob(), rowKey, IsOutputPage());
}

// The copied circuit may exist in the job and still fall outside this page's filter, so the row
// found must also pass NamesItem.
std::optional<uint32_t> CZQPgDeviceCorrs::RowKeyOfCopy(uint32_t copyKey) {
  const std::optional<uint32_t> row = ZQCircuitRowOfCopy(OpenJob(), copyKey, IsOutputPage());
  if (!row || !NamesItem(*row)) return std::nullopt;
  return row;
}

bool CZQPgDeviceCorrs::DeleteCorrs(const std::vector<uint32_t>&) {
  ZQVERIFY_FAILED();
  return false;
}

// The kind goes into the key with its output bit, by which AppendKeyRow later picks the fill
// method.
uint32_t CZQPgDeviceCorrs::CircuitKey(uint32_t cktNo) const { return ZQCircuitRowKey(cktNo, GetType(), GetKind()); }

// These references belong to the lookups current at the call. SelectJob may swap them, so fetch
// the reference again after it.
CSetInputCircuitsSYS& CZQPgDeviceCorrs::InputCircuits() { return m_pLookups->ipts; }
CSetOutputCircuitsSYS& CZQPgDeviceCorrs::OutputCircuits() { return m_pLookups->opts; }
CSetOutputZones& CZQPgDeviceCorrs::OutputZones() { return m_pLookups->optZns; }
CSetCktAddersSYS& CZQPgDeviceCorrs::CircuitAdders() { return m_pLookups->adders; }

// The flags are cleared first, so a version without an Options row has both off. The field indexes
// follow the order of the SELECT.
void CZQPgDeviceCorrs::ReadOptions(const SZQJobVersionKey& job) {
  m_pLookups->twoStage = false;
  m_pLookups->posAlmSeq = false;
  CZQRecordset set;
  set.OpenSQL(ZQFormat("SELECT TwoStage, PosAlmSeqGlobalFlag FROM Options WHERE JobID = %d AND VersionNo = %d",
                       job.jobID, job.versionNo));
  if (set.IsEOF()) return;
  m_pLookups->twoStage = set.GetFieldValue(0).AsInt() != 0;
  m_pLookups->posAlmSeq = set.GetFieldValue(1).AsInt() != 0;
}

// Keeps two sets of lookups. Selecting versions A, B, A opens two and finds A again by the swap;
// selecting C next overwrites B, the one used less recently. m_job is set before the early returns
// because HasCircuit checks the lookups against it.
void CZQPgDeviceCorrs::SelectJob(const SZQJobVersionKey& job) {
  theApp.Trace("CZQPgDeviceCorrs::SelectJob Filter: %s\n", m_strFilter.c_str());
  m_job = job;
  CDaoDatabase* db = theApp.GetDatabase();
  const uint64_t now = SZQLookupStamp::Now(db);
  if (m_pLookups->Holds(job, db, now)) return;
  // The lookups in use become the previous ones, whose version may be the
  // one asked for (a compare alternates between two versions).
  std::swap(m_pLookups, m_pPrevious);
  if (m_pLookups->Holds(job, db, now)) return;
  // The stamp is dropped before anything is reopened and taken again last. If an open throws in
  // between, the half-read lookups don't pass for valid ones at the next call.
  m_pLookups->read.Drop();
  m_pLookups->circuits.clear();
  m_pLookups->circuitsRead = false;
  OpenLookups(job);
  m_pLookups->statements = m_pLookups->Statements();
  m_pLookups->read.Take(job, db);
}

// Opens the circuit set of the page's own side only, and leaves OutputZones as it was. Filling a
// row of the other side needs that set opened by other code, else the fill ends in ThrowGone.
void CZQPgDeviceCorrs::OpenLookups(const SZQJobVersionKey& job) {
  if (IsOutputPage())
    m_pLookups->opts.OpenVersion(job.jobID, job.versionNo, kOptSort, m_strFilter);
  else
    m_pLookups->ipts.OpenVersion(job.jobID, job.versionNo, kIptSort, m_strFilter);
  m_pLookups->adders.OpenVersion(job.jobID, job.versionNo);
  ReadOptions(job);
}

// Answers for the page's filter, not for the whole job: a circuit of another type gives false, as
// does a set that isn't open.
bool CZQPgDeviceCorrs::HasCircuit(uint32_t cktNo) {
  SLookups& l = *m_pLookups;
  const bool output = IsOutputPage();
  if (!(output ? l.opts.IsOpen() : l.ipts.IsOpen())) return false;
  CDaoDatabase* db = theApp.GetDatabase();
  if (!l.Holds(m_job, db, SZQLookupStamp::Now(db))) {
    // The data or the set changed since the lookups were read: the
    // database answers for the rows of the set.
    return output ? l.opts.FindFirstInt("CktNo", static_cast<int>(cktNo))
                  : l.ipts.FindFirstInt("CktNo", static_cast<int>(cktNo));
  }
  // A report asks for every circuit of every row: the set's circuits are
  // read once instead of a query each.
  if (!l.circuitsRead) {
    // Generic because the two sets are different types. An empty set is left before MoveFirst. The
    // walk ends past the last record, so code that needs a circuit's fields must find it again.
    const auto read = [&](auto& set) {
      if (set.GetRecordCount() == 0) return;
      for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) l.circuits.insert(static_cast<uint16_t>(set.m_CktNo));
    };
    if (output)
      read(l.opts);
    else
      read(l.ipts);
    l.circuitsRead = true;
  }
  return l.circuits.count(cktNo) != 0;
}

std::string CZQPgDeviceCorrs::CircuitName(uint32_t cktNo) {
  return ZQFormat("%s %u", ZQLoadString(585).c_str(), cktNo);
}

// Each pass takes one blank from the first pair and searches again from the start, so three blanks
// in a row need two passes. A single leading or trailing blank stays.
std::string CZQPgDeviceCorrs::CollapseBlanks(std::string text) {
  for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ")) text.erase(at, 1);
  return text;
}

std::string CZQPgDeviceCorrs::AdderAddress(uint8_t loopNo, int16_t devAddr) {
  // An address no adder holds shows as it stands, as the loop's list shows it.
  return m_pLookups->adders.GetAdderAddress(loopNo, devAddr, std::to_string(devAddr));
}

// FindFirstInt makes the circuit the current record, and the cells are then read from the set's
// fields. A proving input shows a fixed text in place of its process type.
void CZQPgDeviceCorrs::FillIptRow(int row, uint32_t key) {
  ZQASSERT(!ZQIsOutputKind(ZQRowKind(key)));
  CSetInputCircuitsSYS& c = m_pLookups->ipts;
  // The key was read earlier: another program may have deleted the circuit
  // since, or renumbered it out of the page's circuits.
  if (!c.IsOpen() || !c.FindFirstInt("CktNo", static_cast<int>(ZQRowNumber(key))))
    ThrowGone(CircuitName(ZQRowNumber(key)));
  CZQListModel& rows = List().Model();
  rows.SetText(row, ColType, (ZQRowKind(key) & 0x7F) == ZQ_KIND_PROVING_IPT ? ZQLoadString(265) : c.m_SYSProcTypesTag);
  rows.SetText(row, ColNode, std::to_string(c.m_CPUNo));
  rows.SetText(row, ColLoop, std::to_string(c.m_InputCircuitsLoopNo));
  std::string address;
  // On a loop of nonzero type the address is dotted: device types 265 and 2062 at address 205 show
  // 5.205, a multi-point device gives its own form, and another device at 17 shows 17.1. With loop
  // type 0 the adder names the address.
  if (c.m_LoopConfigLoopType != 0) {
    const int devType = static_cast<uint16_t>(c.m_InputCircuitsDevType);
    if (devType == 265 || devType == 2062)
      address = ZQFormat("%i.%i", c.m_DevAddr - 200, c.m_DevAddr);
    else if (IsMultiPoint(devType))
      address = c.GetAddress();
    else
      address = ZQFormat("%i.1", c.m_DevAddr);
  } else {
    address = AdderAddress(c.m_InputCircuitsLoopNo, c.m_DevAddr);
  }
  rows.SetText(row, ColAddr, address);
  rows.SetText(row, ColCktNo, std::to_string(c.m_CktNo));
  rows.SetText(row, ColDevice, c.m_SYSDevTypesTag);
  rows.SetText(row, ColF1, c.m_Silenceable ? std::string() : ZQLoadString(361));
  std::string f2;
  if (m_pLookups->twoStage && c.m_2ndStage) f2 = ZQLoadString(364);
  // Written after the two-stage mark, so it wins when both apply. Each mark needs the option of
  // the job version as well as the circuit's own flag.
  if (m_pLookups->posAlmSeq && c.m_PosAlmSeq) f2 = ZQLoadString(384);
  rows.SetText(row, ColF2, f2);
  rows.SetText(row, ColF3, std::string());
  rows.SetText(row, ColF4, std::string());
  rows.SetText(row, ColTag, CollapseBlanks(c.m_InputCircuitsTag));
  // DeleteSelectedRows and CompareCircuitRows take the circuit from this key, not from the cells.
  rows.GetRow(row).data = key;
}

// Works like FillIptRow on the output set. The dotted form here is for phone control, with 100
// taken off: address 105 shows 5.105.
void CZQPgDeviceCorrs::FillOptRow(int row, uint32_t key) {
  ZQASSERT(ZQIsOutputKind(ZQRowKind(key)));
  CSetOutputCircuitsSYS& c = m_pLookups->opts;
  if (!c.IsOpen() || !c.FindFirstInt("CktNo", static_cast<int>(ZQRowNumber(key))))
    ThrowGone(CircuitName(ZQRowNumber(key)));
  CZQListModel& rows = List().Model();
  rows.SetText(row, ColType, c.m_SYSProcTypesTag);
  rows.SetText(row, ColNode, std::to_string(c.m_CPUNo));
  rows.SetText(row, ColLoop, std::to_string(c.m_OutputCircuitsLoopNo));
  std::string address;
  if (c.m_LoopConfigLoopType != 0) {
    const int devType = static_cast<uint16_t>(c.m_OutputCircuitsDevType);
    if (devType == kDevTypePhoneControl)
      address = ZQFormat("%i.%i", c.m_DevAddr - 100, c.m_DevAddr);
    else if (!IsMultiPoint(devType))
      address = ZQFormat("%i.1", c.m_DevAddr);
    else
      address = c.GetAddress();
  } else {
    address = AdderAddress(c.m_OutputCircuitsLoopNo, c.m_DevAddr);
  }
  rows.SetText(row, ColAddr, address);
  rows.SetText(row, ColCktNo, std::to_string(c.m_CktNo));
  rows.SetText(row, ColDevice, c.m_SYSDevTypesTag);
  std::string f1;
  // A silenceable output leaves the column blank; one that isn't shows a text of its own for the
  // proving process type.
  if (!c.m_Silenceable) f1 = ZQLoadString(c.m_OutputCircuitsProcessType == kProcTypeProving ? 360 : 361);
  rows.SetText(row, ColF1, f1);
  rows.SetText(row, ColF2, c.m_NonCoded ? ZQLoadString(362) : std::string());
  std::string f3;
  if (c.m_AuxReset) f3 = ZQLoadString(363);
  // Replaces the AuxReset text when both flags are set, as the column holds one mark.
  if (c.m_ClassA) f3 = ZQLoadString(3158);
  rows.SetText(row, ColF3, f3);
  rows.SetText(row, ColF4, std::string());
  rows.SetText(row, ColTag, CollapseBlanks(c.m_OutputCircuitsTag));
  rows.GetRow(row).data = key;
}

// Valid only in the add dialog, where the rows are candidates; elsewhere it reports a failure and
// leaves the list alone.
void CZQPgDeviceCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  // The conditions go on a copy, since m_strFilter must stay the page's own filter for SelectJob.
  // An empty exclusion list adds no term, because NOT IN needs at least one value. Phone control
  // outputs are kept from the candidates here, while the page's filter still admits them.
  std::string filter = m_strFilter;
  const std::string excluded = HostExclusionList();
  if (!excluded.empty()) filter += " AND CktNo NOT IN ( " + excluded + " )";
  if (IsOutputPage()) filter += ZQFormat(" AND OutputCircuits.DevType <> %i", kDevTypePhoneControl);
  FillCandidates(filter);
}

std::string CZQPgDeviceCorrs::HostExclusionList() const {
  const IZQCorrPageHost* host = GetPageHost();
  return host ? host->GetExclusionList(GetKind()) : std::string();
}

// Empties the list and fills it with the circuits of the open job that pass the filter and, if
// given, accept.
void CZQPgDeviceCorrs::FillCandidates(const std::string& filter, const std::function<bool(uint32_t cktNo)>& accept) {
  CZQListModel& rows = List().Model();
  rows.DeleteAllRows();
  const SZQJobVersionKey open = OpenJob();
  m_job = open;
  // The sets are opened on the candidates' filter: not the lookups of a version.
  m_pLookups->read.Drop();
  m_pLookups->adders.OpenVersion(open.jobID, open.versionNo);
  ReadOptions(open);
  // accept is asked before the row is inserted, so a refused circuit leaves no blank row. It runs
  // after the numbers are read and may move the set's position.
  auto add = [&](uint32_t cktNo) {
    if (accept && !accept(cktNo)) return;
    const uint32_t key = CircuitKey(cktNo);
    const int row = rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(ColCount));
    if (IsOutputPage())
      FillOptRow(row, key);
    else
      FillIptRow(row, key);
  };
  // The rows are filled from the set itself: FillXxxRow finds the current
  // circuit again, so the walk goes by the list of numbers read first.
  std::vector<uint32_t> numbers;
  // The cast to 16 bits keeps numbers positive: a CktNo held as -25536 is listed as 40000.
  if (IsOutputPage()) {
    CSetOutputCircuitsSYS& opts = m_pLookups->opts;
    for (opts.OpenVersion(open.jobID, open.versionNo, kOptSort, filter); !opts.IsEOF(); opts.MoveNext())
      numbers.push_back(static_cast<uint16_t>(opts.m_CktNo));
  } else {
    CSetInputCircuitsSYS& ipts = m_pLookups->ipts;
    for (ipts.OpenVersion(open.jobID, open.versionNo, kIptSort, filter); !ipts.IsEOF(); ipts.MoveNext())
      numbers.push_back(static_cast<uint16_t>(ipts.m_CktNo));
  }
  for (uint32_t n : numbers) add(n);
  rows.SortByColumn(-1, false);
}

// Runs work in a transaction, then asks holds about each selected item once the commit is done. A
// CZQError goes to WriteFailed, whose result is returned, and neither Items() nor the list
// changes.
bool CZQPgDeviceCorrs::AddInTransaction(const std::vector<uint32_t>& selection, uint32_t key, bool active,
                                        const std::function<void()>& work,
                                        const std::function<bool(uint32_t item)>& holds) {
  try {
    theApp.BeginTrans();
    work();
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // The page lists what all selected items have in common. With two items selected and only one
  // holding, the write stays committed and true is returned, but the key isn't listed. An empty
  // selection never lists it.
  bool allHold = !selection.empty();
  for (uint32_t item : selection)
    if (!holds(item)) allHold = false;
  // A key already in Items() isn't added twice. With active false it joins Items() without a row.
  if (allHold && std::find(Items().begin(), Items().end(), key) == Items().end()) {
    Items().push_back(key);
    if (active) {
      // AppendKeyRow reads from the current lookups, so they must stand on the open job before it
      // runs.
      SelectJob(OpenJob());
      AppendKeyRow(key);
    }
  }
  return true;
}

// Gives the circuit numbers for a NOT IN list, such as "3,7", with the last comma cut off. No
// items give an empty string.
std::string CZQPgDeviceCorrs::GetExcludeList() {
  std::string text;
  for (uint32_t key : Items()) text += ZQFormat("%d,", static_cast<int>(ZQRowNumber(key)));
  if (!text.empty()) text.pop_back();
  return text;
}

int CZQPgDeviceCorrs::CompareRows(const CZQListModel& list, int rowA, int rowB) const {
  return CompareCircuitRows(list, rowA, rowB);
}

// Loop decides first, then address, then type. Rows equal in all three compare as equal even if
// their circuits differ; that case is only traced, with both numbers.
int CZQPgDeviceCorrs::CompareCircuitRows(const CZQListModel& list, int rowA, int rowB) {
  for (int column : {ColLoop, ColAddr, ColType}) {
    if (const int d = list.CompareCells(column, list.GetText(rowA, column), list.GetText(rowB, column))) return d;
  }
  const uint32_t a = list.GetRow(rowA).data, b = list.GetRow(rowB).data;
  if (ZQRowNumber(a) != ZQRowNumber(b))
    theApp.Trace("CZQPgDeviceCorrs::CompareKeys LoopNo %s, DevAddr %s Ckt changed from %i to %i\n",
                 list.GetText(rowA, ColLoop).c_str(), list.GetText(rowA, ColAddr).c_str(),
                 static_cast<int>(ZQRowNumber(a)), static_cast<int>(ZQRowNumber(b)));
  return 0;
}

// The side comes from the key, not from the page as in FillCandidates, so the set of the key's
// side must be open.
void CZQPgDeviceCorrs::AppendKeyRow(uint32_t key) {
  CZQListModel& rows = List().Model();
  const int row = rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(ColCount));
  if (ZQIsOutputKind(ZQRowKind(key)))
    FillOptRow(row, key);
  else
    FillIptRow(row, key);
}

// Works on the rows selected in the list and ignores the selection passed in. Each row has its own
// transaction, so after a failure the rows deleted before it stay deleted, while the failed row
// and those after it stay listed.
bool CZQPgDeviceCorrs::DeleteSelectedRows(const std::vector<uint32_t>& selection,
                                          const std::function<void(uint32_t key)>& work) {
  (void)selection;
  CZQListModel& rows = List().Model();
  try {
    // The selected rows are read anew after each deletion because the row numbers shift: with rows
    // 2 and 5 selected, deleting 2 turns 5 into 4.
    for (std::vector<int> selected = rows.GetSelectedRows(); !selected.empty(); selected = rows.GetSelectedRows()) {
      const int row = selected.front();
      const uint32_t key = rows.GetRow(row).data;
      theApp.BeginTrans();
      work(key);
      theApp.CommitTrans();
      // Reached only after the commit, so a key whose deletion threw keeps its item and its row. A
      // row without an item is reported and still removed from the list.
      auto& items = Items();
      const auto it = std::find(items.begin(), items.end(), key);
      if (it == items.end())
        ZQVERIFY_FAILED();
      else
        items.erase(it);
      rows.DeleteRow(row);
    }
    rows.SelectItem(-1, true);
    return true;
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
}
