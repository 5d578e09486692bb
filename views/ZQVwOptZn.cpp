/*
 * Fills the list with the output zones of a job version and writes changes to their flags and tag
 * back to the store. The data of a row is a key made from the zone's circuit number, and edits
 * find the record again by that key, since another program may have removed it after the fill.
 * Edits and deletes run in a transaction on the open version. In differences mode zones pair by
 * address, so a key of one version has to be translated for the other.
 */
#include "views/ZQVwOptZn.h"

#include <algorithm>
#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/ZQShownGate.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"

namespace {

// The position here is the column number that RowTexts, kEdits, GetColumnCount and the column
// tests below count on, so they must change together. The hidden column 5 lets DeleteItems sort by
// circuit number.
const ListColumnInfo kColumns[] = {
    {494, 1, 40, 8},   // "Addr"
    {495, 0, 40, 14},  // "Type"
    {499, 0, 90, 14},  // "F1"
    {513, 0, 90, 14},  // "F2"
    {496, 0, 90, 14},  // "Tag"
    {515, 1, 0, 0},    // "CktNo", hidden
};
const CellEditInfo kEdits[] = {{ZQCellNone, 0},  {ZQCellNone, 0},  {ZQCellCombo, 0},
                               {ZQCellCombo, 0}, {ZQCellText, 14}, {ZQCellNone, 0}};

// Column 2 shows the opposite of its field: a zone with m_Silenceable set gets an empty cell, one
// without it gets text 361. Column 3 shows text 363 when m_AuxReset is set.
std::vector<std::string> RowTexts(const CSetOutputZones& z) {
  int index = 0;
  return {std::to_string(z.m_DevAddr),
          ZQLoadNameForCode(497, z.m_ProcessType, index),
          z.m_Silenceable ? std::string() : ZQLoadString(361),
          z.m_AuxReset ? ZQLoadString(363) : std::string(),
          z.m_Tag,
          std::to_string(z.m_CktNo)};
}

}  // namespace

CZQVwOptZn::CZQVwOptZn() : CZQVwPartList(512) {}

const ListColumnInfo* CZQVwOptZn::GetColumns() const { return kColumns; }
const CellEditInfo* CZQVwOptZn::GetEditInfo() const { return kEdits; }

void CZQVwOptZn::AddVersionRows(const SZQJobVersionKey& version, int image) {
  CSetOutputZones zones;
  if (!zones.OpenVersion(version.jobID, version.versionNo, "CktNo")) return;
  // A circuit number that cannot be encoded as a key gets no row.
  for (; !zones.IsEOF(); zones.MoveNext())
    if (const std::optional<uint32_t> key = ZQEncodeNumberedItem(zones.m_CktNo))
      List().InsertRow(-1, *key, RowTexts(zones), image);
}

int CZQVwOptZn::CompareRows(const CZQListModel& list, int rowA, int rowB) const {
  return list.CompareCells(0, list.GetText(rowA, 0), list.GetText(rowB, 0));
}

// Goes from key to circuit number to address in the open version, then from that address to the
// circuit number in the compared one. If zone 4 sits at address 37 and the compared version has
// address 37 as zone 3, the key of 3 is returned.
uint32_t CZQVwOptZn::GetBack2ndaryData(uint32_t key) const {
  IZQNodeDocument* doc = GetDocument();
  if (!doc) return key;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  const SZQJobVersionKey compared = doc->GetJobVersion(true);
  CSetOutputZones zones;
  if (!zones.OpenVersion(open.jobID, open.versionNo) ||
      !zones.FindFirstInt("CktNo", static_cast<int>(ZQDecodeNumberedItem(key))))
    return key;
  const int address = zones.m_DevAddr;
  CSetOutputZones partner;
  if (!partner.OpenVersion(compared.jobID, compared.versionNo) || !partner.FindFirstInt("DevAddr", address))
    return key;
  return ZQEncodeNumberedItem(partner.m_CktNo).value_or(key);
}

// An open version that is not valid does not block adding; a valid one with job 0 does.
bool CZQVwOptZn::CanAdd() const {
  if (GetItemCount() >= kMaxZones) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  return !open.IsValid() || open.jobID != 0;
}

void CZQVwOptZn::AddItems() {
  IZQNodeDocument* doc = GetDocument();
  if (!doc || !doc->CheckEditable()) return;
  if (m_addDialog) m_addDialog(*this);
  FillList();
  // The fill sorts by address, so this is the row with the highest address. With no rows the index
  // is -1, which SelectOnly ignores.
  SelectOnly(List().GetRowCount() - 1);
}

void CZQVwOptZn::DeleteItems() {
  IZQNodeDocument* doc = GetDocument();
  if (!doc || !doc->CheckEditable()) return;
  if (theApp.MessageBox("Are you sure you want to delete the selected Zone(s)?", ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) !=
      ZQ_IDYES)
    return;
  // In circuit-number order: the keys come out ascending, and the row to
  // select again is the first selected one in that order.
  List().SortByColumn(5, false);
  // Must be read before the refill, which rebuilds the rows. With nothing selected it is 0 and the
  // delete loop has no keys to run over.
  const int first = std::max(0, FirstSelectedRow());
  std::vector<uint32_t> keys = SelectedKeys();
  std::sort(keys.begin(), keys.end());
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  try {
    // One transaction spans the whole loop. To delete 3 and 5, 5 goes first; had 3 gone first, the
    // old 5 would already be number 4.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    // From the highest number down, so that the renumbering of the later
    // zones leaves the numbers still to delete as they were.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
      CSetOutputZones::DeleteCircuit(open.jobID, open.versionNo, static_cast<int16_t>(*it));
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
  }
  Reselect(first);
}

bool CZQVwOptZn::IsItemEditable(int item, int column) {
  if (!CZQVwBaseList::IsItemEditable(item, column)) return false;
  if (column == 4) return true;
  if (column != 2 && column != 3) return false;
  const SZQJobVersionKey version = NodeVersion();
  CSetOutputZones zones;
  zones.OpenVersion(version.jobID, version.versionNo);
  // A zone another program deleted takes no edit (the start of the edit
  // has told the user).
  if (!zones.FindFirstInt("CktNo", static_cast<int>(List().GetRow(item).data))) return false;
  // Signals and strobes may be silenceable, relays reset with Auxiliary Reset.
  if (column == 2) return zones.m_ProcessType == kSignal || zones.m_ProcessType == kStrobe;
  return zones.m_ProcessType == kRelay;
}

int CZQVwOptZn::FillCombo(int, int column, std::vector<std::pair<std::string, uint32_t>>& entries) {
  if (column != 2 && column != 3) {
    ZQVERIFY_FAILED();
    return 0;
  }
  // The entry values are what UpdateItemData receives: 1 stands for the shown text, 0 for the
  // blank.
  entries.emplace_back(ZQLoadString(column == 2 ? 361 : 363), 1);
  entries.emplace_back(" ", 0);
  return static_cast<int>(entries.size());
}

bool CZQVwOptZn::UpdateItemData(int item, int column, int value, const std::string& text) {
  if (item < 0 || item >= List().GetRowCount() || column < 2 || column > 4) {
    ZQVERIFY_FAILED();
    return false;
  }
  // The tag's cell takes 14 characters; a longer text is refused, not cut.
  if (column == 4 && !AcceptLabel(text, static_cast<size_t>(kEdits[4].argument))) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetOutputZones zones;
    zones.OpenVersion(open.jobID, open.versionNo);
    const int cktNo = static_cast<int>(List().GetRow(item).data);
    if (!zones.FindFirstInt("CktNo", cktNo)) throw CZQShownGate::Refusal(ZQFormat("Output zone %d", cktNo));
    zones.Edit();
    // The choice "not silenceable" arrives as 1, so the field is set from value == 0; m_AuxReset
    // takes its value directly.
    if (column == 2) zones.m_Silenceable = value == 0;
    if (column == 3) zones.m_AuxReset = value != 0;
    if (column == 4) zones.m_Tag = text;
    zones.Update();
    trans.Commit();
    return true;
  } catch (const CZQError& e) {
    ReportStoreError(e);
    return false;
  }
}

std::unique_ptr<CZQVwBase> ZQMakeVwOptZn(CZQNodeBase&) { return std::make_unique<CZQVwOptZn>(); }
