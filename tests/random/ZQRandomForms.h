// The input controls of the form views, as their windows build them (edits,
// drop-down lists, check boxes and radio buttons, buttons); the labels the
// windows show beside them take no input. The random user changes a form
// only through these.
#pragma once

#include <string>
#include <vector>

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
