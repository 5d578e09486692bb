// The window of the form the random user has open, as the main window's
// form adapter is to the form: the form passes each text and list choice it
// loads on to it, and what the user types or chooses stays here until the
// form reads it when the control is left. The form's own texts keep what it
// loaded, which the check of what the form showed compares with the job as
// it stands.
#pragma once

#include <map>
#include <string>

#include "tests/views/ZQFakeFormWindow.h"
#include "views/ZQVwSettingsForm.h"

class CZQRandomFormWindow : public CZQFakeFormWindow, public IZQFormControls {
public:
  // Shows `form` (its list choices are mirrored for a settings form).
  void Show(CZQVwBaseForm& form) {
    texts.clear();
    m_choices.clear();
    m_pSettings = dynamic_cast<CZQVwSettingsForm*>(&form);
    if (m_pSettings) m_pSettings->SetControls(this);
  }

  // ---- the user ----
  void Type(int controlId, const std::string& text) { texts[controlId] = text; }
  void Choose(int controlId, int index) {
    m_choices[controlId] = index;
    const auto& entries = m_pSettings ? m_pSettings->GetListEntries(controlId) : std::vector<SZQListEntry>{};
    texts[controlId] = index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(index)].text
                                                                              : std::string();
  }

  // ---- IZQFormControls ----
  void OnListChanged(int controlId) override {
    m_choices[controlId] = m_pSettings ? m_pSettings->GetModelSelection(controlId) : -1;
  }
  void OnStateChanged(int) override {}
  int GetListSelection(int controlId) const override {
    const auto it = m_choices.find(controlId);
    return it == m_choices.end() ? -1 : it->second;
  }

private:
  CZQVwSettingsForm* m_pSettings = nullptr;
  std::map<int, int> m_choices;
};
