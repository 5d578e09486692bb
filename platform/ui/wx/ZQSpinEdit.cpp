/*
 * Keeps a spin button and a text edit in step through two event handlers.
 */
#include "platform/ui/wx/ZQSpinEdit.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

void ZQBindSpinToEdit(wxSpinButton& spin, wxTextCtrl& edit) {
  // ChangeValue sends no wxEVT_TEXT, so a step does not set off the handler below.
  spin.Bind(wxEVT_SPIN, [&edit](wxSpinEvent& e) { edit.ChangeValue(wxString::Format("%d", e.GetPosition())); });
  edit.Bind(wxEVT_TEXT, [&spin, &edit](wxCommandEvent& e) {
    long typed = 0;
    if (edit.GetValue().ToLong(&typed) && typed >= spin.GetMin() && typed <= spin.GetMax())
      spin.SetValue(static_cast<int>(typed));
    e.Skip();
  });
}
