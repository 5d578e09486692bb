// What the two job-details forms share: the job and version header with the
// version's comments, the agency list, and the after-hours schedule of the
// version's [Intervals] rows (day times, weekend, holiday-trouble date and
// the holiday list, whose editor the application installs as a hook).
//
// The [Intervals] conventions: Type 0 is the holiday-trouble date (a year of
// 2030 or later means none); Type 1 the day times, two rows (day start in
// EndHr:EndMin, night start in StartHr:StartMin, the other pair -1), or one
// row holding both, a night across midnight as Get Job brings it; Type 2
// the weekend, one row from StartDow to EndDow, or an end-only and a
// start-only row when it runs across Saturday to Sunday (Sunday = 0); Type 3
// the holidays.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/recordsets/SetJobVersion.h"
#include "views/ZQVwSettingsForm.h"

class CSetOptions;
class CZQError;

class CZQVwJobDetailsBase : public CZQVwSettingsForm {
public:
  // The controls both forms have.
  enum : int {
    IDC_TITLE = 1017,
    IDC_VERSION = 1313,
    IDC_COMMENTS = 1315,
    IDC_CREATED = 1052,
    IDC_CHANGEDBY = 1053,
    IDC_SYSTEMTYPE = 1368,
    IDC_AGENCY = 1242,
    IDC_AUTOAFTHRS = 1041,
    IDC_WEEKEND_STARTDAY = 1061,
    IDC_WEEKEND_ENDDAY = 1062,
    IDC_DAY_STARTHH = 1063,
    IDC_DAY_STARTMM = 1064,
    IDC_DAY_ENDHH = 1065,
    IDC_DAY_ENDMM = 1066,
    IDC_WEEKEND_STARTHH = 1067,
    IDC_WEEKEND_STARTMM = 1071,
    IDC_WEEKEND_ENDHH = 1072,
    IDC_WEEKEND_ENDMM = 1073,
    IDC_HOLIDAYS = 1133,
    IDC_MODIFY = 1342,
    IDC_TROUBLE = 1244,
    IDC_TROUBLE_DATE = 1376,
  };
  // The labels of the after-hours group (ids only).
  static const int kAfterHoursLabels[9];
  // Every control of the after-hours group.
  static const int kAfterHoursControls[14];

  // The comments are the version's description: as many characters as its
  // column holds.
  static constexpr size_t kCommentsLength = CSetJobVersion::kDescriptionChars;
  // A trouble-date year from which on the date means "none".
  static constexpr int kNoDateYear = 2030;

  // One row of the holiday list: the start date and the end date (empty
  // when it is the start date), newest first.
  struct SHolidayRow {
    std::string start, end;
    bool operator==(const SHolidayRow&) const = default;
  };
  // An option check box and its [Options] column.
  struct SCheckColumn {
    int control;
    bool CSetOptions::*column;
  };
  // A number edit of a form: the edit and its spin button, the field's name
  // as the form labels it, and the range the exchange takes.
  struct SNumberField {
    int control;
    int spin;
    const char* name;
    int low;
    int high;
  };
  // A print line: its section and name strings (-1: none) and the control
  // whose value it prints.
  struct SPrintRow {
    int section;
    int name;
    int control;
    bool check;
  };
  // The print lines both forms start with (the job group) and end with (the
  // schedule from the day times on; its last row heads the holiday list).
  static const SPrintRow kJobPrintRows[5];
  static const SPrintRow kSchedulePrintRows[7];

  // The number fields of the form.
  virtual std::span<const SNumberField> GetNumberFields() const = 0;

  // The holiday editor (dialog 1541) of the windows: runs modally on the
  // version; the form then refills its holiday list.
  using HolidaysDialog = std::function<void(CZQVwJobDetailsBase& owner, int16_t jobID, int16_t versionNo)>;
  static void SetHolidaysDialog(HolidaysDialog run);

  explicit CZQVwJobDetailsBase(unsigned templateId);
  ~CZQVwJobDetailsBase() override;

  void OnInitialUpdate() override { OnUpdate(ZQ_INITIAL_UPDATE); }
  // Any hint: resets and reloads the form from the node's version, enabled
  // only while the open version is neither locked nor write-protected.
  void OnUpdate(long hint) override;
  // Before the job closes: what the user typed into a field that takes
  // input (the comments, a number, a time, the trouble date) must pass its
  // check; the refusal (328) names the field and its fault and gives it the
  // focus. Values the user did not type, and disabled fields, are not asked.
  bool CanClose() override;

  // "&Modify...": the holiday editor on the loaded version.
  void OnModifyHolidays();
  // Reads the holiday rows again (after the editor).
  void LoadHolidays();
  const std::vector<SHolidayRow>& GetHolidays() const { return m_holidays; }
  // The picker's text of a date, "yyyy-mm-dd".
  static std::string DateText(int year, int month, int day);
  static bool ParseDate(const std::string& text, int& year, int& month, int& day);
  // The version whose rows the form shows.
  const SZQJobVersionKey& GetLoadedVersion() const { return m_job; }

  // Checks of the stored values; CZQError 349/223 and 330/331.
  void ValidateComments() const;
  void ValidateTimes() const;
  void ValidateTroubleDate() const;

protected:
  static constexpr long ZQ_INITIAL_UPDATE = -1;

  // Every check state 0 and every text empty, plus the form's own defaults.
  virtual void ResetFields();
  // The controls the user edits on the form: both forms' and its own.
  virtual std::vector<int> GetInputControls() const;
  // An error of a load: shown, and the form takes no input until a load
  // succeeds, since what it shows is not the version's (a store would write
  // the blanks over the version's values).
  void ReportLoadError(const CZQError& e);
  // The job and version header, the comments and the version's options row
  // (m_pOptions); false when the job, version or options row is missing.
  bool LoadHeader(const SZQJobVersionKey& job, CSetJobVersion& version);
  // The agency list of [SYSDevParams], the stored type selected by its code.
  void FillAgency(uint8_t stored);
  void LoadTroubleDate();
  void LoadDayTimes();
  void LoadWeekend();
  // The whole schedule: trouble date, weekend, day times and holidays.
  void LoadSchedule();
  void ResetChecks(std::span<const SCheckColumn> checks);
  void LoadChecks(std::span<const SCheckColumn> checks, const CSetOptions& row);
  void StoreChecks(std::span<const SCheckColumn> checks, CSetOptions& row) const;
  void UpdateTroubleDateState();
  // The after-hours group follows "Enable Auto After Hours" (and `allowed`).
  void UpdateAfterHoursState(bool allowed);
  // Stores the comments in a transaction of their own; false when refused.
  bool StoreComments();
  // Writes the intervals that the control changes, when the form's values of
  // them differ from what their rows show; ValidateTimes first.
  // `withAutoAftHrs`: "Enable Auto After Hours" rewrites the trouble date too.
  void StoreIntervals(unsigned controlId, bool withAutoAftHrs);
  // Stores the options row (`edit` writes it between Edit and Update, or
  // throws to refuse) and then the intervals of the control, all in one
  // transaction. A refused change reports its error, reads the row again
  // and calls `refused`; true when stored, the views then told.
  bool StoreOptions(unsigned controlId, bool withAutoAftHrs, const std::function<void(CSetOptions&)>& edit,
                    const std::function<void()>& refused = {});
  // The list's chosen code into `field` when an entry is chosen; a list
  // without a choice leaves the stored value as it is.
  template <class T>
  bool StoreCode(int controlId, T& field) const {
    if (GetSelectedIndex(controlId) < 0) return false;
    field = static_cast<T>(GetSelectedCode(controlId));
    return true;
  }
  // Chooses the entry of the code; none when no entry has it.
  void SelectExactCode(int controlId, int code);
  // Marks every number field whose value lies outside its range (after a
  // load): the form shows it, names it, and keeps its stored value.
  void FlagNumbers();
  // The number fields for a store started by `controlId`, in the order of
  // GetNumberFields. A field the user changed and left must hold a number
  // in its range, else its message is shown and the result is false. Any
  // other field that still shows what the load showed, out of range, or
  // disabled has no value: its column keeps the stored value; one out of
  // range is marked.
  bool ReadNumbers(unsigned controlId, std::vector<std::optional<int>>& values);
  // Print lines of the schedule and holidays.
  std::string TimeLine(int hh, int mm) const;
  std::string WeekendLine(int day, int hh, int mm) const;
  std::string HolidayLine(size_t row) const;
  // Line `index`: the job rows, the form's own rows, then the schedule rows,
  // whose last one starts the holiday list that the further lines continue.
  FormPrintLine PrintLineOf(std::span<const SPrintRow> own, int index) const;
  // The value of a print line's control: "N/A" when disabled, "Yes"/"No"
  // for a check box, else its text.
  std::string ControlValue(int control, bool check) const;
  // Tells the views of the change.
  void UpdateAllViews() const;
  // The product type of the open document; -1 without one.
  int ProductType() const;

  std::unique_ptr<CSetOptions> m_pOptions;
  SZQJobVersionKey m_job;

private:
  // Reads the after-hours rows of the loaded version.
  struct SIntervalRow;
  std::vector<SIntervalRow> ReadIntervals() const;
  // What the form shows of the rows (the loads), and what it holds now.
  struct STroubleShown;
  struct SDayShown;
  struct SWeekendShown;
  static STroubleShown TroubleShownOf(const std::vector<SIntervalRow>& rows);
  static SDayShown DayShownOf(const std::vector<SIntervalRow>& rows);
  static SWeekendShown WeekendShownOf(const std::vector<SIntervalRow>& rows);
  SDayShown DayShown() const;
  SWeekendShown WeekendShown() const;
  void StoreTroubleDate();
  void StoreWeekend();
  void StoreDayTimes();

  // Notes the load's texts of the fields CanClose asks about.
  void NoteCloseFields();

  std::vector<SHolidayRow> m_holidays;
  // Whether the last load met an error, and the inputs it switched off.
  bool m_bLoadFailed = false;
  std::vector<int> m_offAfterFailedLoad;
  // The texts of the number fields as the last load showed them.
  std::map<int, std::string> m_loadedNumbers;
};
