// Steps a test takes inside a dialog of the program, as the user does once
// the dialog is on the screen: the dialog is shown as the user sees it (the
// other windows closed to input meanwhile) and the steps run inside its own
// modal loop. The steps end the dialog as the user does; a dialog they leave
// open is ended with a failure.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

class CZQModalSteps : public wxModalDialogHook {
public:
  // `dialogId`: the window id of the dialog the program opens next.
  CZQModalSteps(int dialogId, std::function<void(wxDialog&)> steps) : m_id(dialogId), m_steps(std::move(steps)) {
    Register();
  }
  ~CZQModalSteps() override { Unregister(); }
  CZQModalSteps(const CZQModalSteps&) = delete;
  CZQModalSteps& operator=(const CZQModalSteps&) = delete;
  bool shown = false;  // the dialog came up
  bool done = false;   // the steps ran and the dialog ended

protected:
  int Enter(wxDialog* dialog) override {
    if (dialog->GetId() != m_id || shown) return wxID_NONE;
    shown = true;
    dialog->CallAfter([this, dialog] {
      m_steps(*dialog);
      if (dialog->IsModal()) {
        ADD_FAILURE() << "the dialog was left open";
        dialog->EndModal(wxID_CANCEL);
      }
    });
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog->GetId() == m_id) done = true;
  }

private:
  int m_id;
  std::function<void(wxDialog&)> m_steps;
};
