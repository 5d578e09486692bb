// A user at the dialogs the program opens: steps run inside a dialog's own
// modal loop once it is up, as the user works in it; the warnings dialog of
// a build answered at once.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

// Runs `steps` in the dialog with the id the program opens next, inside the
// dialog's own modal loop once it is up (the dialog is shown as the user
// sees it, the other windows closed to input meanwhile). The steps end the
// dialog as the user does; a dialog they leave open is ended with a failure,
// unless `programEndsIt`: the steps' last input then ends it in the program
// (an error that leaves the dialog to its opener).
class CZQModalSteps : public wxModalDialogHook {
public:
  CZQModalSteps(int dialogId, std::function<void(wxDialog&)> steps, bool programEndsIt = false)
      : m_id(dialogId), m_steps(std::move(steps)), m_bProgramEndsIt(programEndsIt) {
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
      if (!m_bProgramEndsIt && dialog->IsModal()) {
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
  bool m_bProgramEndsIt;
};

// Answers the warnings dialog of a build (Validate Job, Export Job) with OK,
// whenever it comes up; counts how often it came.
class CZQWarningsCloser : public wxModalDialogHook {
public:
  CZQWarningsCloser() { Register(); }
  ~CZQWarningsCloser() override { Unregister(); }
  int shown = 0;

protected:
  int Enter(wxDialog* dialog) override {
    if (dialog->GetId() != kWarningsDialog) return wxID_NONE;
    ++shown;
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}

private:
  static constexpr int kWarningsDialog = 1561;  // ZQWarnId::Dialog
};
