/*
 * Fills and maintains the list of one loop's circuits, turning database rows into text rows that
 * each carry a packed key of side, loop, address and circuit number. OpenRecordSets opens the sets
 * on the version being read and they stay open as members; filling, appending and refilling first
 * place m_pInputs or m_pOutputs on a circuit, and InputTexts or OutputTexts then read that current
 * row. Comparing, deleting and editing decode the key again, so it has to follow a changed
 * address. Added circuits are appended after the sets have been reopened, while a deletion fills
 * the whole list again because circuit numbers shift.
 */
#include "views/ZQVwDevLoop.h"

#include "database/recordsets/ZQDevicePoints.h"

#include <algorithm>
#include <tuple>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/SetSYSCktLevels.h"
#include "database/recordsets/SetSYSDevLevels.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "platform/dao/DaoTransaction.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQDeleteProgress.h"
#include "views/ZQTagLines.h"

namespace {

// The entries are positional: entry n describes column n of ZQLoopCol. A column added to the enum
// needs its entry at the same place, since an array that is too short still compiles and leaves
// zeros at the end.
const ListColumnInfo kColumns[ZQLoopCol::Count] = {
    {560, 1, 40, 4},    // Addr
    {552, 1, 0, 0},     // Node
    {553, 1, 0, 0},     // Lp
    {554, 1, 0, 0},     // Lp Addr
    {555, 1, 0, 0},     // CktNo
    {559, 0, 75, 15},   // Device
    {491, 0, 75, 12},   // Options
    {557, 0, 75, 9},    // Type
    {616, 0, 27, 2},    // F1
    {617, 0, 27, 2},    // F2
    {618, 0, 27, 2},    // F3
    {626, 0, 27, 2},    // F4
    {558, 1, 50, 6},    // Code
    {556, 1, 100, 4},   // Sens
    {561, 1, 100, 4},   // Sens B
    {550, 0, 90, 18},   // Tag (Line1)
    {551, 0, 90, 18},   // Tag (Line2)
    {562, 1, 50, 4},    // Delay
};

// Process type of an input that acts as a remote switch. The editing code has its own constant of
// the same value, and the two must agree.
constexpr int kRemoteSwitch = 8;

std::string Str(int id) { return ZQLoadString(id); }

// Both limits count: 2304 to 2559 is 0x900 to 0x9FF, so the test asks whether the high byte of the
// type is 9.
bool IsMultiPoint(int devType) { return devType >= 2304 && devType <= 2559; }

// For the first group the option follows the type of the module's output sub-circuit: StoreDevice
// writes that type minus 2317, so 2318 gives 1 ("ASB"), 2319 gives 2 ("ARB") and 2320 gives 3
// ("ALB"). Zero or any other value reads "NAB". For the class modules a value other than 0 and 1
// has no text.
std::string OptionsText(int devType, int devOptions) {
  switch (devType) {
    case 2304: case 2305: case 2306: case 2312: case 2313: case 2314: case 2321: case 2324: case 2325: case 2326:
      switch (devOptions) {
        case 1: return "ASB";
        case 2: return "ARB";
        case 3: return "ALB";
        default: return "NAB";
      }
    case 2309: case 2310: case 2315:
      return devOptions == 0 ? "Class-B" : devOptions == 1 ? "Class-A" : "";
    default: return "";
  }
}

// The runner is a local static, built on first use, so SetAddDialog also works when it is called
// during the start-up of another source file. All views share the one runner.
CZQVwDevLoop::AddDialog& AddDialogRunner() {
  static CZQVwDevLoop::AddDialog run;
  return run;
}

}  // namespace

void CZQVwDevLoop::SetAddDialog(AddDialog run) { AddDialogRunner() = std::move(run); }

CZQVwDevLoop::CZQVwDevLoop() : CZQVwPartList(ZQ_CF_LOOP_CIRCUITS) {}
// Defined here because the header only forward-declares the record set classes; the unique_ptr
// members need the complete types to delete them.
CZQVwDevLoop::~CZQVwDevLoop() = default;

const ListColumnInfo* CZQVwDevLoop::GetColumns() const { return kColumns; }

// Goes by the view's own node, not the partner of a comparison. Without a loop node the kind found
// by the last fill decides.
unsigned CZQVwDevLoop::GetContextMenuID() const {
  const CZQNodeLoop* node = dynamic_cast<const CZQNodeLoop*>(GetNode());
  const uint8_t kind = node ? node->GetLoopType() : m_nLoopKind;
  return kind == 0 ? 182 : 217;
}

// Reads the database on each call, so callers see the options as they are now. With a job open but
// no options record, jobOpen is true and the option fields keep their defaults; callers must not
// take jobOpen as proof that options were read.
SZQLoopOptions CZQVwDevLoop::ReadOptions() {
  SZQLoopOptions o;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  if (!open.IsValid() || !theApp.GetDatabase()) return o;
  o.jobOpen = true;
  o.jobID = open.jobID;
  // Without a document productType stays 255, which makes IsProduct1To6 false.
  if (IZQNodeDocument* doc = GetDocument()) o.productType = doc->GetProductType();
  CSetOptions options;
  if (options.OpenVersion(open.jobID, open.versionNo)) {
    o.systemType = options.m_SystemType;
    o.twoStage = options.m_TwoStage;
    o.codedSystem = options.m_CodedSystem;
    o.posAlmSeqGlobal = options.m_PosAlmSeqGlobalFlag;
    o.autoAftHrs = options.m_AutoAftHrs;
    o.devParamType = options.m_DevParamType;
    o.driftComp = options.m_DriftComp;
  }
  return o;
}

// Null when the view's node is no loop, or when a compare fill is on and the node has no loop as
// partner. The rules and commands below use GetNode instead, because they concern the open job
// only.
CZQNodeLoop* CZQVwDevLoop::GetLoopNode() const {
  CZQNodeLoop* node = dynamic_cast<CZQNodeLoop*>(GetNode());
  if (node && IsCompareFill()) return dynamic_cast<CZQNodeLoop*>(node->GetPartner());
  return node;
}

// ---------------------------------------------------------------- record sets

void CZQVwDevLoop::OpenRecordSets() {
  // The version read below is this node's, so during a compare fill it is the compared job's.
  // Without a node the sets of an earlier fill stay as they are.
  CZQNodeLoop* node = GetLoopNode();
  ZQASSERT(node);
  if (!node) return;
  const SZQJobVersionKey version = node->GetJobInfo();
  // The options come from the open version even while the partner's rows are read, so both sides
  // are shown by the same settings.
  m_options = ReadOptions();
  m_nLoopNo = node->GetLoopNo();
  {
    // The database's kind of loop counts: another program may have retyped
    // or deleted the loop since the tree was made (the node's kind then
    // stands in for a deleted loop).
    CSetLoopConfig loop;
    const bool found = loop.OpenLoop(version.jobID, version.versionNo, m_nLoopNo) && !loop.IsEOF();
    m_nLoopKind = found ? loop.m_LoopType : node->GetLoopType();
  }
  // Needs m_nLoopNo and m_nLoopKind from above: the number selects the circuits and the kind
  // decides whether the adders are opened.
  ReopenCircuits();
  // The object exists before OpenLevels is tried, so after a failure the pointer is set but the
  // set is not open. Users therefore test both the pointer and IsOpen.
  m_pDevLevels = std::make_unique<CSetSYSDevLevels>();
  try {
    m_pDevLevels->OpenLevels(m_options.jobOpen ? m_options.devParamType : 0, m_options.jobOpen && m_options.driftComp);
  } catch (const CZQError&) {
    // No levels for that parameter set: no sensitivity texts.
  }
  m_pCktLevels = std::make_unique<CSetSYSCktLevels>();
  m_pCktLevels->OpenByValue();
  // The remembered answers belong to the version read before.
  m_devLevels.clear();
}

// The cache is keyed by device type alone and so holds for one version only. OpenRecordSets clears
// it; ReopenCircuits does not.
bool CZQVwDevLoop::HasDevLevels(int devType) {
  const auto known = m_devLevels.find(devType);
  if (known != m_devLevels.end()) return known->second;
  const SZQJobVersionKey version = GetLoopNode() ? GetLoopNode()->GetJobInfo() : CZQNodeBase::OpenVersion();
  CSetInputCircuits levels;
  const bool has = levels.HasDevLevelsInVersion(devType, version.jobID, version.versionNo);
  m_devLevels.emplace(devType, has);
  return has;
}

// Replaces both circuit sets with fresh ones, which is how added and edited circuits become
// visible to FindInput and FindOutput. The levels and options are left alone, so callers that need
// new options read them first.
void CZQVwDevLoop::ReopenCircuits() {
  CZQNodeLoop* node = GetLoopNode();
  if (!node) return;
  const SZQJobVersionKey version = node->GetJobInfo();
  m_pInputs = std::make_unique<CSetInputCircuitsSYS>();
  // Inputs of the switch input type are filtered out: they get no row, and FindInput does not find
  // them.
  m_pInputs->OpenLoop(version.jobID, version.versionNo, m_nLoopNo, "",
                      ZQFormat("[InputCircuits].[DevType] <> %i", CSetInputCircuits::kSwitchInputType));
  m_pOutputs = std::make_unique<CSetOutputCircuitsSYS>();
  m_pOutputs->OpenLoop(version.jobID, version.versionNo, m_nLoopNo);
  // Counted by walking each set to its end, then rewound. The counts also serve as the test for an
  // empty set before any MoveFirst here, in the Find functions and in the fill.
  m_nInputCount = m_nOutputCount = 0;
  for (; !m_pInputs->IsEOF(); m_pInputs->MoveNext()) ++m_nInputCount;
  for (; !m_pOutputs->IsEOF(); m_pOutputs->MoveNext()) ++m_nOutputCount;
  if (m_nInputCount) m_pInputs->MoveFirst();
  if (m_nOutputCount) m_pOutputs->MoveFirst();
  // Only loops of kind 0 have adders; on the others the pointer stays null and HardwiredAddress
  // gives the plain number.
  m_pAdders.reset();
  if (m_nLoopKind == 0) {
    m_pAdders = std::make_unique<CSetCktAddersSYS>();
    m_pAdders->OpenLoop(version.jobID, version.versionNo, m_nLoopNo, "AdderNo");
  }
}

// Scans from the first row whatever the current position is. On success the set stands on the
// circuit, which InputTexts and the callers' address reads depend on; after a failure it stands on
// no circuit and must not be read.
bool CZQVwDevLoop::FindInput(int cktNo) {
  if (!m_pInputs || m_nInputCount == 0) return false;
  for (m_pInputs->MoveFirst(); !m_pInputs->IsEOF(); m_pInputs->MoveNext())
    if (m_pInputs->m_CktNo == cktNo) return true;
  return false;
}

// Works as FindInput does, on the output set. Callers pick the side from the row key, since a
// circuit number alone does not tell inputs from outputs.
bool CZQVwDevLoop::FindOutput(int cktNo) {
  if (!m_pOutputs || m_nOutputCount == 0) return false;
  for (m_pOutputs->MoveFirst(); !m_pOutputs->IsEOF(); m_pOutputs->MoveNext())
    if (m_pOutputs->m_CktNo == cktNo) return true;
  return false;
}

// ---------------------------------------------------------------- row texts

std::string CZQVwDevLoop::SensText(int devType, int v) {
  // What the stored number means depends on the device type: a circuit level, tenths of a
  // milliamp, a heat setting or a device level.
  switch (devType) {
    case 2304: case 2305: case 2312:
      // A level past the last (another program stored it) has no text, as
      // a device level past the last has none.
      if (!m_pCktLevels || v < 0 || v > CSetSYSCktLevels::kLastLevel) return "";
      return m_pCktLevels->GetLevelText(static_cast<uint8_t>(v));
    // 45 reads "4.5 mA" and 4 reads "0.4 mA".
    case 2317: return ZQFormat("%i.%i mA", v / 10, v % 10);
    case 2321: case 2324: case 2325:
      // The drop-down stores 10, 14 and 18 for these three texts. Whatever lies outside 10 to 17,
      // zero included, reads as the last one.
      if (v >= 10 && v <= 13) return "2.25% HOT";
      if (v >= 14 && v <= 17) return "2.5% MEDIUM";
      return "2.75% COLD";
    default:
      if (!m_pDevLevels || !m_pDevLevels->IsOpen()) return "";
      return m_pDevLevels->GetLevelText(devType, static_cast<uint8_t>(v));
  }
}

std::string CZQVwDevLoop::HardwiredAddress(int devAddr) {
  const std::string plain = std::to_string(devAddr);
  return m_pAdders ? m_pAdders->GetAdderAddress(m_nLoopNo, devAddr, plain) : plain;
}

// Reads the current row of m_pInputs, so a Find or a walk must have placed the set first. Cells
// that are not assigned stay blank.
std::vector<std::string> CZQVwDevLoop::InputTexts() {
  CSetInputCircuitsSYS& in = *m_pInputs;
  std::vector<std::string> t(ZQLoopCol::Count);
  const int devType = in.m_InputCircuitsDevType;
  const int addr = in.m_DevAddr;
  if (m_nLoopKind == 0)
    t[ZQLoopCol::Addr] = HardwiredAddress(addr);
  else if (devType == 265 || devType == 2062)
    t[ZQLoopCol::Addr] = ZQFormat("%i.%i", addr - 200, addr);
  else if (IsMultiPoint(devType))
    t[ZQLoopCol::Addr] = in.GetAddress(m_pPrimaries.get());
  else
    t[ZQLoopCol::Addr] = std::to_string(addr);
  t[ZQLoopCol::Node] = std::to_string(in.m_CPUNo);
  t[ZQLoopCol::Lp] = std::to_string(in.m_InputCircuitsLoopNo);
  t[ZQLoopCol::LpAddr] = std::to_string(addr);
  t[ZQLoopCol::CktNo] = std::to_string(in.m_CktNo);
  t[ZQLoopCol::Device] = in.m_SYSDevTypesTag;
  t[ZQLoopCol::Options] = OptionsText(devType, in.m_DevOptions);
  // A remote switch shows the name of its switch instead of its process type, and device type 267
  // leaves the cell blank.
  if (in.m_InputCircuitsProcessType == kRemoteSwitch)
    t[ZQLoopCol::Type] = in.m_SYSSwitchTypesTag;
  else if (devType != 267)
    t[ZQLoopCol::Type] = in.m_SYSProcTypesTag;
  // F1 marks the exception: the text appears when the circuit is not silenceable.
  if (!in.m_Silenceable) t[ZQLoopCol::F1] = Str(361);
  // With both options on, the positive alarm sequence wins the cell; an input outside the sequence
  // can still show its second stage here.
  if (m_options.posAlmSeqGlobal && in.m_PosAlmSeq)
    t[ZQLoopCol::F2] = Str(384);
  else if (m_options.twoStage && in.m_2ndStage)
    t[ZQLoopCol::F2] = Str(364);
  if (in.m_ClassA)
    t[ZQLoopCol::F3] = Str(3158);
  else if (in.m_RateOfRise)
    t[ZQLoopCol::F3] = Str(3091);
  if (in.m_LEDOff) t[ZQLoopCol::F4] = Str(397);
  if (in.m_Code != 0) t[ZQLoopCol::Code] = CSetInputCircuits::FormatCode(in.m_Code, in.m_CodeCycles);
  if (HasDevLevels(devType)) {
    t[ZQLoopCol::Sens] = SensText(devType, in.m_DaySens);
    if (m_options.autoAftHrs) t[ZQLoopCol::SensB] = SensText(devType, in.m_NightSens);
  }
  std::tie(t[ZQLoopCol::Tag1], t[ZQLoopCol::Tag2]) = ZQSplitTagLines(in.m_InputCircuitsTag);
  return t;
}

// The output counterpart of InputTexts: m_pOutputs must stand on the circuit.
std::vector<std::string> CZQVwDevLoop::OutputTexts() {
  CSetOutputCircuitsSYS& out = *m_pOutputs;
  std::vector<std::string> t(ZQLoopCol::Count);
  const int devType = out.m_OutputCircuitsDevType;
  const int addr = out.m_DevAddr;
  const int process = out.m_OutputCircuitsProcessType;
  if (m_nLoopKind == 0)
    t[ZQLoopCol::Addr] = HardwiredAddress(addr);
  else if (devType == 268)
    t[ZQLoopCol::Addr] = ZQFormat("%i.%i", addr - 100, addr);
  else if (IsMultiPoint(devType))
    t[ZQLoopCol::Addr] = out.GetAddress(m_pPrimaries.get());
  else
    t[ZQLoopCol::Addr] = ZQFormat("%i.1", addr);
  t[ZQLoopCol::Node] = std::to_string(out.m_CPUNo);
  t[ZQLoopCol::Lp] = std::to_string(out.m_OutputCircuitsLoopNo);
  t[ZQLoopCol::LpAddr] = std::to_string(addr);
  t[ZQLoopCol::CktNo] = std::to_string(out.m_CktNo);
  t[ZQLoopCol::Device] = out.m_SYSDevTypesTag;
  if (devType != 268) t[ZQLoopCol::Type] = out.m_SYSProcTypesTag;
  // FillRowCombo chooses between 360 and 361 by the same condition; if the two differ, the cell
  // and its drop-down show different texts.
  if (!out.m_Silenceable)
    t[ZQLoopCol::F1] = Str(process == 15 && m_nLoopKind != 4 && m_nLoopKind != 5 ? 360 : 361);
  if (out.m_NonCoded) t[ZQLoopCol::F2] = Str(362);
  if (out.m_ClassA)
    t[ZQLoopCol::F3] = Str(3158);
  else if (out.m_AuxReset)
    t[ZQLoopCol::F3] = Str(363);
  if (out.m_LEDOff) t[ZQLoopCol::F4] = Str(397);
  std::tie(t[ZQLoopCol::Tag1], t[ZQLoopCol::Tag2]) = ZQSplitTagLines(out.m_OutputCircuitsTag);
  // Written for every output; for products without delays AdjustColumns hides the column instead.
  t[ZQLoopCol::Delay] = std::to_string(out.m_Delay);
  return t;
}

// False when the circuit is not found, when its numbers give no key, or when its row is already
// there. On success the new row is the last one, which AddCircuitItems relies on.
bool CZQVwDevLoop::AppendCircuitRow(int cktNo, bool output, int image) {
  if (output ? !FindOutput(cktNo) : !FindInput(cktNo)) return false;
  const int addr = output ? m_pOutputs->m_DevAddr : m_pInputs->m_DevAddr;
  const std::optional<uint32_t> key = ZQEncodeLoopItem(
      {static_cast<uint32_t>(addr), m_nLoopNo, static_cast<uint32_t>(cktNo), output});
  if (!key) return false;
  // A circuit the list already shows keeps its one row.
  if (List().FindItemData(*key) >= 0) return false;
  List().InsertRow(-1, *key, output ? OutputTexts() : InputTexts(), image);
  return true;
}

// The circuit is found by side and number, because the address in the old key may be out of date.
// If circuit 12 moved from address 5 to 7, it is found by 12 and its key is built again with 7. A
// row whose circuit is gone is left untouched.
bool CZQVwDevLoop::RefillRow(int row) {
  const SZQLoopItem item = ZQDecodeLoopItem(List().GetRow(row).data);
  const int cktNo = static_cast<int>(item.cktNo);
  if (item.output ? !FindOutput(cktNo) : !FindInput(cktNo)) return false;
  const int addr = item.output ? m_pOutputs->m_DevAddr : m_pInputs->m_DevAddr;
  const std::optional<uint32_t> key =
      ZQEncodeLoopItem({static_cast<uint32_t>(addr), m_nLoopNo, item.cktNo, item.output});
  if (!key) return false;
  ZQListRow& r = List().GetRow(row);
  r.data = *key;
  r.texts = item.output ? OutputTexts() : InputTexts();
  return true;
}

// ---------------------------------------------------------------- filling

void CZQVwDevLoop::AddVersionRows(const SZQJobVersionKey&, int image) {
  // The rows of the node being read (the partner on the compared side).
  OpenRecordSets();
  if (!m_pInputs) return;
  // The primaries of the loop's points are read once for the fill.
  m_pPrimaries = std::make_unique<CZQDevicePrimaries>(m_pInputs->GetZQDatabase());
  // Walks one set by its own position. AppendCircuitRow is no substitute, as its search would
  // start again from the first row for each circuit.
  auto append = [&](bool output) {
    for (output ? m_pOutputs->MoveFirst() : m_pInputs->MoveFirst();
         output ? !m_pOutputs->IsEOF() : !m_pInputs->IsEOF();
         output ? m_pOutputs->MoveNext() : m_pInputs->MoveNext()) {
      const int addr = output ? m_pOutputs->m_DevAddr : m_pInputs->m_DevAddr;
      const int cktNo = output ? m_pOutputs->m_CktNo : m_pInputs->m_CktNo;
      const std::optional<uint32_t> key = ZQEncodeLoopItem(
          {static_cast<uint32_t>(addr), m_nLoopNo, static_cast<uint32_t>(cktNo), output});
      if (!key) continue;
      List().InsertRow(-1, *key, output ? OutputTexts() : InputTexts(), image);
    }
  };
  if (m_nInputCount) append(false);
  if (m_nOutputCount) append(true);
  // The primaries describe the loop as it was at this fill. Rows appended or refilled later get
  // their addresses with a null pointer here.
  m_pPrimaries.reset();
}

// The pane and the progress window are stored before FillList so that CompareDetails has them if
// the fill compares two versions. Columns and sort order are also settled before rows arrive.
void CZQVwDevLoop::InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) {
  SetCorrsPane(pane);
  NoteShown();
  m_pProgress = progress;
  AdjustColumns();
  // Remembered sort columns ascending.
  const int keep[4] = {-1, -1, -1, -1};
  List().Sort(keep, false);
  FillList();
  SelectOnly(0);
}

void CZQVwDevLoop::AdjustColumns() {
  const SZQLoopOptions o = ReadOptions();
  CZQListModel& list = List();
  using namespace ZQLoopCol;
  // A coded system alone is enough to show F2, because outputs keep their non-coded flag there.
  list.HideColumn(F2, !(o.jobOpen && (o.twoStage || o.codedSystem || o.posAlmSeqGlobal)));
  list.HideColumn(Code, !(o.jobOpen && o.codedSystem));
  list.HideColumn(Delay, !o.IsProduct1To6());
  // Later calls override earlier ones: F4 is shown here and hidden again below for hardwired
  // loops, and the block for job 0 has the last word.
  list.HideColumn(F4, false);
  const CZQNodeLoop* node = dynamic_cast<const CZQNodeLoop*>(GetNode());
  const bool hardwired = node && CZQNodeLoop::IsHardwiredType(node->GetLoopType());
  list.HideColumn(Sens, hardwired);
  list.HideColumn(F4, hardwired);
  list.HideColumn(SensB, hardwired || !o.autoAftHrs);
  // Leaves address, loop, device, type and the two tag lines. The second line hides a range of
  // columns, so a column placed between F1 and SensB in the enum is hidden too.
  if (o.IsJob0()) {
    for (int c : {Node, LpAddr, CktNo, Options, Delay}) list.HideColumn(c, true);
    for (int c = F1; c <= SensB; ++c) list.HideColumn(c, true);
  }
}

// ---------------------------------------------------------------- rules

namespace {
// The loop kinds the Add command has a dialog for: circuit adders on the
// hardwired loops (0, 5), devices on the addressable ones (1, 4, 7, 8). A loop
// of another kind (the conventional zones, 3, of a job from an earlier release)
// offers no Add.
bool HasAddDialog(uint8_t kind) {
  return kind == 0 || kind == 1 || kind == 4 || kind == 5 || kind == 7 || kind == 8;
}
}  // namespace

// Kind 5 is refused by its own test, although HasAddDialog accepts it.
bool CZQVwDevLoop::CanAdd() const {
  const SZQLoopOptions o = ReadOptions();
  const CZQNodeLoop* node = dynamic_cast<const CZQNodeLoop*>(GetNode());
  if (!node || o.IsJob0() || node->GetLoopType() == 5 || !HasAddDialog(node->GetLoopType())) return false;
  // With system type 1 the loops numbered 0 and 1 take no circuit adders; loop 2 is the first that
  // does.
  if (node->GetLoopType() == 0 && o.systemType == 1) return node->GetLoopNo() >= 2;
  return true;
}

// Wider than CanAdd: a loop of kind 3 offers no Add, but its circuits can be deleted.
bool CZQVwDevLoop::CanDelete() const {
  const CZQNodeLoop* node = dynamic_cast<const CZQNodeLoop*>(GetNode());
  return node && !ReadOptions().IsJob0() && node->GetLoopType() != 5;
}

bool CZQVwDevLoop::IsPrintedWithCorrs(int report, uint32_t key) const {
  const bool output = ZQDecodeLoopItem(key).output;
  if (report == ZQCorrReport::OutputsWithInputs) return output;
  if (report == ZQCorrReport::InputsWithOutputs) return !output;
  return false;
}

// Inputs come before outputs, then loop, then address. A device whose circuit was renumbered
// between the versions therefore still pairs with itself.
int CZQVwDevLoop::CompareKeys(uint32_t a, uint32_t b) const {
  // The same side, loop and address: the circuit number does not count.
  const SZQLoopItem x = ZQDecodeLoopItem(a), y = ZQDecodeLoopItem(b);
  if (x.output != y.output) return x.output ? 1 : -1;
  if (x.loop != y.loop) return x.loop < y.loop ? -1 : 1;
  if (x.address != y.address) return x.address < y.address ? -1 : 1;
  return 0;
}

// Decides whether two paired rows differ in their correlations: 1 when they do, 0 when they match
// or there is no pane. The progress text is put back afterwards, since each call builds its text
// around the one it finds.
int CZQVwDevLoop::CompareDetails(uint32_t a, uint32_t b) const {
  IZQCorrsPane* pane = GetCorrsPane();
  if (!pane) return 0;
  std::string previous;
  if (m_pProgress) {
    previous = m_pProgress->GetText();
    m_pProgress->SetText(
        ZQFormat(ZQLoadString(3077).c_str(), previous.c_str(), static_cast<int>(ZQDecodeLoopItem(a).address)));
    m_pProgress->Step(0);
  }
  const bool differ = !pane->CompareCorrs(m_nKind, a, b);
  if (m_pProgress) m_pProgress->SetText(previous);
  return differ ? 1 : 0;
}

// Turns the key of a row into the key of the same device in the compared job, looking it up by
// side, loop and address. An output at address 12 that is circuit 30 here and 34 there comes back
// with 34. When the lookup fails the key is returned unchanged.
uint32_t CZQVwDevLoop::GetBack2ndaryData(uint32_t key) const {
  IZQNodeDocument* doc = GetDocument();
  if (!doc) return key;
  const SZQJobVersionKey compared = doc->GetJobVersion(true);
  const SZQLoopItem item = ZQDecodeLoopItem(key);
  const std::string at = ZQFormat("[%s].[DevAddr] = %i", item.output ? "OutputCircuits" : "InputCircuits",
                                  static_cast<int>(item.address));
  int cktNo = -1;
  if (item.output) {
    CSetOutputCircuitsSYS set;
    if (set.OpenLoop(compared.jobID, compared.versionNo, static_cast<uint8_t>(item.loop), "", at)) cktNo = set.m_CktNo;
  } else {
    CSetInputCircuitsSYS set;
    if (set.OpenLoop(compared.jobID, compared.versionNo, static_cast<uint8_t>(item.loop), "", at)) cktNo = set.m_CktNo;
  }
  ZQASSERT(cktNo >= 0);
  if (cktNo < 0) return key;
  if (static_cast<uint32_t>(cktNo) != item.cktNo)
    theApp.Trace("CZQVwDevLoop::GetBack2ndaryData Loop %i / DevAddr %i ckt has changed from %i to %i\n",
                 static_cast<int>(item.loop), static_cast<int>(item.address), static_cast<int>(item.cktNo), cktNo);
  SZQLoopItem back = item;
  back.cktNo = static_cast<uint32_t>(cktNo);
  return ZQEncodeLoopItem(back).value_or(key);
}

// ---------------------------------------------------------------- add and delete

void CZQVwDevLoop::AddItems() {
  IZQNodeDocument* doc = GetDocument();
  CZQNodeLoop* node = dynamic_cast<CZQNodeLoop*>(GetNode());
  if (!doc || !node || !CanAdd() || !doc->CheckEditable()) return;
  // Without a registered dialog the command does nothing. The flag asks for circuit adders instead
  // of devices.
  if (AddDialogRunner()) AddDialogRunner()(*this, CZQNodeLoop::IsHardwiredType(node->GetLoopType()));
}

void CZQVwDevLoop::AddCircuitItems(const std::vector<int>& cktNos, bool outputs) {
  if (cktNos.empty()) return;
  LockRedraw(true);
  // After a compare fill GetLoopNode would still answer with the partner, and the sets would be
  // reopened on the compared job.
  SetCompareFill(false);
  m_options = ReadOptions();
  // The open sets were read before the dialog added its circuits, so the search below would not
  // find them.
  ReopenCircuits();
  uint32_t last = 0;
  bool any = false;
  for (int cktNo : cktNos) {
    if (AppendCircuitRow(cktNo, outputs, ZQImgNone)) {
      // The key is kept, not the row number, because the sort below moves the rows.
      last = List().GetRow(List().GetRowCount() - 1).data;
      any = true;
    }
  }
  List().SortByColumn(0, false);
  if (any) {
    const int row = List().FindItemData(last);
    if (row >= 0) {
      // Leaves two rows visible above the selected one: row 10 scrolls to 8, row 1 to 0.
      m_nScrollRow = std::max(0, row - 2);
      List().SelectItem(row, true, m_nScrollRow);
    }
  }
  LockRedraw(false);
}

void CZQVwDevLoop::DeleteItems() {
  IZQNodeDocument* doc = GetDocument();
  CZQNodeLoop* node = dynamic_cast<CZQNodeLoop*>(GetNode());
  if (!doc || !node || !CanDelete() || !doc->CheckEditable()) return;
  const bool hardwired = node->GetLoopType() == 0;
  if (theApp.MessageBoxId(hardwired ? 749 : 746, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return;
  const std::vector<uint32_t> keys = SelectedKeys();
  if (keys.empty()) return;
  // Remembered by position, as the selected rows themselves will be gone.
  const int first = std::max(0, FirstSelectedRow());
  std::unique_ptr<CZQDlgAbort> progress = ZQDeleteProgress(keys.size(), GetProgressParent());
  CZQNodeLoop::SCopiedCircuits copied;
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    std::vector<uint32_t> adders;
    // The adders and the clipboard's circuits are collected before anything is deleted, while the
    // numbers still mean the same circuits; ForgetStaleCopies compares against them afterwards.
    if (node->IsHardwired()) node->CollectAdders(keys, adders);
    copied = node->CopiedCircuits(adders);
    node->DeleteCircuits(keys, progress.get());
    trans.Commit();
  } catch (const CZQError& e) {
    // The progress window closes before the error is shown, and the list is then filled from what
    // the database holds. If the old position is past the end, the last row is selected.
    progress.reset();
    e.ReportError();
    FillList();
    SelectOnly(first < List().GetRowCount() ? first : List().GetRowCount() - 1);
    return;
  }
  // Circuits on the clipboard that were deleted, or moved down after a
  // deleted adder, can no longer be pasted.
  node->ForgetStaleCopies(copied);
  progress.reset();
  // The circuits after the deleted ones were renumbered: fill again.
  Reselect(first);
  if (List().GetRowCount() > 0) SelectChanged();
}

std::unique_ptr<CZQVwBase> ZQMakeVwDevLoop(CZQNodeBase&) { return std::make_unique<CZQVwDevLoop>(); }
