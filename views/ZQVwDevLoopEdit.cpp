// The in-place editing of the loop list: which cells may be edited, what
// their drop-down lists offer, and how a chosen value is stored. An edit
// keeps the loop consistent: moving a device moves its partner and its
// sub-circuits, a new device type or Class A/B option adds or removes the
// companion circuits (with their correlations), and a new process type is
// refused while correlations forbid it and drops those that no longer fit.
#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetAdvProperties.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetManCtrlCkts.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSCktLevels.h"
#include "database/recordsets/SetSYSDevLevels.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/SetSYSProcTypes.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/SetSYSSwitchTypesProd.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoRecordset.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQErrorCodes.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQTagLines.h"
#include "views/ZQVwDevLoop.h"
#include "database/recordsets/ZQShownGate.h"

namespace {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

// Positional like the column table: entry n is the kind of editor for column n of ZQLoopCol.
// Whether a given row's cell may be edited is decided in IsItemEditable. The upper 16 bits of the
// Delay entry hold 9995, the same limit as kMaxDelay, so the two change together.
const CellEditInfo kEdits[ZQLoopCol::Count] = {
    {ZQCellCombo, 0},  // Addr
    {ZQCellNone, 0},   // Node
    {ZQCellNone, 0},   // Lp
    {ZQCellNone, 0},   // Lp Addr
    {ZQCellNone, 0},   // CktNo
    {ZQCellCombo, 0},  // Device
    {ZQCellCombo, 0},  // Options
    {ZQCellCombo, 0},  // Type
    {ZQCellCombo, 0},  // F1
    {ZQCellCombo, 0},  // F2
    {ZQCellCombo, 0},  // F3
    {ZQCellCombo, 0},  // F4
    {ZQCellCode, 3067},
    {ZQCellCombo, 0},  // Sens
    {ZQCellCombo, 0},  // Sens B
    {ZQCellText, 20},  // Tag (Line1)
    {ZQCellText, 20},  // Tag (Line2)
    {ZQCellNumber, (9995 << 16) | (5 << 8)},
};

// Refusals of the stores ("This circuit has proving correlations..." and
// the others), texts 1000 + code of the string table.
constexpr int kErrProving = 327;
constexpr int kErrDelayRange = 359;
constexpr int kErrBypassGroup = 360;
constexpr int kErrHazardZone = 361;
constexpr int kErrHazRelease = 362;
// Thrown by StoreType when a circuit is to get a process type that allows no correlations: the
// first for an output that still has an input, the second for an input that still has an output,
// the third for an output tied to a status. The argument names the item found.
constexpr int kErrIptCorrelated = 486;
constexpr int kErrOptCorrelated = 487;
constexpr int kErrStatusCorrelated = 488;

// The highest delay accepted, itself included; it fits the 16-bit field it is stored in.
constexpr int kMaxDelay = 9995;
constexpr int kRemoteSwitch = 8;

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Where a device type's Sens list comes from: the device types of one group
// share one list (negative: circuit levels, milliamps, heat); the others
// look up the device levels of their type (265 as 264, 2062 as 2048).
int SensGroupOf(int devType) {
  // The result is only compared for equality, to see whether several selected rows can share one
  // list. Negative numbers cannot collide with a device type.
  if (In(devType, {2304, 2305, 2312})) return -1;
  if (devType == 2317) return -2;
  if (In(devType, {2321, 2324, 2325})) return -3;
  return devType == 265 ? 264 : devType == 2062 ? 2048 : devType;
}

// The output sub-circuits of a dual module. Which of the three it is also sets the option of its
// module: see StoreDevice.
bool IsPointSubType(int t) { return InRange(t, 2318, 2320); }
// Types whose sub-circuits, on either side, name them by address; StoreAddress has to correct that
// reference when such a device moves.
bool IsDualSubPrimary(int t) {
  return InRange(t, 2304, 2306) || InRange(t, 2312, 2314) || t == 2321 || InRange(t, 2324, 2326);
}
// Types that own an extra input of type 2323. StoreDevice creates it when a device becomes one of
// these and deletes it when it stops being one. Each of them is also in IsDualSubPrimary.
bool HasHeatCompanion(int t) { return In(t, {2305, 2312, 2324, 2325}); }

// The rows of one loop of a job version, addressed by side and address.
class CLoopRows {
 public:
  CLoopRows(const SZQJobVersionKey& v, uint8_t loop) : m_v(v), m_loop(loop) {}

  static const char* Table(bool output) { return output ? "[OutputCircuits]" : "[InputCircuits]"; }
  // Limits a statement to this one loop. Callers put their own conditions after it with AND.
  std::string Where() const {
    return ZQFormat("JobID = %i AND VersionNo = %i AND LoopNo = %i", m_v.jobID, m_v.versionNo, m_loop);
  }
  int Exec(const std::string& sql) { return Db().Execute(sql); }
  // A null result becomes `none`. With the default of -1, reading PrimDevAddr cannot tell a
  // circuit that is not there from one that names no other.
  long long Value(const std::string& sql, long long none = -1) {
    const CDaoVariant v = Db().GetValue(sql);
    return v.IsNull() ? none : v.AsInt();
  }
  // A column of the circuit at the address; -1 when there is none.
  long long At(bool output, int addr, const char* column) {
    return Value(ZQFormat("SELECT [%s] FROM %s WHERE %s AND DevAddr = %i", column, Table(output), Where().c_str(), addr));
  }
  // Writes straight to the table, past any open record set. Code that is editing the same circuit
  // must finish its Update before calling this. An address without a circuit changes nothing.
  void Set(bool output, int addr, const char* column, int value) {
    Exec(ZQFormat("UPDATE %s SET [%s] = %i WHERE %s AND DevAddr = %i", Table(output), column, value, Where().c_str(),
                  addr));
  }
  // The address of the first circuit naming `prim` (of a type in the range); -1 when none.
  int Naming(bool output, int prim, int typeLo = -1, int typeHi = -1) {
    // With the default limits any device type counts. The lowest address comes first, so repeated
    // calls with a Delete between them work through the sub-circuits in order.
    std::string sql = ZQFormat("SELECT DevAddr FROM %s WHERE %s AND PrimDevAddr = %i", Table(output),
                               Where().c_str(), prim);
    if (typeLo >= 0) sql += ZQFormat(" AND DevType BETWEEN %i AND %i", typeLo, typeHi);
    return static_cast<int>(Value(sql + " ORDER BY DevAddr LIMIT 1"));
  }
  // Deletes the circuit at the address with everything that names it.
  void Delete(bool output, int addr) {
    // The deletion goes by circuit number, so the address is translated first. An empty address is
    // accepted and nothing happens.
    const long long ckt = At(output, addr, "CktNo");
    if (ckt < 0) return;
    if (output)
      CSetOutputCircuits::DeleteCircuit(m_v.jobID, m_v.versionNo, static_cast<int16_t>(ckt));
    else
      CSetInputCircuits::DeleteCircuit(m_v.jobID, m_v.versionNo, static_cast<int16_t>(ckt));
  }
  const SZQJobVersionKey& Version() const { return m_v; }

 private:
  static CDaoDatabase& Db() { return *theApp.GetDatabase(); }
  SZQJobVersionKey m_v;
  uint8_t m_loop;
};

// Serves mainly as a test for existence: a result of 0 or more means a row was found, -1 means
// none. The filter is placed in the statement as it stands, so callers build it from numbers.
// Asking StatusCorrs for "Status = 8 AND OptCkt = 12" gives 8 when that correlation exists.
long long VersionValue(const SZQJobVersionKey& v, const std::string& table, const std::string& column,
                       const std::string& filter) {
  const CDaoVariant value = theApp.GetDatabase()->GetValue(ZQFormat(
      "SELECT [%s] FROM [%s] WHERE JobID = %i AND VersionNo = %i AND %s LIMIT 1", column.c_str(), table.c_str(),
      v.jobID, v.versionNo, filter.c_str()));
  return value.IsNull() ? -1 : value.AsInt();
}

// Status correlations 8 and 10 of a signal output outside every output zone;
// one that is already there is kept, not added twice.
void AddSignalStatusCorrs(const SZQJobVersionKey& v, int cktNo) {
  // One zone correlation is enough to leave the output without both statuses.
  if (VersionValue(v, "OptZnCorrs", "OptCkt", ZQFormat("OptCkt = %i", cktNo)) >= 0) return;
  // Each status is checked by itself, so an output that has 8 but not 10 gets just the second.
  for (uint8_t s : {uint8_t{8}, uint8_t{10}}) {
    if (VersionValue(v, "StatusCorrs", "Status", ZQFormat("Status = %i AND OptCkt = %i", s, cktNo)) >= 0) continue;
    CSetStatusCorrs status;
    status.OpenVersion(v.jobID, v.versionNo);
    status.AddCorrelation(s, static_cast<int16_t>(cktNo));
  }
}

}  // namespace

// The circuit of an edited row, read from the open job version.
struct CZQVwDevLoop::SEditRow {
  bool output = false;
  int cktNo = 0;
  int devAddr = 0;
  int devType = 0;
  int processType = 0;
  // Filled for inputs only; an output keeps 0.
  int remoteSw = 0;
  // For a sub-circuit, the address of its module; for a module, the address of its first
  // sub-circuit, as StoreDevice and StoreOptions write it; -1 when it names none.
  int primDevAddr = -1;
  int devOptions = 0;
  SZQJobVersionKey version;
};

bool CZQVwDevLoop::IsPASCapable(int devType, int processType) {
  // StoreType keeps to the same rule: it clears the sequence flag when an input gets a process
  // type other than 0 or 1.
  if (processType != 0 && processType != 1) return false;
  return InRange(devType, 257, 260) || devType == 264 || devType == 265 || InRange(devType, 1537, 1540) ||
         InRange(devType, 2048, 2054) || devType == 2059 || devType == 2062 || InRange(devType, 2304, 2306) ||
         InRange(devType, 2312, 2314) || devType == 2321 || devType == 2324 || devType == 2325;
}

const CellEditInfo* CZQVwDevLoop::GetEditInfo() const { return kEdits; }

// Reads the circuit by its number from the open version, not from the row's texts, so a change
// made since the list was filled is noticed. False when the row is out of range or the circuit no
// longer exists; callers answer that with RefuseGoneCircuit.
bool CZQVwDevLoop::ReadEditRow(int item, SEditRow& row) {
  if (item < 0 || item >= List().GetRowCount()) return false;
  const SZQLoopItem key = ZQDecodeLoopItem(List().GetRow(item).data);
  row.output = key.output;
  row.cktNo = static_cast<int>(key.cktNo);
  row.version = CZQNodeBase::OpenVersion();
  const std::string filter = ZQFormat("CktNo = %i", row.cktNo);
  if (row.output) {
    CSetOutputCircuits out;
    if (!out.OpenVersion(row.version.jobID, row.version.versionNo, "", filter)) return false;
    row.devAddr = out.m_DevAddr;
    row.devType = out.m_DevType;
    row.processType = out.m_ProcessType;
    row.primDevAddr = out.m_PrimDevAddr;
    row.devOptions = out.m_DevOptions;
  } else {
    CSetInputCircuits in;
    if (!in.OpenVersion(row.version.jobID, row.version.versionNo, "", filter)) return false;
    row.devAddr = in.m_DevAddr;
    row.devType = in.m_DevType;
    row.processType = in.m_ProcessType;
    row.remoteSw = in.m_RemoteSw;
    row.primDevAddr = in.m_PrimDevAddr;
    row.devOptions = in.m_DevOptions;
  }
  return true;
}

// ---------------------------------------------------------------- editability

bool CZQVwDevLoop::IsF3Editable(const SEditRow& row, std::string* text) const {
  // `id` carries three meanings: -1 means the cell cannot be edited, 0 means it can but its entry
  // has no text, and any other value is the string to offer. An output of process type 15 on a
  // loop of kind 1 gets 363, while an input of type 2055 on kind 8 gets 0.
  const int kind = m_nLoopKind;
  const int t = row.devType;
  int id = -1;
  if (!row.output) {
    if (t == 1539)
      id = 3091;
    else if (kind == 4 && (t == 1541 || t == 1542))
      id = 3158;
    else if (In(kind, {0, 1, 5, 7}) && (t == 2055 || t == 2059))
      id = 3158;
    else if (kind == 8 && (t == 2055 || t == 2059))
      id = 0;
  } else {
    if (row.processType == 15 && In(kind, {0, 1, 7, 8}))
      id = 363;
    else if (kind == 4)
      id = 3158;
    else if (t == 2055 || t == 2059)
      id = In(kind, {0, 1, 7, 8}) ? 363 : kind == 5 ? 3158 : -1;
  }
  if (id < 0) return false;
  if (text) *text = id == 0 ? std::string() : ZQLoadString(id);
  return true;
}

// The field an F3 edit stores into.
namespace {
enum class EF3Field { RateOfRise, ClassA, AuxReset };
// Assumes that IsF3Editable has accepted the row. It does not test whether F3 applies at all, and
// answers ClassA for what it does not recognise.
EF3Field F3Field(bool output, int kind, int devType, int processType) {
  if (!output) return devType == 1539 ? EF3Field::RateOfRise : EF3Field::ClassA;
  if (processType == 15 && In(kind, {0, 1, 7, 8})) return EF3Field::AuxReset;
  return EF3Field::ClassA;
}
}  // namespace

namespace {

// The circuit of a row the list showed is gone, or no longer what the row
// showed: another program deleted, renumbered or changed it since the fill.
[[noreturn]] void RefuseGoneCircuit(const CZQListModel& list, int item) {
  // A row number outside the list is decoded from key 0, so the refusal can still be worded. The
  // function always ends in the throw.
  const uint32_t data = item >= 0 && item < list.GetRowCount() ? list.GetRow(item).data : 0;
  const SZQLoopItem key = ZQDecodeLoopItem(data);
  throw CZQShownGate::Refusal(ZQFormat("%s circuit %i", key.output ? "Output" : "Input", static_cast<int>(key.cktNo)));
}

}  // namespace

bool CZQVwDevLoop::IsItemEditable(int item, int column) {
  IZQNodeDocument* doc = GetDocument();
  // Rows of differences mode may stand for circuits of the compared job,
  // whose numbers name other circuits in the open one.
  if (!doc || IsDiffMode() || !doc->CheckEditable()) return false;
  SEditRow row;
  // A vanished circuit is an exception, not a plain "not editable", so the user learns why the
  // cell does not open.
  if (!ReadEditRow(item, row)) RefuseGoneCircuit(List(), item);
  const SZQLoopOptions o = ReadOptions();
  const int t = row.devType;
  using namespace ZQLoopCol;
  switch (column) {
    case Addr:
      // The types listed are sub-circuits, which the stores place at high addresses themselves;
      // they do not move by hand. Loops of kind 0 and 5 offer no change of address.
      return !o.IsJob0() && m_nLoopKind != 0 && m_nLoopKind != 5 && !In(t, {2311, 2318, 2319, 2320, 2322, 2323});
    case Device:
      return !o.IsJob0() && (InRange(t, 2304, 2306) || InRange(t, 2312, 2314) || InRange(t, 2318, 2321) ||
                             InRange(t, 2324, 2326));
    case Options: return In(t, {2309, 2310, 2315});
    case F1: return row.output || row.processType != kRemoteSwitch;
    case F2:
      // For an output F2 is the non-coded flag, which means something only in a coded system.
      if (row.output) return o.codedSystem;
      // An input's F2 stores its second stage or its positive alarm
      // sequence: a coded system alone gives it nothing to store.
      if (row.processType == kRemoteSwitch || !(o.twoStage || o.posAlmSeqGlobal)) return false;
      // With the global positive alarm sequence on, only devices that can take part are editable
      // here, even when the two-stage option is on as well.
      return !o.posAlmSeqGlobal || IsPASCapable(t, row.processType);
    case F3: return IsF3Editable(row, nullptr);
    case Code: return !row.output && row.processType != kRemoteSwitch && o.codedSystem;
    case Sens:
    case SensB: {
      if (row.output) return false;
      if (column == SensB && !o.autoAftHrs) return false;
      // These types do not depend on levels stored under their own number: their lists are circuit
      // levels, milliamps or heat settings, or, for 265 and 2062, the levels of another type. The
      // search below would judge them wrongly.
      if (In(t, {265, 2062, 2304, 2305, 2312, 2317, 2321, 2324, 2325})) return true;
      if (!m_pDevLevels || !m_pDevLevels->IsOpen()) return false;
      // One level with a value other than 0 is enough.
      for (int level = 0; level < 40; ++level)
        if (m_pDevLevels->GetLevelValue(t, static_cast<uint8_t>(level)) != 0) return true;
      return false;
    }
    // Process type 12 takes no delay. The products are the same ones for which AdjustColumns shows
    // the column.
    case Delay: return row.output && row.processType != 12 && o.IsProduct1To6();
    default: return CZQVwBaseList::IsItemEditable(item, column);
  }
}

// ---------------------------------------------------------------- drop-down lists

void CZQVwDevLoop::FillTypeCombo(const SEditRow& row, Entries& entries) {
  CSetSYSProcTypes types;
  types.m_strSort = "Tag";
  if (row.output) {
    // Type 12 is offered to device types 262 and 2060 only. StoreDevice guards the other direction
    // and refuses to turn an output of type 12 into another device.
    types.m_strFilter = "Output = 1";
    if (types.OpenFiltered())
      for (; !types.IsEOF(); types.MoveNext())
        if (types.m_ProcessType != 12 || row.devType == 262 || row.devType == 2060)
          entries.push_back({types.m_Tag, types.m_ProcessType});
    return;
  }
  // Holds the process types that are left out, not those offered.
  std::vector<int> out;
  bool switches = false;
  const int t = row.devType;
  switch (m_nLoopKind) {
    case 0: switches = true; break;
    case 1: case 7: case 8:
      if (In(t, {261, 2306, 2309, 2310, 2311, 2313, 2314, 2315}) || InRange(t, 2055, 2059)) {
        // An input of type 2306 on a loop of kind 1 is offered neither 11, 16 nor 0, but gets the
        // switches. The branch below works the other way: 5 is dropped, no switches are added, and
        // 0 stays unless the device is type 260.
        out = {11, 16, 0};
        switches = true;
      } else {
        out = {11, 16, 5};
        if (t == 260) out.push_back(0);
      }
      break;
    case 4:
      if (t == 1541 || t == 1542) {
        out = {0, 2};
        switches = true;
      } else {
        out = {5, 2};
        if (t == 1539) out.push_back(0);
      }
      break;
    default: break;  // kind 5: every input type
  }
  const SZQLoopOptions o = ReadOptions();
  // Process types 9 and 10 need both a device that can be a switch and product type 2 or 3.
  const bool switchProduct = switches && (o.productType == 2 || o.productType == 3);
  types.m_strFilter = "Output = 0";
  if (types.OpenFiltered())
    for (; !types.IsEOF(); types.MoveNext()) {
      const int p = types.m_ProcessType;
      // The remote switch type is skipped as such, because each switch gets an entry of its own
      // below.
      if (p == kRemoteSwitch || std::find(out.begin(), out.end(), p) != out.end()) continue;
      if ((p == 9 || p == 10) && !switchProduct) continue;
      entries.push_back({types.m_Tag, static_cast<uint32_t>(p)});
    }
  // The switch number is packed above the process type: switch 3 becomes 3 * 65536 + 8 = 196616.
  // StoreType takes the two apart again.
  if (switches) {
    CSetSYSSwitchTypesProd sw;
    sw.m_strFilter = ZQFormat("SYSSwitchTypes.SwType = 64 AND SYSProdSwitchTypes.ProductType = %d ", o.productType);
    sw.m_strSort = "SYSSwitchTypes.Tag";
    if (sw.OpenFiltered())
      for (; !sw.IsEOF(); sw.MoveNext())
        entries.push_back({sw.m_Tag, (static_cast<uint32_t>(sw.m_SYSProdSwitchTypesSwitch) << 16) | 8u});
  }
}

void CZQVwDevLoop::FillSensCombo(const SEditRow& row, bool, Entries& entries) {
  const int t = row.devType;
  if (In(t, {2304, 2305, 2312})) {
    CSetSYSCktLevels levels;
    levels.OpenByValue();
    // Neighbouring levels of equal value are offered once, under the lowest of them: if 10 to 13
    // share a value, one entry with level 10 stands for all four.
    int previous = -1;
    for (int level = 10; level <= 29; ++level) {
      const int value = levels.GetValue(static_cast<uint8_t>(level));
      if (value != previous) entries.push_back({levels.GetLevelText(static_cast<uint8_t>(level)), level});
      previous = value;
    }
    return;
  }
  if (t == 2317) {
    // 0.4 to 24.9 mA in steps of a tenth, stored in the unit that SensText prints.
    for (int i = 4; i <= 249; ++i) entries.push_back({ZQFormat("%i.%i mA", i / 10, i % 10), static_cast<uint32_t>(i)});
    return;
  }
  if (In(t, {2321, 2324, 2325})) {
    // Each number is one that SensText reads back as the same text: 10 opens the band up to 13, 14
    // the band up to 17, and 18 falls to the rest.
    entries = {{"2.25% HOT", 10}, {"2.5% MEDIUM", 14}, {"2.75% COLD", 18}};
    return;
  }
  if (!m_pDevLevels || !m_pDevLevels->IsOpen()) return;
  // Values come from the related type, as in SensGroupOf, while the text is still asked for the
  // device's own type.
  const int looked = t == 265 ? 264 : t == 2062 ? 2048 : t;
  int previous = -1;
  for (int level = 10; level <= 29; ++level) {
    const int value = m_pDevLevels->GetLevelValue(looked, static_cast<uint8_t>(level));
    theApp.Trace("DevTyp %d\n", looked & 0xFF);
    theApp.Trace("Level %x / Value %d\n", level, value);
    if (value != previous)
      entries.push_back({m_pDevLevels->GetLevelText(t, static_cast<uint8_t>(level)), static_cast<uint32_t>(level)});
    previous = value;
  }
}

// Starts from the clicked row's own list and narrows it when that row is one of several selected.
// Address and sensitivity are left as they are, because FillRowCombo deals with several rows
// itself there.
int CZQVwDevLoop::FillCombo(int item, int column, Entries& entries) {
  const int count = FillRowCombo(item, column, entries);
  const std::vector<int> selected = List().GetSelectedRows();
  if (count <= 0 || selected.size() < 2 || std::find(selected.begin(), selected.end(), item) == selected.end() ||
      column == ZQLoopCol::Addr || column == ZQLoopCol::Sens || column == ZQLoopCol::SensB)
    return count;
  // Several rows edited together: only what every row can take is offered.
  for (int other : selected) {
    if (other == item) continue;
    // An entry survives only if the other row offers the same text with the same value. A row that
    // offers nothing empties the choice altogether.
    Entries fits;
    if (FillRowCombo(other, column, fits) <= 0) return 0;
    std::erase_if(entries, [&](const auto& e) { return std::find(fits.begin(), fits.end(), e) == fits.end(); });
  }
  return static_cast<int>(entries.size());
}

// Returns the number of entries; 0 means the cell has no list for this row. FillCombo also calls
// it for the other selected rows, so it must work for any row, not just the clicked one.
int CZQVwDevLoop::FillRowCombo(int item, int column, Entries& entries) {
  entries.clear();
  SEditRow row;
  if (!ReadEditRow(item, row)) RefuseGoneCircuit(List(), item);
  const SZQLoopOptions o = ReadOptions();
  const std::vector<int> selected = List().GetSelectedRows();
  // A selection counts only when the edited row belongs to it.
  const bool several = selected.size() > 1 && std::find(selected.begin(), selected.end(), item) != selected.end();
  using namespace ZQLoopCol;
  switch (column) {
    case Addr: {
      // Two devices cannot be given the same address in one edit.
      if (several) return 0;
      CZQNodeLoop* node = dynamic_cast<CZQNodeLoop*>(GetNode());
      if (!node) return 0;
      CLoopRows rows(row.version, m_nLoopNo);
      // A device with a companion needs both addresses free. The offsets are those StoreAddress
      // uses to move the companion: a 264 at address 5 is paired when a 265 sits at 205, and a
      // 2057 when a 2058 sits at the next address.
      bool paired = false;
      if (!row.output) {
        if (row.devType == 267) paired = true;
        if (row.devType == 264) paired = rows.At(false, row.devAddr + 200, "DevType") == 265;
        if (row.devType == 2048) paired = rows.At(false, row.devAddr + 200, "DevType") == 2062;
        if (row.devType == 2057) paired = rows.At(false, row.devAddr + 1, "DevType") == 2058;
      }
      std::vector<uint16_t> free;
      node->FindFreeAddresses(m_nLoopNo, free, static_cast<int16_t>(row.devType), paired);
      const char* format = row.devType == 2315 ? "%i.01" : "%i.1";
      bool placed = false;
      // Merges the device's present address into the free ones, which are taken to be in ascending
      // order, and preselects it. With 3 and 9 free and the device at 5, the list reads 3, 5, 9
      // with 5 chosen.
      for (uint16_t a : free) {
        if (!placed && a > row.devAddr) {
          entries.push_back({ZQFormat(format, row.devAddr), static_cast<uint32_t>(row.devAddr)});
          SelectComboEntry(static_cast<int>(entries.size()) - 1);
          placed = true;
        }
        if (a == row.devAddr) continue;
        entries.push_back({ZQFormat(format, a), a});
      }
      // The present address lies above all free ones, or none is free: it goes last, so the list
      // is never empty.
      if (!placed) {
        entries.push_back({ZQFormat(format, row.devAddr), static_cast<uint32_t>(row.devAddr)});
        SelectComboEntry(static_cast<int>(entries.size()) - 1);
      }
      break;
    }
    case Device: {
      CSetSYSDevTypes types;
      if (types.OpenTypes(row.devType))
        for (; !types.IsEOF(); types.MoveNext()) entries.push_back({types.m_Tag, static_cast<uint16_t>(types.m_DevType)});
      break;
    }
    case Options:
      if (In(row.devType, {2309, 2310, 2315})) {
        entries = {{"Class B", 0}, {"Class A", 1}};
        // The drop-down opens on the device's own option, as its cell shows
        // it ("Class-A"): a Class A module left as it is stays Class A.
        SelectComboEntry(row.devOptions == 1 ? 1 : 0);
      }
      break;
    case Type: FillTypeCombo(row, entries); break;
    case F1: {
      // Must match the choice of text in OutputTexts. The entry with value 1 is the visible flag,
      // which StoreValue stores as not silenceable.
      const bool nb = row.output && row.processType == 15 && m_nLoopKind != 4 && m_nLoopKind != 5;
      entries = {{ZQLoadString(nb ? 360 : 361), 1}, {" ", 0}};
      break;
    }
    case F2:
      entries = {{ZQLoadString(row.output ? 362 : (o.posAlmSeqGlobal ? 384 : 364)), 1}, {" ", 0}};
      break;
    case F3: {
      std::string text;
      if (IsF3Editable(row, &text)) entries = {{text, 1}, {" ", 0}};
      break;
    }
    case F4: entries = {{ZQLoadString(397), 1}, {" ", 0}}; break;
    case Sens:
    case SensB: {
      if (row.output) return 0;
      FillSensCombo(row, true, entries);
      if (several) {
        // Every row must take the first row's list.
        const int group = SensGroupOf(row.devType);
        for (int r : selected) {
          SEditRow other;
          // An output or a device with another kind of list anywhere in the selection closes the
          // drop-down for all.
          if (!ReadEditRow(r, other) || other.output || SensGroupOf(other.devType) != group) return 0;
        }
      }
      break;
    }
    default: break;
  }
  return static_cast<int>(entries.size());
}

// ---------------------------------------------------------------- storing

bool CZQVwDevLoop::UpdateItemData(int item, int column, int value, const std::string& text) {
  // Stores one cell in a transaction and then brings the list up to date. True only when the rows
  // were refreshed in place; a refused or failed store and a refill of the whole list both give
  // false.
  SEditRow row;
  if (!ReadEditRow(item, row)) RefuseGoneCircuit(List(), item);
  // Both are set by StoreValue: `structure` when circuits were added, removed or moved,
  // `showAgain` when the correlations that apply to the circuit have changed.
  bool structure = false;
  bool showAgain = false;
  try {
    try {
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      // Leaves without Commit.
      if (!StoreValue(row, column, value, text, structure, showAgain)) return false;
      trans.Commit();
    } catch (const CDaoException& e) {
      // Database exceptions are turned into the program's own error type, so the one handler below
      // reports both kinds.
      throw CZQError::Database(e.GetError(), "CZQVwDevLoop::UpdateItemData", e.GetDescription());
    }
  } catch (const CZQError& e) {
    ReportStoreError(e);
    return false;
  }
  IZQNodeDocument* doc = GetDocument();
  if (structure) {
    // The loop changed shape: every view of the job reads it again. The
    // edited circuit stays selected wherever its row went, and an edit in
    // place goes on from that row.
    FillList();
    // Looked up by circuit number, as the row and address may have changed. If the circuit is not
    // shown, the old position is used, limited to the last row.
    const int moved = RowOfCircuit(row.cktNo, row.output);
    SelectOnly(moved >= 0 ? moved : std::min(item, List().GetRowCount() - 1));
    if (doc) doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, GetNode());
    // Looked up a second time, because updating all views can fill this list again.
    EditGoesOnAt(RowOfCircuit(row.cktNo, row.output));
    return false;
  }
  // The row (and its moved partners) again from the database.
  SetCompareFill(false);
  m_options = ReadOptions();
  ReopenCircuits();
  // All rows are refilled, not just the edited one: changing the type of a sub-circuit, for
  // example, also changes the option shown in its module's row.
  for (int r = 0; r < List().GetRowCount(); ++r) RefillRow(r);
  LockRedraw(false);
  if (showAgain)
    SelectChanged();
  else if (IZQCorrsPane* pane = GetCorrsPane())
    pane->SetSelection(ZQ_CF_LOOP_CIRCUITS, SelectedKeys());
  return true;
}

bool CZQVwDevLoop::StoreValue(const SEditRow& row, int column, int value, const std::string& text, bool& structure,
                              bool& showAgain) {
  // Opens the circuit for editing and lets the column decide what is written. It runs inside the
  // caller's transaction, so a throw from any branch drops the whole edit, related circuits
  // included.
  const SZQLoopOptions o = ReadOptions();
  const SZQJobVersionKey& v = row.version;
  const std::string filter = ZQFormat("CktNo = %i", row.cktNo);
  CSetInputCircuits in;
  CSetOutputCircuits out;
  const std::string circuit = ZQFormat("%s circuit %i", row.output ? "Output" : "Input", row.cktNo);
  if (row.output) {
    if (!out.OpenVersion(v.jobID, v.versionNo, "", filter)) throw CZQShownGate::Refusal(circuit);
    out.Edit();
  } else {
    if (!in.OpenVersion(v.jobID, v.versionNo, "", filter)) throw CZQShownGate::Refusal(circuit);
    in.Edit();
  }
  // True means that the Update at the end still has to write the record. Branches whose helper
  // writes or cancels the record itself set it to false, as a second Update would find no edit
  // open.
  bool edited = true;
  using namespace ZQLoopCol;
  switch (column) {
    case Addr:
      structure = true;
      StoreAddress(row.output ? nullptr : &in, row.output ? &out : nullptr, row, value);
      edited = false;
      break;
    case Device:
      StoreDevice(row.output ? nullptr : &in, row.output ? &out : nullptr, row, value);
      // Any new type of an input can bring or remove companion circuits. For an output the list is
      // filled again only when it becomes one of the point sub-types.
      structure = value != row.devType && (!row.output || IsPointSubType(value));
      edited = false;
      break;
    case Options:
      if (row.output) break;
      // Another class option adds or deletes points, so the list has to be filled again.
      structure = value != row.devOptions;
      StoreOptions(in, row, value);
      edited = false;
      break;
    case Type:
      showAgain = StoreType(row.output ? nullptr : &in, row.output ? &out : nullptr, row, value);
      edited = false;
      break;
    case F1:
      // Inverted: value 1 is the entry with the flag text, and the flag stands for a circuit that
      // is not silenceable.
      if (row.output)
        out.m_Silenceable = value == 0;
      else
        in.m_Silenceable = value == 0;
      break;
    case F2:
      if (row.output) {
        out.m_NonCoded = value != 0;
      } else {
        // With both options on, the one cell writes both fields.
        if (o.twoStage) in.m_2ndStage = value != 0;
        if (o.posAlmSeqGlobal) in.m_PosAlmSeq = value != 0;
      }
      break;
    case F3: {
      std::string unused;
      // The editor opened on a device another program has since given another type.
      if (!IsF3Editable(row, &unused)) throw CZQShownGate::Refusal(circuit);
      switch (F3Field(row.output, m_nLoopKind, row.devType, row.processType)) {
        case EF3Field::RateOfRise: in.m_RateOfRise = value != 0; break;
        case EF3Field::ClassA:
          if (row.output)
            out.m_ClassA = value != 0;
          else
            in.m_ClassA = value != 0;
          break;
        case EF3Field::AuxReset:
          if (value != 0) {
            // Without a switch for the auxiliary reset the user has to confirm. A "no" is thrown
            // as an aborted error, so it takes the same way out as a failure and nothing is
            // committed.
            CZQJobInfo info(v.jobID, v.versionNo);
            if (!info.HasAuxResetSwitch() &&
                theApp.MessageBoxId(621, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES)
              throw CZQError(ZQERR_ABORTED, "", "");
          }
          out.m_AuxReset = value != 0;
          break;
      }
      break;
    }
    case F4:
      if (row.output)
        out.m_LEDOff = value != 0;
      else
        in.m_LEDOff = value != 0;
      break;
    case Code:
      if (row.output) break;
      theApp.Trace("CZQVwDevLoop::UpdateItemData - received %s\n", text.c_str());
      // SetCodeCount edits and writes the record itself.
      in.CancelUpdate();
      in.SetCodeCount(text);
      edited = false;
      break;
    case Sens:
    case SensB:
      if (row.output) break;
      if (column == Sens)
        in.m_DaySens = static_cast<uint8_t>(value);
      else
        in.m_NightSens = static_cast<uint8_t>(value);
      // The range is 0x800 to 0x8FF. Whenever the day or the night level changes, the index that
      // belongs to it is written with it: a 2048 gets the row that AddProperty returns, a 2055
      // gets -1.
      if (InRange(row.devType, 2048, 2303)) {
        // Only detectors with advanced properties have a property row.
        int16_t index = -1;
        if (In(row.devType, {2048, 2049, 2050, 2054, 2062})) {
          CSetAdvProperties props;
          props.OpenVersion(v.jobID, v.versionNo);
          index = props.AddProperty(row.devType, CSetAdvProperties::GetPropertyKind(row.devType),
                                    static_cast<uint8_t>(value));
        }
        if (column == Sens)
          in.m_AdvDayParamIdx = index;
        else
          in.m_AdvNightParamIdx = index;
      }
      break;
    case Tag1:
    case Tag2: {
      const int other = column == Tag1 ? Tag2 : Tag1;
      std::string line1, line2;
      // Both tag lines live in one field, so the line that was not edited is taken from the list
      // and stored again with the new one. It counts as empty when the circuit has no row.
      const int item = RowOfCircuit(row.cktNo, row.output);
      const std::string otherText = item >= 0 ? List().GetText(item, other) : std::string();
      line1 = column == Tag1 ? text : otherText;
      line2 = column == Tag2 ? text : otherText;
      ZQCheckTagLine(text);
      const std::string tag = ZQStoredTag(line1, line2);
      if (row.output)
        out.m_Tag = tag;
      else
        in.m_Tag = tag;
      break;
    }
    case Delay: {
      if (!row.output) break;
      long long n = -1;
      // Nine digits at most keeps the conversion within range. An empty text, a sign or a letter
      // leaves n at -1, which the next test refuses like a number too large: "12a" and "9996" both
      // fail, "9995" passes.
      bool digits = !text.empty() && text.size() <= 9;
      for (char c : text) digits = digits && c >= '0' && c <= '9';
      if (digits) n = std::stoll(text);
      if (n < 0 || n > kMaxDelay) throw CZQError(kErrDelayRange, 0, kMaxDelay);
      out.m_Delay = static_cast<int16_t>(n);
      break;
    }
    // No such column: the caller gets false and does not commit.
    default: ZQVERIFY_FAILED(); return false;
  }
  if (edited) {
    if (row.output)
      out.Update();
    else
      in.Update();
  }
  return true;
}

// Side and number together identify a circuit here; the address is left out because an edit may
// just have changed it.
int CZQVwDevLoop::RowOfCircuit(int cktNo, bool output) const {
  for (int r = 0; r < List().GetRowCount(); ++r) {
    const SZQLoopItem k = ZQDecodeLoopItem(List().GetRow(r).data);
    if (static_cast<int>(k.cktNo) == cktNo && k.output == output) return r;
  }
  return -1;
}

void CZQVwDevLoop::StoreAddress(CSetInputCircuits* in, CSetOutputCircuits* out, const SEditRow& row, int v) {
  // Exactly one of `in` and `out` is set, with its edit open. The device is written first; the
  // circuits that depend on it are then found by the old address, which is why it is kept.
  const int old = row.devAddr;
  if (out) {
    out->m_DevAddr = static_cast<int16_t>(v);
    out->Update();
  } else {
    in->m_DevAddr = static_cast<int16_t>(v);
    in->Update();
  }
  if (v == old) return;
  CLoopRows rows(row.version, m_nLoopNo);
  const int t = row.devType;
  // Moves a companion only if the expected type really sits at the offset. When a 264 goes from 5
  // to 9, the 265 at 205 goes to 209; any other device at 205 stays.
  auto movePartner = [&](bool output, int offset, int type) {
    if (rows.At(output, old + offset, "DevType") == type) rows.Set(output, old + offset, "DevAddr", v + offset);
  };
  if (!row.output) {
    switch (t) {
      case 264: movePartner(false, 200, 265); break;
      case 2048: movePartner(false, 200, 2062); break;
      case 2057: movePartner(false, 1, 2058); break;
      // The one case whose partner is on the output side of the loop.
      case 267:
        // A relay partner another program deleted is not there to move.
        movePartner(true, 200, 268);
        break;
      default: break;
    }
    if (IsDualSubPrimary(t)) {
      // Sub-circuits keep their own addresses; what changes is the address by which they name this
      // device. Either side may hold one.
      for (bool side : {false, true}) {
        const int sub = rows.Naming(side, old);
        if (sub >= 0) rows.Set(side, sub, "PrimDevAddr", v);
      }
    }
  }
  // These modules can have several points, so one statement corrects all circuits on the same side
  // that name the old address.
  if (In(t, {2307, 2310, 2315, 2316}))
    rows.Exec(ZQFormat("UPDATE %s SET PrimDevAddr = %i WHERE %s AND PrimDevAddr = %i", CLoopRows::Table(row.output),
                       v, rows.Where().c_str(), old));
}

void CZQVwDevLoop::StoreDevice(CSetInputCircuits* in, CSetOutputCircuits* out, const SEditRow& row, int v) {
  // Nothing changes, but the edit the caller opened still has to be ended.
  if (v == row.devType) {
    if (in) in->CancelUpdate();
    if (out) out->CancelUpdate();
    return;
  }
  CLoopRows rows(row.version, m_nLoopNo);
  CZQNodeLoop* node = dynamic_cast<CZQNodeLoop*>(GetNode());
  ZQASSERT(node);
  if (out) {
    // The counterpart of FillTypeCombo, which offers process type 12 to these two device types
    // only.
    if (row.processType == 12 && v != 262 && v != 2060) throw CZQError(kErrHazRelease, "", "");
    out->m_DevType = static_cast<int16_t>(v);
    if (IsPointSubType(v)) {
      CSetStatusCorrs status;
      status.OpenVersion(row.version.jobID, row.version.versionNo);
      // Type 2319 goes with process type 15 and without the two signal statuses. Leaving 2319
      // gives process type 13 and the statuses back, unless a zone covers the output. A change
      // between 2318 and 2320 touches neither.
      if (v == 2319) {
        out->m_ProcessType = 15;
        for (uint8_t s : {uint8_t{8}, uint8_t{10}}) status.DeleteCorr(s, static_cast<int16_t>(row.cktNo));
      } else if (row.devType == 2319) {
        out->m_ProcessType = 13;
        AddSignalStatusCorrs(row.version, row.cktNo);
      }
      // Keeps the module's option in step with its sub-circuit: 2318 stores 1, 2319 stores 2 and
      // 2320 stores 3, the values that OptionsText names.
      if (row.primDevAddr >= 0) rows.Set(false, row.primDevAddr, "DevOptions", v - 2317);
    }
    out->Update();
    return;
  }
  const int addr = row.devAddr;
  in->m_DevType = static_cast<int16_t>(v);
  // Written before the steps below, which change the same row through separate statements.
  in->Update();
  // The device gains a companion: a 2323 input at the next high address, with the device's own
  // process type and switch. The device then points to it, and an output sub-circuit that was
  // there before is moved behind it. The companion must be stored before the second
  // NextHighAddress, so that its address is already taken.
  if (HasHeatCompanion(v) && !HasHeatCompanion(row.devType)) {
    const int16_t high = node->NextHighAddress();
    CSetInputCircuits add;
    add.OpenVersion(row.version.jobID, row.version.versionNo);
    add.AddCircuit(m_nLoopNo, high, 2323, static_cast<uint8_t>(row.processType), static_cast<int16_t>(row.remoteSw),
                   0, static_cast<int16_t>(addr), true, false, false, 255, 255, 0, 0, "", false, false, -1, -1, false);
    const int sub = rows.Naming(true, addr, 2318, 2320);
    rows.Set(false, addr, "PrimDevAddr", high);
    if (sub >= 0) rows.Set(true, sub, "DevAddr", node->NextHighAddress());
  } else if (!HasHeatCompanion(v)) {
    // The new type has no companion, so an old one is deleted. The device then points to its
    // output sub-circuit if there is one, and to nothing if only the companion was there. A change
    // between two types that both have a companion enters neither branch and keeps it.
    const int companion = rows.Naming(false, addr, 2323, 2323);
    if (companion >= 0) rows.Delete(false, companion);
    const int sub = rows.Naming(true, addr, 2318, 2320);
    if (sub >= 0)
      rows.Set(false, addr, "PrimDevAddr", sub);
    else if (companion >= 0)
      rows.Set(false, addr, "PrimDevAddr", -1);  // its companion is gone
  }
  // Type 2326 has a relay output of type 2322 in place of the selectable sub-circuit. This comes
  // after the block above, which may have pointed the device to the very sub-circuit deleted here;
  // the last line sets the final reference.
  if (v == 2326) {
    const int sub = rows.Naming(true, addr, 2318, 2320);
    if (sub >= 0) rows.Delete(true, sub);
    rows.Set(false, addr, "DevOptions", 0);
    const int16_t high = node->NextHighAddress();
    CSetOutputCircuits add;
    add.OpenVersion(row.version.jobID, row.version.versionNo);
    add.AddCircuit(m_nLoopNo, high, 2322, 15, 0, static_cast<int16_t>(addr), true, false, false, "", 0, false, false);
    rows.Set(false, addr, "PrimDevAddr", high);
  } else {
    const int relay = rows.Naming(true, addr, 2322, 2322);
    if (relay >= 0) rows.Delete(true, relay);
  }
}

// Stores the class option of a module and adjusts its points: Class A needs fewer of them than
// Class B. The record is updated before points are added or removed, because later statements
// write to the same row.
void CZQVwDevLoop::StoreOptions(CSetInputCircuits& in, const SEditRow& row, int v) {
  CLoopRows rows(row.version, m_nLoopNo);
  CZQNodeLoop* node = dynamic_cast<CZQNodeLoop*>(GetNode());
  ZQASSERT(node);
  const int addr = row.devAddr;
  in.m_DevOptions = static_cast<uint8_t>(v);
  // The flag repeats the option, so the F3 cell and the Options cell agree.
  in.m_ClassA = v == 1;
  // Type 2309 has no points to add or remove, and an unchanged option must not rebuild any.
  if (v == row.devOptions || row.devType == 2309) {
    in.Update();
    return;
  }
  // A new point takes over the module's process type and switch and names the module as its
  // primary.
  auto addSub = [&](int16_t at) {
    CSetInputCircuits add;
    add.OpenVersion(row.version.jobID, row.version.versionNo);
    add.AddCircuit(m_nLoopNo, at, 2311, static_cast<uint8_t>(row.processType), static_cast<int16_t>(row.remoteSw), 0,
                   static_cast<int16_t>(addr), true, false, false, 255, 255, 0, 0, "", false, false, -1, -1, false);
  };
  if (row.devType == 2315) {
    // With the first point at 210 the eleven points are 210 to 220. Addresses 215 to 221 are
    // examined, and the two tests on type and primary leave alone a circuit that is not one of
    // this module's points.
    if (v == 1) {
      in.Update();
      // The last six points go; the first five stay. A point at those
      // addresses that names another module (whose points follow this
      // one's) is that module's.
      for (int a = row.primDevAddr + 5; a <= row.primDevAddr + 11; ++a)
        if (rows.At(false, a, "DevType") == 2311 && rows.At(false, a, "PrimDevAddr") == addr) rows.Delete(false, a);
    } else {
      in.Update();
      // Back to Class B: the remaining points are deleted and eleven new ones are made at
      // consecutive addresses, so the block is unbroken again. The loop ends because each Delete
      // takes away the point that was found.
      for (int sub; (sub = rows.Naming(false, addr, 2311, 2311)) >= 0;) rows.Delete(false, sub);
      const int16_t high = node->NextHighAddress();
      rows.Set(false, addr, "PrimDevAddr", high);
      for (int i = 0; i <= 10; ++i) addSub(static_cast<int16_t>(high + i));
    }
  } else if (row.devType == 2310) {
    // This module has a single point: Class A removes it and clears the reference, Class B creates
    // it at the next high address.
    if (v == 1) {
      in.m_PrimDevAddr = -1;
      in.Update();
      const int sub = rows.Naming(false, addr, 2311, 2311);
      if (sub >= 0) rows.Delete(false, sub);
    } else {
      in.Update();
      const int16_t high = node->NextHighAddress();
      rows.Set(false, addr, "PrimDevAddr", high);
      addSub(high);
    }
  } else {
    in.Update();
  }
}

bool CZQVwDevLoop::StoreType(CSetInputCircuits* in, CSetOutputCircuits* out, const SEditRow& row, int v) {
  const SZQJobVersionKey& ver = row.version;
  const SZQLoopOptions o = ReadOptions();
  // Takes apart what FillTypeCombo packed: 196616 gives process type 8 and switch 3. For an
  // ordinary process type the switch number is 0.
  const int newType = v & 0xFF;
  const int switchNo = (v >> 16) & 0xFFFF;
  bool showAgain = false;
  // Looks for a row of this circuit in a correlation table; -1 means there is none.
  auto valueOf = [&](const char* table, const char* column, const char* key) {
    return VersionValue(ver, table, column, ZQFormat("%s = %i", key, row.cktNo));
  };
  if (out) {
    // A circuit in a proving group must keep its type: 15 for an output, 7 for an input.
    if (newType != 15 && valueOf("ProvingCtrl", "ProvingGrp", "OptCkt") >= 0) throw CZQError(kErrProving, "", "");
    showAgain = row.processType != newType && (In(row.processType, {12, 15}) || In(newType, {12, 15}));
  } else {
    if (newType != 7 && valueOf("ProvingIpts", "ProvingGrp", "IptCkt") >= 0) throw CZQError(kErrProving, "", "");
    // One switch exchanged for another: only the number changes, so the checks and removals below
    // are not needed.
    if (row.processType == kRemoteSwitch && newType == kRemoteSwitch) {
      in->m_RemoteSw = static_cast<int16_t>(switchNo);
      in->m_PosAlmSeq = false;
      in->Update();
      return false;
    }
    // Becoming a remote switch, or ceasing to be one, changes which correlations the pane has to
    // show.
    showAgain = (row.processType == kRemoteSwitch) != (newType == kRemoteSwitch);
  }
  // All refusals come before the first write, so a refused type leaves the circuit as it was.
  // Choosing the same type again skips them.
  if (newType != row.processType) {
    const bool output = out != nullptr;
    const long long byp = valueOf(output ? "BypOptCkts" : "BypIptCkts", "BypGrpNo", "CktNo");
    if (byp >= 0) throw CZQError(kErrBypassGroup, std::to_string(byp), "");
    const long long haz = valueOf(output ? "HazardOptCkts" : "HazardIptCkts", "ZoneNo", "CktNo");
    // Named as the hazard zone list numbers them: the first zone is "No. 1".
    if (haz >= 0) throw CZQError(kErrHazardZone, std::to_string(haz + 1), "");
    // These process types allow no correlations. They are not removed silently: the edit is
    // refused and the message names the first one found.
    if (In(newType, {9, 10, 12})) {
      if (output) {
        const long long ipt = valueOf("IOCorrs", "IptCkt", "OptCkt");
        if (ipt >= 0) throw CZQError(kErrIptCorrelated, std::to_string(ipt), "");
        const long long status = valueOf("StatusCorrs", "Status", "OptCkt");
        if (status >= 0) {
          CSetSYSStatusTypes types;
          // The number stands in when the status has no name.
          std::string tag = std::to_string(status);
          if (types.OpenStatus(static_cast<uint8_t>(status))) tag = types.m_Tag;
          throw CZQError(kErrStatusCorrelated, tag, "");
        }
      } else {
        const long long opt = valueOf("IOCorrs", "OptCkt", "IptCkt");
        if (opt >= 0) throw CZQError(kErrOptCorrelated, std::to_string(opt), "");
      }
    }
  }
  if (out) {
    out->m_ProcessType = static_cast<uint8_t>(newType);
    out->Update();
    if (o.IsProduct1To6() && newType != row.processType) {
      // On these products types 13 and 14 carry statuses 8 and 10. Entering the pair adds them,
      // leaving it removes them, and going from 13 to 14 changes nothing.
      const bool was = In(row.processType, {13, 14}), now = In(newType, {13, 14});
      CSetStatusCorrs status;
      status.OpenVersion(ver.jobID, ver.versionNo);
      if (was && !now)
        for (uint8_t s : {uint8_t{8}, uint8_t{10}}) status.DeleteCorr(s, static_cast<int16_t>(row.cktNo));
      if (!was && now) AddSignalStatusCorrs(ver, row.cktNo);
    }
  } else {
    in->m_ProcessType = static_cast<uint8_t>(newType);
    if (newType == kRemoteSwitch) {
      in->m_RemoteSw = static_cast<int16_t>(switchNo);
      in->m_PosAlmSeq = false;
    } else {
      in->m_RemoteSw = 0;
      // Only types 0 and 1 can take part in the sequence, as IsPASCapable has it; the flag must
      // not outlive a change to another type.
      if (newType != 0 && newType != 1) in->m_PosAlmSeq = false;
    }
    in->Update();
  }
  // The type the circuit had chosen again changes nothing of what fits it.
  if (newType == row.processType) return showAgain;
  // Both helpers read the new process type back from the database, so the record must have been
  // updated before they run.
  if (RemoveUnfitLedCorrs(row.cktNo, out != nullptr)) showAgain = true;
  if (!out && RemoveSwitchInputCorrs(row.cktNo)) showAgain = true;
  return showAgain;
}

bool CZQVwDevLoop::RemoveUnfitLedCorrs(int cktNo, bool output) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  // Without an open job both numbers become -32768, the 16-bit reading of 0x8000.
  const int16_t job = open.IsValid() ? open.jobID : static_cast<int16_t>(0x8000);
  const int16_t ver = open.IsValid() ? open.versionNo : static_cast<int16_t>(0x8000);
  const char* table = output ? "OutputCircuits" : "InputCircuits";
  // Selects the LED types made for the circuit's kind, going by the process type now stored. This
  // is why the caller writes the new type first.
  const std::string fit = ZQFormat(
      "SELECT SYSLedTypes.LedType FROM [SYSLedTypes],[SYSProcTypes],[%s] WHERE SYSLedTypes.LedCktType = "
      "SYSProcTypes.LedCktType   AND SYSProcTypes.ProcessType = %s.ProcessType   AND JobID = %i AND VersionNo = %i "
      "AND CktNo = %i",
      table, table, job, ver, cktNo);
  // [SYSLedTypes].LedCktType is the circuit type ([SYSProcTypes].LedCktType)
  // that the LED type's groups take, or one of the general kinds: 1 every
  // output, 2 every input, 3 every circuit, 0 none in particular. A group of
  // a general kind that takes the circuit's side fits whatever its type.
  const std::string general =
      output ? "SELECT LedType FROM [SYSLedTypes] WHERE LedCktType = 1 OR LedCktType = 0 OR LedCktType = 3 "
             : "SELECT LedType FROM [SYSLedTypes] WHERE LedCktType = 2 OR LedCktType = 0 OR LedCktType = 3 ";
  CDaoRecordset groups(theApp.GetDatabase());
  // Finds the groups whose LED type is in neither list. They are all such groups of the job,
  // whether or not this circuit is in them.
  groups.Open(AFX_DAO_USE_DEFAULT_TYPE,
              ZQFormat("SELECT LedGrp FROM [LedDefinitions] WHERE JobID = %i AND VersionNo = %i AND LedType NOT IN( %s ) "
                       "AND LedType NOT IN( %s ) ORDER BY LedGrp",
                       job, ver, fit.c_str(), general.c_str()));
  // The numbers are collected and the query closed before the deletions start.
  std::vector<int> ledGroups;
  for (; !groups.IsEOF(); groups.MoveNext()) ledGroups.push_back(static_cast<int>(groups.GetFieldValue(0).AsInt()));
  groups.Close();
  bool removed = false;
  for (int grp : ledGroups) {
    // Set by the deletion itself, so a group that never held the circuit does not count as a
    // removal.
    bool here = false;
    if (output) {
      CSetLedOpts leds;
      leds.OpenVersion(job, ver);
      here = leds.DeleteCkt(static_cast<int16_t>(cktNo), static_cast<int16_t>(grp));
    } else {
      CSetLedIpts leds;
      leds.OpenVersion(job, ver);
      here = leds.DeleteCkt(static_cast<int16_t>(cktNo), static_cast<int16_t>(grp));
    }
    removed = removed || here;
    // A group may have a manual-control group; the circuit is taken out of that as well, and a
    // removal there alone is enough for the message.
    const long long ctrl = VersionValue(open, "LedManCtrlStat", "CtrlGrp", ZQFormat("LedGrp = %i", grp));
    if (ctrl >= 0) {
      bool fromCtrl = false;
      if (output) {
        CSetManCtrlOpts man;
        man.OpenVersion(job, ver);
        fromCtrl = man.DeleteCkt(static_cast<int16_t>(ctrl), static_cast<int16_t>(cktNo), 255);
      } else {
        CSetManCtrlIpts man;
        man.OpenVersion(job, ver);
        fromCtrl = man.DeleteCkt(static_cast<int16_t>(ctrl), static_cast<int16_t>(cktNo), 255);
      }
      removed = removed || fromCtrl;
    }
  }
  // One message for all groups together, and none when nothing was removed.
  if (removed) theApp.MessageBoxId(549, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
  return removed;
}

bool CZQVwDevLoop::RemoveSwitchInputCorrs(int cktNo) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  // Asks the database instead of taking a parameter, so StoreType can call this after any change
  // of an input's type; for other types it ends here.
  if (VersionValue(open, "InputCircuits", "ProcessType", ZQFormat("CktNo = %i", cktNo)) != kRemoteSwitch) return false;
  bool removed = false;
  {
    CSetIOCorrs corrs;
    // The outputs are listed first and each correlation is then deleted through a set of its own,
    // so the set being walked is not changed under the loop.
    std::vector<int> outputs;
    if (corrs.OpenVersion(open.jobID, open.versionNo, "OptCkt", ZQFormat("IptCkt = %i", cktNo)))
      for (; !corrs.IsEOF(); corrs.MoveNext()) outputs.push_back(corrs.m_OptCkt);
    for (int opt : outputs) {
      CSetIOCorrs del;
      del.OpenVersion(open.jobID, open.versionNo);
      del.DeleteCorr(static_cast<int16_t>(cktNo), static_cast<int16_t>(opt));
      removed = true;
    }
  }
  // The number of deleted rows tells whether the input had any display messages.
  const int messages = theApp.GetDatabase()->Execute(
      ZQFormat("DELETE FROM [DisplayIptCkts] WHERE JobID = %i AND VersionNo = %i AND CktNo = %i", open.jobID,
               open.versionNo, cktNo));
  removed = removed || messages > 0;
  if (removed) theApp.MessageBoxId(623, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
  return removed;
}
