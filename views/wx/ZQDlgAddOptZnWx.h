// The Add Output Zone dialog (514): the zone type, how many to add, Add
// and Close; it stays open after an Add so that the user can add again.
#pragma once

#include <wx/dialog.h>

#include "views/ZQAddOptZn.h"

class wxButton;
class wxChoice;
class wxSpinButton;
class wxTextCtrl;

namespace ZQAddOptZnId {
enum : int { Dialog = 514, Type = 1156, Number = 1299, NumberSpin = 1300, Add = 1001 };
}

class CZQDlgAddOptZnWx : public wxDialog {
 public:
  CZQDlgAddOptZnWx(wxWindow* parent, CZQNodeBase* owner);

  CZQAddOptZnPresenter& Presenter() { return m_presenter; }
  // The Add button: the typed number of zones of the chosen type.
  bool DoAdd();

 private:
  // The number and its up-down range follow the zones still possible.
  void UpdateRemaining();

  CZQAddOptZnPresenter m_presenter;
  wxChoice* m_pType = nullptr;
  wxTextCtrl* m_pNumber = nullptr;
  wxSpinButton* m_pSpin = nullptr;
  wxButton* m_pAdd = nullptr;
};
