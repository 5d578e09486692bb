/*
 * Loads one job version's option row into the form's controls and writes a changed control
 * straight back. LoadData fills the controls from m_pOptions, which stays open as the shared
 * source for later refills and stores. EditDone first lets the timer lists adjust each other, then
 * reads the number fields, and then hands an edit function to StoreOptions, which runs it in a
 * transaction. The timers form a chain: Two stage opens Auto GA, Auto GA sets where the Auto
 * Signal Silence list begins, and that selection caps the inhibit time. Each refill therefore has
 * to run in that direction.
 */
#include "views/ZQVwJobDetails.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQNumberText.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCktAddersSYS.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSSigRates.h"
#include "jobmodel/ZQNodeBase.h"

namespace {

using J = CZQVwJobDetails;

constexpr int kIdsDisabled = 159;
constexpr int kIdsSeconds = 336;
constexpr int kIdsMinutes = 337;
constexpr int kIdsSystemTypes = 501;
constexpr int kInhibitMax = 180;
constexpr int kPowerfailMaxHours = 18;
constexpr int kProvingMin = 5;
constexpr int kProvingMax = 90;
constexpr int kSecondsPerHour = 3600;

// The option check boxes and their columns.
const J::SCheckColumn kChecks[] = {
    {J::IDC_TWOSTAGE, &CSetOptions::m_TwoStage},       {J::IDC_FIREDRILL, &CSetOptions::m_FireDrill},
    {J::IDC_MANSIGSIL, &CSetOptions::m_ManSigSil},     {J::IDC_CLASSALOOP, &CSetOptions::m_ClassALoop},
    {J::IDC_CLASSATEL, &CSetOptions::m_ClassATel},     {J::IDC_MONALERT, &CSetOptions::m_MonAlert},
    {J::IDC_GARELAY, &CSetOptions::m_GARelay},         {J::IDC_DRIFTCOMP, &CSetOptions::m_DriftComp},
    {J::IDC_LCUDEVFLASH, &CSetOptions::m_LCUDevFlash}, {J::IDC_ALMXMITSIL, &CSetOptions::m_AlmXmitSil},
    {J::IDC_CODEDSYSTEM, &CSetOptions::m_CodedSystem}, {J::IDC_LONGCODE, &CSetOptions::m_LongCode},
    {J::IDC_DELAYCODE, &CSetOptions::m_DelayCode},     {J::IDC_AUTOAFTHRS, &CSetOptions::m_AutoAftHrs},
};

// Lines 5 to 28, between the job rows and the schedule rows (lines 29 to
// 35); lines 36 to 71 continue the holiday list.
const J::SPrintRow kPrintRows[] = {
    {3005, 3007, J::IDC_TWOSTAGE, true},
    {-1, 3008, J::IDC_FIREDRILL, true},
    {-1, 3009, J::IDC_MANSIGSIL, true},
    {-1, 3010, J::IDC_CLASSAIPTS, true},
    {-1, 3011, J::IDC_CLASSALOOP, true},
    {-1, 3039, J::IDC_CLASSATEL, true},
    {-1, 3012, J::IDC_MONALERT, true},
    {-1, 3013, J::IDC_GARELAY, true},
    {-1, 3014, J::IDC_DRIFTCOMP, true},
    {-1, 3015, J::IDC_LCUDEVFLASH, true},
    {-1, 3040, J::IDC_ALMXMITSIL, true},
    {-1, 3074, J::IDC_SYSTEMTYPE, false},
    {-1, 3028, J::IDC_AGENCY, false},
    {3021, 3022, J::IDC_CODEDSYSTEM, true},
    {-1, 3023, J::IDC_LONGCODE, true},
    {-1, 3024, J::IDC_DELAYCODE, true},
    {3025, 3026, J::IDC_EVAC, false},
    {-1, 3027, J::IDC_ALERT, false},
    {3016, 3017, J::IDC_AUTOGA, false},
    {-1, 3018, J::IDC_AUTOSIGSIL, false},
    {-1, 3019, J::IDC_INHIBIT, false},
    {-1, 3041, J::IDC_POWERFAIL, false},
    {-1, 3042, J::IDC_PROVING, false},
    {3072, 3020, J::IDC_AUTOAFTHRS, true},
};
constexpr int kDriftLine = 13;

// The number fields, in the order EditDone reads them.
const J::SNumberField kNumberFields[] = {
    {J::IDC_INHIBIT, J::IDC_INHIBIT_SPIN, "Signal Silence Inhibit (Secs)", 0, kInhibitMax},
    {J::IDC_POWERFAIL, J::IDC_POWERFAIL_SPIN, "Powerfail Send Delay (Hrs.)", 0, kPowerfailMaxHours},
    {J::IDC_PROVING, J::IDC_PROVING_SPIN, "Proving Circuit Delay (Secs)", kProvingMin, kProvingMax},
};
// These are positions in kNumberFields and in the vector ReadNumbers fills from it, so reordering
// that table means changing them too.
constexpr size_t kInhibitField = 0;
constexpr size_t kPowerfailField = 1;
constexpr size_t kProvingField = 2;

// The steps from position start to the end of the table. The last step is -1, so a start of up to
// 8 still offers "Disabled".
std::vector<SZQListEntry> TimerEntries(int start) {
  std::vector<SZQListEntry> entries;
  for (int n = start; n < static_cast<int>(std::size(J::kTimerSteps)); ++n)
    entries.push_back({J::TimerText(J::kTimerSteps[n]), J::kTimerSteps[n]});
  return entries;
}

}  // namespace

const int CZQVwJobDetails::kTimerSteps[9] = {30, 60, 180, 300, 600, 900, 1200, 1800, -1};

// A virtual call from a constructor reaches this class's own ResetFields, which is why the call
// stands here and not in the base constructor.
CZQVwJobDetails::CZQVwJobDetails() : CZQVwJobDetailsBase(kTemplate) { ResetFields(); }

CZQVwJobDetails::~CZQVwJobDetails() = default;

// The node is not used: OnUpdate asks for it through GetNode when the form loads.
std::unique_ptr<CZQVwBase> ZQMakeVwJobDetails(CZQNodeBase&) { return std::make_unique<CZQVwJobDetails>(); }

std::string CZQVwJobDetails::TimerText(int seconds) {
  if (seconds == -1) return ZQLoadString(kIdsDisabled);
  if (seconds > 59) {
    // Minutes come from an integer division, so a step of a minute or more has to be a multiple of
    // 60: 180 gives 3, but 90 would also read as 1.
    ZQASSERT(seconds % 60 == 0);
    return ZQFormat(ZQLoadString(kIdsMinutes).c_str(), seconds / 60);
  }
  return ZQFormat(ZQLoadString(kIdsSeconds).c_str(), seconds);
}

void CZQVwJobDetails::ResetFields() {
  CZQVwJobDetailsBase::ResetFields();
  ResetChecks(kChecks);
  SetCheck(IDC_CLASSAIPTS, false);
  SetControlText(IDC_INHIBIT, std::string());
  SetControlText(IDC_POWERFAIL, std::string());
  // The proving delay starts at its minimum because an empty text or 0 lies outside its range.
  SetControlText(IDC_PROVING, std::to_string(kProvingMin));
}

void CZQVwJobDetails::LoadData(const SZQJobVersionKey& job) {
  // Without a valid key the form keeps the state that OnUpdate's reset gave it.
  if (!job.IsValid()) return;
  bool loaded = false;
  try {
    CSetJobVersion version;
    if (LoadHeader(job, version)) {
      const CSetOptions& row = *m_pOptions;
      LoadChecks(kChecks, row);
      SetCheck(IDC_CLASSAIPTS, row.m_ClassAIpts);
      SetControlText(IDC_SYSTEMTYPE, ZQLoadField(kIdsSystemTypes, row.m_SystemType, '|'));
      std::vector<SZQListEntry> rates;
      CSetSYSSigRates set;
      if (set.OpenFiltered())
        for (; !set.IsEOF(); set.MoveNext()) rates.push_back({set.m_Tag, set.m_Rate});
      SetListEntries(IDC_EVAC, rates);
      // Both rate lists share the same entries. A stored rate that is missing from the table
      // leaves the list without a selection instead of showing a wrong rate.
      SelectExactCode(IDC_EVAC, row.m_GARate);
      SetListEntries(IDC_ALERT, rates);
      SelectExactCode(IDC_ALERT, row.m_PSRate);
      SetSpinRange(IDC_INHIBIT_SPIN, 0, kInhibitMax);
      SetSpinRange(IDC_POWERFAIL_SPIN, 0, kPowerfailMaxHours);
      SetSpinRange(IDC_PROVING_SPIN, kProvingMin, kProvingMax);
      SetControlText(IDC_INHIBIT, std::to_string(row.m_SigSilInhibTm));
      // The delay is kept in seconds in a signed 16-bit column. The highest value, 18 hours, is
      // 64800 and is held there as -736; reading it as unsigned restores 64800, and dividing by
      // 3600 shows 18.
      SetControlText(IDC_POWERFAIL,
                     std::to_string(static_cast<uint16_t>(row.m_PowerfailDelayTm) / kSecondsPerHour));
      SetControlText(IDC_PROVING, std::to_string(row.m_ProvingCktTm));
      FillAgency(row.m_DevParamType);
      LoadSchedule();
      loaded = true;
    }
  } catch (const CZQError& e) {
    ReportLoadError(e);
  }
  // These run after a failed load as well, so the dependent controls still match the boxes shown.
  UpdateCodingState();
  UpdateAfterHoursState(true);
  FillAutoGA();
  // After FillAutoGA, which may lower the inhibit time below the silence time.
  if (loaded) FlagNumbers();
}

std::span<const CZQVwJobDetailsBase::SNumberField> CZQVwJobDetails::GetNumberFields() const { return kNumberFields; }

std::vector<int> CZQVwJobDetails::GetInputControls() const {
  std::vector<int> ids = CZQVwJobDetailsBase::GetInputControls();
  for (const SCheckColumn& check : kChecks) ids.push_back(check.control);
  ids.insert(ids.end(), {IDC_CLASSAIPTS, IDC_EVAC, IDC_ALERT, IDC_AUTOGA, IDC_AUTOSIGSIL, IDC_PORTPROTOCOL, IDC_PORTBAUD});
  return ids;
}

// Example: Auto GA at 180 seconds is position 2, so the result is 3 and the silence list begins at
// 300. The last timed step, 1800 at position 7, gives 8, which leaves "Disabled" alone.
int CZQVwJobDetails::AutoSigSilStart() const {
  if (!GetCheck(IDC_TWOSTAGE)) return 0;
  const int index = GetSelectedIndex(IDC_AUTOGA);
  if (index < 0 || GetSelectedCode(IDC_AUTOGA) == -1) return 0;
  return std::min(index + 1, 8);
}

void CZQVwJobDetails::FillAutoGA() {
  const bool twoStage = GetCheck(IDC_TWOSTAGE);
  EnableControl(IDC_AUTOGA, twoStage);
  EnableControl(IDC_ALERT, twoStage);
  // The silence time is taken from the row and not from the list, because the list is about to be
  // rebuilt and may not offer it.
  const int stored = m_pOptions->IsOpen() && !m_pOptions->IsEOF() ? m_pOptions->m_AutoSigSilTm : -1;
  if (twoStage) {
    SetListEntries(IDC_AUTOGA, TimerEntries(0));
    if (m_pOptions->IsOpen() && !m_pOptions->IsEOF()) SelectExactCode(IDC_AUTOGA, m_pOptions->m_AutoGATm);
  }
  FillAutoSigSil(AutoSigSilStart(), stored, true);
}

void CZQVwJobDetails::FillAutoSigSil(int start, int code, bool stored) {
  if (start < 0) start = 0;
  if (start > 8) start = 8;
  SetListEntries(IDC_AUTOSIGSIL, TimerEntries(start));
  if (stored) SelectCodeOr(IDC_AUTOSIGSIL, code, -1);
  else if (!SelectCode(IDC_AUTOSIGSIL, code)) SelectCode(IDC_AUTOSIGSIL, -1);
  // Comes last because it reads the selection just made in the new list.
  LimitInhibit();
}

void CZQVwJobDetails::OnAutoGAChanged() {
  // A list that stands in for a stored time it could not show is refilled from the row, so the
  // "Disabled" on display is not mistaken for the user's choice.
  if (KeepsStoredCode(IDC_AUTOSIGSIL) && m_pOptions->IsOpen() && !m_pOptions->IsEOF()) {
    FillAutoSigSil(AutoSigSilStart(), m_pOptions->m_AutoSigSilTm, true);
    return;
  }
  // The code is read before the refill replaces the entries. With silence at 180 and Auto GA moved
  // to 300, the new list begins at 600, so 180 is gone and "Disabled" is selected.
  const int current = GetSelectedIndex(IDC_AUTOSIGSIL) < 0 ? -1 : GetSelectedCode(IDC_AUTOSIGSIL);
  FillAutoSigSil(AutoSigSilStart(), current);
}

void CZQVwJobDetails::LimitInhibit() {
  const int selection = GetSelectedIndex(IDC_AUTOSIGSIL) < 0 ? -1 : GetSelectedCode(IDC_AUTOSIGSIL);
  if (selection == -1 || selection > kInhibitMax) {
    SetSpinRange(IDC_INHIBIT_SPIN, 0, kInhibitMax);
    return;
  }
  SetSpinRange(IDC_INHIBIT_SPIN, 0, selection - 1);
  // A time the field does not take (stored from outside) is shown as it
  // stands, named, and kept: only a time of the field's range is lowered.
  const std::optional<int> inhibit = ZQWholeNumber(GetControlText(IDC_INHIBIT));
  // Example: with a silence of 60 the spin ends at 59, and an inhibit time of 120 becomes 59. A
  // text of 200 is above 180 and stays.
  if (inhibit && *inhibit >= selection && *inhibit <= kInhibitMax)
    SetControlText(IDC_INHIBIT, std::to_string(selection - 1));
}

void CZQVwJobDetails::UpdateCodingState() {
  const bool coded = GetCheck(IDC_CODEDSYSTEM);
  for (int id : {IDC_LONGCODE, IDC_DELAYCODE}) {
    // The box is cleared as it is locked, so a disabled control shows no tick.
    if (!coded) SetCheck(id, false);
    EnableControl(id, coded);
  }
}

void CZQVwJobDetails::FindClassAAdder() const {
  CSetCktAddersSYS::CheckClassAChange(m_job.jobID, m_job.versionNo, CSetCktAddersSYS::kClassAInputsRefusal);
}

bool CZQVwJobDetails::EditDone(unsigned controlId) {
  // The selection handlers of the timer lists come first.
  if (controlId == IDC_AUTOGA) OnAutoGAChanged();
  if (controlId == IDC_AUTOSIGSIL) LimitInhibit();
  std::string comments;
  if (controlId == IDC_COMMENTS && !ReadText(IDC_COMMENTS, kCommentsLength, comments, false)) return false;
  std::vector<std::optional<int>> numbers;
  if (!ReadNumbers(controlId, numbers)) return false;
  const std::optional<int>& inhibit = numbers[kInhibitField];
  const std::optional<int>& powerfail = numbers[kPowerfailField];
  const std::optional<int>& proving = numbers[kProvingField];
  // The inhibit time the user enters stays below the automatic signal
  // silence, within the range its spin takes (LimitInhibit narrows it):
  // a time from the silence on is refused, as the build refuses it.
  if ((controlId == IDC_INHIBIT || controlId == IDC_INHIBIT_SPIN) && inhibit) {
    const auto [low, high] = GetSpinRange(IDC_INHIBIT_SPIN);
    int value = 0;
    if (!ReadInt(IDC_INHIBIT, low, high, value)) return false;
  }
  // While edits are suspended the lists and limits above still follow each other, but nothing is
  // written.
  if (AreEditsSuspended()) return true;
  if (!m_job.IsValid()) return true;

  if (controlId == IDC_COMMENTS) return StoreComments();

  const auto edit = [&](CSetOptions& row) {
    const bool classA = GetCheck(IDC_CLASSAIPTS);
    const bool classAChanged = classA != row.m_ClassAIpts;
    // May throw, so it runs before row.Edit(): a refused change has then not touched the row.
    // StoreOptions catches the error and calls refused to put the box back.
    if (classAChanged) FindClassAAdder();
    row.Edit();
    StoreChecks(kChecks, row);
    if (classAChanged) row.m_ClassAIpts = classA;
    StoreCode(IDC_EVAC, row.m_GARate);
    StoreCode(IDC_ALERT, row.m_PSRate);
    StoreCode(IDC_AUTOGA, row.m_AutoGATm);
    // A stored time the list does not offer shows "Disabled": untouched, the
    // column keeps it.
    row.m_AutoSigSilTm = static_cast<int16_t>(CodeToStore(IDC_AUTOSIGSIL, row.m_AutoSigSilTm));
    StoreCode(IDC_AGENCY, row.m_DevParamType);
    if (inhibit) row.m_SigSilInhibTm = static_cast<int16_t>(*inhibit);
    if (proving) row.m_ProvingCktTm = static_cast<int16_t>(*proving);
    // The form shows whole hours: a stored delay that shows as the hours on
    // the form (one of part hours, as a panel may hold it) is kept.
    if (powerfail && *powerfail != static_cast<uint16_t>(row.m_PowerfailDelayTm) / kSecondsPerHour)
      row.m_PowerfailDelayTm = static_cast<int16_t>(static_cast<uint16_t>(*powerfail * kSecondsPerHour));
    row.Update();
  };
  // A refused change leaves nothing on the form either.
  const auto refused = [this] {
    if (!m_pOptions->IsEOF()) SetCheck(IDC_CLASSAIPTS, m_pOptions->m_ClassAIpts);
  };
  if (!StoreOptions(controlId, true, edit, refused)) return false;
  // The refills read the row StoreOptions has just reopened. UpdateAfterHoursState follows
  // LoadTroubleDate, which can enable the date by its own box even while After Hours is off.
  FillAutoGA();
  UpdateCodingState();
  LoadTroubleDate();
  UpdateAfterHoursState(true);
  return true;
}

FormPrintLine CZQVwJobDetails::GetPrintLine(int index) const {
  FormPrintLine line = PrintLineOf(kPrintRows, index);
  // Replaces the value whatever state the box is in.
  if (index == kDriftLine) {
    const int product = ProductType();
    if (product == 4 || product == 6) line.value = "N/A";
  }
  return line;
}
