/*
 * Shows, adds and removes the LED that stands for a bypass group; the group points to a LED group
 * in BypGrps.LEDGrp, where -1 means none. Showing turns that LED group into one packed LED key and
 * keeps the keys the selected groups have in common. The key doesn't hold the LED group, so
 * m_groups remembers it per job version and is set before a row is filled. Rows are read from the
 * version given to SelectJob, or from the open one if none is valid. Adding and deleting write
 * LEDGrp in a transaction and change the page's items and rows after the commit.
 */
#include "corrpages/ZQPgBypLedCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPageRows.h"
#include "corrpages/ZQPgDevDispCorrs.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "jobmodel/ZQNodeDispAdder.h"

namespace {

// These three undo LedKey: frame in the top byte, then CPU, LED and the page kind. CPU 2, frame 1,
// LED 5 packs to 0x01020507, from which KeyCPU takes 0x02, KeyFrame 0x01 and KeyLed 0x05. A change
// of the layout must be made in LedKey and here together.
int KeyCPU(uint32_t key) { return static_cast<int>((key >> 16) & 0xFF); }
int KeyFrame(uint32_t key) { return static_cast<int>(key >> 24); }
int KeyLed(uint32_t key) { return static_cast<int>((key >> 8) & 0xFF); }

// The type text of a LED type by its assignment category.
std::string AssignmentText(int ledType) {
  // Categories 0 to 12 map straight to strings 311 to 323, so category 3 gives 314. The higher
  // ones mostly reuse those texts: 13 and 14 read like category 0, 15 like 3 and 16 like 4.
  const uint8_t category = CZQNodeDispAdder::GetAssignmentCategory(static_cast<uint8_t>(ledType));
  if (category <= 12) return ZQLoadString(311 + category);
  switch (category) {
    case 13: case 14: return ZQLoadString(311);
    case 15: return ZQLoadString(314);
    case 16: return ZQLoadString(315);
    case 17: return ZQLoadString(383);
    default: return ZQLoadString(310);
  }
}

// The LED types of bypass LEDs, ending with 0: the bypass-zone LED.
const uint8_t kBypassLedTypes[] = {94, 0};

// " LedDefinitions.LedType IN (a,b)" over the zero-terminated types.
std::string LedTypeFilter(const uint8_t* types) {
  // Each type adds a number and a comma, and the last comma then becomes the closing bracket: {94,
  // 0} gives " LedDefinitions.LedType IN (94)". The list needs at least one type before its 0,
  // since otherwise the opening bracket would be the character replaced. The leading space lets
  // callers append the text right after AND.
  std::string filter = " LedDefinitions.LedType IN (";
  for (const uint8_t* t = types; *t; ++t) filter += ZQFormat("%d,", *t);
  filter.back() = ')';
  return filter;
}

// The condition of the LEDs the Add dialog offers: of one of the types, in
// a LED group that no bypass group uses (`used`: the used groups'
// conditions, empty for none).
std::string OfferedLedFilter(const uint8_t* types, const std::string& used) {
  // An empty `used` must leave out the whole second term, because "AND ( )" is not valid SQL.
  const std::string filter = LedTypeFilter(types);
  return used.empty() ? filter : filter + " AND ( " + used + " )";
}

// The LED group of a bypass group, -1 for none or no such group.
int GroupLed(const SZQJobVersionKey& job, uint32_t group) {
  const auto rows = ZQPageRows(ZQFormat("SELECT LEDGrp FROM BypGrps WHERE JobID = %d AND VersionNo = %d AND "
                                        "BypGrpNo = %d",
                                        job.jobID, job.versionNo, ZQSelNumber(group)));
  // A missing group, a null LEDGrp and a stored -1 all come back as -1, so callers can test one
  // value but can't tell these cases apart.
  return rows.empty() || rows[0][0].IsNull() ? -1 : static_cast<int>(rows[0][0].AsInt());
}

}  // namespace

// The kind given to the base is the same kKind that LedKey puts in the low byte of a key, which is
// what NamesItem compares.
CZQPgBypLedCorrs::CZQPgBypLedCorrs(CZQPgParent* host, unsigned caption) : CZQPgBase(host, caption, kKind, 0) {}

const ListColumnInfo* CZQPgBypLedCorrs::GetColumns() const {
  // The order here is the column numbering that FillLedRow writes by, 0 to 9, and the count must
  // agree with GetColumnCount and with the ten empty texts of a new row. The array is static
  // because the caller gets a pointer to it.
  static const ListColumnInfo columns[] = {
      {370, 1, 40, 4}, {661, 0, 80, 10}, {662, 0, 45, 5}, {663, 0, 100, 10}, {351, 1, 30, 5},
      {352, 1, 0, 0},  {353, 1, 0, 0},   {355, 1, 0, 0},  {356, 0, 80, 10},  {357, 0, 80, 15},
  };
  return columns;
}

const int* CZQPgBypLedCorrs::GetKeyColumns() const {
  // CPU number, adder number and index within the adder, as FillLedRow writes them; -1 ends the
  // list.
  static const int keys[4] = {0, 2, 4, -1};
  return keys;
}

const uint8_t* CZQPgBypLedCorrs::GetCandidateLedTypes() const {
  // The candidate types have a meaning in the Add dialog alone, so a call from another host is
  // reported as a programming error.
  if (!GetHost() || !GetHost()->IsAddDialog()) ZQVERIFY_FAILED();
  return kBypassLedTypes;
}

// Narrows the items to those also in `keys` and returns whether anything is left. An empty item
// list is taken as "no group merged yet" and is filled from `keys`, so after a false result the
// caller must stop: merging another group would fill the emptied list again. Items {A, B} merged
// with {B} leave {B}; merged with {C} they leave nothing and return false.
bool CZQPgBypLedCorrs::MergeItems(std::vector<uint32_t>& keys, uint8_t) {
  std::vector<uint32_t>& items = Items();
  if (keys.empty()) {
    items.clear();
    return false;
  }
  if (items.empty()) {
    items = keys;
    return true;
  }
  // Walking from the end means an erase shifts just the items already checked, so none is skipped.
  for (size_t i = items.size(); i-- > 0;)
    if (std::find(keys.begin(), keys.end(), items[i]) == keys.end()) items.erase(items.begin() + static_cast<long>(i));
  return !items.empty();
}

// Gives each group one key at most. Normally the keys are intersected through MergeItems; for a
// comparison they are appended to ComparedItems without intersecting, so every group is visited
// there.
bool CZQPgBypLedCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) {
  ZQTrace("CZQPgBypLedCorrs::ShowCorrs %s for %d bypass group(s)\n", GetCaption().c_str(),
          static_cast<int>(selection.size()));
  for (uint32_t group : selection) {
    std::vector<uint32_t> keys;
    const int ledGrp = GroupLed(job, group);
    if (ledGrp != -1) {
      // The sort order decides which LED stands for the group, as the code takes the first row:
      // lowest CPU, then lowest frame, then lowest LED number.
      const auto leds = ZQPageRows(ZQFormat("SELECT CPUNo, FrameNo, LedNo FROM LedLookup WHERE JobID = %d AND "
                                            "VersionNo = %d AND LedGrp = %d ORDER BY CPUNo, FrameNo, LedNo",
                                            job.jobID, job.versionNo, ledGrp));
      // A LED group without LED (versions got from a panel or an archive
      // before their bypass LEDs were written back) shows no LED.
      if (!leds.empty() && IsListable(job, static_cast<int>(leds[0][0].AsInt()), static_cast<int>(leds[0][1].AsInt()))) {
        const uint32_t key = LedKey(static_cast<int>(leds[0][0].AsInt()), static_cast<int>(leds[0][1].AsInt()),
                                    static_cast<int>(leds[0][2].AsInt()));
        // FillLedRow looks this up later to show the LED group the bypass group really uses,
        // rather than the first one the LED belongs to.
        m_groups[GroupOf(job, key)] = ledGrp;
        keys.push_back(key);
      }
    }
    if (compared) {
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
      continue;
    }
    // A group without a listable LED passes empty keys, which clears the items: the selected
    // groups then have no LED in common, and the rest needn't be read.
    if (!MergeItems(keys, GetKind())) break;
  }
  return true;
}

bool CZQPgBypLedCorrs::IsListable(const SZQJobVersionKey& job, int cpuNo, int frameNo) {
  // A negative adder type means the LED can't be listed. Passing m_unlisted lets the callee
  // remember across calls which frames it has already named.
  return CZQPgDevDispCorrs::ListedAdderTypeIn(job, cpuNo, frameNo, m_unlisted) >= 0;
}

// LedKey gives every key of this page the kind 7, which is filled through FillIptRow, so a call
// here is a programming error.
void CZQPgBypLedCorrs::FillOptRow(int, uint32_t) { ZQVERIFY_FAILED(); }

void CZQPgBypLedCorrs::FillIptRow(int row, uint32_t key) {
  if (ZQIsOutputKind(ZQRowKind(key))) {
    ZQVERIFY_FAILED();
    return;
  }
  FillLedRow(row, KeyCPU(key), KeyFrame(key), KeyLed(key));
  // The row must carry its key, because DeleteCorrs gets the selected LEDs from the row data and
  // finds the row to remove by it.
  List().Model().GetRow(row).data = key;
}

// Reads the version last given to SelectJob and falls back to the open one. Code that fills rows
// for a certain version therefore calls SelectJob first, as RefreshList and AddCorr do. Texts are
// written as the queries go, so a throw in the middle leaves the row partly filled.
void CZQPgBypLedCorrs::FillLedRow(int row, int cpuNo, int frameNo, int ledNo) {
  const SZQJobVersionKey job = m_job.IsValid() ? m_job : OpenJob();
  const auto cpus = ZQPageRows(ZQFormat("SELECT CPUConfig.CPUType, CPUConfig.Tag, SYSCPUTypes.Tag FROM CPUConfig LEFT "
                                        "JOIN SYSCPUTypes ON SYSCPUTypes.CPUType = CPUConfig.CPUType WHERE "
                                        "CPUConfig.JobID = %d AND CPUConfig.VersionNo = %d AND CPUConfig.CPUNo = %d",
                                        job.jobID, job.versionNo, cpuNo));
  // Just the presence of the frame row matters here; its type is not shown.
  const auto frames = ZQPageRows(ZQFormat("SELECT FrameType FROM DisplayFrames WHERE JobID = %d AND VersionNo = %d "
                                          "AND CPUNo = %d AND FrameNo = %d",
                                          job.jobID, job.versionNo, cpuNo, frameNo));
  // The row's key was read earlier: another program may have deleted or
  // renumbered the LED's CPU or frame since.
  if (cpus.empty() || frames.empty()) ThrowGone(CZQPgDevDispCorrs::LedName(cpuNo, frameNo, ledNo));
  const int cpuType = static_cast<int>(cpus[0][0].AsInt());
  CZQListModel& list = List().Model();
  list.SetText(row, 0, std::to_string(cpuNo));
  std::string tag = cpus[0][1].IsNull() ? std::string() : cpus[0][1].AsText();
  // The CPU's own tag is preferred. An empty one, or CPU type 16, takes the tag of the CPU type
  // instead, and CPU number 8 shows string 302 whatever the tags say.
  if (tag.empty() || cpuType == 16) tag = cpus[0][2].IsNull() ? std::string() : cpus[0][2].AsText();
  list.SetText(row, 1, cpuNo == 8 ? ZQLoadString(302) : tag);

  CSetSYSAdderTypes adders(theApp.GetDatabase());
  // Adders of type 255 are taken along with those of the CPU's own type. The sort by CPUType puts
  // them behind an own type with a lower number.
  adders.m_strFilter = ZQFormat("CPUType = %i OR CPUType = %i", cpuType, 255);
  adders.m_strSort = "CPUType";
  adders.OpenFiltered();
  int adder = -1, index = -1;
  // A LED that has no place in the counting of its CPU's adders (a frame
  // before it or a LED number another program stored) shows its frame and
  // LED without adder and index.
  if (adders.GetLedPositionInVersion(job.jobID, job.versionNo, static_cast<uint8_t>(cpuNo),
                                     static_cast<uint8_t>(frameNo), static_cast<uint8_t>(ledNo), adder, index)) {
    list.SetText(row, 2, std::to_string(adder));
    list.SetText(row, 3, adders.m_Tag);
    list.SetText(row, 4, std::to_string(index));
  }
  list.SetText(row, 5, std::to_string(frameNo));
  list.SetText(row, 6, std::to_string(ledNo));

  // The LED's group: the one the row stands for, else its first.
  const auto found = m_groups.find(GroupOf(job, LedKey(cpuNo, frameNo, ledNo)));
  // With a remembered group the query is limited to it, for example " AND LedLookup.LedGrp = 12".
  // If the LED has left that group since, no row comes back and the LED counts as gone, even if it
  // is still in other groups.
  const std::string groupTerm = found != m_groups.end() ? ZQFormat(" AND LedLookup.LedGrp = %d", found->second) : "";
  // The left joins keep the LedLookup row when the group's definition or the type's description is
  // missing, so the group number can still be shown.
  const auto groups = ZQPageRows(ZQFormat(
      "SELECT LedLookup.LedGrp, LedDefinitions.LedType, SYSLedTypes.Description FROM LedLookup LEFT JOIN "
      "LedDefinitions ON LedDefinitions.JobID = LedLookup.JobID AND LedDefinitions.VersionNo = LedLookup.VersionNo "
      "AND LedDefinitions.LedGrp = LedLookup.LedGrp LEFT JOIN SYSLedTypes ON SYSLedTypes.LedType = "
      "LedDefinitions.LedType WHERE LedLookup.JobID = %d AND LedLookup.VersionNo = %d AND LedLookup.CPUNo = %d AND "
      "LedLookup.FrameNo = %d AND LedLookup.LedNo = %d%s ORDER BY LedLookup.LedGrp",
      job.jobID, job.versionNo, cpuNo, frameNo, ledNo, groupTerm.c_str()));
  if (groups.empty()) ThrowGone(CZQPgDevDispCorrs::LedName(cpuNo, frameNo, ledNo));
  list.SetText(row, 7, std::to_string(groups[0][0].AsInt()));
  // A group whose definition another program deleted has no type to show.
  if (groups[0][1].IsNull()) return;
  list.SetText(row, 8, AssignmentText(static_cast<int>(groups[0][1].AsInt())));
  list.SetText(row, 9, groups[0][2].IsNull() ? std::string() : groups[0][2].AsText());
}

std::string CZQPgBypLedCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // A null LEDGrp fails the <> comparison in SQL just as -1 does, so both count as no LED, in line
  // with GroupLed. GetListSQL uses the same conditions, and the two must stay alike for the count
  // to match the list.
  return ZQFormat("SELECT COUNT(*) FROM BypGrps WHERE BypGrps.JobId = %d AND BypGrps.VersionNo = %d AND "
                  "BypGrps.BypGrpNo = %i AND BypGrps.LEDGrp <> %i ",
                  jobID, versionNo, ZQSelNumber(key), -1);
}

std::string CZQPgBypLedCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat("Select BypGrps.LEDGrp FROM BypGrps WHERE BypGrps.JobId = %d AND BypGrps.VersionNo = %d AND "
                  "BypGrps.BypGrpNo = %i AND BypGrps.LEDGrp <> %i ",
                  jobID, versionNo, ZQSelNumber(key), -1);
}

std::string CZQPgBypLedCorrs::GetUsedLedGroupFilter() const {
  // Used groups 5 and 9 give "(LedDefinitions.LedGrp <> 5) AND (LedDefinitions.LedGrp <> 9)". The
  // erase removes the last " AND ", five characters long. With no group in use the text stays
  // empty, which OfferedLedFilter handles.
  const SZQJobVersionKey open = OpenJob();
  std::string text;
  for (const auto& row : ZQPageRows(ZQFormat("SELECT LEDGrp FROM BypGrps WHERE JobID = %d AND VersionNo = %d AND "
                                             "LEDGrp <> -1 ORDER BY BypGrpNo",
                                             open.jobID, open.versionNo)))
    text += ZQFormat("(LedDefinitions.LedGrp <> %d) AND ", static_cast<int>(row[0].AsInt()));
  if (!text.empty()) text.erase(text.size() - 5);
  return text;
}

void CZQPgBypLedCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  // Both parts of the filter are built anew on each refresh, so a LED group taken by a bypass
  // group since the last refresh is no longer offered.
  const std::string filter = OfferedLedFilter(GetCandidateLedTypes(), GetUsedLedGroupFilter());
  CZQListModel& list = List().Model();
  list.DeleteAllRows();
  const SZQJobVersionKey open = OpenJob();
  SelectJob(open);
  try {
    // The inner joins drop LEDs whose group has no definition or whose frame row is missing;
    // IsListable then also drops those without a usable CPU or adder type.
    const auto leds = ZQPageRows(ZQFormat(
        "SELECT LedLookup.CPUNo, LedLookup.FrameNo, LedLookup.LedNo, LedLookup.LedGrp FROM LedLookup, LedDefinitions, "
        "DisplayFrames WHERE LedLookup.JobID = %d AND LedLookup.VersionNo = %d AND LedDefinitions.JobID = "
        "LedLookup.JobID AND LedDefinitions.VersionNo = LedLookup.VersionNo AND LedDefinitions.LedGrp = "
        "LedLookup.LedGrp AND DisplayFrames.JobID = LedLookup.JobID AND DisplayFrames.VersionNo = "
        "LedLookup.VersionNo AND DisplayFrames.CPUNo = LedLookup.CPUNo AND DisplayFrames.FrameNo = LedLookup.FrameNo "
        "AND %s ORDER BY LedDefinitions.LedGrp",
        open.jobID, open.versionNo, filter.c_str()));
    for (const auto& led : leds) {
      if (!IsListable(open, static_cast<int>(led[0].AsInt()), static_cast<int>(led[1].AsInt()))) continue;
      const uint32_t key = LedKey(static_cast<int>(led[0].AsInt()), static_cast<int>(led[1].AsInt()),
                                  static_cast<int>(led[2].AsInt()));
      // Set before FillIptRow, which reaches FillLedRow and reads this entry for the group
      // columns.
      m_groups[GroupOf(open, key)] = static_cast<int>(led[3].AsInt());
      const int row = list.InsertRow(list.GetRowCount(), key, std::vector<std::string>(10));
      FillIptRow(row, key);
    }
  } catch (const CZQError& e) {
    // A change made elsewhere is passed on to the caller. Other errors are reported here, and the
    // rows inserted until then stay in the list and are sorted below.
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    e.ReportError();
  }
  list.SortByColumn(-1, list.IsDescending());
}

// Works in three steps: refuse if the group already has a LED, settle which LED group the LED
// stands for, then write that group to BypGrps. It returns false without writing when the
// selection is not exactly one group.
bool CZQPgBypLedCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) {
  ZQTrace("CZQPgBypLedCorrs::AddCorr %s to %d bypass group(s)\n", GetCaption().c_str(),
          static_cast<int>(selection.size()));
  // A LED shows one bypass group at a time.
  if (selection.size() != 1) return false;
  const SZQJobVersionKey open = OpenJob();
  // An existing LED is not replaced: the user gets message 2032 and has to delete the old
  // assignment first.
  if (GroupLed(open, selection[0]) != -1) {
    theApp.MessageBoxId(2032, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    return false;
  }
  // A LED may belong to several LED groups: the group is the one the Add
  // dialog offers the LED for (a bypass LED group that no bypass group
  // uses), else the one the page listed it for, else the LED's first.
  auto rows = ZQPageRows(ZQFormat(
      "SELECT LedLookup.LedGrp FROM LedLookup, LedDefinitions WHERE LedLookup.JobID = %d AND "
      "LedLookup.VersionNo = %d AND LedLookup.CPUNo = %d AND LedLookup.FrameNo = %d AND LedLookup.LedNo = %d AND "
      "LedDefinitions.JobID = LedLookup.JobID AND LedDefinitions.VersionNo = LedLookup.VersionNo AND "
      "LedDefinitions.LedGrp = LedLookup.LedGrp AND%s ORDER BY LedLookup.LedGrp",
      open.jobID, open.versionNo, KeyCPU(key), KeyFrame(key), KeyLed(key),
      OfferedLedFilter(kBypassLedTypes, GetUsedLedGroupFilter()).c_str()));
  // Looked up before the fallback query, which runs only if the LED is neither offered now nor
  // remembered from a listing.
  const auto listed = m_groups.find(GroupOf(open, key));
  if (rows.empty() && listed == m_groups.end())
    rows = ZQPageRows(ZQFormat("SELECT LedGrp FROM LedLookup WHERE JobID = %d AND VersionNo = %d AND CPUNo = %d AND "
                               "FrameNo = %d AND LedNo = %d ORDER BY LedGrp",
                               open.jobID, open.versionNo, KeyCPU(key), KeyFrame(key), KeyLed(key)));
  // The candidate was listed earlier: its LED may have gone since.
  if (rows.empty() && listed == m_groups.end())
    ThrowGone(CZQPgDevDispCorrs::LedName(KeyCPU(key), KeyFrame(key), KeyLed(key)));
  // With `rows` empty, `listed` is sure to be a real entry here: if both had failed, ThrowGone
  // would have left the method. That makes the dereference valid.
  const int ledGrp = rows.empty() ? listed->second : static_cast<int>(rows[0][0].AsInt());
  try {
    theApp.BeginTrans();
    CSetBypGrp groups(theApp.GetDatabase());
    groups.OpenVersion(open.jobID, open.versionNo);
    groups.ChangeLEDGrp(static_cast<int16_t>(ZQSelNumber(selection[0])), static_cast<int16_t>(ledGrp));
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // The map and the items change after the commit, so a failed write leaves the page as it was.
  // Without `show` the item is still recorded, but no row is added.
  m_groups[GroupOf(open, key)] = ledGrp;
  Items().push_back(key);
  if (show) {
    SelectJob(open);
    CZQListModel& list = List().Model();
    const int row = list.InsertRow(list.GetRowCount(), key, std::vector<std::string>(10));
    FillIptRow(row, key);
  }
  return true;
}

bool CZQPgBypLedCorrs::NamesItem(uint32_t key) {
  // The kind is tested first because the CPU, frame and LED bytes have this meaning just in keys
  // of this page's kind.
  if (ZQRowKind(key) != kKind) return false;
  const SZQJobVersionKey open = OpenJob();
  // The LED in a group, on a frame of a CPU: what the LED's row shows.
  return !ZQPageRows(ZQFormat("SELECT LedLookup.LedGrp FROM LedLookup, LedDefinitions, DisplayFrames, CPUConfig WHERE "
                              "LedLookup.JobID = %d AND LedLookup.VersionNo = %d AND LedLookup.CPUNo = %d AND "
                              "LedLookup.FrameNo = %d AND LedLookup.LedNo = %d AND LedDefinitions.JobID = "
                              "LedLookup.JobID AND LedDefinitions.VersionNo = LedLookup.VersionNo AND "
                              "LedDefinitions.LedGrp = LedLookup.LedGrp AND DisplayFrames.JobID = LedLookup.JobID AND "
                              "DisplayFrames.VersionNo = LedLookup.VersionNo AND DisplayFrames.CPUNo = "
                              "LedLookup.CPUNo AND DisplayFrames.FrameNo = LedLookup.FrameNo AND CPUConfig.JobID = "
                              "LedLookup.JobID AND CPUConfig.VersionNo = LedLookup.VersionNo AND CPUConfig.CPUNo = "
                              "LedLookup.CPUNo",
                              open.jobID, open.versionNo, KeyCPU(key), KeyFrame(key), KeyLed(key)))
              .empty();
}

// Clears LEDGrp of all selected groups for each selected row, in a transaction per row. The key
// isn't needed for the write, since a listed LED is one that the selected groups share and a group
// has no second LED to keep. If a write fails, the method returns at once, and rows handled before
// it stay deleted.
bool CZQPgBypLedCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  ZQTrace("CZQPgBypLedCorrs::DeleteCorrs for %d bypass group(s)\n", static_cast<int>(selection.size()));
  const SZQJobVersionKey open = OpenJob();
  CZQListModel& list = List().Model();
  for (uint32_t key : list.GetSelectedItemData()) {
    try {
      theApp.BeginTrans();
      CSetBypGrp groups(theApp.GetDatabase());
      groups.OpenVersion(open.jobID, open.versionNo);
      // -1 is the stored form of "no LED group" that GroupLed and the SQL texts test for.
      for (uint32_t group : selection) groups.ChangeLEDGrp(static_cast<int16_t>(ZQSelNumber(group)), -1);
      theApp.CommitTrans();
    } catch (const CZQError& e) {
      return WriteFailed(e);
    }
    std::vector<uint32_t>& items = Items();
    items.erase(std::remove(items.begin(), items.end(), key), items.end());
    const int row = list.FindItemData(key);
    if (row >= 0) list.DeleteRow(row);
  }
  list.SelectItem(-1, true);
  return true;
}

std::string CZQPgBypLedCorrs::GetExcludeList() {
  // Within a LED the parts are joined by OR, since another LED differs in at least one of them;
  // the LEDs are joined by AND. CPU 2, frame 1, LED 5 gives "(CPUNo <> 2 OR FrameNo <> 1 OR LedNo
  // <> 5)". The column names have no table prefix, so the query using them must have them
  // unambiguous.
  std::string text;
  for (uint32_t key : Items())
    text += ZQFormat("(CPUNo <> %d OR FrameNo <> %d OR LedNo <> %d) AND ", KeyCPU(key), KeyFrame(key), KeyLed(key));
  if (!text.empty()) text.erase(text.size() - 5);
  return text;
}

std::unique_ptr<CZQPgBase> ZQMakePgBypLedCorrs(CZQPgParent* host, const SZQPageDef& def) {
  // Just the caption is taken from the definition; the kind is fixed in the class.
  return std::make_unique<CZQPgBypLedCorrs>(host, def.caption);
}
