// The input controls of the form views, as their windows build them (edits,
// drop-down lists, check boxes and radio buttons, buttons); the labels the
// windows show beside them take no input. The random user changes a form
// only through these.
#pragma once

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
