/*
 * Shows and edits the links of output zones with input circuits, output circuits and status
 * conditions, from either end. ShowCorrs reads the link rows of each selected item and turns them
 * into row keys, which go to the compared items or through MergeItems. In the add dialog
 * RefreshList instead lists the candidates that are not excluded. AddCorr and DeleteCorrs then
 * write or remove links between a row's key and the whole selection. The count and list texts have
 * to choose the same links as ShowCorrs, or a comparison disagrees with the page.
 */
#include "corrpages/ZQPgOptZnCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCopiedItems.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetIptOptZnCorrs.h"
#include "database/recordsets/SetOptZnCorrs.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "database/recordsets/SetStatusFlags.h"
#include "database/recordsets/SetStatusOptZnCorrs.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "platform/dao/DaoException.h"

namespace {

// Whether a query finds a row.
bool Exists(const std::string& sql) {
  // One row is enough for the answer, so callers select the constant 1 and the set is never
  // walked.
  CZQRecordset set;
  set.OpenSQL(sql);
  return !set.IsEOF();
}

// Sets a CZQError aside when it is the duplicate-key error of an existing pair.
bool IsDuplicate(const CZQError& e) { return e.GetCode() == ZQERR_DATABASE && e.GetExtra() == kDaoErrDuplicateKey; }

// The entries stand in the order of EZoneColumn, because FillZoneRow writes its cells by those
// indexes. A new column needs an entry here, an enumerator and a cell in FillZoneRow.
const ListColumnInfo kZoneColumns[CZQPgDevOptZnCorrs::ColZnCount] = {
    {584, 1, 25, 4},   // Addr
    {580, 0, 45, 9},   // Type
    {616, 0, 27, 2},   // F1
    {617, 0, 27, 0},   // F2
    {586, 0, 200, 0},  // Tag
};
const int kZoneKeys[4] = {CZQPgDevOptZnCorrs::ColZnAddr, CZQPgDevOptZnCorrs::ColZnType, -1, -1};

const ListColumnInfo kStatusColumns[CZQPgOptZnStatusCorrs::ColStCount] = {
    {570, 0, 110, 15},  // Status
    {616, 0, 27, 3},    // F1
    {617, 0, 27, 3},    // F2
    {571, 1, 0, 0},     // Item (hidden)
};
// The hidden item column is the only key: it holds the status number as text, so rows are told
// apart by number and not by the wording of the status. The value -1 fills the unused slots.
const int kStatusKeys[4] = {CZQPgOptZnStatusCorrs::ColItem, -1, -1, -1};

// A selected zone has its number in the low part of the key, while a selected circuit has it in
// bits 16-30. The two need different readers: reading zone 5 with ZQSelCktNo would give 0.
int SelZone(uint32_t key) { return ZQSelNumber(key); }

}  // namespace

// ---- circuits to zones ----

CZQPgDevOptZnCorrs::CZQPgDevOptZnCorrs(CZQPgParent* host, unsigned caption)
    : CZQPgDeviceCorrs(host, kPageType, caption, ZQ_KIND_OPTZN) {}

const ListColumnInfo* CZQPgDevOptZnCorrs::GetColumns() const { return kZoneColumns; }

const int* CZQPgDevOptZnCorrs::GetKeyColumns() const { return kZoneKeys; }

// ShowCorrs and FillZoneRow search these zones, so they have to be open on the version whose links
// are shown; with another version open, links would be matched to the wrong zones.
void CZQPgDevOptZnCorrs::OpenLookups(const SZQJobVersionKey& job) {
  OutputZones().OpenVersion(job.jobID, job.versionNo);
  CircuitAdders().OpenVersion(job.jobID, job.versionNo);
}

bool CZQPgDevOptZnCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                   bool compared) {
  theApp.Trace("CZQPgDevDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  // The call to front() below needs at least one item.
  if (selection.empty()) {
    ZQVERIFY_FAILED();
    return false;
  }
  // The first item decides for the whole selection, so inputs and outputs must not be mixed: the
  // others would be looked up in the wrong link table. For example, key 0x80050000 is output
  // circuit 5 and gives the filter "OptCkt = 5", while 0x00050000 gives "IptCkt = 5".
  const bool output = ZQSelIsOutput(selection.front());
  for (uint32_t item : selection) {
    const std::string filter = ZQFormat("%s = %d", output ? "OptCkt" : "IptCkt", static_cast<int>(ZQSelCktNo(item)));
    theApp.Trace("CZQPgDevOptZnCorrs::ShowCorrs %s\n", filter.c_str());
    std::vector<uint32_t> zones;
    auto collect = [&](int16_t zone) {
      theApp.Trace("CZQPgDevOptZnCorrs::ShowCorrs ckt = %d\n", zone);
      // A link whose zone is not in the open set is left out, since FillZoneRow would throw for
      // it. The joins in GetCountSQL and GetListSQL drop the same links.
      if (!OutputZones().FindFirstInt("CktNo", zone)) return;
      // The cast to 16 unsigned bits comes first so that a negative number cannot spread its sign
      // into the upper bits of the key: -1 becomes 0xFFFF, not 0xFFFFFFFF.
      zones.push_back(CircuitKey(static_cast<uint16_t>(zone)));
      theApp.Trace("CZQPgDevOptZnCorrs::ShowCorrs %08x\n", zones.back());
    };
    if (output) {
      CSetOptZnCorrs set;
      if (set.OpenVersion(job.jobID, job.versionNo, "OptCkt", filter))
        for (; !set.IsEOF(); set.MoveNext()) collect(set.m_OptZnCkt);
    } else {
      CSetIptOptZnCorrs set;
      if (set.OpenVersion(job.jobID, job.versionNo, "IptCkt", filter))
        for (; !set.IsEOF(); set.MoveNext()) collect(set.m_OptZnCkt);
    }
    // Compared zones are appended as they are, so a zone linked to two selected circuits is added
    // twice. Otherwise each circuit hands its own list to MergeItems, an empty one included, and a
    // false result ends the loop early; the page still counts as shown.
    if (compared)
      ComparedItems().insert(ComparedItems().end(), zones.begin(), zones.end());
    else if (!MergeItems(zones, GetKind()))
      break;
  }
  return true;
}

// The question is about the open job, whichever job the page showed last, hence the SelectJob
// before the search. If the zones are not open, no key names an item.
bool CZQPgDevOptZnCorrs::NamesItem(uint32_t key) {
  SelectJob(OpenJob());
  return OutputZones().IsOpen() && OutputZones().FindFirstInt("CktNo", static_cast<int>(ZQRowNumber(key)));
}

std::optional<uint32_t> CZQPgDevOptZnCorrs::CopyKeyOf(uint32_t rowKey) { return ZQZoneCopyKey(OpenJob(), rowKey); }

// A copied key is a row key with kZQZoneCopyBit added. The bit has to be there, and it is cleared
// before the base class judges the rest as a plain row key.
bool CZQPgDevOptZnCorrs::IsOwnRowKey(uint32_t key) const {
  return ZQIsCopiedZoneKey(key) && CZQPgBase::IsOwnRowKey(key & ~kZQZoneCopyBit);
}

uint32_t CZQPgDevOptZnCorrs::CopyMarkOf(uint32_t rowKey) { return ZQZoneCopyMark(OpenJob(), rowKey); }

std::optional<uint32_t> CZQPgDevOptZnCorrs::RowKeyOfCopy(uint32_t copyKey) {
  // The result is empty in two cases: the copied key leads to no row key, or the row key it leads
  // to is no zone of the open version.
  const std::optional<uint32_t> row = ZQZoneRowOfCopy(OpenJob(), copyKey);
  if (!row || !NamesItem(*row)) return std::nullopt;
  return row;
}

// Only the address cell counts, so two rows with the same address match even if their type, flags
// or tag differ between the versions.
int CZQPgDevOptZnCorrs::CompareRows(const CZQListModel& list, int rowA, int rowB) const {
  return list.CompareCells(ColZnAddr, list.GetText(rowA, ColZnAddr), list.GetText(rowB, ColZnAddr));
}

void CZQPgDevOptZnCorrs::FillZoneRow(int row, uint32_t key) {
  ZQASSERT(ZQIsOutputKind(ZQRowKind(key)));
  // The row's key was read earlier: another program may have deleted the
  // zone since.
  CSetOutputZones& z = OutputZones();
  // The search also places the shared zone set on the found record, and the cells below are read
  // from there. Nothing in between may move that set, and ThrowGone must not return.
  if (!z.IsOpen() || !z.FindFirstInt("CktNo", static_cast<int>(ZQRowNumber(key))))
    ThrowGone(CircuitName(ZQRowNumber(key)));
  CZQListModel& rows = List().Model();
  int index = 0;
  rows.SetText(row, ColZnAddr, ZQFormat("%i", z.m_DevAddr));
  rows.SetText(row, ColZnType, ZQLoadNameForCode(497, z.m_ProcessType, index));
  std::string f1;
  // F1 stays blank for a zone that can be silenced. One that cannot shows string 360 if its
  // process type is kProcTypeProving and string 361 otherwise.
  if (!z.m_Silenceable) f1 = ZQLoadString(z.m_ProcessType == kProcTypeProving ? 360 : 361);
  rows.SetText(row, ColZnF1, f1);
  rows.SetText(row, ColZnF2, z.m_AuxReset ? ZQLoadString(363) : std::string());
  rows.SetText(row, ColZnTag, CollapseBlanks(z.m_Tag));
  // The key travels with the row, so that later steps can tell which zone it shows without reading
  // the cells.
  rows.GetRow(row).data = key;
}

// The page lists every zone a circuit is linked to, whatever its process
// type, so the comparison counts and lists them all as well.
std::string CZQPgDevOptZnCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // The top bit of the key chooses the link table: 0x80070000 counts rows with OptZnCorrs.OptCkt =
  // 7, and 0x00070000 counts rows with IptOptZnCorrs.IptCkt = 7. The conditions must stay the same
  // as in GetListSQL, or the count and the list no longer describe the same links.
  const int ckt = static_cast<int>(ZQSelCktNo(key));
  if (ZQSelIsOutput(key))
    return ZQFormat(
        "SELECT COUNT(*) FROM  OptZnCorrs, OutputZones WHERE OptZnCorrs.JobId = %d AND "
        "OptZnCorrs.VersionNo = %d AND OptZnCorrs.JobId = OutputZones.JobId AND OptZnCorrs.VersionNo = "
        "OutputZones.VersionNo AND OptZnCorrs.OptCkt = %i AND OptZnCorrs.OptZnCkt = OutputZones.CktNo ",
        jobID, versionNo, ckt);
  return ZQFormat(
      "SELECT COUNT(*) FROM  IptOptZnCorrs, OutputZones WHERE IptOptZnCorrs.JobId = %d AND "
      "IptOptZnCorrs.VersionNo = %d AND IptOptZnCorrs.JobId = OutputZones.JobId AND IptOptZnCorrs.VersionNo = "
      "OutputZones.VersionNo AND IptOptZnCorrs.IptCkt = %i AND IptOptZnCorrs.OptZnCkt = OutputZones.CktNo ",
      jobID, versionNo, ckt);
}

// The text selects addresses and not circuit numbers, because a delete renumbers zones and the
// numbers of two versions would not match. Ordering by address lets two results be compared row by
// row.
std::string CZQPgDevOptZnCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const int ckt = static_cast<int>(ZQSelCktNo(key));
  if (ZQSelIsOutput(key))
    return ZQFormat(
        "Select OutputZones.DevAddr  FROM OptZnCorrs, OutputZones WHERE OptZnCorrs.JobId = %d AND "
        "OptZnCorrs.VersionNo = %d AND OptZnCorrs.JobId = OutputZones.JobId AND OptZnCorrs.VersionNo = "
        "OutputZones.VersionNo AND OptZnCorrs.OptCkt = %i AND OptZnCorrs.OptZnCkt = OutputZones.CktNo ORDER BY OutputZones.DevAddr ",
        jobID, versionNo, ckt);
  return ZQFormat(
      "Select OutputZones.DevAddr  FROM IptOptZnCorrs, OutputZones WHERE IptOptZnCorrs.JobId = %d AND "
      "IptOptZnCorrs.VersionNo = %d AND IptOptZnCorrs.JobId = OutputZones.JobId AND IptOptZnCorrs.VersionNo = "
      "OutputZones.VersionNo AND IptOptZnCorrs.IptCkt = %i AND IptOptZnCorrs.OptZnCkt = OutputZones.CktNo ORDER BY OutputZones.DevAddr ",
      jobID, versionNo, ckt);
}

void CZQPgDevOptZnCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  const std::string excluded = HostExclusionList();
  // An excluded text of "3,7" gives "CktNo NOT IN ( 3,7 )". An empty text must give no filter at
  // all, since SQL does not accept an empty list in the brackets.
  const std::string filter = excluded.empty() ? std::string() : "CktNo NOT IN ( " + excluded + " )";
  const SZQJobVersionKey open = OpenJob();
  CircuitAdders().OpenVersion(open.jobID, open.versionNo);
  // The keys are gathered before any row is filled, because FillZoneRow searches the same zone set
  // and would move the position this loop depends on.
  std::vector<uint32_t> zones;
  for (OutputZones().OpenVersion(open.jobID, open.versionNo, "DevAddr", filter); !OutputZones().IsEOF();
       OutputZones().MoveNext())
    zones.push_back(static_cast<uint16_t>(OutputZones().m_CktNo));
  CZQListModel& rows = List().Model();
  rows.DeleteAllRows();
  for (uint32_t zone : zones) {
    const uint32_t key = CircuitKey(zone);
    FillZoneRow(rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(ColZnCount)), key);
  }
  rows.SortByColumn(-1, false);
}

bool CZQPgDevOptZnCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  if (selection.empty()) {
    ZQVERIFY_FAILED();
    return false;
  }
  const SZQJobVersionKey open = OpenJob();
  const bool output = ZQSelIsOutput(selection.front());
  const int16_t zone = static_cast<int16_t>(ZQRowNumber(key));
  // The first function writes the links, the second tells whether one selected circuit has its
  // link in the database. Both capture locals by reference, so they must run before AddCorr
  // returns.
  return AddInTransaction(
      selection, key, active,
      [&] {
        CSetOptZnCorrs opts;
        CSetIptOptZnCorrs ipts;
        opts.OpenVersion(open.jobID, open.versionNo);
        ipts.OpenVersion(open.jobID, open.versionNo);
        for (uint32_t item : selection) {
          const int16_t ckt = static_cast<int16_t>(ZQSelCktNo(item));
          // A pair that is already stored counts as done, so the remaining circuits still get
          // their link: with circuits 4 and 5 selected and 4 already linked, the duplicate error
          // for 4 is dropped and 5 is added. Any other error leaves the function and stops the
          // write.
          try {
            if (output)
              opts.AddCorrelation(ckt, zone);
            else
              ipts.AddCorrelation(ckt, zone);
          } catch (const CZQError& e) {
            if (!IsDuplicate(e)) throw;
          }
        }
      },
      [&](uint32_t item) {
        return Exists(ZQFormat("SELECT 1 FROM %s WHERE JobID = %d AND VersionNo = %d AND %s = %d AND OptZnCkt = %d",
                               output ? "OptZnCorrs" : "IptOptZnCorrs", open.jobID, open.versionNo,
                               output ? "OptCkt" : "IptCkt", static_cast<int>(ZQSelCktNo(item)), zone));
      });
}

bool CZQPgDevOptZnCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  if (selection.empty()) {
    ZQVERIFY_FAILED();
    return false;
  }
  const SZQJobVersionKey open = OpenJob();
  const bool output = ZQSelIsOutput(selection.front());
  CSetOptZnCorrs opts;
  CSetIptOptZnCorrs ipts;
  // Only the table that the deletes will use is opened; the callback below tests the same flag, so
  // the two choices must agree.
  if (output)
    opts.OpenVersion(open.jobID, open.versionNo);
  else
    ipts.OpenVersion(open.jobID, open.versionNo);
  // Two selections meet here: the circuits passed in and the rows marked in the list. The callback
  // takes the key of one zone row and unlinks that zone from each circuit, so three rows and two
  // circuits make six deletes.
  return DeleteSelectedRows(selection, [&](uint32_t key) {
    const int16_t zone = static_cast<int16_t>(ZQRowNumber(key));
    for (uint32_t item : selection) {
      const int16_t ckt = static_cast<int16_t>(ZQSelCktNo(item));
      if (output)
        opts.DeleteCorr(ckt, zone);
      else
        ipts.DeleteCorr(ckt, zone);
    }
  });
}

// ---- zones to circuits ----

CZQPgOptZnDevCorrs::CZQPgOptZnDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDeviceCorrs(host, type, caption, ZQ_KIND_OPTZN) {
  // This filter and CircuitCondition state the same limits, here for the circuit set and there for
  // the joined SQL texts. Change both together, or the comparison counts circuits the page does
  // not show.
  std::string filter;
  // The caption and not the type chooses the output filter: circuit types 9 and 8, on a loop other
  // than 0, without the excluded device type. The brackets around the OR matter, because AND binds
  // tighter and the loop and device limits would otherwise apply to type 8 alone.
  if (caption == kOutputsCaption || caption == 664)
    filter = ZQFormat("(LedCktType = %i OR LedCktType = %i) AND OutputCircuits.LoopNo <> 0 AND OutputCircuits.DevType "
                      "<> % i",
                      9, 8, kDevTypeExcluded);
  else
    filter = ZQFormat("LedCktType = %i", type);
  // Input pages also leave out switch inputs by device type and remote switches by process type,
  // whatever the page's circuit type.
  if (!IsOutputPage())
    filter += ZQFormat(" AND InputCircuits.DevType <> %i AND InputCircuits.ProcessType <> %i", kDevTypeSwitchInput,
                       kProcTypeRemoteSwitch);
  SetCircuitFilter(filter);
}

bool CZQPgOptZnDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                   bool compared) {
  theApp.Trace("CZQPgOptZnDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  for (uint32_t item : selection) {
    // The zone side of the link table is fixed by this filter, and the circuit side is read from
    // the rows found. This is the reverse of CZQPgDevOptZnCorrs::ShowCorrs.
    const std::string filter = ZQFormat("%s = %d", "OptZnCkt", SelZone(item));
    theApp.Trace("CZQPgOptZnDevCorrs::ShowCorrs %s\n", filter.c_str());
    std::vector<uint32_t> keys;
    auto collect = [&](int16_t ckt) {
      theApp.Trace("CZQPgOptZnDevCorrs::ShowCorrs ckt = %d\n", ckt);
      // The input pages of all circuit types share one link table, so a link alone does not say
      // which page its circuit belongs to. HasCircuit decides that, and a circuit it does not
      // accept is passed over without an error.
      if (!HasCircuit(static_cast<uint16_t>(ckt))) return;
      keys.push_back(CircuitKey(static_cast<uint16_t>(ckt)));
      theApp.Trace("CZQPgOptZnDevCorrs::ShowCorrs %08x\n", keys.back());
    };
    if (IsOutputPage()) {
      CSetOptZnCorrs set;
      if (set.OpenVersion(job.jobID, job.versionNo, "OptZnCkt", filter))
        for (; !set.IsEOF(); set.MoveNext()) collect(set.m_OptCkt);
    } else {
      CSetIptOptZnCorrs set;
      if (set.OpenVersion(job.jobID, job.versionNo, "OptZnCkt", filter))
        for (; !set.IsEOF(); set.MoveNext()) collect(set.m_IptCkt);
    }
    // As on the zone page, compared keys are appended without merging, while shown keys go through
    // MergeItems zone by zone until it returns false.
    if (compared)
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
    else if (!MergeItems(keys, GetKind()))
      break;
  }
  return true;
}

std::string CZQPgOptZnDevCorrs::CircuitCondition() const {
  // The circuit type comes from SYSProcTypes, so a text that uses this condition must join that
  // table and the circuit table. It is appended after AND, which makes the brackets around the OR
  // necessary: without them the second half would escape the job, version and zone conditions
  // before it. An input page of type 3 starts with "SYSProcTypes.LedCktType = 3".
  if (IsOutputPage())
    return ZQFormat("(SYSProcTypes.LedCktType = 9 OR SYSProcTypes.LedCktType = 8) AND OutputCircuits.LoopNo <> 0 AND "
                    "OutputCircuits.DevType <> %i",
                    kDevTypeExcluded);
  return ZQFormat("SYSProcTypes.LedCktType = %i AND InputCircuits.DevType <> %i AND InputCircuits.ProcessType <> %i",
                  GetType(), kDevTypeSwitchInput, kProcTypeRemoteSwitch);
}

// The process type of the circuit leads to its row in SYSProcTypes, where CircuitCondition finds
// the circuit type. Links to circuits of other types are therefore not counted, in line with what
// the page lists.
std::string CZQPgOptZnDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  if (IsOutputPage())
    return ZQFormat(
        "SELECT COUNT(*) FROM  OptZnCorrs, OutputCircuits, SYSProcTypes WHERE OptZnCorrs.JobId = %d AND "
        "OptZnCorrs.VersionNo = %d AND OptZnCorrs.JobId = OutputCircuits.JobId AND OptZnCorrs.VersionNo = "
        "OutputCircuits.VersionNo AND OptZnCorrs.OptZnCkt = %i AND OptZnCorrs.OptCkt = OutputCircuits.CktNo AND "
        "OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND %s",
        jobID, versionNo, SelZone(key), CircuitCondition().c_str());
  return ZQFormat(
      "SELECT COUNT(*) FROM  IptOptZnCorrs, InputCircuits, SYSProcTypes WHERE IptOptZnCorrs.JobId = %d AND "
      "IptOptZnCorrs.VersionNo = %d AND IptOptZnCorrs.JobId = InputCircuits.JobId AND IptOptZnCorrs.VersionNo = "
      "InputCircuits.VersionNo AND IptOptZnCorrs.OptZnCkt = %i AND IptOptZnCorrs.IptCkt = InputCircuits.CktNo AND "
      "InputCircuits.ProcessType = SYSProcTypes.ProcessType AND %s",
      jobID, versionNo, SelZone(key), CircuitCondition().c_str());
}

// Circuits are listed by loop and address and not by CktNo, in a fixed order, so that the results
// of two versions can be set side by side. The conditions have to match those of GetCountSQL.
std::string CZQPgOptZnDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  if (IsOutputPage())
    return ZQFormat(
        "Select  OutputCircuits.LoopNo, OutputCircuits.DevAddr FROM OptZnCorrs, OutputCircuits, SYSProcTypes WHERE "
        "OptZnCorrs.JobId = %d AND OptZnCorrs.VersionNo = %d AND OptZnCorrs.JobId = OutputCircuits.JobId AND "
        "OptZnCorrs.VersionNo = OutputCircuits.VersionNo AND OptZnCorrs.OptZnCkt = %i AND OptZnCorrs.OptCkt = "
        "OutputCircuits.CktNo AND OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND %s ORDER BY "
        "OutputCircuits.LoopNo, OutputCircuits.DevAddr ",
        jobID, versionNo, SelZone(key), CircuitCondition().c_str());
  return ZQFormat(
      "Select  InputCircuits.LoopNo, InputCircuits.DevAddr FROM IptOptZnCorrs, InputCircuits, SYSProcTypes WHERE "
      "IptOptZnCorrs.JobId = %d AND IptOptZnCorrs.VersionNo = %d AND IptOptZnCorrs.JobId = InputCircuits.JobId AND "
      "IptOptZnCorrs.VersionNo = InputCircuits.VersionNo AND IptOptZnCorrs.OptZnCkt = %i AND IptOptZnCorrs.IptCkt = "
      "InputCircuits.CktNo AND InputCircuits.ProcessType = SYSProcTypes.ProcessType AND %s ORDER BY "
      "InputCircuits.LoopNo, InputCircuits.DevAddr ",
      jobID, versionNo, SelZone(key), CircuitCondition().c_str());
}

void CZQPgOptZnDevCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  std::string filter = GetCircuitFilter();
  const std::string excluded = HostExclusionList();
  // The page's own filter is never empty, so the exclusion can simply be joined with AND; it is
  // left out when nothing is excluded, as an empty list is not valid SQL.
  if (!excluded.empty()) filter += " AND CktNo NOT IN ( " + excluded + " )";
  if (!IsOutputPage()) {
    FillCandidates(filter);
    return;
  }
  // An output that an input or a status condition drives cannot join a zone.
  const SZQJobVersionKey open = OpenJob();
  // Both sets are opened once and searched again for each candidate. The test holds them by
  // reference, so they must live until FillCandidates returns.
  CSetIOCorrs io;
  CSetStatusCorrs status;
  io.OpenVersion(open.jobID, open.versionNo);
  status.OpenVersion(open.jobID, open.versionNo);
  FillCandidates(filter, [&](uint32_t ckt) {
    // Circuit 12 is offered only if neither set has a row with OptCkt = 12; one link of either
    // sort is enough to leave it out.
    return !io.FindFirstInt("OptCkt", static_cast<int>(ckt)) && !status.FindFirstInt("OptCkt", static_cast<int>(ckt));
  });
}

bool CZQPgOptZnDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  const SZQJobVersionKey open = OpenJob();
  // The roles are swapped against the zone page: the row key is the circuit and the selection
  // holds the zones. The link calls still take the circuit first and the zone second.
  const int16_t ckt = static_cast<int16_t>(ZQRowNumber(key));
  const bool output = IsOutputPage();
  return AddInTransaction(
      selection, key, active,
      [&] {
        CSetOptZnCorrs opts;
        CSetIptOptZnCorrs ipts;
        opts.OpenVersion(open.jobID, open.versionNo);
        ipts.OpenVersion(open.jobID, open.versionNo);
        for (uint32_t item : selection) {
          // A duplicate is passed over for each zone on its own, so one zone that already has the
          // circuit does not keep the others from getting it.
          try {
            if (output)
              opts.AddCorrelation(ckt, static_cast<int16_t>(SelZone(item)));
            else
              ipts.AddCorrelation(ckt, static_cast<int16_t>(SelZone(item)));
          } catch (const CZQError& e) {
            if (!IsDuplicate(e)) throw;
          }
        }
      },
      [&](uint32_t item) {
        return Exists(ZQFormat("SELECT 1 FROM %s WHERE JobID = %d AND VersionNo = %d AND %s = %d AND OptZnCkt = %d",
                               output ? "OptZnCorrs" : "IptOptZnCorrs", open.jobID, open.versionNo,
                               output ? "OptCkt" : "IptCkt", ckt, SelZone(item)));
      });
}

bool CZQPgOptZnDevCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  const SZQJobVersionKey open = OpenJob();
  CSetOptZnCorrs opts;
  CSetIptOptZnCorrs ipts;
  opts.OpenVersion(open.jobID, open.versionNo);
  ipts.OpenVersion(open.jobID, open.versionNo);
  const bool output = IsOutputPage();
  // For each circuit row marked in the list, the link to every selected zone is removed. The page
  // decides the table, because the zone keys do not say whether inputs or outputs are meant.
  return DeleteSelectedRows(selection, [&](uint32_t key) {
    const int16_t ckt = static_cast<int16_t>(ZQRowNumber(key));
    for (uint32_t item : selection) {
      if (output)
        opts.DeleteCorr(ckt, static_cast<int16_t>(SelZone(item)));
      else
        ipts.DeleteCorr(ckt, static_cast<int16_t>(SelZone(item)));
    }
  });
}

// ---- zones to status conditions ----

CZQPgOptZnStatusCorrs::CZQPgOptZnStatusCorrs(CZQPgParent* host, unsigned caption)
    : CZQPgBase(host, caption, ZQ_KIND_STATUS, 0) {}

bool CZQPgOptZnStatusCorrs::IsStatusOffered(int status) {
  // Both ends of the range are shut out: 29 and 45 are offered, 30, 44 and 46 are not. Only
  // RefreshList asks this, so a link already stored with such a status is still shown.
  return status != 0 && status != 24 && !(status >= 30 && status <= 44) && status != 46;
}

const ListColumnInfo* CZQPgOptZnStatusCorrs::GetColumns() const { return kStatusColumns; }

const int* CZQPgOptZnStatusCorrs::GetKeyColumns() const { return kStatusKeys; }

bool CZQPgOptZnStatusCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                      bool compared) {
  theApp.Trace("CZQPgOptZnStatusCorrs::ShowCorrs %d Ckts\n", static_cast<int>(selection.size()));
  for (uint32_t item : selection) {
    std::vector<uint32_t> keys;
    CSetStatusOptZnCorrs set;
    // Status numbers are taken from the links without a check against the reference data;
    // FillIptRow throws later for one that is unknown.
    if (set.OpenVersion(job.jobID, job.versionNo, "Status", ZQFormat("OptZnCkt = %i", SelZone(item))))
      for (; !set.IsEOF(); set.MoveNext()) keys.push_back(ZQValueRowKey(set.m_Status, GetKind()));
    if (compared)
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
    else if (!MergeItems(keys, GetKind()))
      break;
  }
  return true;
}

// Status conditions drive a zone, so their rows are filled as input rows by FillIptRow; an output
// row has no meaning on this page.
void CZQPgOptZnStatusCorrs::FillOptRow(int, uint32_t) { ZQVERIFY_FAILED(); }

bool CZQPgOptZnStatusCorrs::NamesItem(uint32_t key) {
  const int status = static_cast<int>(ZQRowNumber(key));
  CSetSYSStatusTypes types;
  // The kind is tested first, so the number in a key of another kind is not taken for a status.
  return ZQRowKind(key) == GetKind() && types.OpenStatus(static_cast<uint8_t>(status));
}

void CZQPgOptZnStatusCorrs::FillIptRow(int row, uint32_t key) {
  ZQASSERT(ZQRowKind(key) == GetKind());
  const int status = static_cast<int>(ZQRowNumber(key));
  // A status number the reference does not know (stored by another program).
  CSetSYSStatusTypes types;
  // The record opened here also supplies the status text below, so ThrowUnknown must not return.
  if (!types.OpenStatus(static_cast<uint8_t>(status)))
    ThrowUnknown("[StatusOptZnCorrs]", ZQFormat("Status (%d)", status));
  CZQListModel& rows = List().Model();
  rows.SetText(row, ColItem, ZQFormat("%d", status));
  rows.SetText(row, ColStatus, types.m_Tag);
  // The flags of the job version the rows come from.
  const SZQJobVersionKey job = m_job.IsValid() ? m_job : OpenJob();
  // Flags belong to a job version, so the same status can show different marks in two versions.
  // SelectJob, RefreshList and AddCorr set m_job for this; the open job serves while it is not
  // valid.
  const uint8_t flags = CSetStatusFlags::VersionFlags(job.jobID, job.versionNo, status);
  // The two columns work in opposite senses: F1 shows its text when the flag is missing, F2 when
  // it is set. With no flags set, F1 shows string 361 and F2 is blank; with only FLAG_SILENCEABLE
  // set, both are blank.
  rows.SetText(row, ColStF1, (flags & CSetStatusFlags::FLAG_SILENCEABLE) ? std::string() : ZQLoadString(361));
  rows.SetText(row, ColStF2, (flags & CSetStatusFlags::FLAG_2NDSTAGE) ? ZQLoadString(364) : std::string());
  rows.GetRow(row).data = key;
}

// No join is needed, unlike for zones and circuits: the link row itself holds the status number,
// and a link with an unknown status is counted too.
std::string CZQPgOptZnStatusCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat("SELECT COUNT(*) FROM StatusOptZnCorrs WHERE StatusOptZnCorrs.JobId = %d AND "
                  "StatusOptZnCorrs.VersionNo = %d AND StatusOptZnCorrs.OptZnCkt = %i ",
                  jobID, versionNo, SelZone(key));
}

std::string CZQPgOptZnStatusCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // Status numbers are reference values and not renumbered per job, so the list can give them
  // directly.
  return ZQFormat("SELECT Status FROM  StatusOptZnCorrs WHERE StatusOptZnCorrs.JobId = %d AND "
                  "StatusOptZnCorrs.VersionNo = %d AND StatusOptZnCorrs.OptZnCkt = %i ORDER BY Status",
                  jobID, versionNo, SelZone(key));
}

std::string CZQPgOptZnStatusCorrs::GetExcludeList() {
  std::string text;
  // Each number is written with a comma after it, and the last comma is then cut: items 5 and 9
  // give "5,9," and then "5,9". No items give an empty text, which RefreshList takes as no
  // exclusion.
  for (uint32_t key : Items()) text += ZQFormat("%d,", static_cast<int>(ZQRowNumber(key)));
  if (!text.empty()) text.pop_back();
  return text;
}

void CZQPgOptZnStatusCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog() || ZQIsOutputKind(GetKind())) {
    ZQVERIFY_FAILED();
    return;
  }
  const IZQCorrPageHost* host = GetPageHost();
  const std::string excluded = host ? host->GetExclusionList(GetKind()) : std::string();
  theApp.Trace("CZQPgDevStatusCorrs::RefreshList: %s sExclCkts=%s\n", GetCaption().c_str(), excluded.c_str());
  // Set before any row is filled, so that FillIptRow takes the flags from the open job and not
  // from a version shown earlier.
  m_job = OpenJob();
  std::vector<int> statuses;
  CSetSYSStatusTypes types;
  // The excluded statuses are dropped by the query, and the ones never offered by IsStatusOffered
  // in the loop below.
  types.m_strFilter = excluded.empty() ? std::string() : "Status NOT IN ( " + excluded + " )";
  types.m_strSort = "Status";
  if (types.OpenFiltered())
    for (; !types.IsEOF(); types.MoveNext())
      if (IsStatusOffered(types.m_Status)) statuses.push_back(types.m_Status);
  CZQListModel& rows = List().Model();
  rows.DeleteAllRows();
  for (int status : statuses) {
    const uint32_t key = ZQValueRowKey(static_cast<uint32_t>(status), GetKind());
    FillIptRow(rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(ColStCount)), key);
  }
  rows.SortByColumn(-1, false);
}

bool CZQPgOptZnStatusCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  theApp.Trace("CZQPgDevStatusCorrs::AddCorr %s to %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const SZQJobVersionKey open = OpenJob();
  const uint8_t status = static_cast<uint8_t>(ZQRowNumber(key));
  try {
    // One transaction covers all selected zones. If a write fails, the return comes before the
    // items and the list are touched, so neither shows a status that was not stored.
    theApp.BeginTrans();
    CSetStatusOptZnCorrs set;
    set.OpenVersion(open.jobID, open.versionNo);
    // Pairs that exist are looked up and skipped, so no duplicate error has to be sorted out here:
    // with zones 2 and 3 selected and 2 already linked, one row is added.
    for (uint32_t item : selection)
      if (!set.FindFirstInt("Status", status, "OptZnCkt", SelZone(item)))
        set.AddCorrelation(status, static_cast<int16_t>(SelZone(item)));
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // Every selected zone holds the status now.
  if (!selection.empty() && std::find(Items().begin(), Items().end(), key) == Items().end()) {
    // The item is recorded even if the page is not active; only the visible row depends on that.
    // The search before it keeps a status from being entered twice.
    Items().push_back(key);
    if (active) {
      m_job = open;
      CZQListModel& rows = List().Model();
      FillIptRow(rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(ColStCount)), key);
    }
  }
  return true;
}

bool CZQPgOptZnStatusCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgOptZnStatusCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const SZQJobVersionKey open = OpenJob();
  CSetStatusOptZnCorrs set;
  set.OpenVersion(open.jobID, open.versionNo);
  CZQListModel& rows = List().Model();
  try {
    // The selected rows are read again after each delete, because DeleteRow moves the later rows
    // up: with rows 2 and 5 selected, the second one is row 4 once row 2 is gone. The loop ends
    // when the removed rows have left no selection.
    for (std::vector<int> selected = rows.GetSelectedRows(); !selected.empty(); selected = rows.GetSelectedRows()) {
      const int row = selected.front();
      const uint32_t key = rows.GetRow(row).data;
      // Each row has its own transaction, so rows finished earlier stay deleted if a later one
      // fails. The item and the row go only after the commit, which keeps the list in step with
      // the database.
      theApp.BeginTrans();
      for (uint32_t item : selection)
        set.DeleteCorr(static_cast<uint8_t>(ZQRowNumber(key)), static_cast<int16_t>(SelZone(item)));
      theApp.CommitTrans();
      const auto it = std::find(Items().begin(), Items().end(), key);
      if (it == Items().end())
        ZQVERIFY_FAILED();
      else
        Items().erase(it);
      rows.DeleteRow(row);
    }
    rows.SelectItem(-1, true);
    return true;
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
}

// ---- makers ----

std::unique_ptr<CZQPgBase> ZQMakePgDevOptZnCorrs(CZQPgParent* host, const SZQPageDef& def) {
  // The page type is fixed by the class as kPageType, so only the caption is taken from the
  // definition.
  return std::make_unique<CZQPgDevOptZnCorrs>(host, def.caption);
}

std::unique_ptr<CZQPgBase> ZQMakePgOptZnDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  // One class serves the input pages of each circuit type and the outputs page, so the type has to
  // come from the definition along with the caption.
  return std::make_unique<CZQPgOptZnDevCorrs>(host, def.type, def.caption);
}

std::unique_ptr<CZQPgBase> ZQMakePgOptZnStatusCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgOptZnStatusCorrs>(host, def.caption);
}
