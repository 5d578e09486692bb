/*
 * Lists the hazard zones of a job version and writes edits back one cell at a time. AddVersionRows
 * reads the records and RowTexts turns each into cells, with the zone number kept as the row key.
 * An edit finds its record again by that key, StoreCell puts the new value into the record set's
 * members, and ChangeZone then writes the whole zone. Adding a zone and editing one each run in a
 * transaction that is committed as the last database step.
 */
#include "views/ZQVwHazardZone.h"

#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQShownGate.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"

namespace {

// The positions are used as plain numbers in kEdits, CodeList, RowTexts, IsItemEditable and
// StoreCell, so inserting or moving a column means changing all of them.
const ListColumnInfo kColumns[] = {
    {695, 1, 30, 4},    // "No."
    {696, 0, 120, 30},  // "Zone Label"
    {697, 0, 160, 14},  // "Type"
    {698, 0, 130, 20},  // "Counting Zone Type"
    {699, 0, 70, 6},    // "Abort Type"
    {704, 1, 60, 6},    // "Rel Delay"
    {721, 1, 70, 6},    // "Soak Delay"
    {778, 1, 60, 6},    // "Man Rel Delay"
    {779, 0, 50, 6},    // "Man Rel Priority"
};

// Packs the maximum into the upper 16 bits: Number(60) is 0x003C0100. StoreCell unpacks the same
// value through ZQNumRange::FromArgument, so the cell editor and the store share one range.
constexpr int32_t Number(int maximum) { return (maximum << 16) | (1 << 8); }
const CellEditInfo kEdits[] = {
    {ZQCellNone, 0},
    {ZQCellText, 40},
    {ZQCellCombo, 0},
    {ZQCellCombo, 0},
    {ZQCellCombo, 0},
    {ZQCellNumber, Number(60)},
    {ZQCellNumber, Number(9999)},
    {ZQCellNumber, Number(60)},
    {ZQCellCombo, 0},
};

// The code lists of the drop-down columns (0: none).
int CodeList(int column) {
  // RowTexts takes its names from the same lists by number; keep the two in step, or a cell shows
  // another name than its drop-down offers.
  switch (column) {
    case 2: return 456;  // zone type
    case 3: return 457;  // counting zone type
    case 4: return 458;  // abort type
    case 8: return 459;  // manual release priority
    default: return 0;
  }
}

// The longest label the panel takes.
constexpr size_t kMaxLabel = 15;
// [HazardIptCkts].[CorrType] of a zone's abort switches.
constexpr int kAbortSwitch = 5;

std::string NameOf(int list, int code) {
  int index = 0;
  return ZQLoadNameForCode(list, code, index);
}

CZQDatabase& Db() { return *theApp.GetDatabase(); }

}  // namespace

CZQVwHazardZone::CZQVwHazardZone() : CZQVwPartList(128) {}

const ListColumnInfo* CZQVwHazardZone::GetColumns() const { return kColumns; }
const CellEditInfo* CZQVwHazardZone::GetEditInfo() const { return kEdits; }

// The progress line of a zone's comparison names the zone as the list does.
int CZQVwHazardZone::CompareProgressId() const { return kZQIdsComparingHazardZone; }

// Cells that do not apply to the zone's type stay empty: a deluge zone shows its soak delay but no
// abort type or manual priority, a preaction zone the reverse, and other types none of the three.
// Zone 0 is shown as "1".
std::vector<std::string> CZQVwHazardZone::RowTexts(const CSetHazardZones& z) {
  const bool preaction = z.m_Type == kPreaction;
  return {std::to_string(z.m_ZoneNo + 1),
          z.m_Tag,
          NameOf(456, z.m_Type),
          NameOf(457, z.m_CrossZoneType),
          preaction ? NameOf(458, z.m_AbortType) : std::string(),
          std::to_string(z.m_Delay),
          z.m_Type == kDeluge ? std::to_string(z.m_SoakDelay) : std::string(),
          std::to_string(z.m_ManReleaseDelay),
          preaction ? NameOf(459, z.m_ManOverAbort ? 1 : 0) : std::string()};
}

void CZQVwHazardZone::AddVersionRows(const SZQJobVersionKey& version, int image) {
  CSetHazardZones zones;
  // The order by ZoneNo gives the row order. A version that cannot be opened adds no rows, and a
  // zone whose number cannot be encoded as a key is skipped.
  if (!zones.OpenVersion(version.jobID, version.versionNo, "ZoneNo")) return;
  for (; !zones.IsEOF(); zones.MoveNext())
    if (const std::optional<uint32_t> key = ZQEncodeNumberedItem(zones.m_ZoneNo))
      List().InsertRow(-1, *key, RowTexts(zones), image);
}

void CZQVwHazardZone::AddItems() {
  IZQNodeDocument* doc = GetDocument();
  // The limit of kMaxZones is not tested here but in CanAdd.
  if (!doc || !doc->CheckEditable()) return;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetHazardZones zones;
    zones.OpenVersion(open.jobID, open.versionNo);
    // A preaction zone releasing 60 s after the alarm, soaking 600 s.
    zones.AddZone("", kPreaction, 0, 0, 60, 600, 0, false);
    trans.Commit();
  } catch (const CZQError& e) {
    ReportStoreError(e);
  }
  // Also runs after a failed store, so the list is read afresh either way. The last row is then
  // selected; with no zones the row passed is -1.
  FillList();
  SelectOnly(List().GetRowCount() - 1);
}

void CZQVwHazardZone::DeleteItems() {
  DeleteSelected("Are you sure you want to delete the selected zone(s)?", [](const std::vector<uint32_t>& keys) {
    const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
    CSetHazardZones zones;
    zones.OpenVersion(open.jobID, open.versionNo);
    // Each zone takes its member circuits with it.
    for (uint32_t key : keys) zones.DeleteZone(static_cast<int16_t>(key));
  });
}

bool CZQVwHazardZone::IsItemEditable(int item, int column) {
  if (!CZQVwBaseList::IsItemEditable(item, column)) return false;
  if (column != 4 && column != 6 && column != 8) return true;
  // The type is read from the stored record, not from the row's texts. The other columns can be
  // edited for each zone type and need no lookup.
  const SZQJobVersionKey version = NodeVersion();
  CSetHazardZones zones;
  zones.OpenVersion(version.jobID, version.versionNo);
  // A zone another program deleted takes no edit (the start of the edit
  // has told the user).
  if (!zones.FindFirstInt("ZoneNo", static_cast<int>(List().GetRow(item).data))) return false;
  // Abort settings belong to preaction zones, the soak delay to deluge zones.
  return column == 6 ? zones.m_Type == kDeluge : zones.m_Type == kPreaction;
}

int CZQVwHazardZone::FillCombo(int, int column, std::vector<std::pair<std::string, uint32_t>>& entries) {
  const int list = CodeList(column);
  if (list == 0) {
    ZQVERIFY_FAILED();
    return 0;
  }
  const std::string text = ZQLoadString(list);
  // The entries end at the first empty name. The code stored with each entry is what StoreCell
  // expects as value for these columns.
  for (int n = 0;; ++n) {
    int code = 0;
    const std::string name = ZQParseNameCode(text, n, code);
    if (name.empty()) break;
    entries.emplace_back(name, static_cast<uint32_t>(code));
  }
  return static_cast<int>(entries.size());
}

bool CZQVwHazardZone::StoreCell(CSetHazardZones& z, int column, int value, const std::string& text,
                                bool& abortSwitchesRemoved) {
  // Only the record set's members change here; the zone itself is written by ChangeZone in
  // UpdateItemData. The label and the delays come from text, the drop-down columns from value.
  switch (column) {
    case 1:
      if (!AcceptLabel(text, kMaxLabel)) return false;
      z.m_Tag = text;
      break;
    case 2:
      z.m_Type = static_cast<uint8_t>(value);
      if (z.m_Type != kPreaction) {
        // Only a preaction zone has abort switches.
        abortSwitchesRemoved =
            Db().Execute(
                "DELETE FROM HazardIptCkts WHERE JobID = ? AND VersionNo = ? AND ZoneNo = ? AND CorrType = ?",
                {CDaoVariant(static_cast<int32_t>(z.m_JobID)), CDaoVariant(static_cast<int32_t>(z.m_VersionNo)),
                 CDaoVariant(static_cast<int32_t>(z.m_ZoneNo)), CDaoVariant(kAbortSwitch)}) > 0;
      }
      break;
    case 3: z.m_CrossZoneType = static_cast<uint8_t>(value); break;
    case 4: z.m_AbortType = static_cast<uint8_t>(value); break;
    case 5: z.m_Delay = static_cast<int16_t>(ZQNumEditValue(text, ZQNumRange::FromArgument(kEdits[5].argument))); break;
    case 6:
      z.m_SoakDelay = static_cast<int16_t>(ZQNumEditValue(text, ZQNumRange::FromArgument(kEdits[6].argument)));
      break;
    case 7:
      z.m_ManReleaseDelay = static_cast<int16_t>(ZQNumEditValue(text, ZQNumRange::FromArgument(kEdits[7].argument)));
      break;
    // RowTexts maps the flag back to code 1 or 0 to find its name.
    case 8: z.m_ManOverAbort = value != 0; break;
    default: ZQVERIFY_FAILED(); return false;
  }
  return true;
}

bool CZQVwHazardZone::UpdateItemData(int item, int column, int value, const std::string& text) {
  if (item < 0 || item >= List().GetRowCount()) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  bool abortSwitchesRemoved = false;
  try {
    // One transaction per store: the zone and its abort switches change together.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetHazardZones zones;
    zones.OpenVersion(open.jobID, open.versionNo);
    // The key is the zone number from 0, so the row shown as "1" looks up ZoneNo 0.
    const int zoneNo = static_cast<int>(List().GetRow(item).data);
    if (!zones.FindFirstInt("ZoneNo", zoneNo)) throw CZQShownGate::Refusal(ZQFormat("Hazard zone %d", zoneNo));
    // A refused text leaves before ChangeZone and Commit, so the zone is not written.
    if (!StoreCell(zones, column, value, text, abortSwitchesRemoved)) return false;
    // The tag by value: the change finds the record again, which reloads the members.
    const std::string tag = zones.m_Tag;
    // All fields are passed although one cell was edited; the others hold what FindFirstInt has
    // just read.
    zones.ChangeZone(zones.m_ZoneNo, tag, zones.m_Type, zones.m_CrossZoneType, zones.m_AbortType, zones.m_Delay,
                     zones.m_SoakDelay, zones.m_ManReleaseDelay, zones.m_ManOverAbort);
    trans.Commit();
    if (column == 2) {
      // The cells that follow the type.
      const std::vector<std::string> texts = RowTexts(zones);
      for (int c = 0; c < GetColumnCount(); ++c)
        if (c != 2) List().SetText(item, c, texts[static_cast<size_t>(c)]);
      LockRedraw(false);
    }
  } catch (const CZQError& e) {
    ReportStoreError(e);
    return false;
  }
  // Comes after the try block, where the transaction object has already gone out of scope, so no
  // transaction stays open while the message waits for the user.
  if (abortSwitchesRemoved) {
    theApp.MessageBox("Abort switch correlation is removed for it is not compatible with the zone type", ZQ_MB_OK);
    SelectChanged();
  }
  return true;
}

std::unique_ptr<CZQVwBase> ZQMakeVwHazardZone(CZQNodeBase&) { return std::make_unique<CZQVwHazardZone>(); }
