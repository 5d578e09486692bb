/*
 * Builds, fills, compares and edits list rows that stand for LEDs and switches on display frames.
 * Row keys are decoded into CPU, frame and LED, and small queries on one job version turn these
 * into the column texts. The fill methods read the version kept by SelectJob, so that call has to
 * come first, while the add and delete helpers work on OpenJob. Places are looked up again right
 * before use, because another program may change frames or groups between reading a key and acting
 * on it. The transaction wrappers touch the item list and the rows only after the database work is
 * committed.
 */
#include "corrpages/ZQPgDevDispCorrs.h"

#include <algorithm>
#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrLinkedItems.h"
#include "corrpages/ZQCorrPageHost.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetManCtrlCkts.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/ZQRecordset.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "resources/ZQErrorCodes.h"

namespace {

// The position in this table is the EColumn value, so a column added or moved here needs the same
// change in the enum, and the other way round.
const ListColumnInfo kColumns[CZQPgDevDispCorrs::ColCount] = {
    {370, 1, 40, 4},    // Node
    {661, 0, 80, 20},   // Tag (CPU)
    {662, 0, 45, 5},    // Adder
    {663, 0, 100, 18},  // Adder Type
    {351, 1, 30, 0},    // Idx
    {-1, 0, 20, 1},     // "*": the group has a second LED
    {352, 1, 0, 0},     // Frame
    {353, 1, 0, 0},     // Led
    {354, 1, 0, 0},     // Sw
    {355, 1, 0, 0},     // Grp
    {356, 0, 80, 10},   // Type
    {357, 0, 80, 15},   // Assignment
    {358, 0, 150, 30},  // Tag
};

// Node, adder and index together give an item's place; the -1 ends the list and is no column.
const int kKeyColumns[] = {CZQPgDevDispCorrs::ColNode, CZQPgDevDispCorrs::ColAdder, CZQPgDevDispCorrs::ColIdx, -1};

// Type texts by assignment category (index); 310 "Custom" for the others.
const int kTypeTexts[] = {310, 310, 310, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323, 311, 311, 314, 315, 383};

// Takes off blanks and tabs at the end only; leading ones stay, and a text of nothing but blanks
// becomes empty.
std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

// Turns selection keys into bare circuit numbers, in the same order and with duplicates kept,
// because the tables store the number without the rest of the key.
std::vector<uint32_t> CircuitNumbers(const std::vector<uint32_t>& ckts) {
  std::vector<uint32_t> numbers;
  for (uint32_t key : ckts) numbers.push_back(static_cast<uint32_t>(CZQPgDevDispCorrs::CircuitOf(key)));
  return numbers;
}

}  // namespace

CZQPgDevDispCorrs::CZQPgDevDispCorrs(CZQPgParent* host, unsigned caption, uint8_t kind)
    : CZQPgBase(host, caption, kind, 0) {}

// ---- reads ----

std::string CZQPgDevDispCorrs::VersionTerm(const char* table, const SZQJobVersionKey& job) {
  // Gives for example "LedLookup.JobID = 3 AND LedLookup.VersionNo = 1". The table must stand in
  // the FROM clause of the query that takes the term.
  return ZQFormat("%s.JobID = %d AND %s.VersionNo = %d", table, job.jobID, table, job.versionNo);
}

// A NULL in the first field gives the fallback just as a missing row does, so a caller that has to
// tell the two apart must use another read (see FillItemPlace).
int CZQPgDevDispCorrs::QueryInt(const std::string& sql, int fallback) {
  CZQRecordset set;
  set.OpenSQL(sql);
  if (set.IsEOF()) return fallback;
  const CDaoVariant value = set.GetFieldValue(0);
  return value.GetType() == CDaoVariant::Null ? fallback : static_cast<int>(value.AsInt());
}

bool CZQPgDevDispCorrs::CpuTypeKnown(int cpuType) {
  // 255 is the system tables' own "unknown" type, whose adders are the
  // generic ones of every CPU: no CPU of its own. A CPU type another
  // program stored as -1 reads as that.
  return cpuType >= 0 && cpuType != kNone &&
         QueryInt(ZQFormat("SELECT COUNT(*) FROM SYSCPUTypes WHERE CPUType = %d", cpuType), 0) > 0;
}

// Reads the whole result into memory, so the recordset is gone before the caller starts further
// queries for each row.
std::vector<std::vector<int>> CZQPgDevDispCorrs::QueryRows(const std::string& sql) {
  std::vector<std::vector<int>> rows;
  CZQRecordset set;
  set.OpenSQL(sql);
  for (; !set.IsEOF(); set.MoveNext()) {
    std::vector<int> row;
    for (int i = 0; i < set.GetFieldCount(); ++i) row.push_back(static_cast<int>(set.GetFieldValue(i).AsInt()));
    rows.push_back(std::move(row));
  }
  return rows;
}

int CZQPgDevDispCorrs::FrameType(const SZQJobVersionKey& job, int cpu, int frame) {
  return QueryInt(ZQFormat("SELECT FrameType FROM DisplayFrames WHERE %s AND CPUNo = %d AND FrameNo = %d",
                           VersionTerm("DisplayFrames", job).c_str(), cpu, frame));
}

int CZQPgDevDispCorrs::CpuType(const SZQJobVersionKey& job, int cpu) {
  return QueryInt(
      ZQFormat("SELECT CPUType FROM CPUConfig WHERE %s AND CPUNo = %d", VersionTerm("CPUConfig", job).c_str(), cpu));
}

// The order makes the lowest group win when a LED stands in several. LedType sorts the same way,
// so both speak of the same group as long as that group has a definition.
int CZQPgDevDispCorrs::LedGroup(const SZQJobVersionKey& job, int cpu, int frame, int led) {
  return QueryInt(ZQFormat(
      "SELECT LedGrp FROM LedLookup WHERE %s AND CPUNo = %d AND FrameNo = %d AND LedNo = %d ORDER BY LedGrp",
      VersionTerm("LedLookup", job).c_str(), cpu, frame, led));
}

int CZQPgDevDispCorrs::LedType(const SZQJobVersionKey& job, int cpu, int frame, int led) {
  return QueryInt(ZQFormat(
      "SELECT LedDefinitions.LedType FROM LedLookup, LedDefinitions WHERE %s AND LedLookup.CPUNo = %d AND "
      "LedLookup.FrameNo = %d AND LedLookup.LedNo = %d AND LedDefinitions.JobID = LedLookup.JobID AND "
      "LedDefinitions.VersionNo = LedLookup.VersionNo AND LedDefinitions.LedGrp = LedLookup.LedGrp ORDER BY "
      "LedDefinitions.LedGrp",
      VersionTerm("LedLookup", job).c_str(), cpu, frame, led));
}

// The fallback is 0 here, not -1, so that callers can compare the count directly.
int CZQPgDevDispCorrs::GroupLedCount(const SZQJobVersionKey& job, int group) {
  return QueryInt(ZQFormat("SELECT COUNT(*) FROM LedLookup WHERE %s AND LedGrp = %d",
                           VersionTerm("LedLookup", job).c_str(), group),
                  0);
}

int CZQPgDevDispCorrs::SwitchIptCkt(const SZQJobVersionKey& job, int cpu, int frame, int sw) {
  return QueryInt(ZQFormat("SELECT IptCkt FROM SwInputs WHERE %s AND CPUNo = %d AND FrameNo = %d AND SwitchNo = %d",
                           VersionTerm("SwInputs", job).c_str(), cpu, frame, sw));
}

int CZQPgDevDispCorrs::AdderTypeOf(const SZQJobVersionKey& job, int cpuType, int frameType) {
  // Lets callers pass the results of CpuType and FrameType on unchecked: their -1 for a missing
  // row ends here, before the narrowing to a byte could turn it into 255.
  if (cpuType < 0 || frameType < 0) return -1;
  // The adders the walk of the CPU's frames builds: those of the job's product.
  CSetJob jobs;
  // The product is read from the job opened with ZQ_NO_VERSION; job.versionNo plays no part in the
  // choice of adders.
  if (!jobs.OpenVersion(job.jobID, ZQ_NO_VERSION)) return -1;
  CSetSYSAdderTypesFrames adders;
  if (!adders.OpenCPUAdders(jobs.GetProduct(), cpuType)) return -1;
  return adders.FindFirstFrameType(static_cast<uint8_t>(frameType)) ? adders.m_SYSAdderTypesAdderType : -1;
}

int CZQPgDevDispCorrs::ListedAdderType(const SZQJobVersionKey& job, int cpu, int frame) const {
  return ListedAdderTypeIn(job, cpu, frame, m_unlisted);
}

int CZQPgDevDispCorrs::ListedAdderTypeIn(const SZQJobVersionKey& job, int cpu, int frame,
                                         std::set<std::pair<int, int>>& named) {
  const int frameType = FrameType(job, cpu, frame);
  const int cpuType = CpuType(job, cpu);
  // A CPU type the system tables do not know has no frames to count in,
  // even where the generic adders would take its frame type.
  const bool cpuKnown = CpuTypeKnown(cpuType);
  const int adderType = cpuKnown ? AdderTypeOf(job, cpuType, frameType) : -1;
  if (adderType >= 0) return adderType;
  // The insert succeeds only the first time a frame is met, so a frame with twenty LEDs gives one
  // message instead of twenty. The set has to outlive the single call for this to work.
  if (named.insert({cpu, frame}).second) {
    const std::string where = ZQFormat("CPU %d, frame %d", cpu, frame);
    if (cpuKnown)
      CZQError(ZQERR_INVALID_VALUE, "[DisplayFrames] of " + where, ZQFormat("FrameType (%d)", frameType))
          .ReportError();
    else
      CZQError(ZQERR_INVALID_VALUE, "[CPUConfig] of " + where, ZQFormat("CPUType (%d)", cpuType)).ReportError();
  }
  return -1;
}

bool CZQPgDevDispCorrs::IsItemLed(int frameType, int adderType, int led) {
  const uint8_t ft = static_cast<uint8_t>(frameType);
  const uint8_t at = static_cast<uint8_t>(adderType);
  // kNone serves both as the start value of the walk and as its end mark. A switch with LEDs 4 and
  // 5 is met at 4 only, so 5 gives false.
  for (uint8_t l = CSetSYSFrameTypes::GetNextLed(ft, kNone, at); l != kNone; l = CSetSYSFrameTypes::GetNextLed(ft, l, at))
    if (l == led) return true;
  return false;
}

uint32_t CZQPgDevDispCorrs::ItemKey(const SZQJobVersionKey& job, int cpu, int frame, int led) const {
  // Both types are read anew instead of being handed in, so the check below sees the frame as it
  // is now.
  const int frameType = FrameType(job, cpu, frame);
  const int adderType = frameType < 0 ? -1 : AdderTypeOf(job, CpuType(job, cpu), frameType);
  // The frame was listable a moment before (ListedAdderType): another
  // program changed it in between.
  if (frameType < 0 || adderType < 0) ThrowGone(LedName(cpu, frame, led));
  // Frame 1, CPU 2, LED 4 of kind 130 give 0x01020482. A result of 0 cannot be mistaken for a key,
  // since the item kinds in the low byte are not 0.
  return IsItemLed(frameType, adderType, led) ? ZQDispRowKey(frame, cpu, led, GetKind()) : 0;
}

std::string CZQPgDevDispCorrs::LedName(int cpu, int frame, int led) {
  return ZQFormat("%s %d %s %d %s %d", ZQLoadString(370).c_str(), cpu, ZQLoadString(352).c_str(), frame,
                  ZQLoadString(353).c_str(), led);
}

// ---- items ----

bool CZQPgDevDispCorrs::MergeItems(std::vector<uint32_t>& keys, uint8_t kind) {
  (void)kind;
  // Called once per selected item: the first call seeds the list and each later one cuts it down
  // to the keys both have. With items A, B, C and keys B, C, D the list becomes B, C.
  std::vector<uint32_t>& items = Items();
  // An item that acts on nothing leaves nothing in common, whatever the earlier ones had.
  if (keys.empty()) {
    items.clear();
    return false;
  }
  // An empty list counts as not started. The caller therefore has to stop at the first false
  // result, or the next selected item would seed the list again.
  if (items.empty()) {
    items.insert(items.end(), keys.begin(), keys.end());
    return true;
  }
  // Walking from the back keeps the iterator valid: erase returns the element after the removed
  // one, and the next decrement steps to the one before it.
  for (auto it = items.end(); it != items.begin();) {
    --it;
    if (std::find(keys.begin(), keys.end(), *it) == keys.end()) it = items.erase(it);
  }
  return !items.empty();
}

bool CZQPgDevDispCorrs::TakeItemKeys(std::vector<uint32_t>& keys, bool compared) {
  // The compared version's keys are gathered as they come, without intersecting them, and the
  // result is true even when there are none.
  if (compared) {
    ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
    return true;
  }
  return MergeItems(keys, GetKind());
}

const ListColumnInfo* CZQPgDevDispCorrs::GetColumns() const { return kColumns; }

const int* CZQPgDevDispCorrs::GetKeyColumns() const { return kKeyColumns; }

// The fill methods read m_job and not OpenJob, which lets them show rows of a version other than
// the open one. Set it before any row is filled.
void CZQPgDevDispCorrs::SelectJob(const SZQJobVersionKey& job) { m_job = job; }

// ---- rows ----

std::string CZQPgDevDispCorrs::TypeText(uint8_t category) {
  // The table holds 18 texts, so category 17 still finds its own (383) and 18 or above falls back
  // to 310.
  const int id = category < std::size(kTypeTexts) ? kTypeTexts[category] : 310;
  return ZQLoadString(id);
}

void CZQPgDevDispCorrs::FillItemPlace(int row, int cpu, int frame, int led) {
  // Works from the key's numbers alone: the CPU's row gives node and tag, the count over its
  // adders gives adder and index, and the frame type gives the switch.
  CZQListModel& rows = List().Model();
  // The rows are read here instead of calling CpuType, whose -1 could mean either a deleted CPU or
  // a stored -1. Only the deleted one may end in ThrowGone.
  const std::vector<std::vector<int>> cpuRows = QueryRows(
      ZQFormat("SELECT CPUType FROM CPUConfig WHERE %s AND CPUNo = %d", VersionTerm("CPUConfig", m_job).c_str(), cpu));
  const int frameType = FrameType(m_job, cpu, frame);
  // The row's key was read earlier: another program may have deleted or
  // renumbered the item's CPU or frame since.
  if (cpuRows.empty() || frameType < 0) ThrowGone(LedName(cpu, frame, led));
  const int cpuType = cpuRows[0][0];
  std::string ownTag;
  std::string typeTag;
  {
    // The join gives no row for a CPU type that SYSCPUTypes lacks; both tags then stay empty and
    // so does the CPU column, unless the CPU is number 8.
    CZQRecordset set;
    set.OpenSQL(ZQFormat("SELECT CPUConfig.Tag, SYSCPUTypes.Tag FROM CPUConfig, SYSCPUTypes WHERE %s AND "
                         "CPUConfig.CPUNo = %d AND SYSCPUTypes.CPUType = CPUConfig.CPUType",
                         VersionTerm("CPUConfig", m_job).c_str(), cpu));
    if (!set.IsEOF()) {
      ownTag = set.GetFieldValue(0).AsText();
      typeTag = set.GetFieldValue(1).AsText();
    }
  }
  // For these two CPU types the node column is hidden for the whole list, not just for this row;
  // the cell still gets a "0" so that it is not blank.
  if (cpuType == 16 || cpuType == 7) {
    rows.HideColumn(ColNode, true);
    rows.SetText(row, ColNode, "0");
  } else {
    rows.SetText(row, ColNode, std::to_string(cpu));
  }
  // CPU 8 gets its fixed text whatever its tag. The others show their own tag and fall back to the
  // type's tag when it is empty; type 16 shows the type's tag even when it has its own.
  if (cpu == 8)
    rows.SetText(row, ColCpuTag, ZQLoadString(302));
  else
    rows.SetText(row, ColCpuTag, !ownTag.empty() && cpuType != 16 ? ownTag : typeTag);

  // Filter and sort must be set before OpenFiltered. Sorting by CPUType puts the CPU type's own
  // adders ahead of the generic ones of type 255.
  CSetSYSAdderTypes adders;
  adders.m_strFilter = ZQFormat("CPUType = %i OR CPUType = %i", cpuType, 255);
  adders.m_strSort = "CPUType";
  adders.OpenFiltered();
  int adderIndex = -1;
  int ledIndex = -1;
  uint8_t adderType = 0;
  bool base = false;
  if (!adders.GetLedPositionInVersion(m_job.jobID, m_job.versionNo, static_cast<uint8_t>(cpu),
                                      static_cast<uint8_t>(frame), static_cast<uint8_t>(led), adderIndex, ledIndex,
                                      &adderType, &base)) {
    // The second LED of an item (offered by the Add dialog on its own) has
    // no place in the counting order of its frame: its place stays empty. So
    // has every LED of a CPU that lacks a frame before the LED's, or has one
    // of a type no frame has (another program deleted its row or wrote its
    // type), or a CPU of a type the system tables do not know: its adders
    // cannot be counted.
    const int itemAdder = AdderTypeOf(m_job, cpuType, frameType);
    const bool cpuKnown = CpuTypeKnown(cpuType);
    // Frames count from 0, so a frame with no gap before it has exactly as many known frames below
    // it as its own number: frame 2 needs frames 0 and 1, a count of 2. If one is missing or of an
    // unknown type, the count is 1 and the place stays empty instead of ending in an error.
    const bool framesBefore =
        QueryInt(ZQFormat("SELECT COUNT(*) FROM DisplayFrames WHERE %s AND CPUNo = %d AND FrameNo < %d AND "
                          "FrameType IN (SELECT FrameType FROM SYSFrameTypes)",
                          VersionTerm("DisplayFrames", m_job).c_str(), cpu, frame),
                 0) == frame;
    // Otherwise the place is counted for every item: the key names a place
    // that another program's change of the frames left without the item.
    if (cpuKnown && framesBefore && (itemAdder < 0 || IsItemLed(frameType, itemAdder, led)))
      ThrowGone(LedName(cpu, frame, led));
  } else {
    rows.SetText(row, ColAdderType, base ? ZQLoadString(301) : adders.m_Tag);
    rows.SetText(row, ColIdx, std::to_string(ledIndex));
    rows.SetText(row, ColAdder, std::to_string(adderIndex));
  }
  rows.SetText(row, ColFrame, std::to_string(frame));
  rows.SetText(row, ColLed, std::to_string(led));
  // 255 means that the LED belongs to no switch; the cell is then left empty instead of showing
  // the number.
  const int sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led));
  rows.SetText(row, ColSw, sw == kNone ? std::string() : std::to_string(sw));
  // A LED in no group leaves the mark and group cells as they are. The mark needs a count above 1,
  // because the LED itself is counted too.
  const int group = LedGroup(m_job, cpu, frame, led);
  if (group >= 0) {
    rows.SetText(row, ColLinked, GroupLedCount(m_job, group) > 1 ? "*" : "");
    rows.SetText(row, ColGrp, std::to_string(group));
  }
}

// The place goes first because it throws when the CPU or frame has gone, before the definition is
// looked up.
void CZQPgDevDispCorrs::FillItemRow(int row, int cpu, int frame, int led) {
  FillItemPlace(row, cpu, frame, led);
  CZQRecordset set;
  // The outer join keeps a LED whose type has no row in SYSLedTypes: it still gets its type text
  // and tag, while an inner join would drop it.
  set.OpenSQL(ZQFormat(
      "SELECT LedDefinitions.LedType, LedDefinitions.Tag, SYSLedTypes.Description FROM LedLookup, LedDefinitions "
      "LEFT JOIN SYSLedTypes ON SYSLedTypes.LedType = LedDefinitions.LedType WHERE %s AND LedLookup.CPUNo = %d AND "
      "LedLookup.FrameNo = %d AND LedLookup.LedNo = %d AND LedDefinitions.JobID = LedLookup.JobID AND "
      "LedDefinitions.VersionNo = LedLookup.VersionNo AND LedDefinitions.LedGrp = LedLookup.LedGrp ORDER BY "
      "LedDefinitions.LedGrp",
      VersionTerm("LedLookup", m_job).c_str(), cpu, frame, led));
  // Without a defined group there is nothing to describe; the place columns filled above remain.
  if (set.IsEOF()) return;
  const uint8_t ledType = static_cast<uint8_t>(set.GetFieldValue(0).AsInt());
  const uint8_t category = CZQNodeDispAdder::GetAssignmentCategory(ledType);
  CZQListModel& rows = List().Model();
  rows.SetText(row, ColType, TypeText(category));
  rows.SetText(row, ColAssignment, set.GetFieldValue(2).AsText());
  std::string tag = set.GetFieldValue(1).AsText();
  // Items of these two categories show the tag of the input circuit behind their switch, not that
  // of the LED definition. The definition's tag is cleared first, so a switch without an input
  // circuit shows an empty tag.
  if (category == 8 || category == 9) {
    tag.clear();
    const int frameType = FrameType(m_job, cpu, frame);
    const int sw = frameType < 0 ? kNone
                                 : CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType),
                                                                   static_cast<uint8_t>(led));
    CZQRecordset input;
    input.OpenSQL(ZQFormat("SELECT InputCircuits.Tag FROM SwInputs, InputCircuits WHERE %s AND SwInputs.CPUNo = %d "
                           "AND SwInputs.FrameNo = %d AND SwInputs.SwitchNo = %d AND InputCircuits.JobID = "
                           "SwInputs.JobID AND InputCircuits.VersionNo = SwInputs.VersionNo AND InputCircuits.CktNo = "
                           "SwInputs.IptCkt",
                           VersionTerm("SwInputs", m_job).c_str(), cpu, frame, sw));
    if (!input.IsEOF()) tag = input.GetFieldValue(0).AsText();
  }
  rows.SetText(row, ColTag, TrimRight(tag));
}

void CZQPgDevDispCorrs::FillOptRow(int row, uint32_t key) {
  ZQASSERT(ZQIsOutputKind(ZQRowKind(key)));
  const SZQDispRow r = SZQDispRow::FromKey(key);
  FillItemRow(row, r.cpu, r.frame, r.led);
  // DeleteSelectedRows takes the key back from here, so the row must carry it for a delete to find
  // its item.
  List().Model().GetRow(row).data = key;
}

void CZQPgDevDispCorrs::FillIptRow(int row, uint32_t key) {
  ZQASSERT(!ZQIsOutputKind(ZQRowKind(key)));
  const SZQDispRow r = SZQDispRow::FromKey(key);
  FillItemRow(row, r.cpu, r.frame, r.led);
  List().Model().GetRow(row).data = key;
}

void CZQPgDevDispCorrs::AppendKeyRow(uint32_t key) {
  // The row starts with one empty text per column, because the fill methods set only the cells
  // they have a value for.
  CZQListModel& rows = List().Model();
  const int row =
      rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(static_cast<size_t>(rows.GetColumnCount())));
  if (ZQIsOutputKind(ZQRowKind(key)))
    FillOptRow(row, key);
  else
    FillIptRow(row, key);
  rows.SelectItem(row, true);
}

bool CZQPgDevDispCorrs::NamesItem(uint32_t key) {
  const SZQDispRow r = SZQDispRow::FromKey(key);
  // The cheap test on the kind comes first: a key of another kind is turned down without any
  // query.
  if (r.kind != GetKind()) return false;
  const SZQJobVersionKey open = OpenJob();
  const int frameType = FrameType(open, r.cpu, r.frame);
  if (frameType < 0 || AdderTypeOf(open, CpuType(open, r.cpu), frameType) < 0) return false;
  const int ledType = LedType(open, r.cpu, r.frame, r.led);
  // Turns down both a LED without a defined group (-1) and one whose group has LED type 0, before
  // the page's own test is asked.
  return ledType > 0 && ListsItem(open, r, frameType, ledType);
}

uint32_t CZQPgDevDispCorrs::CopyMarkOf(uint32_t rowKey) {
  const SZQDispRow r = SZQDispRow::FromKey(rowKey);
  const SZQJobVersionKey open = OpenJob();
  const int group = LedGroup(open, r.cpu, r.frame, r.led);
  const int ledType = LedType(open, r.cpu, r.frame, r.led);
  const int frameType = FrameType(open, r.cpu, r.frame);
  // The check has to precede the packing: a -1 masked to 16 or 8 bits would look like a real group
  // or type. A result of 0 stands for no mark.
  if (group < 0 || ledType < 0 || frameType < 0) return 0;
  // Group 5, LED type 18 and frame type 3 give 0x00051203. Numbers beyond their field are cut:
  // groups keep their low 16 bits, both types their low 8.
  return static_cast<uint32_t>(group & 0xFFFF) << 16 | static_cast<uint32_t>(ledType & 0xFF) << 8 |
         static_cast<uint32_t>(frameType & 0xFF);
}

// ---- the Add dialog ----

std::string CZQPgDevDispCorrs::GetExcludeList() {
  std::string text;
  for (uint32_t key : Items()) {
    const SZQDispRow r = SZQDispRow::FromKey(key);
    // The three parts are joined by OR because a LED is a different one as soon as any of its
    // numbers differs; AND would also drop LEDs that merely share a CPU or a frame.
    text += ZQFormat("(CPUNo <> %d OR FrameNo <> %d OR LedNo <> %d) AND ", r.cpu, r.frame, r.led);
  }
  // Takes off the last " AND ", which is five characters long. Without items the text stays empty,
  // and RefreshList then adds no condition.
  if (!text.empty()) text.resize(text.size() - 5);
  return text;
}

void CZQPgDevDispCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  CZQListModel& rows = List().Model();
  // The rows go before the candidate types are asked for, so a page without such types shows an
  // empty list and not the previous one.
  rows.DeleteAllRows();
  const std::vector<uint8_t> types = GetCandidateLedTypes();
  if (types.empty()) return;
  std::string filter = " LedDefinitions.LedType IN (";
  for (uint8_t t : types) filter += std::to_string(t) + ",";
  // The last comma becomes the closing bracket: types 3 and 4 give "IN (3,4)". This needs at least
  // one type, which the return above ensures.
  filter.back() = ')';
  const IZQCorrPageHost* host = GetPageHost();
  const std::string exclusion = host ? host->GetExclusionList(GetKind()) : std::string();
  // The brackets keep the exclusion together as one condition; an empty one is left out because "(
  // )" is not valid SQL.
  if (!exclusion.empty()) filter += " AND ( " + exclusion + " )";
  try {
    const SZQJobVersionKey open = OpenJob();
    // Has to come before the loop, since the row fills read the selected job and would otherwise
    // query the version chosen last.
    SelectJob(open);
    const auto leds = QueryRows(ZQFormat(
        "SELECT LedLookup.CPUNo, LedLookup.FrameNo, LedLookup.LedNo FROM LedLookup, LedDefinitions WHERE %s AND "
        "LedDefinitions.JobID = LedLookup.JobID AND LedDefinitions.VersionNo = LedLookup.VersionNo AND "
        "LedDefinitions.LedGrp = LedLookup.LedGrp AND %s ORDER BY LedDefinitions.LedGrp",
        VersionTerm("LedLookup", open).c_str(), filter.c_str()));
    for (const auto& led : leds) {
      // A LED whose CPU or frame another program deleted or gave a type of
      // no adder is not offered; the stored value is named.
      if (ListedAdderType(open, led[0], led[1]) < 0) continue;
      const uint32_t key = ZQDispRowKey(led[1], led[0], led[2], GetKind());
      const int row =
          rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(static_cast<size_t>(rows.GetColumnCount())));
      if (ZQIsOutputKind(GetKind()))
        FillOptRow(row, key);
      else
        FillIptRow(row, key);
    }
  } catch (const CZQError& e) {
    // A change by another program is left to the caller. Other errors are shown here, and the rows
    // listed up to then stay and are sorted below.
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    e.ReportError();
  }
  rows.SortByColumn(-1, rows.IsDescending());
}

// ---- the linked-items question ----

bool CZQPgDevDispCorrs::CheckLinked(uint32_t key, uint8_t category) {
  if (GetHost() && GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return false;
  }
  theApp.Trace("CZQPgDevDispCorrs::CheckLinked %s\n", GetCaption().c_str());
  const IZQCorrPageHost* host = GetPageHost();
  // A confirmation the host already holds counts for this item too, so the user is not asked
  // again.
  if (host && host->IsLinkedItemsConfirmed()) return true;
  const SZQJobVersionKey open = OpenJob();
  const SZQDispRow r = SZQDispRow::FromKey(key);
  const int group = LedGroup(open, r.cpu, r.frame, r.led);
  // A group with one LED affects nothing but the item itself, and a LED without a group has
  // nothing linked to it; neither needs a question.
  if (group < 0 || GroupLedCount(open, group) < 2) return true;
  // The dialog's entry: a display item of the category at the LED.
  const std::optional<uint32_t> entry =
      ZQEncodeDisplayItem({r.led, r.frame, r.cpu, ZQDisplayKindOfCategory(category), 0});
  // A CPU or frame number past those of the panel's display items (stored
  // by another program) has no entry in the question.
  if (!entry) ThrowUnknown("[LedLookup] of " + LedName(r.cpu, r.frame, r.led), "CPUNo, FrameNo");
  return ZQAskLinkedItems({*entry});
}

// ---- writes ----

bool CZQPgDevDispCorrs::AddLed(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, int offset,
                               bool chkActive, bool output) {
  // Needs a transaction around it: the frame and group are checked again for each circuit, so
  // ThrowGone can come after earlier circuits were written. Only the recordset of the chosen
  // direction is opened.
  const SZQJobVersionKey open = OpenJob();
  CSetLedIpts ipts;
  CSetLedOpts opts;
  if (output)
    opts.OpenVersion(open.jobID, open.versionNo);
  else
    ipts.OpenVersion(open.jobID, open.versionNo);
  bool added = false;
  for (uint32_t ckt : CircuitNumbers(ckts)) {
    // The item was read earlier: its frame or LED may have gone since.
    const int frameType = FrameType(open, cpu, frame);
    if (frameType < 0) ThrowGone(LedName(cpu, frame, led));
    // The offset counts from the item's first LED. An item with one LED takes offset 0 and passes
    // over offset 1, so a caller may offer the second LED without knowing the frame type.
    if (offset >= CSetSYSFrameTypes::GetLedsPerSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led)))
      continue;
    const int group = LedGroup(open, cpu, frame, led + offset);
    // The frame has this LED by its type, so a missing group means that the item is no longer as
    // it was read, and the add must not go on.
    if (group < 0) ThrowGone(LedName(cpu, frame, led + offset));
    const int16_t c = static_cast<int16_t>(ckt);
    const int16_t g = static_cast<int16_t>(group);
    if (output) {
      // A pair that exists is kept with its stored active flag and does not count as added, so the
      // result is false when every circuit was there already.
      if (opts.FindFirstInt("OptCkt", c, "LedGrp", g)) continue;
      opts.AddCkt(c, g, chkActive);
    } else {
      if (ipts.FindFirstInt("IptCkt", c, "LedGrp", g)) continue;
      ipts.AddCkt(c, g, chkActive);
    }
    added = true;
  }
  return added;
}

bool CZQPgDevDispCorrs::AddIptLed(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, int offset,
                                  bool chkActive) {
  return AddLed(ckts, cpu, frame, led, offset, chkActive, false);
}

bool CZQPgDevDispCorrs::AddOptLed(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, int offset,
                                  bool chkActive) {
  return AddLed(ckts, cpu, frame, led, offset, chkActive, true);
}

void CZQPgDevDispCorrs::DeleteCktLeds(const std::vector<uint32_t>& ckts, int cpu, int frame, int led, bool output) {
  const SZQJobVersionKey open = OpenJob();
  // The row's item was read earlier: its frame may have gone since.
  const int frameType = FrameType(open, cpu, frame);
  if (frameType < 0) ThrowGone(LedName(cpu, frame, led));
  // The frame type decides how many LEDs the item has: with first LED 4 and a count of 2, the loop
  // below clears LEDs 4 and 5.
  const int count = CSetSYSFrameTypes::GetLedsPerSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led));
  CSetLedIpts ipts;
  CSetLedOpts opts;
  if (output)
    opts.OpenVersion(open.jobID, open.versionNo);
  else
    ipts.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t ckt : CircuitNumbers(ckts)) {
    for (int l = led; l < led + count; ++l) {
      const int group = LedGroup(open, cpu, frame, l);
      // Unlike in AddLed, a missing group is no error here, because there is nothing to remove
      // from it.
      if (group < 0) continue;
      if (output)
        opts.DeleteCkt(static_cast<int16_t>(ckt), static_cast<int16_t>(group));
      else
        ipts.DeleteCkt(static_cast<int16_t>(ckt), static_cast<int16_t>(group));
    }
  }
}

void CZQPgDevDispCorrs::DeleteProvingLeds(const std::vector<uint32_t>& ckts, int cpu, int frame, int led) {
  const SZQJobVersionKey open = OpenJob();
  // The row's item was read earlier: its frame may have gone since.
  const int frameType = FrameType(open, cpu, frame);
  if (frameType < 0) ThrowGone(LedName(cpu, frame, led));
  const int count = CSetSYSFrameTypes::GetLedsPerSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led));
  for (uint32_t ckt : CircuitNumbers(ckts)) {
    const int provingGrp = QueryInt(ZQFormat("SELECT ProvingGrp FROM ProvingCtrl WHERE %s AND OptCkt = %d",
                                             VersionTerm("ProvingCtrl", open).c_str(), static_cast<int>(ckt)));
    // An output without a proving group has no inputs and no marks to clear; the remaining
    // circuits still get their turn.
    if (provingGrp < 0) continue;
    // The inputs are found through the group and not through the selection. Each number is wrapped
    // into an input selection key, because DeleteCktLeds expects keys and unwraps them itself.
    for (const auto& ipt : QueryRows(ZQFormat("SELECT IptCkt FROM ProvingIpts WHERE %s AND ProvingGrp = %i ORDER BY IptCkt",
                                              VersionTerm("ProvingIpts", open).c_str(), provingGrp)))
      DeleteCktLeds({ZQSelCircuitKey(false, static_cast<uint32_t>(ipt[0]))}, cpu, frame, led, false);
    // The second half of the work: the marks that tie the proving group to the LED groups go for
    // every LED of the item, not only for the first.
    CSetLedProvingStat marks;
    marks.OpenVersion(open.jobID, open.versionNo);
    for (int l = led; l < led + count; ++l) {
      const int group = LedGroup(open, cpu, frame, l);
      if (group >= 0) marks.DeleteCtrlGrp(static_cast<int16_t>(provingGrp), static_cast<int16_t>(group));
    }
  }
}

void CZQPgDevDispCorrs::DeleteSwitchCorrs(const std::vector<uint32_t>& ckts, int cpu, int frame, int led,
                                          bool output) {
  const SZQJobVersionKey open = OpenJob();
  // The row's item was read earlier: its frame may have gone since.
  const int frameType = FrameType(open, cpu, frame);
  if (frameType < 0) ThrowGone(LedName(cpu, frame, led));
  const int sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led));
  // A plain LED has no switch and so no correlations of this sort; leaving here also keeps 255
  // from being used as a switch number below.
  if (sw == kNone) return;
  const int ctrlGrp =
      QueryInt(ZQFormat("SELECT CtrlGrp FROM SwManCtrl WHERE %s AND CPUNo = %d AND FrameNo = %d AND SwitchNo = %d",
                        VersionTerm("SwManCtrl", open).c_str(), cpu, frame, sw));
  // For input circuits this stays -1, which keeps the loop from using the correlation recordset:
  // it is opened for outputs only.
  const int switchInput = output ? SwitchIptCkt(open, cpu, frame, sw) : -1;
  CSetManCtrlIpts ipts;
  CSetManCtrlOpts opts;
  CSetIOCorrs io;
  if (output) {
    opts.OpenVersion(open.jobID, open.versionNo);
    io.OpenVersion(open.jobID, open.versionNo);
  } else {
    ipts.OpenVersion(open.jobID, open.versionNo);
  }
  for (uint32_t ckt : CircuitNumbers(ckts)) {
    // The two deletes do not depend on each other: a switch may have a manual-control group, an
    // input circuit, both or neither.
    if (ctrlGrp >= 0) {
      if (output)
        opts.DeleteCkt(static_cast<int16_t>(ctrlGrp), static_cast<int16_t>(ckt), 255);
      else
        ipts.DeleteCkt(static_cast<int16_t>(ctrlGrp), static_cast<int16_t>(ckt), 255);
    }
    if (switchInput >= 0) io.DeleteCorr(static_cast<int16_t>(switchInput), static_cast<int16_t>(ckt));
  }
}

// ---- transactions ----

bool CZQPgDevDispCorrs::AddInTransaction(uint32_t key, bool insertRow, const std::function<void()>& work) {
  // The commit is inside the try as well, so a failing commit is handled like a failing write and
  // the key does not reach the list.
  try {
    theApp.BeginTrans();
    work();
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // Runs only after the commit. An item that is listed already, for instance when further circuits
  // were added to it, gets neither a second key nor a second row.
  if (std::find(Items().begin(), Items().end(), key) == Items().end()) {
    Items().push_back(key);
    if (insertRow) {
      // The new row is filled from the selected job, which may still be another version than the
      // open one just written to.
      SelectJob(OpenJob());
      AppendKeyRow(key);
    }
  }
  return true;
}

bool CZQPgDevDispCorrs::DeleteSelectedRows(const std::function<void(uint32_t key)>& work) {
  CZQListModel& rows = List().Model();
  try {
    // The selection is read again in each round because deleting a row moves those below it: with
    // rows 1 and 3 selected, the second one is row 2 after the first has gone.
    for (std::vector<int> selected = rows.GetSelectedRows(); !selected.empty(); selected = rows.GetSelectedRows()) {
      const int row = selected.front();
      // The key is copied before the work starts, since it is still needed for the item list after
      // the commit.
      const uint32_t key = rows.GetRow(row).data;
      theApp.BeginTrans();
      work(key);
      theApp.CommitTrans();
      // Item and row go together and only after the commit, so the page keeps showing whatever is
      // still stored.
      auto& items = Items();
      const auto it = std::find(items.begin(), items.end(), key);
      if (it != items.end()) items.erase(it);
      rows.DeleteRow(row);
    }
  } catch (const CZQError& e) {
    // Only the row being worked on fails. Those before it were committed one by one and stay
    // deleted, and those after it stay selected.
    return WriteFailed(e);
  }
  if (rows.GetRowCount() > 0) rows.SelectItem(0, true);
  return true;
}
