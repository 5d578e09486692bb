/*
 * Carries what job details forms have in common: the header, the after-hours schedule, the range
 * checks, the transactional stores and the print lines. OnUpdate resets the form and calls the
 * derived LoadData, which is expected to go through LoadHeader so that m_job and m_pOptions name
 * the loaded version. The schedule lives in interval rows; the ShownOf functions turn those rows
 * into form values, both for loading and for deciding whether a store has anything to write.
 * Stores run in one transaction and report a CZQError after undoing the change on the form.
 * m_loadedNumbers remembers what the load displayed, so an untouched field does not overwrite its
 * stored value.
 */
#include "views/ZQVwJobDetailsBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQNumberText.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetIntervals.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSDevParams.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDocument.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQStringIds.h"
#include "database/recordsets/ZQShownGate.h"
#include "database/recordsets/ZQJobInfo.h"

namespace {

using B = CZQVwJobDetailsBase;

// Messages of the checks (string 1000 + code).
constexpr int kErrInvalidInterval = 330;
constexpr int kErrTroubleDate = 331;
constexpr int kErrEmptyComments = 349;
constexpr int kMsgWeekendReplaced = 798;
constexpr int kIdsJobTitle = 220;
constexpr int kIdsVersion = 219;
constexpr int kIdsInComments = 3087;
constexpr int kCommentsBuffer = 1024;

// These values are compared with the Type column of the interval rows, so their numbers belong to
// the stored data and cannot be rearranged.
enum : uint8_t { kTroubleType = 0, kDayType = 1, kWeekendType = 2, kHolidayType = 3 };

// The position is the stored day-of-week number, 0 for Sunday, and also the list index, so the
// order is fixed.
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// One runner serves all forms. It is empty until SetHolidaysDialog is called, and as a
// function-local static it is constructed on first use, whatever the order of other static
// objects.
B::HolidaysDialog& HolidaysRunner() {
  static B::HolidaysDialog run;
  return run;
}

std::string TwoDigits(int value) { return ZQFormat("%02d", value); }

// A part of -1 is unset and prints as x marks: year -1, month 12, day 25 gives "xxxx-12-25".
std::string HolidayDate(int year, int month, int day) {
  return (year == -1 ? std::string("xxxx") : ZQFormat("%04d", year)) +
         (month == -1 ? std::string("-xx") : ZQFormat("-%02d", month)) +
         (day == -1 ? std::string("-xx") : ZQFormat("-%02d", day));
}

// The eight time edits of the schedule: the highest value each takes, and
// the name the close check gives it (the print line's name and the part).
struct STimeEdit {
  int id;
  int high;
  int nameId;
  const char* part;
};
constexpr STimeEdit kTimeEdits[] = {
    {B::IDC_DAY_STARTHH, 23, 3030, "hour"},     {B::IDC_DAY_STARTMM, 59, 3030, "minute"},
    {B::IDC_DAY_ENDHH, 23, 3031, "hour"},       {B::IDC_DAY_ENDMM, 59, 3031, "minute"},
    {B::IDC_WEEKEND_STARTHH, 23, 3033, "hour"}, {B::IDC_WEEKEND_STARTMM, 59, 3033, "minute"},
    {B::IDC_WEEKEND_ENDHH, 23, 3034, "hour"},   {B::IDC_WEEKEND_ENDMM, 59, 3034, "minute"}};
constexpr int kIdsCommentsName = 3071;   // "Comments:"
constexpr int kIdsTroubleName = 3037;    // "Reprogram Holiday Trouble:"

// The decimal number of a time edit; -1 when the text is no number.
int NumberOf(const std::string& text) {
  const std::string t = CZQVwSettingsForm::TrimText(text);
  // Four digits at most keep the sum far from overflow. As a minus sign is refused below, -1 can
  // stand for failure without being confused with an entered number.
  if (t.empty() || t.size() > 4) return -1;
  int value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return B::DateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

// One [Intervals] row as the schedule reads it.
struct CZQVwJobDetailsBase::SIntervalRow {
  // Holds -1 where a column is unset. The end date is left out because holidays, which need it,
  // are read separately by LoadHolidays.
  int16_t intervalNo;
  uint8_t type;
  int16_t startMin, startHr, startDay, startMon, startYr, startDow;
  int16_t endMin, endHr, endDow;
};

const int CZQVwJobDetailsBase::kAfterHoursLabels[9] = {1336, 1337, 1338, 1339, 1347, 1348, 1349, 1350, 1351};
// Serves three purposes: the controls After Hours switches, part of the inputs a failed load
// switches off, and the ids StoreIntervals takes for schedule fields. A new schedule control
// belongs here for all three.
const int CZQVwJobDetailsBase::kAfterHoursControls[14] = {
    IDC_DAY_STARTHH,     IDC_DAY_STARTMM,     IDC_DAY_ENDHH,        IDC_DAY_ENDMM,      IDC_WEEKEND_STARTHH,
    IDC_WEEKEND_STARTMM, IDC_WEEKEND_ENDHH,   IDC_WEEKEND_ENDMM,    IDC_WEEKEND_STARTDAY, IDC_WEEKEND_ENDDAY,
    IDC_HOLIDAYS,        IDC_MODIFY,          IDC_TROUBLE,          IDC_TROUBLE_DATE,
};

const CZQVwJobDetailsBase::SPrintRow CZQVwJobDetailsBase::kJobPrintRows[5] = {
    {3001, 3001, IDC_TITLE, false},  {-1, 3002, IDC_VERSION, false},   {-1, 3071, IDC_COMMENTS, false},
    {-1, 3003, IDC_CREATED, false}, {-1, 3004, IDC_CHANGEDBY, false},
};
// The last row has no control. PrintLineOf uses it for the heading and name of the first holiday
// line.
const CZQVwJobDetailsBase::SPrintRow CZQVwJobDetailsBase::kSchedulePrintRows[7] = {
    {-1, 3030, IDC_DAY_STARTHH, false},
    {-1, 3031, IDC_DAY_ENDHH, false},
    {-1, 3033, IDC_WEEKEND_STARTHH, false},
    {-1, 3034, IDC_WEEKEND_ENDHH, false},
    {3035, 3037, IDC_TROUBLE, true},
    {-1, -1, IDC_TROUBLE_DATE, false},
    {-1, 3036, 0, false},
};

void CZQVwJobDetailsBase::SetHolidaysDialog(HolidaysDialog run) { HolidaysRunner() = std::move(run); }

CZQVwJobDetailsBase::CZQVwJobDetailsBase(unsigned templateId)
    : CZQVwSettingsForm(templateId), m_pOptions(std::make_unique<CSetOptions>()) {}

CZQVwJobDetailsBase::~CZQVwJobDetailsBase() = default;

std::string CZQVwJobDetailsBase::DateText(int year, int month, int day) {
  return ZQFormat("%04d-%02d-%02d", year, month, day);
}

// Takes the whole text or nothing, and leaves the three outputs alone on failure. Month and day
// are checked against 1 to 12 and 1 to 31, not against the length of the month.
bool CZQVwJobDetailsBase::ParseDate(const std::string& text, int& year, int& month, int& day) {
  int y = 0, m = 0, d = 0, used = 0;
  // %n stores how many characters were read and does not count towards the 3. Comparing it with
  // the length refuses trailing text such as "2024-05-01x".
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3 || used != static_cast<int>(text.size()))
    return false;
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  year = y;
  month = m;
  day = d;
  return true;
}

void CZQVwJobDetailsBase::OnUpdate(long) {
  // Each load starts with the inputs a failed load switched off; the
  // load's own rules switch off what they lock.
  for (int id : m_offAfterFailedLoad) EnableControl(id, true);
  m_offAfterFailedLoad.clear();
  m_bLoadFailed = false;
  ResetFields();
  CZQNodeBase* node = GetNode();
  // The rules after a load read too (the open job's product).
  try {
    // Without a node the form shows the open version.
    LoadData(node ? node->GetJobInfo() : CZQNodeBase::OpenVersion());
  } catch (const CZQError& e) {
    ReportLoadError(e);
  }
  // The flag is tested instead of the catch above, because a derived LoadData may handle the error
  // itself and report it through ReportLoadError. Just the controls that are still enabled are
  // switched off and remembered, so the next load does not count on ones the form's rules had
  // locked.
  if (m_bLoadFailed)
    for (int id : GetInputControls())
      if (IsControlEnabled(id)) {
        EnableControl(id, false);
        m_offAfterFailedLoad.push_back(id);
      }
  EnableForm();
  // Runs last so that the texts noted are those the finished load left on the form, which CanClose
  // needs to recognise typed ones.
  NoteCloseFields();
}

// The number fields come from the derived class through GetNumberFields, so an override needs to
// add just its remaining inputs to this list.
std::vector<int> CZQVwJobDetailsBase::GetInputControls() const {
  std::vector<int> ids = {IDC_COMMENTS, IDC_AGENCY, IDC_AUTOAFTHRS};
  ids.insert(ids.end(), std::begin(kAfterHoursControls), std::end(kAfterHoursControls));
  for (const SNumberField& field : GetNumberFields()) {
    ids.push_back(field.control);
    ids.push_back(field.spin);
  }
  return ids;
}

void CZQVwJobDetailsBase::ReportLoadError(const CZQError& e) {
  m_bLoadFailed = true;
  e.ReportError();
}

void CZQVwJobDetailsBase::ResetFields() {
  for (int id : {IDC_TITLE, IDC_VERSION, IDC_COMMENTS, IDC_CREATED, IDC_CHANGEDBY, IDC_SYSTEMTYPE, IDC_DAY_STARTHH,
                 IDC_DAY_STARTMM, IDC_DAY_ENDHH, IDC_DAY_ENDMM, IDC_WEEKEND_STARTHH, IDC_WEEKEND_STARTMM,
                 IDC_WEEKEND_ENDHH, IDC_WEEKEND_ENDMM, IDC_TROUBLE_DATE})
    SetControlText(id, std::string());
  SetCheck(IDC_AUTOAFTHRS, false);
  SetCheck(IDC_TROUBLE, false);
  SetTextLimit(IDC_COMMENTS, static_cast<int>(kCommentsLength));
  for (int id : {IDC_DAY_STARTHH, IDC_DAY_STARTMM, IDC_DAY_ENDHH, IDC_DAY_ENDMM, IDC_WEEKEND_STARTHH,
                 IDC_WEEKEND_STARTMM, IDC_WEEKEND_ENDHH, IDC_WEEKEND_ENDMM})
    SetTextLimit(id, 2);
  m_holidays.clear();
  ClearControlFlags();
  // Without remembered texts, ReadNumbers treats a number field that is left as edited and checks
  // it in full.
  m_loadedNumbers.clear();
}

bool CZQVwJobDetailsBase::LoadHeader(const SZQJobVersionKey& job, CSetJobVersion& version) {
  // Set before the record sets are opened, so the key names the requested version even when this
  // returns false.
  m_job = job;
  CSetJob jobSet;
  const bool haveJob = jobSet.OpenVersion(job.jobID, ZQ_NO_VERSION);
  const bool haveVersion = version.OpenVersion(job.jobID, job.versionNo);
  const bool haveOptions = m_pOptions->OpenVersion(job.jobID, job.versionNo);
  // A missing row in one of the three sets stops here, before a text is written, and the reset
  // fields remain. On success m_pOptions stays open on the row for later refills and stores.
  if (!haveJob || !haveVersion || !haveOptions) return false;
  SetControlText(IDC_TITLE, ZQFormat(ZQLoadString(kIdsJobTitle).c_str(), job.jobID, jobSet.GetDescription().c_str()));
  SetControlText(IDC_VERSION, ZQFormat(ZQLoadString(kIdsVersion).c_str(), job.versionNo));
  SetControlText(IDC_COMMENTS, version.m_Description);
  const CDaoDateTime& created = version.m_CreationDate;
  SetControlText(IDC_CREATED, ZQFormat("%4d-%02d-%02d", created.GetYear(), created.GetMonth(), created.GetDay()));
  SetControlText(IDC_CHANGEDBY, version.m_ChangedBy);
  SetCheck(IDC_AUTOAFTHRS, m_pOptions->m_AutoAftHrs);
  return true;
}

void CZQVwJobDetailsBase::FillAgency(uint8_t stored) {
  std::vector<SZQListEntry> entries;
  CSetSYSDevParams set;
  if (set.OpenFiltered())
    for (; !set.IsEOF(); set.MoveNext()) entries.push_back({set.m_Tag, set.m_DevParamType});
  SetListEntries(IDC_AGENCY, std::move(entries));
  // The entry that carries the stored type, whatever its place in the table.
  SelectExactCode(IDC_AGENCY, stored);
}

// The first entry with the code wins. Without a match the selection is cleared, so an unknown
// stored code does not appear as some other entry.
void CZQVwJobDetailsBase::SelectExactCode(int controlId, int code) {
  const std::vector<SZQListEntry>& entries = GetListEntries(controlId);
  for (size_t n = 0; n < entries.size(); ++n)
    if (entries[n].code == code) {
      SelectIndex(controlId, static_cast<int>(n));
      return;
    }
  SelectIndex(controlId, -1);
}

std::vector<CZQVwJobDetailsBase::SIntervalRow> CZQVwJobDetailsBase::ReadIntervals() const {
  std::vector<SIntervalRow> rows;
  if (!m_job.IsValid()) return rows;
  CSetIntervals set;
  // The order matters to the readers: TroubleShownOf takes the first row of its type and
  // DayShownOf the first two. If the set does not open, the empty result makes them fall back to
  // their defaults.
  if (set.OpenVersion(m_job.jobID, m_job.versionNo, "IntervalNo"))
    for (; !set.IsEOF(); set.MoveNext())
      rows.push_back({set.m_IntervalNo, set.m_Type, set.m_StartMin, set.m_StartHr, set.m_StartDay, set.m_StartMon,
                      set.m_StartYr, set.m_StartDow, set.m_EndMin, set.m_EndHr, set.m_EndDow});
  return rows;
}

// What the schedule shows of the rows: the loads show it, and a store
// writes its rows only when the form's values differ from it, so that a
// schedule left unchanged leaves every row as it was (whatever layout the
// rows have: the form's, or the one Get Job brings from the panel).
struct CZQVwJobDetailsBase::STroubleShown {
  bool set = false;
  std::string date;
};

struct CZQVwJobDetailsBase::SDayShown {
  // Without day rows the form shows the whole day, 00:00 to 23:59.
  int startHr = 0, startMin = 0, endHr = 23, endMin = 59;
  bool operator==(const SDayShown&) const = default;
};

struct CZQVwJobDetailsBase::SWeekendShown {
  // Whether the rows hold exactly one start and one end.
  bool regular = false;
  int startDow = 0, startHr = 0, startMin = 0, endDow = 0, endHr = 0, endMin = 0;
  // Leaves regular out, because WeekendShown builds the form's side without setting it; comparing
  // it would make an unchanged regular weekend look changed.
  bool SameTimes(const SWeekendShown& o) const {
    return startDow == o.startDow && startHr == o.startHr && startMin == o.startMin && endDow == o.endDow &&
           endHr == o.endHr && endMin == o.endMin;
  }
};

CZQVwJobDetailsBase::STroubleShown CZQVwJobDetailsBase::TroubleShownOf(const std::vector<SIntervalRow>& rows) {
  // Today is what the date field shows while no date is set.
  STroubleShown shown{false, Today()};
  for (const SIntervalRow& row : rows) {
    if (row.type != kTroubleType) continue;
    // The year kNoDateYear marks a row without a date; StoreTroubleDate writes it when the date is
    // switched off.
    if (row.startYr < kNoDateYear) {
      shown.set = true;
      // A date the picker cannot show (before 1999) leaves it on today.
      if (row.startYr >= 1999 && row.startMon >= 1 && row.startMon <= 12 && row.startDay >= 1 && row.startDay <= 31)
        shown.date = DateText(row.startYr, row.startMon, row.startDay);
    }
    // Further trouble rows are ignored, as StoreTroubleDate also works on the first one.
    break;
  }
  return shown;
}

// The day start is the EndHr:EndMin of the row that ends the night, the day
// end the StartHr:StartMin of the row that starts it: two rows as the form
// writes them (in either order), or one row holding both, as Get Job writes
// a night that runs across midnight as one range.
CZQVwJobDetailsBase::SDayShown CZQVwJobDetailsBase::DayShownOf(const std::vector<SIntervalRow>& rows) {
  SDayShown shown;
  std::vector<const SIntervalRow*> day;
  for (const SIntervalRow& row : rows)
    if (row.type == kDayType) day.push_back(&row);
  if (day.empty()) return shown;
  const SIntervalRow& first = *day[0];
  const SIntervalRow* next = day.size() > 1 ? day[1] : nullptr;
  if (first.endHr != -1 && first.startHr != -1) {
    // The row describes the night, so its ends swap: a night from 18:00 to 07:00 shows as a day
    // from 07:00 to 18:00.
    shown = {first.endHr, first.endMin, first.startHr, first.startMin};
  } else if (first.startHr != -1) {
    shown.endHr = first.startHr;
    shown.endMin = first.startMin;
    // When the second row lacks the other half, or there is no second row, that side keeps its
    // default of 00:00 or 23:59.
    if (next && next->endHr != -1) {
      shown.startHr = next->endHr;
      shown.startMin = next->endMin;
    }
  } else if (first.endHr != -1) {
    shown.startHr = first.endHr;
    shown.startMin = first.endMin;
    if (next && next->startHr != -1) {
      shown.endHr = next->startHr;
      shown.endMin = next->startMin;
    }
  }
  return shown;
}

CZQVwJobDetailsBase::SWeekendShown CZQVwJobDetailsBase::WeekendShownOf(const std::vector<SIntervalRow>& rows) {
  SWeekendShown shown;
  int starts = 0, ends = 0;
  for (const SIntervalRow& row : rows) {
    if (row.type != kWeekendType) continue;
    if (row.startDow != -1) {
      ++starts;
      shown.startDow = row.startDow;
      shown.startHr = row.startHr;
      shown.startMin = row.startMin;
    }
    if (row.endDow != -1) {
      ++ends;
      shown.endDow = row.endDow;
      shown.endHr = row.endHr;
      shown.endMin = row.endMin;
    }
  }
  // Counts the halves and not the rows: one row with both halves is regular, and so is a pair with
  // the end in one row and the start in the other, as StoreWeekend writes a weekend that wraps
  // past Saturday.
  shown.regular = starts == 1 && ends == 1;
  // Rows that cannot be shown give Sunday 00:00 for both ends. The flag outlives the reset, so
  // StoreWeekend can still tell several starts or ends from a day outside 0 to 6.
  if (!shown.regular || shown.startDow < 0 || shown.startDow > 6 || shown.endDow < 0 || shown.endDow > 6) {
    const bool regular = shown.regular;
    shown = SWeekendShown{};
    shown.regular = regular;
  }
  return shown;
}

void CZQVwJobDetailsBase::LoadTroubleDate() {
  const STroubleShown shown = TroubleShownOf(ReadIntervals());
  SetCheck(IDC_TROUBLE, shown.set);
  SetControlText(IDC_TROUBLE_DATE, shown.date);
  UpdateTroubleDateState();
}

// Looks at the Trouble box alone. A caller that may have After Hours switched off has to run
// UpdateAfterHoursState afterwards.
void CZQVwJobDetailsBase::UpdateTroubleDateState() { EnableControl(IDC_TROUBLE_DATE, GetCheck(IDC_TROUBLE)); }

void CZQVwJobDetailsBase::LoadDayTimes() {
  const SDayShown shown = DayShownOf(ReadIntervals());
  SetControlText(IDC_DAY_STARTHH, TwoDigits(shown.startHr));
  SetControlText(IDC_DAY_STARTMM, TwoDigits(shown.startMin));
  SetControlText(IDC_DAY_ENDHH, TwoDigits(shown.endHr));
  SetControlText(IDC_DAY_ENDMM, TwoDigits(shown.endMin));
}

void CZQVwJobDetailsBase::LoadWeekend() {
  std::vector<SZQListEntry> days;
  // Code and list position are both the day number, which lets SelectIndex below take the stored
  // day directly.
  for (int n = 0; n < 7; ++n) days.push_back({kDays[n], n});
  SetListEntries(IDC_WEEKEND_STARTDAY, days);
  SetListEntries(IDC_WEEKEND_ENDDAY, days);
  const SWeekendShown shown = WeekendShownOf(ReadIntervals());
  SelectIndex(IDC_WEEKEND_STARTDAY, shown.startDow);
  SelectIndex(IDC_WEEKEND_ENDDAY, shown.endDow);
  SetControlText(IDC_WEEKEND_STARTHH, TwoDigits(shown.startHr));
  SetControlText(IDC_WEEKEND_STARTMM, TwoDigits(shown.startMin));
  SetControlText(IDC_WEEKEND_ENDHH, TwoDigits(shown.endHr));
  SetControlText(IDC_WEEKEND_ENDMM, TwoDigits(shown.endMin));
}

void CZQVwJobDetailsBase::LoadHolidays() {
  m_holidays.clear();
  if (m_job.IsValid()) {
    CSetIntervals set;
    if (set.OpenVersion(m_job.jobID, m_job.versionNo, "IntervalNo"))
      for (; !set.IsEOF(); set.MoveNext()) {
        if (set.m_Type != kHolidayType) continue;
        const std::string start = HolidayDate(set.m_StartYr, set.m_StartMon, set.m_StartDay);
        const std::string end = HolidayDate(set.m_EndYr, set.m_EndMon, set.m_EndDay);
        // Each row goes to the front, so the holiday with the highest interval number comes first.
        // An end equal to the start is left empty, and HolidayLine then prints a single date.
        m_holidays.insert(m_holidays.begin(), SHolidayRow{start, end == start ? std::string() : end});
      }
  }
  // The holiday rows are held in m_holidays, where the print lines read them, and not as list
  // entries.
  SetListEntries(IDC_HOLIDAYS, {});
}

void CZQVwJobDetailsBase::LoadSchedule() {
  LoadTroubleDate();
  LoadWeekend();
  LoadDayTimes();
  LoadHolidays();
}

void CZQVwJobDetailsBase::ResetChecks(std::span<const SCheckColumn> checks) {
  for (const SCheckColumn& c : checks) SetCheck(c.control, false);
}

// Each table entry pairs a control with a pointer to a column of the row, so a new option box
// needs a table line and no code here.
void CZQVwJobDetailsBase::LoadChecks(std::span<const SCheckColumn> checks, const CSetOptions& row) {
  for (const SCheckColumn& c : checks) SetCheck(c.control, row.*c.column);
}

// The row must already be in edit mode, as the columns are assigned directly.
void CZQVwJobDetailsBase::StoreChecks(std::span<const SCheckColumn> checks, CSetOptions& row) const {
  for (const SCheckColumn& c : checks) row.*c.column = GetCheck(c.control);
}

void CZQVwJobDetailsBase::UpdateAfterHoursState(bool allowed) {
  const bool enable = allowed && GetCheck(IDC_AUTOAFTHRS);
  for (int id : kAfterHoursLabels) EnableControl(id, enable);
  for (int id : kAfterHoursControls) EnableControl(id, enable);
  // The loop has enabled the date field along with the rest, so it is locked again here unless the
  // Trouble box is ticked. With After Hours off the box itself is cleared.
  if (enable) UpdateTroubleDateState();
  else SetCheck(IDC_TROUBLE, false);
}

// Does nothing without a loaded job or a registered dialog. The holidays are read again after the
// dialog, whatever it did.
void CZQVwJobDetailsBase::OnModifyHolidays() {
  if (!m_job.IsValid() || !HolidaysRunner()) return;
  HolidaysRunner()(*this, m_job.jobID, m_job.versionNo);
  LoadHolidays();
}

// ---- checks ----

namespace {

// A text that is no whole number arrives as an empty optional and counts as out of range.
bool InRange(const std::optional<int>& value, const B::SNumberField& field) {
  return value && *value >= field.low && *value <= field.high;
}

std::string FlagText(const B::SNumberField& field, const std::string& text) {
  return ZQFormat("%s: \"%s\" is not between %d and %d; the stored value is kept.", field.name,
                  CZQVwSettingsForm::TrimText(text).c_str(), field.low, field.high);
}

}  // namespace

void CZQVwJobDetailsBase::FlagNumbers() {
  for (const SNumberField& field : GetNumberFields()) {
    const std::string text = GetControlText(field.control);
    // The text is remembered even when it is flagged, so ReadNumbers can tell a stored value that
    // was out of range from a new entry.
    m_loadedNumbers[field.control] = text;
    FlagControl(field.control, InRange(ZQWholeNumber(text), field) ? std::string() : FlagText(field, text));
  }
}

// Gives one entry per field in table order; an empty one tells the caller to keep the stored
// value. On false the vector is incomplete and must not be indexed.
bool CZQVwJobDetailsBase::ReadNumbers(unsigned controlId, std::vector<std::optional<int>>& values) {
  values.clear();
  for (const SNumberField& field : GetNumberFields()) {
    const std::string text = GetControlText(field.control);
    const auto loaded = m_loadedNumbers.find(field.control);
    const bool left = static_cast<int>(controlId) == field.control || static_cast<int>(controlId) == field.spin;
    // The field being left is refused just when its text differs from the loaded one. Leaving a
    // field that came in out of range falls through to the flag below and blocks nothing.
    const bool edited = left && (loaded == m_loadedNumbers.end() || loaded->second != text);
    if (edited) {
      int value = 0;
      if (!ReadInt(field.control, field.low, field.high, value)) return false;
      FlagControl(field.control, std::string());
      values.emplace_back(value);
      continue;
    }
    const std::optional<int> value = ZQWholeNumber(text);
    // Another field that still shows what the load made of the stored value
    // (the form's rules may show it lowered) keeps the stored value.
    const bool asLoaded = !left && loaded != m_loadedNumbers.end() && loaded->second == text;
    if (!IsControlEnabled(field.control) || asLoaded) {
      values.emplace_back(std::nullopt);
    } else if (InRange(value, field)) {
      values.emplace_back(value);
    } else {
      FlagControl(field.control, FlagText(field, text));
      values.emplace_back(std::nullopt);
    }
  }
  return true;
}

void CZQVwJobDetailsBase::ValidateComments() const {
  const std::string text = GetControlText(IDC_COMMENTS);
  if (text.empty()) throw CZQError(kErrEmptyComments, "", "");
  char buffer[kCommentsBuffer];
  // The text has to convert into the fixed buffer; a non-zero result is refused as invalid text.
  if (ZQConvertT2A(buffer, text) != 0) throw CZQError(ZQERR_INVALID_TEXT, ZQLoadString(kIdsInComments), "");
}

void CZQVwJobDetailsBase::ValidateTimes() const {
  for (const STimeEdit& t : kTimeEdits) {
    // A text that is no number comes back as -1 and fails the same test as a value that is too
    // high.
    const int value = NumberOf(GetControlText(t.id));
    if (value < 0 || value > t.high) throw CZQError(kErrInvalidInterval, "", "");
  }
  ValidateTroubleDate();
}

void CZQVwJobDetailsBase::ValidateTroubleDate() const {
  int year = 0, month = 0, day = 0;
  // A date from kNoDateYear on would read back as "no date" in TroubleShownOf, so it is refused. A
  // text that does not parse passes here, and StoreTroubleDate writes it as no date.
  if (ParseDate(GetControlText(IDC_TROUBLE_DATE), year, month, day) && year >= kNoDateYear)
    throw CZQError(kErrTroubleDate, std::to_string(kNoDateYear), "");
}

// Covers the fields CanClose examines. A field checked there needs to be noted here as well.
void CZQVwJobDetailsBase::NoteCloseFields() {
  std::vector<int> fields = {IDC_COMMENTS, IDC_TROUBLE_DATE};
  for (const STimeEdit& t : kTimeEdits) fields.push_back(t.id);
  for (const SNumberField& field : GetNumberFields()) fields.push_back(field.control);
  NoteShownTexts(fields);
}

// Stops at the first field that fails, so the user is told about one problem at a time.
bool CZQVwJobDetailsBase::CanClose() {
  // Only what the user typed into a field that takes input is asked for: a
  // stored value the user did not touch, or one in a disabled field, cannot
  // be corrected here and lets the job close (a field out of range stays
  // marked), as does a form that loaded nothing.
  const auto refuse = [this](int controlId, const std::string& field, const CZQError& why) {
    return RefuseClose(controlId, field, why.GetErrorMessage());
  };
  const std::string comments = ZQLoadString(kIdsCommentsName);
  if (!CloseCheckText(IDC_COMMENTS, kCommentsLength, comments, false)) return false;
  if (IsTyped(IDC_COMMENTS)) {
    try {
      // Shares the check with StoreComments and turns its exception into a refusal that names the
      // field.
      ValidateComments();
    } catch (const CZQError& e) {
      return refuse(IDC_COMMENTS, comments, e);
    }
  }
  for (const SNumberField& field : GetNumberFields())
    if (!CloseCheckInt(field.control, field.low, field.high, field.name)) return false;
  for (const STimeEdit& t : kTimeEdits) {
    if (!IsTyped(t.id)) continue;
    const int value = NumberOf(GetControlText(t.id));
    if (value < 0 || value > t.high)
      return refuse(t.id, FieldWithText(ZQLoadString(t.nameId) + " " + t.part, t.id),
                    CZQError(kErrInvalidInterval, "", ""));
  }
  if (IsTyped(IDC_TROUBLE_DATE)) {
    try {
      ValidateTroubleDate();
    } catch (const CZQError& e) {
      return refuse(IDC_TROUBLE_DATE, ZQLoadString(kIdsTroubleName) + " " + GetControlText(IDC_TROUBLE_DATE), e);
    }
  }
  return true;
}

// ---- stores ----

void CZQVwJobDetailsBase::UpdateAllViews() const {
  if (IZQNodeDocument* doc = GetDocument()) doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, nullptr);
}

int CZQVwJobDetailsBase::ProductType() const {
  const IZQNodeDocument* doc = GetDocument();
  // Without a document the result is -1, so callers comparing product numbers find no match.
  return doc ? doc->GetProductType() : -1;
}

namespace {

// Runs a store; an error of the database engine (a statement below the
// record sets, as the renumbering of the intervals runs) comes out as the
// CZQError the record sets throw, so that the form refuses it as its own.
template <class Store>
void RunStore(const Store& store) {
  try {
    store();
  } catch (const CDaoException& e) {
    throw CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription());
  }
}

}  // namespace

bool CZQVwJobDetailsBase::StoreComments() {
  // Comments the user did not touch keep the stored description, also one
  // the field cannot show (longer than its limit, which the field drops).
  if (!IsChanged(IDC_COMMENTS)) return true;
  try {
    CSetJobVersion version;
    // The version another program deleted takes no comments: said, and the
    // window moves to one that exists.
    if (!version.OpenVersion(m_job.jobID, m_job.versionNo))
      throw CZQShownGate::Refusal(CZQJobInfo::FormatJobName(m_job.jobID, m_job.versionNo));
    RunStore([&] {
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      // Throws before the row is put into edit mode, and any error on the way skips the commit
      // below.
      ValidateComments();
      version.Edit();
      version.m_Description = GetControlText(IDC_COMMENTS);
      version.Update();
      trans.Commit();
    });
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  return true;
}

// Runs edit and the interval store in one transaction, so a schedule that fails its check also
// takes back the option changes made just before it. The callback refused runs after the row has
// been reread and may use it to restore controls.
bool CZQVwJobDetailsBase::StoreOptions(unsigned controlId, bool withAutoAftHrs,
                                       const std::function<void(CSetOptions&)>& edit,
                                       const std::function<void()>& refused) {
  try {
    RunStore([&] {
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      // The options set has been open since the load, so its state is tested before edit touches
      // the row.
      if (!m_pOptions->IsOpen() || m_pOptions->IsEOF())
        throw CZQError::Database(0, m_pOptions->GetClassName(), "The options of the job version are missing.");
      edit(*m_pOptions);
      StoreIntervals(controlId, withAutoAftHrs);
      trans.Commit();
    });
  } catch (const CZQError& e) {
    // The row is read again: nothing of the refused change stays.
    try {
      m_pOptions->OpenVersion(m_job.jobID, m_job.versionNo);
      if (refused) refused();
    } catch (const CZQError&) {
    }
    e.ReportError();
    return false;
  }
  // Reopened after the commit so that the refills that follow, and the next comparison, work from
  // the stored row.
  m_pOptions->OpenVersion(m_job.jobID, m_job.versionNo);
  UpdateAllViews();
  return true;
}

void CZQVwJobDetailsBase::StoreIntervals(unsigned controlId, bool withAutoAftHrs) {
  // The schedule is checked when a field of it is stored, and with the
  // other fields while the user can change it: times the rows hold out of
  // range, shown in the disabled schedule while After Hours is off, refuse
  // neither the other fields nor the click that enables it.
  const bool scheduleField = controlId == IDC_TROUBLE || controlId == IDC_TROUBLE_DATE ||
                             std::find(std::begin(kAfterHoursControls), std::end(kAfterHoursControls),
                                       static_cast<int>(controlId)) != std::end(kAfterHoursControls);
  // The start hour stands for the whole schedule here, since UpdateAfterHoursState switches all
  // the time edits together.
  if (scheduleField || IsControlEnabled(IDC_DAY_STARTHH)) ValidateTimes();
  switch (controlId) {
    case IDC_AUTOAFTHRS:
      // The date depends on After Hours as well: with that box off, StoreTroubleDate writes the
      // no-date year.
      if (withAutoAftHrs) StoreTroubleDate();
      break;
    // The trouble date, the weekend and the day times are written only when
    // the form's values differ from what their rows show.
    case IDC_TROUBLE:
    case IDC_TROUBLE_DATE: {
      const STroubleShown stored = TroubleShownOf(ReadIntervals());
      const bool set = GetCheck(IDC_TROUBLE);
      // The dates are compared just when the box is ticked, because without a date the field
      // merely shows today.
      if (set != stored.set || (set && GetControlText(IDC_TROUBLE_DATE) != stored.date)) StoreTroubleDate();
      break;
    }
    case IDC_WEEKEND_STARTDAY:
    case IDC_WEEKEND_ENDDAY:
    case IDC_WEEKEND_STARTHH:
    case IDC_WEEKEND_STARTMM:
    case IDC_WEEKEND_ENDHH:
    case IDC_WEEKEND_ENDMM:
      // Weekend rows too irregular to show compare equal to the defaults on the form, so they
      // survive until the user enters something different.
      if (!WeekendShown().SameTimes(WeekendShownOf(ReadIntervals()))) StoreWeekend();
      break;
    case IDC_DAY_STARTHH:
    case IDC_DAY_STARTMM:
    case IDC_DAY_ENDHH:
    case IDC_DAY_ENDMM:
      if (DayShown() != DayShownOf(ReadIntervals())) StoreDayTimes();
      break;
    default: break;
  }
}

// StoreIntervals has validated the time edits before this is used, so no -1 from NumberOf reaches
// a row.
CZQVwJobDetailsBase::SDayShown CZQVwJobDetailsBase::DayShown() const {
  return {NumberOf(GetControlText(IDC_DAY_STARTHH)), NumberOf(GetControlText(IDC_DAY_STARTMM)),
          NumberOf(GetControlText(IDC_DAY_ENDHH)), NumberOf(GetControlText(IDC_DAY_ENDMM))};
}

CZQVwJobDetailsBase::SWeekendShown CZQVwJobDetailsBase::WeekendShown() const {
  SWeekendShown shown;
  // A list without a selection returns -1 and is taken as Sunday, 0.
  shown.startDow = std::max(GetSelectedIndex(IDC_WEEKEND_STARTDAY), 0);
  shown.endDow = std::max(GetSelectedIndex(IDC_WEEKEND_ENDDAY), 0);
  shown.startHr = NumberOf(GetControlText(IDC_WEEKEND_STARTHH));
  shown.startMin = NumberOf(GetControlText(IDC_WEEKEND_STARTMM));
  shown.endHr = NumberOf(GetControlText(IDC_WEEKEND_ENDHH));
  shown.endMin = NumberOf(GetControlText(IDC_WEEKEND_ENDMM));
  return shown;
}

namespace {

// Positions the set (open on the version, by IntervalNo) on the interval.
void PositionOn(CSetIntervals& set, int16_t intervalNo) {
  if (!set.FindFirstInt("IntervalNo", intervalNo)) {
    ZQVERIFY_FAILED();
    throw CZQError::Database(0, set.GetClassName(), "The new interval is missing.");
  }
}

// Adds an interval of the type with every day, time and date column unset.
int16_t AddBlankInterval(const SZQJobVersionKey& job, uint8_t type) {
  int16_t intervalNo = 0;
  {
    // The inner block closes this set, and a newly opened one then looks for the added row.
    CSetIntervals set;
    set.OpenVersion(job.jobID, job.versionNo, "IntervalNo");
    intervalNo = set.AddInterval(type);
  }
  CSetIntervals set;
  set.OpenVersion(job.jobID, job.versionNo, "IntervalNo");
  PositionOn(set, intervalNo);
  set.Edit();
  // Unset is -1, not 0: 0 is a valid minute, hour and day of the week, and the readers test for
  // -1.
  set.m_StartMin = set.m_StartHr = set.m_StartDay = set.m_StartMon = set.m_StartYr = set.m_StartDow = -1;
  set.m_EndMin = set.m_EndHr = set.m_EndDay = set.m_EndMon = set.m_EndYr = set.m_EndDow = -1;
  set.Update();
  return intervalNo;
}

// The first interval of the type after `after` (-1: from the start); a new
// one when there is none.
int16_t IntervalOfType(const SZQJobVersionKey& job, uint8_t type, int16_t after) {
  {
    CSetIntervals set;
    if (set.OpenVersion(job.jobID, job.versionNo, "IntervalNo"))
      for (; !set.IsEOF(); set.MoveNext())
        if (set.m_Type == type && set.m_IntervalNo > after) return set.m_IntervalNo;
  }
  return AddBlankInterval(job, type);
}

}  // namespace

void CZQVwJobDetailsBase::StoreTroubleDate() {
  const int16_t intervalNo = IntervalOfType(m_job, kTroubleType, -1);
  CSetIntervals set;
  set.OpenVersion(m_job.jobID, m_job.versionNo, "IntervalNo");
  PositionOn(set, intervalNo);
  int year = kNoDateYear, month = 1, day = 1;
  // A date is written when both boxes are ticked and the text parses. In any other case the row
  // stays in place and holds January 1 of kNoDateYear.
  if (!(GetCheck(IDC_TROUBLE) && GetCheck(IDC_AUTOAFTHRS) &&
        ParseDate(GetControlText(IDC_TROUBLE_DATE), year, month, day))) {
    year = kNoDateYear;
    month = day = 1;
  }
  set.Edit();
  set.m_StartYr = static_cast<int16_t>(year);
  set.m_StartMon = static_cast<int16_t>(month);
  set.m_StartDay = static_cast<int16_t>(day);
  set.Update();
}

void CZQVwJobDetailsBase::StoreWeekend() {
  const std::vector<SIntervalRow> rows = ReadIntervals();
  std::vector<int16_t> weekend;
  for (const SIntervalRow& row : rows)
    if (row.type == kWeekendType) weekend.push_back(row.intervalNo);
  // Tells the user that rows the form could not represent are about to be replaced. The test uses
  // the rows read before the deletes.
  if (!weekend.empty() && !WeekendShownOf(rows).regular)
    theApp.MessageBoxId(kMsgWeekendReplaced, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
  // From the highest number down: each delete renumbers only the rows after it.
  for (auto it = weekend.rbegin(); it != weekend.rend(); ++it)
    CSetIntervals::DeleteInterval(m_job.jobID, m_job.versionNo, *it);

  const SWeekendShown shown = WeekendShown();
  const int startDow = shown.startDow, endDow = shown.endDow;
  const int startHr = shown.startHr, startMin = shown.startMin;
  const int endHr = shown.endHr, endMin = shown.endMin;
  // {has start, has end} of each row to add.
  std::vector<std::pair<bool, bool>> adds;
  // Friday to Monday has end 1 below start 5, so it becomes two rows: one with the Monday end,
  // then one with the Friday start. Tuesday to Thursday, or a start and end on the same day, fits
  // in one row.
  if (endDow < startDow) adds = {{false, true}, {true, false}};
  else adds = {{true, true}};
  for (const auto& [withStart, withEnd] : adds) {
    const int16_t intervalNo = AddBlankInterval(m_job, kWeekendType);
    CSetIntervals set;
    set.OpenVersion(m_job.jobID, m_job.versionNo, "IntervalNo");
    PositionOn(set, intervalNo);
    set.Edit();
    set.m_StartDay = set.m_StartMon = set.m_StartYr = -1;
    set.m_EndDay = set.m_EndMon = set.m_EndYr = -1;
    // The half a row does not carry is written as -1, which is how WeekendShownOf counts one start
    // and one end over the pair.
    set.m_StartDow = static_cast<int16_t>(withStart ? startDow : -1);
    set.m_StartHr = static_cast<int16_t>(withStart ? startHr : -1);
    set.m_StartMin = static_cast<int16_t>(withStart ? startMin : -1);
    set.m_EndDow = static_cast<int16_t>(withEnd ? endDow : -1);
    set.m_EndHr = static_cast<int16_t>(withEnd ? endHr : -1);
    set.m_EndMin = static_cast<int16_t>(withEnd ? endMin : -1);
    set.Update();
  }
}

// A changed day is written as the form keeps it: two rows, the first with
// the day start, the next with the day end (a night held in one row thus
// becomes two ranges of the same hours, split at midnight).
void CZQVwJobDetailsBase::StoreDayTimes() {
  const int16_t startNo = IntervalOfType(m_job, kDayType, -1);
  // Searching after startNo keeps the two halves in different rows; a missing second row is added.
  const int16_t endNo = IntervalOfType(m_job, kDayType, startNo);
  const SDayShown shown = DayShown();
  const struct {
    int16_t intervalNo;
    int16_t startHr, startMin, endHr, endMin;
  } rows[] = {
      {startNo, -1, -1, static_cast<int16_t>(shown.startHr), static_cast<int16_t>(shown.startMin)},
      {endNo, static_cast<int16_t>(shown.endHr), static_cast<int16_t>(shown.endMin), -1, -1},
  };
  for (const auto& row : rows) {
    CSetIntervals set;
    set.OpenVersion(m_job.jobID, m_job.versionNo, "IntervalNo");
    PositionOn(set, row.intervalNo);
    set.Edit();
    set.m_StartHr = row.startHr;
    set.m_StartMin = row.startMin;
    set.m_EndHr = row.endHr;
    set.m_EndMin = row.endMin;
    set.Update();
  }
}

// ---- print lines ----

std::string CZQVwJobDetailsBase::ControlValue(int control, bool check) const {
  // A disabled control prints "N/A" even though it may still hold a text or a tick.
  if (!IsControlEnabled(control)) return "N/A";
  if (check) return GetCheck(control) ? "Yes" : "No";
  return GetControlText(control);
}

// The hour field's state decides for the minutes too, as both are switched together.
std::string CZQVwJobDetailsBase::TimeLine(int hh, int mm) const {
  if (!IsControlEnabled(hh)) return "N/A";
  return GetControlText(hh) + ":" + GetControlText(mm);
}

std::string CZQVwJobDetailsBase::WeekendLine(int day, int hh, int mm) const {
  if (!IsControlEnabled(hh)) return "N/A";
  return GetControlText(day) + " " + GetControlText(hh) + ":" + GetControlText(mm);
}

FormPrintLine CZQVwJobDetailsBase::PrintLineOf(std::span<const SPrintRow> own, int index) const {
  if (index < 0 || index >= GetPrintLineCount()) {
    ZQVERIFY_FAILED();
    return {-1, -1, std::string()};
  }
  const size_t line = static_cast<size_t>(index);
  const size_t ownStart = std::size(kJobPrintRows);
  const size_t scheduleStart = ownStart + own.size();
  const size_t firstHolidayLine = scheduleStart + std::size(kSchedulePrintRows) - 1;
  if (line >= firstHolidayLine) {
    // Just the first holiday line carries the heading and name from the table; the others pass -1
    // for both.
    const bool first = line == firstHolidayLine;
    const SPrintRow& holidays = kSchedulePrintRows[std::size(kSchedulePrintRows) - 1];
    return {first ? holidays.section : -1, first ? holidays.name : -1, HolidayLine(line - firstHolidayLine)};
  }
  const SPrintRow& row = line < ownStart        ? kJobPrintRows[line]
                         : line < scheduleStart ? own[line - ownStart]
                                                : kSchedulePrintRows[line - scheduleStart];
  std::string value;
  // The cases are rows whose text is put together from several controls; the control in the table
  // is the hour field that selects the case.
  switch (row.control) {
    case IDC_DAY_STARTHH: value = TimeLine(IDC_DAY_STARTHH, IDC_DAY_STARTMM); break;
    case IDC_DAY_ENDHH: value = TimeLine(IDC_DAY_ENDHH, IDC_DAY_ENDMM); break;
    case IDC_WEEKEND_STARTHH:
      value = WeekendLine(IDC_WEEKEND_STARTDAY, IDC_WEEKEND_STARTHH, IDC_WEEKEND_STARTMM);
      break;
    case IDC_WEEKEND_ENDHH: value = WeekendLine(IDC_WEEKEND_ENDDAY, IDC_WEEKEND_ENDHH, IDC_WEEKEND_ENDMM); break;
    default: value = ControlValue(row.control, row.check); break;
  }
  return {row.section, row.name, value};
}

std::string CZQVwJobDetailsBase::HolidayLine(size_t row) const {
  // Lines beyond the last holiday are blank, since the number of print lines is fixed by the form
  // and not by the list.
  if (row >= m_holidays.size()) return std::string();
  const SHolidayRow& h = m_holidays[row];
  return h.end.empty() ? h.start : h.start + " - " + h.end;
}
