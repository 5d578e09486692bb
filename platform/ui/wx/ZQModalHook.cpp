/*
 * Logs each modal dialog, then answers it from a first-in, first-out queue.
 */
#include "platform/ui/wx/ZQModalHook.h"

#include "platform/ui/wx/ZQWxPch.h"

int CZQModalScript::Enter(wxDialog* dialog) {
  m_seen.push_back(dialog->GetClassInfo() ? std::string(wxString(dialog->GetClassInfo()->GetClassName()).utf8_str())
                                          : std::string());
  if (m_handlers.empty()) return wxID_NONE;  // shown for real
  // Taken off the queue before it runs, so a dialog opened inside it meets the next handler.
  Handler handler = std::move(m_handlers.front());
  m_handlers.pop_front();
  return handler(dialog);
}
