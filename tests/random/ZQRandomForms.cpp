/*
 * Tells which controls of a form take input, and which database cells a store writes beyond those
 * of the control edited. ZQFormInputs settles the form's class by run-time casts and returns a
 * flat list, in which the inputs shared by the two job-details forms come first. The other
 * functions are lookups: ZQControlsOfOneColumn and ZQSetByFormRules search fixed tables, while
 * ZQScheduleStoreWrites works from the rows as they stood before the store. Nothing is kept
 * between calls, so they can be called in any order.
 */
#include "tests/random/ZQRandomForms.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "tests/random/ZQRandomTables.h"

#include "views/ZQVw640Display.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVw640RemoteAnnun.h"
#include "views/ZQVwBaseIO.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwDisplay.h"
#include "views/ZQVwJobDetails.h"
#include "views/ZQVwLoopCont.h"

namespace {

using K = SZQFormInput;

// Leaves `partner` at its default 0, so radio buttons, which need one, are pushed singly in the
// dialer's branch instead.
void Add(std::vector<SZQFormInput>& out, std::initializer_list<int> ids, K::EKind kind) {
  for (int id : ids) out.push_back({id, kind});
}
// A named array such as V::kNormalLines does not convert to an initializer_list, so it needs this
// overload. N is deduced, so an array can change its length without a change here.
template <size_t N>
void Add(std::vector<SZQFormInput>& out, const int (&ids)[N], K::EKind kind) {
  for (int id : ids) out.push_back({id, kind});
}

// What both job-details forms have: the comments, the after-hours schedule
// and the holidays' Modify button.
void JobDetailsBase(std::vector<SZQFormInput>& out) {
  using B = CZQVwJobDetailsBase;
  Add(out, {B::IDC_COMMENTS, B::IDC_DAY_STARTHH, B::IDC_DAY_STARTMM, B::IDC_DAY_ENDHH, B::IDC_DAY_ENDMM,
            B::IDC_WEEKEND_STARTHH, B::IDC_WEEKEND_STARTMM, B::IDC_WEEKEND_ENDHH, B::IDC_WEEKEND_ENDMM,
            B::IDC_TROUBLE_DATE},
      K::Edit);
  Add(out, {B::IDC_AGENCY, B::IDC_WEEKEND_STARTDAY, B::IDC_WEEKEND_ENDDAY}, K::List);
  Add(out, {B::IDC_AUTOAFTHRS, B::IDC_TROUBLE}, K::Check);
  Add(out, {B::IDC_MODIFY}, K::Button);
}

}  // namespace

// The classes are tried in turn and the first cast that succeeds decides. The order of the entries
// matters to ZQPanesNotAsItStands, which stops at the first control that differs and names that
// one.
std::vector<SZQFormInput> ZQFormInputs(const CZQVwBaseForm& form) {
  std::vector<SZQFormInput> out;
  if (dynamic_cast<const CZQVwJobDetails*>(&form)) {
    using J = CZQVwJobDetails;
    JobDetailsBase(out);
    Add(out, {J::IDC_TWOSTAGE, J::IDC_FIREDRILL, J::IDC_MANSIGSIL, J::IDC_CLASSAIPTS, J::IDC_CLASSALOOP,
              J::IDC_CLASSATEL, J::IDC_MONALERT, J::IDC_GARELAY, J::IDC_DRIFTCOMP, J::IDC_LCUDEVFLASH,
              J::IDC_ALMXMITSIL, J::IDC_CODEDSYSTEM, J::IDC_LONGCODE, J::IDC_DELAYCODE},
        K::Check);
    Add(out, {J::IDC_EVAC, J::IDC_ALERT, J::IDC_AUTOGA, J::IDC_AUTOSIGSIL, J::IDC_PORTPROTOCOL, J::IDC_PORTBAUD},
        K::List);
    // IDC_INHIBIT and IDC_POWERFAIL are edits here but lists on the CZQVw640JobDetails form below,
    // so they cannot move into JobDetailsBase, which gives an id the same kind on both forms.
    Add(out, {J::IDC_INHIBIT, J::IDC_POWERFAIL, J::IDC_PROVING}, K::Edit);
  } else if (dynamic_cast<const CZQVw640JobDetails*>(&form)) {
    using P = CZQVw640JobDetails;
    JobDetailsBase(out);
    Add(out, {P::IDC_MANSIGSIL, P::IDC_FIREDRILL, P::IDC_WATERFLOW, P::IDC_AUXDISCONNECT, P::IDC_ALMXMITSIL,
              P::IDC_SUBSEQUENT, P::IDC_COMSUPVRELAY, P::IDC_SIGNALISO, P::IDC_TWOSTAGE, P::IDC_GARELAY, P::IDC_PAS,
              P::IDC_MONALERT, P::IDC_LCUDEVFLASH, P::IDC_CLASSALOOP, P::IDC_DISABLEAUTOTEST, P::IDC_ARBUZZSILENCE,
              P::IDC_DAYLIGHT},
        K::Check);
    Add(out, {P::IDC_LANGUAGE, P::IDC_STROBES, P::IDC_EVACCODE, P::IDC_INHIBIT, P::IDC_AUTOSIGSIL, P::IDC_NEWALARM,
              P::IDC_GENERALALARM, P::IDC_POWERFAIL, P::IDC_PORTPROTOCOL, P::IDC_PORTBAUD},
        K::List);
    Add(out, {P::IDC_RESOUND, P::IDC_CLOCK}, K::Edit);
  } else if (dynamic_cast<const CZQVwDialer*>(&form)) {
    using D = CZQVwDialer;
    Add(out, {D::IDC_ACCOUNT1, D::IDC_PHONE1, D::IDC_ACCOUNT2, D::IDC_PHONE2, D::IDC_ACLOSS, D::IDC_TESTDAY,
              D::IDC_AUTOTEST, D::IDC_RETRIES, D::IDC_RINGS},
        K::Edit);
    Add(out, {D::IDC_FORMAT1, D::IDC_FORMAT2, D::IDC_ALARM, D::IDC_SUPERVISORY, D::IDC_TROUBLE, D::IDC_MODE}, K::List);
    Add(out, {D::IDC_WAIT1, D::IDC_WAIT2, D::IDC_CELLTEST, D::IDC_ENABLE, D::IDC_AUXDISC}, K::Check);
    // Each button of a pair has an entry of its own that names the other, so the partner is known
    // whichever of the two is drawn.
    out.push_back({D::IDC_TONE1, K::Radio, D::IDC_PULSE1});
    out.push_back({D::IDC_PULSE1, K::Radio, D::IDC_TONE1});
    out.push_back({D::IDC_TONE2, K::Radio, D::IDC_PULSE2});
    out.push_back({D::IDC_PULSE2, K::Radio, D::IDC_TONE2});
    Add(out, {D::IDC_CID_REPORT}, K::Button);
  } else if (dynamic_cast<const CZQVwDisplay*>(&form)) {
    using V = CZQVwDisplay;
    Add(out, V::kNormalLines, K::Edit);
    Add(out, V::kAfterHoursLines, K::Edit);
    Add(out, V::kLevelEdits, K::Edit);
    Add(out, {V::IDC_PASSCODE1, V::IDC_PASSCODE2, V::IDC_PASSCODE3, V::IDC_TAG}, K::Edit);
    Add(out, {V::IDC_PRINTER, V::IDC_FORMFEED, V::IDC_MANENABLE_MENU, V::IDC_LAMPTEST}, K::Check);
    Add(out, {V::IDC_LANGUAGE, V::IDC_TIMEFMT, V::IDC_NODENO}, K::List);
  } else if (dynamic_cast<const CZQVw640Display*>(&form)) {
    using V = CZQVw640Display;
    Add(out, V::kNormalLines, K::Edit);
    Add(out, V::kAfterHoursLines, K::Edit);
    Add(out, V::kLevelEdits, K::Edit);
    Add(out, V::kPasscodes, K::Edit);
  } else if (dynamic_cast<const CZQVwLoopCont*>(&form)) {
    Add(out, {CZQVwLoopCont::IDC_TAG}, K::Edit);
    Add(out, {CZQVwLoopCont::IDC_NODENO}, K::List);
  } else if (dynamic_cast<const CZQVw640RemoteAnnun*>(&form)) {
    Add(out, {CZQVw640RemoteAnnun::IDC_COUNT}, K::Edit);
  } else if (dynamic_cast<const CZQVwBaseIO*>(&form)) {
    for (const auto& row : CZQVwBaseIO::kRows) out.push_back({row.apStart, K::Edit});
  }
  return out;
}

// The pointer type fixes each group at exactly three lines; an array of another length would not
// compile here. The result includes `control` itself. The search goes by id alone and does not
// know the form, so an id that stood in two groups would get the first.
std::vector<int> ZQControlsOfOneColumn(int control) {
  for (const int(*lines)[3] : {&CZQVwDisplay::kNormalLines, &CZQVwDisplay::kAfterHoursLines,
                                &CZQVw640Display::kNormalLines, &CZQVw640Display::kAfterHoursLines})
    if (std::find(std::begin(*lines), std::end(*lines), control) != std::end(*lines))
      return {std::begin(*lines), std::end(*lines)};
  return {};
}

bool ZQSetByFormRules(const std::string& table, const std::string& column) {
  static const struct {
    const char* table;
    const char* column;
  } kRuled[] = {
      {"DialerConfig", "CellTest"}, {"DialerConfig", "CellTestDay"},
      {"Options", "GARelay"},       {"Options", "AutoGATm"},
      // A coded system cleared unchecks Extended Code and Delay Code, and the
      // next store writes them so.
      {"Options", "LongCode"},      {"Options", "DelayCode"},
  };
  // Both names must match, case included: "GARelay" is ruled in "Options" but not in
  // "DialerConfig".
  for (const auto& r : kRuled)
    if (table == r.table && column == r.column) return true;
  return false;
}

bool ZQScheduleStoreWrites(const CZQVwBaseForm& form, int control, const CZQDbTables& rows, const std::string& key,
                           const std::string& column) {
  using B = CZQVwJobDetailsBase;
  if (!dynamic_cast<const B*>(&form)) return false;
  const CZQDbTables::STable* intervals = rows.Table("Intervals");
  if (!intervals) return false;
  // Reads a cell as a number through its column's position, as a row holds its cells in the order
  // of the table's columns. A missing column gives -1. Text that does not start with a number
  // gives 0, which is also the type of the holiday-trouble intervals.
  const auto at = [&](const std::vector<std::string>& row, const char* name) -> long long {
    const auto c = std::find(intervals->columns.begin(), intervals->columns.end(), name);
    return c == intervals->columns.end() ? -1 : std::atoll(row[static_cast<size_t>(c - intervals->columns.begin())].c_str());
  };
  // `rows` is the state before the store, so a row that the store itself adds is not found here
  // and gives false.
  const auto row = intervals->rows.find(key);
  if (row == intervals->rows.end()) return false;
  const long long job = at(row->second, "JobID"), version = at(row->second, "VersionNo");
  const long long number = at(row->second, "IntervalNo");
  // The numbers of the version's intervals of a type, lowest first.
  const auto ofType = [&](long long type) {
    // Keeps to the job and version of the cell's row, since interval numbers repeat from version
    // to version. The sort is needed because the rules below ask for the first and second number,
    // and the rows are held by key.
    std::vector<long long> numbers;
    for (const auto& [k, r] : intervals->rows)
      if (at(r, "JobID") == job && at(r, "VersionNo") == version && at(r, "Type") == type)
        numbers.push_back(at(r, "IntervalNo"));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  };
  const bool date = column == "StartYr" || column == "StartMon" || column == "StartDay";
  if (control == B::IDC_TROUBLE || control == B::IDC_TROUBLE_DATE ||
      (control == B::IDC_AUTOAFTHRS && !dynamic_cast<const CZQVw640JobDetails*>(&form))) {
    // With intervals 4 and 2 of type 0, ofType gives 2, 4: StartYr of interval 2 is true, while
    // StartYr of 4 and StartHr of 2 are false.
    const std::vector<long long> trouble = ofType(0);
    return date && !trouble.empty() && trouble.front() == number;
  }
  if (control == B::IDC_DAY_STARTHH || control == B::IDC_DAY_STARTMM || control == B::IDC_DAY_ENDHH ||
      control == B::IDC_DAY_ENDMM) {
    const std::vector<long long> day = ofType(1);
    const bool time = column == "StartHr" || column == "StartMin" || column == "EndHr" || column == "EndMin";
    // The size checks come first so that a version with one day interval or none does not read
    // past the end. With type 1 at 0, 1 and 5, StartHr is true for 0 and 1 and false for 5.
    const bool firstTwo = (!day.empty() && day[0] == number) || (day.size() > 1 && day[1] == number);
    return time && firstTwo;
  }
  if (control == B::IDC_WEEKEND_STARTDAY || control == B::IDC_WEEKEND_ENDDAY || control == B::IDC_WEEKEND_STARTHH ||
      control == B::IDC_WEEKEND_STARTMM || control == B::IDC_WEEKEND_ENDHH || control == B::IDC_WEEKEND_ENDMM) {
    const std::vector<long long> weekend = ofType(2);
    // Neither the column nor the row's own type is asked, because renumbering moves whole rows.
    // With weekend intervals 2 and 3 and one of another type at 4, every cell of 2, 3 and 4
    // counts, but none of 1. A version that had no weekend interval gives false.
    return !weekend.empty() && number >= weekend.front();
  }
  return false;
}
