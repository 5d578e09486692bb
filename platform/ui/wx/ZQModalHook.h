// The hook on every modal dialog: tests script the dialogs a command opens.
// Each expectation is a function that receives the dialog before it would be
// shown and returns the result it ends with; the dialog itself is not shown.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/modalhook.h>

class CZQModalScript : public wxModalDialogHook {
public:
  using Handler = std::function<int(wxDialog*)>;
  CZQModalScript() { Register(); }
  ~CZQModalScript() override { Unregister(); }

  // The next modal dialog is answered by `handler`.
  void Expect(Handler handler) { m_handlers.push_back(std::move(handler)); }
  // Class names of the dialogs seen, in order.
  const std::vector<std::string>& GetSeen() const { return m_seen; }
  size_t Pending() const { return m_handlers.size(); }

protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}

private:
  std::deque<Handler> m_handlers;
  std::vector<std::string> m_seen;
};
