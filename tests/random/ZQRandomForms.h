// The input controls of the form views, as their windows build them (edits,
// drop-down lists, check boxes and radio buttons, buttons); the labels the
// windows show beside them take no input. The random user changes a form
// only through these.
#pragma once

#include <string>
#include <vector>

class CZQDbTables;
class CZQVwBaseForm;

struct SZQFormInput {
  enum EKind { Edit, List, Check, Radio, Button };
  int id;
  EKind kind;
  int partner = 0;  // the other radio button of a pair
};

// The input controls of the form's class; none for a form it does not know.
std::vector<SZQFormInput> ZQFormInputs(const CZQVwBaseForm& form);

// The controls of a form that show one column together, each a part of its
// text (the lines of a display's message): a store of any of them writes the
// column from all of them. The group of `control`, or none.
std::vector<int> ZQControlsOfOneColumn(int control);

// Columns that a form's own rules set from its other fields on every store
// of the form, whatever field the user edited: the dialer keeps a test day
// only with the cellular test, which fixes line 2's dialling; the
// second-stage relay and the general alarm time follow two-stage operation
// (and a panel without it clears them); extended and delay codes follow a
// coded system.
bool ZQSetByFormRules(const std::string& table, const std::string& column);

// Whether a store of `control` on the form writes the [Intervals] cell
// (key, column) by the schedule's own rules, whatever the control shows, as
// the rows stood before the store (`rows`): the holiday-trouble date (the
// first interval of type 0: StartYr, StartMon, StartDay) is written by
// "Reprogram Holiday Trouble" and its date, and on the ZQ-7000 form by
// "Enable Auto After Hours" as well ("no date" while either is off); the
// day times rewrite the first two intervals of type 1; the weekend deletes
// every interval of type 2 and adds its own, and the later intervals take
// the numbers freed.
bool ZQScheduleStoreWrites(const CZQVwBaseForm& form, int control, const CZQDbTables& rows, const std::string& key,
                           const std::string& column);
