/*
 * Rebuilds a circuit summary from the database on each fill: old rows go, input and output rows
 * are added, the list is sorted, and a paired comparison is merged. A row's data is a key packing
 * the circuit's place, and CompareKeys hands two such keys to ComparePlaces. The encoders and the
 * comparison must therefore agree on the kSwitchMark bit. SetCircuitKinds stores which kinds to
 * show before filling, and later refills reuse that choice.
 */
#include "views/ZQVwCktList.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/ZQDevicePoints.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/dao/DaoTransaction.h"

namespace {

// Cell indexes in CommonCells, AddInputRows and AddOutputRows, and the sort keys in FillList, are
// positions in this table. Moving a column means changing them as well.
const ListColumnInfo kColumns[] = {
    {680, 1, 40, 0},   // "CktNo"
    {681, 1, 40, 0},   // "Loop"
    {685, 1, 45, 4},   // "Addr"
    {682, 1, 0, 0},    // "Lp Addr"
    {683, 1, 70, 0},   // "UDACT Ref (SIA)"
    {678, 1, 70, 0},   // "Contact ID"
    {679, 1, 70, 0},   // "DevType"
    {684, 0, 200, 0},  // "Tag"
    {686, 0, 0, 0},    // "Correlatable Sw"
};

// The device types whose address the record set formats.
bool IsMultiPointType(int devType) { return devType >= 2304 && devType <= 2559; }

// Input device types addressed as a pair 200 apart, output types 100 apart.
bool IsPairedInput(int devType) { return devType == 265 || devType == 2062; }
constexpr int kPhoneControlType = 268;

// The cells every row has in common.
std::vector<std::string> CommonCells(int cktNo, const std::string& contactID, const std::string& devType,
                                     const std::string& tag) {
  // One cell per column; those a row does not fill stay empty, as the loop and address of a switch
  // input do.
  std::vector<std::string> cells(9);
  cells[0] = std::to_string(cktNo);
  // The reference counts from one with at least three digits: circuit 0 shows 001 and circuit 41
  // shows 042.
  cells[4] = ZQFormat("%03d", cktNo + 1);
  cells[5] = contactID;
  cells[6] = devType;
  cells[7] = CZQVwCktList::CollapseBlanks(tag);
  return cells;
}

}  // namespace

// ---- keys ----

uint32_t SZQSummaryKey::Circuit(int devAddr, int loopNo, int cktNo, bool output) {
  // Signs are checked before the casts, which would turn a negative number into a huge unsigned
  // one. A circuit number must stay below 0x2000, so 8191 is the last accepted; from there on the
  // mark bit would be set and the circuit would read as a switch.
  if (devAddr < 0 || loopNo < 0 || cktNo < 0 || static_cast<uint32_t>(cktNo) >= kSwitchMark) return kUnpaired;
  const std::optional<uint32_t> key = ZQEncodeLoopItem(
      {static_cast<uint32_t>(devAddr), static_cast<uint32_t>(loopNo), static_cast<uint32_t>(cktNo), output});
  return key ? *key : kUnpaired;
}

// Packs CPU 3, frame 2, switch 17 as address 17, loop 2 and circuit field 0x2003. The CPU limit of
// 63 keeps its bits clear of the mark, and a number outside its range gives kUnpaired instead of
// another switch's key.
uint32_t SZQSummaryKey::Switch(int cpuNo, int frameNo, int switchNo) {
  if (cpuNo < 0 || cpuNo > 63 || frameNo < 0 || frameNo > 15 || switchNo < 0 || switchNo > 255) return kUnpaired;
  // The switch in the address field, its frame in the loop field.
  const std::optional<uint32_t> key = ZQEncodeLoopItem(
      {static_cast<uint32_t>(switchNo), static_cast<uint32_t>(frameNo), kSwitchMark | static_cast<uint32_t>(cpuNo),
       false});
  return key ? *key : kUnpaired;
}

// Circuit 12 and circuit 40 at the same side, loop and address compare equal, because both are
// reduced to circuit 0 first. Two unpaired keys give -1 in either order, so the result is not zero
// even for identical values.
int SZQSummaryKey::ComparePlaces(uint32_t a, uint32_t b) {
  // An unpaired circuit equals nothing, not even another unpaired one.
  if (a == kUnpaired || b == kUnpaired) return a == b ? -1 : ZQCompareKeys(a, b);
  const auto place = [](uint32_t key) -> uint32_t {
    SZQLoopItem item = ZQDecodeLoopItem(key);
    // A switch keeps this field because its CPU number is there; clearing it would make equal
    // frame and switch numbers on different CPUs look like one place.
    if (!(item.cktNo & kSwitchMark)) item.cktNo = 0;  // a loop circuit's number takes no part
    return ZQEncodeLoopItem(item).value_or(kUnpaired);
  };
  return ZQCompareKeys(place(a), place(b));
}

// ---- the view ----

const ListColumnInfo* CZQVwCktList::GetColumns() const { return kColumns; }

// Blanks at the front shrink to one but are not removed, so two blanks, A, two blanks, B and a
// blank become blank, A, blank, B. A tag of blanks alone becomes empty.
std::string CZQVwCktList::CollapseBlanks(const std::string& tag) {
  std::string out;
  out.reserve(tag.size());
  for (char c : tag)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void CZQVwCktList::InitView(IZQCorrsPane* pane, CZQDlgAbort*) {
  SetCorrsPane(pane);
  NoteShown();
  // A node of another kind, or none, leaves the current flags in force; both start as true.
  if (const auto* node = dynamic_cast<const CZQNodeCktList*>(GetNode()))
    SetCircuitKinds(node->ShowsInputs(), node->ShowsOutputs());
  else
    SetCircuitKinds(m_bInputs, m_bOutputs);
}

void CZQVwCktList::SetCircuitKinds(bool inputs, bool outputs) {
  m_bInputs = inputs;
  m_bOutputs = outputs;
  const int keep[4] = {-1, -1, -1, -1};
  List().Sort(keep, false);
  FillList();
  if (List().GetRowCount() > 0) List().SelectItem(0, true);
  LockRedraw(false);
}

void CZQVwCktList::OnUpdate(long hint) {
  if (hint == ZQ_HINT_NODE_CHANGED) FillList();
}

void CZQVwCktList::FillList() {
  // One read transaction for the whole fill (see CZQVwPartList::FillList).
  CDaoTransactionOf<CZQConfigApp> reading(theApp, kDaoReadsOnly);
  LockRedraw(true);
  List().DeleteAllRows();
  CZQNodeBase* node = GetNode();
  IZQNodeDocument* doc = GetDocument();
  const bool diff = IsDiffMode();
  // Without a node the summary falls back to the open version.
  const SZQJobVersionKey own = node ? node->GetJobInfo() : CZQNodeBase::OpenVersion();
  // Pairing needs differences mode, a node with a partner, and a document. If one is absent, a
  // single version is listed and the merge is skipped. Later uses of node and doc under this flag
  // rely on these null checks.
  const bool paired = diff && node && node->GetPartner() && doc;
  // A summary of one version alone in differences mode marks its rows by side.
  const int ownImage = !diff ? ZQImgNone : (node && node->IsSecondary() && !paired) ? ZQImgAdded : ZQImgDeleted;
  if (m_bInputs) {
    AddInputRows(own, ownImage);
    if (paired) AddInputRows(doc->GetJobVersion(true), ZQImgAdded);
  }
  if (m_bOutputs) {
    AddOutputRows(own, ownImage);
    if (paired) AddOutputRows(doc->GetJobVersion(true), ZQImgAdded);
  }
  // Differences are ordered by loop, address and switch, columns 1, 2 and 8, since switch inputs
  // leave the first two empty. Sorting and settling ties both come before the merge below. Outside
  // differences mode the circuit number decides the order.
  if (diff) {
    const int keys[4] = {1, 2, 8, -1};
    List().Sort(keys, false);
    if (paired) OrderTiesForMerge();
  } else {
    List().SortByColumn(0, false);
  }
  if (paired) {
    const bool differs = List().MergeCompareItems(*this, doc->ShowIdenticalItems(), doc->ShowModifiedItems(),
                                                  doc->ShowComparedOnlyItems(), doc->ShowOpenOnlyItems());
    // The count works as a flag: 1 when anything differs, however many rows do.
    node->SetDiffCount(differs ? 1 : 0);
  }
  LockRedraw(false);
  reading.Commit();
}

void CZQVwCktList::AddInputRows(const SZQJobVersionKey& version, int image) {
  CSetInputCircuitsSYS circuits;
  CSetCktAddersSYS adders;
  CSetSwInputs switches;
  // A failed open ends this kind of row alone: the caller goes on with the rest of the fill.
  // Errors raised later, while records are read, are not caught here and reach the caller.
  try {
    if (!circuits.OpenVersion(version.jobID, version.versionNo, "CktNo")) return;
    adders.OpenVersion(version.jobID, version.versionNo, "LoopNo, AdderNo");
    switches.OpenVersion(version.jobID, version.versionNo);
  } catch (const CZQError& e) {
    theApp.Trace("CZQVwCktList::AddInputRows cannot open the circuits: %d\n", e.GetCode());
    return;
  }
  // The primaries of the points are read a loop at a time.
  CZQDevicePrimaries primaries(circuits.GetZQDatabase());
  for (; !circuits.IsEOF(); circuits.MoveNext()) {
    const int devType = circuits.m_InputCircuitsDevType;
    std::vector<std::string> cells = CommonCells(circuits.m_CktNo, circuits.GetContactID(&primaries),
                                                 circuits.m_SYSDevTypesTag, circuits.m_InputCircuitsTag);
    // Stays unpaired for a switch input whose switch is not found, so the row cannot match one in
    // the other version.
    uint32_t key = SZQSummaryKey::kUnpaired;
    if (devType == CSetInputCircuits::kSwitchInputType) {
      // A switch input names its display switch instead of a loop place; one
      // whose switch is gone (another program deleted it) shows no place.
      if (switches.FindFirstInt("IptCkt", circuits.m_CktNo)) {
        // Zero padding makes text order follow numeric order: 001/002/003 sorts before
        // 001/002/010.
        cells[8] = ZQFormat("%03i/%03i/%03i", switches.m_CPUNo, switches.m_FrameNo, switches.m_SwitchNo);
        key = SZQSummaryKey::Switch(switches.m_CPUNo, switches.m_FrameNo, switches.m_SwitchNo);
      }
    } else {
      const int loopNo = circuits.m_InputCircuitsLoopNo;
      const int devAddr = circuits.m_DevAddr;
      cells[1] = std::to_string(loopNo);
      cells[3] = std::to_string(devAddr);
      // Loop type 0 is tested first, so the adder address applies there whatever the device type.
      // Otherwise a paired input at 205 shows 5.205, and a plain device at 12 shows 12.1.
      if (circuits.m_LoopConfigLoopType == 0)
        cells[2] = adders.GetAdderAddress(static_cast<uint8_t>(loopNo), devAddr, "");
      else if (IsPairedInput(devType))
        cells[2] = ZQFormat("%i.%i", devAddr - 200, devAddr);
      else if (IsMultiPointType(devType))
        cells[2] = circuits.GetAddress(&primaries);
      else
        cells[2] = ZQFormat("%i.1", devAddr);
      key = SZQSummaryKey::Circuit(devAddr, loopNo, circuits.m_CktNo, false);
    }
    List().InsertRow(-1, key, std::move(cells), image);
  }
}

void CZQVwCktList::AddOutputRows(const SZQJobVersionKey& version, int image) {
  CSetOutputCircuitsSYS circuits;
  CSetCktAddersSYS adders;
  try {
    if (!circuits.OpenVersion(version.jobID, version.versionNo, "CktNo")) return;
    adders.OpenVersion(version.jobID, version.versionNo, "LoopNo, AdderNo");
  } catch (const CZQError& e) {
    theApp.Trace("CZQVwCktList::AddOutputRows cannot open the circuits: %d\n", e.GetCode());
    return;
  }
  // The primaries of the points are read a loop at a time.
  CZQDevicePrimaries primaries(circuits.GetZQDatabase());
  for (; !circuits.IsEOF(); circuits.MoveNext()) {
    const int devType = circuits.m_OutputCircuitsDevType;
    const int loopNo = circuits.m_OutputCircuitsLoopNo;
    const int devAddr = circuits.m_DevAddr;
    std::vector<std::string> cells = CommonCells(circuits.m_CktNo, circuits.GetContactID(&primaries),
                                                 circuits.m_SYSDevTypesTag, circuits.m_OutputCircuitsTag);
    cells[1] = std::to_string(loopNo);
    cells[3] = std::to_string(devAddr);
    // Same order of tests as for inputs, but the pair lies 100 apart: address 105 shows 5.105.
    if (circuits.m_LoopConfigLoopType == 0)
      cells[2] = adders.GetAdderAddress(static_cast<uint8_t>(loopNo), devAddr, "");
    else if (devType == kPhoneControlType)
      cells[2] = ZQFormat("%i.%i", devAddr - 100, devAddr);
    else if (IsMultiPointType(devType))
      cells[2] = circuits.GetAddress(&primaries);
    else
      cells[2] = ZQFormat("%i.1", devAddr);
    // The output flag in the key keeps an output from pairing with an input at the same loop and
    // address.
    List().InsertRow(-1, SZQSummaryKey::Circuit(devAddr, loopNo, circuits.m_CktNo, true), std::move(cells), image);
  }
}

std::unique_ptr<CZQVwBase> ZQMakeVwCktList(CZQNodeBase&) { return std::make_unique<CZQVwCktList>(); }
