// The Add circuit adders dialog (167) in a window, over CZQAddConvCkt: the
// adder-type list, Add and Close; it stays open after Add.
#pragma once

#include <wx/dialog.h>

#include "app/jobdoc/ZQAddConvCkt.h"

class wxButton;
class wxChoice;

class CZQDlgAddConvCkt : public wxDialog {
public:
  CZQDlgAddConvCkt(CZQVwDevLoop& owner, wxWindow* parent);
  // Presses Add (also for tests); true when an adder was added.
  bool DoAdd();
  wxChoice* GetTypeCtrl() const { return m_pType; }
  wxButton* GetAddButton() const { return m_pAdd; }

private:
  CZQAddConvCkt m_presenter;  // made before the window (see the constructor)
  wxChoice* m_pType = nullptr;
  wxButton* m_pAdd = nullptr;
};
