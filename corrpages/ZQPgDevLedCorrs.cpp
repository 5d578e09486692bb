/*
 * Lists, adds and deletes the links between circuits and front-panel LEDs, with one class serving
 * both sides and m_bOutput choosing the tables. ShowCorrs goes from circuit to LED group to the
 * group's LEDs and reduces them to display item keys. In the Add dialog, GetCandidateLedTypes says
 * which LED types may be offered, and AddCorr turns the chosen item into one or two LED rows per
 * circuit according to its assignment category. DeleteCorrs takes an item's rows away again,
 * including those tied to proving on the output side.
 */
#include "corrpages/ZQPgDevLedCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "jobmodel/ZQNodeDispAdder.h"

namespace {

// Candidate LED types by the selected circuits' common circuit type.
struct SCandidateRow {
  uint8_t cktType;
  std::vector<uint8_t> input;
  std::vector<uint8_t> output;
  // A side that is not allowed gets an empty list whatever its vector holds.
  bool inputAllowed;
  bool outputAllowed;
};

// Circuit type 9 offers 8, 93 and 9 on the output page and nothing on the input page. Every type
// offered here must also pass IsListedType for the same side, or an added item would not be shown
// again.
const SCandidateRow kCandidates[] = {
    {0, {1}, {}, true, true},
    {4, {1, 2, 88}, {}, true, false},
    {5, {1, 3, 89}, {}, true, false},
    {6, {1, 4, 90}, {}, true, false},
    {7, {1, 5, 6, 91}, {}, true, false},
    {8, {}, {7, 92}, false, true},
    {9, {}, {8, 93, 9}, false, true},
};

}  // namespace

CZQPgDevDispLedCorrs::CZQPgDevDispLedCorrs(CZQPgParent* host, unsigned caption, bool output)
    : CZQPgDevDispCorrs(host, caption, output ? ZQ_KIND_DISP_LED_OPT : ZQ_KIND_DISP_LED), m_bOutput(output) {}

bool CZQPgDevDispLedCorrs::IsListedType(int t) const {
  // Type 10 is listed on both sides although no candidate row offers it.
  if (m_bOutput) return (t >= 7 && t <= 10) || t == 92 || t == 93;
  return (t >= 1 && t <= 6) || t == 10 || (t >= 88 && t <= 91);
}

bool CZQPgDevDispLedCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                     bool compared) {
  theApp.Trace("%s::ShowCorrs %s for %d Ckts\n", ClassName(), GetCaption().c_str(), static_cast<int>(selection.size()));
  const char* table = m_bOutput ? "LedOpts" : "LedIpts";
  const char* column = m_bOutput ? "OptCkt" : "IptCkt";
  for (uint32_t sel : selection) {
    // The circuit is linked to a group, so the join through LedLookup yields one row for each LED
    // of that group.
    const auto leds = QueryRows(ZQFormat(
        "SELECT LedLookup.CPUNo, LedLookup.FrameNo, LedLookup.LedNo, LedDefinitions.LedType FROM %s, LedLookup, "
        "LedDefinitions WHERE %s AND %s.%s = %d AND LedLookup.JobID = %s.JobID AND LedLookup.VersionNo = "
        "%s.VersionNo AND LedLookup.LedGrp = %s.LedGrp AND LedDefinitions.JobID = %s.JobID AND "
        "LedDefinitions.VersionNo = %s.VersionNo AND LedDefinitions.LedGrp = %s.LedGrp ORDER BY %s.LedGrp",
        table, VersionTerm(table, job).c_str(), table, column, CircuitOf(sel), table, table, table, table, table,
        table, table));
    std::vector<uint32_t> keys;
    for (const auto& led : leds) {
      // LEDs on frames without a listed adder type, and LEDs of types that belong to other pages,
      // are left out before a key is built.
      if (ListedAdderType(job, led[0], led[1]) < 0) continue;
      if (!IsListedType(led[3])) continue;
      const uint32_t key = ItemKey(job, led[0], led[1], led[2]);
      // Key 0 stands for no item. Several LEDs can lead to the same item, which is then taken
      // once.
      if (key != 0 && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    if (!TakeItemKeys(keys, compared)) break;
  }
  return true;
}

std::string CZQPgDevDispLedCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // The input side counts its link rows directly. The output side joins LedDefinitions just to
  // leave out groups whose LED type is 0, as GetListSQL does.
  if (!m_bOutput)
    return ZQFormat(
        "SELECT COUNT(*) FROM  LedIpts WHERE LedIpts.JobId = %d AND LedIpts.VersionNo = %d AND LedIpts.IptCkt = %i ",
        jobID, versionNo, CircuitOf(key));
  return ZQFormat(
      "SELECT COUNT(*) FROM  LedOpts, LedDefinitions WHERE LedOpts.JobId = %d AND LedOpts.VersionNo = %d AND "
      "LedOpts.JobId = LedDefinitions.JobId AND LedOpts.VersionNo = LedDefinitions.VersionNo AND LedOpts.LedGrp = "
      "LedDefinitions.LedGrp AND LedDefinitions.LedType <> %i AND LedOpts.OptCkt = %i ",
      jobID, versionNo, 0, CircuitOf(key));
}

std::string CZQPgDevDispLedCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // Rows are single LEDs, not display items: a group with three LEDs gives three rows here, while
  // GetCountSQL counts its link once.
  if (!m_bOutput)
    return ZQFormat(
        "SELECT CPUNo, FrameNo, LedNo, LedType  FROM  LedIpts, LedDefinitions, LedLookup WHERE LedLookup.JobId = %d "
        "AND LedLookup.VersionNo = %d  AND LedLookup.JobID       = LedDefinitions.JobID  AND LedLookup.VersionNo   = "
        "LedDefinitions.VersionNo  AND LedLookup.LedGrp      = LedDefinitions.LedGrp  AND LedLookup.JobID       = "
        "LedIpts.JobID  AND LedLookup.VersionNo   = LedIpts.VersionNo  AND LedLookup.LedGrp      = LedIpts.LedGrp  "
        "AND LedIpts.IptCkt = %i  ORDER BY CPUNo, FrameNo, LedNo, LedType ",
        jobID, versionNo, CircuitOf(key));
  return ZQFormat(
      "SELECT CPUNo, FrameNo, LedNo, LedType  FROM  LedOpts, LedDefinitions, LedLookup WHERE LedLookup.JobId = %d "
      "AND LedLookup.VersionNo = %d  AND LedLookup.JobID       = LedDefinitions.JobID  AND LedLookup.VersionNo   = "
      "LedDefinitions.VersionNo  AND LedLookup.LedGrp      = LedDefinitions.LedGrp  AND LedLookup.JobID       = "
      "LedOpts.JobID  AND LedLookup.VersionNo   = LedOpts.VersionNo  AND LedLookup.LedGrp      = LedOpts.LedGrp  "
      "AND LedOpts.OptCkt = %i  AND LedDefinitions.LedType <> %i  ORDER BY CPUNo, FrameNo, LedNo, LedType ",
      jobID, versionNo, CircuitOf(key), 0);
}

std::vector<uint8_t> CZQPgDevDispLedCorrs::GetCandidateLedTypes() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return {};
  }
  const IZQCorrPageHost* host = GetPageHost();
  // Without a page host the type is 0, which offers LED type 1 to inputs and nothing to outputs.
  const uint8_t cktType = host ? host->GetCommonProcessType() : 0;
  // Circuits of other types (abort and release switches, releasing
  // outputs) have no LEDs to offer: the Add dialog stays empty for them.
  for (const SCandidateRow& row : kCandidates) {
    if (row.cktType != cktType) continue;
    if (!(m_bOutput ? row.outputAllowed : row.inputAllowed)) break;
    return m_bOutput ? row.output : row.input;
  }
  return {};
}

bool CZQPgDevDispLedCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) {
  theApp.Trace("%s::AddCorr %s to %d Disp Items\n", ClassName(), GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const SZQDispRow r = SZQDispRow::FromKey(key);
  // The key's kind tells its side; an item of the other side would have its LEDs written to the
  // wrong table.
  if (ZQIsOutputKind(r.kind) != m_bOutput) {
    ZQVERIFY_FAILED();
    return false;
  }
  const SZQJobVersionKey open = OpenJob();
  // The candidate was listed earlier: its LED may have gone since.
  const int ledType = LedType(open, r.cpu, r.frame, r.led);
  if (ledType < 0) ThrowGone(LedName(r.cpu, r.frame, r.led));
  const uint8_t category = CZQNodeDispAdder::GetAssignmentCategory(static_cast<uint8_t>(ledType));
  // Must come before the transaction: when CheckLinked says no, nothing has been written.
  if (!CheckLinked(key, category)) return false;
  return AddInTransaction(key, insertRow, [&] {
    // The offset counts from the item's first LED, so offset 1 is the LED after it.
    auto add = [&](int offset, bool chk) {
      if (m_bOutput)
        AddOptLed(selection, r.cpu, r.frame, r.led, offset, chk);
      else
        AddIptLed(selection, r.cpu, r.frame, r.led, offset, chk);
    };
    const bool zone = m_bOutput ? (category == 4 || category == 16) : (category == 3 || category == 15);
    if (zone) {
      // Both LEDs get a row, and the first one's flag is false for a single type on each side. An
      // input item of type 6 writes false then true; other input types in these categories write
      // true twice.
      add(0, ledType != (m_bOutput ? 9 : 6));
      add(1, true);
    } else if (category == 5) {
      add(0, true);
    } else if (category == 17) {
      add(0, true);
      add(1, true);
    } else {
      // An LED type of another category: a stored value the page never offers.
      ThrowUnknown("[LedDefinitions] of " + LedName(r.cpu, r.frame, r.led), ZQFormat("LedType (%d)", ledType));
    }
  });
}

bool CZQPgDevDispLedCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("%s::DeleteCorrs %s from %d Ckts\n", ClassName(), GetCaption().c_str(),
               static_cast<int>(selection.size()));
  return DeleteSelectedRows([&](uint32_t key) {
    const SZQDispRow r = SZQDispRow::FromKey(key);
    // A key of the other side is skipped and the remaining rows are still handled.
    if (ZQIsOutputKind(r.kind) != m_bOutput) {
      ZQVERIFY_FAILED();
      return;
    }
    DeleteCktLeds(selection, r.cpu, r.frame, r.led, m_bOutput);
    // An output circuit with a proving group has LED links kept through that group, so deleting
    // its own LED rows is not enough.
    if (m_bOutput) DeleteProvingLeds(selection, r.cpu, r.frame, r.led);
  });
}

// The definition supplies only the caption; side, row kind and settings key are fixed by the
// class.
std::unique_ptr<CZQPgBase> ZQMakePgDevDispIptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDevDispIptCorrs>(host, def.caption);
}

std::unique_ptr<CZQPgBase> ZQMakePgDevDispOptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDevDispOptCorrs>(host, def.caption);
}
